// The engine's choice among the possible targets of a reference word, with the
// argument scan and parameter-type test it uses for overloads, and the walk that
// records possible calls through inheriting classes.

#include "TQZBaseFunctions.h"
#include "WhereText.h"

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/Exception.h>
#include <platform/StringList.h>
#include <platform/Text.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// This value and the next five are compared with QZWordType. The scan uses them to tell words that
// end a statement, strings and comments from the words that can make up an argument.
constexpr std::int32_t kStatementEnd = 2;
constexpr std::int32_t kStringWord = 400;
constexpr std::int32_t kAltString = 401;
constexpr std::int32_t kCommentWord = 402;
constexpr std::int32_t kDeclaration = 437;
constexpr std::int32_t kLiteral = 448;
// Object rows with this icon are passed over when a name is followed to its object. Rows with an
// icon below 0 stand for another object, whose name they carry.
constexpr std::int32_t kNestedIcon = 50;
// Candidates with this file ID are dropped in the first pass, whatever the filters say.
constexpr std::int32_t kExcludedFile = -99;
constexpr std::int32_t kCobol = 20520;
// A row is counted as 1000 in QZStatementID, so 50 rows reach 50000 beyond the statement ID of the
// call.
constexpr std::int32_t kArgumentRows = 50; // the rows after a call its arguments may fill
constexpr std::int32_t kFirstArgumentRows = 4; // the rows after it that hold most arguments

using engine::where::n;
using engine::where::q;

// The caller must pass the word in upper case, as the comparison itself is case-sensitive.
bool isNullWord(const std::string& upper) {
    return upper == "NIL" || upper == "NULL" || upper == "NOTHING";
}

// The type a literal's form gives it; empty for anything else.
std::string literalType(const std::string& text, std::int32_t type) {
    // The word type is tested before the text, so a string holding the word true is a String and
    // not a Boolean.
    if (type == kStringWord || type == kAltString)
        return "String";
    const std::string upper = platform::upperCase(text);
    if (upper == "TRUE" || upper == "FALSE")
        return "Boolean";
    // The empty result tells parameterTest that the type must be looked up in the database.
    if (type != kLiteral)
        return {};
    // Both decimal signs count: 1.5 and 1,5 give Double, while 15 falls through to Integer.
    if (text.find_first_of(".,") != std::string::npos)
        return "Double";
    // A null word becomes its own type name. It is no real type, so parameterTest lets such an
    // argument through by its text before it compares types.
    if (isNullWord(upper))
        return text;
    // The digits are not checked: a literal that reaches this line is taken as an Integer whatever
    // it looks like.
    return "Integer";
}

