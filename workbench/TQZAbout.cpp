/*
 * Builds the About box and its list of loaded packages. The constructor works out a folder, from
 * the settings file or else the program's own, and passes it to packageLines, which collects
 * matching file names, sorts them, looks up role and version and formats one line per hit. The
 * folder must end with a slash by then, because names are appended to it directly.
 */
#include "TQZAbout.h"

#include <platform/ClassRegistry.h>
#include <platform/IniFile.h>
#include <platform/Package.h>
#include <platform/ProgramFolder.h>

#include <QFont>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace {

// The role of a package by the end of its file name.
const char* roleOf(const std::string& fileName) {
    struct Role {
        const char* ending;
        const char* role;
    };
    static const Role kRoles[] = {{"LIB0100.so", "Base      "},
                                  {"LIB1000.so", "View      "},
                                  {"LIB2000.so", "Query     "},
                                  {"LIB3000.so", "Develop   "},
                                  {"LIB4000.so", "Document  "}};
    for (const Role& r : kRoles) {
        // Only the ending decides, so QZLIB2000.so gives the Query role; an ending outside the
        // table falls through to null and the package is left out.
        if (fileName.ends_with(r.ending))
            return r.role;
    }
    return nullptr;
}

} // namespace

std::vector<std::string> TQZAbout::packageLines(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // Passing error makes a folder that cannot be opened yield an empty range instead of an
    // exception, so the list simply stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("QZLIB") && name.ends_with(".so"))
            names.push_back(name);
    }
    // Directory order is unspecified; sorting gives the list a stable order.
    std::sort(names.begin(), names.end());
    std::vector<std::string> lines;
    for (const std::string& name : names) {
        const char* role = roleOf(name);
        if (role == nullptr)
            continue;
        std::optional<std::string> version = platform::loadedPackageVersion(folder + name);
        if (!version)
            continue; // a file that is not a loaded package has nothing to tell
        // An empty version still gets a line, with the role alone; this differs from no version at
        // all, which was skipped above.
        lines.push_back(version->empty() ? std::string(role)
                                         : role + std::string(" version ") + *version);
    }
    return lines;
}

TQZAbout::TQZAbout(QWidget* Owner) : QDialog(Owner) {
    setWindowTitle("About Veltrane");
    auto* layout = new QVBoxLayout(this);
    cbPackages = new QListWidget(this);
    cbPackages->setObjectName("cbPackages");
    cbPackages->setFont(QFont("Courier New", 8));
    cbPackages->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(cbPackages);
    cbClose = new QPushButton("Close", this);
    cbClose->setObjectName("cbClose");
    cbClose->setDefault(true);
    layout->addWidget(cbClose, 0, Qt::AlignHCenter);
    connect(cbClose, &QPushButton::clicked, this, &TQZAbout::cbCloseClick);
    resize(360, 200);

    std::string folder =
        platform::IniFile(platform::programFile("VN.ini")).readString("APPLICATION", "BPLPATH", "");
    if (folder.empty())
        folder = platform::executableFolder();
    else if (folder.back() != '/')
        folder += '/';
    for (const std::string& line : packageLines(folder))
        cbPackages->addItem(QString::fromStdString(line));
}

void TQZAbout::cbCloseClick() {
    accept();
}

namespace {

const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<QDialog, TQZAbout, QWidget*>("TQZAbout");
});

} // namespace
