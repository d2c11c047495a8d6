// The engine's plug-in registry, its settings from VN.ini, the look-ups in the
// stores, the use log and the document parameters.

#include "EngineFixture.h"

#include <core/TQZLanguageDefinitionsInterface.h>

#include <platform/Exception.h>
#include <platform/IniFile.h>

namespace {

// The second call passes another second argument and still gets the first pointer, so for a
// language that argument plays no part in finding the kept object. Since the engine is its QObject
// parent, callers must not delete it.
TEST_F(EngineTest, ALanguageObjectIsCreatedOnceAndOwnedByTheEngine) {
    writeDatabaseStore({{"Main", "OLEuc", "x", "default"}});
    auto engine = start();
    QObject* first = engine->GetFunction("LangDef_Test", "");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine->GetFunction("LangDef_Test", "ignored"), first);
    EXPECT_EQ(first->parent(), engine.get());
    auto* language = dynamic_cast<TQZLanguageDefinitionsInterface*>(first);
    ASSERT_NE(language, nullptr);
    // ProgramFolder must end in a slash, which home.path() lacks.
    EXPECT_EQ(language->ProgramFolder, home.path() + "/");
}

TEST_F(EngineTest, NamesThatDoNotQualifyAnswerNone) {
    writeDatabaseStore({{"Main", "OLEuc", "x", "default"}});
    // Two rules are told apart here: "LangDef_Unregistered" has a fitting prefix but is not in
    // this list, while "Other" is in the list but has no fitting name. Both answer a null pointer,
    // not an exception.
    auto engine = start({"LangDef_Test", "", "Other"});
    EXPECT_EQ(engine->GetFunction("LangDef_Unregistered", ""), nullptr);
    EXPECT_EQ(engine->GetFunction("Other", ""), nullptr);
    EXPECT_EQ(engine->GetFunction("OLEucDB", "Main"), nullptr); // no such registration
}

TEST_F(EngineTest, ARegisteredLanguageWithoutItsClassFails) {
    writeDatabaseStore({{"Main", "OLEuc", "x", "default"}});
    auto engine = start({});
    // Registering accepts a name without checking that a class exists for it. The failure comes
    // only at the first GetFunction, as an exception, whereas an unregistered name answers null.
    engine->RegisterFunctionClass("LangDef_Missing");
    EXPECT_THROW(engine->GetFunction("LangDef_Missing", ""), platform::Exception);
}

TEST_F(EngineTest, ConnectingAnUnknownDatabaseFailsWithAClearText) {
    writeDatabaseStore({{"Main", "OLEuc", "x", "default"}});
    auto engine = start();
    try {
        // The FAIL after the call catches a ConnectDB that returns normally. A plain throw check
        // would not be enough, as the exact text counts.
        engine->ConnectDB("Nowhere", false);
        FAIL() << "connected";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), "ConnectDB: No source database is named 'Nowhere'");
    }
    try {
        // "Main" is in the store, so the name is found and the failure comes one step later, at
        // the plug-in for its type.
        engine->ConnectDB("Main", false);
        FAIL() << "connected";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), "ConnectDB: No data-access plug-in for the database type 'OLEuc'");
    }
}

