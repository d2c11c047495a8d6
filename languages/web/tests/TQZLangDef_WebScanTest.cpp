// The scanning rules of the web definition, run on small pages through the
// language object as the file loader feeds it: page types, tag objects and
// their names, inline tags, script mode and its identifiers, the page entry and
// the reset of everything per file.

#include <languages/web/TQZLangDef_Web.h>

#include <core/tests/ScanDriver.h>

#include <tests/support/LanguageTables.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using W = TQZLangDef_Web;

// The base class supplies lang, the driver feeds it a file, and the helpers read the result back
// from lang's tables. The language object stays the same for a whole test, so a second scan() also
// shows whether the state of the first one was dropped.
class WebScanTest : public testsupport::LanguageTablesTest {
protected:
    WebScanTest() : LanguageTablesTest("QZLIB0600.so", "TQZLangDef_Web") {}

    // The base set-up has to run first, because the driver is built on *lang. If no language
    // object came out of it, the driver stays empty, and scan() relies on one being there.
    void SetUp() override {
        LanguageTablesTest::SetUp();
        if (lang)
            scanner.emplace(*lang);
    }

    W& web() { return static_cast<W&>(*lang); }

    // Starts a file and scans its rows.
    coretests::ScanDriver& scan(const std::string& fileName, const std::string& text) {
        scanner->start(fileName);
        scanner->rows(text);
        return *scanner;
    }

    // The n-th word (from 0) with this text; fails the test when there is none.
    const TWordTable& word(const std::string& text, int n = 0) {
        // n is counted down on matching texts alone, since the && stops before n-- for other
        // words. For word("q", 1) the first "q" takes n from 1 to 0 and the second is returned.
        // Letter case counts.
        for (const TWordTable& w : lang->Words) {
            if (w.Word == text && n-- == 0)
                return w;
        }
        // The failure is recorded without leaving the test, so a row must still be returned. It is
        // static because the caller gets a reference that outlives this call.
        ADD_FAILURE() << "no word " << text;
        static const TWordTable none;
        return none;
    }

    const TObjectTable* object(const std::string& identifier) {
        for (const TObjectTable& o : lang->Objects) {
            if (o.ObjectIdentifier == identifier)
                return &o;
        }
        return nullptr;
    }

    std::vector<std::string> objectNames() {
        std::vector<std::string> names;
        for (const TObjectTable& o : lang->Objects)
            names.push_back(o.ObjectName + " (" + o.ObjectIdentifier + ")");
        return names;
    }

    // Page mode is recognised by what is installed in lang: four table sizes, each different in
    // script mode, and three option bytes that are reversed there. When one of the tables gains a
    // row, its number has to change here too.
    bool pageTablesInPlace() {
        return lang->FBreakWords.size() == 50 && lang->FWords.size() == 43 &&
               lang->FContexts.size() == 10 && lang->FSections.size() == 12 &&
               !lang->CaseSensitive && lang->NoSharedDeclarationType && !lang->ObjectInheritance;
    }

    // UnknownIdentifierMark and IdentifiersAlwaysCalls have the same values in page mode, so they
    // do not tell the modes apart but show that the switch leaves them alone. While script mode
    // runs, ScriptLanguage holds a fixed marker instead of the attribute's value.
    bool scriptTablesInPlace() {
        return lang->FBreakWords.size() == 53 && lang->FWords.size() == 139 &&
               lang->FContexts.size() == 14 && lang->FSections.size() == 18 &&
               lang->CaseSensitive && !lang->NoSharedDeclarationType &&
               lang->UnknownIdentifierMark && lang->ObjectInheritance &&
               !lang->IdentifiersAlwaysCalls && web().ScriptLanguage == "JAVASCRIPT_ACTIVE";
    }

    std::optional<coretests::ScanDriver> scanner; // made once the language exists
};

