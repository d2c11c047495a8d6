/*
 * Gives the rows of an entry track numbers that place called entries between the statements before
 * and after the call. The constructor keeps the where clause parts that are not on QZWORD, and run
 * takes them from last to first, so the items called later in the track are handled before their
 * callers. For an item, callRows puts the calling statements among the parent's rows, and renumber
 * then spreads the item's own rows around the calls found there. All steps share the filter and
 * current row of the one result, and the sort order must be set before run.
 */
#include "ExecutionOrder.h"

#include "HitReader.h"

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZWhereClause.h>

#include <platform/Exception.h>
#include <platform/StringList.h>

#include <cstdlib>
#include <map>
#include <string_view>
#include <memory>
#include <vector>

namespace query {

namespace {

using platform::Comparison;

// appendCall counts a first word of this type one section level lower than stored.
constexpr std::int32_t kCommentWordType = 402;
// QZFromStatementID among the columns of the dependency statement.
constexpr std::int32_t kFromStatementColumn = 13;

// The leading decimal number of the text; 0 where there is none.
std::int32_t leadingNumber(std::string_view text) {
    // The view is copied because strtol needs a terminated string. Parsing stops at the first
    // character that is not a digit, so "12:5" gives 12.
    return static_cast<std::int32_t>(std::strtol(std::string(text).c_str(), nullptr, 10));
}

// Sets all three numbers, whatever the text holds: "7;12" gives 7, 12 and 0, an empty text three
// zeros. What follows a third semicolon is ignored.
void splitIds(std::string_view text, std::int32_t& a, std::int32_t& b, std::int32_t& c) {
    std::int32_t* ids[] = {&a, &b, &c};
    for (std::int32_t* id : ids) {
        const std::size_t semicolon = text.find(';');
        *id = leadingNumber(text.substr(0, semicolon));
        text = semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
    }
}

// Blocks are 10000 numbers wide: item 3 has 30000 to 39999.
std::int32_t blockOf(std::int32_t position) {
    return 10000 * position;
}

// Within a run, a row whose QRExeOrder is exactly its block's start is still waiting for renumber;
// a later number in the block is a finished one. Call rows are therefore added with the parent's
// block start.
class Order {
public:
    Order(QueryResult& r, TQZDataAccessInterface& db, const QueryHandles& h,
          const TQZWhereClause& wc)
        : r(r), db(db), h(h), wc(wc) {
        // Parts on QZWORD are left out but still count as positions, because the hits' QRExeOrder
        // was made from where clause positions. With a word part at 1, the track may be 0, 2, 3.
        // The positions in track ascend, which parentOrderOf and afterCall rely on.
        for (std::int32_t i = 0; i < wc.Count(); ++i) {
            if (wc.GetTable(i) == h.QZWORD)
                continue;
            track.push_back(i);
            parts.emplace(i, parseTrackPart(value(i)));
        }
    }

    void run() {
        std::int32_t previousLevel = -1;
        std::int32_t level = 0;
        bool hasRows = false;
        for (auto at = track.rbegin(); at != track.rend(); ++at) {
            const std::int32_t i = *at;
            const TrackPart& part = parts.at(i);
            // A part without a level goes on with the level of the part handled just before it, or
            // 0 at the end of the track.
            if (part.level)
                level = *part.level;
            const std::int32_t parentOrder = parentOrderOf(i, part, level);
            // Going backwards, a smaller level means the item encloses what was just handled, so
            // rows found there count for it too. An equal or deeper level starts a branch of its
            // own: levels 1, 2, 2 reset at both 2s and keep the flag at the 1.
            if (level >= previousLevel)
                hasRows = false;
            previousLevel = level;
            show({{"QRExeOrder", Comparison::Equal, blockOf(i)}});
            if (r.recordCount() > 0)
                hasRows = true;
            r.setFiltered(false);
            // An item without rows in itself or below adds no call rows, so its parent is not
            // split at a call that leads to nothing shown.
            if (hasRows)
                callRows(i, part, parentOrder);
            // Comes after the items this one calls, whose call rows are by now in its block and
            // decide where it is split.
            renumber(i, level);
        }
        show({{"QRWordID", Comparison::Greater, 0}});
    }

private:
    const std::string& value(std::int32_t i) const {
        return wc.Parts.at(static_cast<std::size_t>(i)).ValueString;
    }

    bool isLast(std::int32_t i) const { return i == track.back(); }

    void show(std::vector<platform::FilterCondition> conditions) {
        r.setFilterConditions(std::move(conditions));
        r.setFiltered(true);
    }

    // The block of the nearest item at or before i that is the parent: its key
    // is the parent text and its level one less; -1 when none is.
    std::int32_t parentOrderOf(std::int32_t i, const TrackPart& part, std::int32_t level) const {
        // The closing colon makes the key match whole numbers: "5;12;3:" does not match a part for
        // entry 31.
        const std::string parentKey = std::to_string(part.parentFile) + ";" +
                                      std::to_string(part.parentObject) + ";" +
                                      std::to_string(part.parentEntry) + ":";
        for (auto at = track.rbegin(); at != track.rend(); ++at) {
            if (*at > i)
                continue;
            const TrackPart& candidate = parts.at(*at);
            // The level test also rules out item i itself, since an item at level 3 needs a parent
            // at level 2.
            if (value(*at).starts_with(parentKey) && candidate.level &&
                *candidate.level == level - 1)
                return blockOf(*at);
        }
        return -1;
    }