// The pieces of a parameter list between commas outside angle brackets; a "<"
// opens and a ">" closes without counting depth.
std::vector<std::string> parameterPieces(const std::string& types) {
    // For example, "int,Map<String,Integer>" gives two pieces, "int" and "Map<String,Integer>",
    // because the second comma stands inside the brackets.
    std::vector<std::string> pieces;
    // An empty list must give no piece rather than one empty piece, because entry() compares the
    // number of pieces with the number of arguments and a call without arguments counts 0.
    if (types.empty())
        return pieces;
    std::string piece;
    bool inBracket = false;
    for (char c : types) {
        if (c == '<')
            inBracket = true;
        else if (c == '>')
            inBracket = false;
        if (c == ',' && !inBracket) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // The last piece has no comma after it and is added here, so n separating commas give n + 1
    // pieces.
    pieces.push_back(piece);
    return pieces;
}

// Both names must come in upper case. The order matters too: the argument's type is first and the
// parameter's second, since the last rule holds in one direction only.
bool compatibleNames(const std::string& arg, const std::string& param) {
    if (arg == param)
        return true;
    // These four names stand for each other in both directions, so an Integer literal fits a
    // DOUBLE parameter and a Double literal fits an INT one. Other number types need an equal name
    // or a base found by inheritsFrom.
    auto numeric = [](const std::string& s) {
        return s == "INTEGER" || s == "INT" || s == "DOUBLE" || s == "FLOAT";
    };
    if ((arg == "BOOLEAN" && param == "BOOL") || (arg == "BOOL" && param == "BOOLEAN"))
        return true;
    if (numeric(arg) && numeric(param))
        return true;
    if ((arg == "STRING" && param == "WIDESTRING") || (arg == "WIDESTRING" && param == "STRING"))
        return true;
    // An EXCEPTION may be passed where a THROWABLE is wanted, but not the other way round.
    // inheritsFrom repeats this pair for classes whose base is EXCEPTION.
    return arg == "EXCEPTION" && param == "THROWABLE";
}

// State of one call of MatchPossibleTargets.
class Matcher {
public:
    // The matcher keeps references to the lists and to the database access, so these must outlive
    // it. The cursor of the word table must already stand on the calling word, because the
    // position of the call is read from it here.
    Matcher(TQZBaseFunctions& engine, std::vector<TPossibleTargets>& candidates,
            std::vector<TPendingIdentifier>& pending, const std::vector<TReference>& references,
            TQZDataAccessInterface& db, std::int32_t objectTable, std::int32_t objectFileID,
            std::int32_t objectObjectID, std::int32_t objectIcon, std::int32_t wordTable,
            std::int32_t word2Table, std::int32_t wordFileID, std::int32_t wordStatementID,
            std::int32_t wordSectionLevel, std::int32_t wordWordID, std::int32_t wordWord,
            std::int32_t languageID)
        : m_engine(engine), m_candidates(candidates), m_pending(pending), m_references(references),
          m_db(db), m_object(objectTable), m_objectFileID(objectFileID),
          m_objectObjectID(objectObjectID), m_objectIcon(objectIcon), m_word(wordTable),
          m_word2(word2Table), m_wordFileID(wordFileID), m_wordStatementID(wordStatementID),
          m_wordSectionLevel(wordSectionLevel), m_wordWordID(wordWordID), m_wordWord(wordWord),
          m_languageID(languageID) {
        m_object2 = db.GetTable("QZOBJECT2");
        // Field numbers are taken from the first handle of each table but are also used with
        // m_object2 and m_word2, so the two handles of a pair must number their fields alike.
        m_objectIdentifier = db.GetField(m_object, "QZObjectIdentifier");
        m_objectName = db.GetField(m_object, "QZObjectName");
        m_objectInherits = db.GetField(m_object, "QZObjectInherits");
        m_wordType = db.GetField(m_word, "QZWordType");
        m_wordObjectID = db.GetField(m_word, "QZObjectID");
        m_wordEntryID = db.GetField(m_word, "QZEntryID");
        m_wordIdentifier = db.GetField(m_word, "QZObjectIdentifier");
        // The call's position is copied once. Later reads of words go through m_word2, which
        // leaves the caller's cursor on m_word where it is.
        m_callFile = db.GetFieldValue(m_word, m_wordFileID).toInt32();
        m_callObject = db.GetFieldValue(m_word, m_wordObjectID).toInt32();
        m_callEntry = db.GetFieldValue(m_word, m_wordEntryID).toInt32();
        m_callStatement = db.GetFieldValue(m_word, m_wordStatementID).toInt32();
        m_callWord = db.GetFieldValue(m_word, m_wordWordID).toInt32();
        m_callLevel = db.GetFieldValue(m_word, m_wordSectionLevel).toInt32();
    }

    // Gives the index of the chosen candidate, or -1 for none, and puts the number of candidates
    // still matched into count. If several are left, the index is that of the first.
    std::int32_t run(std::int32_t fileFilter, std::int32_t objectFilter, std::int32_t& count);

private:
    void debug(const std::string& text) {
        if (m_engine.LoadDebug)
            m_engine.LoadDebugFile.writeLine(text);
    }
    // Used in the first pass only. It leaves m_result on the candidate marked last, which is
    // enough for a single hit; with more hits recount() sets it to the first one.
    void mark(std::size_t i) {
        m_candidates[i].Matched = true;
        ++m_hits;
        m_result = static_cast<std::int32_t>(i);
    }
    // Writes to the last pending identifier and does nothing if there is none. When several
    // candidates match in the first pass, each overwrites what the one before it wrote.
    void setPendingTop(const std::string& identifier, std::int32_t file, std::int32_t object) {
        if (m_pending.empty())
            return;
        m_pending.back().Identifier = identifier;
        m_pending.back().FileID = file;
        m_pending.back().ObjectID = object;
    }
    // An entry passes on the name of its result type alone, so the file and object already in the
    // pending identifier stay as they are.
    void setPendingIdentifier(const std::string& identifier) {
        if (!m_pending.empty())
            m_pending.back().Identifier = identifier;
    }
    // The later passes clear Matched directly without touching the counters, so this must run
    // after each of them before m_hits or m_result is used.
    std::int32_t recount() {
        m_hits = 0;
        m_result = -1;
        for (std::size_t i = 0; i < m_candidates.size(); ++i) {
            if (!m_candidates[i].Matched)
                continue;
            if (m_result < 0)
                m_result = static_cast<std::int32_t>(i);
            ++m_hits;
        }
        return m_hits;
    }
    std::int32_t objectInt(std::int32_t table, std::int32_t field) {
        return m_db.GetFieldValue(table, field).toInt32();
    }
    std::string objectText(std::int32_t table, std::int32_t field) {
        return m_db.GetFieldValue(table, field).toString();
    }
    // Candidate i is matched, as the object the cursor of Table stands on.
    void takeObject(std::size_t i, std::int32_t table) {
        // The cursor must stand on a row, and ObjectIdentifier must already hold its final name,
        // because that name is copied into the pending identifier below. The candidate's own file
        // and object IDs are overwritten with those of the object found.
        TPossibleTargets& c = m_candidates[i];
        mark(i);
        c.FileID = objectInt(table, m_objectFileID);
        c.ObjectID = objectInt(table, m_objectObjectID);
        setPendingTop(c.ObjectIdentifier, c.FileID, c.ObjectID);
    }

    void firstPass(std::int32_t fileFilter, std::int32_t objectFilter);
    void placeholder(std::size_t i);
    void variable(std::size_t i);
    void entry(std::size_t i, std::int32_t fileFilter);
    void duplicates();
    void thirdPass(std::int32_t fileFilter);
    void databaseObject(std::size_t i);
    void parameterTest(std::size_t i);
    void resolveArgument(TCallParameters& argument);
    bool inheritsFrom(const std::string& start, const std::string& target);
    void folders();
    std::string folderOf(std::int32_t fileID);
    void scanArguments();

    TQZBaseFunctions& m_engine;
    std::vector<TPossibleTargets>& m_candidates;
    std::vector<TPendingIdentifier>& m_pending;
    const std::vector<TReference>& m_references;
    TQZDataAccessInterface& m_db;
    std::int32_t m_object, m_objectFileID, m_objectObjectID, m_objectIcon;
    std::int32_t m_word, m_word2, m_wordFileID, m_wordStatementID, m_wordSectionLevel, m_wordWordID,
        m_wordWord;
    std::int32_t m_languageID;
    std::int32_t m_object2 = 0, m_objectIdentifier = 0, m_objectName = 0, m_objectInherits = 0;
    std::int32_t m_wordType = 0, m_wordObjectID = 0, m_wordEntryID = 0, m_wordIdentifier = 0;
    std::int32_t m_callFile = 0, m_callObject = 0, m_callEntry = 0, m_callStatement = 0,
                 m_callWord = 0, m_callLevel = 0;

    std::int32_t m_hits = 0;
    std::int32_t m_result = -1;
    // The call's arguments: -1 while no scan found words.
    std::int32_t m_argumentCount = -1;
    // Set as soon as a scan starts, even if it reads no words; thirdPass uses it to decide whether
    // there are argument types to log.
    bool m_scanned = false;
    // Shared by the tests of all candidates: a type that parameterTest looks up or shortens for
    // one candidate is what the next candidate sees.
    std::vector<TCallParameters> m_arguments;
    std::vector<std::size_t> m_objectList; // candidates let through by an OBJECT parameter
    // The schema named in front of the calling word, read at the first table.
    bool m_schemaRead = false;
    bool m_dotInFront = false;
    bool m_schemaWordFound = false;
    std::string m_schemaInFront;
    std::map<std::int32_t, std::string> m_folders; // QZDirectory by QZFileID
};

// The first pass marks candidates and the later ones only narrow that set, going from cheap
// comparisons to database lookups. The passes stop as soon as one candidate or none is left.
std::int32_t Matcher::run(std::int32_t fileFilter, std::int32_t objectFilter, std::int32_t& count) {
    firstPass(fileFilter, objectFilter);
    count = m_hits;
    // A single hit is final here, so an entry that is alone in having the right number of
    // parameters is taken without a test of their types.
    if (m_hits <= 1)
        return m_result;

    duplicates();
    count = recount();
    if (count <= 1)
        return m_result;

    thirdPass(fileFilter);
    count = recount();
    if (count == 0)
        debug("!!!! More than one Hit, but all were excluded (entry)");
    if (count <= 1)
        return m_result;

    // Folders are the last means to choose. Candidates with equally similar folders all stay
    // matched, in which case count is above 1 and the first of them is returned.
    folders();
    count = recount();
    // Logs the matches after the returned one. With m_result at -1 the start index is still valid,
    // and the loop condition ends it at once.
    for (std::size_t i = static_cast<std::size_t>(std::max(m_result, 0)) + 1;
         m_result >= 0 && i < m_candidates.size(); ++i) {
        const TPossibleTargets& c = m_candidates[i];
        if (c.Matched)
            debug("!!!! More Hits: " + c.ObjectIdentifier + "." + c.EntryName + " " + n(c.FileID) +
                  ";" + n(c.ObjectID) + ";" + n(c.EntryID) + ";" + n(c.WordID));
    }
    if (count == 0)
        debug("!!!! More than one Hit, but all were excluded (object)");
    return m_result;
}

void Matcher::firstPass(std::int32_t fileFilter, std::int32_t objectFilter) {
    for (std::size_t i = 0; i < m_candidates.size(); ++i) {
        TPossibleTargets& c = m_candidates[i];
        c.Matched = false;
        // A filter of -1 means no restriction; otherwise the candidate's file or object must be
        // equal to it.
        if ((fileFilter != -1 && fileFilter != c.FileID) ||
            (objectFilter != -1 && objectFilter != c.ObjectID))
            continue;
        // Nested objects are considered only when the caller narrows the search by a file or an
        // object.
        if (fileFilter == -1 && objectFilter == -1 && c.Icon == kNestedIcon)
            continue;
        if (c.FileID == kExcludedFile)
            continue;
        // The order of these tests matters: a negative icon comes before the IDs, and a candidate
        // with both a word and an entry ID is handled as a variable. One with neither ID is the
        // object itself and matches at once.
        if (c.Icon < 0)
            placeholder(i);
        else if (c.WordID > 0)
            variable(i);
        else if (c.EntryID > 0)
            entry(i, fileFilter);
        else {
            mark(i);
            setPendingTop(c.ObjectIdentifier, c.FileID, c.ObjectID);
        }
    }
}

void Matcher::placeholder(std::size_t i) {
    TPossibleTargets& c = m_candidates[i];
    // A placeholder that names itself leads to no other object, so it stays unmatched.
    if (c.ObjectIdentifier == c.ObjectName)
        return;
    debug("PossibleTarget is interface to: " + c.ObjectName);
    if (!m_db.SelectBegin(m_object, "QZObjectIdentifier = " + q(c.ObjectName) + " CaseSensitive=0"))
        return;
    do {
        const std::int32_t icon = objectInt(m_object, m_objectIcon);
        // The first row that is neither a placeholder nor nested wins. Placeholder rows found here
        // are passed over, so just one step from interface to object is followed.
        if (icon >= 0 && icon != kNestedIcon) {
            // The new name has to be set before takeObject, which hands it on to the pending
            // identifier.
            c.ObjectIdentifier = c.ObjectName;
            takeObject(i, m_object);
            debug("Matched interface to: " + c.ObjectIdentifier);
            return;
        }
    } while (m_db.SelectNext(m_object));
}

// The variable's ObjectIdentifier is looked up as the name of an object, and on success the
// candidate points at that object instead of at the place of the variable. Later passes therefore
// compare variables by the object behind them.
void Matcher::variable(std::size_t i) {
    TPossibleTargets& c = m_candidates[i];
    debug("PossibleTarget is a variable named: " + c.ObjectIdentifier);
    bool more = m_db.SelectBegin(m_object, "QZObjectIdentifier = " + q(c.ObjectIdentifier) +
                                               " CaseSensitive=0");
    while (more) {
        const std::int32_t icon = objectInt(m_object, m_objectIcon);
        if (icon == kNestedIcon) {
            more = m_db.SelectNext(m_object);
            continue;
        }
        if (icon >= 0) {
            takeObject(i, m_object);
            debug("Matched variable to: " + c.ObjectIdentifier);
            break;
        }
        // The row is a placeholder, so its name is followed once more. This uses the second object
        // cursor, because m_object must keep its place for the SelectNext at the end of the loop.
        const std::string named = objectText(m_object, m_objectName);
        debug("PossibleTarget variable is an interface for: " + named);
        if (m_db.SelectBegin(m_object2, "QZObjectIdentifier = " + q(named) + " CaseSensitive=0")) {
            do {
                const std::int32_t icon2 = objectInt(m_object2, m_objectIcon);
                if (icon2 >= 0 && icon2 != kNestedIcon) {
                    c.ObjectIdentifier = objectText(m_object2, m_objectIdentifier);
                    takeObject(i, m_object2);
                    debug("Matched variable to interface to: " + c.ObjectIdentifier);
                    // Leaves only the inner loop; the hit just counted then ends the outer one.
                    break;
                }
            } while (m_db.SelectNext(m_object2));
        }
        // The next row is tried only while there is no hit at all, counting those of earlier
        // candidates as well.
        more = m_hits == 0 && m_db.SelectNext(m_object);
    }
    // A variable that is the sole candidate is accepted even if its object is not in the database.
    // The pending identifier then gets 0 as file and object, while the candidate keeps its own
    // IDs.
    if (m_hits == 0 && m_candidates.size() == 1) {
        mark(i);
        setPendingTop(c.ObjectIdentifier, 0, 0);
    }
}

void Matcher::entry(std::size_t i, std::int32_t fileFilter) {
    TPossibleTargets& c = m_candidates[i];
    // With nothing to choose between, the entry is taken without reading the arguments of the
    // call.
    if (m_candidates.size() == 1) {
        mark(i);
        setPendingIdentifier(c.EntryResultType);
        return;
    }
    // For this language parameters are not compared; the file filter and the entry ID decide
    // alone.
    if (m_languageID == kCobol) {
        if (c.FileID == fileFilter && c.EntryID > 1000)
            mark(i);
        return;
    }
    // The scan runs once and serves all later candidates, unless it read no words, in which case
    // the next entry tries again.
    if (m_languageID >= 30000 && (!m_scanned || m_argumentCount == -1))
        scanArguments();
    // For language IDs below 30000 the call counts as having no arguments, so just entries without
    // parameters match. A count of -1 equals no number of parameters, so a call whose words could
    // not be read matches no entry here.
    const std::int32_t arguments = m_languageID >= 30000 ? m_argumentCount : 0;
    const auto parameters = static_cast<std::int32_t>(parameterPieces(c.ParameterTypes).size());
    if (!c.ParameterTypes.empty())
        debug(">>>>Possible entry has parameters:" + c.ParameterTypes);
    if (parameters == arguments) {
        debug(">>>>NoOfParamsMatch at entry with parameters:" + c.ParameterTypes);
        mark(i);
        setPendingIdentifier(c.EntryResultType);
    } else {
        debug(">>>>NoMatch on NoOfParams at entry with parameters:" + c.ParameterTypes);
    }
}

void Matcher::scanArguments() {
    m_scanned = true;
    // A repeated scan must not add to what an earlier one left.
    m_arguments.clear();
    // Arguments may go on over the rows after the call's own; the closing
    // parenthesis ends the scan long before the last row it may read. The
    // call's own row is read first, then the next few rows and the rest only
    // while the scan goes on: most calls end on their own row, and each range
    // is one walk of the statement index in its order.
    const std::string file = "QZFileID = " + n(m_callFile) + " AND QZStatementID ";
    // Words on a lower section level than the call lie outside it and are not read. The sort order
    // gives the words as they follow each other in the source, which take() relies on.
    const std::string rest = " AND QZSectionLevel >= " + n(m_callLevel) +
                             " ORDER BY QZFileID, QZStatementID, QZWordID";
    // For a call in statement 12000 the ranges are 12000 to 12500, 12501 to 16000 and 16001 to
    // 62000. They must not overlap, or words would be read twice. Only the first has a lower limit
    // on the word ID, since words of later rows count from their start.
    const std::string ranges[] = {
        file + ">= " + n(m_callStatement) + " AND QZStatementID <= " + n(m_callStatement + 500) +
            " AND QZWordID > " + n(m_callWord) + rest,
        file + "> " + n(m_callStatement + 500) + " AND QZStatementID <= " +
            n(m_callStatement + kFirstArgumentRows * 1000) + rest,
        file + "> " + n(m_callStatement + kFirstArgumentRows * 1000) + " AND QZStatementID <= " +
            n(m_callStatement + kArgumentRows * 1000) + rest,
    };
    std::int32_t count = 0;
    std::string text;
    std::int32_t type = -1;
    // The section level of the argument list. It begins as the level of the call and is corrected
    // when the first argument word is read.
    std::int32_t level = m_callLevel;
    // True while the first argument is being read. That argument is added to the list at its first
    // word, so when it ends its element is filled in rather than a new one added.
    bool firstOpen = false;
    bool previousOpened = false; // the word before was "(" with nothing started yet
    // False once the word ends the scan.
    const auto take = [&]() {
        const std::string word = m_db.GetFieldValue(m_word2, m_wordWord).toString();
        const std::int32_t wordType = m_db.GetFieldValue(m_word2, m_wordType).toInt32();
        const std::int32_t wordLevel = m_db.GetFieldValue(m_word2, m_wordSectionLevel).toInt32();
        // An empty pair of parentheses is no argument, whatever follows it in
        // the statement.
        if (count == 0 && text.empty() && previousOpened && word == ")")
            return false;
        // A comment between the arguments is none of them.
        if (wordType == kCommentWord)
            return true;
        // A comment returns before this line and so leaves the flag as it was: parentheses with
        // nothing but a comment between them still count as empty.
        previousOpened = count == 0 && text.empty() && word == "(";
        if (count == 0 && word != "," && word != "(" && word != ")" && wordType != kCommentWord &&
            wordType != kStatementEnd) {
            count = 1;
            m_arguments.push_back({word, literalType(word, wordType)});
            // Strings are stored one section level deeper than the other words of an argument. A
            // first argument that is a string on level 4 therefore sets the list's level to 3,
            // where the comma after it is expected.
            level = (wordType == kStringWord || wordType == kAltString) ? wordLevel - 1 : wordLevel;
            firstOpen = true;
            text = word;
            type = wordType;
            return true;
        }
        // Words on deeper levels belong to something nested in an argument. They are passed over,
        // apart from strings one level down, so a comma among them does not split the argument.
        if (wordLevel == level) {
            const bool ends = word == ")" || wordType == kStatementEnd;
            if (word == "," || ends) {
                // A comma or an end completes an argument only if some text was collected for it.
                if (!text.empty() && wordType != kCommentWord) {
                    if (!firstOpen) {
                        ++count;
                        m_arguments.push_back({});
                    }
                    m_arguments.back().Text = text;
                    // The type is worked out again, as the text may have changed since the first
                    // word. If the text is no literal, TypeName is left alone, and where it is
                    // empty parameterTest looks it up.
                    const std::string typed = literalType(text, type);
                    if (!typed.empty())
                        m_arguments.back().TypeName = typed;
                    firstOpen = false;
                    text.clear();
                    type = -1;
                    // After a comma the scan goes on to the next argument; a closing parenthesis
                    // or a statement end stops it.
                    return !ends;
                }
                // An end with no text collected does not stop the scan. This lets a list go on
                // after a row that ends with a comma: the statement end comes right after the
                // comma, and the next row is still read.
                if (ends)
                    return true;
            }
            // Each word replaces the one before, so the last word on this level stands for the
            // argument. A word after a dot keeps the dot: "customer . name" goes from "customer"
            // to "." to ".name", which tells resolveArgument to look for a member.
            text = text == "." ? "." + word : word;
            type = wordType;
        } else if (wordLevel == level + 1 && (wordType == kStringWord || wordType == kAltString)) {
            text = word;
            type = wordType;
        }
        return true;
    };
    bool any = false;
    bool ended = false;
    for (const std::string& where : ranges) {
        if (ended)
            break;
        // A range without rows does not end the scan, as the words may go on in a later range.
        if (!m_db.SelectBegin(m_word2, where))
            continue;
        any = true;
        do {
            ended = !take();
        } while (!ended && m_db.SelectNext(m_word2));
    }
    // Not one range had a row, which differs from a call with empty parentheses: that one has a
    // count of 0.
    if (!any) {
        m_argumentCount = -1;
        debug(">>>>Called with parameters:");
        return;
    }
    if (!text.empty() && !(count == 0 && text == "(")) {
        ++count;
        m_arguments.push_back({text, literalType(text, type)});
    }
    m_argumentCount = count;
    std::string line = ">>>>Called with parameters:";
    for (std::size_t a = 0; a < m_arguments.size(); ++a)
        line += (a ? "," : "") + m_arguments[a].Text;
    debug(line);
}

// Compares each pair of candidates that point at the same file and object and keeps the more
// precise one. The object itself and its entry 2000, for example, leave just the entry. Two
// different entries of one object both stay, for the parameter test to decide.
void Matcher::duplicates() {
    for (std::size_t j = 0; j < m_candidates.size(); ++j) {
        for (std::size_t i = 0; i < j; ++i) {
            TPossibleTargets& a = m_candidates[i];
            TPossibleTargets& b = m_candidates[j];
            if (!b.Matched || a.FileID != b.FileID || a.ObjectID != b.ObjectID)
                continue;
            // A candidate that came from a variable gives way to the other one of the pair, since
            // both now name the same object.
            if (b.WordID > 0)
                b.Matched = false;
            else if (a.WordID > 0)
                a.Matched = false;
            else if (a.EntryID > 0 && b.EntryID == 0)
                b.Matched = false;
            else if (a.EntryID == 0 && b.EntryID > 0)
                a.Matched = false;
            else if (a.EntryID == b.EntryID)
                b.Matched = false;
        }
    }
}

// Looks closer at candidates that are still matched. A candidate that is neither a database object
// nor an entry passes unchanged.
void Matcher::thirdPass(std::int32_t fileFilter) {
    for (std::size_t i = 0; i < m_candidates.size(); ++i) {
        TPossibleTargets& c = m_candidates[i];
        if (!c.Matched)
            continue;
        if (c.LanguageID > 10000 && c.LanguageID < 20000)
            databaseObject(i);
        else if (c.EntryID > 0 && c.LanguageID == kCobol)
            c.Matched = c.FileID != fileFilter && c.EntryID == 1000;
        else if (c.EntryID > 0)
            parameterTest(i);
    }
    // A parameter of type OBJECT accepts any argument and is thus a weak match. Given a String
    // argument, print(Object) and print(String) both pass the test, and the first is removed here.
    // If all matches are weak, they stay.
    if (!m_objectList.empty()) {
        // The list holds an index once for each OBJECT parameter, so an entry with two of them is
        // in it twice; the set removes the repeats.
        std::set<std::size_t> listed(m_objectList.begin(), m_objectList.end());
        std::int32_t outside = -1;
        for (std::size_t i = 0; i < m_candidates.size(); ++i)
            if (m_candidates[i].Matched && !listed.count(i)) {
                outside = static_cast<std::int32_t>(i);
                break;
            }
        if (outside >= 0) {
            for (std::size_t i : listed)
                m_candidates[i].Matched = false;
            debug(">>>>ParameterPossibleMatch: CompleteParameterMatch for: " +
                  m_candidates[static_cast<std::size_t>(outside)].ParameterTypes +
                  " All ParameterPossibleMatch removed");
        }
    }
    // Logged after the tests, because types that are not plain from a literal are looked up during
    // them.
    if (m_scanned) {
        std::string line = ">>>>Called with parametertypes:";
        for (std::size_t a = 0; a < m_arguments.size(); ++a)
            line += (a ? "," : "") + m_arguments[a].TypeName;
        debug(line);
    }
    const bool entryFirst = !m_candidates.empty() && m_candidates.front().EntryID > 0;
    for (const TPossibleTargets& c : m_candidates) {
        if (c.Matched && c.LanguageID > 10000 && c.LanguageID < 20000)
            debug(">>>>Match at DB-object with schema:" + c.ScopeOrNameSpace);
        else if (entryFirst)
            debug((c.Matched ? ">>>>Match at entry with parametertypes:"
                             : ">>>>NoMatch at entry with parametertypes:") +
                  c.ParameterTypes);
    }
}

// A table named with a schema in front ("SALES.ORDERS") stands only when that
// schema is its own; without one, the table of the schema the calling object
// used last stands (none used yet: a table without schema).
void Matcher::databaseObject(std::size_t i) {
    TPossibleTargets& c = m_candidates[i];
    // The words in front of the calling word are the same for every table.
    if (!m_schemaRead) {
        // Set before the reads, so that a call without a dot or schema is not looked up again for
        // the next table.
        m_schemaRead = true;
        const std::string base = "QZFileID = " + n(m_callFile) +
                                 " AND QZStatementID = " + n(m_callStatement) + " AND QZWordID = ";
        // Neighbouring words are 1000 apart in QZWordID. For a calling word with ID 5000, word
        // 4000 must be the dot and word 3000 is the schema.
        m_dotInFront = m_db.SelectBegin(m_word2, base + n(m_callWord - 1000) + " AND QZWord = '.'");
        if (m_dotInFront && m_db.SelectBegin(m_word2, base + n(m_callWord - 2000))) {
            m_schemaInFront = m_db.GetFieldValue(m_word2, m_wordWord).toString();
            m_schemaWordFound = true;
        }
    }
    if (m_dotInFront) {
        // With a dot but no readable word in front of it the table is refused; it does not fall
        // back to the current schema. The names are compared with their case.
        c.Matched = m_schemaWordFound && m_schemaInFront == c.ScopeOrNameSpace;
        return;
    }
    c.Matched = c.ScopeOrNameSpace == m_engine.CurrentSchema;
}

// The candidate comes in matched, and the test compares arguments and parameters by position.
// Without scanned arguments the loop does not run and the candidate stays matched.
void Matcher::parameterTest(std::size_t i) {
    TPossibleTargets& c = m_candidates[i];
    const std::vector<std::string> pieces = parameterPieces(c.ParameterTypes);
    for (std::size_t a = 0; a < m_arguments.size(); ++a) {
        TCallParameters& argument = m_arguments[a];
        // The type found is kept in m_arguments, so the database is asked once per argument and
        // not once per candidate.
        if (argument.TypeName.empty())
            resolveArgument(argument);
        if (a >= pieces.size()) {
            c.Matched = false;
            continue;
        }
        const std::string& parameter = pieces[a];
        debug("----Parameter test: " + c.ParameterTypes + " for " + argument.TypeName + "--" +
              parameter);
        const std::string argType = platform::upperCase(argument.TypeName);
        const std::string paramType = platform::upperCase(parameter);
        if (paramType == "OBJECT") {
            // The candidate stays matched for now; thirdPass removes it if a match without an
            // OBJECT parameter exists.
            m_objectList.push_back(i);
            debug(">>>>ParameterPossibleMatch for: " + c.ParameterTypes);
            continue;
        }
        // An argument whose type could not be found speaks against no parameter.
        if (argType == "?")
            continue;
        // A null word fits a parameter of whatever type. The text is tested, because TypeName may
        // hold the result of a lookup.
        if (isNullWord(platform::upperCase(argument.Text)))
            continue;
        if (compatibleNames(argType, paramType))
            continue;
        c.Matched = false;
        // Type arguments are cut off before the name is compared again: "ArrayList<String>"
        // becomes "ArrayList" and meets a parameter ARRAYLIST. The inheritance walk below also
        // needs the plain name to find the object.
        const std::size_t bracket = argument.TypeName.find('<');
        if (bracket != std::string::npos) {
            argument.TypeName = argument.TypeName.substr(0, bracket);
            if (platform::upperCase(argument.TypeName) == paramType) {
                c.Matched = true;
                continue;
            }
        }
        const std::string cut = platform::upperCase(argument.TypeName);
        // Accepted by name, so it does not depend on the library class being in the object table.
        if (cut == "ARRAYLIST" && paramType == "LIST") {
            c.Matched = true;
            continue;
        }
        // The target has to be in upper case, which paramType already is.
        if (inheritsFrom(argument.TypeName, paramType))
            c.Matched = true;
    }
}

// Searches from the nearest declaration outwards, then among entries with a result type, then
// among object names. TypeName ends up as "?" if nothing fits or the finds disagree, and
// parameterTest reads that as a type that fits everything.
void Matcher::resolveArgument(TCallParameters& argument) {
    std::string type;
    // Reports whether a declaration was found, even if it has no type. Such a find still ends the
    // search through wider scopes, and the empty type then leads to the lookup by entry name.
    auto firstIdentifier = [&](const std::string& where) {
        if (!m_db.SelectBegin(m_word2, where))
            return false;
        type = m_db.GetFieldValue(m_word2, m_wordIdentifier).toString();
        return true;
    };
    // The number is the value of kDeclaration written out, so the two have to change together.
    const std::string declared = " AND QZWordType = 437 AND QZWord = ";
    if (argument.Text.starts_with(".")) {
        // The dot was only a sign from the scan that the word is a member. It must go before the
        // text is used as a name in the queries.
        argument.Text.erase(0, 1);
        // The type every declaration of the name agrees on, else "?": two
        // different types end the read, however many declarations the
        // database holds.
        platform::StringList sql;
        // Two rows are enough to tell agreement from conflict: declarations with the types Order
        // and Order give one row and the type Order, while Order and Client give two and the type
        // "?". COALESCE makes a missing type count as an empty one.
        sql.add("SELECT DISTINCT COALESCE(QZObjectIdentifier, '') FROM QZWORD WHERE QZWordType = " +
                n(kDeclaration) + " AND QZWord = " + q(argument.Text) + " LIMIT 2");
        std::unique_ptr<core::DataSet> types = m_db.GetQuery(&m_engine, sql, true);
        if (!types->eof()) {
            type = types->value(0).toString();
            types->next();
            if (!types->eof())
                type = "?";
        }
    } else {
        const std::string text = q(argument.Text);
        const std::string file = "QZFileID = " + n(m_callFile);
        // The declarations of the calling entry come before those of the whole object, so a local
        // variable hides a field of the same name.
        bool found =
            firstIdentifier(file + " AND QZObjectID = " + n(m_callObject) +
                            " AND QZEntryID = " + n(m_callEntry) + declared + text) ||
            firstIdentifier(file + " AND QZObjectID = " + n(m_callObject) + declared + text);
        // Inherited objects are searched before the other references, as their members belong to
        // the calling object. Here the object must match; for the other references below, the
        // whole file is searched.
        for (std::size_t r = 0; !found && r < m_references.size(); ++r)
            if (m_references[r].Inherited)
                found = firstIdentifier("QZFileID = " + n(m_references[r].FileID) +
                                        " AND QZObjectID = " + n(m_references[r].ObjectID) +
                                        declared + text);
        for (std::size_t r = 0; !found && r < m_references.size(); ++r)
            if (!m_references[r].Inherited)
                found =
                    firstIdentifier("QZFileID = " + n(m_references[r].FileID) + declared + text);
    }
    // No declaration gave a type, so the word may be the name of an entry. Its result type is used
    // if all entries of that name with a result type agree on it.
    if (type.empty()) {
        type = "?";
        const std::int32_t entries = m_db.GetTable("QZENTRY");
        const std::int32_t resultType = m_db.GetField(entries, "QZEntryResultType");
        if (m_db.SelectBegin(entries,
                             "QZEntryName = " + q(argument.Text) + " AND QZEntryResultType > ''")) {
            type = m_db.GetFieldValue(entries, resultType).toString();
            while (m_db.SelectNext(entries))
                if (m_db.GetFieldValue(entries, resultType).toString() != type) {
                    type = "?";
                    break;
                }
        }
    }
    // The word can also be the name of an object itself, in which case it is its own type. This is
    // tried as well when declarations or entries disagreed.
    if (type == "?" &&
        m_db.SelectBegin(m_object, "QZObjectIdentifier = " + q(argument.Text) + " CaseSensitive=0"))
        type = argument.Text;
    argument.TypeName = type;
}

// Follows the chain of base names upwards from start. The target must be in upper case. The start
// itself is not compared with it, which the caller has already done.
bool Matcher::inheritsFrom(const std::string& start, const std::string& target) {
    std::set<std::string> visited;
    std::string name = start;
    // Inserting fails for a name already seen, so a chain such as A to B to A ends with false
    // instead of running for ever.
    while (visited.insert(platform::upperCase(name)).second) {
        if (!m_db.SelectBegin(m_object, "QZObjectIdentifier = " + q(name) +
                                            " AND QZSubObjectParentName = ' ' CaseSensitive=0"))
            return false;
        std::string base;
        bool first = true;
        // Several objects may share the name. The first row that names a base decides, and the
        // others are not followed.
        do {
            if (!first)
                debug("InheritsLoop in MatchPossibleTargets:" +
                      objectText(m_object, m_objectInherits));
            first = false;
            base = objectText(m_object, m_objectInherits);
        } while (base.empty() && m_db.SelectNext(m_object));
        if (base.empty())
            return false;
        const std::string upper = platform::upperCase(base);
        // A class that inherits EXCEPTION fits THROWABLE even if the object table has no row for
        // EXCEPTION.
        if (upper == target || (upper == "EXCEPTION" && target == "THROWABLE"))
            return true;
        name = base;
    }
    return false;
}

std::string Matcher::folderOf(std::int32_t fileID) {
    if (auto known = m_folders.find(fileID); known != m_folders.end())
        return known->second;
    const std::int32_t files = m_db.GetTable("QZFILE");
    const std::int32_t directory = m_db.GetField(files, "QZDirectory");
    std::string folder;
    if (m_db.SelectBegin(files, "QZFileID = " + n(fileID)))
        folder = m_db.GetFieldValue(files, directory).toString();
    // An unknown file is stored with an empty folder, so it is not looked up again either.
    m_folders.emplace(fileID, folder);
    return folder;
}

// Keeps the candidates whose folder is most like that of the calling file. Characters are compared
// position by position, not just up to the first difference: for "src/app/a", the folder
// "src/app/b" scores 8 and "src/lib/a" scores 6.
void Matcher::folders() {
    std::string calling;
    // Starts below 0 so that the first candidate is kept even if not one character agrees; some
    // candidate thus always remains if there was one to compare.
    std::int32_t best = -1;
    std::vector<std::size_t> markedHere;
    for (std::size_t i = 0; i < m_candidates.size(); ++i) {
        TPossibleTargets& c = m_candidates[i];
        // Candidates without an object ID take no part in the comparison and keep their match.
        if (!c.Matched || c.ObjectID <= 0)
            continue;
        if (calling.empty())
            calling = folderOf(m_callFile);
        // The match is taken away first and given back at the end of the loop if the folder is at
        // least as similar as the best so far.
        c.Matched = false;
        std::string folder;
        std::int32_t similar = 0;
        try {
            folder = folderOf(c.FileID);
            for (std::size_t p = 0; p < calling.size(); ++p)
                if (p < folder.size() && folder[p] == calling[p])
                    ++similar;
        } catch (const std::exception&) {
            // The count so far stands.
        }
        if (similar < best)
            continue;
        // A better folder removes the matches kept until now, while an equal one joins them. With
        // scores of 6, 8 and 8 the first is dropped and the other two stay.
        if (similar > best) {
            for (std::size_t k : markedHere)
                m_candidates[k].Matched = false;
            markedHere.clear();
            debug("####Caller-Target most similar directory:" + folder + " " + n(similar) +
                  " chars" + " " + n(c.FileID) + ";" + n(c.ObjectID) + ";" + n(c.EntryID) + ";" +
                  n(c.WordID));
        }
        c.Matched = true;
        markedHere.push_back(i);
        best = similar;
    }
}

// The walk down the inheriting objects; Path holds the objects from the first
// base down to here, so that a class inheriting itself ends the walk.
void checkPossibleCallsBelow(TQZBaseFunctions& engine, const std::string& baseIdentifier,
                             const std::string& baseParent, std::int32_t& rowCount,
                             TQZDataAccessInterface& db, std::int32_t objectTable,
                             std::int32_t objectFileID, std::int32_t objectObjectID,
                             std::int32_t identifierField, std::int32_t parentField,
                             std::int32_t systemField, std::int32_t computerField,
                             std::int32_t applicationField, const std::string& entryName,
                             std::int32_t entryTable, std::int32_t entryFileID,
                             std::int32_t entryObjectID, std::int32_t entryEntryID,
                             bool caseSensitive, const std::vector<std::int32_t>& from,
                             std::vector<std::pair<std::int32_t, std::int32_t>>& path) {
    const auto started = std::chrono::steady_clock::now();
    const std::string marker = caseSensitive ? " CaseSensitive=-1" : " CaseSensitive=0";
    // The list is read to its end before anything else, because the lookups and the recursion
    // below move the same object cursor.
    std::vector<std::pair<std::int32_t, std::int32_t>> inheriting;
    if (db.SelectBegin(objectTable, "QZObjectInherits = " + q(baseIdentifier) +
                                        " AND QZInheritsParentName = " + q(baseParent) + marker)) {
        do
            inheriting.emplace_back(db.GetFieldValue(objectTable, objectFileID).toInt32(),
                                    db.GetFieldValue(objectTable, objectObjectID).toInt32());
        while (db.SelectNext(objectTable));
    }
    std::string lastIdentifier = baseIdentifier;
    std::string lastParent = baseParent;
    for (const auto& [file, object] : inheriting) {
        // Only the path from the base down to this class is checked, so a class reached through
        // two different branches is visited in both.
        if (std::find(path.begin(), path.end(), std::make_pair(file, object)) != path.end())
            continue;
        // The row is selected again, as handling the class before it has moved the cursor. The
        // values needed later are copied before the next select for the same reason.
        if (!db.SelectBegin(objectTable,
                            "QZFileID = " + n(file) + " AND QZObjectID = " + n(object) + marker))
            continue;
        const std::string identifier = db.GetFieldValue(objectTable, identifierField).toString();
        const std::string parent = db.GetFieldValue(objectTable, parentField).toString();
        const std::int32_t system = db.GetFieldValue(objectTable, systemField).toInt32();
        const std::int32_t computer = db.GetFieldValue(objectTable, computerField).toInt32();
        const std::int32_t application = db.GetFieldValue(objectTable, applicationField).toInt32();
        // The column is put in upper case but entryName is not, so the caller must pass it in
        // upper case. Just the first row in entry order is recorded, which gives a class with
        // several overloads one dependency.
        if (db.SelectBegin(
                entryTable,
                engine::where::ordered("QZFileID = " + n(file) + " AND QZObjectID = " + n(object) +
                                           " AND UPPER(QZEntryName) = " + q(entryName) + marker,
                                       engine::where::kEntryOrder))) {
            try {
                // The target comes first, then the base class from from[0] and from[1], then the
                // systems and the calling place. The positions in from are fixed by the list
                // CheckPossibleCalls builds.
                db.QZDEPENDENCIES_Append(db.GetFieldValue(entryTable, entryFileID).toInt32(),
                                         db.GetFieldValue(entryTable, entryObjectID).toInt32(),
                                         db.GetFieldValue(entryTable, entryEntryID).toInt32(), 0, 0,
                                         from[0], from[1], system, computer, application, from[5],
                                         from[6], from[7], from[8], from[9], from[2], from[3],
                                         from[4], from[10], 0);
                // Reached only if the append did not throw, so refused rows are not counted.
                ++rowCount;
            } catch (const std::exception&) {
                // A refused row is only missing; the walk goes on.
            }
        }
        // The walk goes deeper whether or not this class has the entry, since a class further down
        // may declare it.
        path.emplace_back(file, object);
        checkPossibleCallsBelow(engine, identifier, parent, rowCount, db, objectTable, objectFileID,
                                objectObjectID, identifierField, parentField, systemField,
                                computerField, applicationField, entryName, entryTable, entryFileID,
                                entryObjectID, entryEntryID, caseSensitive, from, path);
        path.pop_back();
        lastIdentifier = identifier;
        lastParent = parent;
    }
    // One line per visited base. The time includes that of the levels below it.
    if (engine.LoadDebug) {
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        engine.LoadDebugFile.writeLine(n(static_cast<std::int32_t>(spent.count())) +
                                       "\tFileDepCheckedFROM_CheckPossibleCalls\t" + n(from[0]) +
                                       "\t" + lastIdentifier + "." + lastParent);
    }
}

} // namespace

