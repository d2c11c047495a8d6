/*
 * Translates a where clause into the SQL that lists candidate words, and derives the statements
 * that count them. buildSearchStatement sorts the parts by table: attribute parts become a
 * condition on files, word parts become OR groups, and package, object and entry parts become
 * EXISTS conditions, which are also run against QZFile to get a list of file ids. Word parts
 * joined by And stay out of the SQL; they are kept in MatchGroups, with NeedsStatementMatch set.
 * WordScope and the final FileScope carry one unclosed parenthesis until the lines are put
 * together.
 */
#include "SearchStatement.h"

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZWhereClause.h>

#include <platform/Exception.h>
#include <platform/StringList.h>
#include <platform/Text.h>

#include <algorithm>

namespace query {

namespace {

// countStatement recognises a search by comparing its first and last lines with kSelectLine and
// kOrderLine, so buildSearchStatement must push both unchanged.
constexpr const char* kSelectLine = "SELECT QZFileID, QZObjectID, QZEntryID, QZStatementID, "
                                    "QZWordID, QZSectionLevel FROM QZWORD W WHERE ";
constexpr const char* kCountLine = "SELECT COUNT(*) FROM QZWORD W WHERE ";
constexpr const char* kOrderLine = " ORDER BY QZFileID, QZObjectID, QZEntryID, QZStatementID, "
                                   "QZWordID";

// A track key's pieces reach SQL as numbers; a piece that is none is refused.
const std::string& identifier(const std::string& text) {
    // Only digits pass, so an empty piece, a sign or a blank is refused. The result refers to the
    // argument itself: when that is a temporary, use it within the same expression.
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!digits)
        throw platform::Exception("The track key piece '" + text + "' is no identifier");
    return text;
}

// Without stop the text comes back whole, so a key that has no ":" part works too.
std::string upTo(const std::string& text, char stop) {
    const std::size_t at = text.find(stop);
    return at == std::string::npos ? text : text.substr(0, at);
}

// Takes apart the keys assembleWhereClause writes. "3" gives QZFileID = 3, "3;12" gives (QZFileID
// = 3 AND QZObjectID = 12), and "3;12;4:0.1" adds AND QZEntryID = 4 inside the parentheses. For a
// key of two ids, package chooses QZPackageID over QZObjectID.
void appendTrackKey(const std::string& V, bool package, std::string& Filter) {
    const std::size_t semicolon = V.find(';');
    if (semicolon == std::string::npos) {
        Filter += "QZFileID = " + identifier(upTo(V, ':'));
        return;
    }
    Filter += "(QZFileID = " + identifier(V.substr(0, semicolon));
    const std::string R = V.substr(semicolon + 1);
    const std::size_t c = R.find(':');
    const std::size_t second = R.find(';');
    // A second ";" counts only ahead of the ":", since what follows the colon is no part of the
    // ids.
    if (second != std::string::npos && (c == std::string::npos || second < c)) {
        Filter += " AND QZObjectID = " + identifier(R.substr(0, second));
        Filter += " AND QZEntryID = " + identifier(upTo(R.substr(second + 1), ':')) + ")";
    } else if (package) {
        Filter += " AND QZPackageID = " + identifier(upTo(R, ':')) + ")";
    } else {
        Filter += " AND QZObjectID = " + identifier(upTo(R, ':')) + ")";
    }
}

std::string joined(const std::vector<std::int32_t>& codes) {
    std::string text;
    for (std::int32_t code : codes)
        text += (text.empty() ? "" : ", ") + std::to_string(code);
    return text;
}

// The pieces that open a scope condition on one table, by where they stand.
struct ScopePieces {
    // The word texts test a row W of QZWORD, the file texts a row F of QZFile. wordFirst also
    // opens a parenthesis around all scope conditions, which buildSearchStatement closes;
    // fileFirst starts a WHERE and opens no such parenthesis.
    const char* wordFirst;
    const char* wordAnd;
    const char* wordOr;
    const char* fileFirst;
    const char* fileAnd;
    const char* fileOr;
};

const ScopePieces kPackagePieces{
    " AND ( EXISTS (SELECT * FROM QZPackage P WHERE P.QZObjectFileID = W.QZFileID AND "
    "P.QZObjectID = W.QZObjectID AND ",
    " AND EXISTS (SELECT * FROM QZPackage P WHERE P.QZObjectFileID = W.QZFileID AND "
    "P.QZObjectID = W.QZObjectID AND ",
    " OR EXISTS (SELECT * FROM QZPackage P WHERE P.QZObjectFileID = W.QZFileID AND "
    "P.QZObjectID = W.QZObjectID AND ",
    " WHERE EXISTS (SELECT * FROM QZPackage P WHERE P.QZObjectFileID = F.QZFileID AND ",
    " AND EXISTS (SELECT * FROM QZPackage P WHERE P.QZObjectFileID = F.QZFileID AND ",
    " OR EXISTS (SELECT * FROM QZPackage P WHERE P.QZObjectFileID = F.QZFileID AND "};
const ScopePieces kObjectPieces{
    " AND ( EXISTS (SELECT * FROM QZObject O WHERE O.QZFileID = W.QZFileID AND "
    "O.QZObjectID = W.QZObjectID AND ",
    " AND EXISTS (SELECT * FROM QZObject O WHERE O.QZFileID = W.QZFileID AND "
    "O.QZObjectID = W.QZObjectID AND ",
    " OR EXISTS (SELECT * FROM QZObject O WHERE O.QZFileID = W.QZFileID AND "
    "O.QZObjectID = W.QZObjectID AND ",
    " WHERE EXISTS (SELECT * FROM QZObject O WHERE O.QZFileID = F.QZFileID AND ",
    " AND EXISTS (SELECT * FROM QZObject O WHERE O.QZFileID = F.QZFileID AND ",
    " OR EXISTS (SELECT * FROM QZObject O WHERE O.QZFileID = F.QZFileID AND "};
const ScopePieces kEntryPieces{
    " AND ( EXISTS (SELECT * FROM QZEntry E WHERE E.QZFileID = W.QZFileID AND "
    "E.QZObjectID = W.QZObjectID AND E.QZEntryID = W.QZEntryID AND ",
    " AND EXISTS (SELECT * FROM QZEntry E WHERE E.QZFileID = W.QZFileID AND "
    "E.QZObjectID = W.QZObjectID AND E.QZEntryID = W.QZEntryID AND ",
    " OR EXISTS (SELECT * FROM QZEntry E WHERE E.QZFileID = W.QZFileID AND "
    "E.QZObjectID = W.QZObjectID AND E.QZEntryID = W.QZEntryID AND ",
    " WHERE EXISTS (SELECT * FROM QZEntry E WHERE E.QZFileID = F.QZFileID AND ",
    " AND EXISTS (SELECT * FROM QZEntry E WHERE E.QZFileID = F.QZFileID AND ",
    " OR EXISTS (SELECT * FROM QZEntry E WHERE E.QZFileID = F.QZFileID AND "};

// Resolves one attribute criterion to ids now, so the search statement need not read QZATTRIBUTE.
// Matches 5 and 7 under key 1 give QZSystemID IN (5,7).
void addAttributePart(TQZDataAccessInterface& db, const QueryHandles& h,
                      const TQZWhereClause& wc, bool CaseSensitive, std::int32_t i,
                      std::string& AttributeFilter) {
    const std::int32_t key = wc.GetTypeKey(i);
    std::string condition;
    AppendFilterString(db, wc, CaseSensitive, i, condition);
    // When AppendFilterString adds nothing, the type condition stands alone and must not begin
    // with AND.
    condition += (condition.empty() ? "QZAttributeType = " : " AND QZAttributeType = ") +
                 std::to_string(key);
    const char* joint = wc.GetAnd_Previous(i) ? " AND " : " OR ";
    // A criterion that matches no attribute must still restrict the search, so a condition on file
    // 0 takes its place; leaving it out would let every file through.
    if (!db.SelectBegin(h.QZATTRIBUTE, condition)) {
        AttributeFilter += AttributeFilter.empty() ? "QZFileID = 0" : joint + std::string("(QZFileID = 0)");
        return;
    }
    std::string list = key == 1   ? "QZSystemID IN ("
                       : key == 2 ? "QZComputerID IN ("
                                  : "QZApplicationID IN (";
    bool first = true;
    do {
        list += (first ? "" : ",") +
                std::to_string(db.GetFieldValue(h.QZATTRIBUTE, h.QZATTRIBUTE_QZAttributeID)
                                   .toInt32());
        first = false;
    } while (db.SelectNext(h.QZATTRIBUTE));
    AttributeFilter += (AttributeFilter.empty() ? "" : joint) + list + ")";
}

void addWordPart(TQZDataAccessInterface& db, const TQZWhereClause& wc, bool CaseSensitive,
                 std::int32_t i, SearchStatement& s) {
    const std::int32_t key = wc.GetTypeKey(i);
    MatchGroup g;
    g.TypeKey = key;
    g.Operator = wc.GetOperator(i);
    g.Value = wc.Parts.at(static_cast<std::size_t>(i)).ValueString;
    // A QZWORD row is one word, so two words joined by And cannot be asked of the same row; the
    // later one is kept as a criterion without Text. The first word part opens a group even if it
    // says And, since it may follow an attribute part.
    if (!s.MatchGroups.empty() && wc.GetAnd_Previous(i)) {
        g.IsAndCriterion = true;
        s.NeedsStatementMatch = true;
        s.MatchGroups.push_back(std::move(g));
        return;
    }
    // Key 100004, operator 10 and value abc without regard to case read ( Upper(X) = 'ABC' AND
    // QZWordType IN(100003, 100004) ), where X is the field's column.
    g.Text = s.MatchGroups.empty() ? "( " : " OR ( ";
    if (g.Operator != opNone) {
        AppendFilterString(db, wc, CaseSensitive, i, g.Text);
        g.Text += " AND ";
    }
    const bool assignment = key == kAssignTo || key == kAssignFrom;
    g.Text += assignment ? "QZWordType = 438)" : wordTypeCondition(key) + " )";
    // Copied before the move below, which may empty g. An assignment goes in twice: as a group
    // that finds candidates and as a criterion with the same operator and value.
    MatchGroup criterion = g;
    s.MatchGroups.push_back(std::move(g));
    if (assignment) {
        criterion.Text.clear();
        criterion.IsAndCriterion = true;
        s.NeedsStatementMatch = true;
        s.MatchGroups.push_back(std::move(criterion));
    }
}

void addScopePart(TQZDataAccessInterface& db, const QueryHandles& h, const TQZWhereClause& wc,
                  bool CaseSensitive, std::int32_t i, SearchStatement& s) {
    const std::int32_t table = wc.GetTable(i);
    const ScopePieces& pieces = table == h.QZPACKAGE  ? kPackagePieces
                                : table == h.QZOBJECT ? kObjectPieces
                                                      : kEntryPieces;
    // The chosen field is overwritten by each part, so it ends up with the last condition on its
    // table, while WordScope and FileScope gather them all.
    std::string& filter = table == h.QZPACKAGE  ? s.PackageFilter
                          : table == h.QZOBJECT ? s.ObjectFilter
                                                : s.EntryFilter;
    filter.clear();
    AppendFilterString(db, wc, CaseSensitive, i, filter);
    // Both scopes grow together, so one test for emptiness tells the first part of either.
    const bool first = s.WordScope.empty();
    const bool andPrevious = wc.GetAnd_Previous(i);
    s.WordScope += (first ? pieces.wordFirst : andPrevious ? pieces.wordAnd : pieces.wordOr) +
                   filter + ")";
    s.FileScope += (first ? pieces.fileFirst : andPrevious ? pieces.fileAnd : pieces.fileOr) +
                   filter + ")";
}

// A track narrows the SQL by file alone; the object and entry ids in its keys do not enter the
// statement.
void trackWordScope(const QueryHandles& h, const TQZWhereClause& wc, SearchStatement& s) {
    std::string list;
    for (std::int32_t i = 0; i < wc.Count(); ++i) {
        if (wc.GetTable(i) != h.QZOBJECT && wc.GetTable(i) != h.QZENTRY)
            continue;
        const std::string key = upTo(wc.Parts.at(static_cast<std::size_t>(i)).ValueString, ':');
        const std::size_t semicolon = key.find(';');
        if (semicolon == std::string::npos)
            continue;
        // The blank before and the comma after make the duplicate test exact: " 3," is not found
        // in " 13,". Files 3, 13 and 3 leave " 3, 13" once the last comma is dropped.
        const std::string item = " " + identifier(key.substr(0, semicolon)) + ",";
        if (list.find(item) == std::string::npos)
            list += item;
    }
    if (!list.empty()) {
        list.pop_back();
        s.WordScope = " AND (W.QZFileID IN (" + list + ")";
    }
}

// FileScope changes its form here: it comes in as a WHERE over QZFile F and goes out as an AND
// condition on W with its outer parenthesis open.
void preselectFiles(TQZDataAccessInterface& db, SearchStatement& s) {
    platform::StringList sql;
    sql.add("SELECT Distinct(QZFileID) FROM QZFile F " + s.FileScope);
    s.FileScope.clear();
    std::unique_ptr<core::DataSet> files = db.GetQuery(nullptr, sql, false);
    std::string list;
    for (; files && !files->eof(); files->next())
        list += std::to_string(files->value(0).toInt32()) + ",";
    // With no file found FileScope stays empty and adds no line. WordScope still holds the
    // conditions, so the search is not widened.
    if (!list.empty()) {
        list.pop_back();
        s.FileScope = " AND (W.QZFileID IN (" + list + ")";
    }
}

} // namespace

