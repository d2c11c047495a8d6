/*
 * Reads the worksheets of an .xlsx package into maps of rows and cells, lets callers change
 * values, edges, fills and sheet visibility, and puts the changes back into the package text.
 * load() follows the relationships from the package root to the workbook, its shared strings and
 * its sheets. The setters mark cell, row, sheet and workbook as changed, and bytes() rewrites just
 * the marked sheets, taking untouched rows and cells from their original text. Formats must be
 * turned into style numbers before the sheets are written, so bytes() calls stylesXml() first. At
 * the end, workListTemplateBytes() builds a new two-sheet workbook from the header cells of the
 * rules.
 */
#include "XlsxWorkbook.h"

#include "WorkListRules.h"

#include <platform/Exception.h>

#include <QString>
#include <QXmlStreamReader>

#include <charconv>
#include <cstdlib>
#include <optional>
#include <utility>

namespace office {

namespace {

// ---- XML as text ---------------------------------------------------------
// The parts are spliced as text, so that everything not changed is written
// back exactly as it was read.

std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each character is looked at once, so nothing is escaped twice: a<b&c becomes a&lt;b&amp;c.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // Needed because Tag::set uses this function for attribute values, which Tag::text puts
        // between double quotes.
        case '"': out += "&quot;"; break;
        default:
            // Control characters other than tab and line ends cannot stand in XML 1.0.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                continue;
            out += c;
        }
    }
    return out;
}

// Decodes in one pass from left to right and never looks at its own output, so "&amp;lt;" becomes
// "&lt;" and not "<".
std::string unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const std::size_t end = text.find(';', i);
        // An ampersand with no semicolon after it starts no entity; the rest of the text is taken
        // as it stands.
        if (end == std::string_view::npos) {
            out += text.substr(i);
            break;
        }
        const std::string_view name = text.substr(i + 1, end - i - 1);
        if (name == "amp") out += '&';
        else if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (!name.empty() && name[0] == '#') {
            // Decimal and hexadecimal references differ in prefix and base: "&#65;" skips one
            // character and reads 65, "&#x41;" skips two and reads 41 in base 16, and both give
            // "A".
            const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            const char32_t code = static_cast<char32_t>(std::strtoul(
                std::string(name.substr(hex ? 2 : 1)).c_str(), nullptr, hex ? 16 : 10));
            out += QString::fromUcs4(&code, 1).toStdString();
        } else {
            // An entity not known here is kept as written, ampersand and semicolon included.
            out += text.substr(i, end - i + 1);
        }
        i = end;
    }
    return out;
}

// A start tag taken apart: its name, attributes in order (values escaped as
// written) and whether it closes itself.
struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    bool empty = false;

    // Gives the unescaped value. A missing attribute and an empty one both read as an empty
    // string, so callers for whom that matters ask has() first.
    std::string value(std::string_view Name) const {
        for (const auto& [name, value] : attributes)
            if (name == Name)
                return unescape(value);
        return {};
    }
    bool has(std::string_view Name) const {
        for (const auto& attribute : attributes)
            if (attribute.first == Name)
                return true;
        return false;
    }
    // An existing attribute keeps its place and a new one goes to the end. Value is plain text; it
    // is escaped here, so callers must not escape it themselves.
    void set(const std::string& Name, const std::string& Value) {
        for (auto& [name, value] : attributes) {
            if (name == Name) {
                value = escape(Value);
                return;
            }
        }
        attributes.emplace_back(Name, escape(Value));
    }
    void erase(std::string_view Name) {
        std::erase_if(attributes, [&](const auto& attribute) { return attribute.first == Name; });
    }
    // The stored values are already in escaped form and go out without another escape.
    std::string text() const {
        std::string out = "<" + name;
        for (const auto& [name, value] : attributes)
            out += " " + name + "=\"" + value + "\"";
        return out + (empty ? "/>" : ">");
    }
};

// The start tag at Text[At] ('<'); At moves past it.
Tag parseTag(std::string_view Text, std::size_t& At) {
    Tag tag;
    std::size_t i = At + 1;
    while (i < Text.size() && !std::isspace(static_cast<unsigned char>(Text[i])) &&
           Text[i] != '>' && Text[i] != '/')
        ++i;
    tag.name = std::string(Text.substr(At + 1, i - At - 1));
    // Each pass either ends the tag at ">" or "/>" or takes one attribute and goes on after its
    // closing quote.
    for (;;) {
        while (i < Text.size() && std::isspace(static_cast<unsigned char>(Text[i])))
            ++i;
        if (i >= Text.size())
            throw platform::Exception("unterminated tag <" + tag.name);
        if (Text[i] == '>') {
            At = i + 1;
            return tag;
        }
        if (Text[i] == '/') {
            tag.empty = true;
            At = Text.find('>', i) + 1;
            return tag;
        }
        const std::size_t equals = Text.find('=', i);
        if (equals == std::string_view::npos)
            throw platform::Exception("malformed attribute in <" + tag.name);
        // The name may be followed by blanks before the equals sign, as in a = "b"; they are
        // trimmed so that later lookups by name succeed.
        std::string name(Text.substr(i, equals - i));
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
            name.pop_back();
        std::size_t quote = equals + 1;
        while (quote < Text.size() && std::isspace(static_cast<unsigned char>(Text[quote])))
            ++quote;
        if (quote >= Text.size() || (Text[quote] != '"' && Text[quote] != '\''))
            throw platform::Exception("malformed attribute in <" + tag.name);
        // Looks for the same kind of quote that opened the value, so a ">" or "/" inside a value
        // does not end the tag.
        const std::size_t close = Text.find(Text[quote], quote + 1);
        if (close == std::string_view::npos)
            throw platform::Exception("unterminated attribute in <" + tag.name);
        tag.attributes.emplace_back(std::move(name),
                                    std::string(Text.substr(quote + 1, close - quote - 1)));
        i = close + 1;
    }
}