// FileID and ObjectID are filters, with -1 for no restriction. The candidates are changed in
// place: Matched is set anew for each, and placeholders and variables may get the name and IDs of
// the object found. DataAccess must not be null.
std::int32_t TQZBaseFunctions::MatchPossibleTargets(
    std::int32_t FileID, std::int32_t ObjectID, std::vector<TPossibleTargets>& PossibleTargets,
    std::vector<TPendingIdentifier>& PendingIdentifiers, const std::vector<TReference>& References,
    TQZDataAccessInterface* DataAccess, std::int32_t QZOBJECT, std::int32_t QZOBJECT_QZFileID,
    std::int32_t QZOBJECT_QZObjectID, std::int32_t QZOBJECT_QZIcon, std::int32_t QZWORD,
    std::int32_t QZWORD2, std::int32_t QZWORD_QZFileID, std::int32_t QZWORD_QZStatementID,
    std::int32_t QZWORD_QZSectionLevel, std::int32_t QZWORD_QZWordID, std::int32_t QZWORD_QZWord,
    std::int32_t LanguageID, std::int32_t& MatchCount) {
    MatchCount = 0;
    // Returns before the matcher is built, so the word cursor is not read when there is nothing to
    // choose from.
    if (PossibleTargets.empty())
        return -1;
    // Made anew for each call, because the scanned arguments, the schema in front and the folders
    // it remembers belong to one calling word.
    Matcher matcher(*this, PossibleTargets, PendingIdentifiers, References, *DataAccess, QZOBJECT,
                    QZOBJECT_QZFileID, QZOBJECT_QZObjectID, QZOBJECT_QZIcon, QZWORD, QZWORD2,
                    QZWORD_QZFileID, QZWORD_QZStatementID, QZWORD_QZSectionLevel, QZWORD_QZWordID,
                    QZWORD_QZWord, LanguageID);
    return matcher.run(FileID, ObjectID, MatchCount);
}

