/*
 * Turns a QueryDocument into the text of its file and back. Both directions depend on one fixed
 * line order: write() emits the lines through a single lambda, and read() takes them in the same
 * order from a Lines cursor, so a change to one needs the same change in the other. Free text
 * passes through encodeValue() on the way out and decodeValue() on the way in, which keeps TABs
 * and line ends inside a value apart from those of the format. The helpers for criteria, result
 * rows and track items each take their own lines from the shared cursor. A line that does not read
 * is thrown as "line N: ...", and load() adds the path to that.
 */
#include "QueryDocument.h"

#include "CriteriaRows.h"
#include "QueryResult.h"

#include <platform/AtomicFile.h>
#include <platform/Exception.h>
#include <platform/Text.h>

#include <string>

namespace query {

namespace {

constexpr const char* kLineEnd = "\n\r";

std::string boolean(bool value) {
    return value ? "-1" : "0";
}

// The lines of the bytes: LF CR, CR LF, LF and a lone CR each end one line, and
// a last line end adds no empty line.
std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t at = 0;
    // Each byte that is not a line end only moves the cursor; a line is copied out when its end is
    // met, so two equal end bytes in a row give an empty line between them.
    while (at < bytes.size()) {
        const char c = bytes[at];
        if (c != '\n' && c != '\r') {
            ++at;
            continue;
        }
        lines.emplace_back(bytes.substr(start, at - start));
        ++at;
        // Only a different second byte belongs to the same line end. "a", LF, CR, LF, CR, "b"
        // therefore gives "a", "" and "b", while LF LF counts as two ends.
        if (at < bytes.size() && (bytes[at] == '\n' || bytes[at] == '\r') && bytes[at] != c)
            ++at;
        start = at;
    }
    if (start < bytes.size())
        lines.emplace_back(bytes.substr(start));
    return lines;
}

// The pieces are views into the line, so the line must outlive them. "a TAB b TAB" and "a TAB b"
// both give two pieces, two TABs alone give two empty pieces, and an empty line gives none.
std::vector<std::string_view> splitAtTabs(std::string_view line) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos;
         tab = line.find('\t', start)) {
        pieces.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    // A last piece without its TAB is a value too; the TAB after the last field
    // leaves nothing behind it.
    if (start < line.size())
        pieces.push_back(line.substr(start));
    return pieces;
}

// A forward cursor over the lines of a document. The lines do not change after construction, so
// the references from peek() and take() stay valid as long as the object lives.
class Lines {
public:
    explicit Lines(std::string_view bytes) : m_lines(splitLines(bytes)) {
        // The whole text is checked before the first line is taken, so a bad byte near the end is
        // reported ahead of a wrong value further up.
        for (std::size_t i = 0; i < m_lines.size(); ++i)
            if (!platform::isValidUtf8(m_lines[i]) ||
                m_lines[i].find('\0') != std::string::npos)
                throw platform::Exception("line " + std::to_string(i + 1) +
                                          ": not UTF-8 text (binary bytes)");
    }

    bool atEnd() const { return m_next >= m_lines.size(); }
    // The number of the line take() answers next.
    std::size_t number() const { return m_next + 1; }
    const std::string& peek() const { return m_lines.at(m_next); }

    const std::string& take(const std::string& expected) {
        if (atEnd())
            fail("the document ends where " + expected + " was expected");
        return m_lines[m_next++];
    }
    std::int32_t integer(const std::string& expected) {
        const std::string& text = take(expected);
        // take() has already moved on, hence the minus one: after the third line is taken m_next
        // is 3 and number() answers 4.
        return parse(text, expected, number() - 1);
    }
    // Any number other than 0 reads as true, not just the "-1" that is written.
    bool boolean(const std::string& expected) { return integer(expected) != 0; }

    [[noreturn]] void fail(const std::string& what) const { failAt(number(), what); }
    [[noreturn]] static void failAt(std::size_t line, const std::string& what) {
        throw platform::Exception("line " + std::to_string(line) + ": " + what);
    }
    // Rewraps the platform's exception so that the message carries the line number and the text
    // that failed. As failAt() never returns, the catch branch needs no value.
    static std::int32_t parse(std::string_view text, const std::string& what, std::size_t line) {
        try {
            return platform::parseDecimal(text);
        } catch (const platform::Exception&) {
            failAt(line, what + " is not a number: '" + std::string(text) + "'");
        }
    }

private:
    std::vector<std::string> m_lines;
    std::size_t m_next = 0;
};

