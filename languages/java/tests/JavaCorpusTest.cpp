// The Java corpus of real sources (the JDK's java.base, below the folder that
// VELTRANE_JDK_SRC names) loaded whole through the engine: every file loads
// without failing. Prints what it produced, for the figures of a change; with
// VELTRANE_CORPUS_OBJECTS set it writes the objects and entries it found there.

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/StringList.h>

#include <tests/support/SourceLoad.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace {

std::unique_ptr<core::DataSet> query(TQZDataAccessInterface& db, const std::string& sql) {
    platform::StringList lines;
    lines.add(sql);
    return db.GetQuery(nullptr, lines, true);
}

std::string scalar(TQZDataAccessInterface& db, const std::string& sql) {
    std::unique_ptr<core::DataSet> rows = query(db, sql);
    return rows->eof() ? std::string() : rows->value(0).toString();
}

TEST(JavaCorpusTest, EveryFileLoads) {
    // A folder holding java.base, as the JDK's src.zip unpacks.
    const char* jdk = std::getenv("VELTRANE_JDK_SRC");
    const std::string corpus = jdk ? std::string(jdk) + "/java.base" : std::string();
    if (!jdk || !std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "VELTRANE_JDK_SRC names no folder with java.base";
    std::size_t expected = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(corpus)) {
        const std::string extension = file.path().extension().string();
        expected += file.is_regular_file() && extension == ".java";
    }

    testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"});
    const auto start = std::chrono::steady_clock::now();
    load.load(corpus);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    TQZDataAccessInterface& db = load.db();
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM QZFILE"), std::to_string(expected));
    const std::string failed =
        scalar(db, "SELECT COUNT(*) FROM QZFILE WHERE QZDependencyChecked = 'E'");
    EXPECT_EQ(failed, "0") << load.loadLog();
    std::cout << "files " << scalar(db, "SELECT COUNT(*) FROM QZFILE") << ", failed " << failed
              << ", objects " << scalar(db, "SELECT COUNT(*) FROM QZOBJECT") << ", entries "
              << scalar(db, "SELECT COUNT(*) FROM QZENTRY") << ", rows "
              << scalar(db, "SELECT COUNT(*) FROM QZROW") << ", words "
              << scalar(db, "SELECT COUNT(*) FROM QZWORD") << ", packages "
              << scalar(db, "SELECT COUNT(*) FROM QZPACKAGE") << ", dependencies "
              << scalar(db, "SELECT COUNT(*) FROM QZDEPENDENCIES") << ", seconds " << seconds
              << "\n";
    if (const char* out = std::getenv("VELTRANE_CORPUS_OBJECTS")) {
        std::ofstream list(out);
        std::unique_ptr<core::DataSet> entries =
            query(db, "SELECT f.QZFileName, o.QZObjectIdentifier, e.QZEntryName FROM QZENTRY e "
                      "JOIN QZFILE f ON f.QZFileID = e.QZFileID JOIN QZOBJECT o ON "
                      "o.QZFileID = e.QZFileID AND o.QZObjectID = e.QZObjectID");
        for (; !entries->eof(); entries->next())
            list << "ENTRY\t" << entries->value(0).toString() << "\t"
                 << entries->value(1).toString() << "\t" << entries->value(2).toString() << "\n";
        std::unique_ptr<core::DataSet> rows =
            query(db, "SELECT f.QZFileName, o.QZObjectName, o.QZObjectIdentifier, "
                      "o.QZObjectType FROM QZOBJECT o JOIN QZFILE f ON f.QZFileID = o.QZFileID");
        for (; !rows->eof(); rows->next())
            list << rows->value(0).toString() << "\t" << rows->value(1).toString() << "\t"
                 << rows->value(2).toString() << "\t" << rows->value(3).toString() << "\n";
    }
}

} // namespace
