// Scanning source rows with the test language: break words, strings and comments,
// word records and their numbers, typing by keywords, contexts and values, the
// section stack, statements and flush requests.

#include "ScanDriver.h"
#include "TestLanguage.h"

#include <platform/Exception.h>

#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace coretests;

// "text:type" of every word, separated by blanks.
std::string typed(const std::vector<TWordTable>& words) {
    std::ostringstream out;
    // tellp() is 0 until something is written, so the blank goes between the words and not before
    // the first. A type of 0 in the result stands for a word that got none.
    for (const TWordTable& w : words)
        out << (out.tellp() > 0 ? " " : "") << w.Word << ':' << w.WordType;
    return out.str();
}

// "text:object/entry/statement/word" of every word.
std::string numbered(const std::vector<TWordTable>& words) {
    std::ostringstream out;
    for (const TWordTable& w : words)
        out << (out.tellp() > 0 ? " " : "") << w.Word << ':' << w.ObjectID << '/' << w.EntryID
            << '/' << w.StatementID << '/' << w.WordID;
    return out.str();
}

// "row:object/entry/statement" of every row.
std::string rowsOf(const std::vector<TRowTable>& rows) {
    std::ostringstream out;
    for (const TRowTable& r : rows)
        out << (out.tellp() > 0 ? " " : "") << r.SequentialRowID << ':' << r.ObjectID << '/'
            << r.EntryID << '/' << r.StatementID;
    return out.str();
}

// One row of a table test. The expected text is compared with the output of typed() or numbered(),
// so a failure shows the whole word list and not just the first word that differs.
struct ScanCase {
    const char* name;
    const char* source;
    const char* expected;
};

// Scans under the driver's default file name and number, Main.tst and 7. The driver is gone
// afterwards, and the checks read what the scan left in lang.
void scan(TestLanguage& lang, std::string_view source) {
    ScanDriver driver(lang);
    driver.start();
    driver.rows(source);
}

TEST(ScannerBreakWords, LongerBreakWordsWinOverTheirPrefixes) {
    const ScanCase cases[] = {
        {"compare-before-assign", "a==b", "a:0 ==:8 b:0"},
        {"assign-alone", "a=b", "a:0 =:157 b:0"},
        {"division-alone", "a/b", "a:0 /:9 b:0"},
        {"comment-before-division", "a/*b*/c", "a:0 /*:402 b:402 */:402 c:0"},
        {"blanks-are-not-words", "  a   b  ", "a:0 b:0"},
        {"break-at-row-start", ";a", ";:2 a:0"},
        {"break-at-row-end", "a(", "a:100002 (:6"},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestLanguage lang;
        scan(lang, c.source);
        EXPECT_EQ(typed(lang.Words), c.expected);
    }
}

