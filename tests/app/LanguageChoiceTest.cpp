/*
 * Runs the built game twice with a language option and checks on standard error that a full locale
 * name, ja_JP.UTF-8, comes down to "ja", and that an unknown code still exits with 0, in English
 * and with a message.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"
#include "tests/app/RunBinary.h"

namespace bv {
namespace {

TEST(LanguageChoiceTest, TheGameSaysWhichLanguageItSpeaksOrWhyItSpeaksEnglish) {
    test::TempFolder dir("lang");
    const RunResult ja = RunBrimvault("--headless --seconds 0.1 --data-dir user --lang ja_JP.UTF-8", dir.Root());
    EXPECT_EQ(ja.status, 0) << ja.err;
    EXPECT_NE(ja.err.find("speaking ja"), std::string::npos) << ja.err;
    const RunResult xx = RunBrimvault("--headless --seconds 0.1 --data-dir user --lang xx", dir.Root());
    EXPECT_EQ(xx.status, 0) << xx.err;
    EXPECT_NE(xx.err.find("--lang xx: not a language the game speaks; it speaks English"), std::string::npos) << xx.err;
}

}  // namespace
}  // namespace bv
