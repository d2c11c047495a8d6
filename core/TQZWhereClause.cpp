/*
 * Collects conditions and tests texts against them. Add appends a part, the setters fill in the
 * newest one through last(), and readers address parts by index. Parts.at throws std::out_of_range
 * for a bad index, negative ones included.
 */
#include "TQZWhereClause.h"

#include <platform/Exception.h>
#include <platform/Text.h>

void TQZWhereClause::Add(bool AndPrevious, std::int32_t Table, std::int32_t Field,
                         std::int32_t TypeKey) {
    TWhereClausePart part;
    part.AndPrevious = AndPrevious;
    part.Table = Table;
    part.Field = Field;
    part.TypeKey = TypeKey;
    Parts.push_back(part);
}

// The reference is good only until the next Add, which may move the parts in memory.
TWhereClausePart& TQZWhereClause::last() {
    if (Parts.empty())
        throw platform::Exception("TQZWhereClause: no part to set; call Add first");
    return Parts.back();
}

void TQZWhereClause::SetOperator(TOperator Operator) {
    last().Operator = Operator;
}

void TQZWhereClause::SetValueString(const std::string& Value) {
    last().ValueString = Value;
}

void TQZWhereClause::SetValueInteger(std::int32_t Value) {
    last().ValueInteger = Value;
}

std::string TQZWhereClause::GetValueString(std::int32_t Index) const {
    return platform::doubleQuotes(Parts.at(Index).ValueString);
}

// Example: value "abc" and Text "xABC" without CaseSensitive become "ABC" and "XABC", so contains
// and ends-with hold but begins-with does not. An empty value meets those three for any text.
bool TQZWhereClause::CompareString(std::int32_t Index, const std::string& Text,
                                   bool CaseSensitive) const {
    const TWhereClausePart& part = Parts.at(Index);
    std::string text = CaseSensitive ? Text : platform::upperCase(Text);
    std::string value = CaseSensitive ? part.ValueString : platform::upperCase(part.ValueString);
    switch (part.Operator) {
    case opEquals:
        return text == value;
    case opContains:
        return text.find(value) != std::string::npos;
    case opBeginsWith:
        return text.starts_with(value);
    case opEndsWith:
        return text.ends_with(value);
    case opNotEquals:
        return text != value;
    case opNone:
        // A part without an operator sets no condition, so every text passes.
        return true;
    default:
        return false;
    }
}
