// The run's counts against figures reached another way: an SQL oracle over the
// source database's words (the line flags of every statement), cloc's code and
// comment lines per file, and checkstyle's cyclomatic complexity per Java
// method. fixtures/README says where the definitions part and why.

#include "MeasureFixture.h"

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/StringList.h>

#include <tests/support/TempFolder.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = std::string(VN_SOURCE_DIR) + "/measure/tests/fixtures";
// The corpora lie outside the source tree and may be absent. RealCSharpFiles then skips, while the
// SQL oracle test goes on with the fixtures alone.
const std::string kCorpora = std::string(VN_SOURCE_DIR) + "/../shared/corpora";

// In these tests a row with both code and comment counts as code, so SLOC is the sum of CLOC and
// ESLOC, and blank rows are in none of the three. The defaulted comparison needs all three to
// match.
struct FileCounts {
    std::int64_t sloc = 0, cloc = 0, esloc = 0;
    bool operator==(const FileCounts&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints the counts with it when a
// comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const FileCounts& c) {
    return out << "SLOC " << c.sloc << " CLOC " << c.cloc << " ESLOC " << c.esloc;
}

// Binary mode keeps the line ends as they are, so a fixture reaches the load folder byte for byte.
// A file that cannot be opened gives an empty string, not an error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Copies files (or the files of a folder) below the load folder.
void copyInto(measuretest::MeasureSite& site, const std::string& from, const std::string& as) {
    site.load().write(as, readAll(from));
}

// GetQuery takes its SQL as a list of lines, so the whole statement goes in as one entry. The
// caller owns the data set and reads it until eof.
std::unique_ptr<core::DataSet> query(TQZDataAccessInterface& db, const std::string& sql) {
    platform::StringList lines;
    lines.add(sql);
    return db.GetQuery(nullptr, lines, false);
}

// Path -> the counts of the file's item rows.
std::map<std::string, FileCounts> measuredByFile(measuretest::MeasureSite& site) {
    // The measure rows carry only the file's number, so the paths come from the source database
    // first. They must be spelled just as cloc prints them, because the two results are matched by
    // this string.
    std::map<std::int32_t, std::string> names;
    for (auto files =
             query(site.sourceDb(), "SELECT QZFileID, QZDirectory, QZFileName FROM QZFILE");
         !files->eof(); files->next())
        names[files->value(0).toInt32()] =
            files->value(1).toString() + "/" + files->value(2).toString();
    std::map<std::string, FileCounts> result;
    // A file has one measure row per item, and the sums bring them together to one row per file,
    // which is the level cloc reports on.
    for (const std::string& row :
         site.rows("SELECT QZFileID, Sum(QZCountedSLOC), Sum(QZCountedCLOC), "
                   "Sum(QZCountedESLOC) FROM QZSOURCEMEASURE GROUP BY QZFileID")) {
        // A row arrives as text with '|' between its columns: "3|120|20|100" gives file 3 the
        // counts SLOC 120, CLOC 20 and ESLOC 100.
        std::istringstream in(row);
        std::string id, sloc, cloc, esloc;
        std::getline(in, id, '|');
        std::getline(in, sloc, '|');
        std::getline(in, cloc, '|');
        std::getline(in, esloc, '|');
        result[names[std::stoi(id)]] = {std::stoll(sloc), std::stoll(cloc), std::stoll(esloc)};
    }
    return result;
}

// Counts the rows whose first text after blanks and tabs is a region directive, opening and
// closing ones alike, so a region with both ends adds 2. A directive name in the middle of a row
// does not count.
std::int64_t regionLines(const std::string& path) {
    std::istringstream in(readAll(path));
    std::int64_t count = 0;
    for (std::string line; std::getline(in, line);) {
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos &&
            (line.compare(first, 7, "#region") == 0 || line.compare(first, 10, "#endregion") == 0))
            ++count;
    }
    return count;
}

