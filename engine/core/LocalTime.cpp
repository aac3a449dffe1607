/*
 * Formats the wall clock in the device's time zone, either through strftime or as ISO 8601 text
 * with milliseconds and the UTC offset.
 */
#include "engine/core/LocalTime.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace bv {

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string LocalTimeText(const char* format) {
    const std::tm local = LocalNow();
    char buffer[64];
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    // strftime returns 0 when the text does not fit and leaves the buffer unspecified, so the
    // string is built from the count and comes out empty.
    return std::string(buffer, n);
}

std::string LocalDateTimeText() { return LocalTimeText("%Y-%m-%d %H:%M:%S"); }

std::string IsoTimeText(const std::tm& local, int millis) {
    // strftime's %z has no colon ("+0100"); ISO 8601's extended form, which the rest of the
    // line follows, has one.
    const long offset = local.tm_gmtoff;
    // The sign is printed separately, so the division works on the magnitude: -12600 s becomes 210
    // minutes, written "-03:30".
    const long minutes = std::labs(offset) / 60;
    char buffer[48];
    const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld",
                                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                local.tm_sec, millis, offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string LocalIsoTimeText() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Seconds and milliseconds come from one clock reading, so they cannot straddle a second.
    // Rounding down keeps the remainder within 0 to 999.
    const auto whole = floor<seconds>(now);
    const std::time_t t = system_clock::to_time_t(whole);
    std::tm local{};
    localtime_r(&t, &local);
    return IsoTimeText(local, static_cast<int>(duration_cast<milliseconds>(now - whole).count()));
}

}  // namespace bv