// The next element named Name at or after From: where it begins and where it
// ends (one past its end tag); npos when there is none. Elements of that name
// do not nest in the parts read here.
std::pair<std::size_t, std::size_t> findElement(std::string_view Text, std::string_view Name,
                                                std::size_t From) {
    const std::string open = "<" + std::string(Name);
    for (std::size_t at = Text.find(open, From); at != std::string_view::npos;
         at = Text.find(open, at + 1)) {
        const std::size_t after = at + open.size();
        if (after >= Text.size())
            break;
        const char next = Text[after];
        // The character after the name must end it; otherwise a search for "c" would stop at
        // "<col" or "<cols".
        if (next != '>' && next != '/' && !std::isspace(static_cast<unsigned char>(next)))
            continue;
        std::size_t end = at;
        const Tag tag = parseTag(Text, end);
        if (tag.empty)
            return {at, end};
        const std::string close = "</" + std::string(Name) + ">";
        // The search starts after the start tag and takes the first end tag of that name, which is
        // right only because such elements do not nest.
        const std::size_t closeAt = Text.find(close, end);
        if (closeAt == std::string_view::npos)
            throw platform::Exception("unterminated element " + open + ">");
        return {at, closeAt + close.size()};
    }
    return {std::string_view::npos, std::string_view::npos};
}

// The text content of every <t> element below Text, joined.
std::string textsOf(std::string_view Text) {
    std::string out;
    for (std::size_t from = 0;;) {
        const auto [begin, end] = findElement(Text, "t", from);
        if (begin == std::string_view::npos)
            return out;
        std::size_t inner = begin;
        const Tag tag = parseTag(Text, inner);
        // The 4 is the length of "</t>". For "<t>ab</t>" inner is 3 and end is 9, so 9 - 3 - 4 = 2
        // characters are taken.
        if (!tag.empty)
            out += unescape(Text.substr(inner, end - inner - 4));
        from = end;
    }
}

// The content between an element's start tag and its end tag.
std::string_view contentOf(std::string_view Element) {
    std::size_t inner = 0;
    const Tag tag = parseTag(Element, inner);
    if (tag.empty)
        return {};
    // The last "</" in the element is its own end tag, whatever children it has. The result is a
    // view into Element, so the text behind it must live on while the view is used.
    const std::size_t close = Element.rfind("</");
    return Element.substr(inner, close - inner);
}

// Letters are digits of base 26 that run from 1 to 26 with no zero, hence the subtraction before
// each division. For 100, 99 % 26 = 21 gives "V" and 99 / 26 = 3 goes on; 2 % 26 = 2 gives "C", so
// the name is "CV". A column of 0 or less gives an empty name.
std::string columnName(int Column) {
    std::string name;
    for (; Column > 0; Column = (Column - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (Column - 1) % 26));
    return name;
}

// The last column of a worksheet, "XFD".
constexpr int kLastColumn = 16384;

// "CV12" as row 12, column 100; false for anything else, a column past the
// last one included.
bool parseReference(std::string_view Reference, int& Row, int& Column) {
    std::size_t i = 0;
    Column = 0;
    while (i < Reference.size() && std::isalpha(static_cast<unsigned char>(Reference[i]))) {
        // For "CV", C gives 3 and V then gives 3 * 26 + 22 = 100. The limit is tested after each
        // letter, so a long run of letters ends here before the number can overflow.
        Column = Column * 26 + (std::toupper(static_cast<unsigned char>(Reference[i++])) - 'A' + 1);
        if (Column > kLastColumn)
            return false;
    }
    Row = 0;
    const auto [end, error] = std::from_chars(Reference.data() + i,
                                              Reference.data() + Reference.size(), Row);
    // The digits must reach the end of the text and give a positive row, so "A", "A0" and "A1x"
    // are all turned down.
    return error == std::errc() && end == Reference.data() + Reference.size() && Column > 0 &&
           Row > 0;
}

// Keeps the trailing slash, so that a relative target can simply be appended: "xl/workbook.xml"
// gives "xl/", and a part at the root gives an empty string.
std::string folderOf(const std::string& Part) {
    const std::size_t slash = Part.rfind('/');
    return slash == std::string::npos ? std::string() : Part.substr(0, slash + 1);
}

// A relationship target as a part name: relative to the source's folder, or
// absolute from the package root.
std::string resolveTarget(const std::string& SourceFolder, const std::string& Target) {
    // Part names in the package carry no leading slash, so an absolute target loses it.
    if (!Target.empty() && Target[0] == '/')
        return Target.substr(1);
    std::string path = SourceFolder + Target;
    std::vector<std::string> kept;
    std::size_t from = 0;
    // The bound includes path.size() so that the last piece, which has no slash after it, is
    // handled by the same steps; from then moves past the end and stops the loop.
    while (from <= path.size()) {
        std::size_t slash = path.find('/', from);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string piece = path.substr(from, slash - from);
        // ".." removes the piece before it, so "xl/" with "../docs/a.xml" gives "docs/a.xml". At
        // the root there is nothing left to remove and it is ignored.
        if (piece == "..") {
            if (!kept.empty())
                kept.pop_back();
        } else if (!piece.empty() && piece != ".") {
            kept.push_back(piece);
        }
        from = slash + 1;
    }
    std::string out;
    for (const std::string& piece : kept)
        out += (out.empty() ? "" : "/") + piece;
    return out;
}

