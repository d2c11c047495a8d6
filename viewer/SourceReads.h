#pragma once
// The readings that the root items and both distribution expansions share: the
// cursor steps with safe conversions (a value of a row deleted since the last
// refresh reads as 0, an empty icon as -1), the files that share a file's name
// prefix, the content test of objects whose placeholder depends on it, and the
// type completion of COBOL data items. It borrows the data-access object and
// the view's handles; the cursors stay where its steps leave them.

#include "ViewHandles.h"

#include <cstdint>
#include <string>
#include <vector>

class QObject;
class TQZDataAccessInterface;

namespace viewer {

class SourceReads {
public:
    SourceReads(TQZDataAccessInterface& db, const ViewHandles& handles, QObject* owner = nullptr)
        : db(db), h(handles), m_owner(owner) {}

    bool select(std::int32_t table, const std::string& where) const;
    bool next(std::int32_t table) const;
    // GoToKey with integer keys, compared exactly.
    bool lookUp(std::int32_t table, const std::string& keys,
                const std::vector<std::int32_t>& values) const;
    std::string text(std::int32_t table, std::int32_t field) const;
    // 0 for a value that is empty or no number.
    std::int32_t number(std::int32_t table, std::int32_t field) const;
    // The image of a row; -1 (no picture) for an empty or unreadable QZIcon.
    std::int32_t icon(std::int32_t table, std::int32_t field) const;

    // The identifiers of the files whose upper-case name begins with the given
    // file's name up to and including its first "." (every file when the name
    // has none), in QZFileID order; none when the file is unknown.
    std::vector<std::int32_t> namePrefixFiles(std::int32_t fileID, bool withItself) const;
    // "QZFileID IN (...)" of those files, the file itself among them; "" when none.
    std::string GetSubObjectFilter(std::int32_t FileID) const;
    // Whether an object of icon 50 or 51 has something to show top-down: a
    // sub-object, an ancestor, an entry or a variable declared outside entries.
    bool hasContent(std::int32_t fileID, std::int32_t objectID) const;
    // The rest of a COBOL picture that follows the stored type text as words.
    std::string BugFixGetRestOfCobolType(std::int32_t FileID, std::int32_t StatementID,
                                         std::int32_t WordID) const;
    // The stored type text of the current QZWORD row, completed for a COBOL
    // picture that stops at " X".
    std::string completedType() const;

    TQZDataAccessInterface& db; // borrowed
    const ViewHandles& h;       // borrowed

private:
    QObject* m_owner; // borrowed; owner of the completion's result set
};

// "QZFileID = f AND QZObjectID = o".
std::string objectWhere(std::int32_t fileID, std::int32_t objectID);
// "QZFileID IN (a, b)"; "" for no identifiers.
std::string fileIdList(const std::vector<std::int32_t>& ids);
// A text "greater than a single blank" in ordinal order: neither empty nor " ".
bool aboveBlank(const std::string& text);

} // namespace viewer
