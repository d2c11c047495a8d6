// The settings file: Windows INI reading rules, and saves that keep every line
// not changed byte for byte.

#include <platform/Exception.h>
#include <platform/IniFile.h>

#include <tests/support/TempFolder.h>
#include <tests/support/Unprivileged.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::IniFile;

// Load, save unchanged, read back.
std::string roundTrip(const testsupport::TempFolder& folder, const std::string& bytes) {
    std::string path = folder.write("VN.ini", bytes);
    IniFile(path).save();
    return platform::readWholeFile(path);
}

// Loads the bytes, writes one value, saves, and returns the file as it is on disk, so tests
// compare whole files and notice changes to other lines.
std::string afterWrite(const testsupport::TempFolder& folder, const std::string& bytes,
                       const char* section, const char* key, const char* value) {
    std::string path = folder.write("VN.ini", bytes);
    IniFile ini(path);
    ini.writeString(section, key, value);
    ini.save();
    return platform::readWholeFile(path);
}

// Gathers the lines a simple parser tends to lose: a key before any header, blanks around names
// and values, both comment signs, a line without an equals sign, a line holding a tab, words after
// a header and two blank lines at the end. The bytes C5 C4 D6 are not valid UTF-8, so decoding and
// encoding the text again would damage them.
const std::string kMixedFile = "; settings written by hand\r\n"
                               "stray=before any section\r\n"
                               "\r\n"
                               "  [APPLICATION]   \r\n"
                               "BPLPATH=/opt/vn/bin\r\n"
                               "   Language   =   Java   \r\n"
                               "# hash comment = not a key\r\n"
                               "this line has no equals sign\r\n"
                               "Comment=\xC5\xC4\xD6 end\r\n"
                               "Empty=\r\n"
                               "\t\r\n"
                               "[Source DB] trailing words\r\n"
                               "Conn=Provider=SQLite;Data Source=a.db\r\n"
                               "\r\n"
                               "\r\n";

TEST(IniFileTest, UnchangedSaveReproducesTheFileByteForByte) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Line ends are kept line by line, not chosen once for the file: the mixed case has CR LF, LF
    // and CR together. A missing line end on the last line stays missing, and lines that are
    // neither header, key nor comment pass through.
    const Case cases[] = {
        {"crlf-with-comments-spacing-and-unknown-lines", kMixedFile},
        {"lf", "[A]\nx = 1\n\n; c\n[B]\ny=2\n"},
        {"lone-cr", "[A]\rx=1\r\r"},
        {"mixed-line-ends", "[A]\r\nx=1\ny=2\rz=3\r\n"},
        {"no-line-end-at-the-end", "[A]\r\nx=1"},
        {"only-garbage", "garbage\r\n=no key\r\n[unclosed\r\n"},
        {"windows-1252-bytes", "[A]\r\nnote=\xC5\xC4\xD6\r\n;\xE9\r\n"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        EXPECT_EQ(roundTrip(folder, c.bytes), c.bytes);
    }
}