// Looks the program up on the PATH without starting it.
bool hasTool(const char* name) {
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// Path -> cloc's comment lines as CLOC, code lines as ESLOC, both as SLOC.
std::map<std::string, FileCounts> clocByFile(const std::string& folder,
                                             const QStringList& extra = {}) {
    QProcess cloc;
    // One CSV row per file is needed for the match by path. Without --skip-uniqueness cloc would
    // leave out files whose content equals another's, and these would go unchecked.
    QStringList arguments = {"--by-file", "--csv", "--quiet", "--skip-uniqueness"};
    arguments << extra << QString::fromStdString(folder);
    cloc.start("cloc", arguments);
    // A fatal assertion cannot be used in a function that returns a value, so a timeout after two
    // minutes is only recorded here. The callers then check that the result is not empty or has
    // the expected size.
    EXPECT_TRUE(cloc.waitForFinished(120000));
    std::map<std::string, FileCounts> result;
    std::istringstream out(cloc.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(out, line);) {
        std::vector<std::string> cells;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, ',');)
            cells.push_back(cell);
        // The header, the total and rows with fewer than five cells are no files. The cells are
        // split at each comma without regard to quotes, so the paths must hold none.
        if (cells.size() < 5 || cells[0] == "language" || cells[0] == "SUM")
            continue;
        // The cells are language, path, blank, comment and code. "Java,/t/Shop.java,5,10,40"
        // becomes SLOC 50, CLOC 10 and ESLOC 40; the 5 blank lines are dropped, since the measure
        // does not count them either.
        const std::int64_t comment = std::stoll(cells[3]), code = std::stoll(cells[4]);
        result[cells[1]] = {code + comment, comment, code};
    }
    return result;
}

// The site must be loaded before this call, as only the measuring is done here. The extra
// arguments go to cloc alone.
void expectClocAgrees(measuretest::MeasureSite& site, const QStringList& extra = {}) {
    ASSERT_EQ(site.measure("2026-01-05"), "");
    const std::map<std::string, FileCounts> ours = measuredByFile(site);
    const std::map<std::string, FileCounts> theirs = clocByFile(site.load().folder(), extra);
    ASSERT_FALSE(theirs.empty());
    // The loop runs over cloc's files: each one must have been measured, but a measured file that
    // cloc does not report passes unnoticed. The check that cloc's result is not empty keeps the
    // loop from passing with nothing compared.
    for (const auto& [path, counts] : theirs) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(ours.contains(path));
        EXPECT_EQ(ours.at(path), counts);
    }
}

// The name must be a string literal, because it is joined with the message text at compile time.
// GTEST_SKIP returns from the function it stands in, so the macro belongs in the test body itself,
// before any work is done.
#define REQUIRE_TOOL(name)                                                                         \
    if (!hasTool(name))                                                                            \
    GTEST_SKIP() << name " is not installed (./dev.sh deps installs it)"

TEST(ClocTest, JavaFixture) {
    REQUIRE_TOOL("cloc");
    measuretest::MeasureSite site({"QZLIB0370.so"}, {"LangDef_Java"});
    site.setWhereClause("");
    copyInto(site, kFixtures + "/java/Shop.java", "Shop.java");
    // Escaped quotes, annotations in a nested class and comments over their rows.
    copyInto(site, kFixtures + "/java/Quotes.java", "Quotes.java");
    site.load().load();
    expectClocAgrees(site);
}

TEST(ClocTest, CSharpFixture) {
    REQUIRE_TOOL("cloc");
    measuretest::MeasureSite site({"QZLIB0360.so"}, {"LangDef_CSharpDotNet"});
    site.setWhereClause("");
    copyInto(site, kFixtures + "/csharp/Order.cs", "Order.cs");
    site.load().load();
    expectClocAgrees(site);
}

TEST(ClocTest, NaturalFixture) {
    REQUIRE_TOOL("cloc");
    measuretest::MeasureSite site({"QZLIB0550.so"}, {"LangDef_Natural"});
    // The extensions have to be set before the load, which picks its files by them.
    site.load().setExtensions("Natural", ".NSP;.NSN;.NSS;.NSC;");
    site.setWhereClause("");
    copyInto(site, kFixtures + "/natural/ORDERS.NSP", "ORDERS.NSP");
    site.load().load();
    // The language definition from the fixtures is added to the ones cloc has built in, so that it
    // can tell comment from code in this source.
    expectClocAgrees(site, {QString::fromStdString("--read-lang-def=" + kFixtures +
                                                   "/natural/cloc-natural.txt")});
}

