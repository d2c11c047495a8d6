/*
 * Walks the parts of a filter clause from the last to the first and puts the condition of each
 * into a where text chosen by the part's table. SetFilter drives the walk: plain parts go through
 * AppendFilterString, while attribute parts and And combinations that end in an object or file
 * part are first read from the database and turned into identifiers. Whether a text is still empty
 * decides how the next piece joins it. The readings move the same cursors the view uses, so
 * selectCursors has to run last, with the finished texts.
 */
#include "FilterSql.h"

#include "ViewSettings.h"

#include <core/TQZDataAccessInterface.h>
#include <core/TQZWhereClause.h>

#include <platform/Text.h>

namespace viewer {

namespace {

// Without the case option the value meets an "Upper(" column, which upper-cases
// the letters a to z and no others.
std::string upperAsciiLetters(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Puts the rows of one group into a target text: ((inner ids) OR (inner ids) ...),
// or, on a target that already holds conditions, opens a bracket in it first.
class Group {
public:
    Group(std::string& target, std::string inner) : m_target(target), m_inner(std::move(inner)) {}
    // The outer bracket is closed only here, so the target is complete once the group has gone out
    // of scope and not before. A group without rows leaves the target as it was.
    ~Group() {
        if (m_rows > 0)
            m_target += ")";
    }
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    // With inner "W = 'A'", an empty target and the rows " AND QZFileID = 1" and " AND QZFileID =
    // 2", the target ends as "((W = 'A' AND QZFileID = 1) OR (W = 'A' AND QZFileID = 2))".
    void add(const std::string& identifiers) {
        const std::string clause = m_inner + identifiers + ")";
        // The test sees the count before this row, so the first row takes one of the two branches
        // below and the row is counted on every path.
        if (m_rows++ > 0) {
            m_target += " OR (" + clause;
        } else if (m_target.empty()) {
            m_target = "((" + clause;
        } else {
            open();
            m_target += " OR (" + clause;
        }
    }
    std::int32_t rows() const { return m_rows; }

private:
    // A join made by AppendFilterString carries two blanks; its last one
    // becomes the bracket, else the bracket goes in front.
    void open() {
        // "P OR  Q" becomes "P OR (Q", because the second blank stands four characters after the
        // start of the marker. A target without the marker, such as "P", becomes "(P".
        const std::size_t marker = m_target.find(" OR  ");
        if (marker == std::string::npos)
            m_target.insert(0, "(");
        else
            m_target[marker + 4] = '(';
    }

    std::string& m_target;
    std::string m_inner;
    std::int32_t m_rows = 0;
};

// Starts with " AND " because it is always put behind a condition that already exists. Both
// arguments are numbers in text form.
std::string fileAndObject(const std::string& file, const std::string& object) {
    return " AND QZFileID = " + file + " AND QZObjectID = " + object;
}

} // namespace

// The database, the handles and the clause are kept as references and must outlive this object;
// only the level text is its own.
FilterSql::FilterSql(TQZDataAccessInterface& db, const ViewHandles& handles,
                     const TQZWhereClause& clause, bool caseSensitive, std::string level)
    : m_db(db), m_handles(handles), m_clause(clause), m_caseSensitive(caseSensitive),
      m_level(std::move(level)) {}

// The walk goes upwards, so what a text already holds came from later parts, and the join to it is
// stored at index + 1. The last part has no such join and answers false: of three parts, index 1
// reads the flag of part 2 and index 2 reads none.
bool FilterSql::andAbove(std::int32_t index) const {
    return index + 1 < m_clause.Count() && m_clause.GetAnd_Previous(index + 1);
}

void FilterSql::AppendFilterString(std::int32_t Index, std::string& Text) const {
    const std::string column =
        m_db.GetFieldName(m_clause.GetTable(Index), m_clause.GetField(Index));
    if (!Text.empty()) {
        // Attribute and file parts both go into the file where text.
        const auto target = [this](std::int32_t table) {
            return table == m_handles.QZATTRIBUTE.Table ? m_handles.QZFILE.Table : table;
        };
        // Only the part directly after Index counts. When it feeds another text the join is an Or,
        // even if that part carries the And flag.
        const bool sameTarget =
            Index + 1 < m_clause.Count() &&
            target(m_clause.GetTable(Index + 1)) == target(m_clause.GetTable(Index));
        // The two blanks mark a join made here, where a group may open a bracket.
        Text += sameTarget && m_clause.GetAnd_Previous(Index + 1) ? " AND  " : " OR  ";
    }
    std::string value = m_clause.GetValueString(Index);
    std::string left = column;
    if (!m_caseSensitive) {
        value = upperAsciiLetters(value);
        left = "Upper(" + column + ")";
    }
    // The value stands directly between the quotes, as GetValueString has doubled its own. Without
    // the case option, opEquals on column C with the value "ab" gives "Upper(C) = 'AB'".
    switch (m_clause.GetOperator(Index)) {
    case opEquals:
        Text += left + " = '" + value + "'";
        break;
    case opContains:
        Text += left + " LIKE '%" + platform::keepLikeWildcards(value) + "%'" +
                platform::kLikeWildcardEscape;
        break;
    case opBeginsWith:
        Text += left + " LIKE '" + platform::keepLikeWildcards(value) + "%'" +
                platform::kLikeWildcardEscape;
        break;
    case opEndsWith:
        Text += left + " LIKE '%" + platform::keepLikeWildcards(value) + "'" +
                platform::kLikeWildcardEscape;
        break;
    default:
        break;
    }
}

// The detour through an integer means that nothing but a decimal number gets into the where text.
// The cursor of the table must stand on a row.
std::string FilterSql::id(std::int32_t table, std::int32_t field) const {
    return std::to_string(m_db.GetFieldValue(table, field).toInt32());
}

// Starts from an empty text, so AppendFilterString writes no join marker and the result can be
// used as a where text of its own or as the inner part of a group.
std::string FilterSql::condition(std::int32_t index) const {
    std::string text;
    AppendFilterString(index, text);
    return text;
}

// Keeps a part that found nothing as a condition on file 0. Leaving it out would drop the
// restriction the user asked for.
void FilterSql::noMatch(std::string& target, std::int32_t index) const {
    if (target.empty())
        target = "QZFileID = 0";
    else
        target += andAbove(index) ? " AND (QZFileID = 0)" : " OR (QZFileID = 0)";
}

void FilterSql::attributePart(std::int32_t index) {
    const std::int32_t typeKey = m_clause.GetTypeKey(index);
    const char* list = typeKey == 1   ? "QZSystemID IN ("
                       : typeKey == 2 ? "QZComputerID IN ("
                       : typeKey == 3 ? "QZApplicationID IN ("
                                      : nullptr;
    // Other type keys have no identifier column here and add no condition.
    if (list == nullptr)
        return;
    // Conditions on attributes below the chosen level are left out: System drops computers and
    // applications, Computer drops applications.
    if ((m_level == "System" && typeKey >= 2) || (m_level == "Computer" && typeKey == 3))
        return;
    const auto& attribute = m_handles.QZATTRIBUTE;
    if (!m_db.SelectBegin(attribute.Table,
                          condition(index) + " AND QZAttributeType = " + std::to_string(typeKey))) {
        noMatch(FileWhere, index);
        return;
    }
    // SelectBegin already stands on the first row, hence the do loop here and in the other
    // readings. Identifiers 3 and 7 of type 2 end as "QZComputerID IN (3,7)".
    std::string identifiers;
    do {
        identifiers +=
            (identifiers.empty() ? "" : ",") + id(attribute.Table, attribute.QZAttributeID);
    } while (m_db.SelectNext(attribute.Table));
    const std::string text = list + identifiers + ")";
    if (FileWhere.empty())
        FileWhere = text;
    else
        FileWhere += (andAbove(index) ? " AND " : " OR ") + text;
}

std::int32_t FilterSql::objectCombination(std::int32_t index) {
    const ViewHandles& h = m_handles;
    // The three-part patterns must come first. For word, entry, object the two-part entry pattern
    // would fit as well and would leave the word to be handled alone.
    const struct {
        std::int32_t parts;
        std::int32_t inner; // the table of the lowest part
        std::string* target;
    } patterns[] = {{3, h.QZWORD.Table, &WordFilterWhere},
                    {3, h.QZROW.Table, &RowFilterWhere},
                    {2, h.QZENTRY.Table, &EntryFilterWhere},
                    {2, h.QZWORD.Table, &WordFilterWhere},
                    {2, h.QZROW.Table, &RowFilterWhere}};
    for (const auto& pattern : patterns) {
        // For index 4, three parts begin at 2 and two parts begin at 3.
        const std::int32_t lowest = index - pattern.parts + 1;
        // Only parts that exist are read.
        if (lowest < 0 || m_clause.GetTable(lowest) != pattern.inner ||
            !m_clause.GetAnd_Previous(index))
            continue;
        const bool threeParts = pattern.parts == 3;
        // The check of the outer join above covers only the last two parts; a triple also needs an
        // entry in the middle and an And between it and the lowest part.
        if (threeParts && (m_clause.GetTable(index - 1) != h.QZENTRY.Table ||
                           !m_clause.GetAnd_Previous(index - 1)))
            continue;

        const std::string inner = condition(lowest);
        std::string& target = *pattern.target;
        std::int32_t rows = 0;
        const auto& object = h.QZOBJECT;
        const auto& entry = h.QZENTRY;
        if (m_db.SelectBegin(object.Table, condition(index))) {
            if (threeParts) {
                const std::string entries = condition(index - 1);
                do {
                    // One group per object, from its entries that match.
                    Group group(target, inner);
                    // The outer loop relies on the object cursor keeping its row while the entries
                    // of that object are read.
                    if (m_db.SelectBegin(entry.Table,
                                         entries +
                                             fileAndObject(id(object.Table, object.QZFileID),
                                                           id(object.Table, object.QZObjectID))))
                        do {
                            group.add(fileAndObject(id(entry.Table, entry.QZFileID),
                                                    id(entry.Table, entry.QZObjectID)) +
                                      " AND QZEntryID = " + id(entry.Table, entry.QZEntryID));
                        } while (m_db.SelectNext(entry.Table));
                    // Summed over all objects, so objects that were found but have no matching
                    // entry still lead to noMatch when the total is 0.
                    rows += group.rows();
                } while (m_db.SelectNext(object.Table));
            } else {
                // One group spans all objects here, since each object gives exactly one row.
                Group group(target, inner);
                do {
                    group.add(fileAndObject(id(object.Table, object.QZFileID),
                                            id(object.Table, object.QZObjectID)));
                } while (m_db.SelectNext(object.Table));
                // Read while the group is alive; its closing bracket is written at the end of this
                // block, before noMatch could append.
                rows = group.rows();
            }
        }
        // Without a match the inner condition must not widen to every row.
        if (rows == 0)
            noMatch(target, index);
        return pattern.parts;
    }
    return 0;
}

// Needs the object part at index - 1, which the caller has checked. The object condition is
// repeated for each matching file, tied to it by QZFileID.
void FilterSql::fileCombination(std::int32_t index) {
    const auto& file = m_handles.QZFILE;
    std::int32_t rows = 0;
    if (m_db.SelectBegin(file.Table, condition(index))) {
        Group group(ObjectFilterWhere, condition(index - 1));
        do {
            group.add(" AND QZFileID = " + id(file.Table, file.QZFileID));
        } while (m_db.SelectNext(file.Table));
        rows = group.rows();
    }
    if (rows == 0)
        noMatch(ObjectFilterWhere, index);
}

bool FilterSql::SetFilter(bool filterOn) {
    // The texts are members, so without clearing them a second call would join its conditions to
    // those of the first. With the filter off the loop below is not entered and they stay empty.
    ObjectFilterWhere.clear();
    EntryFilterWhere.clear();
    RowFilterWhere.clear();
    WordFilterWhere.clear();
    FileWhere.clear();
    PackageWhere.clear();
    const ViewHandles& h = m_handles;
    // From the last part up, so that a combination finds its parts below it.
    for (std::int32_t i = filterOn ? m_clause.Count() - 1 : -1; i >= 0;) {
        const std::int32_t table = m_clause.GetTable(i);
        // Stays 1 for a table that no branch knows, so the walk still moves on.
        std::int32_t consumed = 1;
        if (table == h.QZATTRIBUTE.Table) {
            attributePart(i);
        } else if (table == h.QZPACKAGE.Table) {
            AppendFilterString(i, PackageWhere);
        } else if (table == h.QZOBJECT.Table) {
            consumed = objectCombination(i);
            // No combination fits, so the object condition stands by itself.
            if (consumed == 0) {
                AppendFilterString(i, ObjectFilterWhere);
                consumed = 1;
            }
        } else if (table == h.QZENTRY.Table) {
            AppendFilterString(i, EntryFilterWhere);
        } else if (table == h.QZROW.Table) {
            AppendFilterString(i, RowFilterWhere);
        } else if (table == h.QZWORD.Table) {
            AppendFilterString(i, WordFilterWhere);
        } else if (table == h.QZFILE.Table) {
            if (i > 0 && m_clause.GetTable(i - 1) == h.QZOBJECT.Table &&
                m_clause.GetAnd_Previous(i)) {
                fileCombination(i);
                consumed = 2;
            } else {
                AppendFilterString(i, FileWhere);
            }
        }
        // With package, word, entry, object all joined by And, index 3 consumes three parts and
        // the walk goes on at the package, index 0.
        i -= consumed;
    }
    selectCursors();
    return !PackageWhere.empty();
}

void FilterSql::selectCursors() {
    const ViewHandles& h = m_handles;
    (void)m_db.SelectBegin(h.QZFILE.Table, FileWhere);
    // A level text that is not recognised ends after the QZFILE selection. The comparisons below
    // depend on the order of the Level values.
    const std::optional<Level> level = levelFromText(m_level);
    if (!level || *level < Level::Package)
        return;
    (void)m_db.SelectBegin(h.QZPACKAGE.Table, PackageWhere);
    if (*level < Level::Object)
        return;
    (void)m_db.SelectBegin(h.QZOBJECT.Table, ObjectFilterWhere);
    if (*level < Level::Entry)
        return;
    (void)m_db.SelectBegin(h.QZENTRY.Table, EntryFilterWhere);
}

} // namespace viewer
