/*
 * Turns a list of tree items into the shapes and connectors of a DiagramGraph. populateDiagram
 * sorts the items, then walks them once: masterOf picks how an item is drawn, bracketName and
 * entryName cut its name and label out of the node's text, and its shape is found in the graph or
 * added at the current grid place. The connectors to its parent and to a child come after that,
 * because they refer to shapes by index. The graph carries over from call to call, so it is
 * searched before a shape or connector is added.
 */
#include "DiagramTrack.h"

#include "DiagramStyles.h"

#include <core/TQZItems.h>

#include <platform/Text.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

namespace office {

namespace {

// Zero-padding makes text order agree with number order up to 99999: 9 and 10 become 00009 and
// 00010, where a plain "10" would sort before "9".
std::string padded(std::int32_t Number) {
    char text[16];
    std::snprintf(text, sizeof text, "%05d", Number);
    return text;
}

std::string objectMaster(std::int32_t Icon) {
    switch (Icon) {
    case 16: case 17: return "ObjectP";
    case 39: case 40: return "ObjectA";
    case 54: return "ObjectV";
    case 20: return "ObjectT";
    case 22: return "ObjectF";
    case 52: case 53: return "ObjectC";
    case 41: case 42: return "Record";
    case 43: case 44: return "RecordT";
    case 50: case 51: return "SubObject";
    default: return "Object";
    }
}

// The hand-over's text lists may be shorter than its items (each is filled
// apart): what is missing reads as empty, -1 or 0.
struct ItemView {
    const TQZItems& items;
    std::string text(std::int32_t I) const { return I < static_cast<std::int32_t>(items.Texts.size()) ? items.Texts[I] : ""; }
    std::string parentText(std::int32_t I) const {
        return I < static_cast<std::int32_t>(items.ParentTexts.size()) ? items.ParentTexts[I] : "";
    }
    std::int32_t parentFileID(std::int32_t I) const {
        return I < static_cast<std::int32_t>(items.ParentFileIDs.size()) ? items.ParentFileIDs[I] : -1;
    }
    std::int32_t level(std::int32_t I) const {
        return I < static_cast<std::int32_t>(items.Levels.size()) ? items.Levels[I] : 0;
    }
    std::int32_t icon(std::int32_t I) const {
        return I < static_cast<std::int32_t>(items.Icons.size()) ? items.Icons[I] : 0;
    }
};

// The parent of item J in tree order: the nearest item before it one level up
// with the parent's text and file; -1 when the parent is not in the list.
std::int32_t parentIndex(const ItemView& View, std::int32_t J) {
    // Going backwards, items of the same or a deeper level are passed over and the first shallower
    // one decides. With levels 0, 1, 2, 2 and J = 3, item 2 is skipped and item 1 is tested; if
    // its text or file differs, the answer is -1 and item 0 is not tried.
    const std::int32_t level = View.level(J);
    for (std::int32_t i = J - 1; i >= 0; --i) {
        if (View.level(i) >= level)
            continue;
        if (View.level(i) == level - 1 && View.text(i) == View.parentText(J) &&
            View.items.GetItem(i).FileID == View.parentFileID(J))
            return i;
        return -1;
    }
    return -1;
}

} // namespace

std::string bracketName(std::string_view Text) {
    // "PAY [ ACCT ]" gives "ACCT": the outer trim removes the blank after the bracket, and the
    // second one the blank uncovered when the closing bracket goes.
    const std::size_t open = Text.find('[');
    std::string_view name =
        platform::trim(open == std::string_view::npos ? Text : Text.substr(open + 1));
    if (name.ends_with(']'))
        name = platform::trimRight(name.substr(0, name.size() - 1));
    return std::string(name);
}

std::string entryName(std::string_view Text) {
    return std::string(platform::trim(Text.substr(0, Text.find('['))));
}

bool isPossibleCall(std::string_view Text) {
    // The blanks on both sides belong to the match, so a text that begins or ends with the word
    // does not count.
    return platform::upperCase(Text).find(" POSSIBLE ") != std::string::npos;
}

std::string masterOf(const TQZItem& Item, std::int32_t Icon, bool EntryInSequence) {
    // The IDs are tested from the narrowest to the widest, so an item carrying several is drawn as
    // its innermost part: with both EntryID and ObjectID set it counts as an entry. Reordering the
    // tests changes the master of such items.
    if (Item.WordID > 0)
        return Icon == 45 || Icon == 46 ? "DataP" : "Data";
    if (Item.EntryID > 0)
        return EntryInSequence ? "Object" : "Entry";
    if (Item.ObjectID > 0)
        return objectMaster(Icon);
    if (Item.PackageID > 0)
        return "Package";
    if (Item.ApplicationID > 0)
        return Icon == 10 ? "Database" : Icon == 49 ? "Common Source" : "Application";
    if (Item.ComputerID > 0)
        return "Computer";
    if (Item.SystemID > 0)
        return "System";
    return {};
}

void populateDiagram(DiagramGraph& Graph, const DiagramStyles& Styles, const TQZItems& Items,
                     const TrackOptions& Options) {
    const ItemView view{Items};
    std::vector<std::pair<std::string, std::int32_t>> order;
    // In sequence mode the key is the list position, so sorting keeps the hand-over's order.
    // Otherwise level 2 with the text Foo gives "00002Foo", which puts a whole level before the
    // next deeper one and orders it by text.
    for (std::int32_t i = 0; i < Items.Count(); ++i)
        order.emplace_back(Options.entryInSequence ? padded(i) : padded(view.level(i)) + view.text(i), i);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return platform::compareIgnoreCase(a.first, b.first) < 0;
    });
    const std::string connectorMaster = Options.distribution ? "PartOf" : "Uses";
    const std::string suffix = Options.distribution ? " Dist" : " Dep";

    int lastLevel = -1;
    // A level of 0 or more differs from lastLevel's -1, so the first new shape opens a row. New
    // rows count 11, 10, 9 when drawn top-down and 1, 2, 3 otherwise.
    int y = Options.topDown ? 12 : 0;
    int x = 0;
    for (const auto& [key, j] : order) {
        const TQZItem& item = Items.GetItem(j);
        if (item.StatementID > 0 && item.WordID == 0)
            continue; // a line of code
        const std::string master = masterOf(item, view.icon(j), Options.entryInSequence);
        if (master.empty())
            continue;
        const std::string text = view.text(j);
        const std::string name = Options.entryInSequence ? bracketName(text) : text;
        const std::string parentName =
            Options.entryInSequence ? bracketName(view.parentText(j)) : view.parentText(j);
        const std::int32_t parentFile = view.parentFileID(j);
        // j is the position in Items, not in the sorted order; parentIndex needs it because it
        // walks the list in tree order.
        const std::int32_t parent = parentIndex(view, j);
        const std::int32_t parentObject = parent < 0 ? 0 : Items.GetItem(parent).ObjectID;
        const std::int32_t parentEntry = parent < 0 ? 0 : Items.GetItem(parent).EntryID;

        int shape = Graph.findShape(name, item.FileID, item.ObjectID, item.EntryID);
        if (shape >= 0) {
            // The place of a reused shape becomes the current one, so a following new shape of
            // level lastLevel goes one column to its right.
            x = Graph.shapes[shape].x;
            y = Graph.shapes[shape].y;
        } else {
            if (view.level(j) == lastLevel) {
                ++x;
            } else {
                lastLevel = view.level(j);
                x = 1;
                y += Options.topDown ? -1 : 1;
            }
            DiagramShape s;
            s.master = master;
            // This throws for a master without a section. s is still local at this point, so no
            // half-filled shape reaches the graph.
            s.style = Styles.of(master);
            s.x = x;
            s.y = y;
            s.data1 = name;
            s.data2 = std::to_string(item.FileID);
            s.data3 = parentName + std::to_string(parentFile);
            s.objectID = item.ObjectID;
            s.entryID = item.EntryID;
            s.parentObjectID = parentObject;
            s.parentEntryID = parentEntry;
            if (Options.entryInSequence) {
                s.text = name;
            } else {
                s.text = entryName(text);
                const std::size_t open = text.find('[');
                // An object or entry keeps its bracket part on a second line: "PAY [ACCT]" is
                // drawn as "PAY" above "[ACCT]".
                if ((item.EntryID > 0 || item.ObjectID > 0) && open != std::string::npos)
                    s.text += "\n" + std::string(platform::trim(std::string_view(text).substr(open)));
            }
            Graph.shapes.push_back(std::move(s));
            shape = static_cast<int>(Graph.shapes.size()) - 1;
        }

        const std::string callName = entryName(text);
        // A connector from the shape Parent to the shape Child.
        // A copy: a lambda may not capture a structured binding in C++20.
        const auto position = j;
        auto drop = [&](int From, int To) {
            DiagramShape c;
            c.master = connectorMaster;
            c.style = Styles.of(connectorMaster);
            c.x = c.y = 1;
            if (isPossibleCall(text))
                c.text = "Possible Call";
            if (Options.entryInSequence)
                c.text = std::to_string(position) + " " + callName + " " + c.text;
            c.beginIsParent = Options.topDown;
            // Without topDown the ends are swapped, and beginIsParent records which end holds the
            // parent.
            c.begin = Options.topDown ? From : To;
            c.end = Options.topDown ? To : From;
            // These references may dangle after the push_back below, which can move the shapes, so
            // data1 is composed before it. PAY in file 3 and LOG in file 4 give "PAY3 LOG4 Dep".
            const DiagramShape& from = Graph.shapes[From];
            const DiagramShape& to = Graph.shapes[To];
            c.data1 = from.data1 + from.data2 + " " + to.data1 + to.data2 + suffix;
            c.data2 = "0";
            Graph.shapes.push_back(std::move(c));
        };

        const int parentShape = Graph.findShape(parentName, parentFile, parentObject, parentEntry);
        if (parentShape >= 0 && parentShape != shape) {
            const int existing = Graph.findConnector(connectorMaster, parentShape, shape);
            if (existing < 0) {
                drop(parentShape, shape);
            } else if (Options.entryInSequence) {
                // A repeated call adds a line to the existing connector instead of a second
                // connector: "4 READ" is followed by "7 WRITE" on the next line.
                std::string& label = Graph.shapes[existing].text;
                label += "\n" + std::to_string(j) + " " + callName;
                if (isPossibleCall(text))
                    label += " Possible Call";
            }
        }

        // Taken again by index because drop may just have moved the shapes, and not used after the
        // next drop.
        const DiagramShape& drawn = Graph.shapes[shape];
        const int child = Graph.findChild(name, item.FileID, drawn.objectID, drawn.entryID);
        if (child >= 0 && child != shape &&
            Graph.findConnector(connectorMaster, shape, child) < 0)
            drop(shape, child);
    }
}

} // namespace office
