// Loading packages by path, their descriptions, and classes made by name from
// them through the registry, gone again once the package is unloaded.

#include <platform/ClassRegistry.h>
#include <platform/Exception.h>
#include <platform/Package.h>

#include "TestShape.h"

#include <gtest/gtest.h>

namespace {

// Opens small shared libraries by path and watches what that does to the one process-wide class
// registry. Opening a package makes its classes creatable by name. Unloading it, by scope or by
// unload(), takes them out again. Objects made from a package run code inside its library, so each
// test destroys them before the package goes.
std::string testPackage(const std::string& name) {
    return std::string(VN_TEST_PACKAGE_DIR) + "/" + name + ".so";
}

platform::ClassRegistry& registry() {
    return platform::ClassRegistry::instance();
}

TEST(PackageTest, CreatesAClassByNameUntilThePackageIsUnloaded) {
    {
        platform::Package package = platform::Package::open(testPackage("vn_testpackage_a"));
        EXPECT_EQ(package.description(), "TestDescriptionA");
        ASSERT_TRUE(registry().contains("TTestCircle"));
        // Declared after package, so it is destroyed first, while the library that holds its
        // destructor is still loaded.
        std::unique_ptr<TestShape> shape = registry().create<TestShape, int>("TTestCircle", 7);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->describe(), "circle 7");
    }
    EXPECT_FALSE(registry().contains("TTestCircle"));
    // Creating an unknown name answers null and does not throw, so callers have to check the
    // result.
    EXPECT_EQ((registry().create<TestShape, int>("TTestCircle", 7)), nullptr);
}

TEST(PackageTest, TheVersionOfALoadedPackageIsReadWithoutLoadingAnyOther) {
    std::string path = testPackage("vn_testpackage_a");
    EXPECT_EQ(platform::loadedPackageVersion(path), std::nullopt);
    {
        platform::Package package = platform::Package::open(path);
        EXPECT_EQ(package.version(), "7.5");
        EXPECT_EQ(platform::loadedPackageVersion(path), std::optional<std::string>("7.5"));
    }
    EXPECT_EQ(platform::loadedPackageVersion(path), std::nullopt);
    // A query that loaded the library to read its version would have registered TTestCircle again
    // as a side effect.
    EXPECT_FALSE(registry().contains("TTestCircle"));
}

TEST(PackageTest, PackageWithoutDescriptionAnswersEmpty) {
    platform::Package package = platform::Package::open(testPackage("vn_testpackage_b"));
    EXPECT_EQ(package.description(), "");
    std::unique_ptr<TestShape> shape = registry().create<TestShape>("TTestSquare");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->describe(), "square");
    // The object must go before unload(), since its virtual functions and destructor live in the
    // library.
    shape.reset();
    package.unload();
    EXPECT_FALSE(package.isLoaded());
    EXPECT_FALSE(registry().contains("TTestSquare"));
}

TEST(PackageTest, MovedPackageStaysLoadedOnce) {
    platform::Package first = platform::Package::open(testPackage("vn_testpackage_b"));
    platform::Package second = std::move(first);
    // Moving hands over the one hold on the library. The source reports not loaded, and its later
    // destruction must not unload what second holds.
    EXPECT_FALSE(first.isLoaded());
    EXPECT_TRUE(second.isLoaded());
    EXPECT_TRUE(registry().contains("TTestSquare"));
}

TEST(PackageTest, MissingFileIsAnErrorNamingThePath) {
    std::string path = testPackage("no_such_package");
    try {
        platform::Package::open(path);
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_NE(e.message().find("Cannot load package \"" + path + "\""), std::string::npos)
            << e.message();
    }
}

TEST(PackageTest, SecondPackageWithATakenClassNameIsRefusedAndUnloaded) {
    platform::Package a = platform::Package::open(testPackage("vn_testpackage_a"));
    try {
        // Package C registers TTestCircle too, so the open itself has to throw and name the class.
        platform::Package::open(testPackage("vn_testpackage_c"));
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_NE(e.message().find("TTestCircle"), std::string::npos) << e.message();
    }
    // The class of the first package is still the one registered.
    std::unique_ptr<TestShape> shape = registry().create<TestShape, int>("TTestCircle", 2);
    ASSERT_NE(shape, nullptr);
    // An answer of "other circle" would mean that the refused package had replaced the factory of
    // the first one.
    EXPECT_EQ(shape->describe(), "circle 2");
}

} // namespace
