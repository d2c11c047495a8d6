// Web pages loaded through the engine into a real SQLite source database: the
// blocks of a JSP page scanned by the Java definition and back, pages that need
// a language the system lacks, the data flow of a script, and the golden
// output of a small page.

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/StringList.h>
#include <platform/Text.h>

#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Both lists go to SourceLoad together, libraries first and definition names second. Tests that
// need Java to be absent spell out one-element lists instead.
const std::vector<std::string> kWithJava = {"QZLIB0600.so", "QZLIB0370.so"};
const std::vector<std::string> kWebAndJava = {"LangDef_Web", "LangDef_Java"};

// Runs one statement and copies every field out as text, so the result no longer depends on the
// data set, which is gone on return. No matching row gives an empty Rows, so a caller has to know
// or assert the size before it indexes; a COUNT(*) query always gives one row.
Rows query(testsupport::SourceLoad& load, const std::string& sql) {
    platform::StringList text;
    text.add(sql);
    std::unique_ptr<core::DataSet> rows = load.db().GetQuery(nullptr, text, true);
    Rows result;
    for (; !rows->eof(); rows->next()) {
        std::vector<std::string>& row = result.emplace_back();
        for (std::int32_t i = 0; i < rows->fieldCount(); ++i)
            row.push_back(rows->value(i).toString());
    }
    return result;
}

// "E" for a file that failed, "loaded" for one that did.
std::string fileStateOf(testsupport::SourceLoad& load, const std::string& name) {
    // The name is placed inside the SQL literal as it is, so callers pass plain file names without
    // an apostrophe.
    Rows rows = query(load, "SELECT QZDependencyChecked FROM QZFILE WHERE QZFileName = '" +
                                name + "'");
    // Any count but one becomes a text such as "<0 rows>", which equals neither expected state.
    // The caller's comparison then fails and prints the count, where indexing an empty result
    // would be undefined.
    if (rows.size() != 1)
        return "<" + std::to_string(rows.size()) + " rows>";
    return rows[0][0] == "E" ? "E" : "loaded";
}

// QZWord, QZWordType and QZLanguageID of a file's words in order.
Rows wordsOf(testsupport::SourceLoad& load, const std::string& name) {
    // Ordering by statement and then word gives the words in a fixed sequence. The column order
    // matters to containsWord, which reads index 0 as the word and index 2 as the language.
    return query(load, "SELECT w.QZWord, w.QZWordType, w.QZLanguageID FROM QZWORD w "
                       "JOIN QZFILE f ON f.QZFileID = w.QZFileID WHERE f.QZFileName = '" +
                           name + "' ORDER BY w.QZStatementID, w.QZWordID");
}

// Tells whether a word was stored under a given language ID. Letter case is ignored for the word,
// while the ID must match exactly as text; the same word under another language does not count.
// Neither the position nor the number of matches is checked.
bool containsWord(const Rows& words, const std::string& text, const std::string& language) {
    for (const auto& w : words) {
        if (platform::upperCase(w[0]) == platform::upperCase(text) && w[2] == language)
            return true;
    }
    return false;
}