// The value comes last because it may hold commas, which encodeValue() leaves as they are.
std::string criteriaLine(const DocumentCriteriaRow& row) {
    return std::string(row.JoinedByAnd ? "-1" : "0") + "," + std::to_string(row.Attribute) + "," +
           std::to_string(row.Operator) + "," + encodeValue(row.Value);
}

// Turns a list position into a number from -1 to last. The empty field is answered before parsing,
// since a missing choice is allowed while other text must be a number.
int position(std::string_view field, int last, const std::string& what, std::size_t line) {
    if (field.empty())
        return -1;
    const std::int32_t value = Lines::parse(field, what, line);
    if (value < -1 || value > last)
        Lines::failAt(line, what + " " + std::to_string(value) + " is not between -1 and " +
                                std::to_string(last));
    return value;
}

// Cuts at the first three commas only. "-1,2,0,a,b" gives the join "-1", attribute 2, operator 0
// and the value "a,b"; the short line "0,3" gives attribute 3, operator -1 and an empty value.
DocumentCriteriaRow criteriaRow(const std::string& line, std::size_t number, const char* kind,
                                int lastAttribute) {
    std::string_view rest = line;
    std::string_view fields[3];
    bool present[3] = {false, false, false};
    for (int f = 0; f < 3; ++f) {
        const std::size_t comma = rest.find(',');
        present[f] = true;
        // With no comma left the length is npos, so the field takes all that remains of the line.
        fields[f] = rest.substr(0, comma);
        if (comma == std::string_view::npos) {
            rest = {};
            // The fields after the end of the line are missing: empty.
            for (int g = f + 1; g < 3; ++g)
                present[g] = false;
            break;
        }
        rest = rest.substr(comma + 1);
    }
    DocumentCriteriaRow row;
    const std::string what = std::string("the ") + kind + " row's";
    if (fields[0] == "-1")
        row.JoinedByAnd = true;
    else if (fields[0] != "0" && !fields[0].empty())
        Lines::failAt(number, what + " join '" + std::string(fields[0]) + "' is neither -1 nor 0");
    row.Attribute = present[1] ? position(fields[1], lastAttribute, what + " attribute", number) : -1;
    row.Operator = present[2] ? position(fields[2], kBlankOperator, what + " operator", number) : -1;
    row.Value = decodeValue(rest);
    return row;
}

// The count line holds the index of the last row: "2" announces three rows and "-1" none. A count
// larger than the file can satisfy ends in take() throwing.
std::vector<DocumentCriteriaRow> criteriaRows(Lines& lines, const char* kind, int lastAttribute) {
    const std::string count = std::string("the number of ") + kind + " rows";
    const std::int32_t last = lines.integer(count);
    if (last < -1)
        lines.failAt(lines.number() - 1, count + " " + std::to_string(last) + " is below -1");
    std::vector<DocumentCriteriaRow> rows;
    for (std::int32_t i = 0; i <= last; ++i) {
        // Read in a statement of its own before take(), because the order in which the arguments
        // of one call are evaluated is not fixed.
        const std::size_t number = lines.number();
        rows.push_back(criteriaRow(lines.take(std::string("a ") + kind + " row"), number, kind,
                                   lastAttribute));
    }
    return rows;
}

// Checks a row against the record's columns: the width must match exactly, and a field that is not
// a String column must be empty or a number. The values stay text; the parsed number is dropped.
std::vector<std::string> resultRow(const std::string& line, std::size_t number) {
    const std::vector<ResultColumn>& columns = resultColumns();
    const std::vector<std::string_view> pieces = splitAtTabs(line);
    if (pieces.size() != columns.size())
        Lines::failAt(number, "a result row has " + std::to_string(pieces.size()) + " fields, " +
                                  std::to_string(columns.size()) + " expected");
    std::vector<std::string> row;
    for (std::size_t c = 0; c < pieces.size(); ++c) {
        row.push_back(decodeValue(pieces[c]));
        if (columns[c].type != platform::FieldType::String && !row.back().empty())
            Lines::parse(row.back(), std::string("the result field ") + columns[c].field, number);
    }
    return row;
}

