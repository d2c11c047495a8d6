/*
 * Brings a typed count date into one ISO form and takes the current day and time from the platform
 * clock. Input is trimmed and tried as strict ISO first; only if that fails does the system
 * locale's short format decide. Both paths end in isoText, so the notation used leaves no trace in
 * the result. The day of today is cut from the text of now.
 */
#include "CountDate.h"

#include <platform/Clock.h>
#include <platform/DosDateTime.h>
#include <platform/Text.h>

#include <QDate>
#include <QLocale>
#include <QString>

#include <chrono>

namespace measure {

namespace {

std::string isoText(int year, unsigned month, unsigned day) {
    std::string text = std::to_string(year);
    // Sizes are unsigned, so the subtraction runs only for short years: 987 becomes "0987".
    text.insert(0, text.size() < 4 ? 4 - text.size() : 0, '0');
    for (const unsigned part : {month, day})
        text += (part < 10 ? "-0" : "-") + std::to_string(part);
    return text;
}

// The shape is checked before anything is parsed, so "2024-2-5" is refused here and left to the
// locale.
std::optional<std::string> readIso(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    }
    const int year = platform::parseDecimal(text.substr(0, 4));
    const auto month = static_cast<unsigned>(platform::parseDecimal(text.substr(5, 2)));
    const auto day = static_cast<unsigned>(platform::parseDecimal(text.substr(8, 2)));
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    // "2023-02-29" has the right shape but is no real day. Year 0 is valid to chrono and needs its
    // own test.
    if (!date.ok() || year < 1)
        return std::nullopt;
    return isoText(year, month, day);
}

} // namespace

std::optional<std::string> readCountDate(std::string_view text) {
    const std::string_view trimmed = platform::trim(text);
    if (std::optional<std::string> iso = readIso(trimmed))
        return iso;
    const QLocale locale = QLocale::system();
    QDate date =
        locale.toDate(QString::fromUtf8(trimmed.data(), static_cast<qsizetype>(trimmed.size())),
                      QLocale::ShortFormat);
    if (!date.isValid())
        return std::nullopt;
    // A short format with a two-digit year means this century: a count date
    // is never a hundred years old.
    if (!locale.dateFormat(QLocale::ShortFormat).contains(QStringLiteral("yyyy")) &&
        date.year() < 2000)
        date = date.addYears(100);
    return isoText(date.year(), static_cast<unsigned>(date.month()),
                   static_cast<unsigned>(date.day()));
}

std::string todayText() {
    return nowText().substr(0, 10);
}

std::string nowText() {
    return platform::formatLocalTime(std::chrono::system_clock::to_time_t(platform::Clock::now()));
}

} // namespace measure