    // The rows of the parent's statements that call item i, last call first.
    void callRows(std::int32_t i, const TrackPart& part, std::int32_t parentOrder) {
        platform::StringList sql;
        // kFromStatementColumn counts from 0 in this list, so adding or moving a column before
        // QZFromStatementID changes what callRows reads.
        sql.add("SELECT QZFileID, QZObjectID, QZEntryID, QZStatementID, QZWordID, "
                "QZInheritsFileID, QZInheritsObjectID, QZSystemID, QZComputerID, "
                "QZApplicationID, QZFromFileID, QZFromObjectID, QZFromEntryID, "
                "QZFromStatementID, QZFromWordID FROM QZDEPENDENCIES WHERE ");
        sql.add("QZFileID = " + std::to_string(part.file) +
                " AND QZObjectID = " + std::to_string(part.object) +
                " AND QZEntryID = " + std::to_string(part.entry) +
                " AND QZFromFileID = " + std::to_string(part.parentFile) +
                " AND QZFromObjectID = " + std::to_string(part.parentObject) +
                " AND QZFromEntryID = " + std::to_string(part.parentEntry));
        sql.add(" ORDER BY QZFromFileID, QZFromObjectID, QZFromEntryID, QZFromStatementID DESC, "
                "QZFromWordID DESC");
        const std::unique_ptr<core::DataSet> calls = db.GetQuery(nullptr, sql, false);
        if (!calls)
            return;
        for (; !calls->eof(); calls->next()) {
            const std::int32_t s = calls->value(kFromStatementColumn).toInt32();
            // Also places the QZROW cursor from which appendCall reads the statement and its text;
            // a call whose source row is not there is left out.
            if (!db.SelectBegin(h.QZROW, "QZFileID = " + std::to_string(part.parentFile) +
                                             " AND QZStatementID = " + std::to_string(s)))
                continue;
            appendCall(i, part, parentOrder, s);
        }
    }

    // Adds a call row to the parent's block or, where the result refuses it, marks the row already
    // there. It expects callRows to have selected the QZROW row and leaves the result unfiltered.
    void appendCall(std::int32_t i, const TrackPart& part, std::int32_t parentOrder,
                    std::int32_t s) {
        const platform::Variant statement = db.GetFieldValue(h.QZROW, h.QZROW_QZStatementID);
        const platform::Variant row = db.GetFieldValue(h.QZROW, h.QZROW_QZRow);
        const std::string entry = std::to_string(part.parentFile) +
                                  " AND QZObjectID = " + std::to_string(part.parentObject) +
                                  " AND QZEntryID = " + std::to_string(part.parentEntry);
        std::int32_t level = 0;
        // The integer division rounds down to the thousand: statement 12034 takes its level from
        // the word found for 12000. Without such a word the level stays 0.
        if (db.SelectBegin(h.QZWORD, "QZFileID = " + entry + " AND QZStatementID = " +
                                         std::to_string(s / 1000 * 1000))) {
            level = db.GetFieldValue(h.QZWORD, h.QZWORD_QZSectionLevel).toInt32();
            if (db.GetFieldValue(h.QZWORD, h.QZWORD_QZWordType).toInt32() == kCommentWordType)
                --level;
        }
        r.append();
        r.setFieldValue("QRFileID", part.parentFile);
        r.setFieldValue("QRObjectID", part.parentObject);
        r.setFieldValue("QREntryID", part.parentEntry);
        r.setFieldValue("QRStatementID", statement);
        r.setFieldValue("QRWordID", 0);
        r.setText("QRRow", row.toString());
        // The parent stands earlier in the track and is renumbered later, so the row waits in its
        // block. With -1 it belongs to no block and no renumbering reaches it.
        r.setFieldValue("QRExeOrder", parentOrder);
        r.setFieldValue("QRCallToIndex", i);
        r.setFieldValue("QRSectionLevel", level);
        if (db.SelectBegin(h.QZENTRY, "QZFileID = " + entry))
            r.setText("QREntryName", db.GetFieldValue(h.QZENTRY, h.QZENTRY_QZEntryName).toString());
        if (db.SelectBegin(h.QZOBJECT, "QZFileID = " + std::to_string(part.parentFile) +
                                           " AND QZObjectID = " +
                                           std::to_string(part.parentObject)))
            r.setText("QRObjectName", db.GetFieldValue(h.QZOBJECT, h.QZOBJECT_QZObjectName).toString());
        const FileNames names = lookUpFileNames(db, h, part.parentFile, false);
        r.setFieldValue("QRLanguageID", names.languageID);
        r.setText("QRSystemName", names.system);
        r.setText("QRComputerName", names.computer);
        r.setText("QRApplicationName", names.application);
        try {
            r.post();
            return;
        } catch (const platform::Exception&) {
            r.cancel();
        }
        // The calling statement is itself a row (a hit): that row carries the call.
        show({{"QRFileID", Comparison::Equal, part.parentFile},
              {"QRStatementID", Comparison::Equal, s}});
        // A call already recorded is kept. As run goes backwards, a row that carries a call to
        // item 5 is not changed to item 3.
        if (r.recordCount() > 0 && r.fieldValue("QRCallToIndex").toInt32() <= 0) {
            r.edit();
            r.setFieldValue("QRCallToIndex", i);
            try {
                r.post();
            } catch (const platform::Exception&) {
                r.cancel();
            }
        }
        r.setFiltered(false);
    }