SearchKind searchKind(const std::string& InCaption) {
    SearchKind kind;
    if (InCaption.find("Track") == std::string::npos)
        return kind;
    // Entry is looked for first, so a caption naming both is an entry track. Track with neither
    // word is no track search, and execution order counts only within one.
    kind.EntryTrack = InCaption.find("Entry") != std::string::npos;
    kind.ObjectTrack = !kind.EntryTrack && InCaption.find("Object") != std::string::npos;
    kind.TrackSearch = kind.EntryTrack || kind.ObjectTrack;
    kind.InExecutionOrder =
        kind.TrackSearch && InCaption.find("Execution Order") != std::string::npos;
    return kind;
}

bool WordTypeCategory::accepts(std::int32_t WordType) const {
    if (anyWord)
        return true;
    // Must agree with wordTypeCondition, which puts the same category into SQL. Under 99600, which
    // is negated, 438 is not listed and passes, while 15 is listed and fails.
    const bool listed = std::find(codes.begin(), codes.end(), WordType) != codes.end();
    return listed != negated;
}

WordTypeCategory wordTypeCategory(std::int32_t TypeKey) {
    switch (TypeKey) {
    // The same codes as 402 with the sense reversed, so a change to one list belongs in the other.
    case 99600: // "Any Executable Word"
        return {false, true, {402, 15, 13, 14}};
    case 402: // "Word in Comment"
        return {false, false, {402, 15, 13, 14}};
    case 100004: // "Variable Name (identifier)"
        return {false, false, {100003, 100004}};
    case 99601: // "Assigns"
        return {false, false, {157, 158, 159, 156, 192, 195}};
    case 99604: // "Directions"
        return {false, false, {170, 173, 176, 175, 99011, 99012}};
    case -1: // "Any Word"
        return {true, false, {}};
    case 100999: // "Table Identifier"
        return {false, false, {100999, 100006, 100007, 100008, 100009}};
    // addWordPart writes 438 out for these two keys, so both places must change together.
    case kAssignTo:
    case kAssignFrom:
        return {false, false, {438}};
    default:
        return {false, false, {TypeKey}};
    }
}

