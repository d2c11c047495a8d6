#pragma once
// The applied root-item filter as where texts, one per table the root items are
// read from. Name conditions become comparisons; conditions on systems,
// computers and applications, and an object combined by And with an entry,
// code row, word or file, are resolved at once into identifiers by reading the
// database through the view's handles. Values enter the texts only through
// TQZWhereClause::GetValueString (quotes doubled); "%" and "_" in a value stay
// wildcards of LIKE. The data-access object is borrowed; its cursors are left
// where the readings and the final selections put them.

#include "ViewHandles.h"

#include <cstdint>
#include <string>

class TQZDataAccessInterface;
class TQZWhereClause;

namespace viewer {

class FilterSql {
public:
    FilterSql(TQZDataAccessInterface& db, const ViewHandles& handles, const TQZWhereClause& clause,
              bool caseSensitive, std::string level);

    std::string ObjectFilterWhere, EntryFilterWhere, RowFilterWhere, WordFilterWhere;
    std::string FileWhere, PackageWhere;

    // Builds every text (all empty when the filter is off), selects the QZFILE
    // cursor and, by level, QZPACKAGE, QZOBJECT and QZENTRY with them, and
    // answers whether a package condition exists.
    bool SetFilter(bool filterOn);

    // The condition of part Index appended to Text, after a join marker when
    // Text is not empty.
    void AppendFilterString(std::int32_t Index, std::string& Text) const;

private:
    std::string condition(std::int32_t index) const;
    // An identifier of the cursor's current row, in decimal.
    std::string id(std::int32_t table, std::int32_t field) const;
    bool andAbove(std::int32_t index) const;
    void noMatch(std::string& target, std::int32_t index) const;
    void attributePart(std::int32_t index);
    // The first object combination that matches the parts up to index; answers
    // how many parts it consumed, 0 when none matches.
    std::int32_t objectCombination(std::int32_t index);
    void fileCombination(std::int32_t index);
    void selectCursors();

    TQZDataAccessInterface& m_db;
    const ViewHandles& m_handles;
    const TQZWhereClause& m_clause;
    bool m_caseSensitive;
    std::string m_level;
};

} // namespace viewer
