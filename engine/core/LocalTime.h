#pragma once
#include <ctime>
#include <string>

namespace bv {

/// The wall clock now, broken down in the device's time zone.
std::tm LocalNow();

/// The local time now through strftime's `format` (at most 63 characters of output).
std::string LocalTimeText(const char* format);

/// The local time now as "YYYY-MM-DD HH:MM:SS", the form the local tables store.
std::string LocalDateTimeText();

}  // namespace bv