// Break lengths count bytes, not letters: Ä takes two bytes in UTF-8, so ÄND has length 4. The
// letter ÿ needs cases of its own because its capital Ÿ lies outside Latin-1, so the pair cannot
// be folded by the fixed distance that serves the other letters. A line that stops inside a break
// word, such as XO for XOR, gives no break.
TEST(ScannerBreakWords, CaseIsFoldedUnlessCaseSensitive) {
    struct Case {
        const char* name;
        bool caseSensitive;
        const char* line;
        bool isBreak;
        std::int32_t length;
    };
    const Case cases[] = {
        {"folded-ascii", false, "xor", true, 3},
        {"folded-latin1", false, "ÄND", true, 4},
        {"exact-differs", true, "xor", false, 0},
        {"exact-same", true, "XOR", true, 3},
        {"exact-latin1-differs", true, "äND", false, 0},
        {"cut-short", false, "XO", false, 0},
        {"capital-of-y-diaeresis", false, "ŸY", true, 3},
        {"small-y-diaeresis", false, "ÿz", true, 3},
        {"y-diaeresis-exact", true, "Ÿy", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestLanguage lang;
        lang.CaseSensitive = c.caseSensitive;
        lang.SetFBreakWords("XOR", wtComputation);
        lang.SetFBreakWords("ÄND", wtComputation);
        lang.SetFBreakWords("ÿY", wtComputation);
        lang.SetFBreakWords("ŸZ", wtComputation);
        std::int32_t length = 0;
        TWordType type = 0;
        std::string replacement;
        EXPECT_EQ(lang.IsWordBreak(c.line, 1, length, type, replacement), c.isBreak);
        // Length and type have a meaning only after a break was found, so they are not looked at
        // otherwise.
        if (c.isBreak) {
            EXPECT_EQ(length, c.length);
            EXPECT_EQ(type, wtComputation);
        }
    }
}

TEST(ScannerBreakWords, AnEmptyBreakWordNeverGivesABreakOfLengthZero) {
    TestLanguage lang;
    // The empty text goes straight into the table, at the front, where it would fit at each
    // position. The source has no comma, so a result of wtComma could only come from this entry.
    lang.FBreakWords.insert(lang.FBreakWords.begin(), TBreakWord{"", wtComma, 0});
    const std::string line = "ab = c;";
    // Positions are counted from 1, so the last one equals the size of the line.
    for (std::int32_t pos = 1; pos <= static_cast<std::int32_t>(line.size()); ++pos) {
        SCOPED_TRACE(pos);
        std::int32_t length = -1;
        TWordType type = 0;
        std::string replacement;
        if (lang.IsWordBreak(line, pos, length, type, replacement)) {
            EXPECT_GE(length, 1);
            EXPECT_NE(type, wtComma);
        }
    }
    // The scan must get through the same line as well; a break of length zero would not move it
    // forward.
    scan(lang, line);
    EXPECT_EQ(typed(lang.Words), "ab:0 =:157 c:0 ;:2");
}

// Lookups must follow the definition tables when these change. A table exchanged by swap is
// noticed without a further call, while a change inside an element is announced with
// definitionTablesChanged().
TEST(ScannerBreakWords, TablesReplacedWholesaleAreReadAnew) {
    TestLanguage lang;
    std::int32_t length = 0;
    TWordType type = 0;
    std::string replacement;
    ASSERT_FALSE(lang.IsWordBreak("#x", 1, length, type, replacement));
    std::vector<TBreakWord> other = {{"#", wtComma, 1}};
    std::swap(lang.FBreakWords, other);
    ASSERT_TRUE(lang.IsWordBreak("#x", 1, length, type, replacement));
    EXPECT_EQ(type, wtComma);
    lang.FBreakWords[0].WordType = wtQualifier;
    lang.definitionTablesChanged();
    ASSERT_TRUE(lang.IsWordBreak("#x", 1, length, type, replacement));
    EXPECT_EQ(type, wtQualifier);

    // CaseSensitive may be set after the keywords.
    lang.CaseSensitive = false;
    TWordType word = 0;
    EXPECT_TRUE(lang.GetWordType("PRINT", word));
    lang.CaseSensitive = true;
    // GetWordType takes the type as input as well as output, so it is set back to 0 before the
    // next question.
    word = 0;
    EXPECT_FALSE(lang.GetWordType("PRINT", word));
}

// The marker %> begins with the break word %, so it has to be tried first or it would be split. A
// % that is not followed by > is the ordinary break word of length 1, and a marker further on in
// the line does not count at position 1.
TEST(ScannerBreakWords, ReturnMarkerComesBeforeTheBreakWords) {
    TestLanguage lang;
    lang.SetFBreakWords("%", wtComputation);
    lang.ReturnMarker = "%>";
    const struct {
        const char* name;
        const char* line;
        bool isBreak;
        std::int32_t length;
        TWordType type;
    } cases[] = {
        {"marker", "%>", true, 2, kEmbeddedEnd},
        {"percent-alone", "%x", true, 1, wtComputation},
        {"percent-at-end", "%", true, 1, wtComputation},
        {"no-break", "x%>", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t length = 0;
        TWordType type = 0;
        std::string replacement;
        EXPECT_EQ(lang.IsWordBreak(c.line, 1, length, type, replacement), c.isBreak);
        if (c.isBreak) {
            EXPECT_EQ(length, c.length);
            EXPECT_EQ(type, c.type);
        }
    }
}

// Type 400 marks words in strings and 402 words in comments, their opening and closing marks
// included. While one of these states is on, only its own end mark counts: a quote in a comment or
// a comment opener in a string changes nothing. Strings and block comments go on over the row end,
// a line comment stops there.
TEST(ScannerStrings, StringAndCommentStates) {
    const ScanCase cases[] = {
        {"string-with-blanks", "name = \"two words\"",
         "name:0 =:157 \":400 two:400 words:400 \":400"},
        {"other-quote-inside-string", "x = \"a 'b' c\" d",
         "x:0 =:157 \":400 a:400 ':400 b:400 ':400 c:400 \":400 d:0"},
        {"quote-inside-second-string", "x = 'say \"hi\"' d",
         "x:0 =:157 ':400 say:400 \":400 hi:400 \":400 ':400 d:0"},
        {"comment-opener-inside-string", "\"/*\" z", "\":400 /*:400 \":400 z:0"},
        {"block-comment", "a /* if class \"x */ y",
         "a:0 /*:402 if:402 class:402 \":402 x:402 */:402 y:0"},
        {"block-comment-over-rows", "/* a\nb */ c", "/*:402 a:402 b:402 */:402 c:0"},
        {"nested-opener-does-not-count", "/* a /* b */ c", "/*:402 a:402 /*:402 b:402 */:402 c:0"},
        {"line-comment-ends-with-row", "a // b */ class\nc",
         "a:0 //:402 b:402 */:402 class:402 c:0"},
        {"string-goes-on-over-rows", "\"a\nb\" c", "\":400 a:400 b:400 \":400 c:0"},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestLanguage lang;
        scan(lang, c.source);
        EXPECT_EQ(typed(lang.Words), c.expected);
        // In each source the string or comment is closed in the end, so all four states must be
        // off again. One left on would give the words of later rows a wrong type.
        EXPECT_FALSE(lang.InString || lang.InAltString || lang.InComment || lang.InLineComment);
        EXPECT_TRUE(lang.Objects.empty()) << "a section opened inside a string or comment";
    }
}

// The language reads VN.ini from the folder it is given, so the file is written before the object
// is made. 229 is the code of å, which becomes A: the name på outside the string stays, while the
// string and the comment give pA.
TEST(ScannerStrings, TranslationAppliesOnlyInsideStringsAndComments) {
    testsupport::TempFolder folder;
    folder.write("VN.ini", "[LOAD]\r\nISASCII=229\r\nTOBECHAR=A\r\n");
    TestLanguage lang(folder.path() + "/");
    ASSERT_EQ(lang.CharTranslations.size(), 1u);
    scan(lang, "på = \"på\" // på");
    EXPECT_EQ(typed(lang.Words), "på:0 =:157 \":400 pA:400 \":400 //:402 pA:402");
    ASSERT_EQ(lang.Rows.size(), 1u);
    // The stored row is changed too, at the same places as the words, so its text goes on matching
    // them.
    EXPECT_EQ(lang.Rows[0].Row, "på = \"pA\" // pA");
}

// Words count in steps of 1000 and begin again in each row. After a statement end within a row the
// next number gets 10 more: after ; with 2000 comes 3010, then 4010. Further rows of one statement
// count 1001, 1002, and the next statement goes on at 2000. The mark & joins the next row but is
// not stored as a word.
TEST(ScannerWords, WordRecordsAndNumbers) {
    const ScanCase cases[] = {
        {"one-statement-per-row", "a b\nc", "a:0/0/1000/1000 b:0/0/1000/2000 c:0/0/2000/1000"},
        {"statement-end-adds-ten", "a; b", "a:0/0/1000/1000 ;:0/0/1000/2000 b:0/0/1000/3010"},
        {"statement-end-starts-the-next-row", "a;\nb",
         "a:0/0/1000/1000 ;:0/0/1000/2000 b:0/0/2000/1000"},
        {"three-row-statement", "begin a\nb\nc;\nd",
         "begin:0/0/1000/1000 a:0/0/1000/2000 b:0/0/1001/1000 c:0/0/1002/1000 "
         ";:0/0/1002/2000 d:0/0/2000/1000"},
        {"continuation-mark", "a &\nb\nc", "a:0/0/1000/1000 b:0/0/1001/1000 c:0/0/2000/1000"},
        {"decimal-number", "x = 12.5;",
         "x:0/0/1000/1000 =:0/0/1000/2000 12.5:0/0/1000/3000 "
         ";:0/0/1000/4000"},
        {"number-beginning-with-a-separator", "x = .5; y = 1;",
         "x:0/0/1000/1000 =:0/0/1000/2000 .5:0/0/1000/3000 ;:0/0/1000/4000 y:0/0/1000/5010 "
         "=:0/0/1000/6010 1:0/0/1000/7010 ;:0/0/1000/8010"},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestLanguage lang;
        scan(lang, c.source);
        EXPECT_EQ(numbered(lang.Words), c.expected);
    }
}

// The row "  class Foo" has two blanks, class in columns 3 to 7 and Foo from column 9, as
// positions count from 1. The level is the index of the innermost open section: 1 in the body of
// the file and 2 inside the class.
TEST(ScannerWords, PositionsRowsAndLevels) {
    TestLanguage lang;
    scan(lang, "x\n  class Foo");
    ASSERT_EQ(lang.Words.size(), 3u);
    const TWordTable& foo = lang.Words[2];
    EXPECT_EQ(foo.SequentialRowID, 2);
    EXPECT_EQ(foo.SequentialPosID, 9);
    EXPECT_EQ(foo.LanguageID, 39999);
    EXPECT_EQ(foo.SectionType, stObject);
    EXPECT_EQ(foo.Context, kClassContext);
    EXPECT_EQ(foo.SectionLevel, 2);
    // The word that opens a section stands at the new section's level.
    EXPECT_EQ(lang.Words[1].SectionLevel, 2);
    EXPECT_EQ(lang.Words[0].SectionLevel, 1);
    EXPECT_EQ(lang.Words[0].SectionType, 5);
    ASSERT_EQ(lang.Rows.size(), 2u);
    EXPECT_EQ(lang.Rows[1].Row, "  class Foo");
    EXPECT_EQ(lang.Rows[1].LanguageID, 39999);
}

// The word function comes second in its row, so the a before it was stored before the entry was
// known. The whole statement then moves into entry 1000, together with the comments in rows 3 and
// 5 and the blank row 4 between them. The x in row 2 is not a comment, so it stops the move and
// stays with the object.
TEST(ScannerWords, StatementAndPrecedingCommentsMoveIntoANewEntry) {
    TestLanguage lang;
    scan(lang, "class Foo\n"
               "x\n"
               "// first comment\n"
               "\n"
               "// second comment\n"
               "a function bar\n"
               "y\n"
               "endfunction\n"
               "endclass");
    // The blank row has no words but takes a statement number all the same, so row 5 is statement
    // 5000. The closing endfunction still belongs to the entry, endclass only to the object.
    EXPECT_EQ(rowsOf(lang.Rows), "1:1000/0/1000 2:1000/0/2000 3:1000/1000/3000 4:1000/1000/4000 "
                                 "5:1000/1000/5000 6:1000/1000/6000 7:1000/1000/7000 "
                                 "8:1000/1000/8000 9:1000/0/9000");
    EXPECT_EQ(numbered(lang.Words),
              "class:1000/0/1000/1000 Foo:1000/0/1000/2000 x:1000/0/2000/1000 "
              "//:1000/1000/3000/1000 first:1000/1000/3000/2000 comment:1000/1000/3000/3000 "
              "//:1000/1000/5000/1000 second:1000/1000/5000/2000 comment:1000/1000/5000/3000 "
              "a:1000/1000/6000/1000 function:1000/1000/6000/2000 bar:1000/1000/6000/3000 "
              "y:1000/1000/7000/1000 endfunction:1000/1000/8000/1000 "
              "endclass:1000/0/9000/1000");
    ASSERT_EQ(lang.Objects.size(), 1u);
    ASSERT_EQ(lang.Entries.size(), 1u);
    EXPECT_EQ(lang.Entries[0].ObjectID, 1000);
    EXPECT_EQ(lang.Entries[0].EntryID, 1000);
}

// Object 1000 is already closed when x is read, but x stands in the same row and keeps its number.
// Only y in the next row gets 0.
TEST(ScannerWords, WordsAfterAnObjectEndInItsRowStayWithIt) {
    TestLanguage lang;
    scan(lang, "class A\nendclass x\ny\nclass B");
    EXPECT_EQ(numbered(lang.Words),
              "class:1000/0/1000/1000 A:1000/0/1000/2000 endclass:1000/0/2000/1000 "
              "x:1000/0/2000/2000 y:0/0/3000/1000 class:2000/0/4000/1000 B:2000/0/4000/2000");
    ASSERT_EQ(lang.Objects.size(), 2u);
    EXPECT_EQ(lang.Objects[1].ObjectID, 2000);
    // An absent parent is stored as a single blank, not as an empty text.
    EXPECT_EQ(lang.Objects[1].SubObjectParentName, " ");
    EXPECT_EQ(lang.Objects[1].InheritsParentName, " ");
}

TEST(ScannerWords, KeepFlagWithoutAPreviousWordTakesTheCurrentObject) {
    TestLanguage lang;
    ScanDriver driver(lang);
    driver.start();
    lang.CurrentObjectID = 3000;
    lang.CurrentEntryID = 2000;
    // The keep flags normally copy the numbers from the word before. The word list is empty here,
    // so the current object and entry must be used instead of reading a record that does not
    // exist.
    lang.KeepObjectOfPreviousWord = true;
    lang.KeepEntryOfPreviousWord = true;
    driver.row("x");
    EXPECT_EQ(numbered(lang.Words), "x:3000/2000/1000/1000");
}

// The word local is a keyword only in a function, and there it is found in LOCAL too. SELECT is a
// keyword only inside strings of a function; as plain code it stays untyped, and in a string
// outside a function it is ordinary string text with 400.
TEST(ScannerTyping, KeywordsByContext) {
    const ScanCase cases[] = {
        {"context-keyword-outside-its-context", "local print", "local:0 print:701"},
        {"context-keyword-in-an-object", "class A local", "class:600 A:0 local:0"},
        {"context-keyword-in-its-context", "function f local print",
         "function:610 f:0 local:700 print:701"},
        {"folded-case", "function f LOCAL", "function:610 f:0 LOCAL:700"},
        {"string-keyword-in-a-string-of-its-context", "function f \"SELECT local\"",
         "function:610 f:0 \":400 SELECT:702 local:400 \":400"},
        {"string-keyword-outside-strings", "function f SELECT", "function:610 f:0 SELECT:0"},
        {"string-keyword-in-another-context", "\"SELECT\"", "\":400 SELECT:400 \":400"},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestLanguage lang;
        scan(lang, c.source);
        EXPECT_EQ(typed(lang.Words), c.expected);
    }
}

// One keyword may have several rows, and their order decides, not how narrow their context is. The
// row for every context, given as -1, hides the function's own row when it was added first: 811
// instead of 810.
TEST(ScannerTyping, TheFirstMatchingRowWins) {
    struct Case {
        const char* name;
        bool everywhereFirst; // the row of every context stands before the function's
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {"own-context-first-in-a-function", false, "function f when", "function:610 f:0 when:810"},
        {"own-context-first-elsewhere", false, "when", "when:811"},
        {"every-context-first", true, "function f when", "function:610 f:0 when:811"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestLanguage lang;
        if (c.everywhereFirst) {
            lang.SetFWords("when", -1, 811);
            lang.SetFWords("WHEN", kFunctionContext, 810);
        } else {
            lang.SetFWords("when", kFunctionContext, 810);
            lang.SetFWords("WHEN", -1, 811);
        }
        scan(lang, c.source);
        EXPECT_EQ(typed(lang.Words), c.expected);
    }
    // Of two sections opened by one word type, the first row is taken.
    TestLanguage lang;
    lang.SetFWords("blk", -1, 820);
    lang.SetFSections(820, 821, 50, 8, "", false);
    lang.SetFSections(820, 822, 51, 9, "", false);
    // Both section rows start with type 820; the section on top of the stack has type 50, which
    // comes from the row added first.
    scan(lang, "blk");
    EXPECT_EQ(lang.Sections.back().SectionType, 50);
}

TEST(ScannerTyping, KeywordsComparedExactlyWhenCaseSensitive) {
    TestLanguage lang;
    // The flag is set after the keywords were entered, and the comparison must follow it all the
    // same.
    lang.CaseSensitive = true;
    scan(lang, "PRINT print");
    EXPECT_EQ(typed(lang.Words), "PRINT:0 print:701");
}

TEST(ScannerTyping, ContextRules) {
    const ScanCase cases[] = {
        {"typed-neighbour-before", "var n", "var:703 n:437"},
        {"typed-neighbour-after", "f(", "f:100002 (:6"},
        {"comment-between-target-and-neighbour", "f /* c */ (",
         "f:100002 /*:402 c:402 */:402 (:6"},
        {"typed-target-stays", "print(", "print:701 (:6"},
        {"only-the-rules-offset", "f a b c d (", "f:0 a:0 b:0 c:0 d:100002 (:6"},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestLanguage lang;
        scan(lang, c.source);
        EXPECT_EQ(typed(lang.Words), c.expected);
    }
}

// A positive offset looks for the neighbour that many words before the target, a negative one for
// a neighbour behind it. With 4 the d in "print a b c d" gets 800; with -4 it is the x four words
// before print, which can be typed only once print has been read.
TEST(ScannerTyping, ContextRulesByOffsetAndContext) {
    struct Case {
        const char* name;
        std::int32_t offset;
        std::int32_t context;
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {"four-before", 4, -1, "print a b c d", "print:701 a:0 b:0 c:0 d:800"},
        {"four-after", -4, -1, "x a b c print", "x:800 a:0 b:0 c:0 print:701"},
        {"rule-of-another-context", 1, kFunctionContext, "print x", "print:701 x:0"},
        {"rule-of-the-context", 1, kFunctionContext, "function f print x",
         "function:610 f:0 print:701 x:800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestLanguage lang;
        lang.SetFContexts(c.offset, kPrint, c.context, 800);
        scan(lang, c.source);
        EXPECT_EQ(typed(lang.Words), c.expected);
    }
}

// Both rules fit x: the print next to it asks for 801, the one two words away for 800. The greater
// distance wins, although its rule was added last.
TEST(ScannerTyping, TheFarthestNeighbourIsAskedFirst) {
    TestLanguage lang;
    lang.SetFContexts(1, kPrint, -1, 801);
    lang.SetFContexts(2, kPrint, -1, 800);
    scan(lang, "print print x");
    EXPECT_EQ(typed(lang.Words), "print:701 print:701 x:800");
}

// A negative context limits a rule to strings within that context. The result shows both
// directions: b behind SELECT gets 801 and a before it 802. Outside the string SELECT has no type
// and so types no neighbour.
TEST(ScannerTyping, StringContextRules) {
    TestLanguage lang;
    // Inside strings of functions: the word after SELECT, and the word before it.
    lang.SetFContexts(1, kSelect, -kFunctionContext, 801);
    lang.SetFContexts(-1, kSelect, -kFunctionContext, 802);
    scan(lang, "function f \"a SELECT b\" SELECT c");
    EXPECT_EQ(typed(lang.Words),
              "function:610 f:0 \":400 a:802 SELECT:702 b:801 \":400 SELECT:0 c:0");
}

TEST(ScannerTyping, Values) {
    struct Case {
        const char* name;
        const char* separators;
        bool dotIsBreak;
        const char* source;
        const char* expected;
    };
    // Whether a point begins a number depends on what stands before it. At the start of a row,
    // after a blank, an equals sign, a parenthesis or a comma it joins the digits directly behind
    // it, so .5 is one value of type 448. After a name or a closing parenthesis it is a qualifier
    // of type 10, and so it is when a blank parts it from the digits.
    const Case cases[] = {
        {"decimal-joined", ".", true, "x = 12.5", "x:0 =:157 12.5:448"},
        {"qualifier-after-a-name", ".", true, "a.b", "a:0 .:10 b:0"},
        {"a-separator-where-a-value-starts-begins-a-number", ".", true, "x = .5; y = 1;",
         "x:0 =:157 .5:448 ;:2 y:0 =:157 1:448 ;:2"},
        {"a-separator-first-in-its-row", ".", true, "1;\n.5", "1:448 ;:2 .5:448"},
        {"a-separator-after-a-parenthesis", ".", true, "f(.5, .25)",
         "f:100002 (:6 .5:448 ,:3 .25:448 ):7"},
        {"a-separator-after-a-blank", ".", true, "return .5;", "return:0 .5:448 ;:2"},
        {"a-separator-after-a-name-is-a-qualifier", ".", true, "a.5;", "a:0 .:10 5:448 ;:2"},
        {"a-separator-after-a-closing-parenthesis", ".", true, "f().5",
         "f:100002 (:6 ):7 .:10 5:448"},
        {"a-separator-apart-from-its-digits", ".", true, "x = . 5;", "x:0 =:157 .:10 5:448 ;:2"},
        {"digits", ".", true, "42 4x", "42:448 4x:0"},
        {"one-separator-in-a-word", ".", false, "1.5", "1.5:448"},
        {"two-separators", ".", false, "1.2.3", "1.2.3:0"},
        {"blank-separator", " ", true, "12.5", "12:448 .:10 5:448"},
        {"no-separators", "", true, "12 ab 1.5", "12:448 ab:0 1:448 .:10 5:448"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestLanguage lang;
        lang.NumberSeparators = c.separators;
        // Without the break word the point stays inside the word, so the separator check sees 1.5
        // whole. One separator makes a value; 1.2.3 with two has no type.
        if (!c.dotIsBreak) {
            std::erase_if(lang.FBreakWords, [](const TBreakWord& b) { return b.Text == "."; });
            lang.definitionTablesChanged();
        }
        scan(lang, c.source);
        EXPECT_EQ(typed(lang.Words), c.expected);
    }
}

// The number is read as 12, a point and 5 but counts as one word: it keeps the number 3000 and the
// position 5 of its first part, and y follows with 4000 and no gap.
TEST(ScannerTyping, DecimalNumberTakesTheNumbersOfOneWord) {
    TestLanguage lang;
    scan(lang, "x = 12.5 y");
    EXPECT_EQ(numbered(lang.Words),
              "x:0/0/1000/1000 =:0/0/1000/2000 12.5:0/0/1000/3000 y:0/0/1000/4000");
    EXPECT_EQ(lang.Words[2].SequentialPosID, 5);
}

// A source scanned from a fresh file, and the section stack it leaves.
struct SectionCase {
    const char* name;
    const char* source;
    std::size_t depth;       // Sections.size() afterwards
    std::size_t objectEnds;  // AppendWord answered True this often
    std::int32_t currentObject;
};

// Adds short words that open and close sections, so that a source such as "class A s s pop1"
// spells out its own section stack. The sources are scanned by run(), which compares the depth,
// the object ends reported and the current object.
class SectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Plain nested sections and the closing words of the special endings.
        lang.SetFWords("s", -1, 900);
        lang.SetFWords("ends", -1, 901);
        lang.SetFSections(900, 901, 40, 4, "", false);
        // Sections that the closing words of several levels end.
        lang.SetFWords("t2", -1, 902);
        lang.SetFSections(902, 99004, 40, 4, "", false);
        lang.SetFWords("t3", -1, 903);
        lang.SetFSections(903, 99021, 40, 4, "", false);
        // The special end types get one word each, so a source can use them directly. The cases of
        // MultiCloseEndings show how many levels each of them takes off.
        const std::pair<const char*, TWordType> closers[] = {
            {"close", 99016}, {"pop1", 99017}, {"pop1b", 99020}, {"pop2", 99030},
            {"pop3", 99033}, {"close2", 99004}, {"close3", 99021}, {"ctx", 99019}};
        for (const auto& [text, type] : closers)
            lang.SetFWords(text, -1, type);
    }

    void run(const SectionCase& c) {
        SCOPED_TRACE(c.name);
        ScanDriver driver(lang);
        driver.start();
        driver.rows(c.source);
        EXPECT_EQ(lang.Sections.size(), c.depth);
        EXPECT_EQ(driver.objectEndRows.size(), c.objectEnds);
        EXPECT_EQ(lang.CurrentObjectID, c.currentObject);
        // An assertion in a helper returns only from the helper, so the loop in the test goes on
        // with the next case. It stands before the access to the first section.
        ASSERT_FALSE(lang.Sections.empty());
        // Whatever was closed, the level at the bottom must be the untouched file level, with its
        // end type and the name of the language.
        EXPECT_EQ(lang.Sections[0].SectionType, kFileSection);
        EXPECT_EQ(lang.Sections[0].EndWordType, wtEndOfFile);
        EXPECT_EQ(lang.Sections[0].Name, "Test");
    }

    TestLanguage lang;
};

TEST_F(SectionTest, MultiCloseEndings) {
    // file, body, class, s, s: five levels before the closing word.
    const SectionCase cases[] = {
        {"none", "class A s s", 5, 0, 1000},
        {"own-end-word", "class A s s ends", 4, 0, 1000},
        {"close-top", "class A s s close", 4, 0, 1000},
        {"pop-once-and-close", "class A s s pop1", 3, 0, 1000},
        {"pop-once-and-close-20", "class A s s pop1b", 3, 0, 1000},
        {"pop-twice-and-close-the-object", "class A s s pop2", 2, 1, 0},
        {"pop-thrice-and-close-the-body", "class A s s pop3", 1, 0, 1000},
        {"close-twice", "class A s t2 close2", 3, 0, 1000},
        {"close-thrice-ends-the-object", "class A s t3 close3", 2, 1, 0},
        {"close-twice-only-its-own-section", "class A s s close2", 5, 0, 1000},
        {"close-thrice-only-its-own-section", "class A s t2 close3", 5, 0, 1000},
        {"close-context", "class A s s ctx", 3, 0, 1000},
        {"class-end-word", "class A endclass", 2, 1, 0},
    };
    for (const SectionCase& c : cases)
        run(c);
}

TEST_F(SectionTest, TheFileLevelStandsWhateverTheSourceDoes) {
    // Each of these sources asks for more levels than are open, and the depth stops at 1. In the
    // last case the body is gone too, so the class stands directly on the file level and the depth
    // is 2.
    const SectionCase cases[] = {
        {"pop-below-the-file", "pop3 pop3 x", 1, 0, 0},
        {"close-everything", "t3 close3 t2 close2 close ctx endclass endfunction", 1, 0, 0},
        {"close-context-of-the-file", "ctx ctx", 1, 0, 0},
        {"object-after-popping-everything", "pop3 pop3 class A", 2, 0, 1000},
    };
    for (const SectionCase& c : cases)
        run(c);
}

TEST_F(SectionTest, ClosingAContextClosesItsOutermostSection) {
    // An entry of the file's own context inside the body, of that context too: the
    // entry is popped and the body closed; the file level takes no part.
    lang.SetFWords("proc0", -1, 912);
    lang.SetFSections(912, 913, stEntry, kBodyContext, "", false);
    ScanDriver driver(lang);
    driver.start();
    // Three levels are open before ctx: the file, the body and the entry.
    driver.row("proc0 p ctx");
    EXPECT_EQ(lang.Sections.size(), 1u);
    EXPECT_EQ(lang.CurrentEntryID, 1000) << "a popped entry is not ended";
    // An entry of a context of its own is closed, which ends it.
    driver.start();
    driver.row("function f ctx");
    EXPECT_EQ(lang.Sections.size(), 2u);
    EXPECT_EQ(lang.CurrentEntryID, 0);
}

// A section whose start and end types are equal would be closed by the next word of its own kind.
// It is not put on the stack at all: the depth stays at file, body and class, while each entry
// word starts a new entry, 1000 and then 2000.
TEST_F(SectionTest, EqualStartAndEndTypesOnlyStartAnEntry) {
    lang.SetFWords("entry", -1, 910);
    lang.SetFSections(910, 910, stEntry, 9, "", false);
    ScanDriver driver(lang);
    driver.start();
    driver.rows("class A\nentry x\nentry y");
    EXPECT_EQ(lang.Sections.size(), 3u);
    EXPECT_EQ(lang.Sections.back().SectionType, stObject);
    ASSERT_EQ(lang.Entries.size(), 2u);
    EXPECT_EQ(lang.CurrentEntryID, 2000);
    EXPECT_EQ(numbered(lang.Words),
              "class:1000/0/1000/1000 A:1000/0/1000/2000 entry:1000/1000/2000/1000 "
              "x:1000/1000/2000/2000 entry:1000/2000/3000/1000 y:1000/2000/3000/2000");
}

TEST_F(SectionTest, SameContextEntriesReplaceEachOther) {
    lang.SetFWords("proc", -1, 920);
    lang.SetFSections(920, 99003, stEntry, 9, "", false);
    ScanDriver driver(lang);
    driver.start();
    driver.row("class A proc a");
    std::string language;
    std::string include;
    // Calling AppendWord directly shows the state right after this one word. The new entry has the
    // context of the open one and takes its place on the stack, so the depth stays at file, body,
    // class and entry.
    lang.AppendWord(2, 1, "proc", 0, language, include);
    EXPECT_EQ(lang.Sections.size(), 4u);
    EXPECT_EQ(lang.Sections.back().EntryID, 2000);
    EXPECT_EQ(lang.CurrentEntryID, 2000);
    EXPECT_EQ(lang.Entries.size(), 2u);
    EXPECT_FALSE(lang.KeepEntryOfPreviousWord) << "the replaced entry was not ended";
}

TEST_F(SectionTest, ClosingAndOpeningWordTakesThePlaceOfTheClosedSection) {
    lang.SetFWords("elif", -1, 930);
    lang.SetFSections(930, 930 + 1000, 41, 4, "", false);
    // "elif" closes s (its end type) and opens a section of its own.
    lang.FSections[4].EndWordType = 930;
    lang.definitionTablesChanged();
    ScanDriver driver(lang);
    driver.start();
    driver.row("s x elif");
    // The levels are the file, the body and the new section of elif; s is gone. The end type 1930
    // is 930 + 1000 and proves that the top level is not the old one.
    ASSERT_EQ(lang.Sections.size(), 3u);
    EXPECT_EQ(lang.Sections.back().SectionType, 41);
    EXPECT_EQ(lang.Sections.back().EndWordType, 1930);
}

// This section has no closing word. It lasts through its own statement and is taken off when the
// next one begins: depth 3 after goto x, and 2 once y has been read.
TEST_F(SectionTest, SectionEndingAtTheNextStatement) {
    lang.SetFWords("goto", -1, 940);
    lang.SetFSections(940, 99006, 42, 4, "", false);
    ScanDriver driver(lang);
    driver.start();
    driver.row("goto x");
    EXPECT_EQ(lang.Sections.size(), 3u);
    driver.row("y");
    EXPECT_EQ(lang.Sections.size(), 2u);
    // A continuation mark carries the section over the row end with its statement.
    driver.row("goto x &");
    driver.row("y");
    EXPECT_EQ(lang.Sections.size(), 3u);
    driver.row("z");
    EXPECT_EQ(lang.Sections.size(), 2u);
}

// The end type of the first section is also the start type of the second, so the one word decl
// opens both, the second on top of the first.
TEST_F(SectionTest, SecondSectionOpenedThrough99015) {
    lang.SetFWords("decl", -1, 950);
    lang.SetFSections(950, 99015, 43, 4, "", false);
    lang.SetFSections(99015, 951, 44, 5, "", false);
    ScanDriver driver(lang);
    driver.start();
    driver.row("decl x");
    ASSERT_EQ(lang.Sections.size(), 4u);
    EXPECT_EQ(lang.Sections[2].SectionType, 43);
    EXPECT_EQ(lang.Sections[3].SectionType, 44);
    EXPECT_EQ(lang.Words[0].WordType, 950) << "the word keeps its own type";
}

TEST_F(SectionTest, NestedObjectsRestoreTheEnclosingObject) {
    lang.NestedObjects = true;
    // A word of type 427 names the scope of its section.
    lang.SetFWords("scope", -1, 427);
    // The callback gets the index of a word in Words. By then the section that the word stands in
    // is on top of the stack, so the scope name goes to class C.
    lang.onUpdate = [this](std::int32_t index) {
        if (lang.Words[index].WordType == 427)
            lang.Sections.back().ScopeName = "named";
    };
    ScanDriver driver(lang);
    driver.start();
    driver.rows("class A\nclass B\nclass C scope");
    ASSERT_EQ(lang.CurrentObjectID, 3000);
    driver.row("endclass");
    EXPECT_EQ(lang.CurrentObjectID, 2000) << "a named object: the enclosing one";
    // D is opened inside B but has no scope name. Its end goes back to object 1000 and not to the
    // enclosing 2000, unlike the end of C, which has one.
    driver.row("class D");
    driver.row("endclass");
    EXPECT_EQ(lang.CurrentObjectID, 1000) << "an unnamed object: the file's first";
}

TEST(ScannerSections, EmbeddedLanguageReturnsAtItsMarker) {
    TestLanguage page;
    page.LanguageName = "Embedded";
    // The stack as a switch into this language leaves it: the page's file level,
    // the section naming this language, and two unnamed sections of its own.
    TSectionLevel file;
    file.SectionType = kFileSection;
    file.EndWordType = wtEndOfFile;
    file.Name = "Test";
    TSectionLevel named = file;
    named.SectionType = 60;
    named.EndWordType = kEmbeddedEnd;
    named.Name = "Embedded";
    TSectionLevel outer = named;
    outer.Name = "";
    outer.SectionType = 61;
    TSectionLevel inner = outer;
    inner.SectionType = 62;
    page.Sections = {file, named, outer, inner};
    page.ReturnMarker = "%>";
    page.ReturnLanguage = "Test";
    ScanDriver driver(page);
    // start() is not called here, since it would replace the prepared stack with a new one for the
    // file.
    driver.row("x %>");
    ASSERT_EQ(driver.newLanguages.size(), 1u);
    EXPECT_EQ(driver.newLanguages[0], "Test");
    EXPECT_EQ(page.ReturnMarker, "");
    // Of the four levels the file level stays, the section that names the language is dropped, and
    // the two unnamed ones are saved from the innermost outwards: 62, then 61. The marker is
    // emptied, so it cannot match again.
    ASSERT_EQ(page.Sections.size(), 1u);
    ASSERT_EQ(page.SavedSections.size(), 2u);
    EXPECT_EQ(page.SavedSections[0].SectionType, 62);
    EXPECT_EQ(page.SavedSections[1].SectionType, 61);
}

// A section row may name another language. When its word is read, AppendWord hands that name back,
// and the driver collects it in newLanguages.
TEST(ScannerSections, SectionOfAnotherLanguageNamesIt) {
    TestLanguage lang;
    lang.SetFWords("script", -1, 960);
    lang.SetFSections(960, 961, 45, 6, "Java", false);
    ScanDriver driver(lang);
    driver.start();
    driver.row("a script");
    ASSERT_FALSE(driver.newLanguages.empty());
    EXPECT_EQ(driver.newLanguages.back(), "Java");
}

// When the first section of the language is an object, the object exists as soon as the file is
// started, before any word is read. It takes the file name with its extension, the package the
// name without it. A later x then belongs to object 1000 though no class was declared.
TEST(ScannerFiles, FirstSectionAsObjectNamesItAfterTheFile) {
    TestLanguage lang;
    lang.FSections[0].SectionType = stObject;
    lang.PackagePerFile = true;
    lang.definitionTablesChanged();
    ScanDriver driver(lang);
    driver.start("/src/app/Main.tst");
    ASSERT_EQ(lang.Objects.size(), 1u);
    EXPECT_EQ(lang.Objects[0].ObjectID, 1000);
    EXPECT_EQ(lang.Objects[0].ObjectName, "Main.tst");
    EXPECT_EQ(lang.Objects[0].ObjectIdentifier, "Main.tst");
    EXPECT_TRUE(lang.Objects[0].InPackage);
    ASSERT_EQ(lang.Packages.size(), 1u);
    EXPECT_EQ(lang.Packages[0].PackageName, "Main");
    EXPECT_EQ(lang.Packages[0].FileName, "Main");
    EXPECT_EQ(lang.Packages[0].ObjectFileID, 7);
    EXPECT_TRUE(lang.Words.empty());
    driver.row("x");
    EXPECT_EQ(numbered(lang.Words), "x:1000/0/1000/1000");
}

// The first file breaks off inside an object, an entry and a string, so that each kind of state is
// left open. The start of the second must clear all of it, or its first word would be read as
// string text and numbered on from the old file.
TEST(ScannerFiles, ANewFileStartsWithNothingOfThePreviousOne) {
    TestLanguage lang;
    ScanDriver driver(lang);
    driver.start("/src/a/One.tst");
    driver.rows("class A\nfunction f\n\"open string");
    lang.FileObjectType = "page";
    driver.start("/src/a/Two.tst");
    EXPECT_TRUE(lang.Objects.empty());
    EXPECT_TRUE(lang.Entries.empty());
    EXPECT_TRUE(lang.Words.empty());
    EXPECT_TRUE(lang.Rows.empty());
    EXPECT_EQ(lang.Sections.size(), 2u);
    EXPECT_FALSE(lang.InString);
    EXPECT_EQ(lang.FileObjectType, "");
    EXPECT_EQ(lang.CurrentStatementID, 1000);
    EXPECT_EQ(lang.FileID, 7);
    EXPECT_EQ(lang.FileName, "/src/a/Two.tst");
    driver.row("x");
    EXPECT_EQ(numbered(lang.Words), "x:0/0/1000/1000");
}

// The option is refused before any state is changed: the object list stays empty and the file
// number 11 is not taken over.
TEST(ScannerFiles, ObjectPerDirectoryIsRefused) {
    TestLanguage lang;
    lang.ObjectPerDirectory = true;
    try {
        lang.InitializeForNewFile(nullptr, "/src/lib/A.tst", 11, 1, 2, 3);
        FAIL() << "the option was accepted";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), "TQZLanguageDefinitionsInterface.InitializeForNewFile: the "
                               "language 'Test' sets ObjectPerDirectory, which is not "
                               "supported: each file is its own object");
    }
    EXPECT_TRUE(lang.Objects.empty());
    EXPECT_NE(lang.FileID, 11);
}

// A flush is asked for after 51 rows, but a newest variable that lacks its name or type holds it
// back, as the missing part may still come. After 101 rows the wait ends and an error text fills
// the gap. With 120 rows that makes flushes at 51 and 102, or a single one at 101.
TEST(ScannerRows, FlushRequests) {
    struct Case {
        const char* name;
        const char* variableName; // of the newest variable; none when null
        const char* variableType;
        std::vector<std::int32_t> flushes;
        const char* nameAfter;
        const char* typeAfter;
    };
    const Case cases[] = {
        {"after-51-rows", nullptr, nullptr, {51, 102}, "", ""},
        {"declaration-complete", "v", "int", {51, 102}, "v", "int"},
        {"no-type-until-101-rows", "v", "", {101}, "v", "<error: unmatched type>"},
        {"no-name-until-101-rows", "", "int", {101}, "<error: unmatched name>", "int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestLanguage lang;
        ScanDriver driver(lang);
        driver.start();
        if (c.variableName)
            lang.Variables.push_back({0, c.variableName, c.variableType, 0});
        for (int i = 0; i < 120; ++i)
            driver.row("a");
        EXPECT_EQ(driver.flushRows, c.flushes);
        // The count begins again at each flush, so 120 - 102 = 18 or 120 - 101 = 19 rows remain.
        EXPECT_EQ(lang.RowsSinceFlush, 120 - c.flushes.back());
        if (c.variableName) {
            EXPECT_EQ(lang.Variables.back().Name, c.nameAfter);
            EXPECT_EQ(lang.Variables.back().Type, c.typeAfter);
        }
    }
}

TEST(ScannerRows, AnObjectEndRestartsTheFlushCount) {
    TestLanguage lang;
    ScanDriver driver(lang);
    driver.start();
    for (int i = 0; i < 40; ++i)
        driver.row("class A endclass");
    EXPECT_EQ(driver.objectEndRows.size(), 40u);
    EXPECT_TRUE(driver.flushRows.empty());
    // The end of an object sets the count back within the row, so after 40 such rows it is 1 and
    // not 40.
    EXPECT_EQ(lang.RowsSinceFlush, 1);
}

// The check of a word waits until three more have been read, so that it can look at what follows.
// The word a is checked when d arrives; after six words a, b and c are done and d, e and f still
// wait.
TEST(ScannerChecks, IdentifiersAreCheckedThreeWordsLater) {
    TestLanguage lang;
    ScanDriver driver(lang);
    driver.start();
    driver.row("a b c");
    EXPECT_TRUE(lang.checks.empty());
    driver.row("d");
    ASSERT_EQ(lang.checks.size(), 1u);
    EXPECT_EQ(lang.checks[0].word, "a");
    driver.row("e f");
    ASSERT_EQ(lang.checks.size(), 3u);
    EXPECT_EQ(lang.checks[2].word, "c");
}

// An object end does not wait for further words. The last four are checked at once, the ending
// word among them.
TEST(ScannerChecks, AfterAnObjectEndTheLastFourWordsAreChecked) {
    TestLanguage lang;
    ScanDriver driver(lang);
    driver.start();
    driver.row("class A x endclass");
    // "endclass" checks class, A, x and itself instead of "class" alone.
    ASSERT_EQ(lang.checks.size(), 4u);
    EXPECT_EQ(lang.checks[0].word, "class");
    EXPECT_EQ(lang.checks[3].word, "endclass");
}

// Five words bring two checks, those of a and b. Both fail, and the scan goes on to the end of the
// row.
TEST(ScannerChecks, FailingIdentifierChecksAreSwallowed) {
    TestLanguage lang;
    lang.failIdentifierChecks = true;
    ScanDriver driver(lang);
    driver.start();
    EXPECT_NO_THROW(driver.row("a b c d e"));
    EXPECT_EQ(lang.checks.size(), 2u);
}

// The variables of an entry are removed at its end, but words of the entry may still wait for
// their check. These checks must run first, or the second p would no longer find its variable.
// Each check notes how many variables there were at that moment.
TEST(ScannerChecks, AnEntrysVariablesAreCutAfterThePendingChecks) {
    TestLanguage lang;
    ScanDriver driver(lang);
    driver.start();
    driver.rows("class A\nfunction f\nvar p\nprint p endfunction");
    // Both "p" are still unchecked when the entry ends; their checks see the variable.
    std::vector<std::size_t> seenByP;
    for (const TestLanguage::Check& check : lang.checks) {
        if (check.word == "p")
            seenByP.push_back(check.variables);
    }
    EXPECT_EQ(seenByP, (std::vector<std::size_t>{1, 1}));
    EXPECT_TRUE(lang.Variables.empty());
    EXPECT_EQ(lang.CurrentEntryID, 0);
    driver.row("q");
    EXPECT_EQ(lang.checks.back().variables, 0u);
}

TEST(ScannerFailures, AnExceptionNamesTheWordAndState) {
    testsupport::TempFolder folder; // the dump written before the raise goes here
    TestLanguage lang(folder.path() + "/");
    // The callback throws while the record of print is being handled, which stands for a failure
    // in the middle of a row.
    lang.onUpdate = [&lang](std::int32_t index) {
        if (lang.Words[index].WordType == kPrint)
            throw platform::Exception("no room");
    };
    ScanDriver driver(lang);
    driver.start();
    driver.row("x");
    try {
        driver.row("a print");
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        // The message puts the word and the state in front of the text of the original exception.
        // The failing word belongs to statement 2000, the second row, and 1000 is the statement of
        // the row before it.
        EXPECT_EQ(e.message(), "TQZLanguageDefinitionsInterface.AppendWord: Word: print NoW: 2 "
                               "at StatementID: 2000 at SL: 1 FoWStatementID: 1000 no room");
    }
    EXPECT_TRUE(folder.exists("ErrorDump_Main.tst_7.txt"));
}

TEST(ScannerTyping, JoinerGluesTheWordsAround) {
    struct Case {
        const char* name;
        TWordType before;   // type of the word before the joiner
        TWordType incoming; // word type handed to GetWordType
        const char* word;
        bool found;
        TWordType mergedType;
        const char* variableName;
    };
    const Case cases[] = {
        {"number", wtHardcodedValue, 0, "5", false, wtHardcodedValue, "a"},
        {"keyword-after-the-joiner", wtHardcodedValue, 0, "print", true, wtHardcodedValue, "a"},
        {"incoming-type-given-to-the-merged-word", 0, wtVariableDeclaration, "5", false,
         wtVariableDeclaration, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestLanguage lang;
        ScanDriver driver(lang);
        driver.start();
        // The records are set up by hand as they stand just before the last word is typed: a first
        // part, the joiner and the new word. GetWordType then makes a single record of the three.
        lang.Words.resize(3);
        lang.Words[0].Word = "12";
        lang.Words[0].WordType = c.before;
        lang.Words[0].WordID = 1000;
        lang.Words[1].Word = ".";
        lang.Words[1].WordType = kJoiner;
        lang.Words[2].Word = c.word;
        lang.NextWordID = 4000;
        lang.Variables.push_back({0, "a", "int", 0});
        TWordType type = c.incoming;
        // The text passed in belongs to the third record, which the call itself removes while
        // merging.
        EXPECT_EQ(lang.GetWordType(lang.Words[2].Word, type), c.found);
        ASSERT_EQ(lang.Words.size(), 1u);
        EXPECT_EQ(lang.Words[0].Word, std::string("12.") + c.word);
        EXPECT_EQ(lang.Words[0].WordType, c.mergedType);
        EXPECT_EQ(lang.Words[0].WordID, 1000);
        // The merged word keeps the number 1000 of its first part, so the next number goes back
        // from 4000 to 2000 and the joined parts leave no gap.
        EXPECT_EQ(lang.NextWordID, 2000);
        // A declaration type handed in goes to the merged word and empties the name of the newest
        // variable; in the other two cases the name stays.
        EXPECT_EQ(lang.Variables.back().Name, c.variableName);
        if (c.found) {
            EXPECT_EQ(type, kPrint);
        }
    }
}

TEST(ScannerFailures, OperationsNameThemselves) {
    TestLanguage lang;
    ScanDriver driver(lang);
    driver.start();
    // Only two words are stored, so the indexes 5, 7 and 9 used below lie outside the list and
    // each call has to fail.
    driver.row("a b");
    const struct {
        const char* prefix;
        std::function<void()> call;
    } cases[] = {
        {"TQZLanguageDefinitionsInterface.CheckValue: ", [&] { lang.CheckValue(5); }},
        {"TQZLanguageDefinitionsInterface.GetWordTypeByContext: ",
         [&] { lang.GetWordTypeByContext(1, 1, 7, false); }},
        {"TQZLanguageDefinitionsInterface.CheckSectionChange: ",
         [&] {
             std::string language;
             lang.CheckSectionChange(9, language);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const platform::Exception& e) {
            // rfind with start position 0 can match only at the very beginning, so this asks
            // whether the message starts with the prefix.
            EXPECT_EQ(e.message().rfind(c.prefix, 0), 0u) << e.message();
        }
    }
}

} // namespace
