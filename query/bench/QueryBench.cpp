// Statements searches over a loaded java.base (the JDK's sources below the
// folder that VELTRANE_JDK_SRC names, as java_bench loads them); the load is
// set-up, loaded once for every case. Timed: a search for a name with its hit
// count and its first 39 rows, the same search without the count, a blank
// "Any Word" with and without its count of every word, a comment
// scan to its first rows, a further read of 40 rows, Stop during the scan, an
// SQL report over the whole word table (its first rows, its count and the
// memory it takes), and an entry track of 200 entries along the calls of
// java.base in execution order with its rules included.
// Each case checks its rows. Without the sources these are skipped. A query
// document of 5,000 result rows (seeded, no sources needed) is saved and
// opened again in a new window, and documents of 2,500 to 10,000 FIND rows are
// opened.

#include <query/TQZQuery.h>
#include <query/TQZQueryThread.h>

#include <core/DataSet.h>
#include <core/TQZQueryRow.h>
#include <core/TQZItems.h>

#include <platform/StringList.h>

#include <engine/TQZBaseFunctions.h>

#include <tests/support/SourceLoad.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>

namespace {

namespace fs = std::filesystem;

constexpr int kAnyWord = 15;
constexpr int kWordInComment = 9;

// Loaded on first use; main frees it while the application still exists.
std::unique_ptr<testsupport::SourceLoad> javaBaseLoad;

// The loaded java.base, or null with the benchmark skipped when there is none.
testsupport::SourceLoad* javaBase(benchmark::State& state) {
    if (javaBaseLoad)
        return javaBaseLoad.get();
    const char* root = std::getenv("VELTRANE_JDK_SRC");
    if (root == nullptr || !fs::is_directory(fs::path(root) / "java.base")) {
        state.SkipWithError("VELTRANE_JDK_SRC names no folder with java.base");
        return nullptr;
    }
    javaBaseLoad = std::make_unique<testsupport::SourceLoad>(
        std::vector<std::string>{"QZLIB0370.so"}, std::vector<std::string>{"LangDef_Java"});
    javaBaseLoad->load((fs::path(root) / "java.base").string());
    return javaBaseLoad.get();
}

TQZQuery* openWindow(testsupport::SourceLoad& load, int attribute, int op, const char* value) {
    if (!load.engine().NewWindow("Query", "", "Main", nullptr, "").empty())
        return nullptr;
    auto* window = qobject_cast<TQZQuery*>(load.engine().currentWindow());
    window->FindStack.attributeChanged(0, attribute);
    window->FindStack.operatorChanged(0, op);
    window->FindStack.setValue(0, value);
    return window;
}

void BM_AnyWordWithCount(benchmark::State& state) {
    testsupport::SourceLoad* load = javaBase(state);
    if (load == nullptr)
        return;
    TQZQuery* window = openWindow(*load, kAnyWord, 0, "HASHCODE");
    window->cbGetCount->setChecked(true);
    for (auto _ : state) {
        window->cbSearchClick(nullptr);
        if (window->CDS_QUERYRESULT.recordCount() != 39 || window->HitCount <= 39)
            state.SkipWithError("not 39 rows and a count above them");
    }
    state.counters["hits"] = window->HitCount;
    window->close();
}

// The search of BM_AnyWordWithCount without its count: the time the count may take.
void BM_AnyWordWithoutCount(benchmark::State& state) {
    testsupport::SourceLoad* load = javaBase(state);
    if (load == nullptr)
        return;
    TQZQuery* window = openWindow(*load, kAnyWord, 0, "HASHCODE");
    window->cbGetCount->setChecked(false);
    for (auto _ : state) {
        window->cbSearchClick(nullptr);
        if (window->CDS_QUERYRESULT.recordCount() != 39 || window->HitCount != -1)
            state.SkipWithError("not 39 rows without a count");
    }
    window->close();
}

// A blank "Any Word", every word of the table a hit, with its count (1) and
// without (0): what the count costs where it has to count everything.
void BM_EveryWord(benchmark::State& state) {
    testsupport::SourceLoad* load = javaBase(state);
    if (load == nullptr)
        return;
    const bool count = state.range(0) == 1;
    TQZQuery* window = openWindow(*load, kAnyWord, 0, "");
    window->cbGetCount->setChecked(count);
    const std::int32_t words = load->db().GetCount(load->db().GetTable("QZWORD"));
    for (auto _ : state) {
        window->cbSearchClick(nullptr);
        if (window->CDS_QUERYRESULT.recordCount() != 39 || window->HitCount != (count ? words : -1))
            state.SkipWithError("not 39 rows with the count asked for");
    }
    state.counters["hits"] = window->HitCount;
    window->close();
}

// A line of /proc/self/status ("VmHWM", "VmRSS") in kB.
double statusKb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(key + ":"))
            return std::stod(line.substr(key.size() + 1));
    return 0;
}

