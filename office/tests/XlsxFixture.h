#pragma once
// The controller over .xlsx files in the fresh program folder, with the
// desktop's program replaced by a list of the files it was asked to show, and
// what openpyxl reads in a file.

#include "ControllerFixture.h"

#include <office/XlsxSpreadsheet.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <filesystem>

class XlsxFixture : public ControllerFixture {
protected:
    XlsxFixture() {
        controller->setProgramStarter([this] {
            return std::make_unique<office::XlsxSpreadsheet>(
                home.file("WorkLists-BizAnalysis"),
                [this](const std::string& Path) { shown.push_back(Path); });
        });
    }

    std::string workList(int N = 1) const {
        return home.file("WorkLists-BizAnalysis/WorkList" + std::to_string(N) + ".xlsx");
    }

public:
    // The Python of the system, whose packages hold openpyxl (./dev.sh deps).
    static QString systemPython() {
        return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    }

    // The script that lists a file's sheets and cells.
    static std::string cellsScript() { return VN_SOURCE_DIR "/office/tests/xlsx_cells.py"; }
    // The sheets openpyxl finds, by title: state and cells; Script is a copy of
    // cellsScript() for a user who cannot read the checkout.
    static QJsonObject openpyxl(const std::string& Path, const std::string& Script = cellsScript()) {
        QProcess python;
        python.start(systemPython(), {QString::fromStdString(Script), QString::fromStdString(Path)});
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        QJsonObject sheets;
        for (const QJsonValue sheet :
             QJsonDocument::fromJson(python.readAllStandardOutput()).object()["sheets"].toArray())
            sheets[sheet.toObject()["title"].toString()] = sheet;
        return sheets;
    }
    static std::string text(const QJsonObject& Sheets, const char* Sheet, const char* Cell,
                            const char* What = "value") {
        return Sheets[Sheet].toObject()["cells"].toObject()[Cell].toObject()[What]
            .toString()
            .toStdString();
    }
    static std::string edge(const QJsonObject& Sheets, const char* Sheet, const std::string& Cell,
                            const char* Side) {
        return Sheets[Sheet].toObject()["cells"].toObject()[QString::fromStdString(Cell)]
            .toObject()["edges"].toObject()[Side].toString().toStdString();
    }

protected:
    std::vector<std::string> shown;
};