TEST_F(WebScanTest, PageTypeAndRootNameComeFromTheFileName) {
    struct Case {
        const char* file;
        const char* type;
        const char* root;
        std::vector<std::string> tags; // inline tags
    };
    // The root name ends at the first dot, so "a.b.html" gives "a", and a backslash separates
    // folders as a slash does. The extension is compared without regard to case, while the root
    // keeps its own: "Index.HTML" is an HTML page named "Index". The ASA row follows a JSP row, so
    // tags left over from that page would show.
    const Case cases[] = {
        {"/site/index.html", "HTML", "index", {}},
        {"/site/index.htm", "HTML", "index", {}},
        {"/site/Index.HTML", "HTML", "Index", {}},
        {"/site/start.asp", "ASP", "start", {"<%"}},
        {"/site/form.jsp", "JSP", "form", {"<%", "<jsp:"}},
        {"/site/global.asa", "ASA", "global", {}},
        {"/site/a.b.html", "HTML", "a", {}},
        {"C:\\site\\win.htm", "HTML", "win", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        scan(c.file, "<p>text</p>");
        EXPECT_EQ(lang->FileObjectType, c.type);
        ASSERT_FALSE(lang->Objects.empty());
        EXPECT_EQ(lang->Objects.front().ObjectIdentifier, c.root);
        EXPECT_EQ(lang->Objects.front().ObjectName, c.root);
        EXPECT_EQ(lang->Objects.front().ObjectType, c.type);
        std::vector<std::string> tags;
        for (const TInlineLanguageTag& row : web().FInlineLanguageTags)
            tags.push_back(row.Tag);
        if (std::string(c.type) == "HTML" || std::string(c.type) == "ASA")
            EXPECT_TRUE(tags.empty());
        else
            EXPECT_EQ(tags, c.tags);
        // "<p>" is one break word and opens no object.
        EXPECT_EQ(lang->Objects.size(), 1u);
    }
    // A page type of its own matches none of the icon rows.
    EXPECT_EQ(lang->GetObjectIconByType("ASA"), 0);
    EXPECT_EQ(lang->GetObjectIconByType("JSP"), 16);
}

TEST_F(WebScanTest, TagsWithoutIdAreNamedByTypeAndRunningNumber) {
    // The first row nests a "span" in a "div", the second opens another "div", and the third holds
    // "<p>", "<b>" and "<br>", which open no object. An object name joins the direct parent's
    // identifier and its own, so the span is "div_1.span_1" without "home" in front.
    scan("/site/home.html", "<div><span>a</span></div>\n<div>b</div>\n<p><b>x</b><br></p>");
    EXPECT_EQ(objectNames(), (std::vector<std::string>{"home (home)", "home.div_1 (div_1)",
                                                       "div_1.span_1 (span_1)",
                                                       "home.div_2 (div_2)"}));
    const TObjectTable* span = object("span_1");
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->SubObjectParentName, "div_1");
    EXPECT_EQ(span->Icon, 50);
    EXPECT_EQ(span->ObjectType, "span");
    // Words inside a tag belong to its object; after the tag the enclosing one is current.
    EXPECT_EQ(word("a").ObjectID, span->ObjectID);
    // This finds the text "b" and not the tag: "<b>" is one break word with the brackets in its
    // text, and the "b" of "</b>" comes later.
    EXPECT_EQ(word("b").ObjectID, object("div_2")->ObjectID);

    // Counters run per type, letter case included.
    scan("/site/case.html", "<div></div><DIV></DIV><div></div>");
    // Although page mode compares keywords without regard to case, "DIV" has a counter of its own,
    // so the second "div" is div_2 and not div_3.
    EXPECT_EQ(objectNames(),
              (std::vector<std::string>{"case (case)", "case.div_1 (div_1)",
                                        "case.DIV_1 (DIV_1)", "case.div_2 (div_2)"}));

    // The counters start again with the next file.
    scan("/site/other.html", "<div></div>");
    EXPECT_EQ(objectNames(),
              (std::vector<std::string>{"other (other)", "other.div_1 (div_1)"}));
}

TEST_F(WebScanTest, AttributesNameAndTypeTags) {
    scan("/site/home.html", "<form id=\"login\" class=\"wide\">\n"
                            "<input type=\"text\" onclick=\"check()\"></input>\n"
                            "</form>");
    const TObjectTable* form = object("login");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ObjectName, "home.login");
    EXPECT_EQ(form->ObjectType, "wide");
    // A quoted type replaces the tag name as the object type and so as the name.
    const TObjectTable* input = object("text_1");
    // The counter used is that of "text", so the result is text_1 rather than input_1. The name
    // begins with "login" because the form is still open at this point.
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->ObjectName, "login.text_1");
    // "check" stands in a quoted value, yet counts as a call, because it is the third word after
    // an event attribute: "=", the quote, then the name.
    EXPECT_EQ(word("check").WordType, kCallTarget);
}

