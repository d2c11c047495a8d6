// The lines of "Show Dependent Rows" on a real source database: the line of
// one source row with its object and entry, the repeat rule of the object
// path, the where texts of the attribute path in both directions, the package
// that is not followed, and the cases that list nothing.

#include "ViewFixture.h"

#include <viewer/DependentRows.h>
#include <viewer/ViewHandles.h>

namespace {

using viewer::DependentRows;
using viewer::SourceRow;

TDependencyRecord record(std::int32_t file, std::int32_t object, std::int32_t entry,
                         std::int32_t fromFile, std::int32_t fromObject, std::int32_t fromEntry,
                         std::int32_t fromStatement) {
    TDependencyRecord r;
    r.FileID = file;
    r.ObjectID = object;
    r.EntryID = entry;
    r.FromFileID = fromFile;
    r.FromObjectID = fromObject;
    r.FromEntryID = fromEntry;
    r.FromStatementID = fromStatement;
    return r;
}

TEST(DependentRowsRulesTest, ObjectPathRowsMatchTheLowerItemAndListAStatementOnce) {
    // Entry 1 of object 7 uses entry 2 from two statements, one of them twice,
    // and entry 3 from a statement that also uses entry 2.
    const std::vector<TDependencyRecord> topDown = {
        record(5, 7, 2, 5, 7, 1, 1000), record(5, 7, 2, 5, 7, 1, 2000),
        record(5, 7, 3, 5, 7, 1, 2000), record(5, 7, 2, 5, 7, 1, 1000),
        record(6, 7, 2, 5, 7, 1, 3000)};
    struct Case {
        const char* name;
        TQZItem lower;
        bool bottomUp;
        std::vector<SourceRow> rows;
    };
    const Case cases[] = {
        {"entry-two-statements-one-line-each-repeat-at-its-last-place",
         TQZItem(5, 0, 0, 0, 0, 7, 2, 0, 0), false, {{5, 2000}, {5, 1000}}},
        {"the-other-child-gets-the-shared-statement-too", TQZItem(5, 0, 0, 0, 0, 7, 3, 0, 0),
         false, {{5, 2000}}},
        {"object-level-compares-file-and-object", TQZItem(5, 0, 0, 0, 0, 7, 0, 0, 0), false,
         {{5, 2000}, {5, 1000}}},
        {"bottom-up-compares-the-calling-side", TQZItem(5, 0, 0, 0, 0, 7, 1, 0, 0), true,
         {{5, 2000}, {5, 1000}, {5, 3000}}},
        {"bottom-up-no-caller-of-that-entry", TQZItem(5, 0, 0, 0, 0, 7, 2, 0, 0), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(viewer::objectPathRows(topDown, c.lower, c.bottomUp), c.rows);
    }
}

TEST(DependentRowsRulesTest, AttributeWhereTextsReadTheUsingSideFirst) {
    const TQZItem upper(11, 21, 31, 41, 51, 0, 0, 0, 0);
    struct Case {
        const char* name;
        TQZItem lower;
        const char* topDown;
        const char* bottomUp;
    };
    const Case cases[] = {
        {"package", TQZItem(12, 22, 32, 42, 52, 0, 0, 0, 0), "QZFromFileID = 11 AND QZFileID = 12",
         "QZFromFileID = 12 AND QZFileID = 11"},
        {"application", TQZItem(0, 22, 32, 42, 0, 0, 0, 0, 0),
         "QZFromApplicationID = 41 AND QZApplicationID = 42",
         "QZFromApplicationID = 42 AND QZApplicationID = 41"},
        {"computer", TQZItem(0, 22, 32, 0, 0, 0, 0, 0, 0),
         "QZFromComputerID = 31 AND QZComputerID = 32",
         "QZFromComputerID = 32 AND QZComputerID = 31"},
        {"system", TQZItem(0, 22, 0, 0, 0, 0, 0, 0, 0), "QZFromSystemID = 21 AND QZSystemID = 22",
         "QZFromSystemID = 22 AND QZSystemID = 21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(viewer::attributeWhere(upper, c.lower, false), c.topDown);
        EXPECT_EQ(viewer::attributeWhere(upper, c.lower, true), c.bottomUp);
    }
    EXPECT_EQ(viewer::attributeWhere(upper, TQZItem(12, 0, 0, 0, 0, 0, 0, 0, 0), false),
              std::nullopt);
}

class DependentRowsTest : public ViewFixture {
protected:
    // PAYPROG (object 7, identifier PAYPROG) with entry MAIN (3): a row of the
    // entry, a row at object level, and a row of an object that is not stored.
    void fill() {
        file = addFile(30000, "PAYPROG.cbl");
        addObject(file, 7, 30000, "PAYPROG", "Program", 18);
        addEntry(file, 7, 3, "MAIN");
        addRow(file, 7, 3, 1000, "CALL 'SUB1'");
        addRow(file, 7, 0, 2000, "CALL 'SUB2'");
        addRow(file, 8, 0, 3000, "CALL 'SUB3'");
        commit();
        handles.bind(*db);
    }
    void dependency(std::int32_t statement, std::int32_t application, std::int32_t fromApplication,
                    std::int32_t fromStatement) {
        db->QZDEPENDENCIES_Append(file, 9, 0, statement, 0, 0, 0, 0, 0, application, file, 7, 0,
                                  fromStatement, 0, 0, 0, fromApplication, 1, 0);
    }
    viewer::DependentRowsResult collect(const TQZItem& upper, const TQZItem& lower,
                                        bool bottomUp, const std::string& viewBy) {
        DependentRows rows(*db, handles);
        return rows.collect(upper, lower, bottomUp, viewBy,
                            [this]() -> const std::vector<TDependencyRecord>& { return records; });
    }

    std::int32_t file = 0;
    viewer::ViewHandles handles;
    std::vector<TDependencyRecord> records;
};

TEST_F(DependentRowsTest, ALineIsTheRowTextFourBlanksAndObjectWithEntry) {
    fill();
    DependentRows rows(*db, handles);
    EXPECT_EQ(rows.rowLine(file, 1000), "CALL 'SUB1'    [PAYPROG.MAIN]");
    EXPECT_EQ(rows.rowLine(file, 2000), "CALL 'SUB2'    [PAYPROG]") << "object level";
    EXPECT_EQ(rows.rowLine(file, 3000), "CALL 'SUB3'    ") << "object not stored";
    EXPECT_EQ(rows.rowLine(file, 4000), std::nullopt);
}

TEST_F(DependentRowsTest, TheObjectPathListsTheRowsOfTheMatchingRecords) {
    fill();
    records = {record(file, 9, 0, file, 7, 3, 1000), record(file, 9, 0, file, 7, 3, 4000),
               record(file, 9, 0, file, 7, 0, 2000)};
    const viewer::DependentRowsResult result =
        collect(TQZItem(file, 0, 0, 0, 0, 7, 0, 0, 0), TQZItem(file, 0, 0, 0, 0, 9, 0, 0, 0),
                false, "Object");
    // The statement without a stored row gives no line.
    EXPECT_EQ(result.lines, (std::vector<std::string>{"CALL 'SUB1'    [PAYPROG.MAIN]",
                                                      "CALL 'SUB2'    [PAYPROG]"}));
    EXPECT_EQ(result.message, "");
}

TEST_F(DependentRowsTest, TheAttributePathListsEveryDependencyRowInItsDirection) {
    fill();
    // Application 42 uses 41 from two rows, one of them twice; 41 uses 42 once.
    dependency(10, 41, 42, 1000);
    dependency(10, 41, 42, 1000);
    dependency(20, 41, 42, 2000);
    dependency(30, 42, 41, 3000);
    commit();
    const TQZItem app41(0, 0, 0, 41, 0, 0, 0, 0, 0), app42(0, 0, 0, 42, 0, 0, 0, 0, 0);
    // Bottom-up below 41 stands its user 42: the rows of 42 using 41, repeats included.
    EXPECT_EQ(collect(app41, app42, true, "Application").lines,
              (std::vector<std::string>{"CALL 'SUB1'    [PAYPROG.MAIN]",
                                        "CALL 'SUB1'    [PAYPROG.MAIN]",
                                        "CALL 'SUB2'    [PAYPROG]"}));
    EXPECT_EQ(collect(app41, app42, false, "Application").lines,
              std::vector<std::string>{"CALL 'SUB3'    "});
    // No dependency: an empty window.
    const viewer::DependentRowsResult none = collect(
        TQZItem(0, 5, 0, 0, 0, 0, 0, 0, 0), TQZItem(0, 6, 0, 0, 0, 0, 0, 0, 0), false, "System");
    EXPECT_TRUE(none.lines.empty());
    EXPECT_EQ(none.message, "");
}

TEST_F(DependentRowsTest, APackageWhoseMemberLiesInAnotherFileIsNotFollowed) {
    fill();
    const std::int32_t other = addFile(30000, "OTHER.cbl");
    addPackage(file, 70, "PAYPKG", "Package", "PAYPROG.cbl", other, 1);
    addPackage(file, 71, "OWNPKG", "Package", "PAYPROG.cbl", file, 7);
    commit();
    const TQZItem upper(other, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(collect(upper, TQZItem(file, 0, 0, 0, 70, 0, 0, 0, 0), false, "Package").message,
              "Function not implemented for Package");
    // A package of its own file reads its file's dependencies; a missing one lists nothing.
    EXPECT_EQ(collect(upper, TQZItem(file, 0, 0, 0, 71, 0, 0, 0, 0), false, "Package").message, "");
    const viewer::DependentRowsResult missing =
        collect(upper, TQZItem(file, 0, 0, 0, 99, 0, 0, 0, 0), false, "Package");
    EXPECT_TRUE(missing.lines.empty());
    EXPECT_EQ(missing.message, "");
    // A lower item with only a file has none of the identifiers.
    EXPECT_EQ(collect(upper, TQZItem(file, 0, 0, 0, 0, 0, 0, 0, 0), false, "File").message,
              "Function not implemented for File");
}

} // namespace
