#pragma once
// The first stage of a statements search: the window's where clause becomes
// an attribute filter over QZFILE, the match groups (criteria written into SQL
// and criteria tested per statement), a scope over packages, objects and
// entries or the files of a track, and the lines of one statement over QZWORD
// that returns the candidate words in file, object, entry, statement and word
// order. Every value from the where clause enters SQL through the quoting of
// TQZWhereClause::GetValueString; every number is one the code formatted.

#include "QueryHandles.h"

#include <core/Globals.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TQZDataAccessInterface;
class TQZWhereClause;

namespace query {

// A FIND part: an SQL group (Text) or a criterion tested per statement.
struct MatchGroup {
    std::string Text;
    bool IsAndCriterion = false;
    std::int32_t TypeKey = 0;
    TOperator Operator = opNone;
    std::string Value; // as typed
    bool Matched = false;
};

struct SearchKind {
    bool TrackSearch = false;
    bool EntryTrack = false;
    bool ObjectTrack = false;
    bool InExecutionOrder = false;
};

// Decided by the caption of the IN box.
SearchKind searchKind(const std::string& InCaption);

// The word types one FIND category accepts. The SQL groups and the criteria
// tested per statement both read this one table, so the two ways of testing a
// category never disagree.
struct WordTypeCategory {
    bool anyWord = false; // no condition on the word type
    bool negated = false; // every type but the codes
    std::vector<std::int32_t> codes;
    bool accepts(std::int32_t WordType) const;
};
WordTypeCategory wordTypeCategory(std::int32_t TypeKey);
// "QZWordType = 437", "QZWordType IN(402, 15, 13, 14)", "QZFileID > 0" ...
std::string wordTypeCondition(std::int32_t TypeKey);

constexpr std::int32_t kAssignTo = 99602;
constexpr std::int32_t kAssignFrom = 99603;

struct SearchStatement {
    std::string AttributeFilter;
    std::string PackageFilter;
    std::string ObjectFilter;
    std::string EntryFilter;
    bool NeedsStatementMatch = false;
    std::vector<MatchGroup> MatchGroups;
    std::string WordScope;
    std::string FileScope;
    SearchKind kind;
    // False when no file passes the attribute filter: the lines then hold the
    // statement that finds nothing, to be run at once on the window's object.
    bool candidateFile = true;
    std::vector<std::string> lines;
};

// The condition of part Index appended to Filter; Column is the name the
// data-access object gives the part's field. Track keys must be decimal
// identifiers; anything else is refused.
void AppendFilterString(TQZDataAccessInterface& DataAccess, const TQZWhereClause& WhereClause,
                        bool CaseSensitive, std::int32_t Index, std::string& Filter);

// Builds the statement with the window's own data-access object (look-ups of
// attributes and files, the pre-selection of files). A where clause without a
// FIND part is refused before any SQL is built. AfterPreselection, when given,
// runs once after the file pre-selection (the window runs its messages there).
SearchStatement buildSearchStatement(TQZDataAccessInterface& DataAccess,
                                     const QueryHandles& Handles,
                                     const TQZWhereClause& WhereClause, bool CaseSensitive,
                                     const std::string& InCaption,
                                     const std::function<void()>& AfterPreselection = {});

// The one-line statement of a search that has no candidate file.
std::string noCandidateStatement();

// The lines of a COUNT(*) over the same candidate words as the lines of
// Statement (a statement with a candidate file), without their order.
std::vector<std::string> countStatement(const SearchStatement& Statement);

// The lines of a COUNT(*) over the rows of a typed SQL report; a trailing ";"
// of the report is left out, so that the report can be enclosed.
std::vector<std::string> reportCountStatement(const std::vector<std::string>& ReportLines);

} // namespace query
