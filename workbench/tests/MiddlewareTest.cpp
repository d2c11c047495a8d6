// Middleware rules: the rules file written and read back, the Save checks of
// the dialog with its messages and focus, the dialog's store handling, what a
// rule finds in a source database, the test window that shows it, and
// screenshots of both windows.

#include "SettingsFixture.h"
#include "StatementFixture.h"

#include <engine/MiddlewareRulesFile.h>
#include <engine/TQZBaseFunctions.h>
#include <workbench/MiddlewareRuleChecks.h>
#include <workbench/MiddlewareTestRun.h>
#include <workbench/TQZMiddleWare.h>
#include <workbench/TQZMiddleWareTest.h>

#include <platform/AtomicFile.h>
#include <platform/Exception.h>
#include <platform/ScriptedDialogService.h>

#include <tests/support/TempFolder.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::MemoryTable;
using platform::Variant;

// A store laid out like the engine's.
class RulesFileTest : public ::testing::Test {
protected:
    RulesFileTest() : designed(nullptr), rules(designed.CDS_MIDDLEWARE) { rules.open(); }

    // Appends one rule and posts it. Fields that are not listed stay as the append left them, so a
    // test names just the values it depends on.
    void add(const std::vector<std::pair<const char*, Variant>>& values) {
        rules.append();
        for (const auto& [field, value] : values)
            rules.setFieldValue(field, value);
        rules.post();
    }
    std::vector<std::string> names() {
        std::vector<std::string> result;
        rules.forEachRow([&](const MemoryTable::RowView& row) {
            // Returning true goes on to the next row, so the names come out in the order in which
            // the table walks its rows.
            result.push_back(row.value("QZMiddleWare").toString());
            return true;
        });
        return result;
    }

    // Members are built in this order: the folder exists and VELTRANE_HOME points to it before the
    // engine is constructed, and the table reference binds to an engine that is already there.
    // Reordering them would break one or the other.
    testsupport::TempFolder folder;
    testsupport::ScopedEnv useHome{"VELTRANE_HOME", folder.path()};
    TQZBaseFunctions designed;
    MemoryTable& rules;
};

TEST_F(RulesFileTest, ARuleIsWrittenAsFourteenValuesEndingInLfCr) {
    EXPECT_EQ(engine::rulesFileText(rules), "") << "no rule, no line";
    // Blanks and TABs around a value are dropped on writing: "  DB1 " becomes "DB1" and "\tX"
    // becomes "X", which keeps a stray TAB from shifting the columns. Fields that were not set
    // still take their place as empty values, so the line holds fourteen values and thirteen TABs.
    add({{"QZMiddleWare", std::string("R1")},
         {"QZWord", std::string("CALLNAT")},
         {"QZWordType", std::string("Any Executable Word")},
         {"QZOffsetToObjectIdentifier", 2},
         {"QZOffsetToEntryName", 0},
         {"QZOffsetToTableIdentifier", 0},
         {"QZAttributeScope1", std::string("SourceDB named")},
         {"QZAttributeScope2", std::string("  DB1 ")},
         {"QZAddPrefix", std::string("\tX")}});
    EXPECT_EQ(engine::rulesFileText(rules),
              "R1\tCALLNAT\tAny Executable Word\t\t2\t0\t\t\tX\t\t\t0\tSourceDB named\tDB1\n\r");
}

TEST_F(RulesFileTest, EveryLineEndReadsBackTheSameRules) {
    // The rules are added as B, then A, but the text starts with A, since the lines follow the
    // index and not the order of entry. The values include a negative offset, a large one and a
    // word with quotes, all of which have to survive the trip.
    add({{"QZMiddleWare", std::string("B")}, {"QZWord", std::string("CALL")},
         {"QZOffsetToObjectIdentifier", -1}, {"QZSkipSuffix", std::string("+X")}});
    add({{"QZMiddleWare", std::string("A")}, {"QZWord", std::string("WHERE QZWORD = 'A'")},
         {"QZOffsetToTableIdentifier", 100012}, {"QZCRUD", std::string("Insert")}});
    const std::string written = engine::rulesFileText(rules);
    ASSERT_EQ(written.substr(0, 2), "A\t") << "index order";
    for (const char* end : {"\n\r", "\r\n", "\r", "\n"}) {
        // PrintToString shows the control characters as escapes, so a failure names the line end
        // that caused it.
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        std::string text = written;
        // The search goes on behind the inserted line end. For the "\n\r" case the replacement
        // equals what is searched for, so starting again at the same place would never finish.
        for (std::size_t at = 0; (at = text.find("\n\r", at)) != std::string::npos;
             at += std::string(end).size())
            text.replace(at, 2, end);
        const std::string file = folder.write("rules.csv", text);
        // A second engine with an empty table does the reading, so the rules compared below can
        // have come from the file alone.
        TQZBaseFunctions other(nullptr);
        other.CDS_MIDDLEWARE.open();
        engine::readRulesFile(other.CDS_MIDDLEWARE, file);
        EXPECT_EQ(engine::rulesFileText(other.CDS_MIDDLEWARE), written);
    }
}

