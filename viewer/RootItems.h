#pragma once
// The first level of a view's tree: one root node per system, computer,
// application, package, object, entry, code row or declared variable of the
// View By level that passes the root-item filter, at most the root-item limit
// of them, then the limit message, the expansion placeholders and the sort.
// SetFilter has selected the cursors this walks before it runs. It keeps its own
// copy of the readings (a view hands it one made for the call) and borrows the
// tree; it keeps nothing after build().

#include "SourceReads.h"
#include "ViewTree.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace viewer {

struct RootItemsRequest {
    std::string viewBy;    // the text of the View By box
    std::string limitText; // the limit as typed
    std::int32_t limit = 0;
    bool bottomUp = false;
    bool distribution = true;
    bool packages = false; // the filter holds package conditions
    std::string ObjectFilterWhere, EntryFilterWhere, RowFilterWhere, WordFilterWhere;
    // The dependencies view: whether a root has a dependency in the direction.
    std::function<bool(const ViewNode&)> hasDependencies;
};

class RootItems {
public:
    RootItems(const SourceReads& reads, ViewTree& tree, RootItemsRequest request)
        : r(reads), m_tree(tree), m_request(std::move(request)) {}

    void build();
    // Whether the root-item count reached the limit exactly at some candidate:
    // the moment to offer the filter.
    bool reachedLimit() const { return m_reachedLimit; }
    std::int32_t count() const { return m_count; }

private:
    // The add step; false when the limit is exceeded and every walk ends.
    bool add(std::string caption, const TQZItem& item, std::int32_t icon);
    // The identifier of the current row of a filtered selection is above 0.
    bool firstRowTest(std::int32_t table, std::int32_t field) const;
    bool fileFound(std::int32_t fileID) const;
    // The files of the file selection in QZFileID order. Rows and words read
    // file by file come in the order of one selection of the whole table, but
    // only as far as the limit needs.
    std::vector<std::int32_t> selectedFiles() const;
    bool objectFound(std::int32_t fileID, std::int32_t objectID) const;
    // The object part of a caption, from the current QZOBJECT and QZFILE rows.
    std::string objectCaption() const;

    // The owners of candidates by the first way that applies: the objects of
    // the selected package members, the filtered objects or, byEntries, the
    // filtered entries (with their names), each after its look-ups; visit
    // answers false to end every walk. False when none of these applies.
    using Visit =
        std::function<bool(const TQZItem& owner, const std::string& entryName, bool packaged)>;
    bool walkObjects(bool byEntries, const Visit& visit);
    void attributes(std::int32_t type, const char* fileKey);
    void packageLevel();
    void objectLevel();
    void entryLevel();
    bool entriesOf(std::int32_t fileID, std::int32_t objectID);
    void codeLevel();
    bool rowsOf(std::int32_t fileID, std::int32_t objectID, std::int32_t entryID, bool ofEntry,
                const std::string& entryName);
    void dataLevel();
    bool declarationsOf(std::int32_t fileID, std::int32_t objectID, std::int32_t entryID,
                        bool ofEntry, const std::string& entryName, bool complete);
    // The QZEntryName of the row's entry; "" for the object's own rows.
    std::string entryName(std::int32_t fileID, std::int32_t objectID, std::int32_t entryID) const;
    // The entry name of a row or word read for an owner: the given name when
    // the owner is one entry (none for a candidate of another), else the name
    // looked up (none when needsEntry and no entry has it).
    std::optional<std::string> ownEntry(const TQZItem& candidate, const TQZItem& owner,
                                        bool ofEntry, const std::string& givenEntryName,
                                        bool needsEntry) const;
    void closingSteps();
    bool wantsPlaceholder(const ViewNode& node) const;

    const SourceReads r;
    ViewTree& m_tree;
    RootItemsRequest m_request;
    std::int32_t m_count = 0;
    bool m_reachedLimit = false;
    bool m_sort = true;
    bool m_added = false;
};

} // namespace viewer
