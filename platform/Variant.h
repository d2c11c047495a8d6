#pragma once
// A value of one of the kinds that cross the data-access layer and the memory
// table: unassigned, null, 32- or 64-bit integer, double, Boolean, string
// (UTF-8), date-time or array. Conversions follow what readers of database
// columns expect: a null or an array reads as "" as text and 0 as a number.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// Days since 1899-12-30 00:00, the fraction being the time of day.
struct DateTime {
    double days = 0.0;
    bool operator==(const DateTime&) const = default;
};

class Variant {
public:
    enum class Kind { Unassigned, Null, Int32, Int64, Double, Boolean, String, DateTime, Array };

    Variant() = default;
    Variant(std::int32_t value) : m_value(value) {}
    Variant(std::int64_t value) : m_value(value) {}
    Variant(double value) : m_value(value) {}
    Variant(bool value) : m_value(value) {}
    Variant(std::string value) : m_value(std::move(value)) {}
    Variant(const char* value) : m_value(std::string(value)) {}
    Variant(DateTime value) : m_value(value) {}
    Variant(std::vector<Variant> values) : m_value(std::move(values)) {}

    static Variant null();

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isUnassigned() const { return kind() == Kind::Unassigned; }
    bool isNull() const { return kind() == Kind::Null; }
    // Unassigned or null: no value at all.
    bool isEmpty() const { return isUnassigned() || isNull(); }
    bool isNumeric() const;

    // Null, unassigned and arrays read as ""; Booleans as "True"/"False";
    // doubles in the shortest form that reads back the same.
    std::string toString() const;
    // Strings are parsed (surrounding blanks allowed) and a fraction is rounded
    // like a double; a string that is not a number throws Exception. Null,
    // unassigned and arrays read as 0.
    std::int32_t toInt32() const;
    std::int64_t toInt64() const;
    double toDouble() const;
    // Numbers: non-zero is true; strings "True"/"False" without regard to case,
    // or a number; anything else throws Exception.
    bool toBool() const;
    DateTime toDateTime() const;
    const std::vector<Variant>& array() const;

    bool operator==(const Variant& other) const;

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    // Order matches Kind.
    std::variant<std::monostate, NullTag, std::int32_t, std::int64_t, double, bool, std::string,
                 DateTime, std::vector<Variant>>
        m_value;
};

} // namespace platform