// A part's relationships lie in a "_rels" folder beside it: "xl/workbook.xml" has them in
// "xl/_rels/workbook.xml.rels".
std::string relationshipsOf(const std::string& Part) {
    const std::string folder = folderOf(Part);
    return folder + "_rels/" + Part.substr(folder.size()) + ".rels";
}

// The target is kept as written; it must go through resolveTarget with the folder of the source
// part before it names a part.
struct Relationship {
    std::string type;
    std::string target;
};

// The map is keyed by relationship Id, which is how the sheet elements of the workbook refer to
// their parts. If an Id occurs twice, the later entry wins.
std::map<std::string, Relationship> readRelationships(const std::string& Xml) {
    std::map<std::string, Relationship> out;
    QXmlStreamReader reader(QByteArray::fromStdString(Xml));
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            out[attributes.value("Id").toString().toStdString()] = {
                attributes.value("Type").toString().toStdString(),
                attributes.value("Target").toString().toStdString()};
        }
    }
    // The reader also reports its end on a parse error, so damage can be told from a normal end
    // only after the loop.
    if (reader.hasError())
        throw platform::Exception("damaged relationships: " + reader.errorString().toStdString());
    return out;
}

// The position in the result is the number by which cells name a string. Hence each <si> adds an
// entry, an empty one too; dropping one would shift the strings after it.
std::vector<std::string> readSharedStrings(const std::string& Xml) {
    std::vector<std::string> out;
    QXmlStreamReader reader(QByteArray::fromStdString(Xml));
    std::string current;
    int depth = 0; // inside <si>
    bool inPhonetic = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("si")) {
                depth = 1;
                current.clear();
            } else if (reader.name() == QLatin1String("rPh")) {
                // Phonetic runs hold a reading aid and not the cell's text, so the <t> elements
                // inside them are left out.
                inPhonetic = true;
            } else if (depth > 0 && !inPhonetic && reader.name() == QLatin1String("t")) {
                // Text with mixed formatting is split over several <t> elements of one <si>, so
                // the pieces are joined.
                current += reader.readElementText().toStdString();
            }
        } else if (reader.isEndElement()) {
            if (reader.name() == QLatin1String("si")) {
                out.push_back(current);
                depth = 0;
            } else if (reader.name() == QLatin1String("rPh")) {
                inPhonetic = false;
            }
        }
    }
    if (reader.hasError())
        throw platform::Exception("damaged shared strings: " + reader.errorString().toStdString());
    return out;
}

// The children named Child of the section element Section of Xml: where the
// section's content lies and the raw text of each child.
struct Section {
    // The offsets refer to the text the section was read from and no longer hold once that text is
    // edited; children are copies and stay usable.
    std::size_t contentBegin = 0;
    std::size_t contentEnd = 0;
    std::size_t tagBegin = 0;
    std::size_t tagEnd = 0;
    std::vector<std::string> children;
};

std::optional<Section> sectionOf(const std::string& Xml, std::string_view Name,
                                 std::string_view Child) {
    const auto [begin, end] = findElement(Xml, Name, 0);
    if (begin == std::string::npos)
        return std::nullopt;
    Section section;
    section.tagBegin = begin;
    std::size_t inner = begin;
    const Tag tag = parseTag(Xml, inner);
    section.tagEnd = inner;
    section.contentBegin = inner;
    // Searching backwards from just before the end finds the section's own end tag. A section that
    // closes itself has no content, so both content offsets fall behind its tag.
    section.contentEnd = tag.empty ? inner : Xml.rfind("</", end - 1);
    for (std::size_t from = section.contentBegin;;) {
        const auto [childBegin, childEnd] = findElement(Xml, Child, from);
        // findElement searches to the end of Xml, so a child found behind the section belongs to
        // something else. Fills and borders, for example, can also occur in the differential
        // formats further on in a styles part.
        if (childBegin == std::string::npos || childBegin >= section.contentEnd)
            break;
        section.children.push_back(Xml.substr(childBegin, childEnd - childBegin));
        from = childEnd;
    }
    return section;
}

// The index of Child among the section's children, appended (with the
// section's count kept right) when no equal child is there yet.
int childIndex(std::string& Xml, std::string_view Name, std::string_view ChildName,
               const std::string& Child) {
    std::optional<Section> section = sectionOf(Xml, Name, ChildName);
    if (!section)
        throw platform::Exception("the styles have no " + std::string(Name));
    // Children are compared as text, byte for byte. One that means the same but is written
    // differently is not recognised and gets a new entry, which costs space but does no harm to
    // the result.
    for (std::size_t i = 0; i < section->children.size(); ++i)
        if (section->children[i] == Child)
            return static_cast<int>(i);
    std::size_t at = section->tagBegin;
    Tag tag = parseTag(Xml, at);
    const bool wasEmpty = tag.empty;
    tag.empty = false;
    tag.set("count", std::to_string(section->children.size() + 1));
    std::string replaced = tag.text();
    if (wasEmpty) {
        // A section written as a single closed tag is opened here to hold its first child and then
        // closed again.
        replaced += Child + "</" + std::string(Name) + ">";
        Xml.replace(section->tagBegin, section->tagEnd - section->tagBegin, replaced);
    } else {
        // The child goes in before the start tag is replaced: the tag lies in front, and a count
        // growing from 9 to 10 would shift contentEnd by one.
        Xml.insert(section->contentEnd, Child);
        Xml.replace(section->tagBegin, section->tagEnd - section->tagBegin, replaced);
    }
    // Positions count from 0, so the number of children before the insertion is the position of
    // the new one: with two present, it is 2.
    return static_cast<int>(section->children.size());
}

