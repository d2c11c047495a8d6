#include "Variant.h"

#include "Exception.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::int64_t parseInteger(const std::string& text) {
    std::string_view digits = trimmed(text);
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw Exception("'" + text + "' is not a valid integer value");
    return value;
}

double parseDouble(const std::string& text) {
    std::string digits(trimmed(text));
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(digits.c_str(), &end);
    if (digits.empty() || end != digits.c_str() + digits.size() || errno == ERANGE)
        throw Exception("'" + text + "' is not a valid floating point value");
    return value;
}

std::int32_t narrow(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw Exception(std::to_string(value) + " is out of range for a 32-bit integer");
    return static_cast<std::int32_t>(value);
}

std::string formatDouble(double value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return std::to_string(value);
    return std::string(buffer, end);
}

} // namespace

Variant Variant::null() {
    Variant v;
    v.m_value = NullTag{};
    return v;
}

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
    case Kind::Double: {
        double d = std::get<double>(m_value);
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            throw Exception(formatDouble(d) + " is out of range for an integer");
        return static_cast<std::int64_t>(std::llround(d));
    }
    case Kind::Boolean:
        return std::get<bool>(m_value) ? 1 : 0;
    case Kind::String:
        return parseInteger(std::get<std::string>(m_value));
    case Kind::DateTime:
        return static_cast<std::int64_t>(std::get<DateTime>(m_value).days);
    default:
        return 0;
    }
}

std::int32_t Variant::toInt32() const { return narrow(toInt64()); }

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
        std::string text(trimmed(std::get<std::string>(m_value)));
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (text == "true")
            return true;
        if (text == "false")
            return false;
        return parseDouble(text) != 0.0;
    }
    return toDouble() != 0.0;
}

DateTime Variant::toDateTime() const {
    if (kind() == Kind::DateTime)
        return std::get<DateTime>(m_value);
    return DateTime{toDouble()};
}

const std::vector<Variant>& Variant::array() const {
    static const std::vector<Variant> kNone;
    if (kind() == Kind::Array)
        return std::get<std::vector<Variant>>(m_value);
    return kNone;
}

bool Variant::operator==(const Variant& other) const { return m_value == other.m_value; }

} // namespace platform