// "SELECT * FROM QZWORD" on the SQL report page: the time until the grid
// shows its first rows, the whole report with its count, and the peak memory
// of the program while it runs (its peak set back to the present before).
void BM_SqlReportOfTheWordTable(benchmark::State& state) {
    testsupport::SourceLoad* load = javaBase(state);
    if (load == nullptr)
        return;
    if (!load->engine().NewWindow("Query", "", "Main", nullptr, "SQL").empty()) {
        state.SkipWithError("no window");
        return;
    }
    auto* window = qobject_cast<TQZQuery*>(load->engine().currentWindow());
    window->mmoSQL->setPlainText("SELECT * FROM QZWORD");
    const std::int32_t words = load->db().GetCount(load->db().GetTable("QZWORD"));
    double firstRows = 0;
    double peak = 0;
    double before = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";
        before = statusKb("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        std::optional<double> shown;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const QAbstractItemModel* grid = window->dbgResult->model();
            if (!shown && window->dbgResult->isVisible() && grid != nullptr &&
                grid->rowCount() > 0)
                shown = std::chrono::duration<double, std::milli>(
                            std::chrono::steady_clock::now() - start)
                            .count();
        });
        poll.start();
        window->cbSearchClick(nullptr);
        poll.stop();
        // Shown only once the search had ended.
        if (!shown)
            shown = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                              start)
                        .count();
        firstRows = *shown;
        peak = statusKb("VmHWM");
        if (window->ReportHitCount != words || window->dbgResult->model() == nullptr ||
            window->dbgResult->model()->rowCount() == 0)
            state.SkipWithError("the report does not show the word table's rows and count");
    }
    state.counters["rows"] = window->ReportHitCount;
    state.counters["first_rows_ms"] = firstRows;
    state.counters["peak_MB"] = peak / 1024;
    state.counters["peak_growth_MB"] = (peak - before) / 1024;
    window->close();
}

void BM_CommentScan(benchmark::State& state) {
    testsupport::SourceLoad* load = javaBase(state);
    if (load == nullptr)
        return;
    TQZQuery* window = openWindow(*load, kWordInComment, 1, "TODO");
    window->cbGetCount->setChecked(false);
    for (auto _ : state) {
        window->cbSearchClick(nullptr);
        if (window->CDS_QUERYRESULT.recordCount() == 0)
            state.SkipWithError("no comment names TODO");
    }
    state.counters["rows"] = static_cast<double>(window->CDS_QUERYRESULT.recordCount());
    window->close();
}

void BM_FurtherRead(benchmark::State& state) {
    testsupport::SourceLoad* load = javaBase(state);
    if (load == nullptr)
        return;
    TQZQuery* window = openWindow(*load, kAnyWord, 0, "HASHCODE");
    window->cbGetCount->setChecked(false);
    for (auto _ : state) {
        state.PauseTiming();
        window->cbSearchClick(nullptr);
        state.ResumeTiming();
        window->Query(false, false);
        if (window->CDS_QUERYRESULT.recordCount() != 79)
            state.SkipWithError("a further read did not reach 79 rows");
    }
    window->close();
}

