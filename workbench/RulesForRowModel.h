#pragma once
// What the "Rules for Row" window shows, as a tree of plain lines: a
// statement, the conditions of its entry that govern it (outermost first, each
// level four blanks deeper, with the lines that continue a condition), a header
// naming the entry, and the entries that call it, each expandable once into the
// calling statement with its own rules and callers.

#include <core/TQZItem.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TQZDataAccessInterface;

namespace workbench {

struct RulesNode {
    std::string text;
    std::optional<TQZItem> item;
    int picture = -1; // -1: none set
    RulesNode* parent = nullptr;
    std::vector<std::unique_ptr<RulesNode>> children;

    // An empty child that lets a calling line be expanded.
    bool isPlaceholder() const { return text.empty() && !item && children.empty(); }
};

class RulesForRowModel {
public:
    static constexpr int kHeaderPicture = 29;
    static constexpr int kCallPicture = 23;

    // Reads the statement of Item; without its row the tree stays empty.
    RulesForRowModel(const TQZItem& Item, TQZDataAccessInterface& DataAccess);

    // The invisible root: its children are the lines of the top level.
    RulesNode& root() { return m_root; }
    // The statement line, selected at opening; null for an empty tree.
    RulesNode* selected() const { return m_selected; }

    void ShowRules(RulesNode& Node);
    void ShowCallingEntrys(RulesNode& Node);
    // Fills a calling line once; false when there was nothing to do.
    bool NodeExpanded(RulesNode& Node);

private:
    void AssignDBPointers();
    // The trimmed text of a statement's row, when the row exists.
    std::optional<std::string> statementRow(std::int32_t File, std::int32_t Object,
                                            std::int32_t Entry, std::int32_t Statement);
    // "*** Rules in Entry ..." and "Call from ..." need both names.
    std::optional<std::pair<std::string, std::string>>
    entryAndObjectName(std::int32_t File, std::int32_t Object, std::int32_t Entry);

    TQZDataAccessInterface& m_db;
    RulesNode m_root;
    RulesNode* m_selected = nullptr;

    std::int32_t tObject = 0, fObjectName = 0;
    std::int32_t tEntry = 0, fEntryName = 0;
    std::int32_t tRow = 0, fRow = 0;
    std::int32_t tWord = 0, fWFileID = 0, fWObjectID = 0, fWEntryID = 0, fWStatementID = 0,
                 fWWordID = 0, fWSectionLevel = 0, fWWord = 0, fWWordType = 0;
    std::int32_t tDependencies = 0, fDFromFileID = 0, fDFromObjectID = 0, fDFromEntryID = 0,
                 fDFromStatementID = 0;
};

} // namespace workbench