TEST_F(RulesFileTest, TwoNamesThatDifferOnlyInTrailingBlanksReadBackAsOne) {
    // The table accepts "A " and "A" as two different keys, but after the trip through the file
    // one row is left. Which of the two words survives is not fixed here.
    add({{"QZMiddleWare", std::string("A ")}, {"QZWord", std::string("FIRST")}});
    add({{"QZMiddleWare", std::string("A")}, {"QZWord", std::string("SECOND")}});
    const std::string file = folder.write("rules.csv", engine::rulesFileText(rules));
    TQZBaseFunctions other(nullptr);
    other.CDS_MIDDLEWARE.open();
    engine::readRulesFile(other.CDS_MIDDLEWARE, file);
    EXPECT_EQ(other.CDS_MIDDLEWARE.recordCount(), 1u);
}

TEST(MiddlewareRuleChecks, SaveChecksRunInOrderWithTheirMessageAndFocus) {
    // A complete rule that passes every check. The offsets are texts, so an empty one ("Enter a
    // number.") can be told from "0", which means not used.
    const workbench::MiddlewareTexts good{"R", "CALL", "", "", "1", "0", "0", "", "", "", "DB"};
    struct Case {
        const char* what;
        // Many cases break a later check too, which is what proves the order: an empty name
        // together with an empty word has to report the name. Likewise, a hard identifier meets
        // the object offset 1 of the good rule before it meets the table offset 3.
        std::function<void(workbench::MiddlewareTexts&)> change;
        const char* message;
        // The name of the edit that should get the focus, the same kind of name by which the
        // dialog tests look up an edit.
        const char* focus;
    } cases[] = {
        {"no name", [](auto& t) { t.name = " "; t.word = ""; },
         "Name for the middleware is missing, enter a Name.", "dbeQZMiddleWare"},
        {"the default name", [](auto& t) { t.name = "UnNamed"; t.word = ""; },
         "The default Name 'UnNamed' is not valid, change the Name.", "dbeQZMiddleWare"},
        {"no word", [](auto& t) { t.word = ""; t.objectOffset = ""; },
         "Word for the middleware is missing, enter a Word.", "dbeQZWord"},
        {"no object offset", [](auto& t) { t.objectOffset = ""; t.entryOffset = ""; },
         "Enter a number.", "dbeQZOffsetToObjectIdentifier"},
        {"no entry offset", [](auto& t) { t.entryOffset = ""; t.tableOffset = ""; },
         "Enter a number.", "dbeQZOffsetToEntryName"},
        {"no table offset", [](auto& t) { t.tableOffset = ""; }, "Enter a number.",
         "dbeQZOffsetToTableIdentifier"},
        {"hard identifier and object offset",
         [](auto& t) { t.hardIdentifier = "X"; t.tableOffset = "3"; },
         "Hardcoded ObjectIdentifier and Offset to ObjectIdentifier can not be used together.",
         "dbeQZHardIdentifier"},
        {"hard identifier and table offset",
         [](auto& t) { t.hardIdentifier = "X"; t.objectOffset = "0"; t.tableOffset = "3"; },
         "ObjectIdentifier and TableIdentifier can not be used together.",
         "dbeQZOffsetToTableIdentifier"},
        {"object and table offsets", [](auto& t) { t.tableOffset = "3"; t.entryOffset = "2"; },
         "ObjectIdentifier and TableIdentifier can not be used together, set one of them to 0 "
         "(not used).",
         "dbeQZOffsetToTableIdentifier"},
        {"entry and table offsets",
         [](auto& t) { t.objectOffset = "0"; t.entryOffset = "2"; t.tableOffset = "3"; },
         "EntryName and TableIdentifier can not be used together, set one of them to 0 (not "
         "used).",
         "dbeQZOffsetToEntryName"},
        {"nothing to find", [](auto& t) { t.objectOffset = "0"; t.scopeValue = ""; },
         "Hard ObjectIdentifier/EntryName or at least one Offset must be used (value greater "
         "than 0).",
         "dbeQZOffsetToObjectIdentifier"},
        {"no scope", [](auto& t) { t.scopeValue = ""; },
         "Scope for the middleware is missing, enter a Name.", "dbeQZAttribute2"},
        {"a TAB in a value", [](auto& t) { t.skipPrefix = "A\tB"; },
         "A value must not hold a TAB or a line break.", "dbeQZSkipPrefix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes its own copy, so nothing carries over to the next one.
        workbench::MiddlewareTexts texts = good;
        c.change(texts);
        std::optional<workbench::MiddlewareCheckFailure> failure =
            workbench::checkMiddlewareRule(texts);
        // The lines below read the failure, so the test has to stop here when there is none.
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->message, c.message);
        EXPECT_EQ(failure->focus, c.focus);
    }
    // The unchanged rule passes, so each failure above comes from the change its case made.
    EXPECT_FALSE(workbench::checkMiddlewareRule(good).has_value());
    workbench::MiddlewareTexts negative = good;
    negative.objectOffset = "-1";
    EXPECT_FALSE(workbench::checkMiddlewareRule(negative).has_value())
        << "a negative offset is an offset";
    // A text that is no number is not reported as a check failure with a message and a focus. It
    // throws, so a caller has to be ready for both ways.
    negative.objectOffset = "x";
    EXPECT_THROW(workbench::checkMiddlewareRule(negative), platform::Exception);
}

