/*
 * Translates a NATURAL object, given as stored words, into the rows of a COBOL program.
 * NaturalToCobol writes the head and the empty divisions, then fills the data division from the
 * object's own words, with m_workingStorage as the row after which the next one goes. For an
 * entry, EntryTranslation walks the words forward: applyRule picks a rule by word type or keyword
 * and collects m_text, which endStatement turns into a row. Rows, warnings and the stack of open
 * FOR loops are shared between entries, so these are translated in order and after AddSkeleton.
 */
#include "NaturalToCobol.h"

#include <platform/Exception.h>
#include <platform/Text.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace measure {

namespace {

using namespace wordtype;

// The same number marks the first word of a statement and, as an EntryID, the main body of the
// object.
constexpr std::int32_t kFirstWord = 1000;

const std::string kBoxLine =
    "+ + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + + +";
const std::string kBoxText =
    "+ Source translated from Natural to Cobol by Veltrane v2.2.2.10       +";
// AddSkeleton passes these texts without the leading blank, but indexOf compares whole stored
// rows, so the blank has to be here.
const std::string kLinkageRow = " LINKAGE SECTION.";
const std::string kProcedureRow = " PROCEDURE DIVISION.";

// A statement that opens with one of these types gets no period and moves out one level, see
// run().
bool isBlockWord(std::int32_t type) {
    return type == 147 || type == 170 || type == 173 || type == 174 || type == 175 ||
           type == 99011 || type == 99012;
}

// The value of a whole number that fits the 32 bits COBOL sizes are read in;
// nothing for any other text, a longer number included.
std::optional<std::int32_t> wholeNumber(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    // A sign only in front; from_chars reads "-" but not "+".
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    std::int32_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The error test comes first: for "+" alone begin equals end and *begin must not be read. The
    // last test refuses "+-5", which from_chars would take as -5 once the plus is passed.
    if (error != std::errc() || stop != end || (begin != text.data() && *begin == '-'))
        return std::nullopt;
    return value;
}

// The string that starts after an opening quote, closed again: " 'text'" for a
// single quote, with double quotes when the line holds only those; whole when
// the line closes no quote and Whole is set, else nothing.
std::string quotedFrom(const std::string& rest, bool whole) {
    const std::size_t single = rest.find('\'');
    if (single != std::string::npos)
        return " '" + rest.substr(0, single) + "'";
    const std::size_t dbl = rest.find('"');
    if (dbl != std::string::npos)
        return " \"" + rest.substr(0, dbl) + "\"";
    return whole ? rest : std::string();
}

} // namespace

// Builds one data description, clause by clause: level, name, PIC, OCCURS, VALUE. Level 1, name X,
// format A10, bounds 1:5 and Init "VALUE 'Q'" give "01 X PIC X(10) OCCURS 5 VALUE 'Q'.". Without a
// format there is no PIC and the bounds are not read.
std::string DataItemText(const std::string& Level, const std::string& Name,
                         const std::string& Format, const std::string& Bounds,
                         const std::string& Init) {
    const std::int32_t level = platform::parseDecimal(Level);
    // Levels are written as two digits, as the compiler reads them.
    std::string text = (level >= 0 && level < 10 ? "0" : "") + std::to_string(level) + " " + Name;
    if (!Format.empty()) {
        // A format of one character, such as "A", has length 1. A length that is no whole number
        // stays visible between question marks: "N7.2" gives PIC 9(?N7.2?).
        std::string length;
        if (platform::characterCount(Format) == 1)
            length = "1";
        else if (const auto value = wholeNumber(Format.substr(1)))
            length = std::to_string(*value);
        else
            length = "?" + Format + "?";
        switch (Format[0]) {
        case 'A':
        case 'C':
            text += " PIC X(" + length + ")";
            break;
        case 'B':
            text += " PIC X";
            break;
        case 'I':
            text += " PIC 9(" + length + ") COMP";
            break;
        case 'N':
            text += " PIC 9(" + length + ")";
            break;
        default:
            text += " PIC ?(" + length + ")";
        }
        const std::size_t colon = Bounds.find(':');
        if (colon != std::string::npos) {
            const std::string lower = Bounds.substr(0, colon);
            const std::string upper = Bounds.substr(colon + 1);
            const auto first = wholeNumber(lower);
            const auto last = wholeNumber(upper);
            // Both bounds are elements, so 1:10 gives 10 and 0:4 gives 5. The sum is done in 64
            // bits because the span of two 32-bit numbers may not fit in 32.
            if (first && last)
                text += " OCCURS " + std::to_string(std::int64_t(*last) - *first + 1);
            else
                text += " OCCURS ?" + upper + "?" + lower;
        }
    }
    text += Init.empty() ? "." : " " + Init + ".";
    return text;
}