// Each of the four sides is written, drawn or empty, in one fixed order. Equal Edges thus give
// equal text, which lets childIndex reuse a border made before.
std::string borderXml(unsigned Edges) {
    std::string out = "<border>";
    for (const auto& [edge, name] : {std::pair{kEdgeLeft, "left"}, std::pair{kEdgeRight, "right"},
                                     std::pair{kEdgeTop, "top"}, std::pair{kEdgeBottom, "bottom"}}) {
        if (Edges & edge)
            out += std::string("<") + name + " style=\"thin\"><color auto=\"1\"/></" + name + ">";
        else
            out += std::string("<") + name + "/>";
    }
    return out + "<diagonal/></border>";
}

// In a solid pattern the foreground colour is the one that fills the cell, so Rgb goes there.
std::string fillXml(const std::string& Rgb) {
    return "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" + Rgb +
           "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
}

} // namespace

// ---- Sheets --------------------------------------------------------------

struct XlsxWorkbook::Sheet {
    // A cell is written from raw while unchanged and from value and style once changed. Edges and
    // fill wait here until stylesXml() turns them into a style number; without a value they leave
    // the border or fill of the style alone.
    struct Cell {
        std::string raw; // as read; empty for a cell made here
        platform::Variant value;
        // The position of the cell's format among the children of cellXfs in the styles part; 0 is
        // also what a cell without the attribute has.
        int style = 0;
        bool changed = false;
        std::optional<unsigned> edges;
        std::optional<std::string> fill;
    };
    struct Row {
        std::string startTag; // as read; empty for a row made here
        std::map<int, Cell> cells;
        bool changed = false;
    };

    std::string name;
    std::string part;
    bool cells = true; // false for a chart or other sheet without cell data
    bool hidden = false;
    std::string tagText; // the sheet's element in workbook.xml, as read
    bool parsed = false;
    bool changed = false;
    // Everything outside the cell data, such as column widths, is kept as text; sheetXml() puts
    // the new cell data between these two.
    std::string prefix; // the part up to the cell data
    std::string suffix; // the part after it
    // Both maps are ordered by number, so rows and cells are written in ascending order even when
    // they were added out of order.
    std::map<int, Row> rows;

    // For writing only: it creates a missing row or cell and marks row and sheet as changed. The
    // caller must also mark the cell and the workbook, or the new value is not written.
    Cell& cellAt(int RowNumber, int Column) {
        Row& row = rows[RowNumber];
        row.changed = true;
        changed = true;
        return row.cells[Column];
    }
};