TEST(ClocTest, RealCSharpFiles) {
    REQUIRE_TOOL("cloc");
    const std::string folder = kCorpora + "/csharp-newtonsoft/Src/Newtonsoft.Json/Linq/JsonPath";
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "the corpus is not at " << folder;
    measuretest::MeasureSite site({"QZLIB0360.so"}, {"LangDef_CSharpDotNet"});
    site.setWhereClause("");
    // The corpus folder is loaded where it lies, not copied, so the paths in the source database
    // and those cloc prints for the same folder are equal.
    site.load().load(folder);
    ASSERT_EQ(site.measure("2026-01-05"), "");
    const std::map<std::string, FileCounts> ours = measuredByFile(site);
    const std::map<std::string, FileCounts> theirs = clocByFile(folder);
    // The fixed number of files shows that cloc read the whole folder; a corpus with files added
    // or removed fails here.
    ASSERT_EQ(theirs.size(), 13u);
    for (const auto& [path, counts] : theirs) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(ours.contains(path));
        // The scanner takes region directives for comments; cloc counts them as code.
        const std::int64_t regions = regionLines(path);
        EXPECT_EQ(ours.at(path),
                  (FileCounts{counts.sloc, counts.cloc + regions, counts.esloc - regions}));
    }
}

// The counts of every item computed in one statement over the words: a line
// is the words of one statement number; it ends a statement when it holds code
// and the item's next line is more than 500 on, or there is none.
const char* const kOracle = R"(WITH lines AS (
  SELECT QZFileID AS f, QZObjectID AS o, QZEntryID AS e, QZStatementID AS s,
         MAX(CASE WHEN QZWordType <> 402 THEN 1 ELSE 0 END) AS code,
         MAX(CASE WHEN QZWordType = 402 THEN 1 ELSE 0 END) AS comment,
         SUM(CASE WHEN QZWordType IN (170, 173, 175, 99011, 99012) THEN 1 ELSE 0 END) AS decisions
  FROM QZWORD GROUP BY QZFileID, QZObjectID, QZEntryID, QZStatementID),
ordered AS (
  SELECT lines.*, LEAD(s) OVER (PARTITION BY f, o, e ORDER BY s) AS following FROM lines)
SELECT f, o, e, COUNT(*), SUM(CASE WHEN code = 0 THEN 1 ELSE 0 END), SUM(code * comment),
       SUM(code), SUM(CASE WHEN code = 1 AND (following IS NULL OR following > s + 500)
                          THEN 1 ELSE 0 END), 1 + SUM(decisions)
FROM ordered GROUP BY f, o, e ORDER BY f, o, e)";

// Three languages in one load let the oracle check the same rules over different scanners. It
// works on the words the run itself read, so it tests the counting, not the scanning.
TEST(SqlOracleTest, EveryItemRowEqualsTheLineFlagsOfItsStatements) {
    const std::string corpus = kCorpora + "/csharp-newtonsoft/Src/Newtonsoft.Json/Linq";
    measuretest::MeasureSite site({"QZLIB0360.so", "QZLIB0370.so", "QZLIB0550.so"},
                                  {"LangDef_CSharpDotNet", "LangDef_Java", "LangDef_Natural"});
    site.load().setExtensions("Natural", ".NSP;");
    site.setWhereClause("");
    copyInto(site, kFixtures + "/java/Shop.java", "Shop.java");
    copyInto(site, kFixtures + "/csharp/Order.cs", "Order.cs");
    copyInto(site, kFixtures + "/natural/ORDERS.NSP", "ORDERS.NSP");
    // Only the files directly in this folder are taken, as the iterator does not go into
    // subfolders. They go below linq/, apart from the fixtures.
    if (fs::is_directory(corpus)) {
        for (const auto& entry : fs::directory_iterator(corpus)) {
            if (entry.path().extension() == ".cs")
                copyInto(site, entry.path().string(), "linq/" + entry.path().filename().string());
        }
    }
    site.load().load();
    ASSERT_EQ(site.measure("2026-01-05"), "");
    std::vector<std::string> expected;
    for (auto oracle = query(site.sourceDb(), kOracle); !oracle->eof(); oracle->next()) {
        std::string line;
        // The columns are joined with '|' as site.rows does it, so both sides can be compared as
        // plain text.
        for (std::int32_t i = 0; i < oracle->fieldCount(); ++i)
            line += (i == 0 ? "" : "|") + oracle->value(i).toString();
        expected.push_back(line);
    }
    EXPECT_GT(expected.size(), 100u);
    // The columns and the sort order must follow those of the oracle, because the two lists are
    // compared position by position. A line with code and comment counts in BLOC and in ESLOC but
    // not in CLOC, and McCabe is 1 plus the decision words of the item.
    EXPECT_EQ(site.rows("SELECT QZFileID, QZObjectID, QZEntryID, QZCountedSLOC, QZCountedCLOC, "
                        "QZCountedBLOC, QZCountedESLOC, QZCountedStatements, QZCountedMcCabe "
                        "FROM QZSOURCEMEASURE ORDER BY QZFileID, QZObjectID, QZEntryID"),
              expected);
}

