// What object information gathers from a real SQLite source database: the look-up
// by identifiers and by name, the choice among duplicates, the counts, the
// comment variants, both dependency trees with their marks, the kind of object
// and the request each button leaves.

#include "ObjectInformationFixture.h"

#include <workbench/ObjectInformationModel.h>

#include <platform/Exception.h>
#include <platform/StringList.h>

#include <sqlite3.h>

namespace {

using workbench::DuplicateLine;
using workbench::ObjectInformationModel;
using workbench::ProgramMarks;
using workbench::RequestButton;
using workbench::ViewRequest;

// One model serves all gather calls of a test, so a test that gathers twice also checks that the
// second call replaces what the first one left.
class ObjectInformationModelTest : public ObjectInformationFixture {
protected:
    // Each call starts with a fresh, empty statement list. With the default identifiers of 0 the
    // name decides; with both above 0 the name is ignored. The default chooser is an empty
    // function, enough for searches that have a single match.
    bool gather(const std::string& name, std::int32_t file = 0, std::int32_t object = 0,
                const ObjectInformationModel::Chooser& choose = {}) {
        platform::StringList sql;
        return model.gather(name, file, object, sql, choose);
    }
    // Goes one level deep and leaves out the root, whose text the tests check separately.
    static std::vector<std::string> texts(const workbench::ObjectTree& tree) {
        std::vector<std::string> result;
        for (const workbench::ObjectNode& node : tree.children)
            result.push_back(node.text);
        return result;
    }

    // The base class constructor has run by now, so db is already connected and the engine started
    // when the model takes them.
    ObjectInformationModel model{*db, engine.get()};
};

// ---- kind of object ---------------------------------------------------------------

TEST(ObjectInformationKindTest, EveryLanguageAndTypeOfTheTable) {
    // With no mark set, a program whose type alone does not settle its kind gets the "can not
    // decide" text.
    const ProgramMarks none;
    struct Case {
        const char* name;
        std::int32_t language;
        const char* type;
        const char* kind;
    };
    // Languages 10001 to 19999 count as databases; the rows for 10000 and 20000 sit just outside
    // both ends and return the type unchanged. Types are matched without regard to case, as
    // "table" and "View" show. For 20521, 20522 and 20523 the language alone decides, whatever the
    // type says. A pair that fits no rule gives back the type exactly as passed in, capitals
    // included.
    const Case cases[] = {
        {"db-table", 10100, "table", "DB Table"},
        {"db-view", 19999, "View", "DB View"},
        {"db-procedure", 10001, "stored_proc", "DB Stored Procedure"},
        {"db-trigger", 10500, "ON_INSERT", "DB Trigger"},
        {"10000-is-no-database", 10000, "TABLE", "TABLE"},
        {"20000-is-no-database", 20000, "TABLE", "TABLE"},
        {"jcl-20521", 20521, "JOB", "JCL Job"},
        {"jcl-20523", 20523, "anything", "JCL Job"},
        {"ezeretrieve", 20522, "X", "EzeRetrieve Batch Program"},
        {"cobol-copy", 20520, "COPY", "Cobol Copy"},
        {"cobol-program", 20520, "program-id",
         "Cobol Program (can not decide if On-Line, Batch or Subroutine)"},
        {"bms-map", 20525, "MAP", "BMS 3270 Map"},
        {"pli-copy", 20530, "INCLUDE", "PLI Copy"},
        {"pli-program", 20530, "pl1_main",
         "PLI Program (can not decide if On-Line, Batch or Subroutine)"},
        {"natural-program", 20550, "nat-pgm",
         "Natural Program (can not decide if On-Line, Batch or Subroutine)"},
        {"natural-window", 20550, "NAT-WIN", "Natural Window Map"},
        {"natural-copy", 20550, "NAT-LDA", "Natural Copy"},
        {"file-kind", 99999, "Properties", "Properties-file"},
        {"other-as-stored", 30370, "class", "class"},
        {"no-language", 0, "Mixed Case", "Mixed Case"},
    };
    // All rows fail on the same line, so the trace is what tells which row it was.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ObjectInformationModel::objectKind(row.language, row.type, none), row.kind);
    }
}

