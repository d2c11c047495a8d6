#pragma once
// Turns the hits of a statements search into result rows: one row per
// statement that passes the track and per-statement tests, with the names and
// the source row the grid shows, looked up on the window's data-access object
// and kept while the following rows come from the same file, object and entry.
// The hit data set is read forwards; a hit left unread by a batch stays the
// current row for the next call.

#include "QueryHandles.h"
#include "QueryResult.h"
#include "SearchStatement.h"

#include <core/DataSet.h>

#include <cstdint>
#include <string>
#include <vector>

class TQZDataAccessInterface;
class TQZWhereClause;

namespace query {

// Rows a first read shows; each further read adds up to kFurtherBatch more.
constexpr int kFirstBatch = 39;
constexpr int kFurtherBatch = 40;

struct HitReadOptions {
    SearchKind kind;
    bool NeedsStatementMatch = false;
    bool CaseSensitive = false;
    bool ReadAll = false; // "Output Result to File": no batches
    bool RunNew = true;   // a new search's first read, else a further one
};

// The language of a file and the names of its system, computer and
// application, as result rows show them; a file that is not there leaves 0
// and empty names, a missing name row its "Error: ... not found" text. With
// CommonWithoutApplication a computer whose name begins with "Common" has no
// application, so its missing row is no error.
struct FileNames {
    std::int32_t languageID = 0;
    std::string system, computer, application;
};
FileNames lookUpFileNames(TQZDataAccessInterface& DataAccess, const QueryHandles& Handles,
                          std::int32_t File, bool CommonWithoutApplication);

// Appends the result rows of the next batch of hits (all of them for a
// track search or ReadAll) to Result, which must be writable.
void readHits(core::DataSet& Hits, TQZDataAccessInterface& DataAccess,
              const QueryHandles& Handles, const TQZWhereClause& WhereClause,
              std::vector<MatchGroup>& MatchGroups, const HitReadOptions& Options,
              QueryResult& Result);

} // namespace query
