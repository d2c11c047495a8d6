// What the statements of a Java load (its files and their resolution) read, as
// SQLite plans them on the loaded database: no statement reads a large table
// whole, and the look-ups of the resolution read the words by an index that
// holds every column they select by.

#include <tests/support/QueryPlan.h>
#include <tests/support/SourceLoad.h>
#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kShapes[][2] = {
    {"geo/Shape.java", "package geo;\n"
                       "public abstract class Shape {\n"
                       "    protected int sides;\n"
                       "    public abstract double area();\n"
                       "    public String describe() {\n"
                       "        return name() + sides + area();\n"
                       "    }\n"
                       "    String name() {\n"
                       "        return \"shape\";\n"
                       "    }\n"
                       "}\n"},
    {"geo/Square.java", "package geo;\n"
                        "public class Square extends Shape {\n"
                        "    private double side;\n"
                        "    static class Corner {\n"
                        "        int x;\n"
                        "    }\n"
                        "    public double area() {\n"
                        "        Corner c = new Corner();\n"
                        "        return side * side + c.x;\n"
                        "    }\n"
                        "    String name() {\n"
                        "        return super.name() + describe();\n"
                        "    }\n"
                        "}\n"},
    {"geo/Plan.java", "package geo;\n"
                      "import java.util.List;\n"
                      "public class Plan {\n"
                      "    double total(List<Shape> shapes) {\n"
                      "        double sum = 0;\n"
                      "        for (Shape s : shapes) {\n"
                      "            sum += s.area();\n"
                      "        }\n"
                      "        Square q = new Square();\n"
                      "        return sum + q.area();\n"
                      "    }\n"
                      "}\n"},
    {"geo/Scale.java", "package geo;\n"
                       "public class Scale {\n"
                       "    double by(double f) {\n"
                       "        return f;\n"
                       "    }\n"
                       "    double by(double f, int times) {\n"
                       "        return f * times;\n"
                       "    }\n"
                       "    double twice(double f) {\n"
                       "        return by(f,\n"
                       "                  2) + by(f);\n"
                       "    }\n"
                       "}\n"},
};

// The statements that read rows (or change rows they find) of the tables a
// load fills by the thousand.
bool readsLargeTable(const std::string& sql) {
    if (!sql.starts_with("SELECT") && !sql.starts_with("DELETE") && !sql.starts_with("UPDATE"))
        return false;
    for (const char* table : {"QZWORD", "QZROW", "QZDEPENDENCIES", "QZDATAFLOW"})
        if (sql.find(table) != std::string::npos)
            return true;
    return false;
}

class JavaStatementPlansTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& file : kShapes)
            m_load.write(file[0], file[1]);
        m_load.load();
        m_statements = testsupport::loggedStatements(m_log);
    }

    std::string database() const {
        return (std::filesystem::path(m_load.folder()).parent_path() / "main.db").string();
    }

    testsupport::TempFolder m_folder;
    std::string m_log = m_folder.file("statements.log");
    testsupport::ScopedEnv m_logging{"VELTRANE_STATEMENT_LOG", m_log};
    testsupport::SourceLoad m_load{{"QZLIB0370.so"}, {"LangDef_Java"}};
    std::vector<std::string> m_statements;
};

TEST_F(JavaStatementPlansTest, NoStatementOfTheLoadReadsALargeTableWhole) {
    std::size_t planned = 0;
    for (const std::string& sql : m_statements) {
        if (!readsLargeTable(sql))
            continue;
        // Whether the word table is empty (its first row answers it), and the
        // rows of each table that the load's closing statistics count.
        if (sql == "SELECT 1 FROM QZWORD LIMIT 1" ||
            (sql.starts_with("SELECT COUNT(*) FROM ") && sql.find(' ', 21) == std::string::npos))
            continue;
        ++planned;
        const std::vector<std::string> plan = testsupport::queryPlan(database(), sql);
        ASSERT_FALSE(plan.empty()) << sql;
        EXPECT_FALSE(plan.front().starts_with("cannot")) << sql << ": " << plan.front();
        const std::vector<std::string> whole =
            testsupport::wholeReads(plan, {"QZWORD", "QZROW", "QZDEPENDENCIES", "QZDATAFLOW"});
        EXPECT_TRUE(whole.empty()) << sql << " -> " << (whole.empty() ? "" : whole.front());
    }
    // The resolution reads words by file, by statement, by name and by identifier.
    EXPECT_GE(planned, 10u);
}

