// Adding items to a work list that already holds many rows: the saved .xlsx
// is opened and the items added, each request reading and writing the file
// once. Arguments: rows already in the list, items added (5,000 and 1,000 by
// default). The items are the statements of a small C# file loaded through
// the engine, so every row makes its database look-ups. Each run checks that
// the file then holds exactly the rows expected.

#include <office/TQZExcelController.h>
#include <office/XlsxSpreadsheet.h>
#include <office/XlsxWorkbook.h>

#include <engine/TQZBaseFunctions.h>

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZItems.h>

#include <platform/AtomicFile.h>
#include <platform/ProgramFolder.h>
#include <platform/StringList.h>

#include <tests/support/SourceLoad.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<TQZExcelController> newController(TQZBaseFunctions& Engine) {
    auto controller = std::make_unique<TQZExcelController>(nullptr, &Engine, "", "Main", "");
    controller->setProgramStarter([] {
        return std::make_unique<office::XlsxSpreadsheet>(
            platform::programFile("WorkLists-BizAnalysis"), [](const std::string&) {});
    });
    return controller;
}

// Items handed over as the query window hands them: levels 0, 1, 2 … and no text.
void fill(TQZItems& Items, TQZDataAccessInterface& Db, int Count) {
    platform::StringList sql;
    sql.add("SELECT QZFileID, QZObjectID, QZEntryID, QZStatementID FROM QZROW");
    std::unique_ptr<core::DataSet> rows = Db.GetQuery(nullptr, sql, false);
    std::vector<TQZItem> statements;
    for (; rows && !rows->eof(); rows->next())
        statements.emplace_back(rows->value(0).toInt32(), 0, 0, 0, 0, rows->value(1).toInt32(),
                                rows->value(2).toInt32(), rows->value(3).toInt32(), 0);
    for (int i = 0; i < Count && !statements.empty(); ++i) {
        const TQZItem& item = statements[static_cast<std::size_t>(i) % statements.size()];
        Items.AddItem(item.FileID, 0, 0, 0, 0, item.ObjectID, item.EntryID, item.StatementID, 0);
        Items.AddLevel(i);
        Items.AddText("");
    }
}

void BM_AddToLongWorkList(benchmark::State& state) {
    const int existing = static_cast<int>(state.range(0));
    const int added = static_cast<int>(state.range(1));
    testsupport::SourceLoad load({"QZLIB0360.so"}, {"LangDef_CSharpDotNet"});
    std::string source = "namespace Bench {\n  public class Orders {\n";
    for (int m = 0; m < 20; ++m)
        source += "    public int Total" + std::to_string(m) +
                  "(int a) {\n      int b = a * 2;\n      return b + " + std::to_string(m) +
                  ";\n    }\n";
    load.write("Orders.cs", source + "  }\n}\n");
    load.load();
    TQZDataAccessInterface* db = load.engine().ConnectDB("Main", false);
    TQZItems base;
    fill(base, *db, existing);
    TQZItems items;
    fill(items, *db, added);
    if (items.Count() != added) {
        state.SkipWithError("the loaded file has no statements");
        return;
    }
    const std::string file = platform::programFile("WorkLists-BizAnalysis/WorkList1.xlsx");
    std::string saved;
    {
        std::unique_ptr<TQZExcelController> controller = newController(load.engine());
        controller->RefreshContent(db, &base, "AddToWorkList");
        saved = platform::readWholeFile(file);
    }
    for (auto _ : state) {
        state.PauseTiming();
        platform::writeFileAtomically(file, saved);
        std::unique_ptr<TQZExcelController> controller = newController(load.engine());
        state.ResumeTiming();
        controller->RefreshContent(db, nullptr, "OpenWorkList" + file);
        controller->RefreshContent(db, &items, "AddToWorkList");
        state.PauseTiming();
        controller.reset();
        std::unique_ptr<office::XlsxWorkbook> written = office::XlsxWorkbook::load(file);
        const int last = 2 + existing + added;
        if (written->cell(1, last, 1).toString() != std::to_string(existing + added) ||
            !written->cell(1, last + 1, 1).isEmpty() || !load.dialogs().texts().empty())
            state.SkipWithError("the work list does not hold the rows expected");
        state.ResumeTiming();
    }
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(added) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

BENCHMARK(BM_AddToLongWorkList)->Args({5000, 1000})->Unit(benchmark::kMillisecond);

} // namespace