// The comment scan's statement on a worker, stopped after it has run 100 ms.
void BM_StopDuringScan(benchmark::State& state) {
    testsupport::SourceLoad* load = javaBase(state);
    if (load == nullptr)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        TQZQueryThread worker;
        worker.BaseFunctions = &load->engine();
        worker.SourceDBName = "Main";
        worker.SQL.add("SELECT QZFileID, QZObjectID, QZEntryID, QZStatementID, QZWordID, "
                       "QZSectionLevel FROM QZWORD W WHERE ( ( Upper(QZWORD) LIKE '%TODO%' AND "
                       "QZWordType IN(402, 15, 13, 14) ) ) ORDER BY QZFileID, QZObjectID, "
                       "QZEntryID, QZStatementID, QZWordID");
        worker.start();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const bool running = !worker.done();
        state.ResumeTiming();
        worker.stop();
        if (!running)
            state.SkipWithError("the scan ended before Stop");
    }
}

// Entries along the calls of the entries that call the most others, depth
// first from each in turn, each entry once, as a view's top-down track of them
// hands them over: Count items, or fewer when the calls end before.
void callTrack(TQZDataAccessInterface& db, int count, TQZItems& items) {
    using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
    const auto rows = [&db](const std::string& sql) {
        platform::StringList lines;
        lines.add(sql);
        return db.GetQuery(nullptr, lines, false);
    };
    std::vector<Key> roots;
    for (std::unique_ptr<core::DataSet> top = rows(
             "SELECT QZFromFileID, QZFromObjectID, QZFromEntryID, COUNT(*) FROM QZDEPENDENCIES "
             "WHERE QZEntryID > 0 AND QZFromEntryID > 0 GROUP BY QZFromFileID, QZFromObjectID, "
             "QZFromEntryID ORDER BY COUNT(*) DESC LIMIT 50");
         !top->eof(); top->next())
        roots.push_back(Key{top->value(0).toInt32(), top->value(1).toInt32(),
                            top->value(2).toInt32()});
    std::set<Key> seen;
    std::vector<Key> keys;
    std::vector<int> levels;
    for (const Key& root : roots) {
        std::vector<std::pair<Key, int>> stack{{root, -1}};
        while (!stack.empty() && items.Count() < count) {
            const auto [key, parent] = stack.back();
            stack.pop_back();
            if (!seen.insert(key).second)
                continue;
            const auto [file, object, entry] = key;
            const int index = items.Count();
            const int level = parent < 0 ? 1 : levels[static_cast<std::size_t>(parent)] + 1;
            items.AddItem(file, 0, 0, 0, 0, object, entry, 0, 0);
            items.AddText("E" + std::to_string(index));
            items.AddLevel(level);
            if (parent < 0) {
                items.AddParentText("");
            } else {
                const auto [pf, po, pe] = keys[static_cast<std::size_t>(parent)];
                items.AddParentText(std::to_string(pf) + ";" + std::to_string(po) + ";" +
                                    std::to_string(pe));
            }
            keys.push_back(key);
            levels.push_back(level);
            std::unique_ptr<core::DataSet> called = rows(
                "SELECT DISTINCT QZFileID, QZObjectID, QZEntryID FROM QZDEPENDENCIES WHERE "
                "QZFromFileID = " + std::to_string(file) + " AND QZFromObjectID = " +
                std::to_string(object) + " AND QZFromEntryID = " + std::to_string(entry) +
                " AND QZEntryID > 0 ORDER BY QZFileID DESC, QZObjectID DESC, QZEntryID DESC");
            for (; !called->eof(); called->next())
                stack.push_back({Key{called->value(0).toInt32(), called->value(1).toInt32(),
                                     called->value(2).toInt32()},
                                 index});
        }
    }
}

void BM_ExecutionOrderTrackWithRules(benchmark::State& state) {
    testsupport::SourceLoad* load = javaBase(state);
    if (load == nullptr)
        return;
    TQZItems track;
    callTrack(load->db(), 200, track);
    if (track.Count() != 200) {
        state.SkipWithError(("calls reach " + std::to_string(track.Count()) +
                             " entries, not 200").c_str());
        return;
    }
    if (!load->engine()
             .NewWindow("Query", "", "Main", &track, "Entry Track TopDown Execution Order")
             .empty()) {
        state.SkipWithError("no window");
        return;
    }
    auto* window = qobject_cast<TQZQuery*>(load->engine().currentWindow());
    window->FindStack.attributeChanged(0, kAnyWord);
    window->FindStack.operatorChanged(0, 0);
    window->FindStack.setValue(0, "RETURN");
    window->cbGetCount->setChecked(false);
    window->cbIncludeRules->setChecked(true);
    std::size_t rows = 0;
    for (auto _ : state) {
        window->cbSearchClick(nullptr);
        rows = window->CDS_QUERYRESULT.recordCount();
        if (rows == 0)
            state.SkipWithError("no rows in the track");
    }
    state.counters["items"] = track.Count();
    state.counters["rows"] = static_cast<double>(rows);
    window->close();
}