TEST_F(WebScanTest, AnonymousIdentifiersAreNumberedPerIdentifier) {
    scan("/site/home.html", "<span id=\"@Insert\">a b c d</span>\n"
                            "<span id=\"@Insert\">e f g h</span>\n"
                            "<span id=\"@If\">i j k l</span>");
    // For an id beginning with "@" the number goes in front, and the count runs per identifier
    // rather than per tag: the third span is 1_@If because "@If" has not occurred before.
    EXPECT_EQ(objectNames(),
              (std::vector<std::string>{"home (home)", "home.1_@Insert (1_@Insert)",
                                        "home.2_@Insert (2_@Insert)", "home.1_@If (1_@If)"}));
}

TEST_F(WebScanTest, InlineTagsDecideTheBreakOnServerPages) {
    struct Case {
        const char* name;
        const char* file;
        const char* line;
        std::int32_t pos;
        std::int32_t length;
        TWordType type;
        const char* marker;
    };
    // The length is that of the opening text alone: "<%= a %>" gives 2, leaving "=" for the block,
    // and "<%@" gives 3. Positions count from 1: "<%@ a %>" fills 8 places, so the next tag begins
    // at 9, and "<%-- a --%>" fills 11, so the next begins at 12. On HTML and ASA pages "<%" stays
    // an ordinary break word of type -1.
    const Case cases[] = {
        {"JSP block", "/p/a.jsp", "<% int a; %>", 1, 2, W::kJspJavaBlock, "%>"},
        {"JSP expression", "/p/a.jsp", "x<%= a %>", 2, 2, W::kJspJavaBlock, "%>"},
        {"JSP comment", "/p/a.jsp", "<%-- note --%>", 1, 2, 99022, ""},
        {"JSP directive", "/p/a.jsp", "<%@ page %>", 1, 3, -1, ""},
        {"second directive of a row", "/p/a.jsp", "<%@ a %><%@ b %>", 9, 3, -1, ""},
        {"second comment of a row", "/p/a.jsp", "<%-- a --%><%-- b --%>", 12, 2, 99022, ""},
        {"jsp action left to the table", "/p/a.jsp", "<jsp:include page=\"x\"/>", 1, 1, -1,
         ""},
        {"ASP block", "/p/a.asp", "<% x = 1 %>", 1, 2, W::kAspVbBlock, "%>"},
        {"HTML page has no inline blocks", "/p/a.html", "<% x %>", 1, 2, -1, ""},
        {"ASA page has no inline blocks", "/p/a.asa", "<% x %>", 1, 2, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting a file without scanning rows leaves the language at page level. A marker from
        // the case before must also be gone, as several cases expect none.
        scanner->start(c.file);
        std::int32_t length = 0;
        TWordType type = 0;
        std::string replacement;
        ASSERT_TRUE(lang->IsWordBreak(c.line, c.pos, length, type, replacement));
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(lang->ReturnMarker, c.marker);
    }
}

TEST_F(WebScanTest, TagLibraryPrefixesOpenBlocksOfTheirLanguage) {
    // Directives add inline tags as they are scanned: prefix="sql" yields "<sql:". The repeated
    // prefix "c" adds no second row. The closing paragraph puts further words behind the last
    // directive, because the newest words wait before they are checked.
    scan("/p/list.jsp", "<%@ taglib prefix=\"c\" uri=\"core\" %>\n"
                        "<%@ taglib prefix=\"sql\" uri=\"db\" %>\n"
                        "<%@ taglib prefix=\"c\" uri=\"again\" %>\n"
                        "<%@ page language=\"java\" %>\n"
                        "<%@ page language=groovy %>\n"
                        "<p>end of the directives</p>");
    std::vector<std::string> tags;
    for (const TInlineLanguageTag& row : web().FInlineLanguageTags)
        tags.push_back(row.Tag + " " + row.Language);
    // A quoted language stays untyped; an unquoted one and a quoted prefix are learnt.
    EXPECT_EQ(tags, (std::vector<std::string>{"<% ", "<jsp: JSP", "<c: c", "<sql: sql",
                                              "<groovy: groovy"}));
    EXPECT_EQ(word("java").WordType, wtStringDelimiter);

    struct Case {
        const char* line;
        std::int32_t length;
        TWordType type;
        const char* marker;
    };
    // A known prefix takes the whole opening, 3 places for "<c:" and 5 for "<sql:", and its block
    // ends at ">" and not at "%>". "<groovy:" is among the tags but has no block type here, so the
    // look-up falls back to the break word "<" of length 1.
    const Case cases[] = {
        {"<c:out value=\"x\"/>", 3, W::kCTagBlock, ">"},
        {"<sql:query>", 5, W::kSqlTagBlock, ">"},
        {"<groovy:x>", 1, -1, ""},
        {"<C:out>", 1, -1, ""}, // compared case-sensitively
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The cases run on in the same file, because a new start() would drop the learnt prefixes.
        // The marker is therefore cleared by hand, or the ">" of one case would still stand for
        // the next.
        lang->ReturnMarker.clear();
        std::int32_t length = 0;
        TWordType type = 0;
        std::string replacement;
        ASSERT_TRUE(lang->IsWordBreak(c.line, 1, length, type, replacement));
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(lang->ReturnMarker, c.marker);
    }
}

TEST_F(WebScanTest, AnAspPageFailsAtATagOfAnotherLanguage) {
    // The directive makes "<x:" an inline tag of language "x". An ASP page refuses it with an
    // exception, while a JSP page leaves a prefix without a block type to the break words.
    scan("/p/start.asp", "<%@ prefix=\"x\" %>\n<p>here</p>");
    std::int32_t length = 0;
    TWordType type = 0;
    std::string replacement;
    try {
        lang->IsWordBreak("<x:tag>", 1, length, type, replacement);
        FAIL() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "TQZLangDef_Web.IsWordBreak: Change to Language X not supported");
    }
}

