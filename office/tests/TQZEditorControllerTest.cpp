// The editor controller over a loaded C# tree: the line the editor is sent to,
// the test editor's argument vector, the messages and the use log.

#include "EditorFixture.h"

#include <core/TQZItems.h>

#include <office/EditorRules.h>

#include <platform/ScriptedDialogService.h>

#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const char* const kAlpha = "namespace Shop\n"   // 1
                           "{\n"                  // 2
                           "    public class Alpha\n" // 3
                           "    {\n"                  // 4
                           "        public void Run()\n" // 5
                           "        {\n"                 // 6
                           "            int count = 1;\n" // 7
                           "            Work(count);\n"   // 8
                           "        }\n"                   // 9
                           "        public void Work(int n)\n" // 10
                           "        {\n"
                           "            n = n + 1;\n"
                           "        }\n"
                           "    }\n"
                           "}\n";

class EditorControllerTest : public officetest::EditorFixture {
protected:
    // The load has to come before both queries, since they read the rows it writes. A fatal
    // failure here makes gtest skip the test body, so the tests need not check fileID again.
    void SetUp() override {
        load.write("shop/Alpha.cs", kAlpha);
        load.load();
        fileID = number("SELECT QZFileID FROM QZFILE WHERE QZFileName = 'Alpha.cs'");
        ASSERT_NE(fileID, 0) << load.loadLog();
        // The same id picks the editor in setEditor and goes along with the item in handOver, so
        // the settings a test makes are the ones its item meets.
        languageID = number("SELECT QZLanguageID FROM QZFILE WHERE QZFileID = " +
                            std::to_string(fileID));
    }
    // The first statement whose source row holds Text.
    TQZItem statementWith(const std::string& Text) {
        // Text goes into the SQL as it stands, so it must hold no single quote, and % or _ in it
        // would act as wildcards. When several rows match, the order makes the lowest statement id
        // win.
        std::unique_ptr<core::DataSet> rows = testsupport::select(
            load.db(), "SELECT QZObjectID, QZEntryID, QZStatementID FROM QZROW WHERE QZFileID = " +
                           std::to_string(fileID) + " AND QZRow LIKE '%" + Text +
                           "%' ORDER BY QZStatementID");
        // Without a match the caller gets a default item, so a test that depends on the row should
        // check its StatementID against 0 first.
        if (rows->eof())
            return {};
        // The three columns fill the object, entry and statement places in the order they were
        // selected. Swapping columns in the query would mix up the ids without any error.
        return TQZItem(fileID, 0, 0, 0, 0, rows->value(0).toInt32(), rows->value(1).toInt32(),
                       rows->value(2).toInt32(), 0);
    }
    // Returns the engine's answer, which the tests expect to be empty even when the editor cannot
    // start; failures show up in the dialogs instead.
    std::string handOver(const TQZItem& Item) {
        TQZItems items;
        items.Items.push_back(Item);
        return load.engine().NewWindow("EditorController", "", "Main", &items,
                                       std::to_string(languageID));
    }

    std::int32_t fileID = 0;
    std::int32_t languageID = 0;
};