TEST(IniFileTest, ReadsFollowWindowsIniRules) {
    testsupport::TempFolder folder;
    // Adds a second section whose name differs from the first by case alone. Lookups go through
    // both: BPLPATH is found in the first, while Extra is found although just the repeated section
    // has it.
    IniFile ini(folder.write("VN.ini", kMixedFile + "[application]\r\n"
                                                    "BPLPATH=second section of that name\r\n"
                                                    "Extra=only here\r\n"
                                                    "[Dup]\r\nk=first\r\nK=second\r\n"));
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        std::string expected;
    };
    // A key ends at the first equals sign, so the value of Conn keeps its own. A section name ends
    // at the closing bracket, so the words after [Source DB] do not count. An empty value is a
    // value and gives "", not the default.
    const Case cases[] = {
        {"plain", "APPLICATION", "BPLPATH", "/opt/vn/bin"},
        {"section-and-key-case", "application", "bplPath", "/opt/vn/bin"},
        {"blanks-around-key-and-value-trimmed", "Application", "language", "Java"},
        {"value-keeps-later-equals-signs", "SOURCE DB", "conn", "Provider=SQLite;Data Source=a.db"},
        {"bytes-as-they-are", "APPLICATION", "Comment", "\xC5\xC4\xD6 end"},
        {"empty-value", "APPLICATION", "Empty", ""},
        {"key-only-in-a-repeated-section", "APPLICATION", "Extra", "only here"},
        {"first-of-two-keys-wins", "Dup", "k", "first"},
        {"comment-is-no-key", "APPLICATION", "# hash comment", "default"},
        {"key-before-any-section-is-not-read", "", "stray", "default"},
        {"missing-key", "APPLICATION", "None", "default"},
        {"missing-section", "Nowhere", "BPLPATH", "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ini.readString(c.section, c.key, "default"), c.expected);
    }
    // A key with nothing after its equals sign still exists; hasKey tells it apart from a missing
    // one.
    EXPECT_TRUE(ini.hasKey("application", "EMPTY"));
    EXPECT_FALSE(ini.hasKey("APPLICATION", "None"));
    EXPECT_FALSE(ini.hasKey("", "stray"));
}

TEST(IniFileTest, ReadIntegerGivesTheDefaultForAnythingButA32BitInteger) {
    struct Case {
        const char* value;
        int expected;
    };
    // After trimming, the whole value must be a decimal number with at most one sign. 2147483647
    // is the largest that fits, and one more gives the default instead of wrapping round. The
    // smallest is written as a subtraction because 2147483648 is no int literal. The default of -1
    // is the value of no valid case.
    const Case cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+3", 3},
        {"  12  ", 12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", -1},
        {"12abc", -1},
        {"", -1},
        {"0x10", -1},
        {"1.5", -1},
        {"+", -1},
        {"+-5", -1},
        {"1 2", -1},
    };
    testsupport::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        IniFile ini(folder.write("VN.ini", std::string("[A]\nn=") + c.value + "\n"));
        EXPECT_EQ(ini.readInteger("a", "N", -1), c.expected);
    }
    // Opens the file left by the last round; its content does not matter, as the key asked for is
    // in none of them.
    IniFile ini(folder.file("VN.ini"));
    EXPECT_EQ(ini.readInteger("A", "missing", 99), 99);
}

TEST(IniFileTest, ChangingOneValueChangesOnlyThatLine) {
    testsupport::TempFolder folder;
    std::string expected = kMixedFile;
    std::string before = "   Language   =   Java   \r\n";
    // Just the text of the value changes. The three blanks on each side and the key's spelling in
    // the file stay, although the write asks for LANGUAGE.
    expected.replace(expected.find(before), before.size(), "   Language   =   C#   \r\n");
    EXPECT_EQ(afterWrite(folder, kMixedFile, "application", "LANGUAGE", "C#"), expected);
}

