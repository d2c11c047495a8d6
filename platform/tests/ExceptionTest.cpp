// The prefix chain of a failure passed on through several methods.

#include <platform/Exception.h>

#include <gtest/gtest.h>

namespace {

// Throws a standard exception, so the first reraise above it has to turn a foreign type into
// platform::Exception while keeping its text.
void failDeep() {
    throw std::runtime_error("disk I/O error");
}

// reraise is given only the place, so it must be called inside a catch block, where the current
// exception can still be picked up.
void commit() {
    try {
        failDeep();
    } catch (...) {
        platform::reraise("TQZOLEucDB.Commit");
    }
}

void loadFile() {
    try {
        commit();
    } catch (...) {
        platform::reraise("TQZBaseFunctions.LoadFile");
    }
}

// The innermost method adds its prefix first and each outer one goes in front, so the message
// reads from the outermost place down to the cause.
TEST(ExceptionTest, EachPassingMethodPrefixesItsPlace) {
    try {
        loadFile();
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), "TQZBaseFunctions.LoadFile: TQZOLEucDB.Commit: disk I/O error");
    }
}

TEST(ExceptionTest, ForeignThrowReadsAsUnknownFailure) {
    try {
        try {
            // An int carries no text, so a fixed phrase takes the place of the cause.
            throw 42;
        } catch (...) {
            platform::reraise("TQZMain.Start");
        }
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), "TQZMain.Start: Unknown failure");
    }
}

} // namespace
