#pragma once
// A query document (".vnq") as plain values, and its codec: write() gives the
// bytes of the file, read() takes them back and checks every line before it
// answers, so a document that does not read leaves its caller untouched. The
// window fills a QueryDocument from its controls and applies one it read.
//
// The file is UTF-8 text, one value a line; every line ends with LF CR (bytes
// 10, 13). The reader also takes CR LF, LF and a lone CR. Inside a value TAB,
// CR, LF and "\" are written "\t", "\r", "\n" and "\\"; the reader decodes
// these four and leaves any other backslash as it stands. Booleans are "-1"
// (true) and "0"; numbers are decimal.
//
//   LINE   CONTENT
//   1      window name
//   2, 3   empty (read and ignored)
//   4      source database name (empty: the document takes the current one)
//   5      "Statements" (the first page), anything else the SQL report page
//   6      number of FIND rows minus one (-1 for none), then one line per row
//   7      number of IN rows minus one, then one line per row
//   8      number of SQL lines minus one, then one line per SQL line
//   9      case sensitive
//   10     count hits
//   11     result present; when "-1" two parts follow:
//   12       the titles of the hidden grid columns joined by TAB (empty: none)
//   12a      one line per result row until an empty line, the end of the file or
//            the track marker: every field of the record in column order, each
//            followed by TAB; QRRow and QRSectionLevel hold the text and level
//            found, not an indent (the reader's window indents again)
//   13     "  TrackItems  " (only with a track), then:
//   14       IN box caption
//   15       order label
//   16       include rules
//   17       indent
//   18       four lines per track item until an empty line or the end: the nine
//            identifiers joined by ":" (TQZItem::GetItemID), text, level, parent text
//
// A criteria row line is "join,attribute,operator,value": join "-1" when the
// row before joins this one by And, else "0" (always "0" for the first row);
// attribute and operator are list positions, -1 for none (FIND attributes
// -1..16, IN attributes -1..6, operators -1..4); the value is the rest of the
// line and may hold ",". A field missing from a line is empty, which reads as
// -1 for a position and as the empty value.

#include <core/TQZItem.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace query {

struct DocumentCriteriaRow {
    bool JoinedByAnd = false; // the row before joins this one by And
    int Attribute = -1;
    int Operator = -1;
    std::string Value;
};

struct DocumentTrackItem {
    TQZItem Item;
    std::string Text;
    std::int32_t Level = 0;
    std::string ParentText;
};

struct DocumentTrack {
    std::string InCaption;
    std::string OrderLabel;
    bool IncludeRules = false;
    bool Indent = false;
    std::vector<DocumentTrackItem> Items;
};

class QueryDocument {
public:
    static constexpr const char* kTrackMarker = "  TrackItems  ";

    std::string WindowName;
    std::string Database;
    bool Statements = true; // "Statements", else "SQLReport"
    std::vector<DocumentCriteriaRow> FindRows;
    std::vector<DocumentCriteriaRow> InRows;
    std::vector<std::string> SqlLines;
    bool CaseSensitive = false;
    bool CountHits = true;
    bool ResultPresent = false;
    std::vector<std::string> HiddenColumns; // grid column titles
    // Statements: one text per result field (resultColumns()), checked by the
    // reader; an SQL report's rows are written but never read back.
    std::vector<std::vector<std::string>> ResultRows;
    std::optional<DocumentTrack> Track;

    std::string write() const;
    // Throws platform::Exception "line N: ..." for the first line that does not
    // read: a count, position or Boolean that is no number or out of range, a
    // result row of the wrong width, bytes that are not UTF-8 text, a document
    // cut short.
    static QueryDocument read(std::string_view Bytes);

    // Through the platform's atomic file: a failure leaves no partial file.
    void save(const std::string& Path) const;
    // Throws platform::Exception naming the path when the file cannot be read,
    // and "line N of PATH: ..." when it does not read as a document.
    static QueryDocument load(const std::string& Path);
};

// The value as a document line holds it, and back.
std::string encodeValue(std::string_view Value);
std::string decodeValue(std::string_view Line);

// The window name Save As gives a document file: the name after the last "/"
// without everything from its first ".".
std::string documentWindowName(const std::string& Path);

} // namespace query