// One code is compared with =, several with IN or NOT IN: 99600 gives QZWordType NOT IN(402, 15,
// 13, 14).
std::string wordTypeCondition(std::int32_t TypeKey) {
    const WordTypeCategory category = wordTypeCategory(TypeKey);
    // addWordPart may put an AND in front of this text and closes a parenthesis after it, so it
    // cannot be empty even when each word type is wanted.
    if (category.anyWord)
        return "QZFileID > 0";
    if (!category.negated && category.codes.size() == 1)
        return "QZWordType = " + std::to_string(category.codes.front());
    return std::string(category.negated ? "QZWordType NOT IN(" : "QZWordType IN(") +
           joined(category.codes) + ")";
}

// Appends to Filter without clearing it, so a caller may put an opening text there first, as
// addWordPart does.
void AppendFilterString(TQZDataAccessInterface& DataAccess, const TQZWhereClause& WhereClause,
                        bool CaseSensitive, std::int32_t Index, std::string& Filter) {
    const std::string Column =
        DataAccess.GetFieldName(WhereClause.GetTable(Index), WhereClause.GetField(Index));
    const std::string& typed = WhereClause.Parts.at(static_cast<std::size_t>(Index)).ValueString;
    // A part on the file id holds a track key, not a typed value; its operator and CaseSensitive
    // play no role.
    if (platform::upperCase(Column) == "QZFILEID") {
        const bool package = WhereClause.GetTable(Index) == DataAccess.GetTable("QZPACKAGE");
        appendTrackKey(typed, package, Filter);
        return;
    }
    const std::string v = WhereClause.GetValueString(Index);
    // Without regard to case both sides are raised, the column by the database and the value here;
    // raising one alone would miss matches.
    const std::string column = CaseSensitive ? Column : "Upper(" + Column + ")";
    const std::string value = CaseSensitive ? v : platform::upperCase(v);
    switch (WhereClause.GetOperator(Index)) {
    case 10:
        Filter += column + " = '" + value + "'";
        break;
    case 11:
        Filter += column + " LIKE '%" + platform::keepLikeWildcards(value) + "%'" + platform::kLikeWildcardEscape;
        break;
    case 12:
        Filter += column + " LIKE '" + platform::keepLikeWildcards(value) + "%'" + platform::kLikeWildcardEscape;
        break;
    case 13:
        Filter += column + " LIKE '%" + platform::keepLikeWildcards(value) + "'" + platform::kLikeWildcardEscape;
        break;
    // Other operators add nothing. That is why addAttributePart tests for an empty text and
    // addWordPart skips the call for opNone before adding its AND.
    default:
        break;
    }
}

