// The result list's commands on a large result: a statements search over a
// loaded java.base (the JDK's sources below the folder VELTRANE_JDK_SRC names)
// read whole, as "Output Result to File" reads it, fills the result record
// with 100,000 rows or more once. Timed: sorting on another column, hiding
// the rows that hold a text, unhiding them, copying 10,000 selected rows and
// writing the output file. Each case checks what it did. Without the sources
// the benchmark is skipped.

#include <query/ResultListDialogs.h>
#include <query/TQZQuery.h>

#include <core/TQZHideRow.h>

#include <engine/TQZBaseFunctions.h>

#include <tests/support/BenchMain.h>
#include <tests/support/LanguageLoad.h>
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

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kAnyWord = 15;
// The least size of result the cases accept; it steers the choice of words, the check in ready and
// the size expected of the output file.
constexpr std::size_t kRows = 100000;

// Loaded and searched on first use; freed after the benchmarks, while the
// application exists.
std::unique_ptr<testsupport::SourceLoad> javaBaseLoad;
// Shared by all cases, so only the first one pays for load and search. Each case must leave the
// rows as complete as it found them.
TQZQuery* window = nullptr;

// RETURN, then of the words below the one that brings the statements that
// hold one of them closest above kRows (or, while none does, the most).
const char* const kWords[] = {"IF",    "THIS",  "NULL",    "NEW",    "INT",     "FINAL",
                              "THROW", "ELSE",  "FOR",     "CASE",   "BREAK",   "PRIVATE",
                              "STATIC", "VOID", "BOOLEAN", "LONG",   "TRUE",    "FALSE",
                              "CHAR",  "BYTE",  "WHILE",   "STRING", "OBJECT",  "SUPER"};

// The statements that hold one of Words.
std::size_t statementsWith(const std::vector<std::string>& Words) {
    // Builds a quoted list such as 'RETURN', 'IF'. The words go in unescaped, so none may hold a
    // quote.
    std::string list;
    for (const std::string& word : Words)
        list += (list.empty() ? "'" : ", '") + word + "'";
    // DISTINCT counts a statement once however many of the words it holds. Counts of single words
    // therefore cannot be added up, and the caller counts the whole list again for each candidate.
    return std::stoul(testsupport::scalar(
        javaBaseLoad->db(), "SELECT COUNT(*) FROM (SELECT DISTINCT QZFileID, QZObjectID, "
                            "QZEntryID, QZStatementID FROM QZWORD WHERE QZWord IN (" +
                                list + ")) s"));
}

// Gives null when the sources are missing or no window opens; otherwise the first call does the
// work and later calls return the same window.
TQZQuery* filledWindow() {
    if (window != nullptr)
        return window;
    const char* root = std::getenv("VELTRANE_JDK_SRC");
    if (root == nullptr || !fs::is_directory(fs::path(root) / "java.base"))
        return nullptr;
    javaBaseLoad = std::make_unique<testsupport::SourceLoad>(
        std::vector<std::string>{"QZLIB0370.so"}, std::vector<std::string>{"LangDef_Java"});
    // Registered before the load and the search, so that the clean-up also runs when one of the
    // later steps gives up. The window closes first and its posted deletion is carried out at
    // once, while the engine it belongs to still exists; only then is the load freed.
    testsupport::atBenchEnd([] {
        if (window != nullptr)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = nullptr;
        javaBaseLoad.reset();
    });
    javaBaseLoad->load((fs::path(root) / "java.base").string());
    if (!javaBaseLoad->engine().NewWindow("Query", "", "Main", nullptr, "").empty())
        return nullptr;
    window = qobject_cast<TQZQuery*>(javaBaseLoad->engine().currentWindow());
    window->cbGetCount->setChecked(false);
    // Read whole, as for the output file; the file itself is not wanted here.
    window->cbOutputToFile->setChecked(true);
    window->tbFile->setText(QString::fromStdString(javaBaseLoad->folder() + "/../search.txt"));
    std::vector<std::string> words{"RETURN"};
    // Each round adds one word not yet used, so the loop ends at the latest when kWords is used
    // up. A search that is still too small is then reported by ready.
    for (std::size_t found = statementsWith(words); found < kRows;) {
        std::string best;
        std::size_t bestFound = 0;
        for (const char* word : kWords) {
            if (std::find(words.begin(), words.end(), word) != words.end())
                continue;
            std::vector<std::string> more = words;
            more.push_back(word);
            const std::size_t n = statementsWith(more);
            const bool above = n >= kRows;
            const bool bestAbove = bestFound >= kRows;
            // Above kRows the smallest count wins, below it the largest, and any count above beats
            // one below. With candidates of 70,000, 130,000, 110,000 and 90,000 the choice goes to
            // 70,000, then 130,000, then stays at 110,000, which ends the outer loop.
            if (best.empty() || (above && (!bestAbove || n < bestFound)) ||
                (!above && !bestAbove && n > bestFound)) {
                best = word;
                bestFound = n;
            }
        }
        if (best.empty())
            break;
        words.push_back(best);
        found = bestFound;
    }
    for (int row = 0; row < static_cast<int>(words.size()); ++row) {
        // Or matches the IN list that statementsWith counted; with And a statement would have to
        // hold every word.
        if (row > 0)
            window->FindStack.connectiveClicked(row - 1, query::Connective::Or);
        window->FindStack.attributeChanged(row, kAnyWord);
        window->FindStack.operatorChanged(row, 0);
        window->FindStack.setValue(row, words[static_cast<std::size_t>(row)]);
    }
    window->cbSearchClick(nullptr);
    // Wanted for this one search only; BM_WriteTheOutputFile calls OutputToFile itself.
    window->cbOutputToFile->setChecked(false);
    return window;
}

