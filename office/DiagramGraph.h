#pragma once
// A diagram as the diagram controller draws it: item shapes and the
// connectors between them, each with the data fields that find it again
// (Data1, Data2, Data3) and its text, kept in memory and saved as a Graphviz
// DOT document. The graph owns its shapes; a connector names its two ends by
// their index among the shapes, which never changes because shapes are only
// ever added.
//
// The document ("*.gv") is an ordinary digraph that dot draws as it stands:
//
//   graph attributes vnformat="1"   marks a document of this system
//                    nslimit, mclimit  bound dot's placement work
//   node  sN         an item shape, N its index; vnmaster, vndata1, vndata2,
//                    vndata3, vntext, vnobject, vnentry, vnparentobject,
//                    vnparententry, vnx, vny; label and the master's style
//   edge  sA -> sB   a connector from its begin to its end shape; vnindex (its
//                    place among the shapes), vnmaster, vndata1, vndata2,
//                    vntext, vnparent ("begin" or "end"); label and the
//                    master's style
//
// A label is the text; in a record shape its "{", "}", "|", "<" and ">" are
// escaped, so they stay text instead of record fields.
//
// Values of the vn attributes escape "&", "\", '"' and the line feed as XML
// character references, so every text reads back exactly.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace office {

struct DiagramShape {
    std::string master;
    std::string data1;
    std::string data2;
    std::string data3; // item shapes: the key of the parent it was drawn under
    std::string text;
    // Item shapes: the object and entry of the item, which with Data1 and Data2
    // tell apart entries of one name in two objects of one file; the parent's
    // the same way for Data3.
    std::int32_t objectID = 0;
    std::int32_t entryID = 0;
    std::int32_t parentObjectID = 0;
    std::int32_t parentEntryID = 0;
    int x = 0; // placement on the page: items along a level from 1
    int y = 0; // levels: from 11 down (top-down) or from 1 up (bottom-up)
    // Connectors: the shapes at its begin and end; -1 for an item shape. A
    // connector joins a parent and its child, drawn from the parent in a
    // top-down track and towards it in a bottom-up one.
    int begin = -1;
    int end = -1;
    bool beginIsParent = true;
    // The master's drawing attributes as the style file gave them when dropped.
    std::map<std::string, std::string> style;

    bool isConnector() const { return begin >= 0; }
    int parentShape() const { return beginIsParent ? begin : end; }
    int childShape() const { return beginIsParent ? end : begin; }
};

class DiagramGraph {
public:
    std::vector<DiagramShape> shapes;

    // The first item shape with the identity Data1, Data2 (the file ID in
    // decimal), object and entry; -1 when there is none.
    int findShape(const std::string& Data1, std::int32_t FileID, std::int32_t ObjectID,
                  std::int32_t EntryID) const;
    // The first item shape drawn under the parent of that identity.
    int findChild(const std::string& Data1, std::int32_t FileID, std::int32_t ObjectID,
                  std::int32_t EntryID) const;
    // The connector of master Master from the shape Parent to the shape Child.
    int findConnector(const std::string& Master, int Parent, int Child) const;
    int itemCount() const;
    int connectorCount() const;

    // The DOT document. Top-down tracks rank from the top, bottom-up tracks
    // simply draw their connectors from child to parent.
    std::string toDot() const;
    // Reads a document written by toDot. Throws Exception with the reason for
    // text that is no DOT or no document of this system. A drawing attribute
    // the program does not draw with, or out of its range (DiagramAttributes.h),
    // is dropped, with a note of it in Dropped when given.
    static DiagramGraph fromDot(const std::string& Text,
                                std::vector<std::string>* Dropped = nullptr);
};

} // namespace office