TEST_F(JavaStatementPlansTest, TheLookUpsOfTheResolutionReadAnIndexThatHoldsTheirConditions) {
    struct Case {
        const char* select;               // what the statement reads
        const char* condition;            // what the statement selects by
        const char* search;               // how its plan reads the words
        std::vector<std::string> columns; // what the index must hold
    };
    const Case cases[] = {
        // The declarations of a called name at one level, in the whole database:
        // the entry is told in the index, not by reading every local's row.
        {"SELECT rowid, * FROM QZWORD ",
         "WHERE QZWordType = ? AND QZWord = ? AND QZEntryID = ? ORDER BY",
         "SEARCH QZWORD USING INDEX QZWORD_WORD (QZWord=? AND QZWordType=?)",
         {"QZWord", "QZWordType", "QZEntryID"}},
        // The declarations of a type's members by the type.
        {"SELECT rowid, * FROM QZWORD ",
         "WHERE QZWordType = ? AND QZObjectIdentifier = ? ORDER BY",
         "SEARCH QZWORD USING INDEX QZWORD_IDENTIFIER (QZObjectIdentifier=? AND QZWordType=?)",
         {"QZObjectIdentifier", "QZWordType"}},
        // A file's words statement by statement.
        {"SELECT QZStatementID, QZWordID, QZWord, QZWordType FROM QZWORD WHERE QZFileID = ",
         " ORDER BY QZFileID, QZStatementID, QZWordID",
         "SEARCH QZWORD USING INDEX QZWORD_STATEMENT (QZFileID=?)",
         {"QZFileID", "QZStatementID", "QZWordID"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        const std::string* found = nullptr;
        for (const std::string& sql : m_statements)
            if (sql.starts_with(c.select) && sql.find(c.condition) != std::string::npos)
                found = &sql;
        ASSERT_NE(found, nullptr) << "no such statement in the load";
        const std::vector<std::string> plan = testsupport::queryPlan(database(), *found);
        ASSERT_FALSE(plan.empty());
        EXPECT_EQ(plan.front(), c.search) << *found;
        const std::string search = c.search;
        const std::size_t at = search.find("INDEX ") + 6;
        const std::string index = search.substr(at, search.find(' ', at) - at);
        const std::vector<std::string> held = testsupport::indexColumns(database(), index);
        for (const std::string& column : c.columns)
            EXPECT_NE(std::find(held.begin(), held.end(), column), held.end())
                << index << " lacks " << column;
    }
}

// The words after a call, read to count its arguments when overloads compete:
// each range of statements is one walk of the statement index in its order,
// neither two ranges joined nor a sort of what they found.
TEST_F(JavaStatementPlansTest, TheArgumentScanOfACallWalksTheStatementIndexInItsOrder) {
    std::set<std::string> scans;
    for (const std::string& sql : m_statements) {
        if (!sql.starts_with("SELECT rowid, * FROM QZWORD ") ||
            sql.find("AND QZSectionLevel >= ? ORDER BY QZFileID, QZStatementID, QZWordID") ==
                std::string::npos)
            continue;
        scans.insert(sql);
        const std::vector<std::string> plan = testsupport::queryPlan(database(), sql);
        ASSERT_FALSE(plan.empty()) << sql;
        EXPECT_TRUE(plan.front().starts_with(
            "SEARCH QZWORD USING INDEX QZWORD_STATEMENT (QZFileID=? AND QZStatementID>? AND "
            "QZStatementID<?)"))
            << sql << " -> " << plan.front();
        for (const std::string& step : plan)
            EXPECT_EQ(step.find("TEMP B-TREE"), std::string::npos) << sql << " -> " << step;
    }
    // The call's own row, and the rows after it for the call that goes on.
    EXPECT_EQ(scans.size(), 2u);
}

} // namespace
