/*
 * Runs Expected over an unset and a set reference while a log receiver collects warnings, to check
 * that a missing reference gives a null pointer and one warning per calling place, however often
 * that place runs. The receiver is removed before the assertions, as it writes into a vector local
 * to the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Expected.h"

namespace bv {
namespace {

struct Part : Behaviour<Part> {
    static constexpr const char* TypeName = "Part";
};

TEST(ExpectedTest, AMissingReferenceIsReportedOncePerPlace) {
    std::vector<std::string> warnings;
    const int id = Log::AddReceiver([&](const std::string& m, const std::string&, LogKind k) {
        if (k == LogKind::Warning) warnings.push_back(m);
    });
    Engine engine;
    Ref<Part> unset;
    Ref<Part> set = engine.CreateObject("P").AddComponent<Part>();

    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Expected(unset, "Screen.First"), nullptr);
        EXPECT_EQ(Expected(set, "Screen.Set"), set.Get());
    }
    // The + 1 ties this to the call directly below; a line put between them would break the match
    // on the line number.
    const int secondLine = __LINE__ + 1;
    EXPECT_EQ(Expected(unset, "Screen.Second"), nullptr);
    EXPECT_EQ(Expected(unset, "Screen.Second"), nullptr);  // a place of its own
    Log::RemoveReceiver(id);

    ASSERT_EQ(warnings.size(), 3u) << "one for the loop's place and one for each of the other two";
    EXPECT_NE(warnings[0].find("Screen.First is missing (ExpectedTest.cpp:"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("Screen.Second is missing (ExpectedTest.cpp:" + std::to_string(secondLine) + ")"),
              std::string::npos)
        << warnings[1];
}

}  // namespace
}  // namespace bv
