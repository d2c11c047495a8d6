#pragma once
// What the load tests of the language plug-ins share: queries over the source
// database a load filled, the checks of a file that became one object, the
// golden case folders, and the count of a corpus's files.

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/StringList.h>

#include <tests/support/SourceLoad.h>
#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

inline std::unique_ptr<core::DataSet> select(TQZDataAccessInterface& db, const std::string& sql) {
    platform::StringList lines;
    lines.add(sql);
    return db.GetQuery(nullptr, lines, true);
}

// The rows of one query, a line a row, values separated by TAB.
inline std::string query(TQZDataAccessInterface& db, const std::string& sql) {
    std::unique_ptr<core::DataSet> rows = select(db, sql);
    std::string text;
    for (; !rows->eof(); rows->next()) {
        for (std::int32_t i = 0; i < rows->fieldCount(); ++i)
            text += (i ? "\t" : "") + rows->value(i).toString();
        text += "\n";
    }
    return text;
}

// The first value of the first row; empty when there is no row.
inline std::string scalar(TQZDataAccessInterface& db, const std::string& sql) {
    std::unique_ptr<core::DataSet> rows = select(db, sql);
    return rows->eof() ? std::string() : rows->value(0).toString();
}

// The one file of the load loaded, and became this object (name, identifier,
// type and icon) with these entries (ID, name, identifier), TAB-separated.
inline void expectOneObject(SourceLoad& load, const std::string& object,
                            const std::string& entries) {
    TQZDataAccessInterface& db = load.db();
    EXPECT_EQ(query(db, "SELECT COUNT(*) FROM QZFILE WHERE QZDependencyChecked <> 'E'"), "1\n")
        << load.loadLog();
    EXPECT_EQ(query(db, "SELECT QZObjectName, QZObjectIdentifier, QZObjectType, QZIcon "
                        "FROM QZOBJECT"),
              object);
    EXPECT_EQ(query(db, "SELECT QZEntryID, QZEntryName, QZObjectIdentifier FROM QZENTRY "
                        "ORDER BY QZEntryID"),
              entries);
}

// Every subfolder of Folder is one case: its files but "expected.txt" and
// "README" are loaded together, and the dump must match its "expected.txt".
// Prepare runs on each load before its files are written.
inline void expectGoldenCases(const std::string& Folder, const std::vector<std::string>& Packages,
                              const std::vector<std::string>& Functions,
                              const std::function<void(SourceLoad&)>& Prepare = {}) {
    ASSERT_TRUE(std::filesystem::is_directory(Folder));
    int cases = 0;
    for (const auto& folder : std::filesystem::directory_iterator(Folder)) {
        if (!folder.is_directory())
            continue;
        ++cases;
        SCOPED_TRACE(folder.path().filename().string());
        SourceLoad load(Packages, Functions);
        if (Prepare)
            Prepare(load);
        for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = file.path().filename().string();
            if (name != "expected.txt" && name != "README")
                load.write(name, TempFolder::readFile(file.path().string()));
        }
        load.load();
        EXPECT_TRUE(matchesGolden(load.dump(), (folder.path() / "expected.txt").string()));
    }
    EXPECT_GT(cases, 0);
}

// The regular files anywhere below Folder whose extension is one of these.
inline std::size_t filesWithExtensions(const std::string& Folder,
                                       const std::set<std::string>& Extensions) {
    std::size_t count = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(Folder))
        count += file.is_regular_file() && Extensions.count(file.path().extension()) ? 1 : 0;
    return count;
}

// The load read Expected files and none failed; the count of failed files.
inline std::string expectEveryFileLoaded(SourceLoad& load, std::size_t Expected) {
    TQZDataAccessInterface& db = load.db();
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM QZFILE"), std::to_string(Expected));
    std::string failed = scalar(db, "SELECT COUNT(*) FROM QZFILE WHERE QZDependencyChecked = 'E'");
    EXPECT_EQ(failed, "0") << load.loadLog();
    return failed;
}

// The data-flow links a load wrote, "statement/word<-statement/word" a line in
// key order; a link written twice stands twice.
inline std::string dataFlowLinks(TQZDataAccessInterface& db) {
    return query(db, "SELECT QZStatementID || '/' || QZWordID || '<-' || QZFromStatementID || "
                     "'/' || QZFromWordID FROM QZDATAFLOW ORDER BY QZFileID, QZStatementID, "
                     "QZWordID, QZFromStatementID, QZFromWordID");
}

// Loads one source file of a language and expects its data-flow links.
inline void expectDataFlowLinks(const std::string& Package, const std::string& Function,
                                const std::string& File, const std::string& Text,
                                const std::string& Links) {
    SourceLoad load({Package}, {Function});
    load.write(File, Text);
    load.load();
    EXPECT_EQ(dataFlowLinks(load.db()), Links) << load.loadLog();
}

} // namespace testsupport
