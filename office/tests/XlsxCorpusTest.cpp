// The C# corpus of real sources loaded whole, a search in the query window,
// and its first 25 result rows selected in the grid and handed to "Add to
// WorkList" through the window's pop-up. The work list written then holds 25
// rows whose object and entry names are the grid's, read back with openpyxl.

#include "XlsxFixture.h"

#include <query/TQZQuery.h>
#include <query/tests/AnyWordSearch.h>

#include <tests/support/SourceLoad.h>

#include <platform/ProgramFolder.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QDesktopServices>
#include <QItemSelectionModel>
#include <QTableView>
#include <QUrl>

#include <filesystem>

namespace {

// What the desktop's program was asked to open.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    // Local paths rather than URLs, in the order of the requests, so they compare directly with
    // what programFile() gives.
    std::vector<std::string> opened;
public slots:
    // QDesktopServices calls this slot by its name, so it must stay a slot called open that takes
    // one QUrl. Renaming it means changing the string given to setUrlHandler() too.
    void open(const QUrl& Url) { opened.push_back(Url.toLocalFile().toStdString()); }
};

TEST(XlsxCorpusTest, SearchResultRowsBecomeWorkListRows) {
    const std::string corpus = std::string(VN_SOURCE_DIR) + "/../shared/corpora/csharp-newtonsoft";
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    DesktopRecorder desktop;
    // From here until unsetUrlHandler(), file URLs go to the recorder and no real program starts.
    // The recorder has to live for that whole time.
    QDesktopServices::setUrlHandler("file", &desktop, "open");
    testsupport::SourceLoad load({"QZLIB0360.so", "QZLIB3000.so"}, {"LangDef_CSharpDotNet"});
    load.load(corpus);
    TQZQuery* window = querytest::searchAnyWord(load.engine(), "JsonToken");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(load.dialogs().texts().empty());

    constexpr int kRows = 25;
    QAbstractItemModel* model = window->dbgResult->model();
    ASSERT_GE(model->rowCount(), kRows);
    QItemSelectionModel* selection = window->dbgResult->selectionModel();
    std::vector<std::pair<std::string, std::string>> grid;
    const platform::MemoryTable& result = window->CDS_QUERYRESULT;
    // The field's index in the result table is used as the column of the grid's model, so this
    // relies on both having the same order.
    const int objectColumn = static_cast<int>(result.fieldIndex("QRObjectName"));
    const int entryColumn = static_cast<int>(result.fieldIndex("QREntryName"));
    for (int row = 0; row < kRows; ++row) {
        // Select without Clear adds to the rows already selected, and Rows widens the one cell to
        // its whole row.
        selection->select(model->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        grid.emplace_back(model->index(row, objectColumn).data().toString().toStdString(),
                          model->index(row, entryColumn).data().toString().toStdString());
    }
    // NoUpdate sets the current cell and leaves the selection alone; a flag that clears would
    // reduce the 25 rows to one.
    selection->setCurrentIndex(model->index(0, 0), QItemSelectionModel::NoUpdate);

    window->PopUpActivated(window->dbgResult);
    // Triggering an action that has been disabled does nothing, so this check makes such a failure
    // visible where it arises.
    ASSERT_TRUE(window->AddtoWorkList1->isEnabled());
    window->AddtoWorkList1->trigger();
    EXPECT_TRUE(load.dialogs().texts().empty()) << load.dialogs().texts()[0];
    window->close();
    QDesktopServices::unsetUrlHandler("file");

    const std::string file = platform::programFile("WorkLists-BizAnalysis/WorkList1.xlsx");
    // Comparing the whole list also shows that the file was opened once and nothing else was.
    EXPECT_EQ(desktop.opened, std::vector<std::string>{file});
    const QJsonObject sheets = XlsxFixture::openpyxl(file);
    const QJsonObject cells = sheets["WorkList"].toObject()["cells"].toObject();
    for (int i = 0; i < kRows; ++i) {
        SCOPED_TRACE(i);
        // Data starts in row 3, so i = 0 is row 3 with Id 1 and i = 24 is row 27 with Id 25.
        const std::string row = std::to_string(3 + i);
        auto cell = [&](const char* Column) {
            return cells[QString::fromStdString(Column + row)].toObject()["value"].toString()
                .toStdString();
        };
        EXPECT_EQ(cell("A"), std::to_string(1 + i));
        // cell() gives an empty string for a missing cell, so an empty name in the grid would
        // match a row that was never written.
        ASSERT_FALSE(grid[static_cast<std::size_t>(i)].first.empty());
        EXPECT_EQ(cell("C"), grid[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(cell("D"), grid[static_cast<std::size_t>(i)].second);
        // CZ is column 3 * 26 + 26 = 104, which holds the text to find.
        EXPECT_FALSE(cell("CZ").empty());
    }
    // 3 + 25 is 28, so A28 must be missing: the selection gave 25 rows and no more.
    EXPECT_TRUE(cells[QString::fromStdString("A" + std::to_string(3 + kRows))].isUndefined());
}

} // namespace

#include "XlsxCorpusTest.moc"