NaturalToCobol::NaturalToCobol(StatementTextReader GetRow) : m_getRow(std::move(GetRow)) {}

// The order matters: AddLeadingComments finds the statement where the data starts, and AddSkeleton
// sets the insert position AddDataDivision works from and empties the loops the entries share. The
// caller gets a copy of the rows; the next call clears the member.
CobolRows NaturalToCobol::Translate(const NaturalObject& Object) {
    m_rows.clear();
    AddHead(Object.ObjectName);
    const std::int32_t dataStart = AddLeadingComments(Object.OwnWords);
    AddSkeleton();
    AddDataDivision(Object.OwnWords, dataStart);
    for (const NaturalEntry& entry : Object.Entries)
        AddEntry(entry);
    return m_rows;
}

void NaturalToCobol::AddHead(const std::string& ObjectName) {
    m_objectName = ObjectName;
    AddCobolRow(m_rows, "IDENTIFICATION DIVISION.", 0, 0, false, -1, true);
    AddCobolRow(m_rows, "PROGRAM-ID.     " + ObjectName + ".", 0, 0, false, -1, true);
    AddCobolRow(m_rows, "", 0, 0, false, -1, true);
    AddCobolRow(m_rows, kBoxLine, 0, 0, true, -1, true);
    AddCobolRow(m_rows, kBoxText, 0, 0, true, -1, true);
    AddCobolRow(m_rows, kBoxLine, 0, 0, true, -1, true);
    AddCobolRow(m_rows, "", 0, 0, false, -1, true);
}

// Writes the comments that open a statement, until a statement of another kind follows a comment
// text, and returns that statement's ID. With comments in statements 10 and 20 and code in 30 it
// returns 30. When there is no such statement it returns 0, which lets AddDataDivision begin at
// the first word.
std::int32_t NaturalToCobol::AddLeadingComments(const GenerateWords& OwnWords) {
    std::string lastComment;
    for (const GenerateWord& word : OwnWords) {
        if (word.WordID != kFirstWord)
            continue;
        if (word.WordType == CommentWord) {
            // One byte past the start of the word, so the character that opens the comment is not
            // copied.
            lastComment = m_getRow(word.StatementID, word.PosID + 1);
            AddCobolRow(m_rows, lastComment, 0, 0, true, -1, true);
        } else if (!lastComment.empty()) {
            return word.StatementID;
        }
    }
    return 0;
}

void NaturalToCobol::AddSkeleton() {
    for (const char* row : {"ENVIRONMENT DIVISION.", "DATA DIVISION.", "WORKING-STORAGE SECTION.",
                            "", "LINKAGE SECTION.", "PROCEDURE DIVISION."})
        AddCobolRow(m_rows, row, 0, 0, false, -1, true);
    // The empty row above LINKAGE SECTION; data rows go in after it. The previous level "0"
    // differs from "1", so the first level 1 item gets a blank row before it.
    m_workingStorage = indexOf(kLinkageRow) - 1;
    m_previousLevel = "0";
    m_previousName.clear();
    m_skippingView = false;
    m_sqlcaWritten = false;
    m_loops.clear();
}

// Gives the number of rows when none matches, so callers that subtract one would land on the last
// row. They count on the skeleton being there.
std::int32_t NaturalToCobol::indexOf(const std::string& row) const {
    const auto found = std::find(m_rows.begin(), m_rows.end(), row);
    return static_cast<std::int32_t>(found - m_rows.begin());
}

std::int32_t NaturalToCobol::linkagePoint() const {
    return indexOf(kProcedureRow) - 1;
}

// The position returned becomes the next insert position, so rows of successive calls keep the
// order of the calls.
void NaturalToCobol::addAtWorkingStorage(const std::string& text, std::int32_t level,
                                         bool comment) {
    m_workingStorage = AddCobolRow(m_rows, text, level, 0, comment, m_workingStorage, true);
}

