// The definition tables of a language: what the setters accept and refuse, the
// icon look-ups, and the character translation read from VN.ini.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <platform/Exception.h>
#include <platform/ScriptedDialogService.h>

#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a fresh fixture object for each test, so the temporary folder and the recorded
// dialogs start anew every time. Within one test, all languages made by the helper share the same
// folder.
class LanguageTest : public ::testing::Test {
protected:
    // A language in a program folder whose VN.ini has the given [LOAD] lines.
    std::unique_ptr<TQZLanguageDefinitionsInterface> language(const std::string& loadLines,
                                                              bool caseSensitive = false) {
        // Empty loadLines leave the folder as it is: no VN.ini is written, but one written by an
        // earlier call in the same test stays.
        if (!loadLines.empty())
            folder.write("VN.ini", "[Load]\r\n" + loadLines);
        // VN.ini has to be in place before this construction, because tests check CharTranslations
        // without any further load call. The name and case flag are set afterwards, so they cannot
        // affect that table.
        auto lang = std::make_unique<TQZLanguageDefinitionsInterface>(nullptr, folder.path() + "/");
        // The exception tests expect this name between quotes in the message.
        lang->LanguageName = "Test";
        lang->CaseSensitive = caseSensitive;
        return lang;
    }

    testsupport::TempFolder folder;
    // Must stay declared before useDialogs, which is constructed from it. Members are destroyed in
    // reverse order, so the scope ends while the service still exists.
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs{dialogs};
};

TEST_F(LanguageTest, BreakWordsAndKeywordsKeepTheirOrder) {
    auto lang = language("");
    // The longer text goes in first and must stay at index 0; a table sorted by text or by rising
    // length would put "<" there.
    lang->SetFBreakWords("<=", 8);
    lang->SetFBreakWords("<", 8);
    lang->SetFWords("IF", -1, 170);
    lang->SetFWords("END-IF", 3, 146);
    ASSERT_EQ(lang->FBreakWords.size(), 2u);
    EXPECT_EQ(lang->FBreakWords[0].Text, "<=");
    // Length is not passed in but follows from the text: 2 for "<=", 1 for "<".
    EXPECT_EQ(lang->FBreakWords[0].Length, 2);
    EXPECT_EQ(lang->FBreakWords[1].Length, 1);
    ASSERT_EQ(lang->FWords.size(), 2u);
    EXPECT_EQ(lang->FWords[1].Context, 3);
    EXPECT_EQ(lang->FWords[1].WordType, 146);
    // The three-argument call leaves out Extra and ExtraValue, so these two lines pin their
    // defaults.
    EXPECT_EQ(lang->FWords[1].Extra, "");
    EXPECT_EQ(lang->FWords[1].ExtraValue, 0);
}

TEST_F(LanguageTest, ContextOffsetsOutsideMinusFourToFourOrZeroAreRefused) {
    auto lang = language("");
    struct Case {
        std::int32_t offset;
        bool accepted;
    };
    // Both sides of each limit are tried: -5 and -4, 4 and 5, and 0 between its accepted
    // neighbours -1 and 1.
    const Case cases[] = {{-5, false}, {-4, true}, {-1, true}, {0, false},
                          {1, true},   {4, true},  {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // Accepted rows pile up in the one language, so the size is taken anew on each pass: 0, 0,
        // 1, 2, 2, 3, 4.
        std::size_t before = lang->FContexts.size();
        if (c.accepted) {
            lang->SetFContexts(c.offset, 10, -1, 431);
            ASSERT_EQ(lang->FContexts.size(), before + 1);
            EXPECT_EQ(lang->FContexts.back().Offset, c.offset);
            EXPECT_EQ(lang->FContexts.back().NewWordType, 431);
        } else {
            try {
                lang->SetFContexts(c.offset, 10, -1, 431);
                // Unlike FAIL, this does not leave the test, so the size check below and the
                // remaining offsets still run.
                ADD_FAILURE() << "accepted";
            } catch (const platform::Exception& e) {
                EXPECT_EQ(e.message(), "ContextError in LanguageDefinition 'Test'");
            }
            EXPECT_EQ(lang->FContexts.size(), before);
        }
    }
}

TEST_F(LanguageTest, SectionsAreStoredAsGiven) {
    auto lang = language("");
    // The start type may be greater than the end type, and the name may be empty; neither is
    // refused.
    lang->SetFSections(99002, 99001, 1, 0, "", false);
    lang->SetFSections(401, 99035, 5, 7, "Java", true);
    ASSERT_EQ(lang->FSections.size(), 2u);
    EXPECT_EQ(lang->FSections[0].StartWordType, 99002);
    EXPECT_EQ(lang->FSections[1].EndWordType, 99035);
    EXPECT_EQ(lang->FSections[1].SectionType, 5);
    EXPECT_EQ(lang->FSections[1].Context, 7);
    EXPECT_EQ(lang->FSections[1].Name, "Java");
    EXPECT_TRUE(lang->FSections[1].Flag);
}

TEST_F(LanguageTest, IconRowWithBothTextsIsRefused) {
    auto lang = language("");
    // A row may hold a base text, a type text or neither. These three succeed, so the size of 3 at
    // the end shows that the refused row was not added.
    lang->SetFObjectIcons("Form", "", 16);
    lang->SetFObjectIcons("", "nat-copy", 52);
    lang->SetFObjectIcons("", "", 3);
    try {
        lang->SetFObjectIcons("Form", "nat-copy", 1);
        FAIL() << "accepted";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), "ObjectIconError in LanguageDefinition 'Test'");
    }
    EXPECT_EQ(lang->FObjectIcons.size(), 3u);
}

