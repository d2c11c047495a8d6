// The editor hand-over of a result row over real code: a folder of the C#
// corpus loaded through the engine, a search in the query window that finds a
// statement, its row's "Editor" command, and the line the test editor is
// started at checked against what grep finds in the file.

#include "EditorFixture.h"

#include <core/TQZItems.h>

#include <query/TQZQuery.h>
#include <query/tests/AnyWordSearch.h>

#include <platform/Text.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QItemSelectionModel>
#include <QProcess>
#include <QStringList>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The numbers of the lines of File that hold Text, as "grep -n -F" prints them.
std::vector<int> grepLines(const std::string& File, const std::string& Text) {
    QProcess grep;
    grep.start("grep", {"-n", "-F", "--", QString::fromStdString(Text), QString::fromStdString(File)});
    grep.waitForFinished(-1);
    std::vector<int> lines;
    for (const QByteArray& line : grep.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty())
            lines.push_back(line.left(line.indexOf(':')).toInt());
    }
    return lines;
}

class EditorCorpusTest : public officetest::EditorFixture {};

TEST_F(EditorCorpusTest, AResultRowOpensTheEditorAtTheLineGrepFinds) {
    const std::string corpus =
        std::string(VN_SOURCE_DIR) + "/../shared/corpora/csharp-newtonsoft/Src/Newtonsoft.Json/Bson";
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    load.load(corpus);
    // The result row: a statement of the largest file, one whose text stands on
    // one line of the file only, so grep names exactly one line.
    std::unique_ptr<core::DataSet> rows = testsupport::select(
        load.db(),
        "SELECT r.QZFileID, r.QZObjectID, r.QZEntryID, r.QZStatementID, r.QZRow, f.QZDirectory, "
        "f.QZFileName, f.QZLanguageID FROM QZROW r JOIN QZFILE f ON f.QZFileID = r.QZFileID "
        "WHERE r.QZStatementID > 0 AND r.QZEntryID > 0 AND r.QZSequentialRowID > 1 AND "
        "r.QZFileID = (SELECT QZFileID FROM QZFILE ORDER BY QZFileSize DESC LIMIT 1) "
        "ORDER BY r.QZStatementID DESC");
    TQZItem item;
    std::string path;
    std::string languageID;
    int expectedLine = 0;
    for (int tried = 0; !rows->eof() && tried < 200 && expectedLine == 0; rows->next(), ++tried) {
        const std::string text(platform::trim(rows->value(4).toString()));
        if (text.size() < 20)
            continue;
        path = rows->value(5).toString() + "/" + rows->value(6).toString();
        std::vector<int> lines = grepLines(path, text);
        if (lines.size() != 1)
            continue;
        expectedLine = lines[0];
        item = TQZItem(rows->value(0).toInt32(), 0, 0, 0, 0, rows->value(1).toInt32(),
                       rows->value(2).toInt32(), rows->value(3).toInt32(), 0);
        languageID = rows->value(7).toString();
    }
    ASSERT_NE(expectedLine, 0) << "no statement of the corpus stands on one line alone";
    setEditor(std::stoi(languageID), editorCommand("{line} {file}"), "", "CTRL+F");

    // The statement's rarest word, searched for in the query window, finds it
    // among the first rows the window reads.
    std::unique_ptr<core::DataSet> words = testsupport::select(
        load.db(), "SELECT w.QZWord, (SELECT COUNT(*) FROM QZWORD o WHERE o.QZWord = w.QZWord) "
                   "FROM QZWORD w WHERE w.QZFileID = " + std::to_string(item.FileID) +
                       " AND w.QZStatementID = " + std::to_string(item.StatementID) +
                       " AND LENGTH(w.QZWord) > 2 ORDER BY 2, w.QZWordID");
    ASSERT_FALSE(words->eof()) << "the statement has no word to search for";
    TQZQuery* window = querytest::searchAnyWord(load.engine(), words->value(0).toString());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(load.dialogs().texts().empty()) << load.dialogs().texts()[0];
    QAbstractItemModel* grid = window->dbgResult->model();
    const platform::MemoryTable& result = window->CDS_QUERYRESULT;
    const int fileColumn = static_cast<int>(result.fieldIndex("QRFileID"));
    const int statementColumn = static_cast<int>(result.fieldIndex("QRStatementID"));
    int found = -1;
    for (int row = 0; row < grid->rowCount() && found < 0; ++row)
        if (grid->index(row, fileColumn).data().toInt() == item.FileID &&
            grid->index(row, statementColumn).data().toInt() == item.StatementID)
            found = row;
    ASSERT_GE(found, 0) << "the search did not find the statement";
    window->dbgResult->selectionModel()->setCurrentIndex(
        grid->index(found, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    window->PopUpActivated(window->dbgResult);
    ASSERT_TRUE(window->Editor1->isEnabled());
    window->Editor1->trigger();
    EXPECT_EQ(editorArguments(), "[" + std::to_string(expectedLine) + "][" + path + "]\n");
    EXPECT_TRUE(load.dialogs().texts().empty());
}

} // namespace
