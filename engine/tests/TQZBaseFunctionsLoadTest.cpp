// The load run on a real SQLite source database: the folder scan into QZFILE,
// removal of vanished files, failed files marked for the next run, the
// deletion of a load folder, and how LoadFile cuts a file into rows.

#include "EngineFixture.h"

#include <core/TQZDataAccessInterface.h>
#include <core/TQZLanguageDefinitionsInterface.h>

#include <engine/TQZLoadProgress.h>

#include <platform/Exception.h>
#include <platform/StringList.h>

#include <filesystem>
#include <map>

namespace {

// Runs LoadDB on small temporary source folders and judges the result by the rows in QZFILE and
// QZATTRIBUTE and by the lines in LoadLog.txt. A test writes its sources, registers their folder
// with addFolder, calls load and reads back through files, attributes and logLines. The engine and
// its shared connection to "Main" live for the whole test, so a second load sees what the first
// one stored. The log also grows from run to run, which is why tests remember its length before a
// load they want to judge alone.
class LoadTest : public EngineTest {
protected:
    // The store must be on disk before the start, because the engine reads its database list then;
    // ConnectDB can find "Main" only after that.
    void SetUp() override {
        writeDatabaseStore(
            {{"Main", "OLEuc", "Provider=SQLite;Data Source=" + home.file("main.db"), "default"}});
        engine = start({"OLEucDB", "LangDef_Test"});
        db = engine->ConnectDB("Main", false);
    }
    // Members are destroyed in reverse order, which would close dataAccess before the engine
    // declared above it. Resetting the engine here lets it go while the plug-in is still open.
    void TearDown() override { engine.reset(); }

    // One registered folder serves every later load of the test, so a repeated load needs no
    // second call. Empty type, location or application make the load derive names of its own.
    void addFolder(const std::string& folder, const std::string& system = "SYS",
                   const std::string& type = "", const std::string& location = "",
                   const std::string& application = "APP") {
        db->QZLOAD_Append("FOLDER", folder, system, type, location, application);
        db->Commit(true, false);
    }

    // file name -> (QZDependencyChecked, QZLoadTime != 0)
    std::map<std::string, std::pair<std::string, bool>> files() {
        std::map<std::string, std::pair<std::string, bool>> result;
        std::int32_t table = db->GetTable("QZFILE");
        // SelectBegin already stands on the first row when it returns true, so the row is read
        // before SelectNext is asked; an empty table gives an empty map.
        if (db->SelectBegin(table, "")) {
            do {
                std::string path =
                    db->GetFieldValue(table, db->GetField(table, "QZDirectory")).toString() + "/" +
                    db->GetFieldValue(table, db->GetField(table, "QZFileName")).toString();
                result[path] = {
                    db->GetFieldValue(table, db->GetField(table, "QZDependencyChecked")).toString(),
                    db->GetFieldValue(table, db->GetField(table, "QZLoadTime")).toInt32() != 0};
            } while (db->SelectNext(table));
        }
        return result;
    }

    // Names come in the order of the select, so a caller expecting more than one sorts them first.
    std::vector<std::string> attributes(std::int32_t type) {
        std::vector<std::string> names;
        std::int32_t table = db->GetTable("QZATTRIBUTE");
        if (db->SelectBegin(table, "QZAttributeType = " + std::to_string(type))) {
            do
                names.push_back(
                    db->GetFieldValue(table, db->GetField(table, "QZAttributeName")).toString());
            while (db->SelectNext(table));
        }
        return names;
    }

