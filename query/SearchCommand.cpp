/*
 * Turns what the user entered into the inputs of a search. assembleWhereClause fills the clause in
 * a fixed order, FIND parts before track or IN parts, with addRows serving both stacks; a track
 * replaces the IN rows altogether. The other public functions derive plain answers from the same
 * kind of input: whether the IN stack was touched, the window name, the report's SQL lines and the
 * log detail.
 */
#include "SearchCommand.h"

#include <sstream>

namespace query {

namespace {

TOperator operatorOf(const CriteriaRow& row) {
    const std::vector<OperatorChoice>& choices = operatorChoices();
    // A negative index, as in a row with no operator chosen, gives opNone instead of reading
    // outside the list.
    if (row.operatorIndex < 0 || row.operatorIndex >= static_cast<int>(choices.size()))
        return opNone;
    return choices[static_cast<std::size_t>(row.operatorIndex)].op;
}

// One part per row that names an attribute; a row's And joins the next row.
void addRows(const CriteriaStack& stack, const std::vector<AttributeChoice>& attributes,
             const QueryHandles& h, bool emptyMeansEvery, TQZWhereClause& where) {
    bool andPrevious = false;
    for (const CriteriaRow& row : stack.rows()) {
        const bool joinsNext = row.connective == Connective::And;
        // A row without an attribute adds no part, yet its connective replaces the one before it:
        // after an And row, a blank row without And leaves the next part unjoined.
        if (row.attribute < 0 || row.attribute >= static_cast<int>(attributes.size())) {
            andPrevious = joinsNext;
            continue;
        }
        const AttributeChoice& c = attributes[static_cast<std::size_t>(row.attribute)];
        where.Add(where.Count() > 0 && andPrevious, h.*c.table, h.*c.field, c.typeKey);
        // For FIND rows an empty value means any value, so the operator is dropped; IN rows keep
        // theirs.
        if (!emptyMeansEvery || !row.value.empty()) {
            where.SetOperator(operatorOf(row));
            where.SetValueString(row.value);
        } else {
            where.SetOperator(opNone);
        }
        andPrevious = joinsNext;
    }
}

} // namespace

bool inStackUntouched(const CriteriaStack& InRows, const TQZItems* TrackItems) {
    if (TrackItems != nullptr || InRows.count() != 1)
        return false;
    const CriteriaRow& row = InRows.rows().front();
    return row.attribute < 0 && row.operatorIndex < 0 && row.value.empty() &&
           row.connective == Connective::End;
}

void assembleWhereClause(const CriteriaStack& FindRows, const CriteriaStack& InRows,
                         const TQZItems* TrackItems, const QueryHandles& h,
                         TQZWhereClause& WhereClause) {
    WhereClause.Clear();
    addRows(FindRows, findAttributes(), h, true, WhereClause);
    if (TrackItems != nullptr) {
        for (std::int32_t i = 0; i < TrackItems->Count(); ++i) {
            const TQZItem& item = TrackItems->GetItem(i);
            const std::string tail =
                ":" + TrackItems->GetParentText(i) + "." + std::to_string(TrackItems->GetLevel(i));
            const std::string file = std::to_string(item.FileID) + ";";
            // The deepest id decides, so an entry item that also holds an object id becomes an
            // entry part. File 3, object 12, entry 4, parent text "0" and level 1 give
            // "3;12;4:0.1"; appendTrackKey later reads the ids and ignores what follows the ":".
            if (item.EntryID > 0) {
                WhereClause.Add(false, h.QZENTRY, 0, 0);
                WhereClause.SetValueString(file + std::to_string(item.ObjectID) + ";" +
                                           std::to_string(item.EntryID) + tail);
            } else if (item.ObjectID > 0) {
                WhereClause.Add(false, h.QZOBJECT, 0, 0);
                WhereClause.SetValueString(file + std::to_string(item.ObjectID) + tail);
            } else if (item.PackageID > 0) {
                WhereClause.Add(false, h.QZPACKAGE, 0, 0);
                WhereClause.SetValueString(file + std::to_string(item.PackageID));
            } else {
                // No part was added for this item, so SetOperator must not run for it.
                continue;
            }
            WhereClause.SetOperator(opEquals);
        }
    } else if (!inStackUntouched(InRows, nullptr)) {
        addRows(InRows, inAttributes(), h, false, WhereClause);
    }
}

std::string searchWindowName(const CriteriaStack& FindRows, const CriteriaStack& InRows) {
    if (InRows.count() > 0 && !InRows.rows().front().value.empty())
        return InRows.rows().front().value + " Query";
    if (FindRows.count() > 0 && !FindRows.rows().front().value.empty())
        return FindRows.rows().front().value + " Query";
    return "<blank> Query";
}

std::vector<std::string> sqlReportLines(const std::string& Typed) {
    std::vector<std::string> lines;
    std::istringstream in(Typed);
    for (std::string line; std::getline(in, line);) {
        // getline splits at LF, so text with CR LF ends leaves a CR to drop.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The test looks at the very start of the line; a "--" after leading blanks is kept.
        if (!line.starts_with("--"))
            lines.push_back(line);
    }
    return lines;
}

std::string statementsLogDetail(const std::string& CountLabel, const std::string& InCaption,
                                const std::string& SourceDBName) {
    // The caption must equal " In: " exactly, blanks included; any other goes into the detail as
    // it stands.
    if (InCaption == " In: ")
        return CountLabel + " no Track on " + SourceDBName;
    return CountLabel + " " + InCaption + " on " + SourceDBName;
}

} // namespace query