// Reads on to the track marker; false at the end of the file.
bool skipToTrack(Lines& lines) {
    while (!lines.atEnd())
        if (lines.take("") == QueryDocument::kTrackMarker)
            return true;
    return false;
}

// Identifiers left out at the end stay 0, so "1:2:3" fills the first three and leaves six zeros.
// Text behind a ninth colon is not read.
TQZItem itemOf(const std::string& line, std::size_t number) {
    std::int32_t ids[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::size_t start = 0;
    for (int i = 0; i < 9 && start <= line.size(); ++i) {
        const std::size_t colon = line.find(':', start);
        const std::string_view piece =
            std::string_view(line).substr(start, colon == std::string::npos ? std::string::npos
                                                                            : colon - start);
        ids[i] = Lines::parse(piece, "a track item's identifier", number);
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    // The constructor takes the entry before the statement.
    return TQZItem(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5], ids[6], ids[7], ids[8]);
}

// The caller has already taken the caption line, so reading goes on with the order label.
DocumentTrack track(Lines& lines, std::string caption) {
    DocumentTrack t;
    t.InCaption = decodeValue(caption);
    t.OrderLabel = decodeValue(lines.take("the order label"));
    t.IncludeRules = lines.boolean("the include rules option");
    t.Indent = lines.boolean("the indent option");
    // Only the first of an item's four lines is tested for being empty. An empty text or parent
    // text inside an item is therefore a value and does not end the list.
    while (!lines.atEnd() && !lines.peek().empty()) {
        DocumentTrackItem item;
        const std::size_t number = lines.number();
        item.Item = itemOf(lines.take("a track item"), number);
        item.Text = decodeValue(lines.take("a track item's text"));
        item.Level = lines.integer("a track item's level");
        item.ParentText = decodeValue(lines.take("a track item's parent text"));
        t.Items.push_back(std::move(item));
    }
    return t;
}

} // namespace

// The backslash is doubled as well, otherwise a value holding a backslash and a "t" would come
// back as a TAB. Working byte by byte is sound for UTF-8, whose multi-byte characters contain no
// ASCII bytes.
std::string encodeValue(std::string_view Value) {
    std::string text;
    text.reserve(Value.size());
    for (const char c : Value) {
        switch (c) {
        case '\t':
            text += "\\t";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\\':
            text += "\\\\";
            break;
        default:
            text += c;
        }
    }
    return text;
}

