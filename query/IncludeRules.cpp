#include "IncludeRules.h"

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/Exception.h>
#include <platform/StringList.h>
#include <platform/Text.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace query {

namespace {

using platform::Comparison;
using platform::FilterCondition;

// The condition, branch and loop words, in the order the rule query lists them.
constexpr const char* kConditionTypes = "170, 173, 174, 176, 175, 99011, 178";
// An ELSE (174, and 173 taken like it) sits at the level of its IF, so the IF
// above it is taken at the same level.
bool afterElse(std::int32_t type) {
    return type == 173 || type == 174;
}

std::int32_t number(const platform::MemoryTable& r, const char* field) {
    return r.fieldValue(field).toInt32();
}

// What a rule row takes over from the group's row it was found for.
struct Owner {
    platform::Variant system, computer, application, object, entry, language;
    std::int32_t file = 0, objectID = 0, entryID = 0, languageID = 0, exeOrder = 0;
};

Owner ownerOf(const platform::MemoryTable& r) {
    Owner o;
    o.system = r.fieldValue("QRSystemName");
    o.computer = r.fieldValue("QRComputerName");
    o.application = r.fieldValue("QRApplicationName");
    o.object = r.fieldValue("QRObjectName");
    o.entry = r.fieldValue("QREntryName");
    o.language = r.fieldValue("QRLanguageName");
    o.file = number(r, "QRFileID");
    o.objectID = number(r, "QRObjectID");
    o.entryID = number(r, "QREntryID");
    o.languageID = r.fieldValue("QRLanguageID").toInt32();
    o.exeOrder = number(r, "QRExeOrder");
    return o;
}

class Rules {
public:
    Rules(QueryResult& r, TQZDataAccessInterface& db, const QueryHandles& h)
        : r(r), db(db), h(h) {}

    void exitRows() {
        for (const std::int32_t group : groups()) {
            showGroup(group);
            r.last();
            const Owner owner = ownerOf(r);
            const std::int32_t s = number(r, "QRStatementID");
            r.setFiltered(false);
            std::vector<std::pair<std::int32_t, std::int32_t>> words; // statement, level
            if (db.SelectBegin(h.QZWORD, entryWhere("QZ", owner) + " AND QZStatementID <= " +
                                             std::to_string(s) + " AND QZWordType = " +
                                             std::to_string(kExitWordType))) {
                do {
                    words.emplace_back(
                        db.GetFieldValue(h.QZWORD, h.QZWORD_QZStatementID).toInt32(),
                        db.GetFieldValue(h.QZWORD, h.QZWORD_QZSectionLevel).toInt32());
                } while (db.SelectNext(h.QZWORD));
            }
            for (const auto& [statement, level] : words)
                if (db.SelectBegin(h.QZROW, "QZFileID = " + std::to_string(owner.file) +
                                                " AND QZStatementID = " +
                                                std::to_string(statement)))
                    append(owner, 1, level);
        }
    }

    void conditionRows() {
        for (const std::int32_t group : groups()) {
            showGroup(group);
            r.first();
            const std::int32_t lower = lowerBound(group);
            showGroup(group);
            r.last();
            const Owner owner = ownerOf(r);
            if (number(r, "QRStatementID") <= 0)
                continue;
            // Walk the group backwards; every row, each rule row added on the
            // way included, has its own enclosing rules looked for. The walk
            // goes on from the row before the one just done, not from the last
            // rule row added: a hit between the two would otherwise get none
            // of its own. Every rule row added lies below the row it was found
            // for, so each step moves towards the group's start.
            for (;;) {
                const std::vector<platform::Variant> key = {
                    r.fieldValue("QRFileID"), r.fieldValue("QRObjectID"),
                    r.fieldValue("QREntryID"), r.fieldValue("QRStatementID")};
                enclosingRules(owner, lower, key[3].toInt32(), foundLevel(r).toInt32());
                r.locate({"QRFileID", "QRObjectID", "QREntryID", "QRStatementID"}, key);
                r.prior();
                if (r.bof() || number(r, "QRStatementID") <= 0)
                    break;
            }
        }
        r.setFiltered(false);
    }

private:
    // The group numbers in the result's order.
    std::vector<std::int32_t> groups() {
        r.setFiltered(false);
        std::vector<std::int32_t> numbers;
        r.forEachRow([&numbers](const platform::MemoryTable::RowView& row) {
            const std::int32_t n = row.value("QRExeOrder").toInt32();
            if (numbers.empty() || numbers.back() != n)
                numbers.push_back(n);
            return true;
        });
        return numbers;
    }

