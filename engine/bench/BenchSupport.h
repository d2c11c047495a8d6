#pragma once
// What the engine's benchmarks share: an engine on the SQLite data access with
// one language class, and the main that loads the packages and runs them.

#include <engine/TQZBaseFunctions.h>

#include <platform/DialogService.h>
#include <platform/Package.h>
#include <platform/ScriptedDialogService.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace engine::bench {

// A batch-mode engine whose function list holds the data access and LanguageClass.
inline void startEngine(TQZBaseFunctions& engine, const std::string& languageClass) {
    engine.RegisterFunctionClass("OLEucDB");
    engine.RegisterFunctionClass(languageClass);
    engine.InitializeFunctions();
    engine.setBatchMode(true);
}

// Runs the benchmarks offscreen, with every message box answered quietly and
// the data access and LanguagePackage loaded for the whole run.
inline int runBenchmarks(int argc, char** argv, const std::string& languagePackage) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::ScriptedDialogService quiet;
    platform::ScopedDialogService useQuiet(quiet);
    platform::Package dataAccess =
        platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
    platform::Package language = platform::Package::open(languagePackage);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace engine::bench
