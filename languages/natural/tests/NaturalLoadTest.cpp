// NATURAL sources loaded through the engine into a real source database.

#include <tests/support/SourceLoad.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(NaturalLoadTest, AProgramLoadsIntoOneObjectWithItsRowsAndWords) {
    testsupport::SourceLoad load({"QZLIB0550.so"}, {"LangDef_Natural"});
    load.write("HELLO.nat", "DEFINE DATA LOCAL\n1 #A (A10)\nEND-DEFINE\n"
                            "MOVE 'X' TO #A\nWRITE #A\nEND\n");
    load.load();
    std::string dump = load.dump({"QZFILE", "QZOBJECT", "QZROW"});
    EXPECT_NE(dump.find("HELLO.nat\t"), std::string::npos) << dump;
    EXPECT_NE(dump.find("MOVE 'X' TO #A"), std::string::npos) << dump;
    std::string objects = load.dump({"QZOBJECT"});
    EXPECT_EQ(std::count(objects.begin(), objects.end(), '\n'), 3) << objects;
}

} // namespace
