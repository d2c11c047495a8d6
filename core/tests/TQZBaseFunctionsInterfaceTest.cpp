// The engine base class answers its do-nothing defaults, and a subclass from
// another package is created by name and used through the base.

#include <core/TQZBaseFunctionsInterface.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZItems.h>

#include <platform/ClassRegistry.h>
#include <platform/Package.h>

#include <gtest/gtest.h>

namespace {

// Calls the engine base class directly, then a subclass through a pointer to that base. The first
// test goes through the operations and expects empty texts, null pointers, zeros or false, with
// arguments and fields left alone; operations without an answer only have to return. The second
// needs its steps in order: open the package, create the class by name from the registry, call it,
// and destroy it.
TEST(TQZBaseFunctionsInterfaceTest, BaseClassAnswersDefaultsForEveryOperation) {
    TQZBaseFunctionsInterface engine(nullptr);
    EXPECT_EQ(engine.WindowFontName, "");
    EXPECT_EQ(engine.WindowFontSize, 0);

    engine.RegisterFunctionClass("OLEucDB");
    engine.InitializeFunctions();
    engine.QZError("Place", "Message");
    TQZItems handOver;
    EXPECT_EQ(engine.NewWindow("View", "", "", &handOver, ""), "");
    engine.WindowActivated(nullptr);
    engine.ActivateWindow(nullptr);
    engine.WindowNameChanged(nullptr, "View [1]");
    engine.WindowFontChanged("Arial", 10);
    // WindowFontChanged was given "Arial", but the base does not keep it, so the field is still
    // empty.
    EXPECT_EQ(engine.WindowFontName, "");
    engine.WindowClosed(nullptr);
    engine.TileWindows(nullptr);
    engine.HandleAllWindows("FocusCurrentWindow");
    engine.OpenToolWindow("Languages");
    engine.ShowObjectInformation("DB", "OBJ", 0, 0);
    // The answer is an unassigned Variant, which callers can tell apart from a stored 0 or an
    // empty text.
    EXPECT_TRUE(engine.ReadDocParameter("a.vnv", "S", "K", 3).isUnassigned());
    engine.WriteDocParameter("a.vnv", "S", "K", 3, platform::Variant(1));
    EXPECT_EQ(engine.GetFunction("OLEucDB", ""), nullptr);
    EXPECT_EQ(engine.ConnectDB("", false), nullptr);
    engine.LoadDB(nullptr, "DB", true, true, "", "");
    engine.DeleteFilesInDB("DB", true, false, "/src");
    EXPECT_EQ(engine.GetLanguageName(20550), "");
    // The three texts start out non-empty so that a change by GetEditorSettings would show: left
    // alone, they still join to "sek".
    std::string start = "s", editor = "e", keys = "k";
    EXPECT_FALSE(engine.GetEditorSettings(20550, start, editor, keys));
    EXPECT_EQ(start + editor + keys, "sek");
    EXPECT_EQ(engine.GetSourceDBName(true, false, false), "");
    EXPECT_EQ(engine.GetSourceDBLastLoaded("DB"), 0);
    EXPECT_EQ(engine.GetSourceDBLastChanged("DB"), 0);
    EXPECT_EQ(engine.GetSourceDBDescription("DB"), "");
    EXPECT_EQ(engine.SetSourceDBDescription("DB", "text"), "");
    engine.ExitApplication();
    engine.LogUse("t", "s", "d");
    EXPECT_EQ(engine.DoMakro("Name", "1", "2"), "");
}

TEST(TQZBaseFunctionsInterfaceTest, SubclassFromAPackageIsCreatedByName) {
    // Declared before the engine and therefore destroyed after it, since the code of the subclass
    // lives in this package.
    platform::Package package =
        platform::Package::open(std::string(VN_TEST_PACKAGE_DIR) + "/vn_testcorepackage.so");
    // The template arguments name the base class and the constructor parameter; the null is passed
    // on as the QObject parent.
    std::unique_ptr<TQZBaseFunctionsInterface> engine =
        platform::ClassRegistry::instance().create<TQZBaseFunctionsInterface, QObject*>(
            "TQZTestBaseFunctions", nullptr);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->GetLanguageName(20550), "Natural");
    EXPECT_EQ(engine->GetSourceDBName(true, false, true), "");
    // Destroys the engine while the package variable is still alive.
    engine.reset();
}

} // namespace