// True means that window is set and holds at least kRows rows, so the cases use it without a
// further test. SkipWithError does not leave the function, hence the false on which each case must
// return.
bool ready(benchmark::State& state) {
    TQZQuery* w = filledWindow();
    if (w == nullptr) {
        state.SkipWithError("VELTRANE_JDK_SRC names no folder with java.base");
        return false;
    }
    // Checked anew for each case: rows left hidden by an earlier case would show up here as a
    // result that is too small.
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
        // The two columns take turns, so each pass sorts rows that the pass before had put in the
        // order of the other column.
        const char* name = items[i++ % 2];
        columnItem(window->SortColumn1, name)->trigger();
        if (window->CDS_QUERYRESULT.sortOrder().size() != 1)
            state.SkipWithError("not sorted on one column");
    }
}

// Hide Rows with one text through the dialog, then Unhide hidden Rows.
void hideWith(const char* text) {
    // Queued before the command is triggered, because the modal dialog holds up the trigger call
    // until it closes. The timer fires in the dialog's own event loop, fills in the text and
    // applies it.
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
        // The time covers the whole command, with opening and filling in the dialog.
        hideWith("return");
        if (window->CDS_QUERYRESULT.recordCount() >= all)
            state.SkipWithError("no row hidden");
        // Bringing the rows back is not timed. It gives each pass the full result to hide from,
        // and leaves it complete for the cases that follow.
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
        // The reverse of the case above: hiding is preparation here, and only bringing the rows
        // back is timed.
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
    // Both ends belong to the selection: 10999 - 1000 + 1 = 10,000 rows, over all columns.
    // Selected before the loop, so that only the copying is timed.
    window->dbgResult->selectionModel()->select(
        QItemSelection(grid.index(1000, 0), grid.index(10999, grid.columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
    for (auto _ : state) {
        window->Copy2->trigger();
        // Expects one carriage return for each copied row, the last one included.
        if (QGuiApplication::clipboard()->text().count('\r') != 10000)
            state.SkipWithError("not 10,000 lines on the clipboard");
    }
}

void BM_WriteTheOutputFile(benchmark::State& state) {
    if (!ready(state))
        return;
    testsupport::TempFolder folder;
    window->tbFile->setText(QString::fromStdString(folder.file("out.txt")));
    // Each pass writes a whole new file instead of adding to the last.
    window->cbAppend->setChecked(false);
    for (auto _ : state) {
        state.PauseTiming();
        // With the old file gone, the size check below can only be met by what this pass wrote. On
        // the first pass there is nothing to remove, which is no error.
        fs::remove(folder.file("out.txt"));
        state.ResumeTiming();
        window->OutputToFile();
        state.PauseTiming();
        // A rough lower limit of 10 bytes a row: 100,000 * 10 = 1,000,000 bytes.
        if (fs::file_size(folder.file("out.txt")) < kRows * 10)
            state.SkipWithError("the file does not hold the rows");
        state.ResumeTiming();
    }
}

// Four passes sort twice on each of the two columns.
BENCHMARK(BM_SortOnAnotherColumn)->Iterations(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HideRowsWithAText)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnhideHiddenRows)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy10000SelectedRows)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTheOutputFile)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
