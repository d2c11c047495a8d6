#include "DiagramGraph.h"

#include "DiagramAttributes.h"

#include <platform/Exception.h>

#include <graphviz/cgraph.h>

#include <algorithm>
#include <charconv>
#include <memory>

namespace office {

namespace {

// A text between the double quotes of a DOT attribute: every character that
// DOT or the reader could take apart becomes a character reference. In a
// label dot breaks lines at "\n" and reads "\\" as one backslash instead.
std::string encode(const std::string& Text, bool Label = false) {
    // "&" has to be encoded too, or a text that itself contains "&quot;" would read back as a
    // quote. With it, that text is stored as "&amp;quot;" and returns unchanged.
    std::string out;
    out.reserve(Text.size());
    for (char c : Text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\\': out += Label ? "\\\\" : "&#92;"; break;
        case '\n': out += Label ? "\\n" : "&#10;"; break;
        // A label drops the carriage return, so "\r\n" gives one line break; the vn attributes
        // keep it.
        case '\r': out += Label ? "" : "&#13;"; break;
        default: out += c;
        }
    }
    return out;
}

// Undoes encode for the vn attributes, not for labels. The references have to match those encode
// writes without Label.
std::string decode(const std::string& Text) {
    static const std::pair<std::string_view, char> references[] = {
        {"&amp;", '&'}, {"&quot;", '"'}, {"&#92;", '\\'}, {"&#10;", '\n'}, {"&#13;", '\r'}};
    std::string out;
    out.reserve(Text.size());
    // One pass from left to right that does not look at its own output again: "&amp;#10;" becomes
    // the text "&#10;" and not a line feed. A "&" that starts none of the references is copied as
    // it is.
    for (std::size_t i = 0; i < Text.size();) {
        bool replaced = false;
        if (Text[i] == '&') {
            for (const auto& [reference, c] : references) {
                if (std::string_view(Text).substr(i, reference.size()) == reference) {
                    out += c;
                    i += reference.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += Text[i++];
    }
    return out;
}

std::string label(const std::string& Text) { return encode(Text, true); }

// A record shape's label: its field characters escaped, so the whole text is
// one field. The escape goes into the DOT text itself, after the label's own
// encoding, which would double the backslash.
std::string recordLabel(const std::string& Text) {
    // For the text "a|b" the result is "a\|b". A backslash in the text is already doubled here, so
    // it cannot cancel the escape put before a field character.
    const std::string encoded = label(Text);
    std::string escaped;
    escaped.reserve(encoded.size());
    for (char c : encoded) {
        if (c == '{' || c == '}' || c == '|' || c == '<' || c == '>')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The shape comes from the style map, so a shape without a "shape" entry gets the plain label.
std::string labelOf(const DiagramShape& Shape) {
    const auto shape = Shape.style.find("shape");
    return shape != Shape.style.end() && isRecordShape(shape->second) ? recordLabel(Shape.text)
                                                                      : label(Shape.text);
}

std::string attribute(const std::string& Name, const std::string& Value) {
    return Name + "=\"" + encode(Value) + "\"";
}

// Yields 0 for text that does not start with a number or does not fit an int, since from_chars
// then leaves value alone; "12a" gives 12. Missing numeric attributes therefore read as 0.
int number(const std::string& Text) {
    int value = 0;
    std::from_chars(Text.data(), Text.data() + Text.size(), value);
    return value;
}

struct CloseGraph {
    void operator()(Agraph_t* Graph) const { agclose(Graph); }
};

bool isOwnAttribute(const std::string& Name) {
    return Name.starts_with("vn") || Name == "label";
}

} // namespace

// data2 holds the file ID as text, so the ID is compared in its decimal form: 7 matches "7" but
// not "07".
int DiagramGraph::findShape(const std::string& Data1, std::int32_t FileID, std::int32_t ObjectID,
                            std::int32_t EntryID) const {
    const std::string file = std::to_string(FileID);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const DiagramShape& s = shapes[i];
        if (!s.isConnector() && s.data1 == Data1 && s.data2 == file && s.objectID == ObjectID &&
            s.entryID == EntryID)
            return static_cast<int>(i);
    }
    return -1;
}

// The parent is matched by the key stored in data3: Data1 "A" with FileID 12 is looked up as
// "A12", and with a negative FileID as "A" alone.
int DiagramGraph::findChild(const std::string& Data1, std::int32_t FileID, std::int32_t ObjectID,
                            std::int32_t EntryID) const {
    const std::string key = FileID < 0 ? Data1 : Data1 + std::to_string(FileID);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const DiagramShape& s = shapes[i];
        if (!s.isConnector() && s.data3 == key && s.parentObjectID == ObjectID &&
            s.parentEntryID == EntryID)
            return static_cast<int>(i);
    }
    return -1;
}

// Parent and Child are indexes into shapes and are compared by role, not by drawing direction. A
// connector from 3 to 1 with beginIsParent false is found as Parent 1, Child 3.
int DiagramGraph::findConnector(const std::string& Master, int Parent, int Child) const {
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const DiagramShape& s = shapes[i];
        if (s.isConnector() && s.master == Master && s.parentShape() == Parent &&
            s.childShape() == Child)
            return static_cast<int>(i);
    }
    return -1;
}

int DiagramGraph::itemCount() const {
    return static_cast<int>(std::count_if(shapes.begin(), shapes.end(),
                                          [](const DiagramShape& s) { return !s.isConnector(); }));
}

int DiagramGraph::connectorCount() const {
    return static_cast<int>(shapes.size()) - itemCount();
}

std::string DiagramGraph::toDot() const {
    // A track of a few hundred items calls each other back and forth; dot's
    // placement would spend minutes on it, its network simplex limited spends
    // seconds, with hardly a difference to see.
    std::string dot = "digraph \"Veltrane\" {\n  graph [vnformat=\"1\", nslimit=\"2\", mclimit=\"0.5\"];\n";
    auto styleOf = [](const DiagramShape& s) {
        std::string text;
        for (const auto& [name, value] : s.style)
            text += ", " + name + "=\"" + label(value) + "\"";
        return text;
    };
    // Items go out first, each under its index in the whole vector, so the node numbers have gaps
    // where connectors stand.
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const DiagramShape& s = shapes[i];
        if (s.isConnector())
            continue;
        dot += "  s" + std::to_string(i) + " [" + attribute("vnmaster", s.master) + ", " +
               attribute("vndata1", s.data1) + ", " + attribute("vndata2", s.data2) + ", " +
               attribute("vndata3", s.data3) + ", " + attribute("vntext", s.text) + ", " +
               attribute("vnobject", std::to_string(s.objectID)) + ", " +
               attribute("vnentry", std::to_string(s.entryID)) + ", " +
               attribute("vnparentobject", std::to_string(s.parentObjectID)) + ", " +
               attribute("vnparententry", std::to_string(s.parentEntryID)) + ", " +
               attribute("vnx", std::to_string(s.x)) + ", " + attribute("vny", std::to_string(s.y)) +
               ", label=\"" + labelOf(s) + "\"" + styleOf(s) + "];\n";
    }
    // An edge has no name to carry its index, so vnindex does. With items at 0 and 1 and a
    // connector between them at 2, the text has s0, s1 and "s0 -> s1" with vnindex "2". The
    // digraph is not strict, so two connectors between the same shapes stay two edges.
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const DiagramShape& s = shapes[i];
        if (!s.isConnector())
            continue;
        dot += "  s" + std::to_string(s.begin) + " -> s" + std::to_string(s.end) + " [" +
               attribute("vnindex", std::to_string(i)) + ", " + attribute("vnmaster", s.master) +
               ", " + attribute("vndata1", s.data1) + ", " + attribute("vndata2", s.data2) + ", " +
               attribute("vntext", s.text) + ", " +
               attribute("vnparent", s.beginIsParent ? "begin" : "end") + ", label=\"" +
               label(s.text) + "\"" + styleOf(s) + "];\n";
    }
    dot += "}\n";
    return dot;
}

