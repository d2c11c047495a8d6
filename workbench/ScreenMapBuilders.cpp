/*
 * Turns the stored words of a screen definition into positioned fields. The builders share one
 * technique: k counts the words since the last marker word, and a value is recognised by its
 * distance from it. The VAG45 walk and the common BMS and FMT walk collect their fields in Fields,
 * which hides a field that stayed without text, and there a zero in top, left or width means not
 * yet set. The NAT walk counts screen lines itself and settles each width when the next field
 * opens. Words must arrive in source order, as nothing is sorted here.
 */
#include "ScreenMapBuilders.h"

#include <platform/Exception.h>
#include <platform/Text.h>

namespace workbench {

namespace {

constexpr std::int32_t kVariableDeclaration = 437;
constexpr std::int32_t kStringWord = 400;
constexpr std::int32_t kMacroEnd = 12;
constexpr int kLine = 20;
constexpr int kColumn = 10;
constexpr std::size_t kKeepOut = 10000; // k while a picture string is to stay out of the text

// Lets the exception of parseDecimal pass on to the caller of the builder, for places where the
// word must be a number; the function below is for places where other words can stand too.
int numberOrFail(const std::string& text) { return platform::parseDecimal(text); }

std::optional<int> number(const std::string& text) {
    try {
        return platform::parseDecimal(text);
    } catch (const platform::Exception&) {
        return std::nullopt;
    }
}

// The fields of a walk: a new field hides its predecessor when that stayed empty.
class Fields {
public:
    // The reference is good only until the next start, which may move the fields in memory.
    MapField& start() {
        hideEmptyLast();
        m_fields.emplace_back();
        return m_fields.back();
    }
    bool any() const { return !m_fields.empty(); }
    MapField& last() { return m_fields.back(); }
    std::vector<MapField> finish() {
        hideEmptyLast();
        return std::move(m_fields);
    }

private:
    void hideEmptyLast() {
        if (!m_fields.empty() && m_fields.back().text.empty())
            m_fields.back().visible = false;
    }
    std::vector<MapField> m_fields;
};

// BMS and FMT share one walk; they differ in their words and how a string joins.
struct MacroDialect {
    const char* start;
    std::vector<std::string> keywords; // set k to 0
    const char* keepOut;               // sets k to kKeepOut
    bool fmt;
};

// k is 0 at a keyword and grows by one with each step. For POS = ( 5 , 10 the 5 comes at k 3 and
// the 10 at k 5, giving top 100 and left 100; for LENGTH = 8 the 8 comes at k 2, giving width 80.
// A string that none of these positions claims is taken as text while k is below kKeepOut.
std::vector<MapField> buildMacros(const std::vector<MapWord>& words, const MacroDialect& d) {
    Fields fields;
    std::string label;
    std::size_t k = 0;
    for (std::size_t i = 0; i < words.size();) {
        const MapWord& w = words[i];
        if (w.type == kVariableDeclaration) {
            label = w.word;
        } else {
            if (w.word == d.start) {
                MapField& field = fields.start();
                k = 0;
                if (!label.empty()) {
                    field.text = label;
                    field.hint = label;
                    field.showHint = true;
                }
                label.clear();
            }
            for (const std::string& keyword : d.keywords)
                if (w.word == keyword)
                    k = 0;
            // From here k only grows, so it matches no position and admits no string until a
            // keyword or a new field sets it back to 0.
            if (w.word == d.keepOut)
                k = kKeepOut;
            if (fields.any()) {
                MapField& field = fields.last();
                if (field.top == 0 && k == 3) {
                    field.top = numberOrFail(w.word) * kLine;
                } else if (field.left == 0 && k == 5) {
                    field.left = numberOrFail(w.word) * kColumn;
                } else if (field.width == 0 && k == 2) {
                    // The opening parenthesis after POS also comes at k 2, so a word that is no
                    // number is passed over instead of failing.
                    if (std::optional<int> value = number(w.word))
                        field.width = *value * kColumn;
                } else if (k < kKeepOut && w.type == kStringWord) {
                    if (field.hint.empty())
                        field.literal = true;
                    // A string replaces the declared name as text, while the hint keeps the name;
                    // a second string is added to the first.
                    if (field.text == field.hint)
                        field.text.clear();
                    for (; i < words.size() && words[i].type == kStringWord; ++i) {
                        const std::string& part = words[i].word;
                        if (part == "'")
                            continue;
                        // In FMT a one-character part below 'A', such as a digit or a colon, is
                        // attached without a blank: NAME and : give ' NAME:', and with no width
                        // set these six characters make the field 60 wide. Other parts get a blank
                        // in front, the first one included.
                        const bool joins = d.fmt && part.size() == 1 &&
                                           static_cast<unsigned char>(part[0]) < 'A';
                        field.text += (joins ? "" : " ") + part;
                    }
                    if (d.fmt && field.width == 0)
                        field.width = static_cast<int>(field.text.size()) * kColumn;
                    // Now on the first word after the string, which the step passes over.
                }
            }
        }
        ++i;
        ++k;
        if (i >= words.size())
            break;
        const MapWord& next = words[i];
        if (!d.fmt && next.type == kMacroEnd)
            break;
        // A DEV ends the walk only once a field exists, so the one that precedes the fields does
        // not stop it.
        if (d.fmt && (next.word == "FMTEND" || next.word == "MSGEND" ||
                      (fields.any() && next.word == "DEV" && next.wordID == 2000)))
            break;
    }
    return fields.finish();
}

} // namespace

// Values at k 2 are not matched to their keyword: they fill top, left, width and text in that
// order, so the source must give row, column, bytes and name in this sequence. With row = 3 the
// top becomes 60. Only row opens a field.
std::vector<MapField> VAG45_BuildForm(const std::vector<MapWord>& words, const StatementRow& row) {
    Fields fields;
    std::size_t k = 0;
    for (std::size_t i = 0; i < words.size(); ++i, ++k) {
        const MapWord& w = words[i];
        // The plug-ins store words upper-cased; the keywords are lower case.
        const std::string word = platform::lowerCase(w.word);
        if (word == "row" || word == "column" || word == "bytes" || word == "name") {
            if (word == "row")
                fields.start();
            k = 0;
            continue;
        }
        if (!fields.any())
            continue;
        MapField& field = fields.last();
        if (k == 2) {
            if (field.top == 0)
                field.top = numberOrFail(w.word) * kLine;
            else if (field.left == 0)
                field.left = numberOrFail(w.word) * kColumn;
            else if (field.width == 0)
                field.width = numberOrFail(w.word) * kColumn;
            else if (field.text.empty()) {
                field.text = w.word;
                field.hint = w.word;
                field.showHint = true;
            }
        } else if (k == 3 && field.text.empty() && w.word == ".") {
            // A period right after a value, with no name given yet, marks a constant. Its text is
            // the source row of the statement without the first character; if the row is missing,
            // the text stays empty.
            field.literal = true;
            if (std::optional<std::string> line = row(w.statement)) {
                std::string_view text = platform::trim(*line);
                if (!text.empty())
                    text.remove_prefix(1);
                field.text = std::string(platform::trim(text));
            }
            // The rest of the statement, and the first word of the next one.
            while (i + 1 < words.size() && words[i + 1].statement == w.statement)
                ++i;
            ++i;
        }
    }
    return fields.finish();
}

std::vector<MapField> BMS_BuildForm(const std::vector<MapWord>& words) {
    return buildMacros(words, {"DFHMDF", {"POS", "LENGTH", "INITIAL"}, "PICOUT", false});
}

std::vector<MapField> FMT_BuildForm(const std::vector<MapWord>& words) {
    return buildMacros(words, {"DFLD", {"POS", "LTH"}, "F24", true});
}

// Nothing is read until a statement begins with FORMAT, which sets line to 1; each / outside a
// string then moves one line down. A word such as 10T at the start of a statement or right after a
// / opens a field at left 100, and the word after it, at k 1, supplies the text.
std::vector<MapField> NAT_BuildForm(const std::vector<MapWord>& words, const ShowError& error) {
    std::vector<MapField> fields;
    int line = 0;
    bool afterSlash = false;
    std::size_t k = 0;
    std::size_t i = 0;
    bool examineNext = false; // a literal left the walk on the word after it
    while (i < words.size()) {
        const MapWord& w = words[i];
        const std::string upper = platform::upperCase(w.word);
        if (line == 0) {
            if (upper == "FORMAT" && w.wordID == 1000) {
                line = 1;
                afterSlash = false;
            }
        } else if (w.word == "/" && w.type != kStringWord) {
            ++line;
            afterSlash = true;
        } else if (upper.size() >= 2 && upper.size() <= 4 && upper.back() == 'T' &&
                   upper != "SET" && (w.wordID == 1000 || afterSlash)) {
            std::optional<int> column = number(upper.substr(0, upper.size() - 1));
            if (!column) {
                error("Error: " + w.word);
            } else {
                // The width of a field is settled when the next one opens, so that the two do not
                // overlap. Ten characters at column 5 take 120 from left 50; if 15T follows on the
                // same line, they are cut to 100. A result of 12 or less becomes 16.
                if (!fields.empty()) {
                    MapField& previous = fields.back();
                    if (!previous.text.empty()) {
                        previous.width = static_cast<int>(previous.text.size()) * 12;
                        if (previous.top == line * kLine &&
                            previous.left + previous.width > *column * kColumn)
                            previous.width = *column * kColumn - previous.left;
                        if (previous.width <= 12)
                            previous.width = 16;
                    } else {
                        previous.visible = false;
                    }
                }
                MapField field;
                field.left = *column * kColumn;
                field.top = line * kLine;
                field.width = 20;
                fields.push_back(field);
                k = 0;
            }
            afterSlash = false;
        } else if (!fields.empty() && fields.back().text.empty() && k == 1) {
            MapField& field = fields.back();
            if (w.word == "'") {
                field.literal = true;
                ++i;
                for (; i < words.size() && words[i].type == kStringWord; ++i) {
                    if (words[i].word == "'")
                        continue;
                    field.text += (field.text.empty() ? "" : " ") + words[i].word;
                }
                // A single character followed by a parenthesis is repeated: '-' (20) becomes
                // twenty dashes, and a negative count leaves no text. The walk is left on the word
                // after the count.
                if (field.text.size() == 1 && i + 1 < words.size() && words[i].word == "(") {
                    if (std::optional<int> count = number(words[i + 1].word))
                        field.text = std::string(static_cast<std::size_t>(std::max(*count, 0)),
                                                 field.text[0]);
                    i += 2;
                }
                examineNext = true;
            } else {
                std::size_t name = i;
                if (words[name].word == "*" && name + 1 < words.size())
                    ++name;
                field.text = words[name].word;
                // Of a qualified name, only the part after the period is shown.
                if (name + 2 < words.size() && words[name + 1].word == ".") {
                    name += 2;
                    field.text = words[name].word;
                    i = name; // the step goes on with the word after the name
                } else if (name + 1 < words.size() &&
                           words[name + 1].statement == words[name].statement &&
                           words[name + 1].word != "/") {
                    // The word after a plain name (its attribute list) is passed
                    // over, but never a line break or the next statement, which
                    // would lose a field or put the rest on the wrong line.
                    i = name + 1;
                } else {
                    i = name;
                }
                field.hint = field.text;
                field.showHint = true;
            }
        } else if (!fields.empty()) {
            afterSlash = false;
        }
        if (examineNext)
            examineNext = false;
        else
            ++i;
        ++k;
        if (i < words.size() && platform::upperCase(words[i].word) == "INCDIC")
            break;
    }
    // The last field has no successor to avoid, so its width is not cut, and it is reckoned at 10
    // for each character instead of 12.
    if (!fields.empty()) {
        MapField& last = fields.back();
        if (!last.text.empty())
            last.width = static_cast<int>(last.text.size()) * kColumn;
        else
            last.visible = false;
    }
    return fields;
}

} // namespace workbench