namespace {

void parseSheet(XlsxWorkbook::Sheet& Sheet, const std::string& Xml,
                const std::vector<std::string>& Shared) {
    const auto [begin, end] = findElement(Xml, "sheetData", 0);
    if (begin == std::string::npos)
        throw platform::Exception("sheet " + Sheet.name + " has no cell data");
    Sheet.prefix = Xml.substr(0, begin);
    Sheet.suffix = Xml.substr(end);
    const std::string_view data = std::string_view(Xml).substr(begin, end - begin);
    int rowNumber = 0;
    for (std::size_t from = 0;;) {
        const auto [rowBegin, rowEnd] = findElement(data, "row", from);
        if (rowBegin == std::string::npos)
            break;
        from = rowEnd;
        std::size_t inner = rowBegin;
        const Tag rowTag = parseTag(data, inner);
        // The row number is optional in the format; a row without one follows the row before it,
        // so after row 3 it is row 4.
        rowNumber = rowTag.has("r") ? std::atoi(rowTag.value("r").c_str()) : rowNumber + 1;
        XlsxWorkbook::Sheet::Row& row = Sheet.rows[rowNumber];
        row.startTag = std::string(data.substr(rowBegin, inner - rowBegin));
        // A row that closes itself has no cells, but its start tag was kept because it can carry a
        // height or a style.
        if (rowTag.empty)
            continue;
        int column = 0;
        const std::string_view cells = data.substr(inner, rowEnd - inner);
        for (std::size_t at = 0;;) {
            const auto [cellBegin, cellEnd] = findElement(cells, "c", at);
            if (cellBegin == std::string::npos)
                break;
            at = cellEnd;
            const std::string_view raw = cells.substr(cellBegin, cellEnd - cellBegin);
            std::size_t tagEnd = 0;
            const Tag tag = parseTag(raw, tagEnd);
            int cellRow = rowNumber;
            if (tag.has("r")) {
                // parseReference also sets column, so a following cell without a reference counts
                // on from this one.
                if (!parseReference(tag.value("r"), cellRow, column))
                    throw platform::Exception("bad cell reference " + tag.value("r"));
            } else {
                ++column;
            }
            XlsxWorkbook::Sheet::Cell& cell = row.cells[column];
            // The whole element is kept, with parts that are not read into value, such as a
            // formula, so an unchanged cell goes back exactly as it came.
            cell.raw = std::string(raw);
            cell.style = tag.has("s") ? std::atoi(tag.value("s").c_str()) : 0;
            const std::string type = tag.value("t");
            const std::string_view content = contentOf(raw);
            const auto [valueBegin, valueEnd] = findElement(content, "v", 0);
            const std::string value =
                valueBegin == std::string::npos
                    ? std::string()
                    : unescape(contentOf(content.substr(valueBegin, valueEnd - valueBegin)));
            if (type == "inlineStr") {
                cell.value = textsOf(content);
            } else if (type == "s") {
                // A shared string cell holds a number that points into Shared. A negative number
                // turns into a very large index by the cast, so the one comparison below catches
                // it as well.
                const std::size_t index = static_cast<std::size_t>(std::atol(value.c_str()));
                if (value.empty() || index >= Shared.size())
                    throw platform::Exception("cell " + tag.value("r") +
                                              " names a missing shared string");
                cell.value = Shared[index];
            } else if (type == "str" || type == "e") {
                // A formula's text result and an error such as #N/A are both kept as plain text.
                cell.value = value;
            } else if (type == "b") {
                cell.value = value == "1";
            } else if (!value.empty()) {
                // The text must be a number to its last character; "12.5" becomes a number while
                // "12x" stays text. A cell without any value does not get here and stays empty.
                char* stop = nullptr;
                const double number = std::strtod(value.c_str(), &stop);
                cell.value = (stop != nullptr && *stop == '\0') ? platform::Variant(number)
                                                                : platform::Variant(value);
            }
        }
    }
    Sheet.parsed = true;
}

std::string cellXml(int Row, int Column, const XlsxWorkbook::Sheet::Cell& Cell) {
    std::string out = "<c r=\"" + columnName(Column) + std::to_string(Row) + "\"";
    if (Cell.style != 0)
        out += " s=\"" + std::to_string(Cell.style) + "\"";
    // An empty value still yields an element, so that the cell keeps its style, as in <c r="B4"
    // s="2"/>.
    if (Cell.value.isEmpty() || (Cell.value.kind() == platform::Variant::Kind::String &&
                                 Cell.value.toString().empty()))
        return out + "/>";
    if (Cell.value.isNumeric())
        return out + "><v>" + Cell.value.toString() + "</v></c>";
    if (Cell.value.kind() == platform::Variant::Kind::Boolean)
        return out + " t=\"b\"><v>" + (Cell.value.toBool() ? "1" : "0") + "</v></c>";
    // Text is stored in the cell itself, so the shared strings part never has to change and the
    // indexes in untouched cells stay right. The space attribute keeps leading and trailing
    // blanks.
    return out + " t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
           escape(Cell.value.toString()) + "</t></is></c>";
}

std::string sheetXml(const XlsxWorkbook::Sheet& Sheet) {
    std::string data = "<sheetData>";
    int lastRow = 0;
    int lastColumn = 0;
    for (const auto& [number, row] : Sheet.rows) {
        if (!row.changed) {
            // Untouched rows keep their text; the cells follow as read.
            data += row.startTag;
            // The second character from the end is a slash when the row closes itself; such a row
            // needs neither cells nor an end tag.
            if (row.startTag.size() >= 2 && row.startTag[row.startTag.size() - 2] == '/') {
                continue;
            }
        } else {
            Tag tag;
            if (row.startTag.empty()) {
                tag.name = "row";
            } else {
                std::size_t at = 0;
                tag = parseTag(row.startTag, at);
            }
            // The span hint would no longer cover the cells written.
            tag.erase("spans");
            tag.set("r", std::to_string(number));
            // An end tag follows below in any case, so a row that used to close itself must now be
            // written open.
            tag.empty = false;
            data += tag.text();
        }
        for (const auto& [column, cell] : row.cells) {
            // A changed cell, or one made here that has no original text, is built anew; the
            // others are copied as read.
            data += cell.changed || cell.raw.empty() ? cellXml(number, column, cell) : cell.raw;
            lastColumn = std::max(lastColumn, column);
        }
        data += "</row>";
        lastRow = std::max(lastRow, number);
    }
    data += "</sheetData>";
    std::string prefix = Sheet.prefix;
    // The used range is widened to what was written: with cells up to row 5 and column 104 it
    // becomes A1:CZ5. A sheet without this optional element is left without it.
    const auto [dimensionBegin, dimensionEnd] = findElement(prefix, "dimension", 0);
    if (dimensionBegin != std::string::npos && lastRow > 0)
        prefix.replace(dimensionBegin, dimensionEnd - dimensionBegin,
                       "<dimension ref=\"A1:" + columnName(std::max(lastColumn, 1)) +
                           std::to_string(lastRow) + "\"/>");
    return prefix + data + Sheet.suffix;
}

} // namespace

// ---- The workbook --------------------------------------------------------

XlsxWorkbook::~XlsxWorkbook() = default;