    std::vector<std::string> logLines() const {
        std::string text = read("LoadLog.txt");
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Only text ended by a line feed counts as a line: "a\nb\nc" gives "a" and "b", and the
        // unfinished "c" is left out.
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    void load(const std::string& option = "") {
        engine->LoadDB(nullptr, "Main", true, false, "", option);
    }

    std::unique_ptr<TQZBaseFunctions> engine;
    TQZDataAccessInterface* db = nullptr;
    platform::Package dataAccess =
        platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
};

TEST_F(EngineTest, ExtensionTextsBecomeListEntries) {
    struct Case {
        const char* text;
        std::vector<std::string> entries;
    };
    // The text is cut at semicolons and each piece is trimmed. Nothing after the last semicolon
    // makes no entry, but a blank there does: ".a;" gives one entry, while ".a; " gives ".a" and
    // "".
    const Case cases[] = {
        {".cs;.csproj;", {".cs", ".csproj"}},
        {".nat", {".nat"}},
        {"", {}},
        {" .a ; .b", {".a", ".b"}},
        {".a;;.b;", {".a", "", ".b"}},
        {".a; ", {".a", ""}},
    };
    // (An empty entry stays in the list; the folder scan gives it no file.)
    writeDatabaseStore({{"Main", "OLEuc", "x", "default"}});
    // No plug-in is loaded here, so the store needs its one row; an empty database list would end
    // the start with an exception.
    auto engine = start({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::StringList list;
        engine->PopulateLanguageList(20550, c.text, list);
        std::vector<std::string> got;
        for (std::size_t i = 0; i < list.count(); ++i) {
            got.push_back(list[i]);
            // The cast throws when the object holds another type, so this checks the stored type
            // as well as the language number.
            EXPECT_EQ(std::any_cast<std::int32_t>(list.object(i)), 20550);
        }
        EXPECT_EQ(got, c.entries);
    }
}

TEST_F(LoadTest, TheScanTakesFilesOfConfiguredExtensionsAndTheirFolders) {
    testsupport::TempFolder src;
    src.write("a.tst", "A\n");
    // Not among the two files expected below: the extension is compared with its case, and ".TST"
    // is not ".tst".
    src.write("upper.TST", "A\n");
    src.write("notes.txt", "x\n");
    src.write("sub/b.tst", "B\n");
    // The link leads back to the folder that holds it. A scan that followed it would meet a.tst
    // again as loop/a.tst, and so on without end.
    std::filesystem::create_directory_symlink(src.path(), src.file("loop"));
    // The trailing slash must not reach the stored directory, or the keys below would contain
    // "//a.tst".
    addFolder(src.path() + "/");
    load();
    auto found = files();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found.count(src.path() + "/a.tst"));
    EXPECT_TRUE(found.count(src.path() + "/sub/b.tst"));
    EXPECT_EQ(found[src.path() + "/a.tst"].first, "Y");
    EXPECT_TRUE(found[src.path() + "/a.tst"].second);
    EXPECT_EQ(attributes(1), std::vector<std::string>{"SYS"});
    // With neither type nor location given, the computer name is built from the system name.
    EXPECT_EQ(attributes(2), std::vector<std::string>{"Common Source for SYS"});
    EXPECT_EQ(attributes(3), std::vector<std::string>{"APP"});
    EXPECT_EQ(attributes(0).size(), 1u);
}

TEST_F(LoadTest, AStraySemicolonInAnExtensionListTakesNoFile) {
    testsupport::TempFolder src;
    src.write("a.tst", "A\n");
    src.write("notes.txt", "x\n");
    engine->CDS_LANGUAGES.open();
    engine->CDS_LANGUAGES.edit();
    // The blank after the semicolon leaves an empty entry beside ".tst". Were it to match any file
    // name, notes.txt would be loaded too.
    engine->CDS_LANGUAGES.setFieldValue("QZFileExtensions", std::string(".tst; "));
    engine->CDS_LANGUAGES.post();
    addFolder(src.path());
    load();
    auto found = files();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found.count(src.path() + "/a.tst"));
}

TEST_F(LoadTest, ASecondLoadOfUnchangedFilesLoadsNothingAndATouchedFileIsLoadedAgain) {
    testsupport::TempFolder src;
    src.write("a.tst", "A\n");
    std::string b = src.write("b.tst", "B\n");
    addFolder(src.path());
    load();
    // The log keeps the lines of earlier runs, so the search for the second run's message starts
    // at this count.
    std::size_t before = logLines().size();
    load();
    auto log = logLines();
    EXPECT_NE(std::find(log.begin() + static_cast<std::ptrdiff_t>(before), log.end(),
                        "*** No changes to Load ***"),
              log.end());
    // The new content also changes the length, from 2 to 10 bytes.
    src.write("b.tst", "B changed\n");
    before = log.size();
    load();
    log = logLines();
    bool reloaded = false, other = false;
    for (std::size_t i = before; i < log.size(); ++i) {
        // The total counts the files due for loading, not those in the folder: two files with one
        // changed give "1 of 1".
        reloaded = reloaded || log[i].ends_with("  1 of 1 Files Loaded");
        other = other || log[i].find("a.tst") != std::string::npos;
    }
    EXPECT_TRUE(reloaded);
    EXPECT_FALSE(other);
}

TEST_F(LoadTest, ComputerNamesJoinTypeAndLocation) {
    testsupport::TempFolder one, two;
    // Type and location are joined by "@", so "Linux" and "Rack1" give "Linux@Rack1"; without a
    // type the location stands alone, as "Rack2". The empty application then takes its name from
    // the computer.
    addFolder(one.path(), "SYS", "Linux", "Rack1", "");
    addFolder(two.path(), "SYS", "", "Rack2", "");
    load();
    auto computers = attributes(2);
    std::sort(computers.begin(), computers.end());
    EXPECT_EQ(computers, (std::vector<std::string>{"Linux@Rack1", "Rack2"}));
    auto applications = attributes(3);
    std::sort(applications.begin(), applications.end());
    EXPECT_EQ(applications, (std::vector<std::string>{"Common Source for Linux@Rack1",
                                                      "Common Source for Rack2"}));
}

TEST_F(LoadTest, AMissingLoadFolderEndsTheLoadAndTheLogSaysWhy) {
    addFolder(home.file("no-such-folder"));
    try {
        load();
        FAIL() << "the load went on";
    } catch (const platform::Exception& e) {
        EXPECT_TRUE(e.message().starts_with("LoadError: Folder " + home.file("no-such-folder")))
            << e.message();
    }
    // Read after the exception has left LoadDB, so the message must have reached the file by then.
    auto log = logLines();
    bool logged = false;
    for (const std::string& line : log)
        logged = logged || line.starts_with("LoadError: Folder ");
    EXPECT_TRUE(logged);
}

TEST_F(LoadTest, AVanishedFileLeavesTheDatabaseAndAnUnchangedOneIsNotLoadedAgain) {
    testsupport::TempFolder src;
    src.write("keep.tst", "A\n");
    std::string gone = src.write("gone.tst", "A\n");
    addFolder(src.path());
    load();
    ASSERT_EQ(files().size(), 2u);
    std::filesystem::remove(gone);
    load();
    auto found = files();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found.count(src.path() + "/keep.tst"));
    bool removed = false, nothing = false;
    for (const std::string& line : logLines()) {
        // Searched inside the line, since other text may stand before " Removed file: ".
        removed = removed || line.find(" Removed file: " + gone) != std::string::npos;
        nothing = nothing || line == "*** No changes to Load ***";
    }
    EXPECT_TRUE(removed);
    EXPECT_FALSE(nothing); // a removal is a change
}

