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

/// A broken-down local time and its milliseconds in ISO 8601, with the zone's offset from UTC
/// (tm_gmtoff): "2027-01-02T10:33:05.123+01:00".
std::string IsoTimeText(const std::tm& local, int millis);

/// The local time now in ISO 8601 with milliseconds and offset, as the logs stamp their lines.
std::string LocalIsoTimeText();

}  // namespace bv