TEST_F(WebScanTest, AnInlineTagInsideAStringOrCommentOpensNoBlock) {
    // Without a section to open (in a string, a comment or script mode), the end
    // marker would wait and close the page's own sections at the next "%>".
    scan("/p/link.jsp", "<a href=\"<%= url %>\">go</a>\n"
                        "<!-- <% old(); %> -->\n"
                        "<div id=\"after\"><%-- note --%></div>\n"
                        "<script language=\"JavaScript\">\nvar n = <%= count %>;\n</script>\n"
                        "<span id=\"last\"></span>");
    EXPECT_TRUE(lang->ReturnMarker.empty());
    EXPECT_TRUE(scanner->newLanguages.empty());
    EXPECT_EQ(word("url").WordType, wtStringDelimiter);
    EXPECT_EQ(word("old").WordType, wtWordInComment);
    ASSERT_NE(object("after"), nullptr);
    ASSERT_NE(object("last"), nullptr);
    // The name shows the parent: the object hangs on the root, so the anchor, the div and the
    // script above it were closed again.
    EXPECT_EQ(object("last")->ObjectName, "link.last");
    EXPECT_GE(lang->Sections.size(), 2u);
}

TEST_F(WebScanTest, AJspCommentIsPassedOverToItsEnd) {
    // The first comment holds quotes, which must not open a string there, and markup follows it on
    // the same row. The second runs over a row end, so the state has to last from one row to the
    // next.
    scan("/p/note.jsp", "<%-- hidden = \"text\" --%><div id=\"shown\"></div>\n"
                        "<%-- two\nrows --%>\n<span id=\"next\"></span>");
    EXPECT_EQ(word("<%").WordType, 99022);
    EXPECT_EQ(word("hidden").Context, 9999);
    EXPECT_EQ(word("rows").Context, 9999);
    ASSERT_NE(object("shown"), nullptr);
    ASSERT_NE(object("next"), nullptr);
    EXPECT_EQ(word("--%>").WordType, 99023);
    EXPECT_TRUE(scanner->newLanguages.empty());
}