DiagramGraph DiagramGraph::fromDot(const std::string& Text, std::vector<std::string>* Dropped) {
    // The pointer closes the graph on every way out, including the exceptions below.
    std::unique_ptr<Agraph_t, CloseGraph> graph(agmemread(Text.c_str()));
    if (!graph)
        throw platform::Exception("it is no Graphviz document");
    auto get = [](void* Object, const char* Name) {
        // agget gives null for a name the document does not declare for this kind of object; that
        // reads as empty text.
        const char* value = agget(Object, const_cast<char*>(Name));
        return value == nullptr ? std::string() : std::string(value);
    };
    if (get(graph.get(), "vnformat") != "1")
        throw platform::Exception("it is no diagram of Veltrane");

    struct Read {
        int index;
        DiagramShape shape;
    };
    std::vector<Read> read;
    // A node by its name, a connector by the names of its ends.
    auto nameOf = [](void* Object, int Kind) {
        const auto name = [](void* Named) {
            const char* text = agnameof(Named);
            return std::string(text == nullptr ? "" : text);
        };
        if (Kind != AGEDGE)
            return name(Object);
        auto* edge = static_cast<Agedge_t*>(Object);
        return name(agtail(edge)) + " -> " + name(aghead(edge));
    };
    auto styleOf = [&](void* Object, int Kind, DiagramShape& Shape) {
        for (Agsym_t* sym = agnxtattr(graph.get(), Kind, nullptr); sym != nullptr;
             sym = agnxtattr(graph.get(), Kind, sym)) {
            const std::string name = sym->name;
            const std::string value = get(Object, sym->name);
            if (isOwnAttribute(name) || value.empty() ||
                value == (sym->defval ? sym->defval : ""))
                continue;
            if (const std::optional<std::string> why = droppedStyleAttribute(name, value)) {
                // The attribute is dropped whether or not the caller wants notes. The note shows
                // at most 40 bytes of the value.
                if (Dropped != nullptr)
                    Dropped->push_back(nameOf(Object, Kind) + ": " + name + "=\"" +
                                       value.substr(0, 40) + (value.size() > 40 ? "..." : "") +
                                       "\" dropped, " + *why);
                continue;
            }
            Shape.style[name] = value;
        }
    };
    auto nodeIndex = [](Agnode_t* Node) -> int {
        const std::string name = agnameof(Node);
        // A name such as "s12" gives 12. What follows the "s" is not checked here; a wrong or
        // repeated number is caught by the numbering check after the sort.
        if (name.size() < 2 || name[0] != 's')
            throw platform::Exception("its node " + name + " is not one of this system");
        return number(name.substr(1));
    };
    // The fields that item shapes and connectors both carry.
    auto common = [&](void* Object) {
        DiagramShape s;
        s.master = decode(get(Object, "vnmaster"));
        s.data1 = decode(get(Object, "vndata1"));
        s.data2 = decode(get(Object, "vndata2"));
        s.text = decode(get(Object, "vntext"));
        return s;
    };
    for (Agnode_t* node = agfstnode(graph.get()); node != nullptr;
         node = agnxtnode(graph.get(), node)) {
        DiagramShape s = common(node);
        s.data3 = decode(get(node, "vndata3"));
        s.objectID = number(get(node, "vnobject"));
        s.entryID = number(get(node, "vnentry"));
        s.parentObjectID = number(get(node, "vnparentobject"));
        s.parentEntryID = number(get(node, "vnparententry"));
        s.x = number(get(node, "vnx"));
        s.y = number(get(node, "vny"));
        styleOf(node, AGNODE, s);
        read.push_back({nodeIndex(node), std::move(s)});
    }
    // Following outgoing edges meets each edge once, at its tail; walking all edges of each node
    // would meet it at both ends.
    for (Agnode_t* node = agfstnode(graph.get()); node != nullptr;
         node = agnxtnode(graph.get(), node)) {
        for (Agedge_t* edge = agfstout(graph.get(), node); edge != nullptr;
             edge = agnxtout(graph.get(), edge)) {
            DiagramShape s = common(edge);
            s.begin = nodeIndex(agtail(edge));
            // A connector without vnparent counts as drawn from its parent.
            s.beginIsParent = get(edge, "vnparent") != "end";
            s.end = nodeIndex(aghead(edge));
            styleOf(edge, AGEDGE, s);
            read.push_back({number(get(edge, "vnindex")), std::move(s)});
        }
    }
    // The document's order says nothing about the shapes' order, as nodes and edges were read in
    // separate passes.
    std::sort(read.begin(), read.end(), [](const Read& a, const Read& b) { return a.index < b.index; });
    DiagramGraph answer;
    // Each index has to equal its position, which refuses gaps, repeats and negative numbers: 0,
    // 1, 1 fails at position 2. It also makes begin and end valid indexes, because both ends of an
    // edge are nodes read in the first pass.
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (read[i].index != static_cast<int>(i))
            throw platform::Exception("its shapes are not numbered from 0 without gaps");
        answer.shapes.push_back(std::move(read[i].shape));
    }
    for (const DiagramShape& s : answer.shapes) {
        if (s.isConnector() && (answer.shapes[s.begin].isConnector() || answer.shapes[s.end].isConnector()))
            throw platform::Exception("a connector of it does not join two shapes");
    }
    return answer;
}

} // namespace office