std::string noCandidateStatement() {
    // The same columns in the same order as kSelectLine, so the result can be read in the same
    // way.
    return "SELECT QZFileID, QZObjectID, QZEntryID, QZStatementID, QZWordID, QZSectionLevel "
           "FROM QZWORD WHERE QZFileID = 0";
}

std::vector<std::string> countStatement(const SearchStatement& Statement) {
    std::vector<std::string> lines = Statement.lines;
    // The single line of noCandidateStatement is refused here too, so callers should look at
    // candidateFile before counting.
    if (lines.size() < 2 || lines.front() != kSelectLine || lines.back() != kOrderLine)
        throw platform::Exception("The search statement has no candidate words to count");
    lines.front() = kCountLine;
    // A bare COUNT(*) has no rows to put in order.
    lines.pop_back();
    return lines;
}

std::vector<std::string> reportCountStatement(const std::vector<std::string>& ReportLines) {
    std::vector<std::string> lines{"SELECT COUNT(*) FROM ("};
    lines.insert(lines.end(), ReportLines.begin(), ReportLines.end());
    // The last line with text may end the statement with ";".
    for (auto line = lines.rbegin(); line != lines.rend() - 1; ++line) {
        // Goes from the last line upwards past blank ones and stops short of the added first line.
        // "FROM T; " becomes "FROM T", and no line above the last one with text is changed.
        const std::size_t end = line->find_last_not_of(" \t");
        if (end == std::string::npos)
            continue;
        if ((*line)[end] == ';')
            line->erase(end);
        break;
    }
    lines.push_back(") QZREPORT");
    return lines;
}

