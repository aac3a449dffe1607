/*
 * Checks the ISO 8601 text of local times, first from a hand-filled std::tm with chosen offsets,
 * then from the running clock under three TZ settings, which are process-wide and so are put back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>
#include <utility>

#include "engine/core/LocalTime.h"

namespace bv {
namespace {

TEST(LocalTimeTest, IsoTimesCarryMillisecondsAndTheZonesOffsetWithAColon) {
    struct Case {
        long offsetSeconds;
        int millis;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "2027-01-02T09:05:07.000+00:00"},
        {3600, 123, "2027-01-02T09:05:07.123+01:00"},
        {19800, 999, "2027-01-02T09:05:07.999+05:30"},  // half-hour zones
        {-12600, 5, "2027-01-02T09:05:07.005-03:30"},   // west of UTC, with minutes
        {-36000, 40, "2027-01-02T09:05:07.040-10:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::tm local{};
        // tm_year counts from 1900 and tm_mon from 0, so 127 and 0 are January 2027.
        local.tm_year = 127;
        local.tm_mon = 0;
        local.tm_mday = 2;
        local.tm_hour = 9;
        local.tm_min = 5;
        local.tm_sec = 7;
        local.tm_gmtoff = c.offsetSeconds;
        EXPECT_EQ(IsoTimeText(local, c.millis), c.text);
    }
}

TEST(LocalTimeTest, TheTimeNowIsStampedInTheDevicesZone) {
    const char* before = std::getenv("TZ");
    // Copied before the loop, as setenv may invalidate the pointer getenv gave.
    const std::string kept = before ? before : "";
    // POSIX TZ offsets count west as positive, so <+0530>-5:30 lies east and must read +05:30.
    const std::pair<const char*, const char*> zones[] = {{"UTC0", "+00:00"}, {"<+0530>-5:30", "+05:30"}, {"<-03>3", "-03:00"}};
    for (auto [zone, offset] : zones) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        const std::string now = LocalIsoTimeText();
        EXPECT_TRUE(std::regex_match(now, std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}[+-]\d{2}:\d{2})")))
            << now;
        EXPECT_EQ(now.substr(now.size() - 6), offset);
    }
    // A TZ that was unset is removed again, not left empty.
    if (before) setenv("TZ", kept.c_str(), 1); else unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace bv