std::unique_ptr<XlsxWorkbook> XlsxWorkbook::load(const std::string& Path) {
    std::unique_ptr<XlsxWorkbook> book(new XlsxWorkbook);
    book->m_package = XlsxPackage::read(Path);
    const XlsxPackage& package = book->m_package;
    // The usual place, kept when the package root has no relationship that says otherwise.
    book->m_workbookPart = "xl/workbook.xml";
    if (package.has("_rels/.rels")) {
        for (const auto& [id, relation] : readRelationships(package.part("_rels/.rels")))
            if (relation.type.ends_with("/officeDocument"))
                book->m_workbookPart = resolveTarget("", relation.target);
    }
    const std::string& workbook = package.part(book->m_workbookPart);
    const std::string relsPart = relationshipsOf(book->m_workbookPart);
    const std::map<std::string, Relationship> relations =
        readRelationships(package.part(relsPart));
    for (const auto& [id, relation] : relations)
        if (relation.type.ends_with("/sharedStrings")) {
            const std::string part = resolveTarget(folderOf(book->m_workbookPart), relation.target);
            if (package.has(part))
                book->m_sharedStrings = readSharedStrings(package.part(part));
        }
    std::optional<Section> sheets = sectionOf(workbook, "sheets", "sheet");
    if (!sheets || sheets->children.empty())
        throw platform::Exception("the workbook has no sheets");
    for (const std::string& element : sheets->children) {
        std::size_t at = 0;
        const Tag tag = parseTag(element, at);
        auto sheet = std::make_unique<Sheet>();
        sheet->name = tag.value("name");
        sheet->tagText = element;
        const std::string state = tag.value("state");
        sheet->hidden = state == "hidden" || state == "veryHidden";
        std::string id;
        for (const auto& [name, value] : tag.attributes)
            if (name.ends_with(":id"))
                id = unescape(value);
        const auto relation = relations.find(id);
        if (relation == relations.end())
            throw platform::Exception("sheet " + sheet->name + " has no part");
        sheet->part = resolveTarget(folderOf(book->m_workbookPart), relation->second.target);
        // Chart sheets and the like keep their place in the numbering of sheets but are not
        // parsed; cellsOf() turns down access to their cells.
        sheet->cells = relation->second.type.ends_with("/worksheet");
        if (sheet->cells)
            parseSheet(*sheet, package.part(sheet->part), book->m_sharedStrings);
        book->m_sheets.push_back(std::move(sheet));
    }
    std::size_t at = 0;
    const auto [viewBegin, viewEnd] = findElement(workbook, "workbookView", 0);
    if (viewBegin != std::string::npos) {
        at = viewBegin;
        const Tag view = parseTag(workbook, at);
        // activeTab counts from 0, while sheets count from 1 in this class.
        if (view.has("activeTab"))
            book->m_activeSheet = std::atoi(view.value("activeTab").c_str()) + 1;
    }
    return book;
}

XlsxWorkbook::Sheet& XlsxWorkbook::sheetAt(int Sheet) {
    if (Sheet < 1 || Sheet > sheetCount())
        throw platform::Exception("the workbook has no sheet " + std::to_string(Sheet));
    return *m_sheets[static_cast<std::size_t>(Sheet - 1)];
}

// The way to a sheet for all cell access: it checks the number through sheetAt() and then that the
// sheet has cell data.
XlsxWorkbook::Sheet& XlsxWorkbook::cellsOf(int Sheet) {
    XlsxWorkbook::Sheet& sheet = sheetAt(Sheet);
    if (!sheet.cells)
        throw platform::Exception("sheet " + sheet.name + " has no cells");
    return sheet;
}

bool XlsxWorkbook::sheetHidden(int Sheet) {
    return sheetAt(Sheet).hidden;
}

void XlsxWorkbook::setSheetHidden(int Sheet, bool Hidden) {
    XlsxWorkbook::Sheet& sheet = sheetAt(Sheet);
    // Setting the state a sheet already has does not count as a change and so causes no write.
    if (sheet.hidden == Hidden)
        return;
    sheet.hidden = Hidden;
    m_changed = true;
}

void XlsxWorkbook::setActiveSheet(int Sheet) {
    // Called for its range check alone; a bad number throws before the active sheet is changed.
    sheetAt(Sheet);
    // m_changed is left as it is, so switching sheets alone does not lead to a write; the choice
    // is stored with the next real change.
    m_activeSheet = Sheet;
}

platform::Variant XlsxWorkbook::cell(int Sheet, int Row, int Column) {
    XlsxWorkbook::Sheet& sheet = cellsOf(Sheet);
    // Looks up with find() rather than cellAt(), so that reading neither creates rows nor marks
    // anything as changed.
    const auto row = sheet.rows.find(Row);
    if (row == sheet.rows.end())
        return {};
    const auto cell = row->second.cells.find(Column);
    return cell == row->second.cells.end() ? platform::Variant() : cell->second.value;
}

void XlsxWorkbook::setCell(int Sheet, int Row, int Column, const platform::Variant& Value) {
    Sheet::Cell& cell = cellsOf(Sheet).cellAt(Row, Column);
    cell.value = Value;
    cell.changed = true;
    m_changed = true;
}

// Replaces the pending edges; a caller who wants to add to them combines the new ones with the
// result of edges() first.
void XlsxWorkbook::setEdges(int Sheet, int Row, int Column, unsigned Edges) {
    Sheet::Cell& cell = cellsOf(Sheet).cellAt(Row, Column);
    cell.edges = Edges;
    cell.changed = true;
    m_changed = true;
}

// Rgb is written into the styles as given, so it must have the eight hex digits of alpha, red,
// green and blue.
void XlsxWorkbook::setFill(int Sheet, int Row, int Column, const std::string& Rgb) {
    Sheet::Cell& cell = cellsOf(Sheet).cellAt(Row, Column);
    cell.fill = Rgb;
    cell.changed = true;
    m_changed = true;
}

unsigned XlsxWorkbook::edges(int Sheet, int Row, int Column) {
    XlsxWorkbook::Sheet& sheet = cellsOf(Sheet);
    const auto row = sheet.rows.find(Row);
    if (row == sheet.rows.end())
        return 0;
    const auto cell = row->second.cells.find(Column);
    return cell == row->second.cells.end() ? 0 : cell->second.edges.value_or(0);
}

