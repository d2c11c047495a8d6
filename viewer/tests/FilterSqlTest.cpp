// The applied root-item filter as where texts, on a real SQLite source
// database: one table of cases, each text asserted exactly, and the cursors the
// texts leave selected.

#include "ViewFixture.h"

#include <viewer/FilterRows.h>
#include <viewer/FilterSql.h>

#include <string>
#include <vector>

namespace {

// Full-list positions of the attributes and operators the cases use.
constexpr std::int32_t kSystems = 0, kComputers = 1, kApplications = 2, kPackages = 3, kObjects = 4,
                       kEntrys = 6, kLine = 7, kVariables = 8, kFiles = 10;
// The operator decides the shape of the condition: for the value AB, equals gives = 'AB', contains
// gives LIKE '%AB%', begins gives LIKE 'AB%' and ends gives LIKE '%AB'.
constexpr std::int32_t kEquals = 0, kContains = 1, kBegins = 2, kEnds = 3;

// A row and how it joins the row below it: 1 And, 2 Or, 0 End.
struct Row {
    std::int32_t attribute, op;
    std::string value;
    // The last row of a case keeps the default 0, since nothing follows it to join.
    std::int32_t join = 0;
};

// The where texts read from a FilterSql after SetFilter, with the value SetFilter returned,
// gathered so that a case is compared in one step.
struct Texts {
    std::string object, entry, row, word, file, package;
    bool answer = false;
    // Compares every member, so a case also fails when a text it did not name is filled.
    bool operator==(const Texts&) const = default;
};

// The texts a case expects, named: expect().entry("...").answer().
struct Expect {
    // Starts with empty texts and a false answer; a case names only what differs from that.
    Texts texts;
    // Each setter stores its text and returns the same object through the comma operator, which
    // lets calls chain. The table copies the result before the temporary from expect() is gone.
    Expect& object(std::string text) { return texts.object = std::move(text), *this; }
    Expect& entry(std::string text) { return texts.entry = std::move(text), *this; }
    Expect& row(std::string text) { return texts.row = std::move(text), *this; }
    Expect& word(std::string text) { return texts.word = std::move(text), *this; }
    Expect& file(std::string text) { return texts.file = std::move(text), *this; }
    Expect& package(std::string text) { return texts.package = std::move(text), *this; }
    Expect& answer() { return texts.answer = true, *this; }
};
Expect expect() {
    return {};
}

// Lets googletest print both sides of a failed comparison. The brackets make blanks at the ends of
// a text visible.
std::ostream& operator<<(std::ostream& out, const Texts& t) {
    return out << "\n object  [" << t.object << "]\n entry   [" << t.entry << "]\n row     ["
               << t.row << "]\n word    [" << t.word << "]\n file    [" << t.file << "]\n package ["
               << t.package << "]\n answer  " << t.answer;
}

class FilterSqlTest : public ViewFixture {
protected:
    // Runs anew for every test. The order of the names matters because the expected texts hold
    // their identifiers as literals: CORE is 3, EDGE 5, LAB 6, PAY 8, and MAIN is both 7 and 9, so
    // one computer name finds two rows. The number before a name is its type: 1 system, 2
    // computer, 3 application.
    FilterSqlTest() {
        // Attribute identifiers 1 to 9, before the fixture's own.
        for (const auto& [type, name] : std::vector<std::pair<int, std::string>>{{2, "DEV"},
                                                                                 {2, "TEST"},
                                                                                 {1, "CORE"},
                                                                                 {3, "BILL"},
                                                                                 {1, "EDGE"},
                                                                                 {2, "LAB"},
                                                                                 {2, "MAIN"},
                                                                                 {3, "PAY"},
                                                                                 {2, "MAIN"}})
            db->QZATTRIBUTE_Append(type, name);
        // The expected texts name these files as QZFileID 1 and 2, so A.cs has to be added before
        // B.cs.
        a = addFile(30360, "A.cs");
        b = addFile(30360, "B.cs");
        // Both files use object identifiers 1000 and 2000 on purpose: 1000 is ABC in the first
        // file and ABD in the second, so a text that left out the file would select the wrong
        // object as well.
        addObject(a, 1000, 30360, "ABC", "class", 16);
        addObject(a, 2000, 30360, "XYZ", "class", 16);
        addObject(b, 1000, 30360, "ABD", "class", 16);
        addObject(b, 2000, 30360, "O'HARE", "class", 16);
        // Only the two objects numbered 1000 have entries, and STOP exists in the second file
        // alone. That is why stop combined with abc finds nothing.
        addEntry(a, 1000, 3000, "RUN");
        addEntry(b, 1000, 3000, "RUN");
        addEntry(b, 1000, 4000, "STOP");
        commit();
        // Both sets of handles must be bound before texts() passes them to FilterRows and
        // FilterSql.
        handles.bind(*db);
        filterHandles.bind(*db);
    }