TEST_F(WebScanTest, ScriptModeBeginsAtAJavaScriptLanguageOrType) {
    struct Case {
        const char* name;
        const char* startTag;
        bool scriptMode;
    };
    // Letter case does not matter in the value, and a version may follow the language, as in
    // "JavaScript1.2". A src attribute keeps page mode even with a JavaScript language, and the
    // last case checks that the language of such a script is not carried over to the next plain
    // "<script>".
    const Case cases[] = {
        {"language JavaScript", "<script language=\"JavaScript\">", true},
        {"language in lower case", "<SCRIPT LANGUAGE=\"javascript\">", true},
        {"language JavaScript1.2", "<script language=\"JavaScript1.2\">", true},
        {"language JavaScript2", "<script language=\"JavaScript2\">", true},
        {"type text/javascript", "<script type=\"text/javascript\">", true},
        {"type application/javascript", "<script type=\"application/javascript\">", true},
        {"type in upper case", "<SCRIPT TYPE=\"TEXT/JAVASCRIPT\">", true},
        {"type after another attribute", "<script defer type=\"text/javascript\">", true},
        {"another language", "<script language=\"VBScript\">", false},
        {"another type", "<script type=\"text/template\">", false},
        {"neither attribute", "<script>", false},
        {"with a source", "<script language=\"JavaScript\" src=\"lib/util.js\">", false},
        {"a type with a source", "<script type=\"text/javascript\" src=\"lib/util.js\">", false},
        {"neither attribute after a script with a source",
         "<script language=\"JavaScript\" src=\"a.js\"></script>\n<script>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scan("/site/page.html", std::string(c.startTag) + "\nfunction go(a) {\n  return a;\n");
        EXPECT_EQ(scriptTablesInPlace(), c.scriptMode);
        if (c.scriptMode) {
            ASSERT_EQ(lang->Entries.size(), 1u);
            EXPECT_EQ(lang->Entries.front().EntryName, "go");
            EXPECT_EQ(word("function").WordType, 130);
            EXPECT_EQ(word("a").WordType, wtVariableDeclaration);
        } else {
            EXPECT_TRUE(pageTablesInPlace());
            EXPECT_TRUE(lang->Entries.empty());
            // Without script mode the row is plain content of the script tag's section, context
            // 1100. With a src, the source section 1110 has already been closed by ">", so the
            // context is the same.
            EXPECT_EQ(word("function").Context, 1100);
        }
    }
    // The words before "." in a quoted source are calls.
    scan("/site/page.html", "<script language=\"JavaScript\" src=\"lib/util.js\"></script>");
    EXPECT_EQ(word("util").WordType, kObjectReference);
}

TEST_F(WebScanTest, ScriptModeEndsAtTheClosingTagInEitherLetterCase) {
    struct Case {
        const char* closing;
        bool ends;
    };
    // The script tables hold two spellings of the closing tag as break words and compare with
    // letter case, so "</Script>" closes nothing and the script runs on.
    const Case cases[] = {{"</script>", true}, {"</SCRIPT>", true}, {"</Script>", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closing);
        scan("/site/page.html", std::string("<script language=\"JavaScript\">\nvar x = 1;\n") +
                                    c.closing + "\n<div id=\"after\"></div>");
        EXPECT_EQ(pageTablesInPlace(), c.ends);
        EXPECT_EQ(scriptTablesInPlace(), !c.ends);
        EXPECT_EQ(object("after") != nullptr, c.ends);
        if (c.ends) {
            EXPECT_TRUE(web().ScriptLanguage.empty());
            EXPECT_EQ(word(c.closing).WordType, W::kScriptTagClose);
            EXPECT_EQ(word("x").WordType, wtVariableDeclaration);
        }
    }
}

TEST_F(WebScanTest, ScriptIdentifiersByTheirNeighbours) {
    scan("/site/page.html", "<script language=\"JavaScript\">\n"
                            "var f = function (p) {\n"
                            "  return p;\n"
                            "}\n"
                            "var q = 1;\n"
                            "if (ready) {\n"
                            "  y = 2;\n"
                            "  run(k);\n"
                            "  pair(u, v);\n"
                            "  q;\n"
                            "  last;\n"
                            "}\n"
                            "lone;\n"
                            "</script>\n"
                            "<p>after</p>");
    // An anonymous function assigned to a name takes it, and keeps its object.
    ASSERT_EQ(lang->Entries.size(), 1u);
    EXPECT_EQ(lang->Entries.front().EntryName, "f");
    EXPECT_EQ(lang->Entries.front().ObjectIdentifier, "page");
    struct Case {
        const char* word;
        TWordType type;
        int occurrence = 0;
    };
    // "last;" and "lone;" look alike and differ in their place: inside a block an undeclared name
    // is taken as a call, while at script level a name before ";" is a variable. "q" is a variable
    // inside the same block because of its declaration, which the occurrence 1 skips.
    const Case cases[] = {
        {"ready", 457},                  // between "(" and ")" after no call
        {"y", wtVariableUse},            // before "="
        {"run", kCallTarget},            // before "("
        {"k", wtVariableUse},            // between "(" and ")" after a call
        {"u", wtVariableUse},            // before a comma
        {"v", wtVariableUse},            // after a comma
        {"q", wtVariableUse, 1},         // declared
        {"last", kCallTarget},           // anything else in a block
        {"lone", wtVariableUse},         // before ";" at script level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(word(c.word, c.occurrence).WordType, c.type);
    }
}

TEST_F(WebScanTest, TheEndOfADirectiveForgetsAScriptLanguage) {
    scan("/site/page.jsp", "<script language=\"VBScript\"></script>\n<p>a b c</p>");
    ASSERT_EQ(web().ScriptLanguage, "VBScript");
    // rows() goes on with the same file; scan() would start it anew and clear the value before the
    // directive came. In context 2000 it is the ">" standing before "%>" that ends the directive.
    scanner->rows("<%@ include file=\"x\" > %>");
    EXPECT_TRUE(web().ScriptLanguage.empty());
    ASSERT_EQ(lang->Sections.size(), 2u);
    // The page level below the directive names this language from now on.
    EXPECT_EQ(lang->Sections.back().Name, "Web");
}

TEST_F(WebScanTest, AtScriptLevelAnUntypedWordStaysUncategorised) {
    // None of these names stands next to a parenthesis, a comma, "=" or ";", so no rule by
    // neighbours applies. Inside a block "alert" would become a call; at script level it is left
    // undefined.
    scan("/site/page.html", "<script language=\"JavaScript\">\n"
                            "alert x y z w\n"
                            "</script>");
    EXPECT_EQ(word("alert").WordType, wtUndefined);
    EXPECT_EQ(word("x").WordType, wtUndefined);
}

TEST_F(WebScanTest, ABraceEndsAScriptStatement) {
    scan("/site/page.html", "<script language=\"JavaScript\">\n"
                            "function f() {\n"
                            "  a = 1;\n"
                            "  b = 2\n"
                            "  c = 3;\n"
                            "}\n"
                            "</script>");
    const TWordTable& brace = word("{");
    const TWordTable& a = word("a");
    EXPECT_EQ(a.WordID, 1000);
    // The integer division drops the last three digits, so the expected number is the next full
    // thousand: a brace in statement 2000 or 2001 gives 3000 for "a".
    EXPECT_EQ(a.StatementID, brace.StatementID / 1000 * 1000 + 1000);
    // Without a brace before it the statement goes on over the row end.
    EXPECT_EQ(word("c").StatementID, word("b").StatementID + 1);
}

TEST_F(WebScanTest, ANumberMayBeginWithItsSeparator) {
    scan("/site/page.html", "<script language=\"JavaScript\">\n"
                            "x = .5; y = 1;\n"
                            "</script>");
    // The dot is also a break word of the script tables, yet here it has to be taken as the start
    // of a number, giving the one word ".5".
    EXPECT_EQ(word(".5").WordType, wtHardcodedValue);
    EXPECT_EQ(word(";").WordType, wtStatementEnd);
    EXPECT_EQ(word("y").WordType, wtVariableUse);
}

TEST_F(WebScanTest, AnEmptyStringLiteralClosesAtOnce) {
    scan("/site/page.html", "<script language=\"JavaScript\">\n"
                            "var s = \"\";\n"
                            "var t = 1;\n"
                            "</script>");
    // If the second quote did not close the string, the rest of the script would be text: "t"
    // would have no declaration and "</script>" would not bring page mode back.
    EXPECT_FALSE(lang->InString);
    EXPECT_EQ(word("t").WordType, wtVariableDeclaration);
    EXPECT_TRUE(pageTablesInPlace());
}

TEST_F(WebScanTest, ServerPagesGetAPageEntryHtmlPagesNone) {
    struct Case {
        const char* file;
        bool pageEntry;
    };
    const Case cases[] = {{"/site/shop.jsp", true}, {"/site/shop.asp", true},
                          {"/site/shop.html", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        scan(c.file, "<div>text</div>\n<p>more</p>");
        // Before the end of the file the newest three words wait for their checks.
        lang->OnBeforeSaveToDB(false, false);
        const std::size_t waiting = lang->Words.size() - 3;
        for (std::size_t k = 0; k < lang->Words.size(); ++k) {
            const TWordTable& w = lang->Words[k];
            SCOPED_TRACE(w.Word);
            // On a server page each word that is no longer waiting gets the page entry and with it
            // the root object, even "text", which was scanned inside the div.
            EXPECT_EQ(w.EntryID == 1000000, c.pageEntry && k < waiting);
            if (c.pageEntry && k < waiting) {
                EXPECT_EQ(w.ObjectID, lang->Objects.front().ObjectID);
            }
        }
        for (const TRowTable& r : lang->Rows)
            EXPECT_EQ(r.EntryID == 1000000, c.pageEntry);
        // The save at the end of the file releases the last three words, so the entry now covers
        // the whole page.
        lang->OnBeforeSaveToDB(true, true);
        for (const TWordTable& w : lang->Words)
            EXPECT_EQ(w.EntryID == 1000000, c.pageEntry);
        if (c.pageEntry) {
            ASSERT_EQ(lang->Entries.size(), 1u);
            EXPECT_EQ(lang->Entries.back().EntryID, 1000000);
            EXPECT_EQ(lang->Entries.back().EntryName, "shop");
            EXPECT_EQ(lang->Entries.back().ObjectIdentifier, "shop");
            EXPECT_EQ(lang->CurrentEntryID, 1000000);
        } else {
            EXPECT_TRUE(lang->Entries.empty());
        }
    }
}

TEST_F(WebScanTest, TheEndOfAFileRestoresPageModeAndTheRootName) {
    // A file without a single break keeps the name InitializeForNewFile gave it.
    scanner->start("/site/empty.jsp");
    lang->OnBeforeSaveToDB(true, true);
    EXPECT_EQ(lang->FileObjectType, "JSP");
    EXPECT_EQ(lang->Objects.front().ObjectIdentifier, "empty");
    EXPECT_EQ(lang->Objects.front().ObjectType, "JSP");
    ASSERT_EQ(lang->Entries.size(), 1u);

    scan("/site/open.html", "<script language=\"JavaScript\">\nvar x = 1;\n");
    ASSERT_TRUE(scriptTablesInPlace());
    // The script is still open, so it is the save that has to put the page tables back and empty
    // the counters.
    lang->OnBeforeSaveToDB(true, true);
    EXPECT_TRUE(pageTablesInPlace());
    EXPECT_TRUE(web().ScriptLanguage.empty());
    EXPECT_TRUE(web().FObjectTypeCounters.empty());
}

TEST_F(WebScanTest, AFileLeftInScriptModeDoesNotReachTheNextFile) {
    // A failing file never reaches its end-of-file save.
    scan("/site/broken.html", "<div></div><div></div>\n<script language=\"JavaScript\">\n"
                              "var x = 1;\n");
    ASSERT_TRUE(scriptTablesInPlace());
    scan("/site/next.html", "<DIV></DIV><div id=\"named\"></div>");
    EXPECT_TRUE(pageTablesInPlace());
    EXPECT_TRUE(web().ScriptLanguage.empty());
    ASSERT_EQ(lang->Sections.size(), 2u);
    // Context 1000 with Flag unset is the page level. The script tables open their level with
    // context 10 and Flag set, so this shows from which tables the section was built.
    EXPECT_EQ(lang->Sections.back().Context, 1000);
    EXPECT_FALSE(lang->Sections.back().Flag);
    EXPECT_EQ(objectNames(), (std::vector<std::string>{"next (next)", "next.DIV_1 (DIV_1)",
                                                       "next.named (named)"}));
}

TEST_F(WebScanTest, FailuresNameTheOperation) {
    scanner->start("/site/page.html");
    try {
        lang->CheckIdentifier(99);
        FAIL() << "no failure";
    } catch (const std::exception& e) {
        // rfind() with position 0 can match at the very start only, which makes it a test for a
        // prefix; the text behind the operation's name is left open.
        EXPECT_EQ(std::string(e.what()).rfind("TQZLangDef_Web.CheckIdentifier: ", 0), 0u)
            << e.what();
    }
}

} // namespace