std::string decodeValue(std::string_view Line) {
    std::string text;
    text.reserve(Line.size());
    for (std::size_t i = 0; i < Line.size(); ++i) {
        const char c = Line[i];
        // A backslash at the very end sees a zero byte here, matches none of the four escapes and
        // is kept.
        const char next = i + 1 < Line.size() ? Line[i + 1] : '\0';
        if (c == '\\' && (next == 't' || next == 'r' || next == 'n' || next == '\\')) {
            text += next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : '\\';
            // Steps over the second character so that it is not read again: two backslashes and a
            // "t" become one backslash and a "t", not a backslash and a TAB.
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

// "/a/report.v1.vnq" gives "report". A name without a dot is kept whole, and one that begins with
// a dot gives the empty string.
std::string documentWindowName(const std::string& Path) {
    const std::size_t slash = Path.rfind('/');
    const std::string name = slash == std::string::npos ? Path : Path.substr(slash + 1);
    return name.substr(0, name.find('.'));
}

std::string QueryDocument::write() const {
    std::string text;
    const auto line = [&text](const std::string& value) { text += value + kLineEnd; };
    line(encodeValue(WindowName));
    line("");
    line("");
    line(encodeValue(Database));
    line(Statements ? "Statements" : "SQLReport");
    for (const std::vector<DocumentCriteriaRow>* rows : {&FindRows, &InRows}) {
        // The cast comes before the subtraction: an empty list must give -1, where the unsigned
        // size would wrap round.
        line(std::to_string(static_cast<int>(rows->size()) - 1));
        for (const DocumentCriteriaRow& row : *rows)
            line(criteriaLine(row));
    }
    line(std::to_string(static_cast<int>(SqlLines.size()) - 1));
    for (const std::string& sql : SqlLines)
        line(encodeValue(sql));
    line(boolean(CaseSensitive));
    line(boolean(CountHits));
    line(boolean(ResultPresent));
    if (ResultPresent) {
        std::string hidden;
        for (const std::string& title : HiddenColumns)
            hidden += (hidden.empty() ? "" : "\t") + encodeValue(title);
        line(hidden);
        // The TAB after every field, the last included, keeps an empty last field countable for
        // splitAtTabs(). It also keeps a row of empty fields from looking like the empty line that
        // ends the result.
        for (const std::vector<std::string>& row : ResultRows) {
            std::string fields;
            for (const std::string& field : row)
                fields += encodeValue(field) + "\t";
            line(fields);
        }
    }
    if (Track) {
        line(kTrackMarker);
        line(encodeValue(Track->InCaption));
        line(encodeValue(Track->OrderLabel));
        line(boolean(Track->IncludeRules));
        line(boolean(Track->Indent));
        for (const DocumentTrackItem& item : Track->Items) {
            line(item.Item.GetItemID());
            line(encodeValue(item.Text));
            line(std::to_string(item.Level));
            line(encodeValue(item.ParentText));
        }
    }
    return text;
}

// Fills a local document that is returned only when all lines have passed, so an exception leaves
// nothing half read behind.
QueryDocument QueryDocument::read(std::string_view Bytes) {
    Lines lines(Bytes);
    QueryDocument doc;
    doc.WindowName = decodeValue(lines.take("the window name"));
    lines.take("an empty line");
    lines.take("an empty line");
    doc.Database = decodeValue(lines.take("the database name"));
    doc.Statements = lines.take("the query type") == "Statements";
    // The highest valid position comes from the current attribute list, so shortening that list
    // makes documents with higher positions fail.
    doc.FindRows = criteriaRows(lines, "FIND", static_cast<int>(findAttributes().size()) - 1);
    doc.InRows = criteriaRows(lines, "IN", static_cast<int>(inAttributes().size()) - 1);
    const std::int32_t lastSql = lines.integer("the number of SQL lines");
    if (lastSql < -1)
        lines.failAt(lines.number() - 1, "the number of SQL lines is below -1");
    for (std::int32_t i = 0; i <= lastSql; ++i)
        doc.SqlLines.push_back(decodeValue(lines.take("an SQL line")));
    doc.CaseSensitive = lines.boolean("the case sensitive option");
    doc.CountHits = lines.boolean("the count hits option");
    doc.ResultPresent = lines.boolean("the result flag");
    bool trackFollows = false;
    if (doc.ResultPresent) {
        for (std::string_view title : splitAtTabs(lines.take("the hidden columns")))
            doc.HiddenColumns.push_back(decodeValue(title));
        // Peeks rather than takes, so that the track marker is still there for skipToTrack(). The
        // rows of an SQL report are stepped over without being checked.
        while (!lines.atEnd() && !lines.peek().empty() && lines.peek() != kTrackMarker) {
            const std::size_t number = lines.number();
            const std::string& row = lines.take("a result row");
            if (doc.Statements)
                doc.ResultRows.push_back(resultRow(row, number));
        }
    }
    // Runs with or without a result and passes over whatever lines lie before the marker. With no
    // marker Track stays unset.
    trackFollows = skipToTrack(lines);
    if (trackFollows && !lines.atEnd() && !lines.peek().empty())
        doc.Track = track(lines, lines.take("the IN box caption"));
    return doc;
}

void QueryDocument::save(const std::string& Path) const {
    platform::writeFileAtomically(Path, write());
}

QueryDocument QueryDocument::load(const std::string& Path) {
    // Outside the try block, so a failure to read the file keeps its own message and is not
    // rewritten below.
    const std::string bytes = platform::readWholeFile(Path);
    try {
        return read(bytes);
    } catch (const platform::Exception& failure) {
        // "line 7: ..." becomes "line 7 of PATH: ...".
        const std::string text = failure.message();
        // Messages from Lines begin with "line N:", so the first colon is the one behind the
        // number; colons in a quoted value come later and are left alone.
        const std::size_t colon = text.find(':');
        throw platform::Exception(text.substr(0, colon) + " of " + Path + text.substr(colon));
    }
}

} // namespace query