// The page enters Java twice, once by a statement block and once by an expression block, with
// markup before, between and after. The second file checks that the load still reads plain markup
// once such a page is done.
TEST(WebLoadTest, AJspBlockGoesToJavaAndBack) {
    testsupport::SourceLoad load(kWithJava, kWebAndJava);
    load.write("cart.jsp", "<html>\n"
                           "<% int count = 1; %>\n"
                           "<div id=\"box\">Items: <%= count %></div>\n"
                           "</html>\n");
    load.write("after.html", "<div id=\"plain\"></div>\n");
    load.load();
    EXPECT_EQ(fileStateOf(load, "cart.jsp"), "loaded") << load.loadLog();
    EXPECT_EQ(fileStateOf(load, "after.html"), "loaded") << load.loadLog();
    const Rows words = wordsOf(load, "cart.jsp");
    // Words inside the blocks are expected under ID 30370, words of the markup under 30600.
    EXPECT_TRUE(containsWord(words, "count", "30370"));
    EXPECT_TRUE(containsWord(words, "int", "30370"));
    // An expression block hands its "=" to Java as its first word.
    EXPECT_TRUE(containsWord(words, "=", "30370"));
    // The closing mark still belongs to Java, so the change back takes effect after it. "Items"
    // stands between the two blocks and "</html>" behind the last one, so together they test both
    // returns.
    EXPECT_TRUE(containsWord(words, "%>", "30370"));
    EXPECT_TRUE(containsWord(words, "Items", "30600"));
    EXPECT_TRUE(containsWord(words, "</html>", "30600"));
    Rows objects = query(load, "SELECT o.QZObjectName FROM QZOBJECT o JOIN QZFILE f ON "
                               "f.QZFileID = o.QZFileID WHERE f.QZFileName = 'cart.jsp' "
                               "ORDER BY o.QZObjectID");
    // An assertion that stops the test, because the next check reads the second object. That
    // object is named by the file name without extension and the id of the div: cart.jsp and box
    // give CART.BOX.
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(platform::upperCase(objects[1][0]), "CART.BOX");
    // The page entry holds what stands outside functions, the Java words too.
    Rows entries = query(load, "SELECT e.QZEntryID, e.QZEntryName FROM QZENTRY e JOIN QZFILE f "
                               "ON f.QZFileID = e.QZFileID WHERE f.QZFileName = 'cart.jsp'");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0][0], "1000000");
    Rows outside = query(load, "SELECT COUNT(*) FROM QZWORD w JOIN QZFILE f ON f.QZFileID = "
                               "w.QZFileID WHERE f.QZFileName = 'cart.jsp' AND "
                               "w.QZEntryID <> 1000000");
    EXPECT_EQ(outside[0][0], "0");
}

// All six pages share one load, so the states also show that a failing page leaves the others to
// load normally.
TEST(WebLoadTest, PagesNeedingAMissingLanguageFailAndTheLoadGoesOn) {
    struct Case {
        const char* file;
        const char* text;
        const char* message; // empty: the page loads
    };
    // The same kind of block asks for VB6 in an .asp page and for Java in a .jsp page. A tag
    // prefix selects a language too: "c" leads to the CPP message and "sql" to AnsiSQL, while "x"
    // matches no language and gives the message about an unsupported change.
    const Case cases[] = {
        {"a-start.asp", "<html>\n<% Response.Write(\"x\") %>\n</html>\n",
         "Language support for VB6 is missing"},
        {"b-list.jsp",
         "<%@ taglib prefix=\"c\" uri=\"core\" %>\n<ul>\n<c:out value=\"x\"/>\n</ul>\n",
         "Language support for CPP is missing"},
        {"c-query.jsp", "<%@ taglib prefix=\"sql\" uri=\"db\" %>\n<sql:query var=\"r\"/>\n",
         "Language support for AnsiSQL is missing"},
        {"d-shop.asp", "<%@ prefix=\"x\" %>\n<p>shop</p>\n<x:tag>\n",
         "Change to Language X not supported"},
        {"e-index.html", "<div id=\"main\"></div>\n", ""},
        {"f-form.jsp", "<form id=\"f\"><% int n = 0; %></form>\n", ""},
    };
    testsupport::SourceLoad load(kWithJava, kWebAndJava);
    for (const Case& c : cases)
        load.write(c.file, c.text);
    load.load();
    // The log is one text for the whole load, so a search proves that a message occurs, not which
    // page wrote it. The four expected messages differ, which keeps each check tied to its own
    // case.
    const std::string log = load.loadLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const bool fails = *c.message != '\0';
        EXPECT_EQ(fileStateOf(load, c.file), fails ? "E" : "loaded");
        if (fails) {
            EXPECT_NE(log.find(c.message), std::string::npos) << log;
        }
    }
}

