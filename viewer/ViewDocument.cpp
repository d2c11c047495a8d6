/*
 * Writes a view with its filter, nodes, selection and tracks as lines of text, reads such text
 * back, and converts between the document and a ViewTree. writeViewDocument and readViewDocument
 * have to keep the same order of lines and fields, because values carry no names; two marker lines
 * separate nodes, selection and tracks. Reading goes through Lines for whole values and Fields for
 * the parts of one, and any mismatch throws with a line number. takeTree and buildTree tie the
 * selection to nodes by their position in the node list.
 */
#include "ViewDocument.h"

#include "FilterRows.h"

#include <platform/Exception.h>
#include <platform/Text.h>

#include <array>
#include <charconv>
#include <optional>
#include <unordered_map>

namespace viewer {

namespace {

const char* const kSelectionMarker = "  Selection  ";
const char* const kTrackListMarker = "  TrackList  ";
// LF first, then CR. Lines accepts the pair in either order.
const char* const kLineEnd = "\n\r";
// Nine empty fields, as many as an item has numbers. An empty field is not an integer, so this
// cannot be taken for an item.
const char* const kNoData = ",,,,,,,,,";

// The counterpart of boolean, which accepts exactly these two texts.
std::string flag(bool value) {
    return value ? "-1" : "0";
}

// Looks for either character alone, because Lines ends a value at a single CR or LF as well.
bool holdsLineEnd(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

class Writer {
public:
    // A line end inside a value would shift every line after it, so it is refused before anything
    // is appended. The second argument serves the message alone; callers pass an empty one for
    // flags, numbers and markers, which cannot hold a line end.
    void value(std::string_view text, const std::string& what) {
        if (holdsLineEnd(text))
            throw platform::Exception(what + " holds a line end");
        m_out.append(text);
        m_out += kLineEnd;
    }
    std::string take() { return std::move(m_out); }

private:
    std::string m_out;
};

// Gives the fields between a node's level and its caption, each closed by a ",". An item has nine
// numbers, a data item two words and nine numbers. The order must stay that of the constructor
// calls in readItemPart.
std::string itemPart(const NodeData& data, const std::string& node) {
    std::string part;
    const auto field = [&part](std::int32_t number) { part += std::to_string(number) + ","; };
    if (const auto* item = std::get_if<TQZItem>(&data)) {
        for (std::int32_t number : {item->FileID, item->SystemID, item->ComputerID,
                                    item->ApplicationID, item->PackageID, item->ObjectID,
                                    item->EntryID, item->StatementID, item->WordID})
            field(number);
    } else if (const auto* dataItem = std::get_if<TQZDataItem>(&data)) {
        for (const auto& [text, name] : {std::pair{&dataItem->Word, "Word"},
                                         std::pair{&dataItem->QualifierWord, "QualifierWord"}}) {
            // The reader ends a field at its ",": no data item field may hold one.
            if (text->find(',') != std::string::npos)
                throw platform::Exception(node + ": its " + name + " " + quoted(*text) +
                                          " holds a \",\"");
            part += *text + ",";
        }
        for (std::int32_t number :
             {dataItem->ScopeFileID, dataItem->ScopeObjectID, dataItem->ScopeEntryID,
              dataItem->FileID, dataItem->ObjectID, dataItem->EntryID, dataItem->StatementID,
              dataItem->WordID, dataItem->LanguageID})
            field(number);
    } else {
        part = kNoData;
    }
    return part;
}

// The document's values, one at a time, each with its line number for the
// messages.
class Lines {
public:
    // Splits the whole text at once. The values are views into the bytes, which must outlive this
    // object; readViewDocument copies what it keeps into strings.
    explicit Lines(std::string_view bytes) {
        std::size_t start = 0;
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            const char c = bytes[at];
            // For "a", LF, CR, "b", CR, LF the values are "a" and "b". Two LF in a row are no pair
            // and give an empty value between them.
            if (c != '\n' && c != '\r')
                continue;
            push(bytes.substr(start, at - start));
            // LF CR as written, CR LF as other programs write; each pair ends one value.
            if (at + 1 < bytes.size() && bytes[at + 1] == (c == '\n' ? '\r' : '\n'))
                ++at;
            start = at + 1;
        }
        // Bytes after the last line end mean the text stops within a value. An empty input passes
        // here and fails at the first call of next.
        if (start < bytes.size())
            throw platform::Exception("line " + std::to_string(m_values.size() + 1) +
                                      " has no line end: the document is cut");
    }

    bool atEnd() const { return m_next >= m_values.size(); }
    // Counts from 1 and names the value that next would return, so callers take it before they
    // call next.
    std::size_t lineNumber() const { return m_next + 1; }
    // Gives an empty text at the end, which equals neither marker. The loops waiting for a marker
    // then call next, which throws and names the missing marker.
    std::string_view peek() const { return atEnd() ? std::string_view() : m_values[m_next]; }
    std::string_view next(const char* what) {
        if (atEnd())
            throw platform::Exception("the document ends before " + std::string(what) +
                                      " (line " + std::to_string(lineNumber()) + ")");
        return m_values[m_next++];
    }

private:
    void push(std::string_view value) {
        // A document is UTF-8 text; bytes of anything else would reach the
        // captions of the window and its tree as they stand.
        if (!platform::isValidUtf8(value) || value.find('\0') != std::string_view::npos)
            throw platform::Exception("line " + std::to_string(m_values.size() + 1) +
                                      ": not UTF-8 text (binary bytes)");
        m_values.push_back(value);
    }

    std::vector<std::string_view> m_values;
    std::size_t m_next = 0;
};

// Being noreturn, it lets integer and boolean end in a call to it without a return value.
[[noreturn]] void refuse(std::size_t line, const std::string& what) {
    throw platform::Exception("line " + std::to_string(line) + ": " + what);
}

// Accepts a text only if the number fills it: "12x" stops early, " 12" and "+12" do not start as a
// number for from_chars, and a value beyond 32 bits reports an error. All of these give nothing.
std::optional<std::int32_t> integerOf(std::string_view text) {
    std::int32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

std::int32_t integer(std::string_view text, std::size_t line, const char* what) {
    if (const std::optional<std::int32_t> number = integerOf(text))
        return *number;
    refuse(line, std::string(what) + " " + quoted(text) + " is not an integer");
}

bool boolean(std::string_view text, std::size_t line, const char* what) {
    if (text == "-1")
        return true;
    if (text == "0")
        return false;
    refuse(line, std::string(what) + " " + quoted(text) + " is not -1 or 0");
}

// Cuts the fields of a line, each up to its ",".
class Fields {
public:
    // Works as a cursor that is cheap to copy, which readItemPart uses to try a reading without
    // losing its place.
    Fields(std::string_view line, std::size_t number) : m_rest(line), m_line(number) {}

    // The "," is required even after the last field before the rest, so a cut line is reported and
    // not read as a shorter field.
    std::string_view next(const char* what) {
        const std::size_t comma = m_rest.find(',');
        if (comma == std::string_view::npos)
            refuse(m_line, std::string("the line is short: ") + what + " and its \",\" are missing");
        const std::string_view field = m_rest.substr(0, comma);
        m_rest.remove_prefix(comma + 1);
        return field;
    }
    // The qualified name is needed because this member hides the free function of the same name.
    std::int32_t integer(const char* what) { return viewer::integer(next(what), m_line, what); }
    // What follows the last cut field, commas included. Filter values and captions come last in
    // their lines for this reason and may hold a ",".
    std::string_view rest() const { return m_rest; }
    // The count must not exceed what is left, as remove_prefix does not check it.
    void skip(std::size_t count) { m_rest.remove_prefix(count); }

private:
    std::string_view m_rest;
    std::size_t m_line;
};

// Accepts -1 besides the indexes of a list whose last index is given: for a list of 5 entries, -1
// to 4.
void checkRange(std::int32_t value, std::int32_t last, std::size_t line, const char* what) {
    if (value < -1 || value > last)
        refuse(line, std::string(what) + " " + std::to_string(value) + " is not one of -1 to " +
                         std::to_string(last));
}

// Nine integers make an item; anything else is a data item.
NodeData readItemPart(Fields& fields) {
    // substr shortens itself on a short line, so the comparison simply fails there.
    if (fields.rest().substr(0, 9) == kNoData) {
        fields.skip(9);
        return {};
    }
    std::array<std::int32_t, 9> numbers{};
    // The trial runs on a copy. If one of the nine fields is no integer, as with "CUST,FD,1,", the
    // original still stands at the first field and the data item is read from there.
    Fields attempt = fields;
    bool item = true;
    for (std::int32_t& number : numbers) {
        const std::size_t comma = attempt.rest().find(',');
        const std::optional<std::int32_t> read =
            comma == std::string_view::npos ? std::nullopt : integerOf(attempt.rest().substr(0, comma));
        if (!read) {
            item = false;
            break;
        }
        // The number is already parsed from the peeked field; next merely moves the copy past it.
        number = *read;
        (void)attempt.next("an identifier");
    }
    if (item) {
        // Takes over the advanced position, so that the caller's rest is the node's caption.
        fields = attempt;
        return TQZItem(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5],
                       numbers[6], numbers[7], numbers[8]);
    }
    const std::string word(fields.next("the data item's Word"));
    const std::string qualifier(fields.next("the data item's QualifierWord"));
    for (std::int32_t& number : numbers)
        number = fields.integer("a data item identifier");
    return TQZDataItem(word, qualifier, numbers[0], numbers[1], numbers[2], numbers[3],
                       numbers[4], numbers[5], numbers[6], numbers[7], numbers[8]);
}

} // namespace

// Builds the text in memory and throws before returning anything if a value cannot be written, so
// a caller gets a complete document or none.
std::string writeViewDocument(const ViewDocument& document) {
    Writer out;
    out.value(document.WindowName, "the window name");
    // The second and third lines are written empty; the reader skips them whatever they hold.
    out.value("", "");
    out.value("", "");
    out.value(document.SourceDBName, "the source database name");
    out.value(flag(document.Dependencies), "");
    out.value(flag(document.TopDown), "");
    out.value(document.ViewBy, "the View By text");
    out.value(flag(document.Option), "");
    out.value(flag(document.FilterOn), "");
    out.value(document.Limit, "the root-item limit");
    // The reader relies on this count to know where the filter rows end, so it must come right
    // before them.
    out.value(std::to_string(document.FilterRows.size()), "");
    for (std::size_t k = 0; k < document.FilterRows.size(); ++k) {
        const DocumentFilterRow& row = document.FilterRows[k];
        // The first row has no row above it to join, so its flag is written as 0 whatever andAbove
        // says.
        out.value(flag(k > 0 && row.andAbove) + "," + std::to_string(row.attribute) + "," +
                      std::to_string(row.op) + "," + row.value,
                  "the value of filter row " + std::to_string(k + 1));
    }
    out.value(flag(document.CaseSensitive), "");
    for (std::size_t k = 0; k < document.Nodes.size(); ++k) {
        const DocumentNode& node = document.Nodes[k];
        const std::string name = "the node " + std::to_string(k) + " " + quoted(node.text);
        // A node at level 0 has no parent and gets -1. Since each node line begins with "-1," or
        // "0,", a caption cannot make it look like the selection marker.
        out.value(flag(node.level == 0 || node.parentExpanded) + "," + std::to_string(node.image) +
                      "," + std::to_string(node.level) + "," + itemPart(node.data, name) +
                      node.text,
                  name);
    }
    out.value(kSelectionMarker, "");
    // Selected positions 3 and 7 become "3,7,". An empty selection still writes its line, an empty
    // one.
    std::string selection;
    for (std::int32_t index : document.Selection)
        selection += std::to_string(index) + ",";
    out.value(selection, "");
    out.value(kTrackListMarker, "");
    for (const TTrack& track : document.Tracks) {
        const std::string name = "the track " + quoted(track.Caption);
        // The reader tells captions from keys by " - ".
        if (track.Caption.find(" - ") == std::string::npos)
            throw platform::Exception(name + " has no \" - \" in its caption");
        out.value(track.Caption, name);
        for (const std::string& key : track.Items) {
            if (key.find(" - ") != std::string::npos)
                throw platform::Exception(name + ": its key " + quoted(key) + " holds \" - \"");
            out.value(key, name + ": its key " + quoted(key));
        }
    }
    return out.take();
}

// Reads the values in the order writeViewDocument puts them. The document is returned at the end
// alone, so an exception leaves the caller without a half-filled one.
ViewDocument readViewDocument(std::string_view bytes) {
    Lines lines(bytes);
    ViewDocument document;
    document.WindowName = lines.next("the window name");
    (void)lines.next("line 2");
    (void)lines.next("line 3");
    document.SourceDBName = lines.next("the source database name");
    // The line number is taken first, since next moves on to the following line.
    const auto booleanLine = [&lines](const char* what) {
        const std::size_t line = lines.lineNumber();
        return boolean(lines.next(what), line, what);
    };
    document.Dependencies = booleanLine("the view type");
    document.TopDown = booleanLine("the direction");
    document.ViewBy = lines.next("the View By text");
    document.Option = booleanLine("the option");
    document.FilterOn = booleanLine("the filter switch");
    document.Limit = lines.next("the root-item limit");
    {
        const std::size_t line = lines.lineNumber();
        const std::int32_t rows = integer(lines.next("the number of filter rows"), line,
                                          "the number of filter rows");
        if (rows < 0)
            refuse(line, "the number of filter rows " + std::to_string(rows) + " is negative");
        // Nothing is reserved from the count, so one that is too large runs into the end of the
        // document or a line that is no filter row, and throws there.
        for (std::int32_t k = 0; k < rows; ++k) {
            const std::size_t at = lines.lineNumber();
            Fields fields(lines.next("a filter row"), at);
            DocumentFilterRow row;
            row.andAbove = boolean(fields.next("the join"), at, "the join");
            row.attribute = fields.integer("the attribute");
            checkRange(row.attribute, static_cast<std::int32_t>(kFilterAttributes.size()) - 1, at,
                       "the attribute");
            row.op = fields.integer("the operator");
            checkRange(row.op, static_cast<std::int32_t>(kFilterOperators.size()) - 1, at,
                       "the operator");
            row.value = fields.rest();
            document.FilterRows.push_back(std::move(row));
        }
    }
    document.CaseSensitive = booleanLine("the case option");

    // -1 stands for no node yet. Levels 0, 1, 2, 1 are accepted, 0, 2 is refused. These checks
    // guarantee buildTree a parent for every node below level 0.
    std::int32_t previousLevel = -1;
    while (lines.peek() != kSelectionMarker) {
        const std::size_t at = lines.lineNumber();
        Fields fields(lines.next("the marker \"  Selection  \""), at);
        DocumentNode node;
        node.parentExpanded = boolean(fields.next("the parent flag"), at, "the parent flag");
        node.image = fields.integer("the image");
        node.level = fields.integer("the level");
        if (node.level < 0)
            refuse(at, "the level " + std::to_string(node.level) + " is negative");
        if (node.level > kDeepestLevel)
            refuse(at, "the level " + std::to_string(node.level) +
                           " is deeper than the view shows (levels 0 to " +
                           std::to_string(kDeepestLevel) + ")");
        if (previousLevel < 0 && node.level != 0)
            refuse(at, "the first node is at level " + std::to_string(node.level) + ", not 0");
        if (node.level > previousLevel + 1)
            refuse(at, "the level " + std::to_string(node.level) +
                           " lies more than one below the level " + std::to_string(previousLevel) +
                           " of the node before");
        previousLevel = node.level;
        node.data = readItemPart(fields);
        node.text = fields.rest();
        document.Nodes.push_back(std::move(node));
    }
    (void)lines.next("the marker \"  Selection  \"");

    // Selection values may be spread over several lines; each line must end in a ",". The numbers
    // are not compared with the node count here, as buildTree passes over those that name no node.
    while (lines.peek() != kTrackListMarker) {
        const std::size_t at = lines.lineNumber();
        std::string_view rest = lines.next("the marker \"  TrackList  \"");
        for (std::size_t comma = rest.find(','); comma != std::string_view::npos;
             comma = rest.find(',')) {
            document.Selection.push_back(integer(rest.substr(0, comma), at, "the selected node"));
            rest.remove_prefix(comma + 1);
        }
        if (!rest.empty())
            refuse(at, "the selection ends in " + quoted(rest) + " without its \",\"");
    }
    (void)lines.next("the marker \"  TrackList  \"");

    while (!lines.atEnd()) {
        const std::size_t at = lines.lineNumber();
        const std::string_view line = lines.next("a track");
        if (line.find(" - ") != std::string_view::npos) {
            document.Tracks.push_back(TTrack{std::string(line), {}});
            continue;
        }
        // A key needs a track to belong to, and back on an empty vector would be undefined.
        if (document.Tracks.empty())
            refuse(at, "the node key " + quoted(line) + " stands before the first track caption");
        document.Tracks.back().Items.emplace_back(line);
    }
    return document;
}

// Replaces the document's nodes and selection and leaves its other values alone. Each node's
// position in the walk becomes its number in the selection.
void takeTree(const ViewTree& tree, ViewDocument& document) {
    document.Nodes.clear();
    document.Selection.clear();
    std::unordered_map<const ViewNode*, std::int32_t> index;
    tree.walk([&](ViewNode& node) {
        index.emplace(&node, static_cast<std::int32_t>(document.Nodes.size()));
        DocumentNode line;
        // Expansion is stored with the children and not with the node itself, so that of a node
        // without children is not kept.
        line.parentExpanded = node.Parent == nullptr || node.Parent->Expanded;
        line.image = node.Icon;
        line.level = node.level();
        line.data = node.Data;
        line.text = node.Caption;
        document.Nodes.push_back(std::move(line));
        return true;
    });
    // Follows the selection list and not the tree, which keeps the order in which it stands there.
    for (const ViewNode* node : tree.selection())
        if (const auto found = index.find(node); found != index.end())
            document.Selection.push_back(found->second);
}

// Adds the nodes to the tree without clearing it first. The selection's numbers count the
// document's nodes, so nodes already in the tree do not shift them.
void buildTree(const ViewDocument& document, ViewTree& tree) {
    std::vector<ViewNode*> nodes;
    nodes.reserve(document.Nodes.size());
    std::vector<ViewNode*> parentAt; // by level: the node new nodes of the level go under
    for (const DocumentNode& line : document.Nodes) {
        const auto level = static_cast<std::size_t>(line.level);
        ViewNode* node = nullptr;
        if (level == 0) {
            node = &tree.addRoot(line.text, line.data, line.image);
        } else {
            // at throws if a level has no parent, which can happen for a document that did not
            // come through readViewDocument.
            ViewNode* parent = parentAt.at(level - 1);
            node = &ViewTree::addChild(*parent, line.text, line.data, line.image);
            // One child with the flag is enough to expand the parent; a child without it does not
            // collapse the parent again.
            if (line.parentExpanded)
                parent->Expanded = true;
        }
        // Cutting the list to the current level drops deeper nodes of the branch just left. After
        // levels 0, 1, 2, 1 the list holds two nodes, and a following level 2 goes under the
        // second level 1 node.
        parentAt.resize(level + 1);
        parentAt[level] = node;
        nodes.push_back(node);
    }
    for (std::int32_t index : document.Selection)
        // An index that names no node is passed over.
        if (index >= 0 && static_cast<std::size_t>(index) < nodes.size())
            tree.select(*nodes[static_cast<std::size_t>(index)]);
}

std::string windowNameOfFile(const std::string& path) {
    // Without a "/" find_last_of gives npos, and adding 1 wraps to 0, so the whole path is the
    // name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    // Cuts at the first ".", so "/views/Orders.old.txt" gives "Orders".
    return name.substr(0, name.find('.'));
}

std::string storedWindowName(const std::string& name, const std::string& database) {
    // "Orders on SALES" with the database "SALES" gives "Orders". A name without that part is kept
    // whole, because find then gives npos.
    return name.substr(0, name.find(" on " + database));
}

} // namespace viewer
