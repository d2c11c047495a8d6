#pragma once
// The view document (.vnv): a snapshot of a view window's settings, root-item
// filter rows, tree, selection and tracks, so that the window can be rebuilt
// from the file instead of the database. This header draws the format; the
// codec below writes and reads it as plain values, apart from the form, and
// TQZView (SaveViewDoc, OpenViewDoc) moves the values to and from its
// controls. The reader checks the whole document before the form changes
// anything, so a broken file costs the window nothing.
//
// The file is UTF-8 text, a sequence of values, each value followed by LF CR
// (the reader also takes CR LF, LF or a lone CR). Booleans are "-1" and "0",
// integers decimal without padding. No value holds a line end.
//
//   LINE          CONTENT
//   1             window name
//   2, 3          empty
//   4             source database name
//   5             "-1" Dependencies, "0" Distribution
//   6             "-1" TopDown, "0" BottomUp
//   7             View By text: "System" .. "Data"
//   8             the option check box
//   9             "-1" root-item filter On, "0" Off
//   10            the root-item limit text as it stands
//   11            n, the number of filter rows last applied
//   12 .. 11+n    filter row: join "," attribute "," operator "," value
//   12+n          the filter's case option
//   then          one node line per node, in tree order (each node before its
//                 children), also the nodes inside collapsed branches
//   then          "  Selection  " (two blanks either side)
//   then          one line: the absolute index of every selected node, in the
//                 order of the selection list, each followed by ","; may be empty
//   then          "  TrackList  "
//   then          per track: its caption (always holds " - "), then each of its
//                 node keys (never hold " - ") on a line of its own
//
//   FILTER ROW    join: "0" for the first row; later "-1" when the row above has
//                 And, else "0". attribute: position in the full attribute list
//                 (0 "Systems Name" .. 10 "Files Name"), -1 none. operator: 0
//                 "equals" .. 3 "ends with", -1 none. value: to the end of the
//                 line, may hold ",".
//
//   NODE LINE     parent flag ("-1": a root, or its parent is expanded; "0": its
//                 parent is collapsed) "," image "," level "," item part, text.
//                 The item part is nine empty fields ",,,,,,,,," for a node
//                 without data; the nine integers of a TQZItem in the order of its
//                 constructor (FileID, SystemID, ComputerID, ApplicationID,
//                 PackageID, ObjectID, EntryID, StatementID, WordID); or Word,
//                 QualifierWord and the nine integers of a TQZDataItem (ScopeFileID,
//                 ScopeObjectID, ScopeEntryID, FileID, ObjectID, EntryID,
//                 StatementID, WordID, LanguageID); each field followed by ",".
//                 The text is the caption, to the end of the line, may hold ",".
//                 Nine integers make a TQZItem, anything else a TQZDataItem, so a
//                 Word or QualifierWord never holds ",". The first node is at level
//                 0, none lies more than one level below the node before it, and
//                 none deeper than kDeepestLevel (ViewTree.h).

#include "TrackRules.h"
#include "ViewTree.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace viewer {

struct DocumentFilterRow {
    bool andAbove = false;   // join field "-1": the row above has And
    std::int32_t attribute = -1;
    std::int32_t op = -1;
    std::string value;
};

struct DocumentNode {
    bool parentExpanded = true; // always true for a root
    std::int32_t image = 0;
    std::int32_t level = 0;
    NodeData data;
    std::string text;
};

struct ViewDocument {
    std::string WindowName;
    std::string SourceDBName;
    bool Dependencies = false;
    bool TopDown = true;
    std::string ViewBy = "System";
    bool Option = false;
    bool FilterOn = false;
    std::string Limit = "100";
    std::vector<DocumentFilterRow> FilterRows;
    bool CaseSensitive = false;
    std::vector<DocumentNode> Nodes; // tree order
    std::vector<std::int32_t> Selection; // absolute indexes, selection order
    std::vector<TTrack> Tracks;
};

// The file's bytes. Throws platform::Exception, naming the node or the value,
// when a value holds a line end or a data item's Word or QualifierWord holds ",".
std::string writeViewDocument(const ViewDocument& document);

// Throws platform::Exception saying what is wrong and at which line.
ViewDocument readViewDocument(std::string_view bytes);

// The tree's nodes and selection as the document holds them.
void takeTree(const ViewTree& tree, ViewDocument& document);

// Adds the document's nodes to the (empty) tree and selects the nodes of the
// selection that exist; nodes whose parent flag is set expand their parent.
// The document was checked by readViewDocument (levels in order).
void buildTree(const ViewDocument& document, ViewTree& tree);

// A window name taken from a chosen file: its name without folders, cut before
// its first ".".
std::string windowNameOfFile(const std::string& path);

// The stored window name cut before " on " + the document's database: the
// reader appends " on " + the database it connects to, so a name saved after a
// reopening does not carry the database twice.
std::string storedWindowName(const std::string& name, const std::string& database);

} // namespace viewer
