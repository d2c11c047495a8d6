// The Generate dialog over a real SQLite source database loaded through the
// engine: its wiring, pretty print and COBOL runs into a real folder, the file
// names it writes and what a failed run leaves behind.

#include <measure/TQZGenerate.h>

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>
#include <engine/TQZBaseFunctions.h>

#include <platform/AtomicFile.h>
#include <platform/MemoryTable.h>
#include <platform/StringList.h>

#include <tests/support/LanguageLoad.h>
#include <tests/support/Screenshot.h>
#include <tests/support/SourceLoad.h>
#include <tests/support/TempFolder.h>
#include <tests/support/Unprivileged.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The fixtures are read from the source tree and not from the build folder, so the tests need that
// tree at run time.
const std::string kFixtures = std::string(VN_SOURCE_DIR) + "/measure/tests/fixtures/generate";

// The order in which a folder is listed is not defined, so the names are sorted before a
// comparison. Subfolders are listed by name but not entered, and a folder that does not exist
// throws.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs SQL on the source database behind the data-access object's back, as
// another program sharing the file would.
void alterDatabase(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // One call runs several statements separated by semicolons and stops at the first that fails.
    // The error text belongs to SQLite and must be given back with sqlite3_free, which accepts
    // null.
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A test writes source files into the load folder, loads them through the engine into a SQLite
// database, and exports from there into the target folder by clicking Generate in a dialog. The
// answer of a run is the last message shown. Dialogs keep a pointer to the engine inside load, so
// they are made as locals of a test and end before the fixture does.
class GenerateTest : public ::testing::Test {
protected:
    GenerateTest() : load({"QZLIB0550.so"}, {"LangDef_Natural"}) {
        load.setExtensions("Natural", ".NSP;.NSN;");
    }

    // All files are written before the single load at the end, so a file that a test wrote earlier
    // with load.write is loaded in the same run. Just the last part of a name picks the fixture:
    // A/ORDER.NSP and B/ORDER.NSP get the same text in two folders.
    void loadFixtures(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            load.write(name, platform::readWholeFile(kFixtures + "/" + fs::path(name).filename().string()));
        load.load();
    }

    // The export goes to the temporary target folder and not to the default one. The language must
    // be spelled like an item of the list, since a combo box that cannot be edited keeps its old
    // choice when nothing matches.
    std::unique_ptr<TQZGenerate> dialog(const std::string& language, const std::string& filter) {
        auto made = std::make_unique<TQZGenerate>(nullptr, &load.engine());
        made->cboLanguage->setCurrentText(QString::fromStdString(language));
        made->edtFilter->setText(QString::fromStdString(filter));
        made->tbGenerateDirectory->setText(QString::fromStdString(target.path()));
        return made;
    }

    // Without any message the result is an empty string, so a comparison fails with a readable
    // text where back() on an empty list would be undefined.
    std::string lastMessage() {
        const std::vector<std::string> texts = load.dialogs().texts();
        return texts.empty() ? std::string() : texts.back();
    }

    // The dialog is a temporary that lives until the click has returned, and a click runs its
    // handler at once. Every call starts with a new dialog, so no setting carries over from the
    // run before.
    std::string run(const std::string& language, const std::string& filter) {
        dialog(language, filter)->cbGenerate->click();
        return lastMessage();
    }

    // The database lies beside the source folder and not in it: a folder work/src gives
    // work/main.db.
    std::string databaseFile() const {
        return fs::path(load.folder()).parent_path().string() + "/main.db";
    }

    testsupport::SourceLoad load;
    testsupport::TempFolder target;
};

TEST_F(GenerateTest, DialogShowsItsDesignedComponentsAndConnects) {
    loadFixtures({"LOOPS.NSP"});
    // The dialog is made directly because the helper would overwrite the filter, the language and
    // the folder whose first values are checked here.
    std::unique_ptr<TQZGenerate> made = std::make_unique<TQZGenerate>(nullptr, &load.engine());
    EXPECT_EQ(made->windowTitle(), "Generate");
    EXPECT_EQ(made->findChild<QLabel*>("lblSourceDatabases")->text(), "From Source Database:");
    EXPECT_EQ(made->findChild<QLabel*>("lblFilter")->text(), "Filter for table QZFile:");
    EXPECT_EQ(made->findChild<QLineEdit*>("edtFilter")->text(), "WHERE QZFILEID = 6");
    auto* languages = made->findChild<QComboBox*>("cboLanguage");
    ASSERT_EQ(languages->count(), 3);
    EXPECT_EQ(languages->itemText(0), "As is with Pretty Print");
    // The current item is not the first of the list, so the dialog must choose it itself.
    EXPECT_EQ(languages->currentText(), "IBMCobol");
    EXPECT_TRUE(made->findChild<QPushButton*>("cbClose")->isDefault());
    EXPECT_EQ(made->findChild<QPushButton*>("btnGetGenerateDirectory")->text(), "...");
    // Without an owner window the first item stays empty and the default database is used.
    auto* databases = made->findChild<QComboBox*>("ddDATABASE");
    ASSERT_EQ(databases->count(), 2);
    EXPECT_EQ(databases->itemText(0), "");
    EXPECT_EQ(databases->itemText(1), "Main");
    EXPECT_NE(made->DataAccess, nullptr);
    // The default folder is built from VELTRANE_HOME, which must be set, as a string cannot be
    // made from a null pointer.
    EXPECT_EQ(made->GenerateDirectory, std::string(getenv("VELTRANE_HOME")) + "/ExportedCode");
    made->show();
    EXPECT_TRUE(made->grab().save(QString::fromStdString(
        testsupport::screenshotFile("TQZGenerate.png"))));
}

// Handles such as RowField belong to one data-access object. After a change of database they must
// be fetched again from the new object, or a run would read through handles of the old one.
TEST_F(GenerateTest, ChangingTheDatabaseBindsTheHandlesAgain) {
    loadFixtures({"LOOPS.NSP"});
    std::unique_ptr<TQZGenerate> made = dialog("IBMCobol", "WHERE 1 = 1");
    made->ddDATABASE->setCurrentIndex(1);
    // The handler is called directly, so the test does not depend on which signal of the combo box
    // is connected to it.
    made->ddDATABASEChange();
    EXPECT_EQ(made->LastDatabaseIndex, 1);
    EXPECT_EQ(made->RowField, made->DataAccess->GetField(made->DataAccess->GetTable("QZROW"), "QZRow"));
    made->cbGenerate->click();
    // The first 29 characters are exactly "Export into IBMCobol complete". The rest is left open
    // because notes about single files may follow.
    EXPECT_EQ(lastMessage().substr(0, 29), "Export into IBMCobol complete");
}

TEST_F(GenerateTest, AFailedConnectionReturnsToTheLastConnectedDatabase) {
    loadFixtures({"LOOPS.NSP"});
    // The row is added before the dialog is made, so that the list of databases includes it.
    platform::MemoryTable& databases = load.engine().CDS_DATABASES;
    databases.append();
    databases.setFieldValue("QZ_DBNAME", std::string("Broken"));
    databases.setFieldValue("QZ_DBTYPE", std::string("Access"));
    databases.setFieldValue("QZ_DBCONNSTRING", std::string("Provider=Nothing"));
    databases.setFieldValue("QZ_DBDEFAULT", false);
    databases.post();
    std::unique_ptr<TQZGenerate> made = dialog("IBMCobol", "WHERE 1 = 1");
    const int broken = made->ddDATABASE->findText("Broken");
    // findText gives -1 for a missing text, and 0 is the empty first item, so an index above 0 is
    // needed for the change to mean anything.
    ASSERT_GT(broken, 0);
    made->ddDATABASE->setCurrentIndex(broken);
    made->ddDATABASEChange();
    // Searching backwards from position 0 finds the text only at the very start. What follows it
    // is the reason for the failure and is not fixed here.
    EXPECT_EQ(lastMessage().rfind("Connection to DataBase Broken failed: ", 0), 0u) << lastMessage();
    EXPECT_EQ(made->ddDATABASE->currentIndex(), 0);
    // The dialog falls back to the entry it was connected with and has to keep a usable
    // connection. The export below proves that the handles still work.
    ASSERT_NE(made->DataAccess, nullptr);
    made->cbGenerate->click();
    EXPECT_EQ(lastMessage().substr(0, 29), "Export into IBMCobol complete");
}

// A kind that is not supported answers with a message and leaves the folder empty.
TEST_F(GenerateTest, CppAndUnknownKindsAnswer) {
    loadFixtures({"LOOPS.NSP"});
    EXPECT_EQ(run("CPP", "WHERE 1 = 1"), "Export CPP not supported yet");
    EXPECT_TRUE(filesIn(target.path()).empty());
}

// A filter that matches no row is not an error. The whole message is compared here, so nothing may
// follow "complete" when no file was written.
TEST_F(GenerateTest, EmptySelectionStillEndsComplete) {
    loadFixtures({"LOOPS.NSP"});
    EXPECT_EQ(run("As is with Pretty Print", "WHERE QZFILEID = -1"), "Export complete");
    EXPECT_EQ(run("IBMCobol", "WHERE QZFILEID = -1"), "Export into IBMCobol complete");
    EXPECT_TRUE(filesIn(target.path()).empty());
}

TEST_F(GenerateTest, PrettyPrintWritesCrLfLinesInTheTypedFolder) {
    loadFixtures({"LOOPS.NSP"});
    EXPECT_EQ(run("As is with Pretty Print", "WHERE 1 = 1"), "Export complete");
    const std::string text = platform::readWholeFile(target.file("LOOPS.NSP"));
    // The first line has 31 characters, and with CR, LF and the first letter of the next line that
    // makes 34. The comparison fails if a line ends in LF alone.
    EXPECT_EQ(text.substr(0, 34), "* COUNTS THE TURNS OF TWO LOOPS\r\nD");
    // The body of the loop is set three blanks deeper than its FOR, from three to six.
    EXPECT_NE(text.find("\r\n   FOR IX = 1 TO 10 STEP 2\r\n      ADD 1 TO TURNS\r\n"),
              std::string::npos)
        << text;
}

// The text of the filter becomes part of a query, so a second statement behind a semicolon must
// make the run fail as a whole. The row is still there afterwards and no file was written, not
// even for the valid first half.
TEST_F(GenerateTest, TheFilterRunsAsOneReadOnlyStatement) {
    loadFixtures({"LOOPS.NSP"});
    const std::string message = run("As is with Pretty Print", "WHERE 1 = 1; DELETE FROM QZFILE");
    EXPECT_EQ(message.substr(0, 18), "Could not Export: ") << message;
    EXPECT_EQ(testsupport::scalar(load.db(), "SELECT COUNT(*) FROM QZFILE"), "1");
    EXPECT_TRUE(filesIn(target.path()).empty());
}

TEST_F(GenerateTest, TheDefaultFolderOfANewProgramFolderIsMade) {
    loadFixtures({"LOOPS.NSP"});
    const std::string folder = std::string(getenv("VELTRANE_HOME")) + "/ExportedCode";
    // The folder must be missing at the start, or the test would not show that the run makes it.
    // The first kind creates it and the second finds it in place.
    ASSERT_FALSE(fs::exists(folder));
    for (const char* kind : {"As is with Pretty Print", "IBMCobol"}) {
        SCOPED_TRACE(kind);
        auto made = std::make_unique<TQZGenerate>(nullptr, &load.engine());
        made->cboLanguage->setCurrentText(kind);
        made->edtFilter->setText("WHERE 1 = 1");
        made->cbGenerate->click();
        // A failed run begins with "Could not", so the first six letters are enough to tell the
        // two apart.
        EXPECT_EQ(lastMessage().substr(0, 6), "Export") << lastMessage();
    }
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"LOOPS.NSP", "LOOPS.cob"}));
}

