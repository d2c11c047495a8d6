#pragma once
// One entry of a criterion row's attribute or operator list; its values go into
// TQZWhereClause::Add and SetOperator when the criteria are applied.

#include "Globals.h"

#include <cstdint>

class TQZQueryRowChoice {
public:
    std::int32_t Table = 0;      // table handle of an attribute choice; 0 for an operator
    std::int32_t Field = 0;      // field handle
    std::int32_t TypeKey = 0;    // attribute type 1-3, a word type or set code, -1 any word
    TOperator Operator = opNone; // 10-13 for an operator choice, 0 for an attribute

    TQZQueryRowChoice(std::int32_t Table, std::int32_t Field, std::int32_t TypeKey,
                      TOperator Operator)
        : Table(Table), Field(Field), TypeKey(TypeKey), Operator(Operator) {}
};
