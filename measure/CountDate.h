#pragma once
// The dates of a measurement run. A count date is a calendar day, kept and
// stored as ISO text (YYYY-MM-DD), which sorts as the days do; the command line
// gives it as ISO text, or in the locale's short date format.

#include <optional>
#include <string>
#include <string_view>

namespace measure {

// The ISO text of a count date written as YYYY-MM-DD or, failing that, in the
// system locale's short date format; nothing when it names no real day.
std::optional<std::string> readCountDate(std::string_view text);
// Today (of the platform clock), local time, as ISO text.
std::string todayText();
// Now (of the platform clock) as the logs write it: "YYYY-MM-DD HH:MM:SS".
std::string nowText();

} // namespace measure