TEST_F(EditorControllerTest, TheSearchTextComesFromTheStatementEntryOrObject) {
    office::EditorHandles handles;
    handles.bind(load.db());
    const TQZItem statement = statementWith("int count = 1;");
    ASSERT_NE(statement.StatementID, 0);
    // Carries a statement id but neither object nor entry, and points at the file's first row, the
    // case where no search text is wanted.
    const TQZItem first = TQZItem(fileID, 0, 0, 0, 0, 0, 0,
                                  number("SELECT MIN(QZStatementID) FROM QZROW WHERE "
                                         "QZSequentialRowID = 1 AND QZFileID = " +
                                         std::to_string(fileID)),
                                  0);
    struct Case {
        const char* name;
        TQZItem item;
        std::string searchText;
        std::int32_t line;
    };
    const Case cases[] = {
        {"statement", statement, "int count = 1;", 7},
        {"entry-gives-its-first-row",
         TQZItem(fileID, 0, 0, 0, 0, statement.ObjectID, statement.EntryID, 0, 0),
         "public void Run()", 5},
        {"line-one-types-nothing", first, "", 1},
        {"file-alone-types-nothing", TQZItem(fileID, 0, 0, 0, 0, 0, 0, 0, 0), "", 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const office::EditorTarget target = office::editorTarget(load.db(), handles, row.item);
        EXPECT_TRUE(target.fileFound);
        EXPECT_EQ(target.fileKey, "ALPHA.CS");
        // The front of the path depends on where the fixture put the tree, so the tail alone is
        // compared.
        EXPECT_TRUE(target.path.ends_with("/shop/Alpha.cs")) << target.path;
        EXPECT_EQ(target.searchText, row.searchText);
        EXPECT_EQ(target.line, row.line);
    }
    // An item with the object id alone should lead to the object's first row. The expected line is
    // asked from the database, as the lowest statement id of that object.
    const TQZItem object(fileID, 0, 0, 0, 0, statement.ObjectID, 0, 0, 0);
    const office::EditorTarget target = office::editorTarget(load.db(), handles, object);
    EXPECT_EQ(target.line, number("SELECT QZSequentialRowID FROM QZROW WHERE QZFileID = " +
                                  std::to_string(fileID) + " AND QZObjectID = " +
                                  std::to_string(statement.ObjectID) +
                                  " ORDER BY QZStatementID LIMIT 1"));
    // An id well past the loaded file's stands for a file that is not there.
    EXPECT_FALSE(office::editorTarget(load.db(), handles, TQZItem(fileID + 99, 0, 0, 0, 0, 0, 0, 0, 0))
                     .fileFound);
}

TEST_F(EditorControllerTest, TheEditorGetsTheLineAndThePathAsArguments) {
    // The quotes around --col={col} belong to the command line, not to the argument: splitting
    // takes them off, and [--col=1] arrives without them.
    setEditor(languageID, editorCommand("--line={line} \"--col={col}\" {file} --end"), "", "CTRL+F");
    const TQZItem statement = statementWith("Work(count);");
    EXPECT_EQ(handOver(statement), "");
    EXPECT_EQ(editorArguments(),
              "[--line=8][--col=1][" + load.folder() + "/shop/Alpha.cs][--end]\n");
    // The space in front and the \r behind pin the entry down, so a longer name or detail would
    // not match.
    EXPECT_NE(useLog().find(" ShowInEditor ALPHA.CS\r"), std::string::npos) << useLog();
    EXPECT_TRUE(load.dialogs().texts().empty());
}

TEST_F(EditorControllerTest, APathWithShellCharactersIsOneArgumentAndRunsNothing) {
    // The file's folder as stored, changed into one a shell would take apart.
    const std::string folder =
        scripts.path() + "/my dir/it's \"q\"; $(touch " + scripts.file("ran") + ") `touch " +
        scripts.file("ran2") + "`";
    // The stored directory is changed, not the tree on disk. The folder is not created here, since
    // the test is about how the path is passed on.
    TQZDataAccessInterface& db = load.db();
    const std::int32_t files = db.GetTable("QZFILE");
    ASSERT_TRUE(db.SelectBegin(files, "QZFileID = " + std::to_string(fileID)));
    db.SetFieldValue(files, db.GetField(files, "QZDirectory"), platform::Variant(folder));
    db.Commit(true, false);
    // No {file} is given in the arguments, yet the path is expected as the one argument.
    setEditor(languageID, editorCommand(""), "", "");
    EXPECT_EQ(handOver(TQZItem(fileID, 0, 0, 0, 0, 0, 0, 0, 0)), "");
    EXPECT_EQ(editorArguments(), "[" + folder + "/Alpha.cs]\n");
    // Both touch commands in the folder name would leave a file behind if a shell ever expanded
    // $(...) or the backticks.
    EXPECT_FALSE(scripts.exists("ran"));
    EXPECT_FALSE(scripts.exists("ran2"));
}

TEST_F(EditorControllerTest, FailuresAreToldAndTheUseIsLogged) {
    setEditor(languageID, "no-such-editor-program {file}", "", "CTRL+F");
    // The unknown file goes first, so its message is shown[0] and that of the program that cannot
    // start is shown[1].
    EXPECT_EQ(handOver(TQZItem(fileID + 99, 0, 0, 0, 0, 0, 0, 0, 0)), "");
    EXPECT_EQ(handOver(statementWith("Work(count);")), "");
    const std::vector<std::string> shown = load.dialogs().texts();
    // The count is asserted before the indexing, which would otherwise read past the end when a
    // message is absent.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "SourceFile for the Item not found");
    EXPECT_NE(shown[1].find("\"no-such-editor-program\""), std::string::npos) << shown[1];
    // The missing file is logged with an empty detail.
    EXPECT_NE(useLog().find(" ShowInEditor \r"), std::string::npos) << useLog();
    EXPECT_NE(useLog().find(" ShowInEditor ALPHA.CS\r"), std::string::npos) << useLog();
    // A command that cannot be split starts nothing and says why.
    setEditor(languageID, "ed 'open", "", "");
    EXPECT_EQ(handOver(statementWith("Work(count);")), "");
    // Messages add up over the test, so the third one belongs to the command with the open quote.
    ASSERT_EQ(load.dialogs().texts().size(), 3u);
    EXPECT_NE(load.dialogs().texts()[2].find("unclosed single quote"), std::string::npos);
}

TEST_F(EditorControllerTest, WithNoEditorSetTheMessageNamesTheSettingToFill) {
    // No start command, and no program of the desktop to open the file with.
    setEditor(languageID, "", "", "CTRL+F");
    testsupport::TempFolder noPrograms;
    {
        // PATH names an empty folder inside this block, so xdg-open cannot be found even on a
        // machine that has it.
        testsupport::ScopedEnv path("PATH", noPrograms.path());
        EXPECT_EQ(handOver(statementWith("Work(count);")), "");
    }
    const std::vector<std::string> shown = load.dialogs().texts();
    ASSERT_EQ(shown.size(), 1u);
    for (const char* part : {"\"xdg-open\"", "Tools > Settings > Editors", "start command",
                             "{file}", "{line}", "{col}"})
        EXPECT_NE(shown[0].find(part), std::string::npos) << part << " in " << shown[0];
    // A start command that is set but cannot start says only what failed.
    setEditor(languageID, "no-such-editor-program {file}", "", "");
    EXPECT_EQ(handOver(statementWith("Work(count);")), "");
    ASSERT_EQ(load.dialogs().texts().size(), 2u);
    // The hint about the settings belongs to the case of an empty command; here a command is set,
    // so it must not appear.
    EXPECT_EQ(load.dialogs().texts()[1].find("Tools > Settings"), std::string::npos);
}

TEST(EditorDelayTest, EventsRunWhileTheControllerWaits) {
    int fired = 0;
    QTimer ticks;
    // A QTimer fires from the event loop, so a Delay that merely slept would leave the count at 0.
    QObject::connect(&ticks, &QTimer::timeout, [&] { ++fired; });
    ticks.start(10);
    TQZEditorController::Delay(200);
    // Ticks 10 ms apart could give about 20 in 200 ms; asking for 3 leaves room for a slow
    // machine.
    EXPECT_GE(fired, 3);
}

} // namespace
