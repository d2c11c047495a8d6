// The Java corpus of real sources (the JDK's java.base, below the folder that
// VELTRANE_JDK_SRC names) loaded whole through the engine: every file loads
// without failing. Prints what it produced, for the figures of a change; with
// VELTRANE_CORPUS_OBJECTS set it writes the objects and entries it found there.
// The files that escape a quote are loaded once more on their own and every
// row is checked against a reading of the language's own literal rules.

#include <tests/support/CorpusLoad.h>
#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>
#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder that holds java.base; empty when the corpus is not there.
std::string javaBase() {
    const char* jdk = std::getenv("VELTRANE_JDK_SRC");
    if (!jdk || !*jdk)
        return {};
    const std::string corpus = std::string(jdk) + "/java.base";
    return fs::is_directory(corpus) ? corpus : std::string();
}

TEST(JavaCorpusTest, EveryFileLoads) {
    const std::string corpus = javaBase();
    if (corpus.empty())
        GTEST_SKIP() << "no java.base below VELTRANE_JDK_SRC";
    testsupport::expectCorpusLoads(corpus, {".java"}, "QZLIB0370.so", "LangDef_Java", true);
}

// Where a row of source begins, read by the language's rules for comments,
// strings, characters and text blocks.
enum class RowStart { Code, Comment, Literal };

// One entry a line, the first for line 1; lines end as the loader ends them.
std::vector<RowStart> rowStarts(const std::string& text) {
    std::vector<RowStart> starts;
    enum class State { Code, BlockComment, TextBlock } state = State::Code;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        const std::size_t first = line.find_first_not_of(" \t\f");
        if (state == State::BlockComment)
            starts.push_back(RowStart::Comment);
        else if (state == State::TextBlock)
            starts.push_back(RowStart::Literal);
        else if (first != std::string::npos && line.compare(first, 1, "/") == 0 &&
                 (line.compare(first, 2, "//") == 0 || line.compare(first, 2, "/*") == 0))
            starts.push_back(RowStart::Comment);
        else if (first != std::string::npos && (line[first] == '"' || line[first] == '\''))
            starts.push_back(RowStart::Literal);
        else
            starts.push_back(RowStart::Code);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const std::string_view rest = std::string_view(line).substr(i);
            if (state == State::BlockComment) {
                if (rest.starts_with("*/")) {
                    state = State::Code;
                    ++i;
                }
            } else if (state == State::TextBlock) {
                if (rest.starts_with("\\"))
                    ++i;
                else if (rest.starts_with("\"\"\"")) {
                    state = State::Code;
                    i += 2;
                }
            } else if (rest.starts_with("//")) {
                break;
            } else if (rest.starts_with("/*")) {
                state = State::BlockComment;
                ++i;
            } else if (rest.starts_with("\"\"\"")) {
                state = State::TextBlock;
                i += 2;
            } else if (rest.front() == '"' || rest.front() == '\'') {
                // A string or character ends on its row, at its unescaped delimiter.
                const char delimiter = rest.front();
                for (++i; i < line.size() && line[i] != delimiter; ++i) {
                    if (line[i] == '\\')
                        ++i;
                }
            }
        }
        if (end == text.size())
            break;
        at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return starts;
}

TEST(JavaCorpusTest, RowsAfterEscapedQuotesAreCodeAndCommentsAgain) {
    const std::string corpus = javaBase();
    if (corpus.empty())
        GTEST_SKIP() << "no java.base below VELTRANE_JDK_SRC";
    testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"});
    std::map<std::string, std::vector<RowStart>> files; // name in the load -> its rows
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".java")
            continue;
        const std::string text = testsupport::TempFolder::readFile(entry.path().string());
        if (text.find("'\\''") == std::string::npos && text.find("\\\"") == std::string::npos)
            continue;
        const std::string name = fs::relative(entry.path(), corpus).generic_string();
        load.write(name, text);
        files[load.folder() + "/" + name] = rowStarts(text);
    }
    ASSERT_GT(files.size(), 100u);
    load.load();
    TQZDataAccessInterface& db = load.db();
    testsupport::expectEveryFileLoaded(load, files.size());

    // The first word of every row that holds one.
    std::unique_ptr<core::DataSet> rows = testsupport::select(
        db, "SELECT f.QZDirectory || '/' || f.QZFileName, w.QZSequentialRowID, w.QZWord, "
            "w.QZWordType FROM QZWORD w JOIN (SELECT QZFileID, QZSequentialRowID, "
            "MIN(QZSequentialPosID) AS p FROM QZWORD GROUP BY QZFileID, QZSequentialRowID) m "
            "ON m.QZFileID = w.QZFileID AND m.QZSequentialRowID = w.QZSequentialRowID AND "
            "m.p = w.QZSequentialPosID JOIN QZFILE f ON f.QZFileID = w.QZFileID");
    std::size_t checked = 0, wrong = 0;
    for (; !rows->eof(); rows->next()) {
        const std::string file = rows->value(0).toString();
        const auto row = static_cast<std::size_t>(rows->value(1).toInt64());
        const std::int64_t type = rows->value(3).toInt64();
        const std::vector<RowStart>& starts = files.at(file);
        ASSERT_LE(row, starts.size()) << file;
        const RowStart start = starts[row - 1];
        const bool right = start == RowStart::Comment   ? type == 402
                           : start == RowStart::Literal ? type == 400
                                                        : type != 400 && type != 402;
        ++checked;
        if (!right && ++wrong <= 20)
            ADD_FAILURE() << file << ":" << row << " begins with " << rows->value(2).toString()
                          << " of type " << type;
    }
    EXPECT_EQ(wrong, 0u) << "of " << checked << " rows";
    // No row lies in two items.
    EXPECT_EQ(testsupport::query(db, "SELECT QZFileID, QZSequentialRowID FROM QZWORD GROUP BY "
                                     "QZFileID, QZSequentialRowID HAVING COUNT(DISTINCT "
                                     "QZObjectID * 1000000 + QZEntryID) > 1 LIMIT 10"),
              "");
}

} // namespace