// The second page has the same extension but no block and loads, so it is the block that needs
// Java and not the .jsp page as such.
TEST(WebLoadTest, WithoutTheJavaDefinitionAJspBlockFailsItsPage) {
    testsupport::SourceLoad load({"QZLIB0600.so"}, {"LangDef_Web"});
    load.write("a.jsp", "<p><% int n; %></p>\n");
    load.write("b.jsp", "<p>no block</p>\n");
    load.load();
    EXPECT_EQ(fileStateOf(load, "a.jsp"), "E");
    EXPECT_EQ(fileStateOf(load, "b.jsp"), "loaded");
    EXPECT_NE(load.loadLog().find("Language support for Java is missing"), std::string::npos)
        << load.loadLog();
}

// The first page holds two div tags before the c:out tag makes it fail. If their count survived
// the failure, the single div of b.html would become DIV_3 in place of DIV_1.
TEST(WebLoadTest, AFailedPageLeavesNoCountersToTheNextFile) {
    testsupport::SourceLoad load(kWithJava, kWebAndJava);
    load.write("a.jsp", "<%@ taglib prefix=\"c\" uri=\"core\" %>\n<div></div><div></div>\n"
                        "<c:out value=\"x\"/>\n");
    load.write("b.html", "<div></div>\n");
    load.load();
    // The first page has to fail, or the test would say nothing about what a failure leaves
    // behind.
    ASSERT_EQ(fileStateOf(load, "a.jsp"), "E");
    Rows objects = query(load, "SELECT o.QZObjectName FROM QZOBJECT o JOIN QZFILE f ON "
                               "f.QZFileID = o.QZFileID WHERE f.QZFileName = 'b.html' "
                               "ORDER BY o.QZObjectID");
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(platform::upperCase(objects[1][0]), "B.DIV_1");
}

// Nested, repeated and single-row tags are checked at word level by the type and at row level by
// QZCall. One of the two types, 100002, is also the dependency type that the script test below
// expects for a real call.
TEST(WebLoadTest, TagNamesOfAServerPageAreNoCalls) {
    // Saves at object ends come before the identifier checks of a row's last words.
    testsupport::SourceLoad load({"QZLIB0600.so"}, {"LangDef_Web"});
    load.write("tags.jsp", "<div>\n<span>a</span>\n</div>\n<table><tr><td>b</td></tr>\n"
                           "</table>\n<p>end</p>\n");
    load.load();
    ASSERT_EQ(fileStateOf(load, "tags.jsp"), "loaded") << load.loadLog();
    Rows calls = query(load, "SELECT QZWord FROM QZWORD WHERE QZWordType IN (100001, 100002)");
    // The streamed part is evaluated only when the expectation fails, so calls[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(calls.empty()) << calls.size() << " calls, the first " << calls[0][0];
    EXPECT_EQ(query(load, "SELECT QZSequentialRowID FROM QZROW WHERE QZCall <> 0").size(), 0u);
    Rows outside = query(load, "SELECT COUNT(*) FROM QZWORD WHERE QZEntryID <> 1000000");
    EXPECT_EQ(outside[0][0], "0");
}

// A file without a single word must still give one object and one entry. The queries need no file
// condition, since this is the only page in the database.
TEST(WebLoadTest, AnEmptyServerPageIsNamedAfterItsFile) {
    testsupport::SourceLoad load({"QZLIB0600.so"}, {"LangDef_Web"});
    load.write("blank.jsp", "");
    load.load();
    Rows objects = query(load, "SELECT QZObjectName, QZObjectIdentifier, QZObjectType, QZIcon "
                               "FROM QZOBJECT");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(platform::upperCase(objects[0][0]), "BLANK");
    EXPECT_EQ(platform::upperCase(objects[0][1]), "BLANK");
    EXPECT_EQ(objects[0][2], "JSP");
    EXPECT_EQ(objects[0][3], "16");
    EXPECT_EQ(query(load, "SELECT QZEntryID FROM QZENTRY").size(), 1u);
}

