#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/StillWatch.h"

namespace bv {
namespace {

constexpr std::int64_t kFrame = 16667;  // a wake at 60 Hz, in microseconds

// Two seconds of wakes at 60 Hz after a quiet start; `presents(i)` says whether wake i showed
// something new, `input(i)` whether input came with it. Returns whether the loop may step
// slowly after the last wake.
template <typename Presents, typename Input>
bool StillAfter(Presents presents, Input input) {
    StillWatch watch;
    std::int64_t now = 1000000;
    for (int i = 0; i < 120; ++i, now += kFrame) {
        if (input(i)) watch.Input(now);
        watch.Frame(now, presents(i));
    }
    return watch.Still(now);
}

TEST(StillWatchTest, SlowOnlyWhenLittleMovesAndNobodyTouches) {
    struct Case {
        const char* what;
        bool (*presents)(int);
        bool (*input)(int);
        bool still;
    };
    auto never = [](int) { return false; };
    const Case cases[] = {
        {"nothing new shown", never, never, true},
        {"a die bobbing six times a second", [](int i) { return i % 10 == 0; }, never, true},
        {"an animation at every wake", [](int) { return true; }, never, false},
        {"twenty new frames a second", [](int i) { return i % 3 == 0; }, never, false},
        {"a bob, touched a moment ago", [](int i) { return i % 10 == 0; }, [](int i) { return i == 110; }, false},
        {"a bob, touched a second ago", [](int i) { return i % 10 == 0; }, [](int i) { return i == 60; }, true},
        {"a bob, then three new frames in a row", [](int i) { return i % 10 == 0 || i >= 117; }, never, false},
        {"nothing new, though touched a moment ago", never, [](int i) { return i == 110; }, true},
    };
    for (const Case& c : cases) EXPECT_EQ(StillAfter(c.presents, c.input), c.still) << c.what;
}

}  // namespace
}  // namespace bv
