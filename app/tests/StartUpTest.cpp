// The start's rules: the command line, the package files and their order, the
// search bar's place.

#include <app/StartUp.h>

#include <platform/Exception.h>
#include <platform/IniFile.h>
#include <platform/ProgramFolder.h>

#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

namespace {

TEST(StartUpTest, CommandLineRequests) {
    struct Case {
        std::vector<std::string> arguments;
        const char* kind;
        const char* fileName;
        const char* sourceDBName;
        const char* mode;
    };
    // The two request words are matched without regard to case. The second argument becomes the
    // file name for Load but the source database for Measure, the third is the mode, and a fourth
    // is ignored. A single argument is judged by its extension, again in either case: "x.VNQ" is a
    // Query.
    const Case cases[] = {
        {{"LOAD_INTO_DB_NAMED", "Main", "Reload"}, "Load", "Main", "", "Reload"},
        {{"load_into_db_named", "Main"}, "Load", "Main", "", ""},
        {{"Measure_On_Db_Named", "Main", "P", "ignored"}, "Measure", "", "Main", "P"},
        {{"/docs/a.vnv"}, "View", "/docs/a.vnv", "", ""},
        {{"x.VNQ"}, "Query", "x.VNQ", "", ""},
        {{"w.vnw"}, "WorkList", "w.vnw", "", ""},
        {{"b.vnb"}, "BizAnalysis", "b.vnb", "", ""},
        {{"d.vnd"}, "Document", "d.vnd", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        auto request = app::requestOfCommandLine(c.arguments);
        // An ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->kind, c.kind);
        EXPECT_EQ(request->fileName, c.fileName);
        EXPECT_EQ(request->sourceDBName, c.sourceDBName);
        EXPECT_EQ(request->mode, c.mode);
    }
    EXPECT_FALSE(app::requestOfCommandLine({}).has_value());
    // "a" and "ab" are shorter than an extension, "report.txt" has a foreign one, and "vn" has the
    // letters without a dot or a kind.
    for (const char* unknown : {"ab", "a", "report.txt", "vn"}) {
        SCOPED_TRACE(unknown);
        try {
            app::requestOfCommandLine({unknown});
            // Reached only when no exception came. The try block stands in for EXPECT_THROW
            // because the message is checked too.
            ADD_FAILURE() << "accepted";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.message(), "Unknown document type");
        }
    }
}

TEST(StartUpTest, FixedPackagesFirstThenTheCorePackagesSortedByName) {
    testsupport::TempFolder folder;
    // Written out of order so that the expected order can only come from sorting. libother.so and
    // the .txt file match one half of the name pattern each and must appear in neither list.
    for (const char* name : {"QZLIB0570.so", "QZLIB2000.so", "QZLIB0100.so", "QZLIB0220uc.so",
                             "QZLIB1000.so", "libother.so", "QZLIB0550.txt"})
        folder.write(name, "");
    app::PackageFiles files = app::packageFiles(folder.path() + "/");
    std::string base = folder.path() + "/";
    EXPECT_EQ(files.optional,
              (std::vector<std::string>{base + "QZLIB1000.so", base + "QZLIB2000.so"}));
    EXPECT_EQ(files.required,
              (std::vector<std::string>{base + "QZLIB0100.so", base + "QZLIB0220uc.so",
                                        base + "QZLIB0570.so"}));
    // A folder that does not exist is an error, not a pair of empty lists.
    EXPECT_THROW(app::packageFiles(folder.file("missing") + "/"), platform::Exception);
}

// A BPLPATH without a closing slash gets one, since file names are appended directly to the
// result. An empty value counts as not set and falls back to the program's own folder.
TEST(StartUpTest, PackagesAreSearchedInBplPathOrBesideTheProgram) {
    testsupport::TempFolder folder;
    folder.write("VN.ini", "[Application]\r\nBPLPATH=/opt/veltrane\r\n");
    EXPECT_EQ(app::packageFolder(platform::IniFile(folder.file("VN.ini"))), "/opt/veltrane/");
    folder.write("VN.ini", "[Application]\r\nBPLPATH=\r\n");
    EXPECT_EQ(app::packageFolder(platform::IniFile(folder.file("VN.ini"))),
              platform::executableFolder());
}

TEST(StartUpTest, SearchBarPlacement) {
    struct Case {
        const char* name;
        std::string lines;
        bool shown;
        int left, top, opacity;
    };
    // Only "yes", in any case, shows the bar; "Y" and "1" do not. On a screen 1920 wide the
    // default left is 1920 / 2 = 960 and the default top is 1. Opacity is 128 when its key is
    // absent but 152 when the value is not a number, and 257 keeps only its low eight bits: 257 -
    // 256 = 1.
    const Case cases[] = {
        {"no-wizard-key", "", false, 0, 0, 0},
        {"wizard-y", "Wizard=Y\r\n", false, 0, 0, 0},
        {"wizard-1", "Wizard=1\r\n", false, 0, 0, 0},
        {"defaults", "Wizard=yes\r\n", true, 960, 1, 128},
        {"keys", "Wizard=YES\r\nWizardTop=40\r\nWizardLeft=12\r\nWizardTransparent=250\r\n", true,
         12, 40, 250},
        {"not-numbers", "Wizard=Yes\r\nWizardTop=x\r\nWizardLeft=y\r\nWizardTransparent=z\r\n",
         true, 960, 1, 152},
        {"low-eight-bits", "Wizard=Yes\r\nWizardTransparent=257\r\n", true, 960, 1, 1},
    };
    testsupport::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("VN.ini", "[APPLICATION]\r\n" + c.lines);
        auto place = app::searchBarPlacement(platform::IniFile(folder.file("VN.ini")), 1920);
        ASSERT_EQ(place.has_value(), c.shown);
        // Cases without a bar have no place to compare, and dereferencing the empty optional would
        // be undefined.
        if (!place)
            continue;
        EXPECT_EQ(place->left, c.left);
        EXPECT_EQ(place->top, c.top);
        EXPECT_EQ(place->opacity, c.opacity);
    }
    // Odd widths show how the half is rounded: 1921 / 2 = 960.5 gives 960 and 1923 / 2 = 961.5
    // gives 962, so a tie goes to the even number. Plain integer division would give 961 for the
    // second.
    folder.write("VN.ini", "[APPLICATION]\r\nWizard=Yes\r\n");
    EXPECT_EQ(app::searchBarPlacement(platform::IniFile(folder.file("VN.ini")), 1921)->left, 960);
    EXPECT_EQ(app::searchBarPlacement(platform::IniFile(folder.file("VN.ini")), 1923)->left, 962);
}

} // namespace