TEST_F(EngineTest, SettingsOfTheApplicationSection) {
    struct Case {
        const char* name;
        std::string lines;
        std::string fontName;
        std::int32_t fontSize;
        std::int32_t width;
        std::int32_t height;
        bool loadDisabled;
    };
    // The font value is split at its last blank: "Courier New 10" gives the name "Courier New" and
    // the size 10. If no number follows that blank, name and size fall back together, so "Arial
    // big" does not keep Arial. A missing window size stays 0, but a size that is present and
    // unreadable, even an empty one, becomes 1024 or 768.
    const Case cases[] = {
        {"absent", "", "MS Sans Serif", 8, 0, 0, false},
        {"two-word-font", "Font=Courier New 10\r\n", "Courier New", 10, 0, 0, false},
        {"font-without-size", "Font=Arial\r\n", "MS Sans Serif", 8, 0, 0, false},
        {"font-size-not-a-number", "Font=Arial big\r\n", "MS Sans Serif", 8, 0, 0, false},
        {"font-ending-in-a-blank", "Font=Arial \r\n", "MS Sans Serif", 8, 0, 0, false},
        {"window-size", "WindowWidth=800\r\nWindowHeight=600\r\n", "MS Sans Serif", 8, 800, 600,
         false},
        {"window-size-not-numbers", "WindowWidth=wide\r\nWindowHeight=\r\n", "MS Sans Serif", 8,
         1024, 768, false},
        {"load-disabled", "DisableLoad=Yes\r\n", "MS Sans Serif", 8, 0, 0, true},
        {"load-disabled-needs-exact-yes", "DisableLoad=YES\r\n", "MS Sans Serif", 8, 0, 0, false},
    };
    writeDatabaseStore({{"Main", "OLEuc", "x", "default"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is written before the engine starts, and each row gets its own engine, so no
        // setting carries over from the row before.
        home.write("VN.ini", "[APPLICATION]\r\n" + c.lines);
        auto engine = start({});
        EXPECT_EQ(engine->WindowFontName, c.fontName);
        EXPECT_EQ(engine->WindowFontSize, c.fontSize);
        EXPECT_EQ(engine->windowWidth(), c.width);
        EXPECT_EQ(engine->windowHeight(), c.height);
        EXPECT_EQ(engine->loadDisabled(), c.loadDisabled);
    }
}

TEST_F(EngineTest, UseLogWritesTimeSourceAndDetailWhenSwitchedOnExactly) {
    writeDatabaseStore({{"Main", "OLEuc", "x", "default"}});
    // The log exists beforehand, so the test also shows that the engine appends and does not
    // overwrite.
    home.write("VN_UserLog.txt", "earlier line\r\n");
    home.write("VN.ini", "[Application]\r\nUserLog=Yes\r\n");
    {
        auto engine = start({});
        engine->LogUse("2026-12-21 10:00:00", "ObjectInformation", "PROGRAM-A");
        // An empty source still keeps its place between two blanks, which is why the expected line
        // has a double blank after the time.
        engine->LogUse("2026-12-21 10:00:01", "", "refresh");
    }
    // The block above has already destroyed the engine, so the check does not depend on when the
    // log lines reach the disk.
    EXPECT_EQ(read("VN_UserLog.txt"), "earlier line\r\n"
                                      "2026-12-21 10:00:00 ObjectInformation PROGRAM-A\r\n"
                                      "2026-12-21 10:00:01  refresh\r\n");
}

TEST_F(EngineTest, UseLogStaysOffUnlessTheValueIsYes) {
    writeDatabaseStore({{"Main", "OLEuc", "x", "default"}});
    // Only the exact spelling "Yes" counts; the last entry leaves the key out altogether. With the
    // log off, LogUse must not even create the file.
    for (const char* lines : {"UserLog=YES\r\n", "UserLog=yes\r\n", ""}) {
        SCOPED_TRACE(lines);
        home.write("VN.ini", std::string("[Application]\r\n") + lines);
        auto engine = start({});
        engine->LogUse("t", "s", "d");
        EXPECT_FALSE(home.exists("VN_UserLog.txt"));
    }
}

TEST_F(EngineTest, AMacroWithoutAWindowAnswersAnError) {
    writeDatabaseStore({{"Main", "OLEuc", "x", "default"}});
    auto engine = start({});
    // The answer is an error text, and an empty string would mean success. No window has been
    // opened, so there is nothing to take the macro.
    EXPECT_FALSE(engine->DoMakro("Wizard Search", "CUSTOMER", "").empty());
}

TEST_F(EngineTest, LanguageLookUpsLeaveTheStoresCursorAndFilterAlone) {
    writeDatabaseStore({{"Main", "OLEuc", "x", "default"}});
    auto engine = start();
    platform::MemoryTable& languages = engine->CDS_LANGUAGES;
    languages.open();
    languages.edit();
    languages.setFieldValue("QZEditorName", std::string("Kate"));
    languages.setFieldValue("QZEditorStartCommand", std::string("kate"));
    languages.post();
    // No language here has the ID 12345, so this filter hides every record. The look-ups below
    // must still find 29999 behind it and leave the filter switched on.
    languages.setFilterEquals("QZLanguageID", 12345);
    languages.setFiltered(true);

    EXPECT_EQ(engine->GetLanguageName(29999), "Test");
    EXPECT_EQ(engine->GetLanguageName(1), "");
    // The start values show which strings were written. On a hit all three are replaced, so keys
    // turns from "k" to "" because that field is empty. On a miss start keeps its "s".
    std::string start = "s", name = "n", keys = "k";
    EXPECT_TRUE(engine->GetEditorSettings(29999, start, name, keys));
    EXPECT_EQ(start, "kate");
    EXPECT_EQ(name, "Kate");
    EXPECT_EQ(keys, "");
    start = "s";
    EXPECT_FALSE(engine->GetEditorSettings(1, start, name, keys));
    EXPECT_EQ(start, "s");
    EXPECT_TRUE(languages.filtered());
    // The count of 0 proves that the filter still works after the look-ups and not only that its
    // flag is set.
    EXPECT_EQ(languages.recordCount(), 0u);
}

TEST_F(EngineTest, SourceDatabaseNamesInOrderAndTheDefault) {
    writeDatabaseStore({{"Zeta", "OLEuc", "x", ""},
                        {"Alpha", "OLEuc", "y", ""},
                        {"Mid", "OLEuc", "z", "default"}});
    auto engine = start({});
    // The first flag starts the walk, the second steps on and the third asks for the default.
    // Names come in alphabetical order whatever their order in the store: Alpha, Mid, Zeta, then
    // an empty string.
    EXPECT_EQ(engine->GetSourceDBName(true, false, false), "Alpha");
    EXPECT_EQ(engine->GetSourceDBName(false, true, false), "Mid");
    // Other look-ups in between do not disturb the walk.
    EXPECT_THROW(engine->ConnectDB("Nowhere", false), platform::Exception);
    EXPECT_EQ(engine->GetSourceDBName(false, true, false), "Zeta");
    EXPECT_EQ(engine->GetSourceDBName(false, true, false), "");
    EXPECT_EQ(engine->GetSourceDBName(false, false, true), "Mid");
    // Asking for the default has not moved the walk, which still stands at its end.
    EXPECT_EQ(engine->GetSourceDBName(false, true, false), "");
    EXPECT_EQ(engine->GetSourceDBName(false, false, false), "");
}

TEST_F(EngineTest, LookUpsOfAnUnreachableDatabaseAnswerNothing) {
    writeDatabaseStore({{"Main", "OLEuc", "x", "default"}});
    auto engine = start({});
    // "Main" is in the store but cannot be connected, and "Nowhere" is not in the store at all.
    // Callers get the same 0 for both and cannot tell them apart.
    EXPECT_EQ(engine->GetSourceDBLastLoaded("Main"), 0);
    EXPECT_EQ(engine->GetSourceDBLastChanged("Nowhere"), 0);
    EXPECT_EQ(engine->GetSourceDBDescription("Main"), "");
    // A failed write is reported by the returned text, with no exception and, as the last check
    // shows, no dialog.
    EXPECT_FALSE(engine->SetSourceDBDescription("Main", "text").empty());
    EXPECT_FALSE(engine->SetSourceDBDescription("Nowhere", "text").empty());
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(EngineTest, DocumentParametersReadAndWriteOnlyExistingKeys) {
    writeDatabaseStore({{"Main", "OLEuc", "x", "default"}});
    auto engine = start({});
    std::string document = home.write("a.vnv", "[VIEW]\r\nLevel=4\r\nRatio=0.5\r\nOn=1\r\n"
                                               "Name=Top\r\nWhen=2026-12-21 08:30:00\r\n"
                                               "Bad=x\r\n");
    struct Read {
        const char* key;
        std::uint16_t type;
        platform::Variant expected;
    };
    // The type number picks how the stored text is converted: 3 reads "4" as an integer, 5 reads a
    // fraction, 11 a truth value and 256 the text itself. Unreadable text gives 0 or false. A
    // missing key or an unknown type such as 99 gives an empty string, so callers asking for a
    // number must expect a string variant.
    const Read reads[] = {
        {"Level", 3, platform::Variant(4)},
        {"LEVEL", 256, platform::Variant(std::string("4"))},
        {"Ratio", 5, platform::Variant(0.5)},
        {"On", 11, platform::Variant(true)},
        {"Bad", 11, platform::Variant(false)},
        {"Bad", 3, platform::Variant(0)},
        {"Name", 256, platform::Variant(std::string("Top"))},
        {"Missing", 3, platform::Variant(std::string())},
        {"Name", 99, platform::Variant(std::string())},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(std::string(r.key) + "/" + std::to_string(r.type));
        // The section is asked for as "view" though the file says [VIEW], so neither section nor
        // key depends on case.
        EXPECT_EQ(engine->ReadDocParameter(document, "view", r.key, r.type), r.expected);
    }
    platform::Variant when = engine->ReadDocParameter(document, "VIEW", "When", 7);
    ASSERT_EQ(when.kind(), platform::Variant::Kind::DateTime);

    std::string before = read("a.vnv");
    engine->WriteDocParameter(document, "VIEW", "Missing", 3, platform::Variant(1));
    // Writing to a key that is not there must leave the file unchanged to the byte, and no key is
    // added.
    EXPECT_EQ(read("a.vnv"), before);
    engine->WriteDocParameter(document, "VIEW", "Level", 3, platform::Variant(7));
    engine->WriteDocParameter(document, "VIEW", "On", 11, platform::Variant(false));
    // The value read as type 7 is written back as it came, and the text read below must be the
    // original one, so the round trip loses nothing.
    engine->WriteDocParameter(document, "VIEW", "When", 7, when);
    EXPECT_EQ(engine->ReadDocParameter(document, "VIEW", "Level", 3), platform::Variant(7));
    EXPECT_EQ(engine->ReadDocParameter(document, "VIEW", "On", 256),
              platform::Variant(std::string("0")));
    EXPECT_EQ(engine->ReadDocParameter(document, "VIEW", "When", 256),
              platform::Variant(std::string("2026-12-21 08:30:00")));
}

} // namespace
