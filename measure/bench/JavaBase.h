#pragma once
// What the benchmarks over a loaded java.base share: the JDK's sources below the
// folder that VELTRANE_JDK_SRC names, loaded as java_bench loads them (the whole
// folder, or the first files by path into the load folder), a scalar query on
// the loaded database, and a measure database for the measurement run.

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <measure/MeasureDatabase.h>

#include <platform/IniFile.h>
#include <platform/StringList.h>

#include <tests/support/SourceLoad.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace measurebench {

inline double scalar(TQZDataAccessInterface& db, const std::string& sql) {
    platform::StringList text;
    text.add(sql);
    std::unique_ptr<core::DataSet> rows = db.GetQuery(nullptr, text, true);
    return rows->eof() ? 0.0 : static_cast<double>(rows->value(0).toInt64());
}

// Loads the first limit files of java.base by path (0: all of them) and answers
// their number; without the sources the benchmark is skipped and 0 answered.
inline std::size_t loadJavaBase(benchmark::State& state, testsupport::SourceLoad& load,
                                std::size_t limit) {
    namespace fs = std::filesystem;
    const char* root = std::getenv("VELTRANE_JDK_SRC");
    const fs::path base = root ? fs::path(root) / "java.base" : fs::path();
    if (!root || !fs::is_directory(base)) {
        state.SkipWithError("VELTRANE_JDK_SRC names no folder with java.base");
        return 0;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(base)) {
        if (entry.is_regular_file() && entry.path().extension() == ".java")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    if (limit > 0 && files.size() > limit)
        files.resize(limit);
    std::string folder = base.string();
    if (limit > 0) {
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            load.write(fs::relative(file, base).string(), text.str());
        }
        folder.clear();
    }
    load.load(folder);
    return files.size();
}

// Names a new measure database in VN.ini of the program folder home, with "Main"
// registered and an empty functions where clause: items and totals only.
inline void useMeasureDatabase(const std::string& home, const std::string& connection) {
    platform::IniFile ini(home + "VN.ini");
    ini.writeString("MEASURE", "CONNECTIONSTRING", connection);
    ini.save();
    measure::MeasureDatabase db(connection);
    db.append("QZMEASUREATTRIBUTE", {std::string("2000-01-01"), 0, 1, 90, std::string("Main")});
    db.append("QZMEASUREATTRIBUTE", {std::string("2000-01-01"), 1, 0, 91, std::string()});
    db.commit();
}

} // namespace measurebench
