#include "Variant.h"

#include "Exception.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace platform {

namespace {

// Takes off spaces and tabs only, so a number followed by a line break is refused by the parsers.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string formatDouble(double value) {
    char buffer[64];
    // Writes the shortest text that reads back as the same double, with "." in every locale: 0.1
    // gives "0.1" and 2.0 gives "2".
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return std::to_string(value);
    return std::string(buffer, end);
}

// The text without surrounding blanks and without a leading "+", which from_chars
// does not take; empty when another sign follows the "+".
std::string_view unsignedForm(std::string_view text) {
    std::string_view digits = trimmed(text);
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        // from_chars would read the "-5" left over from "+-5"; the empty result makes both parsers
        // refuse it.
        if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
            return {};
    }
    return digits;
}

// A decimal number, optionally signed, with fraction and exponent; no hexadecimal
// form, infinity or NaN. from_chars rather than strtod, because the application runs
// under the user's locale and strtod would stop at the "." under a comma locale.
std::optional<double> tryParseDouble(std::string_view text) {
    const std::string_view digits = unsignedForm(text);
    // from_chars accepts "inf" and "nan", which this filter turns away first.
    for (char c : digits)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              c == 'e' || c == 'E'))
            return std::nullopt;
    double value = 0.0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

double parseDouble(const std::string& text) {
    const std::optional<double> value = tryParseDouble(text);
    if (!value)
        throw Exception("'" + text + "' is not a valid floating point value");
    return *value;
}

std::int64_t roundToInteger(double value) {
    // 9.2e18 lies just below 2^63, so the result of llround fits. It rounds halves away from zero:
    // 2.5 gives 3, -2.5 gives -3.
    if (!std::isfinite(value) || std::fabs(value) > 9.2e18)
        throw Exception(formatDouble(value) + " is out of range for an integer");
    return static_cast<std::int64_t>(std::llround(value));
}

// Whole numbers exactly; a number with a fraction or exponent is rounded as a double
// value is, so "2.5" and 2.5 read the same.
std::int64_t parseInteger(const std::string& text) {
    const std::string_view digits = unsignedForm(text);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The text was read to its end, so an error here means out of range: "99999999999999999999"
    // throws instead of being tried as a double. "2.5" stops at the "." and goes on below, where
    // it becomes 3.
    if (!digits.empty() && end == digits.data() + digits.size()) {
        if (error == std::errc())
            return value;
        throw Exception("'" + text + "' is out of range for an integer");
    }
    if (const std::optional<double> number = tryParseDouble(text))
        return roundToInteger(*number);
    throw Exception("'" + text + "' is not a valid integer value");
}

std::int32_t narrow(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw Exception(std::to_string(value) + " is out of range for a 32-bit integer");
    return static_cast<std::int32_t>(value);
}

} // namespace

Variant Variant::null() {
    Variant v;
    v.m_value = NullTag{};
    return v;
}

// Tells the stored kind, not whether a conversion would work: the string "12", a Boolean and a
// DateTime are not numeric.
bool Variant::isNumeric() const {
    switch (kind()) {
    case Kind::Int32:
    case Kind::Int64:
    case Kind::Double:
        return true;
    default:
        return false;
    }
}

std::string Variant::toString() const {
    switch (kind()) {
    case Kind::Unassigned:
    case Kind::Null:
    case Kind::Array:
        return {};
    case Kind::Int32:
        return std::to_string(std::get<std::int32_t>(m_value));
    case Kind::Int64:
        return std::to_string(std::get<std::int64_t>(m_value));
    case Kind::Double:
        return formatDouble(std::get<double>(m_value));
    case Kind::Boolean:
        return std::get<bool>(m_value) ? "True" : "False";
    case Kind::String:
        return std::get<std::string>(m_value);
    case Kind::DateTime:
        return formatDouble(std::get<DateTime>(m_value).days);
    }
    return {};
}

std::int64_t Variant::toInt64() const {
    switch (kind()) {
    case Kind::Int32:
        return std::get<std::int32_t>(m_value);
    case Kind::Int64:
        return std::get<std::int64_t>(m_value);
    case Kind::Double:
        return roundToInteger(std::get<double>(m_value));
    case Kind::Boolean:
        return std::get<bool>(m_value) ? 1 : 0;
    case Kind::String:
        return parseInteger(std::get<std::string>(m_value));
    case Kind::DateTime:
        // The cast drops the time of day: 2.75 days give 2, where the double 2.75 gives 3.
        return static_cast<std::int64_t>(std::get<DateTime>(m_value).days);
    default:
        return 0;
    }
}

std::int32_t Variant::toInt32() const {
    // Rounding comes before the range check, so 2147483647.5 becomes 2147483648 and throws.
    return narrow(toInt64());
}

double Variant::toDouble() const {
    switch (kind()) {
    case Kind::Int32:
        return std::get<std::int32_t>(m_value);
    case Kind::Int64:
        return static_cast<double>(std::get<std::int64_t>(m_value));
    case Kind::Double:
        return std::get<double>(m_value);
    case Kind::Boolean:
        return std::get<bool>(m_value) ? 1.0 : 0.0;
    case Kind::String:
        return parseDouble(std::get<std::string>(m_value));
    case Kind::DateTime:
        return std::get<DateTime>(m_value).days;
    default:
        return 0.0;
    }
}

bool Variant::toBool() const {
    if (kind() == Kind::Boolean)
        return std::get<bool>(m_value);
    if (kind() == Kind::String) {
        const std::string& original = std::get<std::string>(m_value);
        std::string text(trimmed(original));
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (text == "true")
            return true;
        if (text == "false")
            return false;
        // "0.0" is false and "-2" true; an empty string or "yes" is no number and throws.
        if (const std::optional<double> number = tryParseDouble(text))
            return *number != 0.0;
        throw Exception("'" + original + "' is not a valid Boolean value");
    }
    return toDouble() != 0.0;
}

DateTime Variant::toDateTime() const {
    if (kind() == Kind::DateTime)
        return std::get<DateTime>(m_value);
    // A string is read as a number of days here, so "2.5" works and calendar text throws.
    return DateTime{toDouble()};
}

const std::vector<Variant>& Variant::array() const {
    // Static, so that the returned reference stays valid when there is no array. Otherwise it
    // points into this Variant and lasts only while the array stays there.
    static const std::vector<Variant> kNone;
    if (kind() == Kind::Array)
        return std::get<std::vector<Variant>>(m_value);
    return kNone;
}

bool Variant::operator==(const Variant& other) const {
    // Alternatives of different kind are unequal before their values are looked at, so an Int32 1
    // differs from an Int64 1.
    return m_value == other.m_value;
}

} // namespace platform