// Builds the new workbook part without storing it. Each sheet element starts from its text as
// read, so attributes other than state pass through; the list of sheets and the active tab are
// then put in place.
std::string XlsxWorkbook::workbookXml() const {
    std::string xml = m_package.part(m_workbookPart);
    std::optional<Section> sheets = sectionOf(xml, "sheets", "sheet");
    std::string children;
    int firstVisible = 0;
    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        std::size_t at = 0;
        Tag tag = parseTag(m_sheets[i]->tagText, at);
        if (m_sheets[i]->hidden)
            tag.set("state", "hidden");
        else
            tag.erase("state");
        if (!m_sheets[i]->hidden && firstVisible == 0)
            firstVisible = static_cast<int>(i) + 1;
        children += tag.text();
        if (!tag.empty)
            children += m_sheets[i]->tagText.substr(at);
    }
    // The section needs no check here: load() refuses a workbook without sheets, and the part has
    // kept one since.
    xml.replace(sheets->contentBegin, sheets->contentEnd - sheets->contentBegin, children);
    // A hidden sheet cannot be the one shown on opening.
    int active = m_activeSheet;
    // Falls back to the first visible sheet, or to sheet 1 when all are hidden.
    if (active < 1 || active > sheetCount() || m_sheets[active - 1]->hidden)
        active = firstVisible == 0 ? 1 : firstVisible;
    const auto [viewBegin, viewEnd] = findElement(xml, "workbookView", 0);
    if (viewBegin != std::string::npos) {
        std::size_t at = viewBegin;
        Tag view = parseTag(xml, at);
        view.set("activeTab", std::to_string(active - 1));
        // The first tab in view is set back to the first sheet, since an old position could point
        // to a sheet that is now hidden.
        if (view.has("firstSheet"))
            view.set("firstSheet", "0");
        // Just the start tag is replaced; after parseTag, at is the offset behind it.
        xml.replace(viewBegin, at - viewBegin, view.text());
    }
    return xml;
}

// Gives each cell with pending edges or fill a style number, adding borders, fills and formats to
// the styles part as needed. It must run before sheetXml(), which writes those numbers. The result
// is the name of the styles part, empty when the relationships name none.
std::string XlsxWorkbook::stylesXml() {
    // The styles part as the relationships name it.
    std::string part;
    for (const auto& [id, relation] :
         readRelationships(m_package.part(relationshipsOf(m_workbookPart))))
        if (relation.type.ends_with("/styles"))
            part = resolveTarget(folderOf(m_workbookPart), relation.target);
    bool formats = false;
    for (const auto& sheet : m_sheets)
        for (const auto& [number, row] : sheet->rows)
            for (const auto& [column, cell] : row.cells)
                formats = formats || cell.edges || cell.fill;
    // With no pending format the styles are left alone, so a workbook without a styles part can
    // still be saved as long as no cell is coloured or framed.
    if (!formats)
        return part;
    if (part.empty() || !m_package.has(part))
        throw platform::Exception("the workbook has no styles part");
    std::string xml = m_package.part(part);
    std::optional<Section> formatsSection = sectionOf(xml, "cellXfs", "xf");
    if (!formatsSection || formatsSection->children.empty())
        throw platform::Exception("the styles have no cell formats");
    // Remembers the position of each format by its text, so many cells with the same look share
    // one entry without a new search.
    std::map<std::string, int> made;
    for (auto& sheet : m_sheets) {
        for (auto& [number, row] : sheet->rows) {
            for (auto& [column, cell] : row.cells) {
                if (!cell.edges && !cell.fill)
                    continue;
                std::string base = formatsSection->children.at(0);
                // The new format starts from the cell's present one, so its font and number format
                // are kept. A style number outside the list falls back to format 0.
                if (cell.style >= 0 &&
                    static_cast<std::size_t>(cell.style) < formatsSection->children.size())
                    base = formatsSection->children[static_cast<std::size_t>(cell.style)];
                std::size_t at = 0;
                Tag tag = parseTag(base, at);
                if (cell.edges) {
                    tag.set("borderId",
                            std::to_string(childIndex(xml, "borders", "border",
                                                      borderXml(*cell.edges))));
                    tag.set("applyBorder", "1");
                }
                if (cell.fill) {
                    tag.set("fillId",
                            std::to_string(childIndex(xml, "fills", "fill", fillXml(*cell.fill))));
                    tag.set("applyFill", "1");
                }
                // Children of the format, such as an alignment, are carried over behind the new
                // start tag.
                const std::string format = tag.text() + (tag.empty ? "" : base.substr(at));
                auto known = made.find(format);
                if (known == made.end())
                    known = made.emplace(format, childIndex(xml, "cellXfs", "xf", format)).first;
                cell.style = known->second;
                // The wishes are now part of the style number; clearing them keeps the next write
                // from applying them again.
                cell.edges.reset();
                cell.fill.reset();
                // The insertions moved the text and may have added a format, so the section is
                // read again for the next cell.
                formatsSection = sectionOf(xml, "cellXfs", "xf");
            }
        }
    }
    m_package.setPart(part, xml);
    return part;
}

// Brings the package up to date and returns it as a zip. The order matters: styles first, then the
// sheets that use their numbers, then the workbook part. m_changed is not cleared here, so if
// writing the file fails, the workbook still counts as changed and the updated package is written
// next time.
std::string XlsxWorkbook::bytes() {
    if (!m_changed)
        return m_package.bytes();
    stylesXml();
    for (auto& sheet : m_sheets) {
        if (!sheet->cells || !sheet->changed)
            continue;
        m_package.setPart(sheet->part, sheetXml(*sheet));
        // What is written is the text every later write starts from.
        Sheet written;
        written.name = sheet->name;
        // Reading the new text back renews raw and startTag and clears the change marks of rows
        // and cells. The shared strings still fit, since that part is never rewritten.
        parseSheet(written, m_package.part(sheet->part), m_sharedStrings);
        sheet->prefix = std::move(written.prefix);
        sheet->suffix = std::move(written.suffix);
        sheet->rows = std::move(written.rows);
        sheet->changed = false;
    }
    m_package.setPart(m_workbookPart, workbookXml());
    std::optional<Section> sheets = sectionOf(m_package.part(m_workbookPart), "sheets", "sheet");
    // The sheet elements are refreshed too, so that a later write starts from the visibility just
    // stored.
    for (std::size_t i = 0; i < m_sheets.size() && i < sheets->children.size(); ++i)
        m_sheets[i]->tagText = sheets->children[i];
    return m_package.bytes();
}

