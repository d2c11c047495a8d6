/*
 * Runs one corpus through a single SourceLoad and lets the database it filled answer everything
 * afterwards: the pass or fail checks, the printed figures and the optional list. The number of
 * files found on disk is the yardstick for the number of file rows the load must leave.
 */
#pragma once
// What the corpus tests of the language plug-ins share: a folder of real
// sources loaded whole through the engine, every file loaded without failing,
// the figures printed for the record of a change, and with
// VELTRANE_CORPUS_OBJECTS set the objects (and, when asked, the entries) it
// found written there.

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <string>

namespace testsupport {

inline void expectCorpusLoads(const std::string& corpus, const std::set<std::string>& extensions,
                              const std::string& packageFile, const std::string& className,
                              bool listEntries) {
    // Extensions are matched exactly as std::filesystem gives them, with the leading dot and in
    // the case on disk: ".java" counts A.java, while "java" counts nothing.
    const std::size_t expected = filesWithExtensions(corpus, extensions);

    SourceLoad load({packageFile}, {className});
    // The clock spans only the load itself, so setting up SourceLoad and the queries below do not
    // count in the seconds.
    const auto start = std::chrono::steady_clock::now();
    load.load(corpus);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    TQZDataAccessInterface& db = load.db();
    // These checks are non-fatal, so the figures and the list still come out when files failed.
    const std::string failed = expectEveryFileLoaded(load, expected);
    std::cout << "files " << scalar(db, "SELECT COUNT(*) FROM QZFILE") << ", failed " << failed
              << ", objects " << scalar(db, "SELECT COUNT(*) FROM QZOBJECT") << ", entries "
              << scalar(db, "SELECT COUNT(*) FROM QZENTRY") << ", rows "
              << scalar(db, "SELECT COUNT(*) FROM QZROW") << ", words "
              << scalar(db, "SELECT COUNT(*) FROM QZWORD") << ", packages "
              << scalar(db, "SELECT COUNT(*) FROM QZPACKAGE") << ", dependencies "
              << scalar(db, "SELECT COUNT(*) FROM QZDEPENDENCIES") << ", seconds " << seconds
              << "\n";
    // Opening the file truncates it, so it holds the list of the latest call only.
    if (const char* out = std::getenv("VELTRANE_CORPUS_OBJECTS")) {
        std::ofstream list(out);
        if (listEntries) {
            // Objects are matched by file ID and object ID together. Without an ORDER BY the row
            // order is not fixed, so sort two lists before comparing them.
            std::unique_ptr<core::DataSet> entries = select(
                db, "SELECT f.QZFileName, o.QZObjectIdentifier, e.QZEntryName FROM QZENTRY e "
                    "JOIN QZFILE f ON f.QZFileID = e.QZFileID JOIN QZOBJECT o ON "
                    "o.QZFileID = e.QZFileID AND o.QZObjectID = e.QZObjectID");
            for (; !entries->eof(); entries->next())
                list << "ENTRY\t" << entries->value(0).toString() << "\t"
                     << entries->value(1).toString() << "\t" << entries->value(2).toString()
                     << "\n";
        }
        // Object lines have four fields, as entry lines do; only the leading "ENTRY" tells the two
        // apart.
        std::unique_ptr<core::DataSet> rows =
            select(db, "SELECT f.QZFileName, o.QZObjectName, o.QZObjectIdentifier, "
                       "o.QZObjectType FROM QZOBJECT o JOIN QZFILE f ON f.QZFileID = o.QZFileID");
        for (; !rows->eof(); rows->next())
            list << rows->value(0).toString() << "\t" << rows->value(1).toString() << "\t"
                 << rows->value(2).toString() << "\t" << rows->value(3).toString() << "\n";
    }
}

} // namespace testsupport