    // The rows applied as the dialog applies them, then the texts of a refresh.
    Texts texts(const std::vector<Row>& rows, const std::string& level, bool caseSensitive,
                bool filterOn = true) {
        viewer::FilterRows filter(filterHandles);
        // A row here carries the join to the row below, but AddFilterRow takes the join to the row
        // above, so each call passes the join of the previous element. For run And, abc End the
        // calls receive 0 and then 1.
        for (std::size_t k = 0; k < rows.size(); ++k)
            filter.AddFilterRow(rows[k].attribute, rows[k].op, rows[k].value,
                                k == 0 ? 0 : rows[k - 1].join);
        EXPECT_EQ(filter.cbApplyClick().outcome, rows.empty() ? "" : "Changed");
        // Kept in the fixture so that a test can build its own FilterSql from the same applied
        // rows after this method returns.
        clause = filter.WhereClause;
        viewer::FilterSql sql(*db, handles, clause, caseSensitive, level);
        Texts t;
        // Has to run before the texts are read. It also selects the cursors in the database, which
        // stay selected after sql is gone, so names() can read them afterwards.
        t.answer = sql.SetFilter(filterOn);
        t.object = sql.ObjectFilterWhere;
        t.entry = sql.EntryFilterWhere;
        t.row = sql.RowFilterWhere;
        t.word = sql.WordFilterWhere;
        t.file = sql.FileWhere;
        t.package = sql.PackageWhere;
        return t;
    }
    // The names the cursor's current selection holds, from its current row on.
    std::vector<std::string> names(std::int32_t table, std::int32_t field) {
        std::vector<std::string> found;
        // The current row is read before the first SelectNext, otherwise the first name would be
        // lost. Reading moves the cursor to its end, so a second call needs a new selection first.
        // Empty names are left out.
        do {
            const std::string name = db->GetFieldValue(table, field).toString();
            if (!name.empty())
                found.push_back(name);
        } while (db->SelectNext(table));
        return found;
    }

