/*
 * Runs one middleware rule against a source database and collects what it yields, or a message
 * when there is nothing to show. run() first lets scope() fill the set of file ids and, for a
 * language scope, an extra condition on words; both must stand before pass() selects anything. The
 * form of the rule's word decides which conditions pass() gets. pass() hands the hits inside the
 * file set to occurrence(), which loads the words around a hit and walks from it by the rule's
 * offsets. A hit whose walk or affixes do not fit is dropped without a message.
 */
#include "MiddlewareTestRun.h"

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/Exception.h>
#include <platform/StringList.h>
#include <platform/Text.h>

#include <set>

namespace workbench {

namespace {

// The comparison is case-sensitive. A text shorter than the prefix compares unequal, and an empty
// prefix fits any text, so callers test for emptiness first where that matters.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}
// The size test has to come first: with a shorter text the unsigned subtraction would wrap and
// compare() would throw.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
std::string n(std::int64_t value) { return std::to_string(value); }

// A walk that cannot be completed drops the occurrence.
struct Dropped {};

// A copied row of QZWORD2. Its index in the window is its position, and the walks move by that
// index.
struct WindowWord {
    std::int32_t statement;
    std::int32_t wordID;
    std::int32_t objectID;
    std::string word;
    std::string identifier;
};

// The state of a single run: files, languageCondition and findings are filled once and not
// cleared, so a second run needs a new object. Rule and data access are held by reference and must
// outlive it.
class TestRun {
public:
    TestRun(const MiddlewareRule& rule, TQZDataAccessInterface& db)
        : r(rule), db(db), addPrefix(platform::trim(rule.addPrefix)),
          skipPrefix(platform::trim(rule.skipPrefix)), skipSuffix(platform::trim(rule.skipSuffix)) {
        tFile = db.GetTable("QZFILE");
        fFileID = db.GetField(tFile, "QZFileID");
        tAttribute = db.GetTable("QZATTRIBUTE");
        fAttributeID = db.GetField(tAttribute, "QZAttributeID");
        tObject = db.GetTable("QZOBJECT");
        fObjectIdentifier = db.GetField(tObject, "QZObjectIdentifier");
        tWord = db.GetTable("QZWORD");
        tWord2 = db.GetTable("QZWORD2");
        // These field numbers are looked up in QZWORD, but occurrence() also reads rows of QZWORD2
        // with them, so both tables must number their fields alike.
        fWFileID = db.GetField(tWord, "QZFileID");
        fWObjectID = db.GetField(tWord, "QZObjectID");
        fWStatementID = db.GetField(tWord, "QZStatementID");
        fWWordID = db.GetField(tWord, "QZWordID");
        fWWord = db.GetField(tWord, "QZWord");
        fWIdentifier = db.GetField(tWord, "QZObjectIdentifier");
    }

    MiddlewareTestResult run(const std::string& selected, const std::function<void()>& pump);

private:
    // The files of the scope, or the message that ends the run.
    std::optional<std::string> scope(const std::string& selected);
    std::set<std::int32_t> filesWhere(const std::string& where);
    std::vector<std::int32_t> attributes(int type, const std::string& condition);
    std::vector<std::string> firstColumn(const std::string& sql);
    std::string classCondition() const;
    void pass(const std::string& condition, bool identifierRun);
    std::optional<MiddlewareFinding> occurrence(std::int32_t file, std::int32_t statement,
                                                std::int32_t wordID, bool identifierRun);
    std::string prefixed(const std::string& text) const;
    std::optional<std::string> objectIdentifier(std::int32_t file, std::int32_t object);