// Methods whose complexity differs by definition, with the difference.
const std::map<std::string, std::int32_t> kDefinitionDifferences = {
    {"TOTAL", -1},    // a Java for loop is no decision word here
    {"COUNTDOWN", 1}, // a do-while counts its DO and its WHILE
    {"FIND", -1},     // a Java for loop
};

TEST(CheckstyleTest, McCabeOfEveryJavaMethod) {
    REQUIRE_TOOL("checkstyle");
    measuretest::MeasureSite site({"QZLIB0370.so"}, {"LangDef_Java"});
    site.setWhereClause("");
    copyInto(site, kFixtures + "/java/Shop.java", "Shop.java");
    site.load().load();
    ASSERT_EQ(site.measure("2026-01-05"), "");

    QProcess checkstyle;
    checkstyle.start("checkstyle",
                     {"-c", QString::fromStdString(kFixtures + "/java/checkstyle-mccabe.xml"),
                      QString::fromStdString(site.load().folder() + "/Shop.java")});
    ASSERT_TRUE(checkstyle.waitForFinished(120000));
    // line -> complexity
    std::map<std::int32_t, std::int32_t> theirs;
    std::istringstream out(checkstyle.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(out, line);) {
        const std::size_t java = line.find(".java:");
        const std::size_t is = line.find("Cyclomatic Complexity is ");
        if (java == std::string::npos || is == std::string::npos)
            continue;
        theirs[std::stoi(line.substr(java + 6))] = std::stoi(line.substr(is + 25));
    }
    ASSERT_EQ(theirs.size(), 3u);

    std::map<std::string, std::int32_t> ours; // entry row range -> McCabe
    for (auto entries = query(site.sourceDb(),
                              "SELECT w.QZEntryID, MIN(w.QZSequentialRowID), "
                              "MAX(w.QZSequentialRowID), e.QZEntryName FROM QZWORD w JOIN "
                              "QZENTRY e ON e.QZFileID = w.QZFileID AND e.QZObjectID = "
                              "w.QZObjectID AND e.QZEntryID = w.QZEntryID WHERE w.QZEntryID > 0 "
                              "GROUP BY w.QZEntryID, e.QZEntryName");
         !entries->eof(); entries->next()) {
        const std::int32_t first = entries->value(1).toInt32(), last = entries->value(2).toInt32();
        const std::string name = entries->value(3).toString();
        // The entry number alone is enough to find the row because a single file is loaded; the
        // size check guards that.
        const std::vector<std::string> mccabe =
            site.rows("SELECT QZCountedMcCabe FROM QZSOURCEMEASURE WHERE QZEntryID = " +
                      entries->value(0).toString());
        ASSERT_EQ(mccabe.size(), 1u);
        const auto method = std::find_if(theirs.begin(), theirs.end(), [&](const auto& row) {
            return row.first >= first && row.first <= last;
        });
        SCOPED_TRACE(name);
        ASSERT_NE(method, theirs.end());
        const auto difference = kDefinitionDifferences.find(name);
        EXPECT_EQ(std::stoi(mccabe[0]),
                  method->second +
                      (difference == kDefinitionDifferences.end() ? 0 : difference->second));
        ours[name] = std::stoi(mccabe[0]);
    }
    // Three different names here, with three reports above, show that no method was left out of
    // the comparison.
    EXPECT_EQ(ours.size(), 3u);
}

// The 7 rows are 3 of comment and 4 of code, and each of the 4 code rows is a statement of its
// own. Entry number 0 keeps the methods' rows out, and an object number above 0 leaves out what
// stands outside a class.
TEST(JavaClassTest, FieldsAfterTheMethodsEndTheClassWithItsClosingStatement) {
    measuretest::MeasureSite site({"QZLIB0370.so"}, {"LangDef_Java"});
    site.setWhereClause("");
    copyInto(site, kFixtures + "/java/Shop.java", "Shop.java");
    site.load().load();
    ASSERT_EQ(site.measure("2026-01-05"), "");
    // The class's own rows: its comment (three rows), its header, the two
    // fields and the closing brace, which is read before the methods' rows.
    EXPECT_THAT(site.rows("SELECT QZCountedSLOC, QZCountedESLOC, QZCountedStatements FROM "
                          "QZSOURCEMEASURE WHERE QZObjectID > 0 AND QZEntryID = 0"),
                ::testing::ElementsAre("7|4|4"));
}

} // namespace
