#pragma once
// What the literal tests of the languages with escapes share: one source loaded
// twice through the engine, once with a literal as a program writes it and once
// with a literal of the same shape that holds no escape. Whatever the literal
// holds, the rows after it are the same source and must be typed alike, give
// the same dependency rows, and the call the source makes after it must be one.

#include <platform/Text.h>

#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

struct LiteralCase {
    const char* name;
    std::string written; // the literal's rows as a program writes them
    std::string plain;   // the same rows with a literal that holds no escape
};

// The cases of backslash escapes, alike in every language that has them; Indent
// is what a row of the source's body begins with.
inline std::vector<LiteralCase> backslashEscapeCases(const std::string& indent) {
    return {
        {"an escaped quote in a character", indent + R"(if (c == '\'') { c = 'x'; })",
         indent + R"(if (c == 'q') { c = 'x'; })"},
        {"escaped quotes in a string", indent + R"(s = "say \"hi\" now";)",
         indent + R"(s = "say hi now";)"},
        {"an escaped backslash before the closing quote", indent + R"(s = "C:\\"; c = '\\';)",
         indent + R"(s = "C:"; c = 'q';)"},
        {"an escaped backslash before an escaped quote", indent + R"(s = "\\\"";)",
         indent + R"(s = "q";)"},
        {"a quote of the other kind", indent + R"(s = "it's"; c = '"';)",
         indent + R"(s = "its"; c = 'q';)"},
        {"an empty string", indent + R"(s = ""; c = 'x';)", indent + R"(s = "q"; c = 'x';)"},
    };
}

// A source around a literal: the rows before it, the literal's rows in place of
// "@LITERAL@", and the rows after it, which call Call.
struct LiteralSource {
    std::string fileName;
    std::string text;
    std::string call;
};

// The words of the rows after the first Rows rows, in reading order: text and type.
inline std::string wordsAfter(TQZDataAccessInterface& db, std::size_t rows) {
    return query(db, "SELECT QZWord, QZWordType FROM QZWORD WHERE QZSequentialRowID > " +
                         std::to_string(rows) + " ORDER BY QZSequentialRowID, QZSequentialPosID");
}

// The dependency rows made by words of the rows after the first Rows rows: the
// word, where it points and the kind.
inline std::string dependenciesAfter(TQZDataAccessInterface& db, std::size_t rows) {
    return query(db, "SELECT w.QZWord, d.QZFileID, d.QZObjectID, d.QZEntryID, "
                     "d.QZDependencyType FROM QZDEPENDENCIES d JOIN QZWORD w ON "
                     "w.QZFileID = d.QZFromFileID AND w.QZStatementID = d.QZFromStatementID "
                     "AND w.QZWordID = d.QZFromWordID WHERE w.QZSequentialRowID > " +
                         std::to_string(rows) +
                         " ORDER BY w.QZSequentialRowID, w.QZSequentialPosID, 2, 3, 4, 5");
}

// The words of the rows from First to Last that refer to something (types above
// 100000): text and type.
inline std::string referencesIn(TQZDataAccessInterface& db, std::size_t first, std::size_t last) {
    return query(db, "SELECT QZWord, QZWordType FROM QZWORD WHERE QZWordType > 100000 AND "
                     "QZSequentialRowID BETWEEN " +
                         std::to_string(first) + " AND " + std::to_string(last) +
                         " ORDER BY QZSequentialRowID, QZSequentialPosID");
}

// Loads each case both ways and compares what the literal's rows refer to and
// what the rows after it became.
inline void expectLiteralCases(const std::string& package, const std::string& function,
                               const LiteralSource& source, const std::vector<LiteralCase>& cases) {
    const std::size_t at = source.text.find("@LITERAL@");
    ASSERT_NE(at, std::string::npos);
    const std::size_t rowsBefore =
        static_cast<std::size_t>(std::count(source.text.begin(), source.text.begin() + at, '\n'));
    struct Loaded {
        std::string references;
        std::string words;
        std::string dependencies;
        std::string log;
    };
    auto load = [&](const std::string& literal) {
        SourceLoad run({package}, {function});
        std::string text = source.text;
        text.replace(at, 9, literal);
        run.write(source.fileName, text);
        run.load();
        const std::size_t rows =
            rowsBefore + 1 +
            static_cast<std::size_t>(std::count(literal.begin(), literal.end(), '\n'));
        return Loaded{referencesIn(run.db(), rowsBefore + 1, rows), wordsAfter(run.db(), rows),
                      dependenciesAfter(run.db(), rows), run.loadLog()};
    };
    for (const LiteralCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded written = load(c.written);
        const Loaded plain = load(c.plain);
        EXPECT_EQ(written.references, plain.references);
        EXPECT_EQ(written.words, plain.words) << written.log;
        EXPECT_EQ(written.dependencies, plain.dependencies);
        // Words are stored upper-cased.
        EXPECT_NE(written.dependencies.find(platform::upperCase(source.call) + "\t"),
                  std::string::npos)
            << written.dependencies;
    }
}

} // namespace testsupport
