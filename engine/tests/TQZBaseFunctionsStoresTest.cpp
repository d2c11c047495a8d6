// The engine's start: the default settings file, the three stores with their
// default copies, restoring an unreadable store, and the middleware rules file.

#include "EngineFixture.h"

#include <platform/Exception.h>

#include <filesystem>

namespace {

// Checks what a start reads, creates and repairs in the home folder: VN.ini, the database,
// language and middleware stores with their default copies, and the rules file named in VN.ini.
// Tests prepare these files first, start an engine, and then compare its in-memory tables, the
// files on disk and the dialogs shown. A database row is written beforehand in nearly all of them,
// because a start without data-access plug-in throws on an empty database list. For middleware
// rules the order matters: the store is read first, and a readable rules file then takes its place
// in memory only.
std::vector<std::string> backupsOf(const std::string& folder, const std::string& store) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(store + ".corrupt-"))
            found.push_back(name);
    }
    return found;
}

TEST_F(EngineTest, FirstStartWritesTheSettingsFileByteForByte) {
    writeDatabaseStore({{"Main", "OLEuc", "Provider=SQLite;Data Source=main.db", "default"}});
    auto engine = start();
    std::string folder = home.path() + "/";
    // Compared as raw bytes, so the CR LF ends, the final blank line and the single bytes above
    // 0x7F in ToBeChar must all be written without any character conversion.
    std::string expected = "; Comment lines start with a semi-colon.\r\n"
                           "[Application]\r\n"
                           "Splash=Yes\r\n"
                           "Wizard=Yes\r\n"
                           "WizardTop=1\r\n"
                           "WizardLeft=882\r\n"
                           "WizardTransparent=250\r\n"
                           "[Query]\r\n"
                           "[Load]\r\n"
                           "MiddleWareSettings=" +
                           folder +
                           "VNMiddleWareTutorialSettings.csv\r\n"
                           ";It is possible to do character conversion during Load\r\n"
                           ";IsAscii=143,142,153\r\n"
                           ";ToBeChar=\xC5\xC4\xD6\r\n"
                           "[Measure]\r\n"
                           "\r\n";
    EXPECT_EQ(read("VN.ini"), expected);
    // The file must be readable and writable for its owner alone; the mask removes special bits
    // such as set-user-ID before the comparison.
    EXPECT_EQ(std::filesystem::status(home.file("VN.ini")).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(EngineTest, AnExistingSettingsFileIsNeverRewritten) {
    writeDatabaseStore({{"Main", "OLEuc", "x", "default"}});
    // Plain line feeds and missing sections would both change if the engine normalised or
    // completed the file.
    home.write("VN.ini", "[Application]\nFont=Arial\n");
    auto engine = start();
    EXPECT_EQ(read("VN.ini"), "[Application]\nFont=Arial\n");
}

TEST_F(EngineTest, StoresGetEmptyDefaultCopiesAndStartEmptyWhenMissing) {
    writeDatabaseStore({{"Main", "OLEuc", "x", "default"}});
    auto engine = start({});
    for (const char* store : {"QZLIB0110.bin", "QZLIB0120.bin", "QZLIB0140.bin"}) {
        SCOPED_TRACE(store);
        platform::MemoryTable copy;
        // The default copy has the store's name plus "d", for example QZLIB0110.bind. It must be a
        // loadable table with no rows, not just an empty file.
        copy.loadFromFile(home.file(std::string(store) + "d"));
        EXPECT_EQ(copy.recordCount(), 0u);
        EXPECT_TRUE(home.exists(store));
    }
    EXPECT_EQ(engine->CDS_DATABASES.fields().size(), 5u);
    EXPECT_EQ(engine->CDS_LANGUAGES.fields().size(), 6u);
    // The 14 fields correspond to the 14 tab-separated columns of a line in the rules file.
    EXPECT_EQ(engine->CDS_MIDDLEWARE.fields().size(), 14u);
    EXPECT_EQ(engine->CDS_MIDDLEWARE.recordCount(), 0u);
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(EngineTest, WithoutADataAccessPluginAnEmptyDatabaseListEndsTheStart) {
    try {
        // No database store is written here, so the engine has neither a stored row nor a plug-in
        // from which to seed one.
        start();
        FAIL() << "the start went on";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), "TQZBaseFunctions.InitializeFunctions: Default DataBase "
                               "Connectors are missing, reinstall Veltrane.");
    }
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(EngineTest, OneLanguageRowPerRegisteredLanguageAndNoneTwice) {
    writeDatabaseStore({{"Main", "OLEuc", "x", "default"}});
    // The returned engine is destroyed at once; the second start then finds the language row saved
    // by the first and must not add another.
    start();
    auto engine = start();
    ASSERT_EQ(engine->CDS_LANGUAGES.recordCount(), 1u);
    EXPECT_EQ(engine->GetLanguageName(29999), "Test");
    platform::MemoryTable saved;
    saved.loadFromFile(home.file("QZLIB0120.bin"));
    EXPECT_EQ(saved.recordCount(), 1u);
    EXPECT_EQ(saved.fieldValue("QZFileExtensions").toString(), ".tst;");
}

TEST_F(EngineTest, AnUnreadableStoreIsKeptAsABackupAndTheDefaultRestored) {
    struct Case {
        const char* store;
        const char* message;
    };
    const Case cases[] = {
        {"QZLIB0120.bin", "The Languages settingsfile is corrupt or incompatible with this "
                          "version, it has been restored to the default settings."},
        {"QZLIB0140.bin", "The MiddleWare settingsfile is corrupt or incompatible with this "
                          "version, it has been restored to the default settings."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        testsupport::TempFolder folder;
        // Gives each case a home of its own. At the end of a round the engine goes first, then the
        // variable is restored, then the folder is removed.
        testsupport::ScopedEnv use("VELTRANE_HOME", folder.path());
        // The dialogs collect over the whole test, so the count of one below needs a fresh list
        // for each case.
        dialogs.clear();
        {
            // An engine object that was never started still has its tables' fields, which is
            // enough to write a valid store. Its database row keeps the start below from ending
            // early, so the only unreadable store is the one under test.
            TQZBaseFunctions designed(nullptr);
            designed.CDS_DATABASES.open();
            designed.CDS_DATABASES.append();
            designed.CDS_DATABASES.setFieldValue("QZ_DBNAME", std::string("Main"));
            designed.CDS_DATABASES.setFieldValue("QZ_DBTYPE", std::string("OLEuc"));
            designed.CDS_DATABASES.post();
            designed.CDS_DATABASES.saveToFile(folder.file("QZLIB0110.bin"));
        }
        folder.write(c.store, "not a store at all");
        auto engine = start({});
        // Exactly one warning: the two other stores must not cause any.
        ASSERT_EQ(dialogs.transcript().size(), 1u);
        EXPECT_EQ(dialogs.transcript()[0].request.kind, platform::DialogKind::Warning);
        std::vector<std::string> backups = backupsOf(folder.path(), c.store);
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(testsupport::TempFolder::readFile(folder.file(backups[0])),
                  "not a store at all");
        std::string text = dialogs.texts()[0];
        EXPECT_TRUE(text.starts_with(c.message)) << text;
        // The message has to name the backup so that the user can find the old file.
        EXPECT_NE(text.find(backups[0]), std::string::npos) << text;
        platform::MemoryTable restored;
        restored.loadFromFile(folder.file(c.store));
        // Zero rows is the content of the default copy, now readable again under the store's own
        // name.
        EXPECT_EQ(restored.recordCount(), 0u);
    }
}

class MiddlewareFileTest : public EngineTest {
protected:
    // Starts with a store holding the rule "Kept" and VN.ini naming the rules file.
    std::unique_ptr<TQZBaseFunctions> startWithRules(const std::string* rulesFile) {
        writeDatabaseStore({{"Main", "OLEuc", "x", "default"}});
        {
            // Used only for its field definitions, and gone before the real engine starts.
            TQZBaseFunctions designed(nullptr);
            platform::MemoryTable& rules = designed.CDS_MIDDLEWARE;
            rules.open();
            rules.append();
            rules.setFieldValue("QZMiddleWare", std::string("Kept"));
            rules.setFieldValue("QZWord", std::string("CALLNAT"));
            rules.post();
            rules.saveToFile(home.file("QZLIB0140.bin"));
        }
        // A null pointer leaves the file unwritten although VN.ini still names it; a pointer to an
        // empty string gives an existing file without lines.
        if (rulesFile != nullptr)
            home.write("rules.csv", *rulesFile);
        // Written before the start, which leaves an existing settings file alone and so takes the
        // rules path from here.
        home.write("VN.ini", "[Load]\r\nMiddleWareSettings=" + home.file("rules.csv") + "\r\n");
        return start({});
    }

    // Returns the names in row order, which the tests compare as well. The callback returns true
    // to continue with the next row.
    static std::vector<std::string> names(TQZBaseFunctions& engine) {
        std::vector<std::string> result;
        engine.CDS_MIDDLEWARE.forEachRow([&](const platform::MemoryTable::RowView& row) {
            result.push_back(row.value("QZMiddleWare").toString());
            return true;
        });
        return result;
    }
};

TEST_F(MiddlewareFileTest, EveryColumnGoesToItsFieldAndBothLineEndsRead) {
    // Thirteen tabs make fourteen columns. The six tabs after the second number enclose five empty
    // columns, from QZCRUD to QZHardEntryName.
    const std::string r1 = "R1\tCALLNAT\tAny Executable Word\t\t2\t0\t\t\t\t\t\t0\tSourceDB "
                           "named\tDB1";
    const std::string r2 = "R2\tEXEC *\tCall\tSelf\t0\t5\tSelect\tT_\tX_\t_V\tSelf+Run\t-3\t"
                           "LanguageID\t20550";
    // Each pair must count as one line end. If "\n\r" were read as two, an empty line would follow
    // R1, reading would stop there and R2 would be missing.
    for (const char* lineEnd : {"\n\r", "\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(lineEnd)));
        std::string file = r1 + lineEnd + r2 + lineEnd;
        auto engine = startWithRules(&file);
        EXPECT_EQ(names(*engine), (std::vector<std::string>{"R1", "R2"}));
        platform::MemoryTable& rules = engine->CDS_MIDDLEWARE;
        rules.open();
        // fieldValue reads the current row, so locate has to move to the wanted rule first.
        ASSERT_TRUE(rules.locate("QZMiddleWare", std::string("R2")));
        EXPECT_EQ(rules.fieldValue("QZWord").toString(), "EXEC *");
        EXPECT_EQ(rules.fieldValue("QZWordType").toString(), "Call");
        EXPECT_EQ(rules.fieldValue("QZHardIdentifier").toString(), "Self");
        EXPECT_EQ(rules.fieldValue("QZOffsetToObjectIdentifier").toInt32(), 0);
        EXPECT_EQ(rules.fieldValue("QZOffsetToTableIdentifier").toInt32(), 5);
        EXPECT_EQ(rules.fieldValue("QZCRUD").toString(), "Select");
        EXPECT_EQ(rules.fieldValue("QZSkipPrefix").toString(), "T_");
        EXPECT_EQ(rules.fieldValue("QZAddPrefix").toString(), "X_");
        EXPECT_EQ(rules.fieldValue("QZSkipSuffix").toString(), "_V");
        EXPECT_EQ(rules.fieldValue("QZHardEntryName").toString(), "Self+Run");
        EXPECT_EQ(rules.fieldValue("QZOffsetToEntryName").toInt32(), -3);
        EXPECT_EQ(rules.fieldValue("QZAttributeScope1").toString(), "LanguageID");
        EXPECT_EQ(rules.fieldValue("QZAttributeScope2").toString(), "20550");
        ASSERT_TRUE(rules.locate("QZMiddleWare", std::string("R1")));
        // Two adjacent tabs leave the field empty, while the number in the next column still lands
        // in its own field.
        EXPECT_TRUE(rules.fieldValue("QZHardIdentifier").isEmpty());
        EXPECT_EQ(rules.fieldValue("QZOffsetToObjectIdentifier").toInt32(), 2);
    }
}

TEST_F(MiddlewareFileTest, LinesThatCannotBePostedAreDroppedAndReadingStopsAtAnEmptyLine) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> rules;
    };
    // A line needs a name and a trigger word: "A" alone is dropped and "B" after it is still read.
    // An empty line ends the reading, so in "A, empty, B" only A arrives. The cases that expect no
    // names also show that a readable file without rules replaces "Kept" with an empty list.
    const Case cases[] = {
        {"first-line-empty", "\n\rA\tW\n\r", {}},
        {"tab-at-start-has-no-name", "\tW\n\rB\tW\n\r", {"B"}},
        {"no-trigger", "A\n\rB\tW\n\r", {"B"}},
        {"same-name-twice", "A\tFIRST\n\rA\tSECOND\n\r", {"A"}},
        {"empty-line-in-the-middle", "A\tW\n\r\n\rB\tW\n\r", {"A"}},
        {"empty-file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = startWithRules(&c.file);
        EXPECT_EQ(names(*engine), c.rules);
        // Dropped lines are not reported to the user.
        EXPECT_TRUE(dialogs.texts().empty());
    }
}

TEST_F(MiddlewareFileTest, TheFirstOfTwoRulesWithOneNameStays) {
    std::string file = "A\tFIRST\n\rA\tSECOND\n\r";
    auto engine = startWithRules(&file);
    engine->CDS_MIDDLEWARE.open();
    // The second line repeats the name and is dropped, so the single row must still hold the first
    // line's word.
    EXPECT_EQ(engine->CDS_MIDDLEWARE.fieldValue("QZWord").toString(), "FIRST");
}

TEST_F(MiddlewareFileTest, ExtraAndMissingValuesAtTheEndOfALine) {
    // Line A ends after 13 columns, which leaves QZAttributeScope2 empty. Line B has 16, and its
    // last two values, "x" and "y", go nowhere.
    std::string file = "A\tW\t\t\t0\t0\t\t\t\t\t\t0\tSystem named\n\r"
                       "B\tW\t\t\t0\t0\t\t\t\t\t\t0\tS\tV\tx\ty\n\r";
    auto engine = startWithRules(&file);
    platform::MemoryTable& rules = engine->CDS_MIDDLEWARE;
    rules.open();
    ASSERT_TRUE(rules.locate("QZMiddleWare", std::string("A")));
    EXPECT_EQ(rules.fieldValue("QZAttributeScope1").toString(), "System named");
    EXPECT_TRUE(rules.fieldValue("QZAttributeScope2").isEmpty());
    ASSERT_TRUE(rules.locate("QZMiddleWare", std::string("B")));
    EXPECT_EQ(rules.fieldValue("QZAttributeScope2").toString(), "V");
}

TEST_F(MiddlewareFileTest, TheReaderStopsAtANonNumericOffsetAndSaysWhere) {
    writeDatabaseStore({{"Main", "OLEuc", "x", "default"}});
    auto engine = start({});
    // The fifth column is a numeric offset. Line A has 1 there, line B has "two", and line C is
    // fine but stands after the failure.
    home.write("bad.csv", "A\tW\t\t\t1\n\rB\tW\t\t\ttwo\n\rC\tW\n\r");
    platform::MemoryTable& rules = engine->CDS_MIDDLEWARE;
    rules.open();
    try {
        engine->LoadCDS_MIDDLEWAREFromFile(home.file("bad.csv"));
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_TRUE(e.message().starts_with("TQZBaseFunctions.LoadCDS_MIDDLEWAREFromFile: "))
            << e.message();
    }
    // Called directly, the reader takes nothing back: A was posted before the failure and stays, B
    // is not posted and C is never reached.
    EXPECT_EQ(names(*engine), std::vector<std::string>{"A"});
}

TEST_F(MiddlewareFileTest, ARulesFileThatCannotBeReadCompletelyKeepsTheStoresRules) {
    std::string file = "A\tW\n\rB\tW\t\t\tnot-a-number\n\r";
    auto engine = startWithRules(&file);
    // At the start the same kind of failure is handled differently. A had already been read, yet
    // the table must end with the store's rule alone, not with a mixture or half a file.
    EXPECT_EQ(names(*engine), std::vector<std::string>{"Kept"});
    ASSERT_EQ(dialogs.texts().size(), 1u);
    // The single dialog must tell which file could not be read.
    EXPECT_NE(dialogs.texts()[0].find(home.file("rules.csv")), std::string::npos);
}

TEST_F(MiddlewareFileTest, AMissingRulesFileKeepsTheStoresRulesSilently) {
    // Unlike an unreadable file, a missing one is no reason for a dialog.
    auto engine = startWithRules(nullptr);
    EXPECT_EQ(names(*engine), std::vector<std::string>{"Kept"});
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(MiddlewareFileTest, ARulesFileReplacesTheStoresRulesWithoutRewritingTheStore) {
    std::string file = "FromFile\tCALLNAT\n\r";
    auto engine = startWithRules(&file);
    EXPECT_EQ(names(*engine), std::vector<std::string>{"FromFile"});
    platform::MemoryTable stored;
    // Read from disk again, because the engine's own table now holds the file's rule; the store
    // must still contain the old one.
    stored.loadFromFile(home.file("QZLIB0140.bin"));
    EXPECT_EQ(stored.fieldValue("QZMiddleWare").toString(), "Kept");
}

} // namespace
