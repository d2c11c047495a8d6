// The load of real web pages, file by file through the engine's LoadFile into a
// fresh SQLite source database (the dependency resolution that follows a load is
// not part of it): the generated HTML of the JDK's API documentation
// (openjdk-17-doc) and jquery from libjs-jquery, as a file of its own and inside
// the script element of a page. The argument is the number of documentation
// pages, evenly spread over the sorted list (0: all). Reports files, failed
// files, objects, entries, words, MB and bytes/s; a corpus not installed is
// skipped.

#include <engine/TQZBaseFunctions.h>

#include <core/DataSet.h>
#include <core/tests/ScanDriver.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/StringList.h>
#include <platform/Text.h>

#include <tests/support/SourceLoad.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kApiDocs = "/usr/share/doc/openjdk-17-jre-headless/api";
const char* const kJquery = "/usr/share/javascript/jquery/jquery.js";
constexpr std::int32_t kWeb = 30600;

double count(testsupport::SourceLoad& load, const std::string& sql) {
    platform::StringList text;
    text.add(sql);
    std::unique_ptr<core::DataSet> rows = load.db().GetQuery(nullptr, text, true);
    return rows->eof() ? 0.0 : static_cast<double>(rows->value(0).toInt64());
}

// Loads every file as the load run does for a new file; answers the failed ones.
int loadFiles(testsupport::SourceLoad& load, const std::vector<fs::path>& files) {
    TQZDataAccessInterface& db = load.db();
    const std::int32_t fileTable = db.GetTable("QZFILE");
    const std::int32_t fileID = db.GetField(fileTable, "QZFileID");
    int failed = 0;
    std::size_t done = 0;
    for (const fs::path& file : files) {
        db.QZFILE_Append(kWeb, 1, 2, 3, file.parent_path().string(), file.filename().string(), 0,
                         static_cast<std::int32_t>(fs::file_size(file)));
        const std::int32_t id = db.GetFieldValue(fileTable, fileID).toInt32();
        db.Commit(true, false);
        std::int32_t cutLines = 0;
        try {
            load.engine().LoadFile(file.string(), id, 1, 2, 3, kWeb, &db, cutLines, true);
        } catch (const std::exception&) {
            ++failed;
        }
        if (++done % 1000 == 0)
            std::fprintf(stderr, "%zu of %zu files loaded, %d failed\n", done, files.size(),
                         failed);
    }
    return failed;
}

void report(benchmark::State& state, testsupport::SourceLoad& load, double bytes,
            std::size_t files, int failed) {
    if (count(load, "SELECT COUNT(*) FROM QZFILE") != static_cast<double>(files))
        state.SkipWithError("not every file reached QZFILE");
    state.counters["files"] = static_cast<double>(files);
    state.counters["failed files"] = failed;
    state.counters["objects"] = count(load, "SELECT COUNT(*) FROM QZOBJECT");
    state.counters["entries"] = count(load, "SELECT COUNT(*) FROM QZENTRY");
    state.counters["words"] = count(load, "SELECT COUNT(*) FROM QZWORD");
    state.counters["MB"] = bytes / 1e6;
    state.counters["bytes/s"] = benchmark::Counter(
        bytes * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

std::vector<fs::path> apiPages(std::size_t limit) {
    std::vector<fs::path> pages;
    for (const auto& entry : fs::recursive_directory_iterator(kApiDocs)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".html" || ext == ".htm"))
            pages.push_back(entry.path());
    }
    std::sort(pages.begin(), pages.end());
    if (limit == 0 || pages.size() <= limit)
        return pages;
    // Evenly spread, so that a sample holds pages of every kind and size.
    std::vector<fs::path> sample;
    for (std::size_t k = 0; k < limit; ++k)
        sample.push_back(pages[k * pages.size() / limit]);
    return sample;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_LoadApiDocs(benchmark::State& state) {
    if (!fs::exists(kApiDocs)) {
        state.SkipWithError("openjdk-17-doc is not installed");
        return;
    }
    const std::vector<fs::path> pages = apiPages(static_cast<std::size_t>(state.range(0)));
    double bytes = 0;
    for (const fs::path& page : pages)
        bytes += static_cast<double>(fs::file_size(page));
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::SourceLoad load({"QZLIB0600.so"}, {"LangDef_Web"});
        state.ResumeTiming();
        const int failed = loadFiles(load, pages);
        state.PauseTiming();
        report(state, load, bytes, pages.size(), failed);
        state.ResumeTiming();
    }
}

void BM_LoadJquery(benchmark::State& state) {
    if (!fs::exists(kJquery)) {
        state.SkipWithError("libjs-jquery is not installed");
        return;
    }
    const std::string script = readAll(kJquery);
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::SourceLoad load({"QZLIB0600.so"}, {"LangDef_Web"});
        load.write("jquery.html", "<html>\n<head>\n<script language=\"JavaScript\">\n" + script +
                                      "\n</script>\n</head>\n<body><div id=\"main\"></div>"
                                      "</body>\n</html>\n");
        const std::vector<fs::path> files = {kJquery, fs::path(load.folder()) / "jquery.html"};
        state.ResumeTiming();
        const int failed = loadFiles(load, files);
        state.PauseTiming();
        report(state, load, 2.0 * static_cast<double>(script.size()), files.size(), failed);
        state.ResumeTiming();
    }
}

// The language object alone on every page, without a database: the scanner's
// share of a load, and a check that no page of the corpus makes it fail.
void BM_ScanApiDocs(benchmark::State& state) {
    if (!fs::exists(kApiDocs)) {
        state.SkipWithError("openjdk-17-doc is not installed");
        return;
    }
    const std::vector<fs::path> pages = apiPages(static_cast<std::size_t>(state.range(0)));
    testsupport::SourceLoad load({"QZLIB0600.so"}, {"LangDef_Web"});
    auto* web = dynamic_cast<TQZLanguageDefinitionsInterface*>(
        load.engine().GetFunction("LangDef_Web", ""));
    if (web == nullptr) {
        state.SkipWithError("no web definition");
        return;
    }
    coretests::ScanDriver driver(*web);
    double bytes = 0, objects = 0, entries = 0;
    int failed = 0;
    for (auto _ : state) {
        for (const fs::path& page : pages) {
            state.PauseTiming();
            const std::string text = platform::decodeSourceBytes(readAll(page));
            bytes += static_cast<double>(text.size());
            state.ResumeTiming();
            try {
                driver.start(page.string());
                driver.rows(text);
                web->OnBeforeSaveToDB(true, true);
                objects += static_cast<double>(web->Objects.size());
                entries += static_cast<double>(web->Entries.size());
            } catch (const std::exception&) {
                ++failed;
            }
        }
    }
    state.counters["files"] = static_cast<double>(pages.size());
    state.counters["failed files"] = failed;
    state.counters["objects"] = objects;
    state.counters["entries"] = entries;
    state.counters["words"] = static_cast<double>(driver.wordsAppended);
    state.counters["MB"] = bytes / 1e6;
    state.counters["bytes/s"] = benchmark::Counter(bytes, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ScanApiDocs)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_LoadApiDocs)->Arg(500)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_LoadJquery)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
