// The program: loads the packages beside it, then hands over to the engine that
// the core package registers. It links no package; everything it reaches of the
// system it finds by class name once the packages are loaded.

#include <platform/ClassRegistry.h>
#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/Package.h>
#include <platform/ProgramFolder.h>

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The viewer, query and office packages by name (each may be missing), then
// every "QZLIB0*" package of the folder in name order (none may fail).
std::vector<platform::Package> loadPackages(const std::string& folder) {
    std::vector<platform::Package> packages;
    for (const char* name : {"QZLIB1000", "QZLIB2000", "QZLIB3000", "QZLIB4000", "QZLIB9999"}) {
        try {
            packages.push_back(platform::Package::open(folder + name + ".so"));
        } catch (const platform::Exception&) {
            // An optional package: its windows are reported missing when asked for.
        }
    }
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("QZLIB0") && name.ends_with(".so"))
            found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    try {
        for (const std::string& name : found)
            packages.push_back(platform::Package::open(folder + name));
    } catch (...) {
        platform::reraise("CheckPackages");
    }
    return packages;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Veltrane");
    std::vector<platform::Package> packages;
    try {
        packages = loadPackages(platform::executableFolder());
        if (!platform::ClassRegistry::instance().contains("TQZBaseFunctions"))
            throw platform::Exception("Class TQZBaseFunctions not found");
    } catch (const std::exception& e) {
        platform::dialogs().showMessage(e.what(), platform::DialogKind::Error);
        return 1;
    }
    return QApplication::exec();
}