// Comment rows directly above the insert position go with the GLOBAL statement to the end of the
// LINKAGE SECTION. With m_workingStorage at 20 and comments in rows 19 and 20, first stops at 18
// and rows 19 to 20 move; with no comment there the range is empty.
void NaturalToCobol::globalUsing(const std::string& areaName) {
    std::int32_t first = m_workingStorage;
    while (first >= 0 && !m_rows[static_cast<std::size_t>(first)].empty() &&
           m_rows[static_cast<std::size_t>(first)][0] == '*')
        --first;
    ++first;
    std::vector<std::string> comments(m_rows.begin() + first,
                                      m_rows.begin() + m_workingStorage + 1);
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + m_workingStorage + 1);
    // Looked up only after the erase, which shifts the rows below it.
    std::int32_t at = linkagePoint();
    for (std::string& comment : comments) {
        m_rows.insert(m_rows.begin() + at + 1, std::move(comment));
        ++at;
    }
    at = AddCobolRow(m_rows, "COPY " + areaName + ".", 1, 0, false, at, true);
    AddCobolRow(m_rows, "", 1, 0, false, at, true);
    // The erase has moved the rows m_workingStorage pointed to, so the position is found again.
    // The rows just added lie below the heading and do not affect it.
    m_workingStorage = indexOf(kLinkageRow) - 1;
}

// Writes the SQLCA include once for the object and one include for each view. The included text
// stands for the view's fields, so m_skippingView keeps those out until the next level 1.
void NaturalToCobol::view(const std::string& fileName) {
    if (!m_sqlcaWritten) {
        addAtWorkingStorage("", 1);
        addAtWorkingStorage("01 FILLER PIC X(12)  VALUE 'SQLCA'.", 1);
        addAtWorkingStorage("EXEC SQL INCLUDE SQLCA END-EXEC.", 1);
        addAtWorkingStorage("", 1);
        m_sqlcaWritten = true;
    }
    addAtWorkingStorage("", 1);
    addAtWorkingStorage("01 FILLER PIC X(12)  VALUE '" + fileName + "'.", 1);
    addAtWorkingStorage("EXEC SQL INCLUDE " + fileName + " END-EXEC.", 1);
    addAtWorkingStorage("", 1);
    m_skippingView = true;
}

// Writes what one statement has collected: an item with its comment above it or, without a name,
// the comment alone. While a view is skipped, a nameless statement leaves its comment pending; a
// following level 1 releases it to be written, a deeper level drops it.
void NaturalToCobol::endDataStatement(DataItem& item) {
    if (item.Name.empty()) {
        if (item.CommentPending && !m_skippingView) {
            if (item.Trailing) {
                // A comment behind code goes above the row already written. With m_workingStorage
                // at 20 it is placed after row 19 and pushes the old row to 21, hence the
                // increment.
                AddCobolRow(m_rows, item.Comment, 0, 0, true, m_workingStorage - 1, true);
                ++m_workingStorage;
            } else {
                addAtWorkingStorage(item.Comment, 0, true);
            }
            item.CommentPending = false;
            item.Comment.clear();
        }
        return;
    }
    const std::string text = DataItemText(item.Level, item.Name, item.Format, item.Bounds, item.Init);
    const std::int32_t level = platform::parseDecimal(item.Level);
    // Sets off a level 1 item that follows another level: levels 1, 2, 1 get a blank row before
    // both ones, levels 1, 1 only before the first.
    if (level == 1 && item.Level != m_previousLevel)
        addAtWorkingStorage("", 1);
    if (item.CommentPending)
        addAtWorkingStorage(item.Comment, item.Trailing ? level : 0, true);
    addAtWorkingStorage(text, level);
    m_previousLevel = item.Level;
    m_previousName = item.Name;
    // A fresh item, so that format, bounds and value do not pass to the next name.
    item = DataItem{};
}

