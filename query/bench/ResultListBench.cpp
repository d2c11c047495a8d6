// The result list's commands on a large result: a statements search over a
// loaded java.base (the JDK's sources below the folder VELTRANE_JDK_SRC names)
// read whole, as "Output Result to File" reads it, fills the result record
// with more than 100,000 rows once. Timed: sorting on another column, hiding
// the rows that hold a text, unhiding them, copying 10,000 selected rows and
// writing the output file. Each case checks what it did. Without the sources
// the benchmark is skipped.

#include <query/ResultListDialogs.h>
#include <query/TQZQuery.h>

#include <core/TQZHideRow.h>

#include <engine/TQZBaseFunctions.h>

#include <tests/support/SourceLoad.h>
#include <tests/support/TempFolder.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kAnyWord = 15;
constexpr std::size_t kRows = 100000;

// Loaded and searched on first use; main frees them while the application exists.
std::unique_ptr<testsupport::SourceLoad> javaBaseLoad;
TQZQuery* window = nullptr;

// The words of the search: together they stand in more than kRows statements.
const char* const kWords[] = {"RETURN", "IF", "THIS", "NULL", "NEW", "INT", "FINAL", "STRING"};

TQZQuery* filledWindow() {
    if (window != nullptr)
        return window;
    const char* root = std::getenv("VELTRANE_JDK_SRC");
    if (root == nullptr || !fs::is_directory(fs::path(root) / "java.base"))
        return nullptr;
    javaBaseLoad = std::make_unique<testsupport::SourceLoad>(
        std::vector<std::string>{"QZLIB0370.so"}, std::vector<std::string>{"LangDef_Java"});
    javaBaseLoad->load((fs::path(root) / "java.base").string());
    if (!javaBaseLoad->engine().NewWindow("Query", "", "Main", nullptr, "").empty())
        return nullptr;
    window = qobject_cast<TQZQuery*>(javaBaseLoad->engine().currentWindow());
    window->cbGetCount->setChecked(false);
    // Read whole, as for the output file; the file itself is not wanted here.
    window->cbOutputToFile->setChecked(true);
    window->tbFile->setText(QString::fromStdString(javaBaseLoad->folder() + "/../search.txt"));
    int row = 0;
    for (const char* word : kWords) {
        if (row > 0) {
            window->FindStack.connectiveClicked(row - 1, query::Connective::Or);
        }
        window->FindStack.attributeChanged(row, kAnyWord);
        window->FindStack.operatorChanged(row, 0);
        window->FindStack.setValue(row, word);
        ++row;
    }
    window->cbSearchClick(nullptr);
    window->cbOutputToFile->setChecked(false);
    return window;
}

bool ready(benchmark::State& state) {
    TQZQuery* w = filledWindow();
    if (w == nullptr) {
        state.SkipWithError("VELTRANE_JDK_SRC names no folder with java.base");
        return false;
    }
    if (w->CDS_QUERYRESULT.recordCount() < kRows) {
        state.SkipWithError(("the search found only " +
                             std::to_string(w->CDS_QUERYRESULT.recordCount()) + " rows")
                                .c_str());
        return false;
    }
    state.counters["rows"] = static_cast<double>(w->CDS_QUERYRESULT.recordCount());
    return true;
}

QAction* columnItem(QMenu* menu, const char* name) {
    for (QAction* action : menu->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

void BM_SortOnAnotherColumn(benchmark::State& state) {
    if (!ready(state))
        return;
    window->PopUpActivated(window->pmnuResultList);
    const char* items[] = {"SortQRRow", "SortQREntryName"};
    int i = 0;
    for (auto _ : state) {
        const char* name = items[i++ % 2];
        columnItem(window->SortColumn1, name)->trigger();
        if (window->CDS_QUERYRESULT.sortOrder().size() != 1)
            state.SkipWithError("not sorted on one column");
    }
}

// Hide Rows with one text through the dialog, then Unhide hidden Rows.
void hideWith(const char* text) {
    QTimer::singleShot(0, [text] {
        auto* dialog = qobject_cast<TQZHideQueryResultRows*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        dialog->HideRows[0]->edtContains->setText(text);
        dialog->cbApply->click();
    });
    window->HideRows1->trigger();
}

void BM_HideRowsWithAText(benchmark::State& state) {
    if (!ready(state))
        return;
    const std::size_t all = window->CDS_QUERYRESULT.recordCount();
    for (auto _ : state) {
        hideWith("return");
        if (window->CDS_QUERYRESULT.recordCount() >= all)
            state.SkipWithError("no row hidden");
        state.PauseTiming();
        window->UnhidehiddenRows1Click(nullptr);
        state.ResumeTiming();
    }
}

void BM_UnhideHiddenRows(benchmark::State& state) {
    if (!ready(state))
        return;
    const std::size_t all = window->CDS_QUERYRESULT.recordCount();
    for (auto _ : state) {
        state.PauseTiming();
        hideWith("return");
        state.ResumeTiming();
        window->UnhidehiddenRows1->trigger();
        if (window->CDS_QUERYRESULT.recordCount() != all)
            state.SkipWithError("not every row is back");
    }
}

void BM_Copy10000SelectedRows(benchmark::State& state) {
    if (!ready(state))
        return;
    QAbstractItemModel& grid = *window->dbgResult->model();
    window->dbgResult->selectionModel()->select(
        QItemSelection(grid.index(1000, 0), grid.index(10999, grid.columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
    for (auto _ : state) {
        window->Copy2->trigger();
        if (QGuiApplication::clipboard()->text().count('\r') != 10000)
            state.SkipWithError("not 10,000 lines on the clipboard");
    }
}

void BM_WriteTheOutputFile(benchmark::State& state) {
    if (!ready(state))
        return;
    testsupport::TempFolder folder;
    window->tbFile->setText(QString::fromStdString(folder.file("out.txt")));
    window->cbAppend->setChecked(false);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(folder.file("out.txt"));
        state.ResumeTiming();
        window->OutputToFile();
        state.PauseTiming();
        if (fs::file_size(folder.file("out.txt")) < kRows * 10)
            state.SkipWithError("the file does not hold the rows");
        state.ResumeTiming();
    }
}

BENCHMARK(BM_SortOnAnotherColumn)->Iterations(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HideRowsWithAText)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnhideHiddenRows)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy10000SelectedRows)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTheOutputFile)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (window != nullptr)
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    javaBaseLoad.reset();
    return 0;
}