// One missing level is made, more than one is refused. The cases run in order: the first creates
// "missing", so the second fails because of "missing/too" and not because of the top level.
TEST_F(GenerateTest, AFolderThatCannotBeMadeOrWrittenNamesTheFolderToChoose) {
    loadFixtures({"LOOPS.NSP"});
    const std::string choose = "; choose an existing folder with \"...\"";
    platform::writeFileAtomically(target.file("plain"), "not a folder");
    struct Case {
        std::string folder;
        std::string message; // empty: the export completes
    };
    const Case cases[] = {
        {target.file("missing"), ""},
        {target.file("missing/too/deep"), "Folder " + target.file("missing/too/deep") +
                                              " does not exist, nor does its parent " +
                                              target.file("missing/too") + choose},
        {target.file("plain"), target.file("plain") + " is not a folder" + choose},
    };
    std::unique_ptr<TQZGenerate> made = dialog("IBMCobol", "WHERE 1 = 1");
    // The same dialog is used throughout, which shows that a refused folder does not hinder the
    // next run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        made->tbGenerateDirectory->setText(QString::fromStdString(c.folder));
        made->cbGenerate->click();
        if (c.message.empty()) {
            EXPECT_EQ(lastMessage().substr(0, 29), "Export into IBMCobol complete");
            EXPECT_EQ(filesIn(c.folder), std::vector<std::string>{"LOOPS.cob"});
        } else {
            EXPECT_EQ(lastMessage(), "Could not Export: " + c.message);
        }
    }
    // A refusal must leave nothing behind: no part of the deep path was made, and the plain file
    // kept its content.
    EXPECT_FALSE(fs::exists(target.file("missing/too")));
    EXPECT_EQ(platform::readWholeFile(target.file("plain")), "not a folder");

    const std::string locked = target.file("locked");
    fs::create_directories(locked);
    // The folder can be read and entered but not written. This replaces all permission bits it had
    // before.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    testsupport::giveToCheckingUser(target.path());
    // The superuser may write regardless of permission bits, so these checks have to run as an
    // ordinary user, who is first given access to the target folder.
    testsupport::runUnprivileged([&] {
        made->tbGenerateDirectory->setText(QString::fromStdString(locked));
        made->cbGenerate->click();
        EXPECT_EQ(lastMessage(), "Could not Export: Folder " + locked + " cannot be written");
        made->tbGenerateDirectory->setText(QString::fromStdString(locked + "/new"));
        made->cbGenerate->click();
        // The reason is the text of the operating system for a refused access. The hint to choose
        // a folder follows when a folder cannot be made, but not when an existing one cannot be
        // written.
        EXPECT_EQ(lastMessage(), "Could not Export: Folder " + locked +
                                     "/new cannot be made: Permission denied" + choose);
        EXPECT_TRUE(filesIn(locked).empty());
    });
}