    const MiddlewareRule& r;
    TQZDataAccessInterface& db;
    // Trimmed copies of the rule's texts. The code tests these and not the fields of r, so a
    // prefix of blanks counts as no prefix.
    std::string addPrefix, skipPrefix, skipSuffix;
    // Stays empty except for a LanguageID scope; classCondition() puts it in front of the word
    // type condition.
    std::string languageCondition;
    // The file ids in scope. While it is empty, run() makes no pass at all.
    std::set<std::int32_t> files;
    std::vector<MiddlewareFinding> findings;
    std::function<void()> m_pump;
    std::int32_t tFile, fFileID, tAttribute, fAttributeID, tObject, fObjectIdentifier;
    std::int32_t tWord, tWord2, fWFileID, fWObjectID, fWStatementID, fWWordID, fWWord,
        fWIdentifier;
};

// When SelectBegin answers false there is no current row to read, so the result stays empty; the
// do loop relies on that test.
std::set<std::int32_t> TestRun::filesWhere(const std::string& where) {
    std::set<std::int32_t> result;
    if (db.SelectBegin(tFile, where)) {
        do
            result.insert(db.GetFieldValue(tFile, fFileID).toInt32());
        while (db.SelectNext(tFile));
    }
    return result;
}

std::vector<std::int32_t> TestRun::attributes(int type, const std::string& condition) {
    std::vector<std::int32_t> ids;
    if (db.SelectBegin(tAttribute, "QZAttributeType = " + n(type) + " AND " + condition)) {
        do
            ids.push_back(db.GetFieldValue(tAttribute, fAttributeID).toInt32());
        while (db.SelectNext(tAttribute));
    }
    return ids;
}

// Answers nullopt when the run may go on. The kind is recognised by how it begins; one that fits
// no branch leaves files empty, and run() then reports no hits.
std::optional<std::string> TestRun::scope(const std::string& selected) {
    const std::string& value = r.scopeValue;
    const std::string quoted = platform::quoteSql(value);
    if (startsWith(r.scopeKind, "SourceDB")) {
        if (value != selected)
            return "Scope only on database " + value;
        files = filesWhere("QZFileID > 0");
    } else if (startsWith(r.scopeKind, "System") || startsWith(r.scopeKind, "Computer")) {
        const bool system = startsWith(r.scopeKind, "System");
        // Attribute type 1 holds systems and type 2 computers. If several attributes bear the
        // name, the first one returned decides the files.
        std::vector<std::int32_t> ids =
            attributes(system ? 1 : 2, "QZAttributeName = " + quoted);
        if (ids.empty())
            return std::string(system ? "System " : "Computer ") + value +
                   " do not exist in current database";
        files = filesWhere(std::string(system ? "QZSystemID" : "QZComputerID") + " = " +
                           n(ids.front()));
    } else if (startsWith(r.scopeKind, "Application")) {
        // A "%" or "_" of the name itself matches only itself.
        std::string pattern = value;
        // A star counts as a wildcard at either end only. "*PAY_*" loses both stars, the rest is
        // escaped, and the condition becomes LIKE '%PAY\_%'. A lone "*" is used up as the leading
        // star and leaves "%", which fits any name.
        const bool leading = !pattern.empty() && pattern.front() == '*';
        if (leading)
            pattern.erase(0, 1);
        const bool trailing = !pattern.empty() && pattern.back() == '*';
        if (trailing)
            pattern.pop_back();
        const std::string condition =
            leading || trailing
                ? "QZAttributeName LIKE " +
                      platform::quoteSql((leading ? "%" : "") + platform::escapeLike(pattern) +
                                         (trailing ? "%" : "")) +
                      " ESCAPE '\\'"
                : "QZAttributeName = " + quoted;
        // A pattern can fit several applications, so the files of all of them are united; the set
        // takes care of a file met twice.
        for (std::int32_t id : attributes(3, condition))
            for (std::int32_t file : filesWhere("QZApplicationID = " + n(id)))
                files.insert(file);
        // An application that exists but has no files is not an error here: the second lookup
        // tells it apart from an unknown name, and run() then answers with its no hits message.
        if (files.empty() && attributes(3, condition).empty())
            return "Application " + value + " do not exist in current database";
    } else if (startsWith(r.scopeKind, "LanguageID")) {
        // A value that is not numeric leaves this empty. Then files stays empty too and the
        // function returns before language is dereferenced below.
        std::optional<std::int32_t> language;
        if (platform::isNumeric(value))
            language = std::stoi(std::string(platform::trim(value)));
        if (language)
            files = filesWhere("QZLanguageID = " + n(*language));
        if (files.empty())
            return "LanguageID " + value + " do not exist in current database";
        // The file set already limits the run to files of this language; this limits the words by
        // their own language as well.
        languageCondition = "QZLanguageID = " + n(*language);
    }
    return std::nullopt;
}

// "Any" still leaves out the four types that "Word in Comment" selects. A word type that fits no
// branch adds no limit, and the result may be empty, which pass() allows for.
std::string TestRun::classCondition() const {
    std::string type;
    if (startsWith(r.wordType, "Any"))
        type = "QZWordType NOT IN (13, 14, 15, 402)";
    else if (startsWith(r.wordType, "Word in String"))
        type = "QZWordType IN (400, 401)";
    else if (startsWith(r.wordType, "Word in Comment"))
        type = "QZWordType IN (13, 14, 15, 402)";
    else if (startsWith(r.wordType, "Call"))
        type = "QZWordType = 100002";
    std::string condition = languageCondition;
    if (!type.empty())
        condition += (condition.empty() ? "" : " AND ") + type;
    return condition;
}

// The text comes from the rule, so the test for one statement must stay ahead of the query. A data
// access that returns no data set gives an empty list, hence no passes.
std::vector<std::string> TestRun::firstColumn(const std::string& sql) {
    if (!isSingleStatement(sql))
        throw platform::Exception("The trigger of the middleware " + r.name +
                                  " holds more than one statement; only one query may run");
    platform::StringList lines;
    lines.add(sql);
    std::unique_ptr<core::DataSet> result = db.GetQuery(nullptr, lines, true);
    std::vector<std::string> values;
    for (; result && !result->eof(); result->next())
        values.push_back(result->value(0).toString());
    return values;
}

// With skipPrefix "WS-" and addPrefix "DB.", "WS-CUST" becomes "DB.CUST", while "CUST" throws
// Dropped because the prefix to skip is not there. Callers must therefore stand inside the try
// block of occurrence().
std::string TestRun::prefixed(const std::string& text) const {
    if (skipPrefix.empty())
        return addPrefix + text;
    if (!startsWith(text, skipPrefix))
        throw Dropped{};
    return addPrefix + text.substr(skipPrefix.size());
}

// Takes the first row that fits; nullopt means the object has no row, and the callers then keep
// what they had.
std::optional<std::string> TestRun::objectIdentifier(std::int32_t file, std::int32_t object) {
    if (!db.SelectBegin(tObject, "QZFileID = " + n(file) + " AND QZObjectID = " + n(object)))
        return std::nullopt;
    return db.GetFieldValue(tObject, fObjectIdentifier).toString();
}

std::optional<MiddlewareFinding> TestRun::occurrence(std::int32_t file, std::int32_t statement,
                                                     std::int32_t wordID, bool identifierRun) {
    // The window begins at the thousand at or below the statement: statement 12345 gives 12000 to
    // 12499. A tableOffset above 100000 asks for a far walk and moves the end to 9999999.
    const std::int32_t base = statement / 1000 * 1000;
    const std::int64_t last = r.tableOffset > 100000 ? 9999999 : base + 499;
    std::vector<WindowWord> window;
    if (!db.SelectBegin(tWord2, "QZFileID = " + n(file) + " AND QZStatementID >= " + n(base) +
                                    " AND QZStatementID <= " + n(last)))
        return std::nullopt;
    // No order is requested here, yet the walks take neighbouring rows as neighbouring words, so
    // they depend on the select returning the words in source order.
    do
        window.push_back({db.GetFieldValue(tWord2, fWStatementID).toInt32(),
                          db.GetFieldValue(tWord2, fWWordID).toInt32(),
                          db.GetFieldValue(tWord2, fWObjectID).toInt32(),
                          db.GetFieldValue(tWord2, fWWord).toString(),
                          db.GetFieldValue(tWord2, fWIdentifier).toString()});
    while (db.SelectNext(tWord2));
    std::size_t trigger = 0;
    while (trigger < window.size() &&
           !(window[trigger].statement == statement && window[trigger].wordID == wordID))
        ++trigger;
    // The trigger itself can lie outside the window, as statement 12700 does when the window ends
    // at 12499. Without it there is nothing to walk from.
    if (trigger == window.size())
        return std::nullopt;

    MiddlewareFinding found;
    found.FoundStatement = window[trigger].word;
    // The identifier found by the object step. It is carried along because the entry steps below
    // store it again beside the entry name.
    std::string inHand;
    // Walks from the trigger, not from where the last walk ended, and returns the index reached.
    // Words passed going forward are appended and words passed going back are put in front, so the
    // statement reads in source order. record gets the signed step and decides whether the word is
    // added. Leaving the window throws Dropped.
    auto walk = [&](std::int32_t steps, const std::function<bool(std::int32_t)>& record) {
        std::size_t at = trigger;
        for (std::int32_t i = 1; i <= std::abs(steps); ++i) {
            if (steps > 0) {
                if (at + 1 >= window.size())
                    throw Dropped{};
                ++at;
                if (record(i))
                    found.FoundStatement += " " + window[at].word;
            } else {
                if (at == 0)
                    throw Dropped{};
                --at;
                if (record(-i))
                    found.FoundStatement = window[at].word + " " + found.FoundStatement;
            }
        }
        return at;
    };
    auto always = [](std::int32_t) { return true; };
    auto longEnough = [](const std::string& word) {
        if (platform::characterCount(word) <= 1)
            throw Dropped{};
    };
    try {
        // Object identifier.
        const std::int32_t objectOffset = r.objectOffset;
        if (objectOffset > 0) {
            // Offset 99 stands for the trigger word itself, with no walk.
            const std::size_t at = objectOffset == 99 ? trigger : walk(objectOffset, always);
            const WindowWord& w = window[at];
            longEnough(w.word);
            // In a run over object identifiers without a prefix to skip, the identifier column of
            // the word is taken; otherwise the word's text is, with its prefixes exchanged.
            std::string identifier =
                skipPrefix.empty() && identifierRun ? addPrefix + w.identifier : prefixed(w.word);
            if (!skipSuffix.empty()) {
                // A suffix that begins with "+" is added: "+_T" turns "CUST" into "CUST_T".
                // Without the plus it must be present and is cut off, or the occurrence is
                // dropped.
                if (skipSuffix.front() == '+')
                    identifier += skipSuffix.substr(1);
                else if (endsWith(identifier, skipSuffix))
                    identifier.resize(identifier.size() - skipSuffix.size());
                else
                    throw Dropped{};
            }
            found.FoundObjectIdentifier = identifier;
            inHand = identifier;
        } else if (objectOffset < 0) {
            const WindowWord& w = window[walk(objectOffset, always)];
            longEnough(w.word);
            std::string identifier = prefixed(w.word);
            if (!skipSuffix.empty()) {
                if (!endsWith(identifier, skipSuffix))
                    throw Dropped{};
                identifier.resize(identifier.size() - skipSuffix.size());
            }
            found.FoundObjectIdentifier = identifier;
            inHand = identifier;
        } else if (!r.hardIdentifier.empty()) {
            std::string h = r.hardIdentifier;
            // "SelfTopParent" also begins with "Self", so it has to be tested first.
            if (startsWith(h, "SelfTopParent")) {
                if (db.SelectBegin(tObject, "QZFileID = " + n(file) + " AND QZIcon <> 50"))
                    h = db.GetFieldValue(tObject, fObjectIdentifier).toString() +
                        (startsWith(r.hardIdentifier, "SelfTopParent+")
                             ? r.hardIdentifier.substr(14)
                             : "");
            } else if (startsWith(h, "Self")) {
                // "Self+_DB" in an object identified as CUST gives "CUST_DB"; the 5 skips "Self+".
                // If the object has no row, the rule's text is used as it stands.
                if (std::optional<std::string> own =
                        objectIdentifier(file, window[trigger].objectID))
                    h = *own + (startsWith(r.hardIdentifier, "Self+")
                                    ? r.hardIdentifier.substr(5)
                                    : "");
            }
            // Only inHand is set in this branch. It reaches the finding through the entry name
            // steps or the last branch of this block.
            inHand = prefixed(h);
            if (!skipSuffix.empty()) {
                if (!endsWith(inHand, skipSuffix))
                    throw Dropped{};
                inHand.resize(inHand.size() - skipSuffix.size());
            }
        }
        // Entry name.
        if (r.entryOffset != 0) {
            const std::size_t at =
                r.entryOffset == 99
                    ? trigger
                    : walk(r.entryOffset, [&](std::int32_t i) {
                          // The object walk has already recorded the words up to its own offset.
                          // With objectOffset 2 and entryOffset 4, steps 3 and 4 are added and
                          // steps 1 and 2 are not repeated.
                          return r.entryOffset > 0 ? i > objectOffset : i < objectOffset;
                      });
            longEnough(window[at].word);
            found.FoundEntryName = window[at].word;
            found.FoundObjectIdentifier = inHand;
        }
        // Table identifier.
        std::size_t cursor = trigger;
        if (r.tableOffset == 99999) {
            // 99999 takes the identifier of the object that holds the trigger. If that object has
            // no row the table identifier stays empty, and a suffix to skip then drops the
            // occurrence.
            if (std::optional<std::string> own = objectIdentifier(file, window[trigger].objectID))
                found.FoundTableIdentifier = prefixed(*own);
        } else if (r.tableOffset != 0) {
            // 100003 means three words forward in the long window. The cursor stays on the word
            // reached, and a "Self+" entry name below uses the object of that word.
            const std::int32_t k = r.tableOffset > 100000 ? r.tableOffset - 100000 : r.tableOffset;
            cursor = walk(k, always);
            longEnough(window[cursor].word);
            found.FoundTableIdentifier = prefixed(window[cursor].word);
        }
        if (r.tableOffset != 0 && !skipSuffix.empty()) {
            if (!endsWith(found.FoundTableIdentifier, skipSuffix))
                throw Dropped{};
            found.FoundTableIdentifier.resize(found.FoundTableIdentifier.size() -
                                              skipSuffix.size());
        }
        // Hard entry name.
        if (!r.hardEntryName.empty()) {
            // A fixed entry name comes after the entry walk and so replaces the name found there.
            // If "Self+" finds no object row, the earlier values remain.
            if (startsWith(r.hardEntryName, "Self+")) {
                if (std::optional<std::string> own =
                        objectIdentifier(file, window[cursor].objectID)) {
                    found.FoundEntryName = *own + r.hardEntryName.substr(5);
                    found.FoundObjectIdentifier = inHand;
                }
            } else {
                found.FoundEntryName = r.hardEntryName;
                found.FoundObjectIdentifier = inHand;
            }
        } else if (!r.hardIdentifier.empty() && r.entryOffset == 0) {
            found.FoundObjectIdentifier = inHand;
        }
    } catch (const Dropped&) {
        return std::nullopt;
    }
    found.FoundStatement = std::string(platform::cutToWidth(found.FoundStatement, 100));
    return found;
}

void TestRun::pass(const std::string& condition, bool identifierRun) {
    const std::string classes = classCondition();
    struct Occurrence {
        std::int32_t file, statement, word;
    };
    // The hits are copied first, so the select on tWord has ended before occurrence() starts its
    // own selects and before the pump runs.
    std::vector<Occurrence> occurrences;
    if (db.SelectBegin(tWord, condition + (classes.empty() ? "" : " AND " + classes))) {
        do
            occurrences.push_back({db.GetFieldValue(tWord, fWFileID).toInt32(),
                                   db.GetFieldValue(tWord, fWStatementID).toInt32(),
                                   db.GetFieldValue(tWord, fWWordID).toInt32()});
        while (db.SelectNext(tWord));
    }
    for (const Occurrence& o : occurrences) {
        // The scope is applied here and not in the SQL. Hits outside it are passed over without a
        // pump call, while dropped occurrences inside it still get one.
        if (files.count(o.file) == 0)
            continue;
        if (std::optional<MiddlewareFinding> found =
                occurrence(o.file, o.statement, o.word, identifierRun))
            findings.push_back(*found);
        if (m_pump)
            m_pump();
    }
}

MiddlewareTestResult TestRun::run(const std::string& selected, const std::function<void()>& pump) {
    m_pump = pump;
    if (std::optional<std::string> message = scope(selected))
        return {{}, message};
    if (!files.empty()) {
        const std::string upper = platform::upperCase(r.word);
        const std::size_t star = r.word.find(" *");
        // "CALL *" has its blank at position 4, so "CALL" is kept and the condition becomes LIKE
        // 'CALL%'. What follows the star is ignored, and a text that begins with " *" is not taken
        // as a pattern.
        if (star != std::string::npos && star > 0) {
            pass("UPPER(QZWord) LIKE " +
                     platform::quoteSql(platform::escapeLike(platform::upperCase(
                                            r.word.substr(0, star))) +
                                        "%") +
                     " ESCAPE '\\'",
                 false);
        } else if (startsWith(upper, "WHERE ")) {
            // The condition runs in upper case throughout, its quoted literals included, so it has
            // to compare with upper-case values.
            const std::string query = "SELECT UPPER(QZWORD) FROM QZWORD " + upper;
            for (const std::string& value : firstColumn(query))
                pass("UPPER(QZWord) = " + platform::quoteSql(value), false);
        } else if (startsWith(upper, "SELECT ")) {
            // The query's first column decides what its values are compared with: object
            // identifiers as they are, or words in upper case. The test needs exactly one blank on
            // each side of the column name.
            const bool identifiers = startsWith(upper, "SELECT QZOBJECTIDENTIFIER ");
            for (const std::string& value : firstColumn(r.word))
                pass(std::string(identifiers ? "QZObjectIdentifier" : "UPPER(QZWord)") + " = " +
                         platform::quoteSql(value),
                     identifiers);
        } else {
            pass("UPPER(QZWord) = " + platform::quoteSql(upper), false);
        }
    }
    MiddlewareTestResult result{findings, std::nullopt};
    // This also covers a scope that was accepted but holds no files.
    if (findings.empty())
        result.message =
            "No hits on Word " + r.word + " of type " + r.wordType + " in given Scope";
    return result;
}

} // namespace

MiddlewareRule currentMiddlewareRule(const platform::MemoryTable& Rules) {
    return engine::middlewareRule([&](const char* field) { return Rules.fieldValue(field); });
}

bool isSingleStatement(const std::string& Sql) {
    // Holds the quote that is open, or 0. The other kind of quote and a ";" inside it are skipped;
    // a doubled quote closes and reopens at once, which leaves the state right.
    char quote = 0;
    for (std::size_t i = 0; i < Sql.size(); ++i) {
        const char c = Sql[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            // The first ";" outside quotes decides: "SELECT 1; " passes, "SELECT 1; X" does not,
            // and neither does a second ";" after the first.
            return platform::trim(std::string_view(Sql).substr(i + 1)).empty();
        }
    }
    return true;
}

MiddlewareTestResult runMiddlewareTest(const MiddlewareRule& Rule,
                                       TQZDataAccessInterface& DataAccess,
                                       const std::string& SelectedDatabase,
                                       const std::function<void()>& Pump) {
    return TestRun(Rule, DataAccess).run(SelectedDatabase, Pump);
}

} // namespace workbench