// Each word fills one part of the item, and a higher StatementID on the next word, or the end of
// the words, closes the statement. The words must therefore come in ascending StatementID.
void NaturalToCobol::AddDataDivision(const GenerateWords& OwnWords, std::int32_t DataStart) {
    std::size_t i = 0;
    while (i < OwnWords.size() && OwnWords[i].StatementID < DataStart)
        ++i;
    DataItem item;
    if (i >= OwnWords.size()) {
        addAtWorkingStorage("", 0);
        return;
    }
    std::int32_t current = OwnWords[i].StatementID;
    // Steps to the next word, or returns null and stays on the last one. It does not stop at the
    // end of a statement.
    const auto take = [&]() -> const GenerateWord* {
        if (i + 1 >= OwnWords.size())
            return nullptr;
        return &OwnWords[++i];
    };
    while (i < OwnWords.size()) {
        const GenerateWord& word = OwnWords[i];
        const std::string upper = platform::upperCase(word.Word);
        const bool comment = word.WordType == CommentWord;
        // Types are tested before keywords, so a declared name spelled VIEW or GLOBAL is not taken
        // for the keyword.
        if (word.WordType == LevelNumber) {
            item.Level = word.Word;
            if (word.Word == "1") {
                m_skippingView = false;
            } else {
                // A named item overwrites this in endDataStatement. Inside a skipped view it stays
                // "1", so the next level 1 item adds no second blank row to the one view() ended
                // with.
                m_previousLevel = "1";
                if (m_skippingView) {
                    item.CommentPending = false;
                    item.Comment.clear();
                }
            }
        } else if (word.WordType == DeclaredName) {
            // Without a name endDataStatement writes no row for the field, which is how the fields
            // of a view are left out.
            item.Name = m_skippingView ? std::string() : word.Word;
        } else if (word.WordType == ArrayBounds) {
            item.Bounds = word.Word;
        } else if (word.WordType == FieldFormat) {
            item.Format = word.Word;
        } else if (!comment && upper == "GLOBAL") {
            take();
            if (const GenerateWord* name = take())
                globalUsing(name->Word);
        } else if (word.WordType == DataAreaName) {
            addAtWorkingStorage("COPY " + word.Word + ".", 1);
        } else if (!comment && upper == "VIEW") {
            take();
            const GenerateWord* file = take();
            view(file != nullptr ? file->Word : std::string("?"));
            // Level and name came before the keyword; clearing them keeps the view from also being
            // written as an item.
            item.Level.clear();
            item.Name.clear();
        } else if (!comment && upper == "REDEFINE") {
            // Taking the redefined name here keeps it out of item.Name.
            if (const GenerateWord* redefined = take();
                redefined != nullptr && redefined->Word == m_previousName) {
                item.Bounds.clear();
                item.Format.clear();
            }
        } else if (comment) {
            if (!item.CommentPending) {
                item.Comment = m_getRow(word.StatementID, word.PosID + 1);
                item.CommentPending = true;
                item.Trailing = word.WordID > kFirstWord;
            }
        } else if (upper == "INIT") {
            take();
            if (const GenerateWord* value = take()) {
                // For INIT <5> the first take passes "<", the line is read from "5" on and cut at
                // ">", giving "VALUE 5". The stored words are upper case; the line keeps the case
                // of a text value.
                const std::string rest = m_getRow(value->StatementID, value->PosID);
                const std::size_t close = rest.find('>');
                item.Init = "VALUE " + (close == std::string::npos ? std::string()
                                                                  : rest.substr(0, close));
            }
        }
        ++i;
        if (i >= OwnWords.size() || OwnWords[i].StatementID > current) {
            endDataStatement(item);
            if (i < OwnWords.size())
                current = OwnWords[i].StatementID;
        }
    }
    addAtWorkingStorage("", 0);
}

namespace {

// The translation state of one entry; the rows and the loops are the object's.
class EntryTranslation {
public:
    // Holds references only, so what is passed must outlive the object.
    EntryTranslation(CobolRows& rows, std::vector<std::string>& warnings,
                     std::vector<std::pair<std::string, std::string>>& loops,
                     const StatementTextReader& getRow, const NaturalEntry& entry)
        : m_rows(rows), m_warnings(warnings), m_loops(loops), m_getRow(getRow), m_entry(entry),
          m_words(entry.Words) {}

    void run();

private:
    void addRow(const std::string& text, std::int32_t level, bool comment = false) {
        addRow(text, level, comment, m_noPeriod);
    }
    // Rows line up one after another because m_insert follows the last one. m_added tells
    // continuation() that this entry has a row of its own to reopen.
    void addRow(const std::string& text, std::int32_t level, bool comment, bool noPeriod) {
        m_insert = AddCobolRow(m_rows, text, level, m_base, comment, m_insert, noPeriod);
        m_added = true;
    }
    // Returns null at the last word and stays there. It can run into the next statement, so a rule
    // that must not swallow that word compares StatementID and steps m_i back.
    const GenerateWord* take() {
        if (m_i + 1 >= m_words.size())
            return nullptr;
        return &m_words[++m_i];
    }
    // The end of the words counts as later, so a false answer also proves that there is a word at
    // index.
    bool laterStatement(std::size_t index) const {
        return index >= m_words.size() || m_words[index].StatementID > m_current;
    }
    void applyRule();
    void dataAreaCall(const GenerateWord& word);
    void forLoop();
    void endFor();
    void continuation(const GenerateWord& word);
    void join(const GenerateWord& word);
    void endStatement();