class MiddlewareDialogTest : public RulesFileTest {
protected:
    void SetUp() override {
        // One rule exists from the start, so the dialog has a current rule to show and delete, and
        // the name KEEP is already taken.
        add({{"QZMiddleWare", std::string("KEEP")}, {"QZWord", std::string("CALL")},
             {"QZOffsetToObjectIdentifier", 1}, {"QZAttributeScope2", std::string("DB")}});
    }
    // Points the settings in the home folder to a rules file. With this, Save writes rules.csv;
    // without it, the changes go to the store file QZLIB0140.bin. The tests call it before they
    // create the dialog.
    void useRulesFile() {
        folder.write("VN.ini", "[LOAD]\r\nMIDDLEWARESETTINGS=" + folder.file("rules.csv") +
                                   "\r\n");
    }
    // Enters a text the way a user would. setText alone does not emit textEdited, so the signal is
    // sent by hand for whatever listens to typing. The edit must be the object name of an existing
    // line edit, since the result of the search is used directly.
    void type(TQZMiddleWare& dialog, const char* edit, const char* text) {
        auto* e = dialog.findChild<QLineEdit*>(edit);
        e->setText(text);
        emit e->textEdited(text);
    }
    // The service is declared before the scope object that refers to it, so it is built first and
    // outlives it.
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs{dialogs};
};

TEST_F(MiddlewareDialogTest, AddedRuleIsSavedToTheRulesFileOnceEveryCheckPasses) {
    useRulesFile();
    TQZMiddleWare dialog(nullptr, &designed);
    EXPECT_FALSE(dialog.cbSave->isVisible() && dialog.cbSave->isEnabled());
    dialog.cbAdd_MW->click();
    EXPECT_EQ(dialog.dbeQZMiddleWare->text(), "UnNamed");
    EXPECT_EQ(dialog.dbdQZWordType->currentText(), "Any Executable Word");
    EXPECT_EQ(dialog.dbdQZAttribute1->currentText(), "SourceDB named");
    EXPECT_TRUE(dialog.cbSave->isEnabled());
    // The list is locked while a rule is being added, so the current row cannot change under the
    // unfinished one.
    EXPECT_FALSE(dialog.dblMiddleWare->isEnabled());

    // A refused Save leaves the new rule open, so the typing below goes on with the same row and
    // the second Save can succeed.
    dialog.cbSave->click();
    EXPECT_EQ(dialogs.texts().back(), "The default Name 'UnNamed' is not valid, change the Name.");
    type(dialog, "dbeQZMiddleWare", "NEW");
    type(dialog, "dbeQZWord", "CALLNAT");
    type(dialog, "dbeQZOffsetToObjectIdentifier", "1");
    type(dialog, "dbeQZAttribute2", "DB");
    dialog.cbSave->click();
    // Back in Browse, the row is posted; a refused Save would have left the table in its editing
    // state.
    EXPECT_EQ(rules.state(), MemoryTable::State::Browse);
    EXPECT_EQ(names(), (std::vector<std::string>{"KEEP", "NEW"}));
    std::string file = testsupport::TempFolder::readFile(folder.file("rules.csv"));
    // The 0 after the object offset is the entry offset. It was never typed, and the checks refuse
    // an empty one, so Add must have filled it in.
    EXPECT_NE(file.find("NEW\tCALLNAT\tAny Executable Word\t\t1\t0\t"), std::string::npos) << file;
    // With a rules file configured, the store file is not written as well.
    EXPECT_FALSE(std::filesystem::exists(folder.file("QZLIB0140.bin")));
}

