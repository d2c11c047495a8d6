#pragma once
// A dependency track as the viewer hands it over, built straight from
// QZDEPENDENCIES: the tree of objects an object uses, in tree order, each node
// "OBJECT [file]" under its caller. A used object appears under every caller
// but is followed only the first time, as the viewer's tree does with a cycle.

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZItems.h>

#include <platform/StringList.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace officetest {

using ObjectKey = std::pair<std::int32_t, std::int32_t>; // file, object

inline std::unique_ptr<core::DataSet> query(TQZDataAccessInterface& Db, const std::string& Sql) {
    platform::StringList lines;
    lines.add(Sql);
    return Db.GetQuery(nullptr, lines, false);
}

// Every object's callees (objects that are there, itself left out) and its node text.
struct ObjectUses {
    std::map<ObjectKey, std::vector<ObjectKey>> callees;
    std::map<ObjectKey, std::string> texts;

    explicit ObjectUses(TQZDataAccessInterface& Db) {
        for (auto rows = query(Db, "SELECT o.QZFileID, o.QZObjectID, o.QZObjectName, f.QZFileName "
                                   "FROM QZOBJECT o JOIN QZFILE f ON f.QZFileID = o.QZFileID");
             !rows->eof(); rows->next())
            texts[{rows->value(0).toInt32(), rows->value(1).toInt32()}] =
                rows->value(2).toString() + " [" + rows->value(3).toString() + "]";
        for (auto rows = query(Db, "SELECT DISTINCT d.QZFromFileID, d.QZFromObjectID, d.QZFileID, "
                                   "d.QZObjectID FROM QZDEPENDENCIES d JOIN QZOBJECT o ON "
                                   "o.QZFileID = d.QZFileID AND o.QZObjectID = d.QZObjectID "
                                   "WHERE NOT (d.QZFileID = d.QZFromFileID AND "
                                   "d.QZObjectID = d.QZFromObjectID) ORDER BY 1, 2, 3, 4");
             !rows->eof(); rows->next())
            callees[{rows->value(0).toInt32(), rows->value(1).toInt32()}].push_back(
                {rows->value(2).toInt32(), rows->value(3).toInt32()});
    }
};

// The track of Root, at most MaxNodes nodes.
inline void addTrack(TQZItems& Items, const ObjectUses& Uses, ObjectKey Root,
                     std::size_t MaxNodes = 1000000) {
    std::set<ObjectKey> followed;
    struct Frame {
        ObjectKey key;
        std::int32_t level;
        std::string parentText;
        std::int32_t parentFile;
    };
    std::vector<Frame> stack{{Root, 0, "        No Parent        ", -1}};
    while (!stack.empty() && Items.Items.size() < MaxNodes) {
        Frame node = stack.back();
        stack.pop_back();
        const std::string text = Uses.texts.at(node.key);
        Items.AddItem(node.key.first, 0, 0, 0, 0, node.key.second, 0, 0, 0);
        Items.AddLevel(node.level);
        Items.AddText(text);
        Items.AddParentText(node.parentText);
        Items.AddParentFileID(node.parentFile);
        Items.AddIcon(16);
        if (!followed.insert(node.key).second)
            continue;
        auto callees = Uses.callees.find(node.key);
        if (callees == Uses.callees.end())
            continue;
        for (auto it = callees->second.rbegin(); it != callees->second.rend(); ++it)
            stack.push_back({*it, node.level + 1, text, node.key.first});
    }
}

} // namespace officetest
