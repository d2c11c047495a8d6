#pragma once
// The packed DOS date-time that the stores keep for file and load times, and the
// local-time text of logs and messages. Packed values are always in range: a
// time outside 1980..2107 is clamped to the nearest end before it is packed.
//
//   bits 31..25  year - 1980 (0..127)     bits 15..11  hour (0..23)
//   bits 24..21  month (1..12)            bits 10..5   minute (0..59)
//   bits 20..16  day (1..31)              bits  4..0   second / 2 (0..29)
//
// Years from 2044 on set bit 31, so those values are negative as std::int32_t.

#include <cstdint>
#include <ctime>
#include <string>

namespace platform {

// A calendar date and time of day, all fields as people write them (month
// 1..12, day 1..31, second 0..59).
struct DateTimeParts {
    int year = 1980;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const DateTimeParts&) const = default;
};

// Packs parts; an odd second rounds down, a leap second (60) packs as 58.
// Years before 1980 give 1980-01-01 00:00:00, years after 2107 give
// 2107-12-31 23:59:58. Throws Exception for a month, day (of that month),
// hour, minute or second out of range.
std::int32_t encodeDosDateTime(const DateTimeParts& parts);

// Unpacks without checking: a value that was never packed by encodeDosDateTime
// may give a month or day of 0.
DateTimeParts decodeDosDateTime(std::int32_t packed);

// The packed local time of a moment. Throws Exception when the moment has no
// local calendar time.
std::int32_t dosDateTimeOfTime(std::time_t time);

// The packed local modification time of a file (a symbolic link counts as its
// target). Throws Exception naming the path when the file does not exist or
// cannot be examined.
std::int32_t dosDateTimeOfFile(const std::string& path);

// "YYYY-MM-DD HH:MM:SS" in local time. Throws Exception when the moment has no
// local calendar time.
std::string formatLocalTime(std::time_t time);

} // namespace platform
