// A search over the NATURAL corpus written to the result output file, read
// back by Python's csv reader (TAB dialect, no quoting, as the file has none):
// the header block, the grid's titles, and every row of the grid with its
// trailing TAB, so every row line has the same number of fields.

#include <query/TQZQuery.h>

#include <languages/natural/tests/NaturalStatements.h>

#include <engine/TQZBaseFunctions.h>

#include <core/TQZQueryRow.h>

#include <tests/support/SourceLoad.h>
#include <tests/support/TempFolder.h>

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The attribute index handed to attributeChanged; it must change along with the attribute list it
// points into.
constexpr int kAnyWord = 15;

// Each TAB, CR and LF becomes one space, so CR LF gives two. The model holds the raw cell text
// while the file holds the cleaned one, and the comparison below needs both in the same form.
std::string shown(std::string value) {
    for (char& c : value)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return value;
}

TEST(ResultOutputCorpusTest, PythonsCsvReaderReadsBackTheGrid) {
    const std::string corpus = std::string(VN_SOURCE_DIR) + "/../shared/corpora/natural-natls";
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    testsupport::SourceLoad load({"QZLIB0550.so"}, {"LangDef_Natural"});
    load.setExtensions("Natural", ".NSP;.NSN;.NSS;.NSC;.NSL;.NSA;.NSG;.NSH;.NSM;.NS7;.NSD;");
    for (const auto& [path, text] : testsupport::naturalFiles(corpus))
        load.write(path, testsupport::withSequenceNumbers(text));
    load.load();

    ASSERT_EQ(load.engine().NewWindow("Query", "", "Main", nullptr, ""), "");
    auto* window = qobject_cast<TQZQuery*>(load.engine().currentWindow());
    ASSERT_NE(window, nullptr);
    testsupport::TempFolder out;
    const std::string output = out.file("result.txt");
    // The box and the file name are set before the search, because the search itself writes the
    // file.
    window->cbOutputToFile->click();
    window->tbFile->setText(QString::fromStdString(output));
    window->FindStack.attributeChanged(0, kAnyWord);
    window->FindStack.operatorChanged(0, 0);
    window->FindStack.setValue(0, "DEFINE");
    window->cbSearch->click();
    // The whole list is compared, so an extra question or an error message fails here too.
    EXPECT_EQ(load.dialogs().texts(), std::vector<std::string>{"Result written to " + output});
    const QAbstractItemModel& grid = *window->dbgResult->model();
    ASSERT_GT(grid.rowCount(), 39) << "every hit is read for the file";

    // The file holds only the visible columns, while the model counts hidden ones too. If columns
    // 0 and 2 were visible, field 1 of a line would be compared with model column 2.
    std::vector<int> columns;
    for (int c = 0; c < grid.columnCount(); ++c)
        if (!window->dbgResult->isColumnHidden(c))
            columns.push_back(c);
    QStringList titles;
    for (int c : columns)
        titles << grid.headerData(c, Qt::Horizontal).toString();

    const std::string reader = out.file("read.py");
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before Python starts. QUOTE_NONE makes the reader take quotation marks as ordinary
    // characters.
    std::ofstream(reader) << "import csv, json, sys\n"
                             "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                             "    rows = list(csv.reader(f, dialect='excel-tab', "
                             "quoting=csv.QUOTE_NONE))\n"
                             "json.dump(rows, sys.stdout)\n";
    QProcess python;
    python.start("python3", {QString::fromStdString(reader), QString::fromStdString(output)});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray lines = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // Four lines stand before the rows: blank, result line, blank, titles. A line break left
    // inside a cell would raise the count.
    ASSERT_EQ(lines.size(), 4 + grid.rowCount());
    EXPECT_TRUE(lines[0].toArray().isEmpty());
    ASSERT_EQ(lines[1].toArray().size(), 1);
    EXPECT_TRUE(lines[1].toArray()[0].toString().startsWith("Result from Main at "));
    EXPECT_TRUE(lines[2].toArray().isEmpty());
    EXPECT_EQ(lines[3].toArray().toVariantList(), QVariant(titles).toList());
    for (int r = 0; r < grid.rowCount(); ++r) {
        const QJsonArray fields = lines[4 + r].toArray();
        // The TAB after the last value opens one more, empty field: three columns read back as
        // four fields. The title line has no such TAB and matches the titles alone.
        ASSERT_EQ(fields.size(), static_cast<int>(columns.size()) + 1) << "row " << r;
        for (std::size_t i = 0; i < columns.size(); ++i)
            ASSERT_EQ(fields[static_cast<int>(i)].toString().toStdString(),
                      shown(grid.data(grid.index(r, columns[i])).toString().toStdString()))
                << "row " << r << " column " << columns[i];
        EXPECT_EQ(fields.last().toString(), "") << "the TAB after the last value";
    }
    window->close();
}

} // namespace