TEST_F(MiddlewareDialogTest, ANameTakenWithTrailingBlanksIsAKeyViolation) {
    TQZMiddleWare dialog(nullptr, &designed);
    dialog.cbAdd_MW->click();
    // The name differs from KEEP in trailing blanks alone. The table itself would take it as a new
    // key, but the rules file would read both back as one rule, so Save has to refuse it.
    type(dialog, "dbeQZMiddleWare", "KEEP  ");
    type(dialog, "dbeQZWord", "X");
    type(dialog, "dbeQZOffsetToObjectIdentifier", "1");
    type(dialog, "dbeQZAttribute2", "DB");
    dialog.cbSave->click();
    EXPECT_EQ(dialogs.texts().back(),
              "Another middleware allready has this Name, change the given Name.");
    EXPECT_NE(rules.state(), MemoryTable::State::Browse) << "still editing";
    // Cancel throws away the row that the refused Save left open, so KEEP is the one rule that
    // remains.
    dialog.cbCancel_MW->click();
    EXPECT_EQ(names(), std::vector<std::string>{"KEEP"});
}

TEST_F(MiddlewareDialogTest, DeleteAsksAndWritesTheStoreFileWithoutARulesFile) {
    TQZMiddleWare dialog(nullptr, &designed);
    // The answer has to be scripted before the click, because the question is asked and answered
    // while the click is running. No leaves the rule in place.
    dialogs.script({platform::DialogButton::No});
    dialog.cbDelete_MW->click();
    EXPECT_EQ(names(), std::vector<std::string>{"KEEP"});
    dialogs.script({platform::DialogButton::Yes});
    dialog.cbDelete_MW->click();
    EXPECT_TRUE(names().empty());
    // A new table with the same fields and index reads the file from disk, which shows that the
    // deletion was stored and not just made in memory.
    MemoryTable stored(rules.name(), rules.fields(), rules.index());
    stored.loadFromFile(folder.file("QZLIB0140.bin"));
    stored.open();
    EXPECT_EQ(stored.recordCount(), 0u);
    // The mask keeps the permission bits for owner, group and others. The store file may be read
    // and written by its owner and by nobody else.
    EXPECT_EQ(std::filesystem::status(folder.file("QZLIB0140.bin")).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(MiddlewareDialogTest, ARulesFileThatDidNotReadCompletelyIsReplacedOnlyWhenTheUserSaysSo) {
    useRulesFile();
    // The first line has a text where the object offset, the fifth value, belongs, and the second
    // line stops after two values. Neither can be read as a complete rule.
    const std::string broken = "KEEP\tCALL\t\t\tnot-a-number\n\rMORE\tX\n\r";
    folder.write("rules.csv", broken);
    TQZMiddleWare dialog(nullptr, &designed);
    dialog.cbAdd_MW->click();
    type(dialog, "dbeQZMiddleWare", "NEW");
    type(dialog, "dbeQZWord", "X");
    type(dialog, "dbeQZOffsetToObjectIdentifier", "1");
    type(dialog, "dbeQZAttribute2", "DB");
    // With No, the rules file has to stay exactly as it was, byte for byte, so lines that could
    // not be read are not lost.
    dialogs.script({platform::DialogButton::No});
    dialog.cbSave->click();
    EXPECT_EQ(testsupport::TempFolder::readFile(folder.file("rules.csv")), broken);
    // Two answers are needed: one for the question about deleting the rule and one for replacing
    // the file that did not read completely.
    dialogs.script({platform::DialogButton::Yes, platform::DialogButton::Yes});
    dialog.cbDelete_MW->click(); // the current rule, NEW
    EXPECT_NE(testsupport::TempFolder::readFile(folder.file("rules.csv")), broken);
}

TEST_F(MiddlewareDialogTest, ClosingWhileAddingAsks) {
    TQZMiddleWare dialog(nullptr, &designed);
    dialog.show();
    dialog.cbAdd_MW->click();
    // Closing with an unfinished rule asks first. No keeps the window open and the table in
    // Append, so the entry can go on; Yes closes the window and the rule is dropped instead of
    // posted.
    dialogs.script({platform::DialogButton::No});
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(rules.state(), MemoryTable::State::Append);
    dialogs.script({platform::DialogButton::Yes});
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    rules.open();
    EXPECT_EQ(names(), std::vector<std::string>{"KEEP"});
}

TEST_F(MiddlewareDialogTest, AScreenshotShowsTheRulesAndTheSettingsOfTheCurrentOne) {
    TQZMiddleWare dialog(nullptr, &designed);
    // The dialog starts on the one rule from SetUp without any click, so its word has to be in the
    // edit already.
    ASSERT_EQ(dialog.dblMiddleWare->count(), 1);
    EXPECT_EQ(dialog.dbeQZWord->text(), "CALL");
    EXPECT_GT(settingstest::screenshot(dialog, "TQZMiddleWare"), 5000u);
    EXPECT_EQ(settingstest::cutOffLabels(dialog), std::vector<std::string>{});
}

// What a rule finds, on a source database with rows appended directly.
class MiddlewareRunTest : public StatementFixture {
protected:
    void SetUp() override {
        // The attributes are numbered in the order of these calls, as the comments beside them
        // show. The files and objects below refer to system, computer and application by those
        // numbers, so a new attribute belongs at the end.
        db->QZATTRIBUTE_Append(1, "SYS");        // 1
        db->QZATTRIBUTE_Append(2, "PC@HERE");    // 2
        // The two application names differ in one character, "_" against "X". Were the underscore
        // taken as an SQL wildcard, the scope "BILLING_*" would match the second name too.
        db->QZATTRIBUTE_Append(3, "BILLING_APP"); // 3
        db->QZATTRIBUTE_Append(3, "BILLINGXAPP"); // 4
        db->QZFILE_Append(20550, 1, 2, 3, "/src", "A.nat", 1, 10);
        db->QZFILE_Append(20570, 1, 2, 4, "/src", "B.cob", 1, 10);
        db->QZOBJECT_Append(1, 1, 20550, false, "PROGA", "PROGA", "", "Program", 0, "", "", "",
                            1, 2, 3);
        // PROGB carries the icon 50 and SUBB the icon 0, so the search for the top parent passes
        // over PROGB and ends at SUBB.
        db->QZOBJECT_Append(2, 1, 20570, false, "PROGB", "PROGB", "", "Program", 50, "", "", "",
                            1, 2, 4);
        db->QZOBJECT_Append(2, 2, 20570, false, "SUBB", "SUBB", "", "Program", 0, "", "", "",
                            1, 2, 4);
        // File 1: CALL 'XPGM' PARM / MOVE 1 TO X
        words(1, 1000, {"CALLNAT", "'", "XPGMZ", "'", "PARM"}, 20550);
        words(1, 2000, {"MOVE", "1", "TO", "X"}, 20550);
        // File 2: DO-IT TABLE1 / EXEC SQL SELECT
        words(2, 5000, {"DO-IT", "TABLE1"}, 20570, 2);
        // This statement follows DO-IT TABLE1 in the same object. Counted from DO-IT as 0, ORDERS
        // is word 4, which lies outside the statement of the trigger.
        words(2, 6000, {"NEXT", "A", "ORDERS"}, 20570, 2);
        commit();
    }
    // Appends one statement word by word. The word numbers start again at 1000 for each statement
    // and grow by 1000. The identifier column gets the word plus "ID", so a test can tell which of
    // the two columns a result came from.
    void words(std::int32_t file, std::int32_t statement, const std::vector<std::string>& list,
               std::int32_t language, std::int32_t object = 1) {
        std::int32_t id = 0;
        for (const std::string& w : list)
            db->QZWORD_Append(file, object, 0, statement, id += 1000, language, 0, 0, w,
                              w == "'" || w == "XPGMZ" ? 400 : 0, w + "ID", 0, 0);
    }
    // A rule that has a trigger and a scope but no offset or hard name yet; each test adds what
    // should be found. The scope value MAIN has to equal the database name handed to the run, or
    // the rule is turned away with a message.
    workbench::MiddlewareRule rule(const std::string& word) {
        workbench::MiddlewareRule r;
        r.name = "R";
        r.word = word;
        r.wordType = "Any Executable Word";
        r.scopeKind = "SourceDB named";
        r.scopeValue = "MAIN";
        return r;
    }
    // Puts each finding on one line as statement|object|entry|table. An empty part means that the
    // rule found nothing of that kind, as in "CALLNAT ' XPGMZ|XPGMZ||".
    static std::vector<std::string> lines(const workbench::MiddlewareTestResult& result) {
        std::vector<std::string> out;
        for (const auto& f : result.findings)
            out.push_back(f.FoundStatement + "|" + f.FoundObjectIdentifier + "|" +
                          f.FoundEntryName + "|" + f.FoundTableIdentifier);
        return out;
    }
};

TEST_F(MiddlewareRunTest, OffsetsPrefixesAndSuffixes) {
    struct Case {
        const char* what;
        std::function<void(workbench::MiddlewareRule&)> set;
        // Offsets count words from the trigger, which is 0: the quote is 1, XPGMZ 2, the second
        // quote 3 and PARM 4. Offset 5 leaves the statement and yields nothing. The statement text
        // runs up to the farthest word used, while 99 takes the trigger word itself and adds
        // nothing to the text.
        std::vector<std::string> expected;
    } cases[] = {
        {"object offset 2", [](auto& r) { r.objectOffset = 2; },
         {"CALLNAT ' XPGMZ|XPGMZ||"}},
        {"object offset 99 with entry offset 2: the statement holds the trigger only",
         [](auto& r) { r.objectOffset = 99; r.entryOffset = 2; },
         {"CALLNAT|CALLNAT|XPGMZ|"}},
        {"object offset 2 with entry offset 4: each word once",
         [](auto& r) { r.objectOffset = 2; r.entryOffset = 4; },
         {"CALLNAT ' XPGMZ ' PARM|XPGMZ|PARM|"}},
        {"a one-character word yields nothing", [](auto& r) { r.objectOffset = 1; }, {}},
        {"running off the statement yields nothing", [](auto& r) { r.objectOffset = 5; }, {}},
        {"object offset -1 at the first word", [](auto& r) { r.objectOffset = -1; }, {}},
        {"skip and add prefix", [](auto& r) {
             // The blanks around XP are ignored. The prefix is taken off before the new one is put
             // on, so XPGMZ becomes GMZ and then LIB.GMZ.
             r.objectOffset = 2; r.skipPrefix = " XP "; r.addPrefix = "LIB.";
         }, {"CALLNAT ' XPGMZ|LIB.GMZ||"}},
        {"a skip prefix the word lacks", [](auto& r) { r.objectOffset = 2; r.skipPrefix = "Q"; },
         {}},
        {"skip suffix", [](auto& r) { r.objectOffset = 2; r.skipSuffix = "Z"; },
         {"CALLNAT ' XPGMZ|XPGM||"}},
        {"a plus suffix appends at a positive offset",
         [](auto& r) { r.objectOffset = 2; r.skipSuffix = "+.N"; },
         {"CALLNAT ' XPGMZ|XPGMZ.N||"}},
        {"hard identifier Self and an entry", [](auto& r) {
             // Self stands for the object that holds the trigger, here PROGA, and the text after
             // the plus is appended, which gives PROGAX.
             r.hardIdentifier = "Self+X"; r.hardEntryName = "RUN";
         }, {"CALLNAT|PROGAX|RUN|"}},
        {"hard entry Self+", [](auto& r) { r.hardEntryName = "Self+E1"; },
         {"CALLNAT||PROGAE1|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        workbench::MiddlewareRule r = rule("CALLNAT");
        c.set(r);
        workbench::MiddlewareTestResult result = workbench::runMiddlewareTest(r, *db, "MAIN");
        EXPECT_EQ(lines(result), c.expected);
        // A run carries a message exactly when it found nothing, so an empty result is never left
        // without an explanation.
        EXPECT_EQ(result.message.has_value(), c.expected.empty());
    }
}

TEST_F(MiddlewareRunTest, TableOffsetsAndTheTopParent) {
    workbench::MiddlewareRule r = rule("DO-IT");
    r.tableOffset = 1;
    EXPECT_EQ(lines(workbench::runMiddlewareTest(r, *db, "MAIN")),
              std::vector<std::string>{"DO-IT TABLE1|||TABLE1"});
    r.tableOffset = 4;
    EXPECT_TRUE(lines(workbench::runMiddlewareTest(r, *db, "MAIN")).empty())
        << "offset 4 leaves the statement";
    // Offset 4 found nothing above, but 100004 reaches the fourth word after the trigger across
    // the end of the statement: TABLE1, NEXT, A, ORDERS. The statement text then takes in the
    // words of both statements.
    r.tableOffset = 100004;
    EXPECT_EQ(lines(workbench::runMiddlewareTest(r, *db, "MAIN")),
              std::vector<std::string>{"DO-IT TABLE1 NEXT A ORDERS|||ORDERS"});
    // 99999 is not a distance. It yields SUBB, the name of an object, although no statement holds
    // that word.
    r.tableOffset = 99999;
    EXPECT_EQ(lines(workbench::runMiddlewareTest(r, *db, "MAIN")),
              std::vector<std::string>{"DO-IT|||SUBB"});
    // The same rule is used again, so the table offset goes back to 0, not used, before the hard
    // identifier takes over.
    r.tableOffset = 0;
    r.hardIdentifier = "SelfTopParent";
    EXPECT_EQ(lines(workbench::runMiddlewareTest(r, *db, "MAIN")),
              std::vector<std::string>{"DO-IT|SUBB||"})
        << "the first object whose icon is not 50";
}

TEST_F(MiddlewareRunTest, ScopesAndTriggerForms) {
    struct Case {
        const char* what;
        std::string kind, value, word;
        std::vector<std::string> expected;
        // Empty when the case finds something. The messages tell a scope that does not exist from
        // one without hits: language 20570 is in the database but has no CALLNAT, while no file
        // has language 30360.
        std::optional<std::string> message;
    } cases[] = {
        {"another database", "SourceDB named", "OTHER", "CALLNAT", {},
         "Scope only on database OTHER"},
        {"a system", "System named", "SYS", "CALLNAT", {"CALLNAT|CALLNAT||"}, std::nullopt},
        {"a missing system", "System named", "NONE", "CALLNAT", {},
         "System NONE do not exist in current database"},
        {"a computer", "Computer named", "PC@HERE", "DO-IT", {"DO-IT|DO-IT||"}, std::nullopt},
        {"an application by its end", "Application named", "*APP", "DO-IT",
         {"DO-IT|DO-IT||"}, std::nullopt},
        {"an underscore matches only itself", "Application named", "BILLING_*", "DO-IT", {},
         "No hits on Word DO-IT of type Any Executable Word in given Scope"},
        {"a language", "LanguageID", "20570", "CALLNAT", {},
         "No hits on Word CALLNAT of type Any Executable Word in given Scope"},
        {"a missing language", "LanguageID", "30360", "CALLNAT", {},
         "LanguageID 30360 do not exist in current database"},
        {"a prefix trigger", "SourceDB named", "MAIN", "CALL *whatever", {"CALLNAT|CALLNAT||"},
         std::nullopt},
        {"a blank and asterisk at the start is a plain word", "SourceDB named", "MAIN",
         " *CALL", {}, "No hits on Word  *CALL of type Any Executable Word in given Scope"},
        {"a WHERE trigger", "SourceDB named", "MAIN", "where QZWord = 'MOVE'",
         {"MOVE|MOVE||"}, std::nullopt},
        {"a SELECT trigger on identifiers takes the identifier column", "SourceDB named", "MAIN",
         "SELECT QZObjectIdentifier FROM QZWORD WHERE QZWord = 'TO'", {"TO|TOID||"},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        workbench::MiddlewareRule r = rule(c.word);
        r.scopeKind = c.kind;
        r.scopeValue = c.value;
        // With 99 the trigger word itself becomes the object, so each result shows what the
        // trigger matched. "CALL *whatever" matches by the part before the blank and asterisk and
        // finds CALLNAT. The SELECT on QZObjectIdentifier yields TOID, the selected column, beside
        // the word TO.
        r.objectOffset = 99;
        workbench::MiddlewareTestResult result = workbench::runMiddlewareTest(r, *db, "MAIN");
        EXPECT_EQ(lines(result), c.expected);
        EXPECT_EQ(result.message, c.message);
    }
}

// The test window on an engine whose default source database, "MAIN", is the
// one the rows were appended to.
class MiddlewareWindowTest : public MiddlewareRunTest, public workbenchtest::ProgramHome {
protected:
    void SetUp() override {
        // This override replaces the one of the base class, so the rows have to be appended by
        // calling it here. They are committed before the engine starts, which opens the same
        // source.db under the name MAIN.
        MiddlewareRunTest::SetUp();
        workbenchtest::saveDatabases(
            home.file("QZLIB0110.bin"),
            {{"MAIN", "OLEuc", "Provider=SQLite;Data Source=" + folder.file("source.db"), true},
             {"OTHER", "OLEuc", "Provider=SQLite;Data Source=" + home.file("other.db"), false}});
        // The list of databases is saved first, so it is in place when the engine starts.
        engine = workbenchtest::startEngine();
        platform::MemoryTable& rules = engine->CDS_MIDDLEWARE;
        rules.open();
        rules.append();
        for (const auto& [field, value] : std::vector<std::pair<const char*, Variant>>{
                 {"QZMiddleWare", std::string("CALLS")},
                 {"QZWord", std::string("CALLNAT")},
                 {"QZWordType", std::string("Any Executable Word")},
                 {"QZOffsetToObjectIdentifier", 2},
                 {"QZAttributeScope1", std::string("System named")},
                 {"QZAttributeScope2", std::string("SYS")}})
            rules.setFieldValue(field, value);
        rules.post();
    }
    // There is no owner window, so the database has to come from the default in the list. The rule
    // is handed over by its name, CALLS.
    std::unique_ptr<TQZMiddleWareTest> window() {
        return std::make_unique<TQZMiddleWareTest>(nullptr, engine.get(), engine->CDS_MIDDLEWARE,
                                                   engine->CDS_DATABASES, "CALLS");
    }
    std::unique_ptr<TQZBaseFunctions> engine;
};

TEST_F(MiddlewareWindowTest, AScreenshotShowsWhatTheRuleFinds) {
    std::unique_ptr<TQZMiddleWareTest> test = window();
    EXPECT_EQ(test->windowTitle(), "Test of MiddleWare CALLS");
    // Taking the screenshot also shows the window, and that runs the rule, so the checks of the
    // result table have to come after it.
    EXPECT_GT(settingstest::screenshot(*test, "TQZMiddleWareTest"), 5000u);
    EXPECT_EQ(settingstest::cutOffLabels(*test), std::vector<std::string>{});
    // Showing ran the rule.
    ASSERT_EQ(test->dbgResult->rowCount(), 1);
    EXPECT_EQ(test->dbgResult->item(0, 0)->text(), "CALLNAT ' XPGMZ");
    EXPECT_EQ(test->dbgResult->item(0, 1)->text(), "XPGMZ");
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(MiddlewareWindowTest, WithoutAnOwnersDatabaseTheDefaultIsChosenByName) {
    // A rule for the default database by name finds its words there.
    platform::MemoryTable& rules = engine->CDS_MIDDLEWARE;
    // The rule posted in SetUp is still the current row, so it can be edited without searching for
    // it.
    rules.edit();
    rules.setFieldValue("QZAttributeScope1", std::string("SourceDB named"));
    rules.setFieldValue("QZAttributeScope2", std::string("MAIN"));
    rules.post();
    std::unique_ptr<TQZMiddleWareTest> test = window();
    std::vector<QString> items;
    for (int i = 0; i < test->ddDATABASE->count(); ++i)
        items.push_back(test->ddDATABASE->itemText(i));
    EXPECT_EQ(items, (std::vector<QString>{"MAIN", "OTHER"}));
    EXPECT_EQ(test->ddDATABASE->currentIndex(), 0);
    // Comparing the pointers shows that the window works on the engine's own connection to MAIN
    // and not on another one to the same file.
    EXPECT_EQ(test->DataAccess, engine->ConnectDB("MAIN", false));
    test->show();
    // The text after the arrows is evaluated only when the check fails, and then there is at least
    // one message, so front() is never called on an empty list.
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    ASSERT_EQ(test->dbgResult->rowCount(), 1);
    EXPECT_EQ(test->dbgResult->item(0, 1)->text(), "XPGMZ");
}

TEST_F(MiddlewareRunTest, ASecondStatementAfterATriggerQueryIsRefusedAndRunsNot) {
    workbench::MiddlewareRule r = rule("SELECT QZWord FROM QZWORD WHERE QZWord = 'MOVE'; "
                                       "DELETE FROM QZWORD");
    r.objectOffset = 99;
    EXPECT_THROW(workbench::runMiddlewareTest(r, *db, "MAIN"), platform::Exception);
    // SetUp appended 5 + 4 + 2 + 3 = 14 words. All of them are still there, so the DELETE behind
    // the semicolon did not run.
    EXPECT_EQ(db->GetCount(db->GetTable("QZWORD")), 14);
    // A semicolon inside quotes does not end a statement, and one at the end followed by nothing
    // but blanks does not start a second.
    EXPECT_TRUE(workbench::isSingleStatement("SELECT ';' FROM QZWORD;  "));
    EXPECT_FALSE(workbench::isSingleStatement("SELECT 1; SELECT 2"));
}

} // namespace