// The order of precedence is on-line first, then batch together with subroutine, then either one
// alone. Testing batch alone before the pair would lose the combined text.
TEST(ObjectInformationKindTest, TheMarksPickTheProgramKindFirstMatchFirst) {
    struct Case {
        const char* name;
        ProgramMarks marks;
        const char* cobol;
        const char* pli;
        const char* natural;
    };
    // The three flags stand for on-line, batch and subroutine, in this order. {true, true, true}
    // therefore gives "On-Line" and hides the other two, while {false, true, true} names both
    // remaining kinds.
    const Case cases[] = {
        {"on-line-wins",
         {true, true, true},
         "Cobol On-Line Program",
         "PLI On-Line Program",
         "Natural On-Line Program"},
        {"batch-and-subroutine",
         {false, true, true},
         "Cobol Batch and Subroutine Program",
         "PLI Batch and Subroutine Program",
         "Natural Batch and Subroutine Program"},
        {"batch",
         {false, true, false},
         "Cobol Batch Program",
         "PLI Batch Program",
         "Natural Batch Program"},
        {"subroutine",
         {false, false, true},
         "Cobol Subroutine Program",
         "PLI Subroutine Program",
         "Natural Subroutine Program"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The same marks go through three languages, each with its own program type, so the
        // precedence has to be alike in all of them.
        EXPECT_EQ(ObjectInformationModel::objectKind(20520, "PROGRAM-ID", row.marks), row.cobol);
        EXPECT_EQ(ObjectInformationModel::objectKind(20530, "PL1_MAIN", row.marks), row.pli);
        EXPECT_EQ(ObjectInformationModel::objectKind(20550, "NAT-PGM", row.marks), row.natural);
        // Marks never make a copy a program.
        EXPECT_EQ(ObjectInformationModel::objectKind(20520, "COPY", row.marks), "Cobol Copy");
    }
}

// ---- requests of the buttons ------------------------------------------------------

TEST(ObjectInformationRequestTest, EveryButtonLeavesItsExactRequest) {
    // The inputs are the pressed button and what the model knows of the object: entry count, field
    // count, language and whether the callees are in execution order. The result is one request of
    // four texts.
    struct Case {
        const char* name;
        RequestButton button;
        std::int32_t entries;
        std::int32_t fields;
        std::int32_t language;
        bool execOrder;
        ViewRequest request;
    };
    // Entries go before fields: 3 entries ask for the entry view, 0 entries and 4 fields for the
    // object view, neither leaves the request blank. Code adds FilterEntry for 20550, also "begins
    // with" for 20521, and no filter for 30360; without entries it falls back to the object view,
    // even with 5 fields. Execution order changes only the top-down code, as the bottom-up row
    // passes true and gets no EXE. The form view goes top-down for 30000 and bottom-up for 20550.
    // Close leaves nothing, whatever the other inputs are.
    const Case cases[] = {
        {"entries-view",
         RequestButton::EntryOrFields,
         3,
         0,
         20550,
         false,
         {"Entry DPTDEXE", "", "", ""}},
        {"fields-view",
         RequestButton::EntryOrFields,
         0,
         4,
         20550,
         false,
         {"ObjectDITD   EXF", "", "", ""}},
        {"neither", RequestButton::EntryOrFields, 0, 0, 20550, false, {}},
        {"code-procedural",
         RequestButton::Code,
         2,
         0,
         20550,
         false,
         {"Code  DPTD   EXF", "FilterEntry", "", ""}},
        {"code-jcl",
         RequestButton::Code,
         2,
         0,
         20521,
         false,
         {"Code  DPTD   EXF", "FilterEntry", "begins with", ""}},
        {"code-object-oriented",
         RequestButton::Code,
         2,
         0,
         30360,
         false,
         {"Code  DPTD   EXF", "", "", ""}},
        {"code-without-entries",
         RequestButton::Code,
         0,
         5,
         20550,
         false,
         {"ObjectDITD   EXF", "", "", ""}},
        {"top-down-exec",
         RequestButton::ObjectTD,
         1,
         0,
         20550,
         true,
         {"ObjectDPTDEXEEXF", "", "", ""}},
        {"top-down", RequestButton::ObjectTD, 2, 0, 20550, false, {"ObjectDPTD   EXF", "", "", ""}},
        {"bottom-up", RequestButton::ObjectBU, 0, 0, 30370, true, {"ObjectDPBU   EXF", "", "", ""}},
        {"query-bottom-up",
         RequestButton::QueryObjectBU,
         0,
         0,
         20550,
         false,
         {"ObjectDPBU", "", "", "ViewQuery"}},
        {"query-top-down",
         RequestButton::QueryObjectTD,
         0,
         0,
         20550,
         false,
         {"ObjectDPTD", "", "", "ViewQuery"}},
        {"form-object-oriented",
         RequestButton::FormView,
         0,
         0,
         30000,
         false,
         {"ObjectDPTD", "", "", "FormView"}},
        {"form-natural",
         RequestButton::FormView,
         0,
         0,
         20550,
         false,
         {"ObjectDPBU", "", "", "FormView"}},
        {"close", RequestButton::Close, 3, 3, 20521, true, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A static call, so the table needs neither a database nor a gathered object.
        const ViewRequest request = ObjectInformationModel::requestFor(
            row.button, row.entries, row.fields, row.language, row.execOrder);
        // The four parts are compared one by one, so a failure shows which of them differs.
        EXPECT_EQ(request.ViewCode, row.request.ViewCode);
        EXPECT_EQ(request.ViewCodeParameter1, row.request.ViewCodeParameter1);
        EXPECT_EQ(request.ViewCodeParameter2, row.request.ViewCodeParameter2);
        EXPECT_EQ(request.FollowUpMacro, row.request.FollowUpMacro);
    }
    // The View reads the codes by position.
    EXPECT_EQ(std::string("Entry DPTDEXE").size(), 13u);
    // The blanks inside a code count. Without execution order the top-down code is 6 characters
    // for "Object", 4 for "DPTD", 3 blanks and 3 for "EXF", 16 in all; with execution order "EXE"
    // takes the place of the three blanks and the length stays the same. Trimming a code or
    // squeezing its blanks would shift the parts behind them.
    EXPECT_EQ(
        ObjectInformationModel::requestFor(RequestButton::ObjectTD, 1, 0, 1, false).ViewCode.size(),
        16u);
}

// ---- finding the object -----------------------------------------------------------

TEST(ObjectInformationPathTest, FolderAndFileAreJoinedByOneSlash) {
    struct Case {
        const char* name;
        const char* directory;
        const char* file;
        const char* path;
    };
    // A slash is added only when the folder does not already end in one, so "/" and "PGM1.NSP"
    // give "/PGM1.NSP" and not two slashes. A backslash is an ordinary character of the file name
    // and is not turned into a separator.
    const Case cases[] = {{"folder", "/src/app", "PGM1.NSP", "/src/app/PGM1.NSP"},
                          {"root-folder", "/", "PGM1.NSP", "/PGM1.NSP"},
                          {"backslash-in-a-name-stays", "/src", "a\\b.NSP", "/src/a\\b.NSP"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(workbench::storedPath(c.directory, c.file), c.path);
    }
}

// The name passed in matches no object on purpose: if it had any influence next to two valid
// identifiers, the search would fail.
TEST_F(ObjectInformationModelTest, IdentifiersFindTheObjectWhateverTheName) {
    const std::int32_t file = addFile(20550, "PGM1.NSP");
    addObject(file, 1000, 20550, "PGM1", "NAT-PGM", 18);
    commit();
    ASSERT_TRUE(gather("NOTHING-LIKE-IT", file, 1000));
    EXPECT_EQ(model.name(), "PGM1");
    EXPECT_EQ(model.fileID(), file);
    EXPECT_EQ(model.objectID(), 1000);
    EXPECT_EQ(model.languageID(), 20550);
    // System, computer, application, folder and load time are not set in this test; they are the
    // values the row helper gives a file. The load path is that folder joined with the file name.
    EXPECT_EQ(model.systemName(), "SYS");
    EXPECT_EQ(model.computerName(), "HOST");
    EXPECT_EQ(model.applicationName(), "APP");
    EXPECT_EQ(model.loadFrom(), "/src/app/PGM1.NSP");
    EXPECT_EQ(model.loadTime(), packed(2026, 12, 21, 10, 30));
}

TEST_F(ObjectInformationModelTest, ANameIsAContainedPartWithoutRegardToCase) {
    const std::int32_t file = addFile(20550, "X.NSP");
    addObject(file, 1000, 20550, "XABCY", "NAT-PGM", 18);
    commit();
    // "abc" lies inside XABCY, neither at its start nor at its end, and in the other case.
    ASSERT_TRUE(gather("abc"));
    EXPECT_EQ(model.name(), "XABCY");
    // The earlier success must not shine through: a search without a match resets both the found
    // flag and the kind on the same model.
    EXPECT_FALSE(gather("ABD"));
    EXPECT_FALSE(model.found());
    EXPECT_FALSE(model.kindKnown());
    // Identifiers of 0 or less search by name.
    ASSERT_TRUE(gather("BCY", -1, 1000));
    // The file identifier of -1 is enough to send the call to the name search, although the object
    // identifier 1000 is a valid one.
    EXPECT_EQ(model.name(), "XABCY");
}

TEST_F(ObjectInformationModelTest, QuotesPercentAndUnderscoreInANameMatchThemselves) {
    // The names come in pairs that a pattern search would confuse: read as a wildcard, the percent
    // in "a%b" would match AXB as well as A%B, and the underscore would match any character.
    const std::int32_t file = addFile(30370, "Names.java");
    addObject(file, 1000, 30370, "A%B", "class", 5);
    addObject(file, 2000, 30370, "AXB", "class", 5);
    addObject(file, 3000, 30370, "O'BRIEN", "class", 5);
    addObject(file, 4000, 30370, "C_D", "class", 5);
    addObject(file, 5000, 30370, "CXD", "class", 5);
    commit();
    struct Case {
        const char* name;
        const char* search;
        const char* found;
    };
    // Taken as patterns, "%" and "_" would match all five names. The quote in "o'b" has to be
    // escaped, or it would end the SQL text early. None of the names holds a backslash, so
    // searching for one has to come back empty instead of acting as an escape.
    const Case cases[] = {{"percent", "%", "A%B"},
                          {"percent-inside", "a%b", "A%B"},
                          {"quote", "o'b", "O'BRIEN"},
                          {"underscore", "_", "C_D"},
                          {"backslash-is-no-escape", "\\", ""}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The chooser is asked only when there is more than one match, so a count still at 0 after
        // the call shows that the search was exact.
        std::size_t offered = 0;
        const bool found = gather(row.search, 0, 0, [&](const std::vector<DuplicateLine>& lines) {
            offered = lines.size();
            return std::size_t{0};
        });
        EXPECT_EQ(offered, 0u) << "more than one match";
        EXPECT_EQ(found, *row.found != '\0');
        if (found) {
            EXPECT_EQ(model.name(), row.found);
        }
    }
}

TEST_F(ObjectInformationModelTest, TheChooserOffersMatchesWithAFileAndKeepsTheirIdentifiers) {
    const std::int32_t first = addFile(20550, "ONE.NSP");
    const std::int32_t second = addFile(20550, "TWO.NSP");
    // A match whose file row is missing comes first in the result and gets no line.
    addObject(first - 100, 1000, 20550, "DUP-A", "NAT-PGM", 18);
    // The object above carries a file identifier that was never added, so the search has three
    // matches but only two can be offered.
    addObject(first, 1000, 20550, "DUP-B", "NAT-PGM", 18);
    addObject(second, 2000, 20550, "DUP-C", "NAT-SUB", 18);
    commit();
    std::vector<DuplicateLine> offered;
    // The index returned counts the offered lines, not the rows of the search. The rows are DUP-A,
    // DUP-B, DUP-C and the lines DUP-B, DUP-C, so 1 has to pick DUP-C; used on the rows it would
    // pick DUP-B. The lines are copied out so that they can be checked after the call.
    ASSERT_TRUE(gather("dup", 0, 0, [&](const std::vector<DuplicateLine>& lines) {
        offered = lines;
        return std::size_t{1};
    }));
    // Asserted before the indexing below, which would run past the end of a shorter list.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].objectText, "DUP-B [NAT-PGM]");
    EXPECT_EQ(offered[0].fileText, "/src/app/ONE.NSP");
    EXPECT_EQ(offered[1].objectText, "DUP-C [NAT-SUB]");
    EXPECT_EQ(offered[1].fileText, "/src/app/TWO.NSP");
    // Each line carries its own identifiers, and that is what ties the choice to the right object
    // once rows have been left out.
    EXPECT_EQ(offered[1].fileID, second);
    EXPECT_EQ(offered[1].objectID, 2000);
    // The second line is DUP-C, not the second row of the result.
    EXPECT_EQ(model.name(), "DUP-C");
    EXPECT_EQ(model.fileID(), second);
    EXPECT_EQ(model.objectID(), 2000);
}

TEST_F(ObjectInformationModelTest, AnObjectWithoutItsFileRowShowsOnlyItsKindAsStored) {
    // No file 77 exists. The object row alone is enough to be found.
    addObject(77, 1000, 20550, "ORPHAN", "NAT-PGM", 18);
    commit();
    ASSERT_TRUE(gather("ORPHAN"));
    EXPECT_FALSE(model.fileFound());
    // The language is taken from the file row, so it stays 0 although the object itself was stored
    // with 20550. With language 0 no rule for the kind applies, and the stored type comes back as
    // the kind.
    EXPECT_EQ(model.languageID(), 0);
    EXPECT_TRUE(model.kindKnown());
    EXPECT_EQ(model.kind(), "NAT-PGM");
    EXPECT_EQ(model.noOfRows(), 0);
    EXPECT_EQ(model.systemName(), "");
    // Counts, comments and both trees are left out altogether without a file row; the flags let a
    // caller tell "not read" from "read and empty".
    EXPECT_FALSE(model.countsRead());
    EXPECT_FALSE(model.commentsRead());
    EXPECT_FALSE(model.bottomUp().filled);
    EXPECT_FALSE(model.topDown().filled);
}

TEST_F(ObjectInformationModelTest, ADataAccessWithoutFreeSqlFindsNothing) {
    // A bare data access object without a connection. Both ways in are tried, by name and by
    // identifiers, and each has to report false instead of throwing.
    TQZDataAccessInterface plain(nullptr);
    ObjectInformationModel bare(plain, nullptr);
    platform::StringList sql;
    EXPECT_FALSE(bare.gather("ANY", 0, 0, sql, {}));
    EXPECT_FALSE(bare.gather("", 1, 1000, sql, {}));
}

TEST_F(ObjectInformationModelTest, AFailingQueryKeepsWhatWasFoundSoFar) {
    const std::int32_t file = addFile(20550, "PGM1.NSP");
    addObject(file, 1000, 20550, "PGM1", "NAT-PGM", 18);
    // The rows are committed before the second connection comes in; SQLite would refuse the drop
    // while another connection held an open write transaction.
    commit();
    // Another connection takes away a table a later step reads.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(home.file("main.db").c_str(), &other), SQLITE_OK);
    // Expected rather than asserted, so that the second connection is closed even when the drop
    // fails.
    EXPECT_EQ(sqlite3_exec(other, "DROP TABLE QZENTRY", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The exception leaves gather instead of being swallowed, so a caller has to be ready for a
    // model that is only partly filled.
    EXPECT_THROW(gather("", file, 1000), platform::Exception);
    // This shows the order of the steps: object and file are read before the entries are counted,
    // so their values stay. The counts fail on the dropped table, and the kind, which is settled
    // after them, is never reached.
    EXPECT_TRUE(model.found());
    EXPECT_EQ(model.name(), "PGM1");
    EXPECT_TRUE(model.fileFound());
    EXPECT_EQ(model.systemName(), "SYS");
    EXPECT_FALSE(model.countsRead());
    EXPECT_FALSE(model.kindKnown());
}

// ---- counts -----------------------------------------------------------------------

TEST_F(ObjectInformationModelTest, CountsOfEntriesFieldsAndRows) {
    const std::int32_t file = addFile(20550, "C.NSP");
    addObject(file, 1000, 20550, "WITH-ENTRIES", "NAT-PGM", 18);
    // The arguments are file, object, entry and name; in the row and word helpers the entry comes
    // third too, and 0 there means the level of the object itself.
    addEntry(file, 1000, 1000, "E1");
    addEntry(file, 1000, 2000, "E2");
    addRow(file, 1000, 0, 1000, "* comment");
    addRow(file, 1000, 0, 2000, "");
    addRow(file, 1000, 1000, 3000, "DEFINE DATA");
    // This word would count as a field in an object without entries. Here it has to stay
    // uncounted, because fields are counted only when there are no entries.
    addWord(file, 1000, 0, 1000, "#A", 437);
    addObject(file, 2000, 20550, "WITH-FIELDS", "NAT-LDA", 4);
    addWord(file, 2000, 0, 1000, "#X", 437);
    addWord(file, 2000, 0, 1000, "#Y", 437);
    // Stored with 100 instead of 437, so it is no declaration: of the three words of this object
    // two are counted.
    addWord(file, 2000, 0, 1000, "A5", 100);
    addObject(file, 3000, 20550, "EMPTY", "NAT-LDA", 4);
    commit();
    struct Case {
        const char* name;
        std::int32_t object;
        std::int32_t entries;
        std::int32_t fields;
        std::int32_t rows;
    };
    // The 3 rows of the first object include the one with blank text and the one that belongs to
    // an entry, so rows are counted over the whole object.
    const Case cases[] = {{"entries-leave-fields-uncounted", 1000, 2, 0, 3},
                          {"declarations-only", 2000, 0, 2, 0},
                          {"neither", 3000, 0, 0, 0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(gather("", file, row.object));
        EXPECT_TRUE(model.countsRead());
        EXPECT_EQ(model.noOfEntrys(), row.entries);
        EXPECT_EQ(model.noOfFields(), row.fields);
        EXPECT_EQ(model.noOfRows(), row.rows);
    }
}

// ---- comments ---------------------------------------------------------------------

TEST_F(ObjectInformationModelTest, TheThreeCommentVariantsPickTheirRows) {
    // Two entries in a PLI program select the first variant: only comments of the first entry are
    // shown, so those at object level and in SUB must not appear. The two comments of that entry
    // are written in reverse, row 3000 before row 2000, to prove the sorting by row.
    const std::int32_t pli = addFile(20530, "P.PLI");
    addObject(pli, 1000, 20530, "PMAIN", "PL1_MAIN", 18);
    addEntry(pli, 1000, 1000, "PMAIN");
    addEntry(pli, 1000, 2000, "SUB");
    addComment(pli, 1000, 0, 1000, "/* object level */");
    addComment(pli, 1000, 1000, 3000, "/* first entry b */");
    addComment(pli, 1000, 1000, 2000, "/* first entry a */");
    // An ordinary source row in the first entry, which must not slip in among the comments.
    addRow(pli, 1000, 1000, 4000, "CALL SUB;");
    addComment(pli, 1000, 2000, 5000, "/* second entry */");

    // With a single entry every comment of the object is shown, wherever it belongs. Row 1000 at
    // object level comes before row 2000 in the entry, though it is written later.
    const std::int32_t one = addFile(20550, "ONE.NSP");
    addObject(one, 1000, 20550, "ONE", "NAT-PGM", 18);
    addEntry(one, 1000, 1000, "ONE");
    addComment(one, 1000, 1000, 2000, "* in the entry");
    addComment(one, 1000, 0, 1000, "* at object level");
    addRow(one, 1000, 0, 3000, "WRITE 'X'");

    // Outside PLI, two entries limit the comments to those at object level, so the one inside a is
    // left out.
    const std::int32_t many = addFile(30370, "Many.java");
    addObject(many, 1000, 30370, "Many", "class", 5);
    addEntry(many, 1000, 1000, "a");
    addEntry(many, 1000, 2000, "b");
    addComment(many, 1000, 0, 2000, "// second at object level");
    addComment(many, 1000, 0, 1000, "// first at object level");
    addComment(many, 1000, 1000, 3000, "// inside a");

    // Two objects without any comment: Silent has no entry and gets the message for the object
    // level, SilentOne has one entry and gets the message for the whole object.
    addObject(many, 2000, 30370, "Silent", "class", 5);
    addObject(many, 3000, 30370, "SilentOne", "class", 5);
    addEntry(many, 3000, 1000, "only");
    addRow(many, 3000, 1000, 1000, "int x;");
    commit();

    struct Case {
        const char* name;
        std::int32_t file;
        std::int32_t object;
        std::vector<std::string> comments;
    };
    const Case cases[] = {
        {"pli-first-entry", pli, 1000, {"/* first entry a */", "/* first entry b */"}},
        {"one-entry-all-rows", one, 1000, {"* at object level", "* in the entry"}},
        {"object-level", many, 1000, {"// first at object level", "// second at object level"}},
        {"none-at-object-level", many, 2000, {"*** No Comments found at ObjectLevel ***"}},
        {"none-with-one-entry", many, 3000, {"*** No Comments found ***"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(gather("", row.file, row.object));
        EXPECT_TRUE(model.commentsRead());
        EXPECT_EQ(model.comments(), row.comments);
    }
}

// ---- trees ------------------------------------------------------------------------

TEST_F(ObjectInformationModelTest, TheBottomUpTreeSkipsRepeatsSelfAndObjectsNotLoaded) {
    // Target has seven use rows and only three of them may become nodes. A use names the used
    // object first and its user second.
    const std::int32_t file = addFile(30370, "Tree.java");
    addObject(file, 1000, 30370, "Target", "class", 5);
    addObject(file, 2000, 30370, "zeta", "class", 5);
    addObject(file, 3000, 30370, "Alpha", "interface", 22);
    // The -1 marks an object that is known by name but was not loaded; it must stay out of the
    // tree although its row exists.
    addObject(file, 4000, 30370, "Ghost", "class", -1);
    addObject(file, 5000, 30370, "beta", "form", 16);
    addUse(file, 1000, file, 2000);
    addUse(file, 1000, file, 2000); // a repeat
    addUse(file, 1000, file, 1000); // the object uses itself
    addUse(file, 1000, file, 3000);
    addUse(file, 1000, file, 4000); // not loaded
    addUse(file, 1000, file, 5000);
    addUse(file, 1000, file, 9000); // no object row at all
    commit();
    ASSERT_TRUE(gather("", file, 1000));
    // Everything about Target is checked before the next gather, which replaces the trees of the
    // model.
    const workbench::ObjectTree& tree = model.bottomUp();
    EXPECT_TRUE(tree.filled);
    EXPECT_TRUE(tree.hints);
    // Names and types are stored upper case.
    EXPECT_EQ(tree.root.text, "TARGET [CLASS]");
    // The bottom-up tree shows the stored picture plus one, root included: 5 becomes 6 here and 16
    // becomes 17 for the form below.
    EXPECT_EQ(tree.root.picture, 6);
    // The node's identifier is built from file and object alone, with the other parts 0, so it
    // stands for the object as a whole.
    EXPECT_EQ(tree.root.item.GetItemID(), TQZItem(file, 0, 0, 0, 0, 1000, 0, 0, 0).GetItemID());
    // Sorted by text, not in the order of the rows.
    EXPECT_EQ(texts(tree),
              (std::vector<std::string>{"ALPHA [INTERFACE]", "BETA [FORM]", "ZETA [CLASS]"}));
    EXPECT_EQ(tree.children[0].picture, 22); // 22 keeps its picture
    EXPECT_EQ(tree.children[1].picture, 17);
    EXPECT_EQ(tree.children[2].picture, 6);
    EXPECT_EQ(tree.children[1].item.FileID, file);
    EXPECT_EQ(tree.children[1].item.ObjectID, 5000);
    EXPECT_EQ(tree.children[1].item.EntryID, 0);
    // Nothing uses the callers.
    ASSERT_TRUE(gather("", file, 2000));
    // zeta uses Target but is used by nobody. The root then carries a message instead of an
    // object, with no picture and no hints, so code that works on the root must not take it for an
    // object.
    EXPECT_TRUE(model.bottomUp().children.empty());
    EXPECT_EQ(model.bottomUp().root.text, "*** Used by None ***");
    EXPECT_EQ(model.bottomUp().root.picture, -1);
    EXPECT_FALSE(model.bottomUp().hints);
}

TEST_F(ObjectInformationModelTest, TheTopDownTreeIsSortedOrInExecutionOrder) {
    const std::int32_t file = addFile(30370, "Calls.java");
    // Two callers with the same calls, apart from one thing: object 1000 has two entries and
    // object 2000 has one. That alone decides between the sorted tree and the execution order.
    for (std::int32_t object : {1000, 2000}) {
        addObject(file, object, 30370, object == 1000 ? "Many" : "Single", "class", 5);
        addEntry(file, object, 1000, "run");
        if (object == 1000)
            addEntry(file, object, 2000, "stop");
    }
    addObject(file, 3000, 30370, "Zulu", "class", 5);
    addObject(file, 4000, 30370, "alpha", "class", 22);
    addObject(file, 5000, 30370, "Mike", "form", 16);
    for (std::int32_t caller : {1000, 2000}) {
        // Written out of order: the calling word decides the execution order.
        addUse(file, 3000, file, caller, 1000, 1000, 1000);
        // The last two numbers place the calling word. In that order the calls are Zulu at
        // 1000/1000, Mike at 1000/2000, alpha at 2000/1000, Zulu at 3000/1000 and 3000/2000, and
        // the caller itself at 4000/1000.
        addUse(file, 4000, file, caller, 1000, 2000, 1000);
        addUse(file, 3000, file, caller, 1000, 3000, 1000);
        addUse(file, 3000, file, caller, 1000, 3000, 2000);
        addUse(file, caller, file, caller, 1000, 4000, 1000); // itself
        addUse(file, 5000, file, caller, 1000, 1000, 2000);
    }
    commit();

    ASSERT_TRUE(gather("", file, 1000));
    EXPECT_FALSE(model.execOrder());
    // With two entries there is no single order of execution, so the callees are sorted by text
    // and each is shown once; the three calls of Zulu become one node.
    EXPECT_EQ(texts(model.topDown()),
              (std::vector<std::string>{"ALPHA [CLASS]", "MIKE [FORM]", "ZULU [CLASS]"}));
    // The top-down tree keeps the stored pictures as they are, 5 for the root and 16 for the form,
    // where the bottom-up tree would show 6 and 17.
    EXPECT_EQ(model.topDown().root.picture, 5);
    EXPECT_EQ(model.topDown().children[0].picture, 22);
    EXPECT_EQ(model.topDown().children[1].picture, 16);
    // Nothing but the object itself uses Many, so the mark can only come from its callees, among
    // them the form with picture 16.
    EXPECT_TRUE(model.marks().onLine);

    // One entry: the order of the calls, a callee called again later shown again.
    ASSERT_TRUE(gather("", file, 2000));
    // Only a callee that directly follows itself is merged: the two calls of Zulu in row 3000
    // become one node, but Zulu also stays at the front because Mike and alpha come in between.
    // The caller's use of itself is dropped here as well.
    EXPECT_TRUE(model.execOrder());
    EXPECT_EQ(texts(model.topDown()), (std::vector<std::string>{"ZULU [CLASS]", "MIKE [FORM]",
                                                                "ALPHA [CLASS]", "ZULU [CLASS]"}));

    // Zulu calls nothing.
    ASSERT_TRUE(gather("", file, 3000));
    // As with an object that nobody uses, the root becomes a message with picture -1 and without
    // hints.
    EXPECT_EQ(model.topDown().root.text, "*** Uses None ***");
    EXPECT_EQ(model.topDown().root.picture, -1);
    EXPECT_FALSE(model.topDown().hints);
    EXPECT_TRUE(model.topDown().children.empty());
}

// Here the marks are not passed in but come from the trees while they are filled: users can make a
// program batch, subroutine or on-line, and a called map makes it on-line.
TEST_F(ObjectInformationModelTest, TheTreesMarkTheKindOfAProgram) {
    const std::int32_t cobol = addFile(20520, "PROG.CBL");
    const std::int32_t jcl = addFile(20521, "JOB.JCL");
    const std::int32_t map = addFile(20525, "MAP.BMS");
    addObject(cobol, 1000, 20520, "PROG", "PROGRAM-ID", 18);
    addObject(cobol, 2000, 20520, "CALLER", "PROGRAM-ID", 18);
    addObject(cobol, 3000, 20520, "ONLINE", "PROGRAM-ID", 18);
    addObject(cobol, 4000, 20520, "SCREENER", "PROGRAM-ID", 18);
    addObject(cobol, 5000, 20520, "PARMUSER", "PROGRAM-ID", 18);
    addObject(jcl, 1000, 20521, "NIGHTLY", "jcl-job", 2);
    addObject(jcl, 2000, 20521, "SCRIPT", "ksh", 16); // batch beats its on-line icon
    addObject(jcl, 3000, 20521, "CARD", "PARM", 2);
    addObject(map, 1000, 20525, "SCREEN", "MAP", 16);
    addObject(cobol, 6000, 20520, "SUBONLY", "PROGRAM-ID", 18);
    addObject(cobol, 7000, 20520, "NOTCODE", "PROGRAM-ID", 5);
    // PROG: used by a job and by a program of its own type.
    addUse(cobol, 1000, jcl, 1000);
    // The job sets the batch mark and the program of the same type the subroutine mark, so PROG
    // has to show the combined kind.
    addUse(cobol, 1000, cobol, 2000);
    // ONLINE: used by a program with the user-interface icon.
    addObject(cobol, 8000, 20520, "UI", "program-id", 16);
    // The type of UI equals that of ONLINE in any case, yet its picture 16 makes it an on-line
    // user. The shell script has the same picture but counts as batch.
    addUse(cobol, 3000, cobol, 8000);
    addUse(cobol, 3000, jcl, 2000);
    // SCREENER: calls a map.
    addUse(map, 1000, cobol, 4000);
    addUse(cobol, 4000, jcl, 3000);
    // SUBONLY: used by a program only; NOTCODE the same, but it is no code object.
    addUse(cobol, 6000, cobol, 2000);
    // SUBONLY and NOTCODE have the same single user and differ only in the picture, 18 against 5.
    // Only with 18 does the user set a mark, so the second one remains undecided.
    addUse(cobol, 7000, cobol, 2000);
    commit();
    struct Case {
        const char* name;
        std::int32_t object;
        const char* kind;
    };
    // CALLER, object 2000, is the user in several of the rows above but is used by nobody. Calling
    // other programs does not mark it, so its kind stays open.
    const Case cases[] = {
        {"batch-and-subroutine", 1000, "Cobol Batch and Subroutine Program"},
        {"on-line-caller", 3000, "Cobol On-Line Program"},
        {"on-line-callee", 4000, "Cobol On-Line Program"},
        {"subroutine", 6000, "Cobol Subroutine Program"},
        {"not-a-code-object", 7000,
         "Cobol Program (can not decide if On-Line, Batch or Subroutine)"},
        {"no-users", 2000, "Cobol Program (can not decide if On-Line, Batch or Subroutine)"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(gather("", cobol, row.object));
        EXPECT_EQ(model.kind(), row.kind);
    }
    // Both marks are kept although the kind names only one of them: on-line goes first when the
    // text is chosen.
    ASSERT_TRUE(gather("", cobol, 3000));
    EXPECT_TRUE(model.marks().batch); // the shell script
    EXPECT_TRUE(model.marks().onLine);
}

// The same rules on languages other than Cobol, this time from stored rows through to the kind
// instead of by a direct call.
TEST_F(ObjectInformationModelTest, PliAndNaturalAndFileKindsFromTheDatabase) {
    const std::int32_t pli = addFile(20530, "P.PLI");
    const std::int32_t jcl = addFile(20523, "J.JCL");
    const std::int32_t props = addFile(99999, "app.properties");
    addObject(pli, 1000, 20530, "PMAIN", "PL1_MAIN", 18);
    addObject(jcl, 1000, 20523, "JOB", "JCLJOB", 2);
    addObject(props, 1000, 99999, "app", "properties", 40);
    // The program's only user is a job, so batch is the one mark set.
    addUse(pli, 1000, jcl, 1000);
    commit();
    ASSERT_TRUE(gather("", pli, 1000));
    EXPECT_EQ(model.kind(), "PLI Batch Program");
    ASSERT_TRUE(gather("", props, 1000));
    // The database holds the type in upper case, which is why the text starts with "PROPERTIES"
    // here, while the direct call with "Properties" keeps the capitals it is given.
    EXPECT_EQ(model.kind(), "PROPERTIES-file");
    ASSERT_TRUE(gather("", jcl, 1000));
    // The stored type JCLJOB plays no part; language 20523 is enough.
    EXPECT_EQ(model.kind(), "JCL Job");
}

} // namespace