    viewer::ViewHandles handles;
    viewer::FilterHandles filterHandles;
    // The clause of the latest texts() call; each call replaces it.
    TQZWhereClause clause;
    std::int32_t a = 0, b = 0;
};

// The rows are walked from the last one up, so the lower row's condition stands first in a text.
// System, computer and application names are looked up and written as lists of attribute
// identifiers: main gives QZComputerID IN (7,9). A lookup without match gives QZFileID = 0 and not
// an empty text, because an empty text goes with a cursor that is not filtered at all.
TEST_F(FilterSqlTest, TheTextsOfEachFilter) {
    // Both files have an entry RUN, so in the combined texts only the file and object identifiers
    // behind this condition tell the matches apart.
    const std::string runAB = "Upper(QZENTRYNAME) = 'RUN'";
    const struct {
        const char* name;
        // The level decides which rows count. The rows systems core And computers main give both
        // conditions at Application, but only QZSystemID IN (3) at System.
        const char* level;
        // False wraps the column in Upper() and upper-cases the value too, from a to z only, which
        // matches SQLite's built-in Upper: é-un becomes é-UN. True leaves both as they are.
        bool caseSensitive;
        // And between an entry and an object row makes one combined text. For run And begins with
        // ab, the objects are looked up first, giving file 1 object 1000 and file 2 object 1000;
        // the entry condition is then repeated with each pair and the two are joined by OR. With
        // Or between the rows, each goes to its own text instead.
        std::vector<Row> rows;
        // Blanks count as well. With a.cs above core the file name is appended last and follows
        // AND with two blanks; with core above a.cs the identifier list is appended last and
        // follows with one.
        Expect expected;
    } cases[] = {
        {"begins with, upper-cased",
         "Object",
         false,
         {{kObjects, kBegins, "ab"}},
         expect().object("Upper(QZOBJECTNAME) LIKE 'AB%' ESCAPE '\\'")},
        {"a quote doubled",
         "Object",
         false,
         {{kObjects, kBegins, "O'Hare"}},
         expect().object("Upper(QZOBJECTNAME) LIKE 'O''HARE%' ESCAPE '\\'")},
        {"case sensitive",
         "Object",
         true,
         {{kObjects, kEquals, "AbC"}},
         expect().object("QZOBJECTNAME = 'AbC'")},
        {"contains, wildcards kept",
         "Object",
         false,
         {{kObjects, kContains, "b_%"}},
         expect().object("Upper(QZOBJECTNAME) LIKE '%B_%%' ESCAPE '\\'")},
        {"a backslash doubled, so it ends no pattern",
         "Object",
         true,
         {{kObjects, kEnds, "C:\\TEMP\\"}},
         expect().object("QZOBJECTNAME LIKE '%C:\\\\TEMP\\\\' ESCAPE '\\'")},
        {"ends with, only a to z upper-cased",
         "Entry",
         false,
         {{kEntrys, kEnds, "é-un"}},
         expect().entry("Upper(QZENTRYNAME) LIKE '%é-UN' ESCAPE '\\'")},
        {"line and variable",
         "Data",
         false,
         {{kLine, kContains, "move", 2}, {kVariables, kEquals, "x"}},
         expect().row("Upper(QZROW) LIKE '%MOVE%' ESCAPE '\\'").word("Upper(QZWORD) = 'X'")},
        {"computers And systems, walked from the last",
         "Application",
         false,
         {{kSystems, kEquals, "core", 1}, {kComputers, kEquals, "main"}},
         expect().file("QZComputerID IN (7,9) AND QZSystemID IN (3)")},
        {"the computer row skipped at System",
         "System",
         false,
         {{kSystems, kEquals, "core", 1}, {kComputers, kEquals, "main"}},
         expect().file("QZSystemID IN (3)")},
        {"applications Or systems",
         "Package",
         false,
         {{kSystems, kEquals, "edge", 2}, {kApplications, kEquals, "pay"}},
         expect().file("QZApplicationID IN (8) OR QZSystemID IN (5)")},
        {"a system without match",
         "Object",
         false,
         {{kSystems, kEquals, "none"}},
         expect().file("QZFileID = 0")},
        {"a system without match below a computer",
         "Computer",
         false,
         {{kSystems, kEquals, "none", 1}, {kComputers, kEquals, "lab"}},
         expect().file("QZComputerID IN (6) AND (QZFileID = 0)")},
        {"entry and object, one object",
         "Entry",
         false,
         {{kEntrys, kEquals, "run", 1}, {kObjects, kEquals, "abc"}},
         expect().entry("((" + runAB + " AND QZFileID = 1 AND QZObjectID = 1000))")},
        {"entry and object, two objects",
         "Entry",
         false,
         {{kEntrys, kEquals, "run", 1}, {kObjects, kBegins, "ab"}},
         expect().entry("((" + runAB + " AND QZFileID = 1 AND QZObjectID = 1000) OR (" + runAB +
                        " AND QZFileID = 2 AND QZObjectID = 1000))")},
        {"entry and object without match",
         "Entry",
         false,
         {{kEntrys, kEquals, "run", 1}, {kObjects, kEquals, "none"}},
         expect().entry("QZFileID = 0")},
        {"entry Or object is no combination",
         "Entry",
         false,
         {{kEntrys, kEquals, "run", 2}, {kObjects, kEquals, "abc"}},
         expect().object("Upper(QZOBJECTNAME) = 'ABC'").entry(runAB)},
        {"a group opens at the first join made here",
         "Entry",
         false,
         {{kEntrys, kEquals, "run", 1},
          {kObjects, kEquals, "abc", 1},
          {kEntrys, kEquals, "x", 2},
          {kEntrys, kEquals, "y"}},
         expect().entry("Upper(QZENTRYNAME) = 'Y' OR (Upper(QZENTRYNAME) = 'X' OR (" + runAB +
                        " AND QZFileID = 1 AND QZObjectID = 1000))")},
        {"a group on a single condition",
         "Entry",
         false,
         {{kEntrys, kEquals, "run", 1}, {kObjects, kEquals, "abd", 1}, {kEntrys, kEquals, "x"}},
         expect().entry("(Upper(QZENTRYNAME) = 'X' OR (" + runAB +
                        " AND QZFileID = 2 AND QZObjectID = 1000))")},
        {"line, entry and object",
         "Code",
         false,
         {{kLine, kContains, "move", 1}, {kEntrys, kEquals, "run", 1}, {kObjects, kBegins, "ab"}},
         expect().row("(((Upper(QZROW) LIKE '%MOVE%' ESCAPE '\\' AND QZFileID = 1 AND "
                      "QZObjectID = 1000 AND QZEntryID = 3000)) OR (Upper(QZROW) LIKE '%MOVE%' "
                      "ESCAPE '\\' AND QZFileID = 2 AND QZObjectID = 1000 AND QZEntryID = 3000))")},
        {"variable, entry and object without entries",
         "Data",
         false,
         {{kVariables, kEquals, "x", 1}, {kEntrys, kEquals, "stop", 1}, {kObjects, kEquals, "abc"}},
         expect().word("QZFileID = 0")},
        {"variable and object",
         "Data",
         false,
         {{kVariables, kEquals, "x", 1}, {kObjects, kEquals, "xyz"}},
         expect().word("((Upper(QZWORD) = 'X' AND QZFileID = 1 AND QZObjectID = 2000))")},
        {"object and file",
         "Object",
         false,
         {{kObjects, kBegins, "ab", 1}, {kFiles, kEquals, "a.cs"}},
         expect().object("((Upper(QZOBJECTNAME) LIKE 'AB%' ESCAPE '\\' AND QZFileID = 1))")},
        {"object and a file without match",
         "Object",
         false,
         {{kObjects, kBegins, "ab", 1}, {kFiles, kEquals, "none.cs"}},
         expect().object("QZFileID = 0")},
        {"two packages joined by And",
         "Package",
         false,
         {{kPackages, kEquals, "p1", 1}, {kPackages, kEquals, "p2"}},
         expect().package("Upper(QZPACKAGENAME) = 'P2' AND  Upper(QZPACKAGENAME) = 'P1'").answer()},
        {"an object row between two packages",
         "System",
         false,
         {{kPackages, kEquals, "p1", 1}, {kObjects, kEquals, "abc", 1}, {kPackages, kEquals, "p2"}},
         expect()
             .object("Upper(QZOBJECTNAME) = 'ABC'")
             .package("Upper(QZPACKAGENAME) = 'P2' OR  Upper(QZPACKAGENAME) = 'P1'")
             .answer()},
        {"files name And systems name",
         "Package",
         false,
         {{kFiles, kEquals, "a.cs", 1}, {kSystems, kEquals, "core"}},
         expect().file("QZSystemID IN (3) AND  Upper(QZFILENAME) = 'A.CS'")},
        {"systems name And files name",
         "Package",
         false,
         {{kSystems, kEquals, "core", 1}, {kFiles, kEquals, "a.cs"}},
         expect().file("Upper(QZFILENAME) = 'A.CS' AND QZSystemID IN (3)")},
        {"files name Or systems name",
         "Package",
         false,
         {{kFiles, kEquals, "a.cs", 2}, {kSystems, kEquals, "core"}},
         expect().file("QZSystemID IN (3) OR  Upper(QZFILENAME) = 'A.CS'")},
    };
    // The expectation does not stop the loop, so one run reports every failing case by its name.
    for (const auto& c : cases)
        EXPECT_EQ(texts(c.rows, c.level, c.caseSensitive), c.expected.texts) << c.name;
}

// The rows are still applied and make a clause; only SetFilter(false) keeps them from having an
// effect.
TEST_F(FilterSqlTest, TheFilterSwitchedOffLeavesEveryTextEmptyAndEveryCursorWhole) {
    EXPECT_EQ(
        texts({{kObjects, kEquals, "abc", 1}, {kPackages, kEquals, "p1"}}, "Entry", false, false),
        Texts{});
    EXPECT_EQ(names(handles.QZOBJECT.Table, handles.QZOBJECT.QZObjectName),
              (std::vector<std::string>{"ABC", "XYZ", "ABD", "O'HARE"}));
    // RUN appears twice, once for each file, so rows of the same name are not merged.
    EXPECT_EQ(names(handles.QZENTRY.Table, handles.QZENTRY.QZEntryName),
              (std::vector<std::string>{"RUN", "RUN", "STOP"}));
}

TEST_F(FilterSqlTest, TheCursorsAreSelectedByLevel) {
    // The returned texts are ignored here; the call matters for the selection it leaves in the
    // database.
    texts({{kObjects, kBegins, "ab"}}, "Object", false);
    EXPECT_EQ(names(handles.QZOBJECT.Table, handles.QZOBJECT.QZObjectName),
              (std::vector<std::string>{"ABC", "ABD"}));

    texts({{kEntrys, kEquals, "run", 1}, {kObjects, kEquals, "abd"}}, "Code", false);
    // The entry RUN of the first file has the same object and entry identifiers, so only the file
    // identifier proves the right one was selected. It is read before names() moves the cursor on.
    EXPECT_EQ(db->GetFieldValue(handles.QZENTRY.Table, handles.QZENTRY.QZFileID).toInt32(), b);
    // STOP belongs to the same object ABD and is kept out by the entry condition alone.
    EXPECT_EQ(names(handles.QZENTRY.Table, handles.QZENTRY.QZEntryName),
              std::vector<std::string>{"RUN"});

    // Below Package only the file cursor is selected.
    texts({{kObjects, kEquals, "abc", 2}, {kFiles, kEquals, "b.cs"}}, "Application", false);
    // The value b.cs matches without regard to case, while the name read back keeps its stored
    // spelling.
    EXPECT_EQ(names(handles.QZFILE.Table, handles.QZFILE.QZFileName),
              std::vector<std::string>{"B.cs"});
}

TEST_F(FilterSqlTest, AQuotedValueIsTheSameOnEveryRefresh) {
    // Called only to fill clause with the quoted value.
    texts({{kObjects, kBegins, "O'Hare"}}, "Object", false);
    viewer::FilterSql sql(*db, handles, clause, false, "Object");
    // One FilterSql serves all three rounds. If doubling the quote changed the stored value, the
    // second round would show O''''HARE and select nothing.
    for (int refresh = 0; refresh < 3; ++refresh) {
        // Also selects the object cursor again, which names() ran to its end in the round before.
        sql.SetFilter(true);
        EXPECT_EQ(sql.ObjectFilterWhere, "Upper(QZOBJECTNAME) LIKE 'O''HARE%' ESCAPE '\\'");
        EXPECT_EQ(names(handles.QZOBJECT.Table, handles.QZOBJECT.QZObjectName),
                  std::vector<std::string>{"O'HARE"});
    }
}

// The join word comes from the appended part's own row, because walking upwards the text already
// holds the rows below it.
TEST_F(FilterSqlTest, AppendFilterStringJoinsByTheRowBelow) {
    texts({{kObjects, kEquals, "a", 1}, {kObjects, kEquals, "b", 2}, {kEntrys, kEquals, "c"}},
          "Object", false);
    // SetFilter is not called; AppendFilterString works from the parts of the clause alone.
    viewer::FilterSql sql(*db, handles, clause, false, "Object");
    std::string text;
    // An empty text takes the condition without any join word.
    sql.AppendFilterString(0, text);
    EXPECT_EQ(text, "Upper(QZOBJECTNAME) = 'A'");
    // The same part again, now onto a filled text: its row joins by And, so AND and two blanks
    // come first.
    sql.AppendFilterString(0, text);
    EXPECT_EQ(text, "Upper(QZOBJECTNAME) = 'A' AND  Upper(QZOBJECTNAME) = 'A'");
    text = "X";
    sql.AppendFilterString(1, text);
    EXPECT_EQ(text, "X OR  Upper(QZOBJECTNAME) = 'B'");
    // The last part has no part below it to join by.
    text = "X";
    // Its join is 0, and the text gets OR.
    sql.AppendFilterString(2, text);
    EXPECT_EQ(text, "X OR  Upper(QZENTRYNAME) = 'C'");
}

} // namespace
