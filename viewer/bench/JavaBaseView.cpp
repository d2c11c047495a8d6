/*
 * Hands the benchmarks one shared source database and one window on it, both created on demand and
 * reused by later calls. javaBase keeps the load in a function-local static, so a caller borrows
 * the pointer and must not delete it. openView finds its window among the application's top-level
 * widgets instead of storing it, so a closed window is simply opened anew.
 */
#include "JavaBaseView.h"

#include <viewer/TQZView.h>

#include <engine/TQZBaseFunctions.h>

#include <core/TQZDataAccessInterface.h>

#include <tests/support/BenchMain.h>
#include <tests/support/SourceLoad.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace viewerbench {

namespace fs = std::filesystem;

std::string javaBaseHome() {
    return std::string(VN_BIN_DIR) + "/../bench/viewer-java-base";
}

testsupport::SourceLoad* javaBase() {
    static std::unique_ptr<testsupport::SourceLoad> load;
    static bool registered = false;
    // Registered once, and before the first return below, so repeated calls add no second cleanup;
    // resetting a load that was never made does nothing.
    if (!registered) {
        // The engine destroys its windows, which needs the application.
        testsupport::atBenchEnd([] { load.reset(); });
        registered = true;
    }
    if (load)
        return load.get();
    const char* root = std::getenv("VELTRANE_JDK_SRC");
    if (root == nullptr || !fs::is_directory(fs::path(root) / "java.base"))
        return nullptr;
    fs::create_directories(javaBaseHome());
    load = std::make_unique<testsupport::SourceLoad>(javaBaseHome(),
                                                     std::vector<std::string>{"QZLIB0370.so"},
                                                     std::vector<std::string>{"LangDef_Java"});
    if (load->db().GetCount(load->db().GetTable("QZFILE")) == 0)
        load->load((fs::path(root) / "java.base").string());
    return load.get();
}

TQZView* openView(testsupport::SourceLoad& load) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* view = qobject_cast<TQZView*>(window))
                return view;
        // Only the first pass opens a window, and a non-empty answer means failure; the second
        // pass just searches again.
        if (attempt == 0 && !load.engine().NewWindow("View", "", "Main", nullptr, "").empty())
            return nullptr;
    }
    return nullptr;
}

} // namespace viewerbench