    void showGroup(std::int32_t group) {
        r.setFilterConditions({{"QRExeOrder", Comparison::Equal, group}});
        r.setFiltered(true);
    }

    // Rows of an entry after a call (last two digits 50 and up) look for rules
    // only below the rows the same entry showed before the call.
    std::int32_t lowerBound(std::int32_t group) {
        if (group % 100 < 50)
            return -1;
        const Owner owner = ownerOf(r);
        r.setFilterConditions({{"QRFileID", Comparison::Equal, owner.file},
                               {"QRObjectID", Comparison::Equal, owner.objectID},
                               {"QREntryID", Comparison::Equal, owner.entryID},
                               {"QRExeOrder", Comparison::Less, group}});
        r.setFiltered(true);
        std::int32_t bound = -1;
        if (r.recordCount() > 0) {
            r.last();
            bound = number(r, "QRStatementID");
        }
        r.setFiltered(false);
        return bound;
    }

    void enclosingRules(const Owner& owner, std::int32_t lower, std::int32_t s,
                        std::int32_t level) {
        platform::StringList sql;
        sql.add("SELECT QZStatementID, QZSectionLevel, QZWordType FROM QZWORD WHERE ");
        sql.add(entryWhere("QZ", owner));
        sql.add(" AND QZStatementID > " + std::to_string(lower) +
                " AND QZStatementID < " + std::to_string(s));
        sql.add(std::string(" AND QZWordType IN (") + kConditionTypes + ")");
        sql.add(" ORDER BY QZStatementID DESC");
        const std::unique_ptr<core::DataSet> words = db.GetQuery(nullptr, sql, false);
        if (!words)
            return;
        std::int32_t previousType = 0;
        for (; !words->eof(); words->next()) {
            const std::int32_t statement = words->value(0).toInt32();
            const std::int32_t wordLevel = words->value(1).toInt32();
            const std::int32_t type = words->value(2).toInt32();
            const bool taken = previousType == 0 || afterElse(previousType)
                                   ? wordLevel <= level
                                   : wordLevel < level;
            if (!taken)
                continue;
            const std::int32_t block = statement / 1000 * 1000;
            if (db.SelectBegin(h.QZROW, "QZFileID = " + std::to_string(owner.file) +
                                            " AND QZStatementID >= " + std::to_string(block) +
                                            " AND QZStatementID <= " +
                                            std::to_string(block + 499))) {
                do
                    append(owner, 0, wordLevel - 1);
                while (db.SelectNext(h.QZROW));
            }
            level = wordLevel;
            previousType = type;
        }
    }