TEST(IniFileTest, WritesPlaceLinesWhereAnEditorWouldExpectThem) {
    struct Case {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    // A new key goes after the last line of its section that is not blank, so the blank lines
    // before the next header stay there. A new section is set off by a blank line unless the file
    // already ends with one. Added lines take the line end the file uses, even a lone CR. Emptying
    // " k = old " leaves the blanks from both sides of the value, hence two after the equals sign.
    const Case cases[] = {
        {"new-key-before-trailing-blank-lines", "[A]\r\nx=1\r\n\r\n\r\n[B]\r\ny=2\r\n", "a", "New",
         "v", "[A]\r\nx=1\r\nNew=v\r\n\r\n\r\n[B]\r\ny=2\r\n"},
        {"new-key-after-a-comment-in-its-section", "[A]\nx=1\n; last\n\n", "A", "k", "v",
         "[A]\nx=1\n; last\nk=v\n\n"},
        {"new-key-in-an-empty-last-section", "[A]\r\nx=1\r\n[B]", "B", "k", "v",
         "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"new-section-at-the-end-after-a-blank-line", "[A]\nx=1\n", "B", "k", "v",
         "[A]\nx=1\n\n[B]\nk=v\n"},
        {"new-section-after-an-existing-blank-line", "[A]\rx=1\r\r", "B", "k", "v",
         "[A]\rx=1\r\r[B]\rk=v\r"},
        {"last-line-without-end-gets-one", "[A]\r\nx=1", "A", "k", "v", "[A]\r\nx=1\r\nk=v\r\n"},
        {"key-before-any-section-is-left-alone", "k=old\r\n", "A", "k", "v",
         "k=old\r\n\r\n[A]\r\nk=v\r\n"},
        {"empty-value-gets-a-value", "[A]\r\nk=\r\n", "A", "K", "v", "[A]\r\nk=v\r\n"},
        {"value-emptied-keeps-spacing", "[A]\r\n k = old \r\n", "A", "k", "", "[A]\r\n k =  \r\n"},
        {"first-of-two-keys-changes", "[A]\nk=1\nk=2\n", "A", "k", "3", "[A]\nk=3\nk=2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        EXPECT_EQ(afterWrite(folder, c.before, c.section, c.key, c.value), c.after);
    }
}

TEST(IniFileTest, MissingFileReadsEmptyAndSaveCreatesItOwnerOnlyWithCrLf) {
    testsupport::TempFolder folder;
    std::string path = folder.file("VN.ini");
    IniFile ini(path);
    // A missing file is not an error when loading; it behaves like an empty one until a save
    // creates it.
    EXPECT_TRUE(ini.sections().empty());
    EXPECT_EQ(ini.readString("APPLICATION", "BPLPATH", "none"), "none");
    ini.writeString("APPLICATION", "BPLPATH", "/opt");
    ini.writeInteger("APPLICATION", "Count", -12);
    ini.writeString("SOURCEDB", "Conn", "Provider=SQLite");
    ini.save();
    // With no existing lines to follow, new ones end in CR LF. Sections appear in the order they
    // were first written, with a blank line between them.
    EXPECT_EQ(platform::readWholeFile(path),
              "[APPLICATION]\r\nBPLPATH=/opt\r\nCount=-12\r\n\r\n[SOURCEDB]\r\n"
              "Conn=Provider=SQLite\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The file is created readable and writable by its owner alone, with no request from the
    // caller.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A second object reads from the disk, so this does not rely on values still held by the
    // first.
    IniFile again(path);
    EXPECT_EQ(again.readInteger("application", "count", 0), -12);
}

TEST(IniFileTest, SaveMakesAnExistingFileOwnerOnly) {
    testsupport::TempFolder folder;
    std::string path = folder.write("VN.ini", "[A]\nk=v\n");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // Nothing was changed, yet the save still narrows the mode from 0644 to 0600.
    IniFile(path).save();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(IniFileTest, DeleteKeyRemovesEveryLineOfTheKeyAndNothingElse) {
    testsupport::TempFolder folder;
    // The key stands three times under section A: as k, as K, and again in the repeated section
    // [a]. The last line has no line end.
    std::string path = folder.write(
        "VN.ini", "[A]\r\nk=1\r\n; keep\r\nK=2\r\nother=3\r\n[B]\r\nk=4\r\n[a]\r\nk=5");
    IniFile ini(path);
    ini.deleteKey("a", "K");
    // Deleting a key that does not exist is accepted and changes nothing.
    ini.deleteKey("A", "absent");
    EXPECT_FALSE(ini.hasKey("A", "k"));
    EXPECT_EQ(ini.readString("B", "k", ""), "4");
    ini.save();
    // The comment between the deleted lines stays, and so does the header [a], though its section
    // is now empty. The file ended without a line end before, and the new last line has none
    // either.
    EXPECT_EQ(platform::readWholeFile(path), "[A]\r\n; keep\r\nother=3\r\n[B]\r\nk=4\r\n[a]");
}

TEST(IniFileTest, ListsSectionsAndKeysOnceInFileOrderAsFirstSpelled) {
    testsupport::TempFolder folder;
    // Beta and BETA are one section, listed once as first spelled. Its keys are b, A and c: B=3
    // and a=5 repeat earlier names, and c comes from the second part, since "; c=2" is a comment.
    // x=1 stands before any header and belongs to no section.
    IniFile ini(folder.write("VN.ini", "x=1\n[Beta]\nb=1\n; c=2\nA=2\nB=3\n"
                                       "[Alpha]\nz=1\n[BETA]\nc=4\na=5\n[Empty]\n"));
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Beta", "Alpha", "Empty"}));
    EXPECT_EQ(ini.sectionKeys("beta"), (std::vector<std::string>{"b", "A", "c"}));
    EXPECT_TRUE(ini.sectionKeys("Empty").empty());
    EXPECT_TRUE(ini.sectionKeys("Nowhere").empty());
}

TEST(IniFileTest, NamesAndValuesThatWouldNotReadBackAreRefused) {
    struct Case {
        const char* name;
        std::string section;
        std::string key;
        std::string value;
    };
    // Each entry would come back as something else. Key "a=b" with value "v" would read as key "a"
    // with value "b=v", a leading blank would be trimmed away, ";k" would be a comment and "[k" a
    // header. A line end in a value would spill the rest onto a line of its own.
    const Case cases[] = {
        {"empty-section", "", "k", "v"},
        {"section-with-bracket", "a]b", "k", "v"},
        {"section-with-line-end", "a\nb", "k", "v"},
        {"empty-key", "A", "", "v"},
        {"key-with-equals", "A", "a=b", "v"},
        {"key-with-lone-cr", "A", "a\rb", "v"},
        {"key-with-leading-blank", "A", " k", "v"},
        {"key-like-a-comment", "A", ";k", "v"},
        {"key-like-a-header", "A", "[k", "v"},
        {"value-with-line-end", "A", "k", "one\r\ntwo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder;
        std::string path = folder.write("VN.ini", "[A]\nk=old\n");
        IniFile ini(path);
        EXPECT_THROW(ini.writeString(c.section, c.key, c.value), platform::Exception);
        // The refusal must come before any change: the old value is still there in memory, and the
        // save below writes the file back as it was.
        EXPECT_EQ(ini.readString("A", "k", ""), "old");
        ini.save();
        EXPECT_EQ(platform::readWholeFile(path), "[A]\nk=old\n");
    }
}

TEST(IniFileTest, AFileThatExistsButCannotBeReadThrowsNamingThePath) {
    testsupport::TempFolder folder;
    std::string asFolder = folder.file("VN.ini");
    ASSERT_EQ(::mkdir(asFolder.c_str(), 0755), 0);
    // The path runs through a regular file, so nothing can exist there. It still throws, unlike a
    // file missing from an existing folder, which loads as empty.
    std::string underFile = folder.write("plain", "x") + "/VN.ini";
    // Failing matters here because settings taken as empty could later be saved over a file that
    // was merely not readable.
    for (const std::string& path : {asFolder, underFile}) {
        SCOPED_TRACE(path);
        try {
            IniFile ini(path);
            FAIL() << "no exception";
        } catch (const platform::Exception& e) {
            EXPECT_NE(e.message().find(path), std::string::npos) << e.message();
        }
    }
}

TEST(IniFileTest, AnUnreadableFileThrows) {
    testsupport::TempFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    std::string path = folder.write("VN.ini", "[A]\nk=v\n");
    // With no permission bits at all, even the owner of the file is refused.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    testsupport::giveToCheckingUser(path);
    // Runs as an ordinary user because root could read the file despite its mode. That user also
    // has to get through the folder, which is why its mode is opened to 0755 first.
    testsupport::runUnprivileged([&] { EXPECT_THROW(IniFile ini(path), platform::Exception); });
}

} // namespace