// ---- The template --------------------------------------------------------

namespace {

// Builds a sheet that has the header cells and column widths but no data rows. Grouping the cells
// in ordered maps first puts rows and columns in ascending order, whatever order Header lists them
// in.
std::string templateSheet(const std::vector<HeaderCell>& Header, const std::string& Columns) {
    std::map<int, std::map<int, std::string>> rows;
    for (const HeaderCell& cell : Header)
        rows[cell.row][cell.column] = cell.text;
    std::string data;
    for (const auto& [row, cells] : rows) {
        data += "<row r=\"" + std::to_string(row) + "\">";
        for (const auto& [column, text] : cells)
            data += "<c r=\"" + columnName(column) + std::to_string(row) +
                    "\" s=\"1\" t=\"inlineStr\"><is><t>" + escape(text) + "</t></is></c>";
        data += "</row>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<cols>" + Columns + "</cols><sheetData>" + data + "</sheetData></worksheet>";
}

} // namespace

// Assembles the smallest set of parts the reader above needs, plus the styles. Names and Ids have
// to agree across parts: each rId in the workbook must occur in its relationships, and each target
// must be a part added here. Header texts are stored inline, so there is no shared strings part.
std::string workListTemplateBytes() {
    const std::string ns = "http://schemas.openxmlformats.org/";
    XlsxPackage package;
    package.setPart(
        "[Content_Types].xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"" + ns + "package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
        "relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd."
        "openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd."
        "openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"application/vnd."
        "openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd."
        "openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>");
    package.setPart("_rels/.rels",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<Relationships xmlns=\"" + ns + "package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\"" + ns +
                    "officeDocument/2006/relationships/officeDocument\" "
                    "Target=\"xl/workbook.xml\"/></Relationships>");
    package.setPart("xl/workbook.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<workbook xmlns=\"" + ns + "spreadsheetml/2006/main\" xmlns:r=\"" + ns +
                    "officeDocument/2006/relationships\"><bookViews><workbookView "
                    "activeTab=\"0\"/></bookViews><sheets>"
                    "<sheet name=\"WorkList\" sheetId=\"1\" r:id=\"rId1\"/>"
                    "<sheet name=\"BizAnalysis\" sheetId=\"2\" r:id=\"rId2\"/>"
                    "</sheets></workbook>");
    // load() recognises a sheet with cells by the ending "/worksheet" of this type; with another
    // ending the template's sheets would count as having none.
    const std::string sheetType = ns + "officeDocument/2006/relationships/worksheet";
    package.setPart("xl/_rels/workbook.xml.rels",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<Relationships xmlns=\"" + ns + "package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\"" + sheetType +
                    "\" Target=\"worksheets/sheet1.xml\"/>"
                    "<Relationship Id=\"rId2\" Type=\"" + sheetType +
                    "\" Target=\"worksheets/sheet2.xml\"/>"
                    "<Relationship Id=\"rId3\" Type=\"" + ns +
                    "officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
                    "</Relationships>");
    package.setPart(
        "xl/styles.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<styleSheet xmlns=\"" + ns + "spreadsheetml/2006/main\">"
        "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
        "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
        "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
        "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
        "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" "
        "fillId=\"0\" borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" "
        "borderId=\"0\" xfId=\"0\" applyFont=\"1\"/></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
        "</cellStyles></styleSheet>");
    // Work-list columns sized for their texts; CV to CZ hidden, as they only
    // carry what the editor needs.
    package.setPart("xl/worksheets/sheet1.xml",
                    templateSheet(workListHeader(),
                                  "<col min=\"1\" max=\"1\" width=\"6\" customWidth=\"1\"/>"
                                  "<col min=\"2\" max=\"2\" width=\"10\" customWidth=\"1\"/>"
                                  "<col min=\"3\" max=\"4\" width=\"28\" customWidth=\"1\"/>"
                                  "<col min=\"5\" max=\"5\" width=\"40\" customWidth=\"1\"/>"
                                  "<col min=\"6\" max=\"6\" width=\"10\" customWidth=\"1\"/>"
                                  "<col min=\"7\" max=\"7\" width=\"40\" customWidth=\"1\"/>"
                                  "<col min=\"8\" max=\"8\" width=\"16\" customWidth=\"1\"/>"
                                  "<col min=\"100\" max=\"104\" width=\"9\" hidden=\"1\" "
                                  "customWidth=\"1\"/>"));
    package.setPart("xl/worksheets/sheet2.xml",
                    templateSheet(bizAnalysisHeader(),
                                  "<col min=\"1\" max=\"1\" width=\"6\" customWidth=\"1\"/>"
                                  "<col min=\"2\" max=\"5\" width=\"32\" customWidth=\"1\"/>"
                                  "<col min=\"6\" max=\"6\" width=\"10\" customWidth=\"1\"/>"));
    return package.bytes();
}

} // namespace office