// Puts a directive, a form, a script and both kinds of JSP block on one page and compares the
// complete dump with a stored text. An intended change of the dumped output therefore needs the
// golden file changed with it.
TEST(WebLoadTest, APageWithAFormAScriptAndAJspBlockMatchesItsGolden) {
    testsupport::SourceLoad load(kWithJava, kWebAndJava);
    load.write("order.jsp", "<%@ page import=\"java.util.List\" %>\n"
                            "<html>\n"
                            "<body>\n"
                            "<form id=\"orderForm\" action=\"save.jsp\">\n"
                            "<input type=\"text\" name=\"qty\" onchange=\"check()\"/>\n"
                            "</form>\n"
                            "<script language=\"JavaScript\">\n"
                            "function check() {\n"
                            "  var n = document.forms.length;\n"
                            "  return n;\n"
                            "}\n"
                            "</script>\n"
                            "<% int total = 0; %>\n"
                            "<p>Total: <%= total %></p>\n"
                            "</body>\n"
                            "</html>\n");
    load.load();
    EXPECT_TRUE(testsupport::matchesGolden(
        load.dump(), std::string(VN_SOURCE_DIR) + "/languages/web/tests/golden/order.txt"));
}

// The script is recognised here by its type attribute, not by language. In the page the comparison
// reads '\'' after C++ has resolved its own escapes; were the middle quote taken as the end, the
// last one would open a new string and the call of warn could be lost in it.
TEST(WebLoadTest, AScriptNamedByItsTypeGivesEntriesAndCalls) {
    testsupport::SourceLoad load({"QZLIB0600.so"}, {"LangDef_Web"});
    load.write("page.html", "<html>\n<body>\n<script type=\"text/javascript\">\n"
                            "function check(c) {\n"
                            "  if (c == '\\'') {\n"
                            "    warn(c);\n"
                            "  }\n"
                            "}\n"
                            "function warn(c) {\n"
                            "}\n"
                            "</script>\n"
                            "<div id=\"after\">text</div>\n"
                            "</body>\n</html>\n");
    load.load();
    ASSERT_EQ(fileStateOf(load, "page.html"), "loaded") << load.loadLog();
    // This is the testsupport helper, not the query above: it takes the database and returns one
    // text with tabs between fields and a line feed after each row. Comparing that text checks
    // values, row count and order at once.
    EXPECT_EQ(testsupport::query(load.db(), "SELECT QZEntryID, QZEntryName FROM QZENTRY "
                                            "ORDER BY QZEntryID"),
              "1000\tCHECK\n2000\tWARN\n");
    // The call after the escaped quote is the function's, and the page goes on
    // after the closing tag.
    EXPECT_EQ(testsupport::query(load.db(), "SELECT w.QZWord, d.QZEntryID, d.QZDependencyType "
                                            "FROM QZDEPENDENCIES d JOIN QZWORD w ON "
                                            "w.QZStatementID = d.QZFromStatementID AND "
                                            "w.QZWordID = d.QZFromWordID"),
              "WARN\t2000\t100002\n");
    // The identifier holds the bare id in upper case, without the page name that prefixes an
    // object name such as CART.BOX.
    EXPECT_EQ(testsupport::query(load.db(), "SELECT QZObjectIdentifier FROM QZOBJECT "
                                            "WHERE QZObjectIdentifier = 'AFTER'"),
              "AFTER\n");
}

TEST(WebLoadTest, AnAssignmentBeforeTheEndOfAFunctionGivesOneLink) {
    // Each link reads target<-source, both as statement/word, with words numbered in thousands. In
    // "x = 1" the target x is word 1000 and the value 1 is word 3000; in "var y = 2" they are
    // words 2000 and 4000. The first assignment ends at the brace without a semicolon and must not
    // be linked twice.
    testsupport::expectDataFlowLinks("QZLIB0600.so", "LangDef_Web", "page.html",
                                     "<script language=\"JavaScript\">\nfunction f() {\n"
                                     "  x = 1 }\nvar y = 2;\n</script>\n",
                                     "3000/1000<-3000/3000\n5000/2000<-5000/4000\n");
}

} // namespace