SearchStatement buildSearchStatement(TQZDataAccessInterface& DataAccess,
                                     const QueryHandles& Handles,
                                     const TQZWhereClause& WhereClause, bool CaseSensitive,
                                     const std::string& InCaption,
                                     const std::function<void()>& AfterPreselection) {
    const QueryHandles& h = Handles;
    SearchStatement s;
    s.kind = searchKind(InCaption);
    bool findPart = false;
    for (std::int32_t i = 0; i < WhereClause.Count(); ++i)
        findPart = findPart || WhereClause.GetTable(i) == h.QZWORD;
    // Without a FIND part the statement would enclose nothing.
    if (!findPart)
        throw platform::Exception("A search needs at least one Find criterion");
    // Attribute and word parts go first because the file test below needs the finished
    // AttributeFilter.
    for (std::int32_t i = 0; i < WhereClause.Count(); ++i) {
        const std::int32_t table = WhereClause.GetTable(i);
        if (table == h.QZATTRIBUTE)
            addAttributePart(DataAccess, h, WhereClause, CaseSensitive, i, s.AttributeFilter);
        else if (table == h.QZWORD)
            addWordPart(DataAccess, WhereClause, CaseSensitive, i, s);
    }
    // When no file meets the attributes, the scope queries are spared and the statement asks for
    // file 0. MatchGroups is already filled at this point.
    if (!DataAccess.SelectBegin(h.QZFILE, s.AttributeFilter)) {
        s.candidateFile = false;
        s.lines = {noCandidateStatement()};
        return s;
    }
    if (s.kind.TrackSearch) {
        trackWordScope(h, WhereClause, s);
    } else {
        for (std::int32_t i = 0; i < WhereClause.Count(); ++i) {
            const std::int32_t table = WhereClause.GetTable(i);
            if (table == h.QZPACKAGE || table == h.QZOBJECT || table == h.QZENTRY)
                addScopePart(DataAccess, h, WhereClause, CaseSensitive, i, s);
        }
        if (!s.FileScope.empty()) {
            preselectFiles(DataAccess, s);
            // Runs after the preselection query and only if there was one; an empty function is
            // allowed.
            if (AfterPreselection)
                AfterPreselection();
        }
    }
    s.lines.push_back(kSelectLine);
    s.lines.push_back("(");
    // addWordPart does not make the first group an And criterion, so the first text starts with "(
    // " and not with OR. The parentheses around the groups keep their ORs apart from the AND
    // conditions that follow.
    for (const MatchGroup& g : s.MatchGroups)
        if (!g.IsAndCriterion)
            s.lines.push_back(g.Text);
    s.lines.push_back(")");
    // FileScope here, and WordScope below, get the closing parenthesis they still lack.
    if (!s.FileScope.empty())
        s.lines.push_back(s.FileScope + ")");
    if (!s.AttributeFilter.empty())
        s.lines.push_back(" AND EXISTS (SELECT * FROM QZFILE F WHERE F.QZFileID = W.QZFileID AND (" +
                          s.AttributeFilter + "))");
    if (!s.WordScope.empty())
        s.lines.push_back(s.WordScope + ")");
    s.lines.push_back(kOrderLine);
    return s;
}

} // namespace query
