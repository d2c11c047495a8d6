// Object information on a source database filled by a real load of a small Java
// tree through the engine: the class's entries, its callers and what it calls.

#include <workbench/TQZObjectInformation.h>

#include <engine/TQZBaseFunctions.h>

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/StringList.h>

#include <tests/support/Screenshot.h>
#include <tests/support/SourceLoad.h>

#include <QImage>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The file and object of the object named Name.
std::pair<std::int32_t, std::int32_t> objectNamed(TQZDataAccessInterface& db,
                                                  const std::string& name) {
    // Only the column is upper-cased, not the argument, so callers must pass the name in upper
    // case: "ALPHA" finds the class stored for Alpha, "Alpha" would find nothing. The name goes
    // into the SQL text as it is, so it must not hold a quote.
    platform::StringList sql;
    sql.add("SELECT QZFileID, QZObjectID FROM QZOBJECT WHERE UPPER(QZObjectName) = '" + name + "'");
    std::unique_ptr<core::DataSet> rows = db.GetQuery(nullptr, sql, false);
    // No result set and an empty one both end as {0, 0}; the test takes a file identifier of 0 as
    // not found. With several matches the first row wins.
    if (!rows || rows->eof())
        return {0, 0};
    return {rows->value(0).toInt32(), rows->value(1).toInt32()};
}

// The texts of the nodes directly below the first root, in tree order and without the root's own
// text. The tree must have a root, since topLevelItem(0) is null on an empty one.
std::vector<std::string> children(QTreeWidget* tree) {
    std::vector<std::string> texts;
    for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i)
        texts.push_back(tree->topLevelItem(0)->child(i)->text(0).toStdString());
    return texts;
}

// Gamma uses Alpha and Alpha uses Beta, so Alpha stands in the middle of a chain with exactly one
// caller and one callee. Its two methods, run and stop, are the two entries expected below.
TEST(ObjectInformationLoadTest, AClassOfALoadedJavaTreeWithItsEntriesCallersAndCallees) {
    testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"});
    load.setExtensions("Java", ".java;");
    load.write("shop/Alpha.java", "package shop;\n"
                                  "\n"
                                  "// Alpha hands the work on.\n"
                                  "public class Alpha {\n"
                                  "    public void run() {\n"
                                  "        Beta b = new Beta();\n"
                                  "        b.work();\n"
                                  "    }\n"
                                  "    public void stop() {\n"
                                  "    }\n"
                                  "}\n");
    load.write("shop/Beta.java", "package shop;\n"
                                 "\n"
                                 "public class Beta {\n"
                                 "    public void work() {\n"
                                 "    }\n"
                                 "}\n");
    load.write("shop/Gamma.java", "package shop;\n"
                                  "\n"
                                  "public class Gamma {\n"
                                  "    void go() {\n"
                                  "        Alpha a = new Alpha();\n"
                                  "        a.run();\n"
                                  "    }\n"
                                  "}\n");
    load.load();
    TQZDataAccessInterface& db = load.db();
    const auto alpha = objectNamed(db, "ALPHA");
    const auto beta = objectNamed(db, "BETA");
    const auto gamma = objectNamed(db, "GAMMA");
    // The load must have stored all three classes before anything else makes sense; if one is
    // absent the test stops here and prints the load log.
    ASSERT_NE(alpha.first, 0) << load.loadLog();
    ASSERT_NE(beta.first, 0) << load.loadLog();
    ASSERT_NE(gamma.first, 0) << load.loadLog();
    // The uses the resolution finds, written here as well: a repeat is shown once.
    db.QZDEPENDENCIES_Append(beta.first, beta.second, 0, 0, 0, 0, 0, 0, 0, 0, alpha.first,
                             alpha.second, 1000, 0, 0, 0, 0, 0, 1, 0);
    // The used object comes first and its user in the eleventh and twelfth arguments: the row
    // above says that Alpha uses Beta, this one that Gamma uses Alpha. Swapping the pairs would
    // swap the two trees.
    db.QZDEPENDENCIES_Append(alpha.first, alpha.second, 0, 0, 0, 0, 0, 0, 0, 0, gamma.first,
                             gamma.second, 1000, 0, 0, 0, 0, 0, 1, 0);
    db.Commit(true, false);

    // Both identifiers are 0, so the dialog has to search by name, and the lower-case spelling has
    // to find the class all the same.
    TQZObjectInformation dialog(nullptr, &load.engine(), "Main", "alpha", 0, 0);
    ASSERT_TRUE(dialog.found());
    // With start position 0, rfind can match only at the front, so a result of 0 means "starts
    // with".
    EXPECT_EQ(dialog.windowTitle().toStdString().rfind("Object Information for ", 0), 0u);
    EXPECT_EQ(dialog.fileID(), alpha.first);
    EXPECT_EQ(dialog.objectID(), alpha.second);
    EXPECT_EQ(dialog.NoOfEntrys, 2);
    EXPECT_EQ(dialog.tbNoOfEntrysOrFields->text(), "2");
    EXPECT_TRUE(dialog.tbLoadFrom->text().endsWith("Alpha.java"));
    EXPECT_FALSE(dialog.tbLoadTime->text().isEmpty());
    EXPECT_EQ(dialog.tbPartOf->text(), "APP");
    EXPECT_EQ(dialog.tbSystem->text(), "SYS");
    // The size is asserted, not just expected, because the next line indexes the first element.
    // Just the part up to the bracket is compared, which leaves the type text open.
    ASSERT_EQ(children(dialog.tvBottomUp).size(), 1u);
    EXPECT_EQ(children(dialog.tvBottomUp)[0].rfind("GAMMA [", 0), 0u)
        << children(dialog.tvBottomUp)[0];
    ASSERT_EQ(children(dialog.tvTopDown).size(), 1u);
    EXPECT_EQ(children(dialog.tvTopDown)[0].rfind("BETA [", 0), 0u)
        << children(dialog.tvTopDown)[0];

    dialog.show();
    const QImage picture = dialog.grab().toImage();
    ASSERT_TRUE(picture.save(
        QString::fromStdString(testsupport::screenshotFile("TQZObjectInformation-java.png"))));
    // Lower limits only, so a layout that needs more room still passes.
    EXPECT_GE(picture.width(), 649);
    EXPECT_GE(picture.height(), 736);
}

} // namespace