// RowCount is added to and not reset, so a caller can sum up several calls. EntryName must be in
// upper case and DataAccess must not be null.
void TQZBaseFunctions::CheckPossibleCalls(
    const std::string& BaseIdentifier, const std::string& BaseParentName, std::int32_t& RowCount,
    TQZDataAccessInterface* DataAccess, std::int32_t QZOBJECT, std::int32_t QZOBJECT_QZFileID,
    std::int32_t QZOBJECT_QZObjectID, std::int32_t QZOBJECT_Identifier,
    std::int32_t QZOBJECT_ParentName, std::int32_t QZOBJECT_QZSystemID,
    std::int32_t QZOBJECT_QZComputerID, std::int32_t QZOBJECT_QZApplicationID,
    const std::string& EntryName, std::int32_t QZENTRY, std::int32_t QZENTRY_QZFileID,
    std::int32_t QZENTRY_QZObjectID, std::int32_t QZENTRY_QZEntryID, bool CaseSensitive,
    std::int32_t InheritsFileID, std::int32_t InheritsObjectID, std::int32_t FromSystemID,
    std::int32_t FromComputerID, std::int32_t FromApplicationID, std::int32_t FromFileID,
    std::int32_t FromObjectID, std::int32_t FromEntryID, std::int32_t FromStatementID,
    std::int32_t FromWordID, std::int32_t DependencyType) {
    try {
        // The walk reads these values by position, from[0] being InheritsFileID and from[10]
        // DependencyType, so a change of order here needs the same change in the append.
        const std::vector<std::int32_t> from = {InheritsFileID, InheritsObjectID,  FromSystemID,
                                                FromComputerID, FromApplicationID, FromFileID,
                                                FromObjectID,   FromEntryID,       FromStatementID,
                                                FromWordID,     DependencyType};
        std::vector<std::pair<std::int32_t, std::int32_t>> path;
        checkPossibleCallsBelow(*this, BaseIdentifier, BaseParentName, RowCount, *DataAccess,
                                QZOBJECT, QZOBJECT_QZFileID, QZOBJECT_QZObjectID,
                                QZOBJECT_Identifier, QZOBJECT_ParentName, QZOBJECT_QZSystemID,
                                QZOBJECT_QZComputerID, QZOBJECT_QZApplicationID, EntryName, QZENTRY,
                                QZENTRY_QZFileID, QZENTRY_QZObjectID, QZENTRY_QZEntryID,
                                CaseSensitive, from, path);
    } catch (...) {
        // Errors of the append are caught inside the walk; what arrives here comes from other
        // steps, such as the selects, and ends the whole walk. Rows already added stay counted in
        // RowCount.
        platform::reraise("TQZBaseFunctions.CheckInheritedObjects");
    }
}