TEST_F(LanguageTest, IconLookUps) {
    struct Case {
        const char* name;
        bool caseSensitive;
        const char* inheritanceOrType;
        bool byType;
        std::int32_t icon;
    };
    // A type matches when it begins with the stored text, whatever the case: "nat-copycode" gives
    // 52, "x-nat-copy" gives 0. A base must equal the stored text or end with it after a dot, so
    // "MyForm" fails, and here CaseSensitive counts. Zero means no row matched.
    const Case cases[] = {
        {"type-upper", false, "NAT-COPY", true, 52},
        {"type-prefix", false, "nat-copycode", true, 52},
        {"type-later-in-text", false, "x-nat-copy", true, 0},
        {"type-ignores-case-even-when-sensitive", true, "NAT-COPY", true, 52},
        {"base-equal", false, "Form", false, 16},
        {"base-dotted-insensitive", false, "SYSTEM.WINDOWS.FORM", false, 16},
        {"base-dotted-sensitive", true, "SYSTEM.WINDOWS.FORM", false, 0},
        {"base-dotted-sensitive-exact", true, "System.Windows.Form", false, 16},
        {"base-suffix-without-dot", false, "MyForm", false, 0},
        {"base-none", false, "Control", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new language for each case keeps rows from piling up and sets CaseSensitive before any
        // row is added.
        auto lang = language("", c.caseSensitive);
        lang->SetFObjectIcons("Form", "", 16);
        lang->SetFObjectIcons("", "nat-copy", 52);
        std::int32_t icon = c.byType ? lang->GetObjectIconByType(c.inheritanceOrType)
                                     : lang->GetObjectIconByInheritance(c.inheritanceOrType);
        EXPECT_EQ(icon, c.icon);
    }
}

TEST_F(LanguageTest, DefaultIconIsTheFirstRowWithoutTexts) {
    auto lang = language("");
    EXPECT_EQ(lang->GetObjectIconDefault(), 0);
    lang->SetFObjectIcons("Form", "", 16);
    lang->SetFObjectIcons("", "", 3);
    lang->SetFObjectIcons("", "", 4);
    EXPECT_EQ(lang->GetObjectIconDefault(), 3);
}

TEST_F(LanguageTest, NoIsAsciiKeyGivesNoTranslation) {
    // This call must come first: the next one writes a VN.ini into the shared folder, and the case
    // without a file could then no longer be tested.
    EXPECT_TRUE(language("")->CharTranslations.empty());
    EXPECT_TRUE(language("ToBeChar=ABC\r\n")->CharTranslations.empty());
}

TEST_F(LanguageTest, CodesPairWithTheCharactersAtTheSamePosition) {
    // The default VN.ini writes TOBECHAR as Windows-1252 bytes.
    auto lang = language("IsAscii=229,228;246\r\nToBeChar=\xC5\xC4\xD6\r\n");
    // Comma and semicolon both separate codes, so "229,228;246" yields three, and the first pairs
    // with byte C5, which is Å.
    ASSERT_EQ(lang->CharTranslations.size(), 3u);
    EXPECT_EQ(lang->CharTranslations[0].Code, 229);
    EXPECT_EQ(lang->CharTranslations[0].Replacement, "Å");
    EXPECT_EQ(lang->CharTranslations[0].CodeText, "å");
    EXPECT_EQ(lang->CharTranslations[1].Code, 228);
    EXPECT_EQ(lang->CharTranslations[1].Replacement, "Ä");
    EXPECT_EQ(lang->CharTranslations[2].Code, 246);
    EXPECT_EQ(lang->CharTranslations[2].Replacement, "Ö");
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(LanguageTest, CodesBetween128And159StandForTheirWindows1252Characters) {
    auto lang = language("IsAscii=143,142,65\r\nToBeChar=ÅÄB\r\n");
    ASSERT_EQ(lang->CharTranslations.size(), 3u);
    EXPECT_EQ(lang->CharTranslations[0].CodeText, "\xC2\x8F"); // unassigned: the C1 control
    EXPECT_EQ(lang->CharTranslations[1].CodeText, "Ž");        // 0x8E in Windows-1252
    EXPECT_EQ(lang->CharTranslations[2].CodeText, "A");
    // ToBeChar is not written as single Windows-1252 bytes here. Getting "B" for the third code
    // shows that pairing counts characters, not bytes.
    EXPECT_EQ(lang->CharTranslations[2].Replacement, "B");
}

TEST_F(LanguageTest, SurplusCodesWithoutAReplacementGetNoEntry) {
    auto lang = language("IsAscii=143,142,153\r\nToBeChar=A\r\n");
    // Only 143 has a partner. 142 and 153 are dropped rather than stored with an empty
    // replacement.
    ASSERT_EQ(lang->CharTranslations.size(), 1u);
    EXPECT_EQ(lang->CharTranslations[0].Code, 143);
    EXPECT_EQ(lang->CharTranslations[0].Replacement, "A");
}

TEST_F(LanguageTest, IsAsciiNotBeginningWithADigitIsIgnoredWithAWarning) {
    // The leading comma discards the whole list, even though 143 follows and a replacement is
    // present.
    auto lang = language("IsAscii=,143\r\nToBeChar=A\r\n");
    EXPECT_TRUE(lang->CharTranslations.empty());
    // ASSERT stops the test here if no dialog was recorded, since the lines below index the first
    // entry.
    ASSERT_EQ(dialogs.transcript().size(), 1u);
    EXPECT_EQ(dialogs.transcript()[0].request.kind, platform::DialogKind::Warning);
    EXPECT_NE(dialogs.texts()[0].find("ISASCII"), std::string::npos);
}

} // namespace