// 99999999999 is larger than 2147483647, the top of a 32-bit integer. Such a number is written
// unchanged between question marks, and the export goes on with the rest of the file and with the
// next file.
TEST_F(GenerateTest, ALengthOrBoundPastTheIntegerRangeIsMarkedAndTheExportGoesOn) {
    load.write("HUGE.NSP", "0010  DEFINE DATA LOCAL\n"
                           "0020  1 BIG (A99999999999)\n"
                           "0030  1 MANY (A1/1:99999999999)\n"
                           "0040  END-DEFINE\n"
                           "0050  MOVE 'X' TO BIG\n"
                           "0060  END\n");
    // HUGE.NSP was only written so far. This call adds LOOPS.NSP and loads both together.
    loadFixtures({"LOOPS.NSP"});
    const std::string message = run("IBMCobol", "WHERE 1 = 1");
    ASSERT_EQ(message.substr(0, 29), "Export into IBMCobol complete") << message;
    EXPECT_EQ(filesIn(target.path()), (std::vector<std::string>{"HUGE.cob", "LOOPS.cob"}));
    const std::string cobol = platform::readWholeFile(target.file("HUGE.cob"));
    for (const char* row : {"01 BIG PIC X(?A99999999999?).", "01 MANY PIC X(1) OCCURS ?99999999999?1."}) {
        EXPECT_NE(cobol.find(row), std::string::npos) << row << "\n" << cobol;
        // The marked rows are also repeated in the message behind the file name, so the user
        // learns where to look without opening the file.
        EXPECT_NE(message.find(std::string("HUGE.cob: ") + row), std::string::npos) << message;
    }
}

