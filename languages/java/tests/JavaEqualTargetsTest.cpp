// A call with several targets of equal rank, loaded into SQLite and into a
// private PostgreSQL server: the target chosen must not follow the order in
// which a database happens to keep the candidate rows. The entries are written
// back in reverse order between two resolutions, which turns around the order
// of SQLite's row numbers and of PostgreSQL's heap alike.

#include <tests/support/LanguageLoad.h>
#include <tests/support/PostgresEnvironment.h>
#include <tests/support/PostgresServer.h>
#include <tests/support/SourceLoad.h>

#include <core/TQZDataAccessInterface.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] ::testing::Environment* const kPostgresEnvironment =
    ::testing::AddGlobalTestEnvironment(new testsupport::PostgresEnvironment);

// ConcNode has no count() of its own: every count() of the file is a target of
// the same rank.
const char* const kNodes = R"(package q;

public class Nodes {
    static class EmptyNode {
        public long count() {
            return 0;
        }
    }

    static class ArrayNode {
        public long count() {
            return 1;
        }
    }

    static class ConcNode {
        long size() {
            return count();
        }
    }
}
)";

const char* const kDependencies =
    "SELECT QZFromObjectID, QZFromEntryID, QZFromStatementID, QZFromWordID, QZObjectID, "
    "QZEntryID, QZDependencyType FROM QZDEPENDENCIES ORDER BY 1, 2, 3, 4, 5, 6";

struct Entry {
    std::int32_t file, object, entry, language;
    std::string name, identifier, resultType;
    std::int32_t scope;
    std::string parameterTypes;
};

// Deletes the entries of the database and appends them again, the last first.
void reverseEntries(TQZDataAccessInterface& db) {
    const std::int32_t t = db.GetTable("QZENTRY");
    auto text = [&](const char* field) {
        return db.GetFieldValue(t, db.GetField(t, field)).toString();
    };
    auto number = [&](const char* field) {
        return db.GetFieldValue(t, db.GetField(t, field)).toInt32();
    };
    std::vector<Entry> entries;
    if (db.SelectBegin(t, "QZFileID > 0 ORDER BY QZFileID, QZObjectID, QZEntryID"))
        do
            entries.push_back({number("QZFileID"), number("QZObjectID"), number("QZEntryID"),
                               number("QZLanguageID"), text("QZEntryName"),
                               text("QZObjectIdentifier"), text("QZEntryResultType"),
                               number("QZScope"), text("QZParameterTypes")});
        while (db.SelectNext(t));
    ASSERT_GE(entries.size(), 3u);
    db.Delete(t, "QZFileID > 0", false);
    db.Commit(true, false);
    std::reverse(entries.begin(), entries.end());
    for (const Entry& e : entries)
        db.QZENTRY_Append(e.file, e.object, e.entry, e.language, e.name, e.identifier, e.resultType,
                          e.scope, e.parameterTypes);
    db.Commit(true, false);
}

// Undoes what the resolution wrote: its rows, and the object it names in each
// call word (an unqualified call has none before), and marks every file to
// resolve again.
void toResolveAgain(TQZDataAccessInterface& db) {
    db.Delete(db.GetTable("QZDEPENDENCIES"), "QZFromFileID > 0", false);
    const std::int32_t words = db.GetTable("QZWORD");
    const std::int32_t identifier = db.GetField(words, "QZObjectIdentifier");
    if (db.SelectBegin(words, "QZWordType = 100002"))
        do
            db.SetFieldValue(words, identifier, platform::Variant(std::string()));
        while (db.SelectNext(words));
    const std::int32_t files = db.GetTable("QZFILE");
    const std::int32_t checked = db.GetField(files, "QZDependencyChecked");
    std::vector<std::int32_t> ids;
    if (db.SelectBegin(files, "QZFileID > 0"))
        do
            ids.push_back(db.GetFieldValue(files, db.GetField(files, "QZFileID")).toInt32());
        while (db.SelectNext(files));
    for (std::int32_t id : ids)
        if (db.SelectBegin(files, "QZFileID = " + std::to_string(id)))
            db.SetFieldValue(files, checked, platform::Variant(std::string("N")));
    db.Commit(true, false);
}

class JavaEqualTargetsTest : public ::testing::TestWithParam<std::string> {
protected:
    std::unique_ptr<testsupport::SourceLoad> newLoad() {
        if (GetParam() == "SQLite")
            return std::make_unique<testsupport::SourceLoad>(
                std::vector<std::string>{"QZLIB0370.so"}, std::vector<std::string>{"LangDef_Java"});
        testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
        return std::make_unique<testsupport::SourceLoad>(
            std::vector<std::string>{"QZLIB0370.so"}, std::vector<std::string>{"LangDef_Java"},
            server.socketConnectionString(server.createDatabase("ties")));
    }
};

TEST_P(JavaEqualTargetsTest, TheFirstTargetDeclaredIsChosenWhereverItsRowIsKept) {
    std::unique_ptr<testsupport::SourceLoad> load = newLoad();
    load->write("q/Nodes.java", kNodes);
    load->load();
    // The call in ConcNode.size reaches EmptyNode.count, the first count() declared.
    const std::string first = testsupport::query(load->db(), kDependencies);
    EXPECT_EQ(first, "4000\t3000\t15000\t2000\t2000\t1000\t100002\n");

    reverseEntries(load->db());
    toResolveAgain(load->db());
    load->loadFolders();
    EXPECT_EQ(testsupport::query(load->db(), kDependencies), first);
}

// A reload resolves the edited file and its callers again in a run that adds
// and changes rows while it reads them: it must give the rows of a clean load.
TEST_P(JavaEqualTargetsTest, AReloadOfAnEditedFileGivesTheRowsOfACleanLoad) {
    const std::string latch = "package q;\n\npublic class Latch {\n    long getCount() {\n"
                              "        return 0;\n    }\n}\n";
    const std::string renamed = "package q;\n\npublic class Latch {\n    long currentCount() {\n"
                                "        return 0;\n    }\n    long getCount() {\n"
                                "        return currentCount();\n    }\n}\n";
    const std::string waiter = "package q;\n\npublic class Waiter {\n    long n(Latch latch) {\n"
                               "        return latch.getCount();\n    }\n}\n";
    const char* const words =
        "SELECT QZFileID, QZStatementID, QZWordID, QZWord, QZObjectIdentifier FROM QZWORD "
        "WHERE QZWordType > 100000 ORDER BY 1, 2, 3";
    std::unique_ptr<testsupport::SourceLoad> reloaded = newLoad();
    reloaded->write("q/Latch.java", latch);
    reloaded->write("q/Waiter.java", waiter);
    reloaded->load();
    const std::string before = testsupport::query(reloaded->db(), kDependencies);
    reloaded->write("q/Latch.java", renamed);
    const std::string path = reloaded->folder() + "/q/Latch.java";
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                               std::chrono::seconds(5));
    reloaded->loadFolders();

    std::unique_ptr<testsupport::SourceLoad> clean = newLoad();
    clean->write("q/Latch.java", renamed);
    clean->write("q/Waiter.java", waiter);
    clean->load();
    const std::string after = testsupport::query(clean->db(), kDependencies);
    EXPECT_NE(after, before);
    EXPECT_EQ(testsupport::query(reloaded->db(), kDependencies), after);
    EXPECT_EQ(testsupport::query(reloaded->db(), words), testsupport::query(clean->db(), words));
}

INSTANTIATE_TEST_SUITE_P(Backends, JavaEqualTargetsTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

} // namespace
