#pragma once
// The hand-over list a window builds from a selection and passes as the sender
// of NewWindow (or keeps for itself): six lists, index-aligned by the order of
// adding. Each list is appended to separately, so they need not be equally
// long; a receiver reads only the lists its sender fills. The list owns its
// items; the sender owns the list and frees it when NewWindow returns.

#include "TQZItem.h"

#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

class TQZItems : public QObject {
public:
    std::vector<TQZItem> Items;
    std::vector<std::int32_t> Levels; // tree level of each item's node
    std::vector<std::string> Texts;   // caption of each item
    // The parent's caption, "        No Parent        " for the diagram program,
    // or "file;object;entry" in the query window's own track lists.
    std::vector<std::string> ParentTexts;
    std::vector<std::int32_t> ParentFileIDs; // -1: parent not part of the hand-over
    std::vector<std::int32_t> Icons;         // picture number of the item's node

    // Identifiers in the order of the TQZItem constructor (entry before statement).
    void AddItem(std::int32_t FileID, std::int32_t SystemID, std::int32_t ComputerID,
                 std::int32_t ApplicationID, std::int32_t PackageID, std::int32_t ObjectID,
                 std::int32_t EntryID, std::int32_t StatementID, std::int32_t WordID);
    void AddLevel(std::int32_t Level) { Levels.push_back(Level); }
    void AddText(const std::string& Text) { Texts.push_back(Text); }
    void AddParentText(const std::string& Text) { ParentTexts.push_back(Text); }
    void AddParentFileID(std::int32_t FileID) { ParentFileIDs.push_back(FileID); }
    void AddIcon(std::int32_t Icon) { Icons.push_back(Icon); }

    std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
    // Borrowed: valid while the list lives and is not changed.
    const TQZItem& GetItem(std::int32_t Index) const { return Items.at(Index); }
    std::int32_t GetLevel(std::int32_t Index) const { return Levels.at(Index); }
    const std::string& GetText(std::int32_t Index) const { return Texts.at(Index); }
    const std::string& GetParentText(std::int32_t Index) const { return ParentTexts.at(Index); }
    std::int32_t GetParentFileID(std::int32_t Index) const { return ParentFileIDs.at(Index); }
    std::int32_t GetIcon(std::int32_t Index) const { return Icons.at(Index); }
    void SetLevel(std::int32_t Index, std::int32_t Level) { Levels.at(Index) = Level; }
    void Clear();
};