// Two ways to a bad file name are covered. COBOL files are named after the object, whose name may
// hold dots and slashes, and pretty print uses the name of the source file, which may occur in
// several folders.
TEST_F(GenerateTest, NamesFromTheDatabaseStayInTheFolderAndNeverReplaceEachOther) {
    loadFixtures({"LOOPS.NSP", "A/ORDER.NSP", "B/ORDER.NSP"});
    alterDatabase(databaseFile(), "UPDATE QZOBJECT SET QZObjectName = '../X' WHERE QZFileID = 1;"
                                  "UPDATE QZOBJECT SET QZObjectName = 'A/B' WHERE QZFileID = 2");
    const std::string message = run("IBMCobol", "WHERE 1 = 1");
    // The two dots and the slash of "../X" turn into one underscore each, giving "___X", and "A/B"
    // turns into "A_B". The third object keeps its own name.
    EXPECT_EQ(filesIn(target.path()), (std::vector<std::string>{"A_B.cob", "ORDER.cob", "___X.cob"}))
        << message;
    EXPECT_FALSE(fs::exists(fs::path(target.path()).parent_path() / "X.cob"));

    // Both source files are called ORDER.NSP. The second gets "_2" before the extension, and the
    // message names the change.
    const std::string pretty = run("As is with Pretty Print", "WHERE 1 = 1");
    EXPECT_NE(pretty.find("\nWritten under another name:\nORDER.NSP -> ORDER_2.NSP"),
              std::string::npos)
        << pretty;
    EXPECT_TRUE(fs::exists(target.file("ORDER_2.NSP")));
    // The two files were written from the same fixture, so equal content shows that neither was
    // cut short or replaced by something else.
    EXPECT_EQ(platform::readWholeFile(target.file("ORDER.NSP")),
              platform::readWholeFile(target.file("ORDER_2.NSP")));
}

