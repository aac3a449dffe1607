#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "engine/core/Random.h"

namespace bv {
namespace {

// The engine's raw output is fixed by the C++ standard; these pins catch a swapped engine.
TEST(RandomTest, KnownSeedsGiveKnownSequences) {
    Random::Seed(5489);  // mt19937's default seed: the standard fixes its 10000th output
    for (int i = 0; i < 9999; ++i) Random::NextU32();
    EXPECT_EQ(Random::NextU32(), 4123659995u);

    Random::Seed(42);
    const std::vector<uint32_t> raw = {1608637542u, 3421126067u, 4083286876u, 787846414u, 3143890026u};
    for (uint32_t expected : raw) EXPECT_EQ(Random::NextU32(), expected);

    // Our own reductions on the same draws: 1 + raw % 6 (no draw rejected), and raw >> 8 scaled.
    Random::Seed(42);
    std::vector<int> faces;
    for (int i = 0; i < 5; ++i) faces.push_back(Random::Range(1, 7));
    EXPECT_EQ(faces, (std::vector<int>{1, 6, 5, 5, 1}));
    Random::Seed(42);
    EXPECT_FLOAT_EQ(Random::Range(0.0f, 1.0f), static_cast<float>(6283740.0 / 16777215.0));
}

TEST(RandomTest, SameSeedSameSequence) {
    auto draw = [] {
        std::vector<double> out;
        for (int i = 0; i < 200; ++i) {
            out.push_back(Random::Range(-50, 50));
            out.push_back(Random::Range(-1.5f, 3.25f));
        }
        return out;
    };
    Random::Seed(20240601);
    const auto first = draw();
    Random::Seed(20240601);
    EXPECT_EQ(draw(), first);
    Random::Seed(20240602);
    EXPECT_NE(draw(), first);
}

TEST(RandomTest, IntegerRangeHitsBothEndsAndNothingOutside) {
    struct Case {
        int min, maxExclusive;
    };
    const Case cases[] = {{1, 7}, {-3, 3}, {0, 2}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}};
    Random::Seed(7);
    for (const auto& c : cases) {
        std::map<int, int> seen;
        for (int i = 0; i < 3000; ++i) {
            const int r = Random::Range(c.min, c.maxExclusive);
            ASSERT_GE(r, c.min);
            ASSERT_LT(r, c.maxExclusive);
            ++seen[r];
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.maxExclusive - c.min)) << c.min << ".." << c.maxExclusive;
    }
}

TEST(RandomTest, EmptyIntegerRangeReturnsMin) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(9, 2), 9);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, FullIntSpanDoesNotOverflow) {
    Random::Seed(11);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int r = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(r, INT_MAX);
        negative |= r < 0;
        positive |= r > 0;
    }
    EXPECT_TRUE(negative && positive);
}

// A span of 3 * 2^30 is where plain modulo is worst: the lowest third would come out half
// the time instead of a third. Rejection sampling keeps the thirds even.
TEST(RandomTest, LargeSpanIsUnbiased) {
    const int64_t third = int64_t{1} << 30;
    const int min = INT_MIN;
    const int maxExclusive = static_cast<int>(int64_t{INT_MIN} + 3 * third);
    Random::Seed(3);
    int counts[3] = {};
    const int n = 30000;
    for (int i = 0; i < n; ++i) {
        const int64_t offset = int64_t{Random::Range(min, maxExclusive)} - min;
        ASSERT_GE(offset, 0);
        ASSERT_LT(offset, 3 * third);
        ++counts[offset / third];
    }
    for (int c : counts) {
        EXPECT_GT(c, n * 0.30);
        EXPECT_LT(c, n * 0.37);
    }
}

TEST(RandomTest, FloatRangeIsClosedAtBothEnds) {
    // Seeds found by search: the 746th draw of 10694 has all 24 top bits set, the 195th of
    // 13406 has them all clear, so exactly max and exactly min must come out there.
    Random::Seed(10694);
    for (int i = 0; i < 745; ++i) Random::NextU32();
    EXPECT_EQ(Random::Range(2.0f, 2.5f), 2.5f);
    Random::Seed(13406);
    for (int i = 0; i < 194; ++i) Random::NextU32();
    EXPECT_EQ(Random::Range(-1.0f, 4.0f), -1.0f);

    EXPECT_EQ(Random::Range(3.5f, 3.5f), 3.5f);

    Random::Seed(5);
    double sum = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const float r = Random::Range(-2.0f, 6.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 6.0f);
        sum += r;
    }
    EXPECT_NEAR(sum / n, 2.0, 0.1);
}

}  // namespace
}  // namespace bv
