#pragma once
// The per-statement test of a hit: the criteria that the search statement
// leaves out (AND criteria, assignments) are tried on the words of the hit's
// statement block, read from a word source in the stored word order.

#include "QueryHandles.h"
#include "SearchStatement.h"

#include <core/Globals.h>

#include <cstdint>
#include <string>
#include <vector>

class TQZDataAccessInterface;

namespace query {

// One word of a statement block.
struct BlockWord {
    std::int32_t StatementID = 0;
    std::int32_t WordID = 0;
    std::string Word;
    std::int32_t WordType = 0;
    std::int32_t SectionLevel = 0;
};

// Whether Word meets the criterion; without CaseSensitive both sides are
// upper-cased first. Operator 14 asks for texts that differ.
bool WordMatch(const std::string& Word, TOperator Operator, const std::string& Value,
               bool CaseSensitive);

// Whether the statement of the hit word (StatementID, WordID) meets the
// groups; Block holds the words of its block in order. Each group's Matched
// is left as the test set it.
bool matchStatement(std::vector<MatchGroup>& Groups, const std::vector<BlockWord>& Block,
                    std::int32_t StatementID, std::int32_t WordID, bool CaseSensitive);

// The words of the block of a statement: the statement number rounded down to
// a multiple of 1000, through that number + 499.
std::vector<BlockWord> readBlock(TQZDataAccessInterface& DataAccess, const QueryHandles& Handles,
                                 std::int32_t File, std::int32_t Object, std::int32_t Entry,
                                 std::int32_t Statement);

} // namespace query