TEST_F(LoadTest, AFileOfALanguageWithoutItsPluginFailsAndIsRetried) {
    testsupport::TempFolder src;
    src.write("a.tst", "A\n");
    src.write("b.nat", "B\n");
    engine->CDS_LANGUAGES.open();
    engine->CDS_LANGUAGES.append();
    // This language has an extension, so the scan takes b.nat, but start was given no plug-in for
    // it. LoadFile therefore fails on that file while a.tst still loads.
    engine->CDS_LANGUAGES.setFieldValue("QZLanguageID", 20550);
    engine->CDS_LANGUAGES.setFieldValue("QZLanguageName", std::string("Natural"));
    engine->CDS_LANGUAGES.setFieldValue("QZFileExtensions", std::string(".nat;"));
    engine->CDS_LANGUAGES.post();
    addFolder(src.path());
    load();
    auto found = files();
    EXPECT_EQ(found[src.path() + "/a.tst"].first, "Y");
    // "E" in QZDependencyChecked marks the failed file, where a loaded one has "Y"; the failure
    // stays local and does not end the run.
    EXPECT_EQ(found[src.path() + "/b.nat"].first, "E");
    auto log = logLines();
    auto error = std::find(log.begin(), log.end(),
                           "LoadError: TQZBaseFunctions.LoadFile: Language support for Natural "
                           "is missing");
    ASSERT_NE(error, log.end());
    // The file's name is on the line directly after its error.
    EXPECT_EQ(*(error + 1), "  in file: " + src.path() + "/b.nat");
    // The next run loads the failed file again, even though it did not change.
    std::size_t before = log.size();
    load();
    log = logLines();
    bool again = false;
    for (std::size_t i = before; i < log.size(); ++i)
        again = again || log[i] == "  in file: " + src.path() + "/b.nat";
    EXPECT_TRUE(again);
}

TEST_F(LoadTest, DeletingAFolderKeepsItsSiblingWithTheSamePrefix) {
    testsupport::TempFolder src;
    src.write("app/a.tst", "A\n");
    src.write("app/sub/b.tst", "B\n");
    // "app" is also the beginning of "app2", so a comparison of bare prefixes would delete c.tst
    // as well. The deletion must take app/sub but stop at the folder boundary.
    src.write("app2/c.tst", "C\n");
    addFolder(src.file("app"), "SYS", "", "", "APP1");
    addFolder(src.file("app2"), "SYS", "", "", "APP2");
    load();
    ASSERT_EQ(files().size(), 3u);
    engine->DeleteFilesInDB("Main", true, false, src.file("app"));
    auto found = files();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found.count(src.file("app2") + "/c.tst"));
    // APP1 goes with its last file, while SYS stays because c.tst still belongs to it.
    EXPECT_EQ(attributes(3), std::vector<std::string>{"APP2"});
    EXPECT_EQ(attributes(1), std::vector<std::string>{"SYS"});
    EXPECT_EQ(attributes(0).size(), 1u);
}

TEST_F(LoadTest, AnOptionBeginningWithReloadLoadsEveryFileAgain) {
    testsupport::TempFolder src;
    src.write("a.tst", "A\n");
    addFolder(src.path());
    load();
    struct Case {
        const char* option;
        bool loadsAgain;
    };
    // Only the beginning counts, and its case does not: "Reload" and "reload all files" both
    // match, "Rebuild" does not. The file never changes between the cases, so a load can only come
    // from the option.
    const Case cases[] = {{"", false},
                          {"reload all files", true},
                          {"Reload", true},
                          {"Rebuild all Dependencies", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        std::size_t before = logLines().size();
        load(c.option);
        auto log = logLines();
        bool loaded = false;
        for (std::size_t i = before; i < log.size(); ++i)
            loaded = loaded || log[i].ends_with("  1 of 1 Files Loaded");
        EXPECT_EQ(loaded, c.loadsAgain);
    }
}

} // namespace
