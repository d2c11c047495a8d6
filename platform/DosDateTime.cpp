/*
 * Converts between calendar parts and the packed 32-bit DOS date-time, with the date in the upper
 * 16 bits and the time in the lower. Times from the system or from a file go through localParts()
 * first, so the packed value is local time. Encoding checks its input before it clamps the year;
 * decoding checks nothing.
 */
#include "DosDateTime.h"

#include "Exception.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace platform {

namespace {

constexpr int kFirstYear = 1980;
// The year has seven bits: 1980 + 127 = 2107.
constexpr int kLastYear = 2107;

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; checkParts() therefore tests the month
// before the day.
int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

std::string partsText(const DateTimeParts& p) {
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day,
                  p.hour, p.minute, p.second);
    return text;
}

// The year is not tested here, because encodeDosDateTime() clamps it. Second 60 passes as a leap
// second.
void checkParts(const DateTimeParts& p) {
    const char* wrong = nullptr;
    if (p.month < 1 || p.month > 12)
        wrong = "month";
    else if (p.day < 1 || p.day > daysInMonth(p.year, p.month))
        wrong = "day";
    else if (p.hour < 0 || p.hour > 23)
        wrong = "hour";
    else if (p.minute < 0 || p.minute > 59)
        wrong = "minute";
    else if (p.second < 0 || p.second > 60)
        wrong = "second";
    if (wrong)
        throw Exception(std::string("Cannot pack the date-time ") + partsText(p) + ": the " +
                        wrong + " is out of range");
}

std::tm localParts(std::time_t time) {
    std::tm local{};
    if (::localtime_r(&time, &local) == nullptr)
        throw Exception("The moment " + std::to_string(static_cast<long long>(time)) +
                        " has no local calendar time");
    return local;
}

} // namespace

std::int32_t encodeDosDateTime(const DateTimeParts& parts) {
    checkParts(parts);
    DateTimeParts p = parts;
    // A year outside the range becomes the nearest moment the format can hold. The last one ends
    // in 58 because seconds are stored in steps of two.
    if (p.year < kFirstYear)
        p = DateTimeParts{kFirstYear, 1, 1, 0, 0, 0};
    else if (p.year > kLastYear)
        p = DateTimeParts{kLastYear, 12, 31, 23, 59, 58};
    if (p.second == 60)
        p.second = 59;

    // For 2024-03-15 the date is 44 * 512 + 3 * 32 + 15 = 22639; for 13:45:31 the time is 13 *
    // 2048 + 45 * 32 + 15 = 28079, and the odd second is lost.
    std::uint32_t date =
        static_cast<std::uint32_t>((p.year - kFirstYear) << 9 | p.month << 5 | p.day);
    std::uint32_t time = static_cast<std::uint32_t>(p.hour << 11 | p.minute << 5 | p.second / 2);
    // From 2044 on the year reaches the top bit and the result is negative, so signed values do
    // not sort by date across that year.
    return static_cast<std::int32_t>(date << 16 | time);
}

DateTimeParts decodeDosDateTime(std::int32_t packed) {
    // Made unsigned so that the shift for the year brings in zeros, not copies of the sign bit.
    std::uint32_t bits = static_cast<std::uint32_t>(packed);
    DateTimeParts p;
    p.year = kFirstYear + static_cast<int>(bits >> 25);
    p.month = static_cast<int>(bits >> 21 & 0x0F);
    p.day = static_cast<int>(bits >> 16 & 0x1F);
    p.hour = static_cast<int>(bits >> 11 & 0x1F);
    p.minute = static_cast<int>(bits >> 5 & 0x3F);
    p.second = static_cast<int>(bits & 0x1F) * 2;
    return p;
}

std::int32_t dosDateTimeOfTime(std::time_t time) {
    std::tm local = localParts(time);
    // tm counts years from 1900 and months from 0.
    return encodeDosDateTime(DateTimeParts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                           local.tm_hour, local.tm_min, local.tm_sec});
}

std::int32_t dosDateTimeOfFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw Exception("Cannot read the modification time of \"" + path +
                        "\": " + std::strerror(errno));
    return dosDateTimeOfTime(st.st_mtime);
}

std::string formatLocalTime(std::time_t time) {
    std::tm local = localParts(time);
    return partsText(DateTimeParts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                   local.tm_hour, local.tm_min, local.tm_sec});
}

} // namespace platform