// A search window holding Rows seeded result rows.
TQZQuery* seededWindow(testsupport::SourceLoad& load, int rows) {
    if (!load.engine().NewWindow("Query", "", "Main", nullptr, "").empty())
        return nullptr;
    auto* window = qobject_cast<TQZQuery*>(load.engine().currentWindow());
    std::mt19937 random(36);
    platform::MemoryTable& r = window->CDS_QUERYRESULT;
    for (int i = 0; i < rows; ++i) {
        r.append();
        r.setFieldValue("QRSystemName", std::string("SYS"));
        r.setFieldValue("QRObjectName", "CLASS" + std::to_string(random() % 500));
        r.setFieldValue("QREntryName", "method" + std::to_string(random() % 40));
        r.setFieldValue("QRRow", "    total = total + value[" + std::to_string(random() % 1000) +
                                     "];\t// sum");
        r.setFieldValue("QRFileID", i / 50 + 1);
        r.setFieldValue("QRObjectID", 1000);
        r.setFieldValue("QREntryID", 1000);
        r.setFieldValue("QRStatementID", 1000 * (i % 50 + 1));
        r.setFieldValue("QRWordID", 5000);
        r.setFieldValue("QRExeOrder", 0);
        r.setFieldValue("QRHide", 0);
        r.post();
    }
    return window;
}

void BM_DocumentOf5000RowsSavedAndOpened(benchmark::State& state) {
    testsupport::SourceLoad load({}, {});
    TQZQuery* window = seededWindow(load, 5000);
    if (window == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    window->dbgResult->show();
    const std::string path = load.folder() + "/Rows.vnq";
    for (auto _ : state) {
        window->SaveQueryDoc(path);
        if (!load.engine().NewWindow("Query", path, "Main", nullptr, "").empty()) {
            state.SkipWithError("the document did not open");
            break;
        }
        auto* opened = qobject_cast<TQZQuery*>(load.engine().currentWindow());
        if (opened->CDS_QUERYRESULT.recordCount() != 5000)
            state.SkipWithError("not 5000 rows opened");
        state.PauseTiming();
        opened->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["rows"] = 5000;
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A document of N FIND rows (an Or, then Ands; as many values as rows), opened
// in a new window. Sizes 2,500 to 10,000: the time per row stays the same.
void BM_DocumentOfFindRowsOpened(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    testsupport::SourceLoad load({}, {});
    query::QueryDocument document;
    document.WindowName = "FindRows";
    for (int i = 0; i < rows; ++i)
        document.FindRows.push_back({i >= 2, 0, 0, "V" + std::to_string(i)});
    document.InRows.push_back({false, 4, 0, "MAIN"});
    const std::string path = load.folder() + "/FindRows.vnq";
    document.save(path);
    for (auto _ : state) {
        if (!load.engine().NewWindow("Query", path, "Main", nullptr, "").empty()) {
            state.SkipWithError("the document did not open");
            break;
        }
        auto* opened = qobject_cast<TQZQuery*>(load.engine().currentWindow());
        // Opened once the event loop has handled what the new rows posted.
        QCoreApplication::processEvents();
        if (opened->FindStack.count() != rows ||
            static_cast<int>(opened->FindRows.size()) != rows ||
            opened->FindRows.back()->cbValue->currentText().toStdString() !=
                "V" + std::to_string(rows - 1))
            state.SkipWithError("not every FIND row opened");
        state.PauseTiming();
        opened->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows) *
                                                      static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

BENCHMARK(BM_AnyWordWithCount)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnyWordWithoutCount)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryWord)->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_SqlReportOfTheWordTable)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommentScan)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FurtherRead)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopDuringScan)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExecutionOrderTrackWithRules)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentOf5000RowsSavedAndOpened)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentOfFindRowsOpened)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    javaBaseLoad.reset();
    return 0;
}