    CobolRows& m_rows;
    std::vector<std::string>& m_warnings;
    std::vector<std::pair<std::string, std::string>>& m_loops; // variable and step
    const StatementTextReader& m_getRow;
    const NaturalEntry& m_entry;
    const GenerateWords& m_words;

    std::size_t m_i = 0;
    std::int32_t m_current = 0;
    std::int32_t m_insert = -1;
    bool m_added = false;
    std::string m_text;
    std::int32_t m_level = 1;
    // Passed along with each row's level. Blocks such as DECIDE or SELECT change it at their start
    // and change it back at their end, so the two sides must stay balanced.
    std::int32_t m_base = 1;
    std::int32_t m_outdent = 0;
    bool m_noPeriod = false;
    // Set when a rule has written its rows itself or the statement gets none: its other words are
    // passed over, and m_text and the comment are dropped.
    bool m_skip = false;
    // These outlast a statement: m_sql holds from SELECT to UR and from FIND to FOUND.
    bool m_sql = false, m_into = false, m_where = false;
    bool m_decideFor = false, m_evaluate = false;
    std::int32_t m_previousType = -1;
    std::string m_previousWord;
    std::int32_t m_continuationColumn = 0;
    std::string m_comment;
    bool m_commentPending = false, m_trailing = false;
};

// The main body starts at level 1 under PROCEDURE DIVISION; another entry first gets a blank row
// and its own SECTION heading. An entry without words ends there.
void EntryTranslation::run() {
    const bool mainBody = m_entry.EntryID == kFirstWord;
    m_level = m_base = mainBody ? 1 : 2;
    if (mainBody) {
        m_insert = -1;
    } else {
        addRow(" ", 2, false, true);
        addRow(m_entry.EntryName + " SECTION.", 2, false, true);
    }
    if (m_words.empty())
        return;
    m_current = m_words.front().StatementID;
    while (m_i < m_words.size()) {
        const GenerateWord& first = m_words[m_i];
        if (first.WordID == kFirstWord) {
            m_level = first.SectionLevel;
            if (isBlockWord(first.WordType)) {
                m_noPeriod = true;
                m_outdent = 1;
            }
            if (platform::upperCase(first.Word) == "COMPUTE")
                m_outdent = 1;
        }
        // Updated before the rule runs. Variables between INTO and FROM are written as host
        // variables with a colon, and so is a variable compared after WHERE.
        if (m_sql) {
            const std::string upper = platform::upperCase(first.Word);
            if (upper == "INTO") {
                m_into = true;
            } else if (upper == "FROM") {
                m_into = false;
            } else if (upper == "WHERE") {
                m_into = false;
                m_where = true;
            }
        }
        if (m_skip)
            m_text.clear();
        else
            applyRule();
        // A rule may take several words, so the last one reached counts as the previous word.
        // Comments and SQL words leave the former one in place.
        const GenerateWord& reached = m_words[m_i];
        if (!m_sql && reached.WordType != CommentWord) {
            m_previousType = reached.WordType;
            m_previousWord = platform::upperCase(reached.Word);
            // One column before the variable, for a comma. In "DISPLAY NAME" this is 12 - 4 - 1 =
            // 7: continuation() writes 7 blanks and the comma, and the next variable starts right
            // below NAME.
            if (reached.WordType == VariableUse)
                m_continuationColumn =
                    static_cast<std::int32_t>(m_text.size()) -
                    static_cast<std::int32_t>(reached.Word.size()) - 1;
        }
        ++m_i;
        if (laterStatement(m_i))
            endStatement();
    }
}

void EntryTranslation::endStatement() {
    const GenerateWord* next = m_i < m_words.size() ? &m_words[m_i] : nullptr;
    if (!m_skip && !m_text.empty()) {
        // A jump of more than 500 in StatementID ends the chance of a continuation: from 1000 to
        // 2000 the previous word is forgotten, from 1000 to 1010 a variable may still carry on the
        // list.
        if (next != nullptr && next->StatementID - m_current > 500 &&
            next->WordType != CommentWord) {
            m_previousType = -1;
            m_previousWord.clear();
            m_continuationColumn = 0;
        }
        addRow(m_text, m_level - m_outdent);
    }
    if (!m_skip && m_commentPending) {
        // The comment goes above the statement's last row, which moves down by one, so m_insert
        // moves with it. With no row position yet it is added like any other row.
        if (m_trailing && m_insert >= 0) {
            AddCobolRow(m_rows, m_comment, m_level, m_base, true, m_insert - 1, true);
            ++m_insert;
        } else {
            addRow(m_comment, m_base, true, true);
        }
    }
    m_text.clear();
    m_comment.clear();
    m_commentPending = false;
    // Only the state of the statement is cleared. m_base and the SQL and DECIDE flags belong to
    // blocks that run over several statements.
    m_skip = m_noPeriod = false;
    m_outdent = 0;
    if (next != nullptr)
        m_current = next->StatementID;
}

// The first rule that matches wins, so the order of the tests counts: comments come first, or
// their text could be read as a keyword, and words without a rule of their own end in join().
// Rules either extend m_text, replace it, or write rows and set m_skip.
void EntryTranslation::applyRule() {
    const GenerateWord& word = m_words[m_i];
    const std::string upper = platform::upperCase(word.Word);
    const std::int32_t type = word.WordType;
    if (type == CommentWord) {
        if (!m_commentPending) {
            m_comment = m_getRow(word.StatementID, word.PosID + 1);
            m_commentPending = true;
            m_trailing = word.WordID > kFirstWord;
        }
    } else if (type == SubroutineName) {
        // run() has already written the heading from EntryName.
        m_skip = true;
    } else if (upper == "WINDOW") {
        addRow(" DEFINE WINDOW no yet described to VN code generator *", m_level, true);
        m_skip = true;
    } else if (upper == "AUTO" || upper == "BASE" || upper == "TITLE" || upper == "FRAMED") {
        m_skip = true;
    } else if (type == DataAreaName) {
        dataAreaCall(word);
    } else if (upper == "DECIDE") {
        m_skip = true;
        ++m_base;
        // In DECIDE ON FIRST VALUE OF X the third word taken is VALUE and the fifth is X, giving
        // EVALUATE X. In DECIDE FOR FIRST CONDITION the third is CONDITION, and the first WHEN
        // will open an IF.
        take();
        take();
        const GenerateWord* reached = take();
        if (reached != nullptr && platform::upperCase(reached->Word) == "VALUE") {
            take();
            const GenerateWord* subject = take();
            // The statement goes on to END-EVALUATE: a period would end it here.
            addRow("EVALUATE " + (subject != nullptr ? subject->Word : std::string("?")),
                   m_level, false, true);
            // With the increment above this leaves m_base one lower, which END-DECIDE undoes; the
            // other form leaves it one higher.
            m_base -= 2;
            m_evaluate = true;
        } else {
            m_decideFor = true;
        }
    } else if (upper == "END-DECIDE") {
        if (m_evaluate) {
            m_text = "END-EVALUATE";
            m_evaluate = false;
            ++m_base;
        } else {
            m_text = "END-IF";
            m_decideFor = false;
            m_outdent = 2;
            --m_base;
        }
    } else if (upper == "RESET") {
        m_text = "INITIALIZE";
    } else if (upper == "INITIAL" || upper == "IGNORE") {
        m_skip = true;
    } else if (upper == "MODIFIED") {
        m_text += " > ' '";
    } else if (upper == "MASK") {
        if (const GenerateWord* from = take()) {
            m_text += " CALL 'MASK' USING '" + m_getRow(from->StatementID, from->PosID) + "'";
            // Passes the words of the mask, already copied from the line, up to the closing
            // bracket, or to the last word when there is none.
            while (m_words[m_i].Word != ")" && take() != nullptr) {
            }
        }
    } else if (upper == "SEPARATE") {
        m_text = "UNSTRING";
    } else if (upper == "LEFT") {
    } else if (upper == "JUSTIFIED") {
        m_text += " DELIMITED BY ' '";
    } else if (upper == "INPUT") {
        // The map a CICS program receives is not in the source: marked for the reader.
        addRow("", m_level);
        addRow("EXEC CICS RECEIVE MAP '?'", m_level);
        addRow("END-EXEC", m_level);
        addRow("", m_level);
        m_skip = true;
    } else if (upper == "SELECT") {
        m_sql = true;
        // The block goes on to END-EXEC: a period after EXEC SQL would end it.
        addRow("EXEC SQL", m_level, false, true);
        --m_base;
        m_text = word.Word;
    } else if (type == VariableUse && m_sql && m_into) {
        // A name after a point belongs to the host variable already begun: EMP, ".", NAME becomes
        // ":EMP.NAME" with one colon.
        if (!m_text.empty() && m_text.back() == '.')
            m_text += word.Word;
        else
            m_text += " :" + word.Word;
    } else if (type == Comparison && m_sql && m_where) {
        m_text += " " + word.Word;
        if (const GenerateWord* value = take()) {
            if (value->WordType == VariableUse)
                m_text += " :" + value->Word;
            else
                --m_i;
        }
    } else if (upper == "SORTED" && m_sql) {
        m_text += " ORDER BY";
    } else if (upper == "UR" && m_sql) {
        m_text = "WITH UR";
        addRow(m_text, m_level);
        ++m_base;
        addRow("END-EXEC", m_level);
        m_skip = true;
        m_sql = m_into = m_where = false;
    } else if (upper == "END-SELECT" || upper == "END-FIND") {
        m_skip = true;
    } else if (upper == "FIND") {
        m_sql = true;
        addRow("EXEC SQL", m_level, false, true);
        --m_base;
        m_text = "SELECT * FROM ";
        // FIND (n) FILE WITH ...: the count in brackets is optional, so the
        // file is the word after it when it is there, else the first word.
        const GenerateWord* file = take();
        if (file != nullptr && file->Word == "(") {
            take();
            take();
            file = take();
        }
        if (file != nullptr)
            m_text += file->Word;
        // Passes the word after the file name; WHERE stands in its place.
        take();
        m_text += " WHERE";
        m_into = false;
        m_where = true;
    } else if (upper == "FOUND") {
        // Ends the block FIND opened and restores m_base. Words of this statement already gathered
        // in m_text are dropped through m_skip, as the IF row replaces them.
        ++m_base;
        addRow("END-EXEC", m_level - 1);
        m_sql = m_into = m_where = false;
        addRow("IF SQLCODE = 100", m_level - 1);
        m_skip = true;
    } else if (upper == "END-NOREC") {
        m_text = "END-IF";
    } else if (upper == "CALLNAT") {
        m_text = "CALL";
    } else if (upper == "VALUE") {
        // NONE VALUE has already set "WHEN OTHER", which must not become a plain WHEN.
        if (m_text != "WHEN OTHER") {
            m_text = "WHEN";
            m_outdent = 1;
        }
    } else if (upper == "WHEN") {
        // WHEN A, WHEN B, WHEN NONE become IF A, ELSE IF B, ELSE: the flag is used up by the first
        // WHEN, and NONE replaces the text set here.
        m_text = m_decideFor ? "IF" : "ELSE IF";
        m_decideFor = false;
        m_noPeriod = true;
    } else if (upper == "NONE") {
        m_text = m_evaluate ? "WHEN OTHER" : "ELSE";
        m_outdent = 1;
    } else if (upper == "END") {
        m_text = "EXIT";
    } else if (upper == "END-SUBROUTINE") {
        // A paragraph name in area A, which the compiler reads only with its period.
        addRow(platform::upperCase(m_entry.EntryName) + "-END.", m_base, false, false);
        m_text = "EXIT";
    } else if (upper == "ESCAPE") {
        const GenerateWord* target = take();
        // A bare ESCAPE: the word taken belongs to the next statement and is given back.
        if (target == nullptr || target->StatementID > m_current) {
            m_text = "EXIT";
            if (target != nullptr)
                --m_i;
        } else if (platform::upperCase(target->Word) == "TOP") {
            m_text = "GO TO " + m_entry.EntryName;
        } else {
            m_text = "EXIT";
        }
    } else if (upper == "FOR") {
        forLoop();
    } else if (upper == "END-FOR") {
        endFor();
    } else if (type == StatementLabel) {
        addRow(word.Word + ".", m_base, false, false);
    } else if (type == StringWord) {
        // The stored words are upper case, so the literal is read from the line, starting after
        // its opening quote. The string words that follow are part of the same literal and are
        // passed over.
        m_text += quotedFrom(m_getRow(word.StatementID, word.PosID + 1), false);
        while (m_i + 1 < m_words.size() && m_words[m_i + 1].WordType == StringWord)
            ++m_i;
    } else if (upper == "*") {
        if (type == Arithmetic)
            m_text += " *";
        else if (m_getRow(word.StatementID, word.PosID).find("*)") != std::string::npos)
            m_text += "*";
    } else if (upper == ".") {
        if (type == QualifyingPoint)
            m_text += ".";
    } else if (upper == "REPEAT") {
        m_text = "PERFORM UNTIL 1 = 1";
        m_noPeriod = true;
    } else if (upper == "END-REPEAT") {
        m_text = "END-PERFORM";
    } else if ((!m_sql && type == VariableUse && m_previousType == VariableUse) ||
               m_previousWord == ")") {
        continuation(word);
    } else {
        join(word);
    }
}

// Chooses by the next word. At the end of the entry the area is called; before a new statement or
// a comment it becomes a COPY and the word is given back; before a string the text is first moved
// to INITS. Another word is consumed and gives the call.
void EntryTranslation::dataAreaCall(const GenerateWord& word) {
    const std::string name = word.Word;
    m_text = name;
    const std::string call = "CALL 'FX-" + name + "' USING " + name;
    const GenerateWord* next = take();
    if (next == nullptr) {
        m_text = call;
    } else if (next->StatementID > m_current || next->WordType == CommentWord) {
        --m_i;
        m_text = "COPY " + name;
    } else if (next->WordType == StringWord) {
        const std::string value = quotedFrom(m_getRow(next->StatementID, next->PosID + 1), true);
        addRow("MOVE " + value + " TO " + name + ".INITS", m_level);
        m_text = call;
        while (m_i + 1 < m_words.size() && m_words[m_i + 1].WordType == StringWord)
            ++m_i;
    } else {
        m_text = call;
    }
}

// FOR v [=] start [TO] bound [STEP s]: the loop runs while v has not passed its
// bound, so the bound itself is a turn of the loop, and each turn adds the step.
void EntryTranslation::forLoop() {
    const GenerateWord* variable = take();
    const std::string name = variable != nullptr ? variable->Word : std::string("?");
    take();
    const GenerateWord* start = take();
    addRow("MOVE " + (start != nullptr ? start->Word : std::string("?")) + " TO " + name,
           m_level - 1);
    take();
    const GenerateWord* bound = take();
    std::string step = "1";
    // STEP counts only when its value is in the same statement too, so the take() that reads the
    // value cannot return null.
    if (m_i + 2 < m_words.size() && !laterStatement(m_i + 2) &&
        platform::upperCase(m_words[m_i + 1].Word) == "STEP") {
        take();
        step = take()->Word;
        // A negative step is stored as its sign and its digits.
        if (step == "-" && !laterStatement(m_i + 1)) {
            step += take()->Word;
        }
    }
    const bool down = !step.empty() && step[0] == '-';
    m_text = "PERFORM UNTIL " + name + (down ? " < " : " > ") +
             (bound != nullptr ? bound->Word : std::string("?"));
    // The innermost loop is last, which is the one the next END-FOR closes.
    m_loops.emplace_back(name, step);
}

void EntryTranslation::endFor() {
    std::string variable = "?";
    std::string step = "1";
    if (m_loops.empty()) {
        m_warnings.push_back("END-FOR without FOR in " + m_entry.EntryName + ": ADD 1 TO ?");
    } else {
        variable = m_loops.back().first;
        step = m_loops.back().second;
        m_loops.pop_back();
    }
    // The step is added as the last row inside the loop, before END-PERFORM, so the test sees the
    // new value.
    addRow("ADD " + step + " TO " + variable, m_level);
    addRow("END-PERFORM", m_level - 1, false, false);
    m_skip = true;
}

void EntryTranslation::continuation(const GenerateWord& word) {
    // The statement goes on, so the last row that is no comment loses its period. Without a row of
    // this entry nothing is touched; otherwise the main body could cut the period of PROCEDURE
    // DIVISION.
    if (m_added) {
        for (std::size_t r = m_rows.size(); r-- > 0;) {
            std::string& row = m_rows[r];
            if (!row.empty() && row[0] == '*')
                continue;
            if (!row.empty() && row.back() == '.')
                row.pop_back();
            break;
        }
    }
    if (word.WordID == kFirstWord)
        m_text += std::string(static_cast<std::size_t>(std::max(0, m_continuationColumn)), ' ') +
                  "," + word.Word;
    else
        m_text += " " + word.Word;
}

void EntryTranslation::join(const GenerateWord& word) {
    const std::string& w = word.Word;
    // Brackets and points join without blanks: A, "(", 1, ")" grows from "A(" to "A(1" to "A(1)".
    // A "(" after anything but a variable keeps its blank, unless the text ends in a bracket or
    // point.
    const bool tight =
        (m_previousType == VariableUse && (w == "(" || w == "[")) ||
        (!m_text.empty() && (m_text.back() == '(' || m_text.back() == '[' || m_text.back() == '.')) ||
        w == ")" || w == "]";
    if (m_text.empty())
        m_text = w;
    else if (tight)
        m_text += w;
    else
        m_text += " " + w;
}

} // namespace

// A new translation for each entry, so flags and positions do not pass from one to the next; rows,
// warnings and open loops do.
void NaturalToCobol::AddEntry(const NaturalEntry& Entry) {
    EntryTranslation(m_rows, m_warnings, m_loops, m_getRow, Entry).run();
}

} // namespace measure
