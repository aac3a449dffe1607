/*
 * Reads the clock with localtime_r and formats it through strftime.
 */
#include "engine/core/LocalTime.h"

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
    // strftime returns 0 when the result does not fit, giving an empty string.
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}

std::string LocalDateTimeText() { return LocalTimeText("%Y-%m-%d %H:%M:%S"); }

}  // namespace bv