    // A rule row from the QZROW row selected; one already in the result (the
    // same statement row in the group, the hit's own row) is not added again.
    void append(const Owner& owner, std::int32_t wordID, std::int32_t level) {
        r.append();
        r.setFieldValue("QRSystemName", owner.system);
        r.setFieldValue("QRComputerName", owner.computer);
        r.setFieldValue("QRApplicationName", owner.application);
        r.setFieldValue("QRObjectName", owner.object);
        r.setFieldValue("QREntryName", owner.entry);
        r.setFieldValue("QRLanguageName", owner.language);
        r.setFieldValue("QRFileID", owner.file);
        r.setFieldValue("QRObjectID", owner.objectID);
        r.setFieldValue("QREntryID", owner.entryID);
        r.setFieldValue("QRLanguageID", owner.languageID);
        r.setText("QRRow", db.GetFieldValue(h.QZROW, h.QZROW_QZRow).toString());
        r.setFieldValue("QRStatementID", db.GetFieldValue(h.QZROW, h.QZROW_QZStatementID));
        r.setFieldValue("QRWordID", wordID);
        r.setFieldValue("QRSectionLevel", level);
        r.setFieldValue("QRExeOrder", owner.exeOrder);
        r.setFieldValue("QRCallToIndex", 0);
        try {
            r.post();
        } catch (const platform::Exception&) {
            r.cancel();
        }
    }

    static std::string entryWhere(const char* prefix, const Owner& o) {
        const std::string p = prefix;
        return p + "FileID = " + std::to_string(o.file) + " AND " + p +
               "ObjectID = " + std::to_string(o.objectID) + " AND " + p +
               "EntryID = " + std::to_string(o.entryID);
    }

    QueryResult& r;
    TQZDataAccessInterface& db;
    const QueryHandles& h;
};

// Rows of the current filter, walked in order, each changed by change().
template <class Change> void editShownRows(QueryResult& r, Change change) {
    for (r.first(); !r.eof(); r.next()) {
        r.edit();
        change();
        r.post();
    }
    r.first();
}

} // namespace

bool includeRules(QueryResult& Result, TQZDataAccessInterface& DataAccess,
                  const QueryHandles& Handles) {
    Result.setSortOrder({"QRExeOrder", "QRStatementID"});
    Result.setFilterConditions({{"QRWordID", Comparison::Equal, 0},
                                {"QRCallToIndex", Comparison::Equal, 0}});
    Result.setFiltered(true);
    const bool included = Result.recordCount() > 0;
    Result.clearFilter();
    Result.setFiltered(false);
    if (!included) {
        Rules rules(Result, DataAccess, Handles);
        rules.exitRows();
        rules.conditionRows();
        Result.clearFilter();
        Result.setFiltered(false);
    }
    Result.first();
    return !included;
}

void excludeRules(QueryResult& Result) {
    Result.setFilterConditions({{"QRWordID", Comparison::Greater, 1}});
    Result.setFiltered(true);
    Result.first();
}

void indentRows(QueryResult& Result) {
    std::int32_t file = -1, object = -1, entry = -1, base = 0;
    // Every row of the walk stays visible: only its text and level change.
    editShownRows(Result, [&] {
        const std::string text(platform::trim(foundRow(Result)));
        const std::int32_t level = foundLevel(Result).toInt32();
        if (!isIndented(Result)) {
            Result.setFieldValue(kFoundRow, Result.fieldValue("QRRow"));
            Result.setFieldValue(kFoundLevel, level);
        }
        const std::int32_t f = number(Result, "QRFileID");
        const std::int32_t o = number(Result, "QRObjectID");
        const std::int32_t e = number(Result, "QREntryID");
        if (f != file || o != object || e != entry) {
            file = f;
            object = o;
            entry = e;
            base = level;
        }
        const std::int32_t d = level - base;
        const std::string shown =
            d > 0 ? std::string(static_cast<std::size_t>(d) * 2, ' ') + text : text;
        Result.setFieldValue("QRRow", std::string(platform::cutToWidth(shown, 255)));
        Result.setFieldValue("QRSectionLevel", d);
    });
}

void unindentRows(QueryResult& Result) {
    editShownRows(Result, [&] {
        if (!isIndented(Result))
            return;
        Result.setFieldValue("QRRow", Result.fieldValue(kFoundRow));
        Result.setFieldValue("QRSectionLevel", Result.fieldValue(kFoundLevel));
        Result.setFieldValue(kFoundRow, platform::Variant());
        Result.setFieldValue(kFoundLevel, platform::Variant());
    });
}

} // namespace query