    // The level of part c; a part without one cannot place the rows after a call.
    std::int32_t levelOf(std::int32_t c, const char* missing) const {
        // A position outside the track fails in the same way as a part without a level.
        const auto part = parts.find(c);
        if (part == parts.end() || !part->second.level)
            throw platform::Exception(missing);
        return *part->second.level;
    }

    // The order number the rows after a call to item c take.
    std::int32_t afterCall(std::int32_t c, std::int32_t level) const {
        const std::int32_t childLevel = levelOf(c, "Could not find ChildTrackLevel in VNID");
        // Deeper items get a smaller tail, so their remaining rows come first: 9980 for level 1,
        // 9970 for level 2.
        const std::int32_t tail = 9990 - 10 * level;
        if (isLast(c))
            return blockOf(c) + tail;
        std::int32_t previous = c;
        // Looks for the end of the called item's subtree, the first later item that is not deeper.
        // With levels 1, 2, 3, 2 at positions 1 to 4, a call from item 1 to item 2 passes item 3
        // and stops at item 4, so the rows after the call get 30000 + 9980 = 39980, between the
        // blocks of items 3 and 4.
        for (const std::int32_t j : track) {
            if (j <= c)
                continue;
            if (levelOf(j, "Could not find NextChildTrackLevel in VNID") <= childLevel)
                return blockOf(previous) + tail;
            previous = j;
        }
        // The subtree reaches the end of the track.
        return blockOf(previous) + tail;
    }

    // Numbers the waiting rows of item i in statement order. If the second of three rows in item 1
    // calls item 2, the first two get 10001 and the third the number from afterCall.
    void renumber(std::int32_t i, std::int32_t level) {
        show({{"QRExeOrder", Comparison::Equal, blockOf(i)}});
        std::int32_t current = blockOf(i) + 1;
        std::size_t shown = r.recordCount();
        while (shown > 0) {
            // A posted row drops out of the filter with its new number, so the next waiting row is
            // again the first.
            r.first();
            std::int32_t next = current;
            const platform::Variant called = r.fieldValue("QRCallToIndex");
            // The call row itself keeps the current number; the new one starts with the row after
            // it. It is worked out before the post, after which another row may be current.
            if (!called.isEmpty() && called.toInt32() > 0)
                next = afterCall(called.toInt32(), level);
            r.edit();
            r.setFieldValue("QRExeOrder", current);
            r.post();
            current = next;
            // A row whose new number is its block's own (levels of 1999 and
            // more reach it) stays shown: the walk ends rather than take it
            // again and again.
            const std::size_t left = r.recordCount();
            if (left >= shown)
                break;
            shown = left;
        }
        r.setFiltered(false);
    }

    QueryResult& r;
    TQZDataAccessInterface& db;
    const QueryHandles& h;
    const TQZWhereClause& wc;
    std::vector<std::int32_t> track; // positions of the parts that are not on QZWORD
    std::map<std::int32_t, TrackPart> parts; // by position
};

} // namespace

// "5;12;3:5;10;2.4" gives item 5, 12, 3, parent 5, 10, 2 and level 4.
TrackPart parseTrackPart(const std::string& Value) {
    TrackPart part;
    const std::size_t colon = Value.find(':');
    const std::string_view text = Value;
    // An object key names no entry: its third number is 0.
    splitIds(text.substr(0, colon), part.file, part.object, part.entry);
    // Without a colon the parent stays 0 and the level unset. Going on would add 1 to npos, which
    // wraps to 0, and read the item's own numbers as the parent's.
    if (colon == std::string::npos)
        return part;
    const std::string_view rest = text.substr(colon + 1);
    const std::size_t dot = rest.find('.');
    splitIds(rest.substr(0, dot), part.parentFile, part.parentObject, part.parentEntry);
    // A dot with no number after it gives level 0, which is not the same as no level.
    if (dot != std::string_view::npos)
        part.level = leadingNumber(rest.substr(dot + 1));
    return part;
}

void orderByExecution(QueryResult& Result, TQZDataAccessInterface& DataAccess,
                      const QueryHandles& Handles, const TQZWhereClause& WhereClause) {
    // renumber takes the first shown row as the next one, so the rows waiting under one number
    // must already be sorted by statement.
    Result.setSortOrder({"QRExeOrder", "QRStatementID"});
    Order(Result, DataAccess, Handles, WhereClause).run();
    Result.first();
}

} // namespace query