// Both kinds run once without trouble, and their files are kept in memory for comparison. The
// later runs fail while reading, at a moment when the old files must not have been touched yet.
TEST_F(GenerateTest, AFailureMidFileKeepsThePreviousFile) {
    loadFixtures({"ORDER.NSP"});
    ASSERT_EQ(run("IBMCobol", "WHERE 1 = 1").substr(0, 29), "Export into IBMCobol complete");
    ASSERT_EQ(run("As is with Pretty Print", "WHERE 1 = 1"), "Export complete");
    const std::string cobol = platform::readWholeFile(target.file("ORDER.cob"));
    const std::string pretty = platform::readWholeFile(target.file("ORDER.NSP"));
    // The words are still there, the source lines they cut comments from are not.
    alterDatabase(databaseFile(), "DROP TABLE QZROW");
    EXPECT_EQ(run("IBMCobol", "WHERE 1 = 1").substr(0, 18), "Could not Export: ");
    EXPECT_EQ(run("As is with Pretty Print", "WHERE 1 = 1").substr(0, 18), "Could not Export: ");
    EXPECT_EQ(platform::readWholeFile(target.file("ORDER.cob")), cobol);
    EXPECT_EQ(platform::readWholeFile(target.file("ORDER.NSP")), pretty);
    // The list holds exactly the two old files, so a failed run does not leave a half-written one
    // beside them.
    EXPECT_EQ(filesIn(target.path()), (std::vector<std::string>{"ORDER.NSP", "ORDER.cob"}));
}

TEST_F(GenerateTest, AFileThatCannotBeReplacedEndsTheRunAndTheFilesBeforeItStay) {
    loadFixtures({"LOOPS.NSP", "ORDER.NSP"});
    // The test does not assume which of the two sources got the higher file ID. It asks the
    // database and takes that file as the one exported last.
    const std::string last = testsupport::scalar(
        load.db(), "SELECT QZFileName FROM QZFILE ORDER BY QZFileID DESC LIMIT 1");
    const std::string first = last == "LOOPS.NSP" ? "ORDER" : "LOOPS";
    const std::string second = last == "LOOPS.NSP" ? "LOOPS" : "ORDER";
    struct Case {
        const char* kind;
        const char* extension;
    };
    for (const Case c : {Case{"As is with Pretty Print", ".NSP"}, Case{"IBMCobol", ".cob"}}) {
        SCOPED_TRACE(c.kind);
        // A folder where the second file goes: it cannot be renamed over.
        fs::create_directory(target.file(second + c.extension));
        EXPECT_EQ(run(c.kind, "WHERE 1 = 1").substr(0, 18), "Could not Export: ");
        // The file exported before the failure stays and has content. A run is therefore not
        // undone as a whole; it stops at the file it cannot write.
        EXPECT_TRUE(fs::is_regular_file(target.file(first + c.extension)));
        EXPECT_FALSE(platform::readWholeFile(target.file(first + c.extension)).empty());
        EXPECT_TRUE(fs::is_directory(target.file(second + c.extension)));
    }
    // Of the four names two are files and two are the folders put in the way. An exact match also
    // shows that no temporary file was left when the rename failed.
    std::vector<std::string> all = {first + ".NSP", first + ".cob", second + ".NSP",
                                    second + ".cob"};
    std::sort(all.begin(), all.end());
    EXPECT_EQ(filesIn(target.path()), all);
}

} // namespace
