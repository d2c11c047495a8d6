#pragma once
// A list of conditions that a user put together in a criteria window (the
// viewer's root-item filter, the query window). A plain container: it knows no
// SQL beyond doubling the quotes of a value, and of the tables only the integer
// handles it keeps. The Set operations act on the part added last.

#include "Globals.h"

#include <cstdint>
#include <string>
#include <vector>

class TQZWhereClause {
public:
    std::vector<TWhereClausePart> Parts; // in the order of adding; indexed from 0

    // Appends a part with no operator, an empty value and integer 0.
    void Add(bool AndPrevious, std::int32_t Table, std::int32_t Field, std::int32_t TypeKey);
    void SetOperator(TOperator Operator);
    void SetValueString(const std::string& Value);
    void SetValueInteger(std::int32_t Value);

    bool GetAnd_Previous(std::int32_t Index) const { return Parts.at(Index).AndPrevious; }
    std::int32_t GetTable(std::int32_t Index) const { return Parts.at(Index).Table; }
    std::int32_t GetField(std::int32_t Index) const { return Parts.at(Index).Field; }
    std::int32_t GetTypeKey(std::int32_t Index) const { return Parts.at(Index).TypeKey; }
    TOperator GetOperator(std::int32_t Index) const { return Parts.at(Index).Operator; }
    // The value with every single quote doubled, ready to stand between single
    // quotes in SQL; the stored value stays as typed.
    std::string GetValueString(std::int32_t Index) const;
    std::int32_t GetValueInteger(std::int32_t Index) const { return Parts.at(Index).ValueInteger; }
    std::int32_t Count() const { return static_cast<std::int32_t>(Parts.size()); }
    void Clear() { Parts.clear(); }

    // Whether Text meets part Index; without CaseSensitive both sides are
    // upper-cased first.
    bool CompareString(std::int32_t Index, const std::string& Text, bool CaseSensitive) const;

private:
    TWhereClausePart& last();
};
