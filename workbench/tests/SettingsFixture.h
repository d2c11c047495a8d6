#pragma once
// A fresh program folder with scripted message boxes for the settings dialogs,
// stores defined exactly as the engine defines them, and screenshots of a
// dialog rendered on the offscreen platform into the build folder.

#include "ProgramHomeFixture.h"

#include <engine/TQZBaseFunctions.h>

#include <platform/MemoryTable.h>
#include <platform/ScriptedDialogService.h>

#include <tests/support/TempFolder.h>

#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace settingstest {

using Button = platform::DialogButton;

using workbenchtest::Db;
using workbenchtest::fill;

inline platform::MemoryTable designedDatabases() {
    TQZBaseFunctions designed(nullptr);
    const platform::MemoryTable& table = designed.CDS_DATABASES;
    return platform::MemoryTable(table.name(), table.fields(), table.index());
}

inline platform::MemoryTable designedLanguages() {
    TQZBaseFunctions designed(nullptr);
    const platform::MemoryTable& table = designed.CDS_LANGUAGES;
    return platform::MemoryTable(table.name(), table.fields(), table.index());
}

inline std::vector<Db> rowsOf(const platform::MemoryTable& table) {
    std::vector<Db> rows;
    table.forEachRow([&](const platform::MemoryTable::RowView& row) {
        rows.push_back({row.value("QZ_DBNAME").toString(), row.value("QZ_DBTYPE").toString(),
                        row.value("QZ_DBCONNSTRING").toString(),
                        row.value("QZ_DBDEFAULT").toBool()});
        return true;
    });
    return rows;
}

// The rows of a store file as the engine would read them.
inline std::vector<Db> storedRows(const std::string& path) {
    platform::MemoryTable table = designedDatabases();
    table.loadFromFile(path);
    return rowsOf(table);
}

// Renders the dialog, saves it as build/tests/screenshots/<name>.png and
// answers the file's size.
inline std::uintmax_t screenshot(QWidget& dialog, const std::string& name) {
    const std::string file = testsupport::screenshotFile(name + ".png");
    dialog.show();
    QPixmap picture = dialog.grab();
    EXPECT_GE(picture.width(), 200);
    EXPECT_GE(picture.height(), 120);
    EXPECT_TRUE(picture.save(QString::fromStdString(file), "PNG"));
    return std::filesystem::file_size(file);
}

// The object names of the window's visible labels whose text does not fit
// their box, so that a picture of the window would show it cut off.
inline std::vector<std::string> cutOffLabels(const QWidget& window) {
    std::vector<std::string> names;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty())
            continue;
        const bool fits = label->wordWrap()
                              ? label->heightForWidth(label->width()) <= label->height()
                              : label->sizeHint().width() <= label->width();
        if (!fits)
            names.push_back(label->objectName().toStdString() + " \"" +
                            label->text().toStdString() + "\"");
    }
    return names;
}

class SettingsTest : public ::testing::Test, public workbenchtest::ProgramHome {
protected:
    std::string folder() const { return home.path() + "/"; }
    std::string read(const std::string& name) const {
        return testsupport::TempFolder::readFile(home.file(name));
    }
    std::filesystem::perms permissions(const std::string& name) const {
        return std::filesystem::status(home.file(name)).permissions() &
               std::filesystem::perms::mask;
    }
};

} // namespace settingstest
