// Java calls that the compiler binds and the resolution must reach: small
// classes loaded through the engine into a SQLite source database, and the
// dependency rows written from one of their files, each with the word it comes
// from and the object and entry it leads to.

#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The rows from File, a line each: statement/word, the word, the target's file,
// object and entry name, the dependency type.
std::string rowsFrom(testsupport::SourceLoad& load, const std::string& file) {
    return testsupport::query(
        load.db(),
        "SELECT d.QZFromStatementID || '/' || d.QZFromWordID, w.QZWord, t.QZFileName, "
        "o.QZObjectName, COALESCE(e.QZEntryName, ''), d.QZDependencyType FROM QZDEPENDENCIES d "
        "JOIN QZFILE f ON f.QZFileID = d.QZFromFileID "
        "JOIN QZFILE t ON t.QZFileID = d.QZFileID "
        "JOIN QZWORD w ON w.QZFileID = d.QZFromFileID AND w.QZObjectID = d.QZFromObjectID AND "
        "w.QZEntryID = d.QZFromEntryID AND w.QZStatementID = d.QZFromStatementID AND "
        "w.QZWordID = d.QZFromWordID "
        "JOIN QZOBJECT o ON o.QZFileID = d.QZFileID AND o.QZObjectID = d.QZObjectID "
        "LEFT JOIN QZENTRY e ON e.QZFileID = d.QZFileID AND e.QZObjectID = d.QZObjectID AND "
        "e.QZEntryID = d.QZEntryID "
        "WHERE f.QZFileName = '" +
            file + "' ORDER BY d.QZFromStatementID, d.QZFromWordID, d.QZFileID, d.QZObjectID, "
                   "d.QZEntryID");
}

std::unique_ptr<testsupport::SourceLoad> javaLoad() {
    return std::make_unique<testsupport::SourceLoad>(std::vector<std::string>{"QZLIB0370.so"},
                                                     std::vector<std::string>{"LangDef_Java"});
}

// A class with a nested Item of its own around the rows of a method body.
std::string shopWith(const std::string& body) {
    return "package q;\n"
           "public class Shop {\n"
           "    static class Item {\n"
           "        Item() {\n"
           "        }\n"
           "    }\n"
           "    Object fill() {\n" +
           body +
           "    }\n"
           "}\n";
}

TEST(JavaCallsTest, AQualifiedNestedClassConstructedIsTheQualifiersOwn) {
    auto load = javaLoad();
    load->write("q/Depot.java", "package q;\n"
                                "public class Depot {\n"
                                "    public static class Item {\n"
                                "        public Item(String name, int count) {\n"
                                "        }\n"
                                "    }\n"
                                "}\n");
    load->write("q/Shop.java", shopWith("        Object a = new Depot.Item(\"a\", 2);\n"
                                        "        Object b = new Depot.Item(\"b\",\n"
                                        "            3);\n"
                                        "        return new Depot.Item(\"c\", 4) { };\n"));
    load->load();
    // The qualifier leads to its class, the constructor to the nested class's
    // constructor, also with its arguments over two rows; nothing leads to
    // Shop's own Item.
    EXPECT_EQ(rowsFrom(*load, "Shop.java"),
              "8000/5000\tDEPOT\tDepot.java\tDEPOT\t\t100003\n"
              "8000/7000\tITEM\tDepot.java\tDEPOT.ITEM\tITEM\t100002\n"
              "9000/5000\tDEPOT\tDepot.java\tDEPOT\t\t100003\n"
              "9000/7000\tITEM\tDepot.java\tDEPOT.ITEM\tITEM\t100002\n"
              "11000/3000\tDEPOT\tDepot.java\tDEPOT\t\t100003\n"
              "11000/5000\tITEM\tDepot.java\tDEPOT.ITEM\tITEM\t100002\n");
}

TEST(JavaCallsTest, APackageQualifiedClassConstructedIsATopLevelOne) {
    auto load = javaLoad();
    load->write("q/Item.java", "package q;\n"
                               "public class Item {\n"
                               "    public Item() {\n"
                               "    }\n"
                               "}\n");
    load->write("q/Shop.java", shopWith("        return new q.Item();\n"));
    load->load();
    EXPECT_EQ(rowsFrom(*load, "Shop.java"), "8000/5000\tITEM\tItem.java\tITEM\tITEM\t100002\n");
}

} // namespace
