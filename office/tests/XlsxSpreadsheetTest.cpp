// The controller over .xlsx files, read back with an independent reader
// (openpyxl): new work lists from the template, rows with their values,
// borders and fills, what the user added surviving a write, and the refusals
// that keep the user's edits.

#include "XlsxFixture.h"

#include <office/XlsxWorkbook.h>

#include <platform/AtomicFile.h>
#include <platform/Process.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>

#include <chrono>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Every test starts from one committed program and checks the saved workbook itself rather than
// the state the controller holds.
class XlsxSpreadsheetTest : public XlsxFixture {
protected:
    // Runs before each test body, so file already holds what addProgram() returned when add()
    // builds its items from it.
    XlsxSpreadsheetTest() {
        file = addProgram();
        commit();
    }
    // Hands over Count copies of the same item, so the rows they make should differ only in their
    // number and fill. The list is passed as a raw pointer and stays owned here until request()
    // has returned.
    void add(int Count, const std::string& Command = "AddToWorkList") {
        std::vector<TQZItem> items(static_cast<std::size_t>(Count), item(file, 1, 2, 5));
        auto list = handOver(items);
        request(Command, list.get());
    }
    std::int32_t file = 0;
};

TEST_F(XlsxSpreadsheetTest, ANewWorkListIsAFileWithItsBizAnalysisSheetHidden) {
    // Without this check the one after the request would also pass on a template left from
    // earlier, and would not show that the request makes it.
    EXPECT_FALSE(fs::exists(TQZExcelController::templateFile()));
    request("NewWorkList");
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_TRUE(fs::exists(TQZExcelController::templateFile()));
    ASSERT_TRUE(fs::exists(workList()));
    EXPECT_EQ(shown, Lines{workList()});
    const QJsonObject sheets = openpyxl(workList());
    EXPECT_EQ(sheets["WorkList"].toObject()["state"].toString(), "visible");
    EXPECT_EQ(sheets["BizAnalysis"].toObject()["state"].toString(), "hidden");
    // The number of cells is compared as well as their texts: the inner loop looks only at cells
    // the header names, so a stray extra cell would otherwise go unseen.
    for (const auto& [name, header] :
         {std::pair{"WorkList", office::workListHeader()},
          std::pair{"BizAnalysis", office::bizAnalysisHeader()}}) {
        const QJsonObject cells = sheets[name].toObject()["cells"].toObject();
        EXPECT_EQ(cells.size(), static_cast<int>(header.size())) << name;
        for (const office::HeaderCell& cell : header) {
            // Column 1 becomes A, so column 3 in row 2 gives C2. One letter is made, which holds
            // for columns 1 to 26.
            const std::string reference =
                std::string(1, static_cast<char>('A' + cell.column - 1)) + std::to_string(cell.row);
            EXPECT_EQ(text(sheets, name, reference.c_str()), cell.text) << name << reference;
        }
    }
    // A second new work list while the first is shown is no new file.
    request("NewWorkList");
    EXPECT_FALSE(fs::exists(workList(2)));
}

TEST_F(XlsxSpreadsheetTest, AddedRowsHoldTheirValuesBordersAndFill) {
    request("NewWorkList");
    add(2);
    // The streamed text is evaluated only when the check fails, that is, when there is a first
    // text to index.
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts()[0];
    const QJsonObject sheets = openpyxl(workList());
    EXPECT_EQ(sheets["BizAnalysis"].toObject()["state"].toString(), "hidden");
    // The values below are compared as strings, which says nothing about how the cell is stored,
    // so the kind is checked on its own.
    for (const char* id : {"A3", "A4"})
        EXPECT_EQ(text(sheets, "WorkList", id, "kind"), "number") << id;
    EXPECT_EQ(text(sheets, "WorkList", "A3"), "1");
    EXPECT_EQ(text(sheets, "WorkList", "A4"), "2");
    const Lines expected{"Code", "PROG", "MAIN"};
    // Both rows come from equal items, so they share the expected values; only column A and the
    // fill tell them apart.
    for (int row : {3, 4}) {
        SCOPED_TRACE(row);
        Lines values;
        for (const char* column : {"B", "C", "D"})
            values.push_back(text(sheets, "WorkList", (column + std::to_string(row)).c_str()));
        EXPECT_EQ(values, expected);
        const std::string r = std::to_string(row);
        EXPECT_EQ(text(sheets, "WorkList", ("CV" + r).c_str()), "/src/app/PROG.NSP");
        EXPECT_EQ(text(sheets, "WorkList", ("CW" + r).c_str()), "edit {file}");
        EXPECT_EQ(text(sheets, "WorkList", ("CX" + r).c_str()), "Editor");
        EXPECT_EQ(text(sheets, "WorkList", ("CY" + r).c_str()), "^F");
        EXPECT_EQ(text(sheets, "WorkList", ("CZ" + r).c_str()), "MOVE A TO B");
        EXPECT_EQ(text(sheets, "WorkList", ("CZ" + r).c_str(), "kind"), "text");
        for (char column = 'A'; column <= 'H'; ++column) {
            const std::string cell = std::string(1, column) + r;
            for (const char* side : {"left", "right", "top", "bottom"})
                EXPECT_EQ(edge(sheets, "WorkList", cell, side), "thin") << cell << side;
            // The fill goes by the sheet's row number, not by the number in column A: row 4 is
            // filled although it holds item 2, and row 3 has none.
            EXPECT_EQ(text(sheets, "WorkList", cell.c_str(), "fill"),
                      row % 2 == 0 ? "FFCCFFCC" : "")
                << cell;
        }
        EXPECT_EQ(edge(sheets, "WorkList", "I" + r, "left"), "");
    }
}

TEST_F(XlsxSpreadsheetTest, TheAddedRowsThroughTheDialogGoToTheFile) {
    request("NewWorkList");
    // The answer has to be in place before add(), because the dialog comes up while that request
    // runs.
    onDialog([](TQZWorkListEdit& dialog) {
        dialog.mmoFuncDesc->setPlainText("Moves & <copies>");
        dialog.cbSave->click();
    });
    add(1, "AddToWorkListAs");
    const QJsonObject sheets = openpyxl(workList());
    EXPECT_EQ(text(sheets, "WorkList", "C3"), "PROG");
    // The ampersand and the angle brackets are markup in the XML inside an .xlsx file, so this
    // text comes back whole only if it was escaped on writing.
    EXPECT_EQ(text(sheets, "WorkList", "E3"), "Moves & <copies>");
}

TEST_F(XlsxSpreadsheetTest, WhatTheUserAddedSurvivesAnAdd) {
    request("NewWorkList");
    add(1);
    // The first controller is gone before the file is edited from outside. The one made below must
    // therefore take everything it knows about the list from the disk.
    controller.reset();
    QProcess python;
    python.start(systemPython(), {QString(VN_SOURCE_DIR) + "/office/tests/xlsx_edit.py",
                             QString::fromStdString(workList()), "WorkList", "J3", "kept",
                             "Notes"});
    // These two are assertions because the rest of the test is meaningless if the edit did not
    // happen. The wait ends in failure after 60 seconds.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();

    controller = std::make_unique<TQZExcelController>(nullptr, engine.get(), "", "Main", "");
    // The new controller needs its own starter. The callback with the empty body keeps the test
    // from bringing up a real program.
    controller->setProgramStarter([this] {
        return std::make_unique<office::XlsxSpreadsheet>(home.file("WorkLists-BizAnalysis"),
                                                         [](const std::string&) {});
    });
    // The path follows the command name directly, with no separator.
    request("OpenWorkList" + workList());
    add(1);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts()[0];
    const QJsonObject sheets = openpyxl(workList());
    EXPECT_EQ(text(sheets, "WorkList", "J3"), "kept");
    EXPECT_EQ(text(sheets, "Notes", "A1"), "mine");
    EXPECT_EQ(text(sheets, "WorkList", "A3"), "1");
    // The number goes on from the row already in the file: 1 is in row 3, so the new controller
    // has to write 2 into row 4.
    EXPECT_EQ(text(sheets, "WorkList", "A4"), "2");
    EXPECT_EQ(text(sheets, "WorkList", "C4"), "PROG");
    EXPECT_EQ(text(sheets, "WorkList", "H4", "fill"), "FFCCFFCC");
    EXPECT_EQ(sheets["BizAnalysis"].toObject()["state"].toString(), "hidden");
}

TEST_F(XlsxSpreadsheetTest, AFileHeldByTheSpreadsheetProgramIsLeftAsItIs) {
    // One way for a file to be held: hold brings it about for the given path, and message is the
    // whole text the user must then see.
    struct Case {
        const char* name;
        std::function<void(const std::string& Path)> hold;
        std::string message;
    };
    const std::vector<Case> cases{
        {"lock-file",
         [this](const std::string&) {
             // The name follows the LibreOffice habit: the document's file name between .~lock.
             // and #, in the same folder.
             home.write("WorkLists-BizAnalysis/.~lock.WorkList1.xlsx#", "user,host;");
         },
         "WorkList1.xlsx is open in the spreadsheet program: close WorkList1.xlsx in the "
         "spreadsheet program first"},
        {"newer-file",
         [](const std::string& Path) {
             // Only the modification time moves, five seconds forward; the bytes stay the same, so
             // the time alone must lead to the refusal.
             fs::last_write_time(Path, fs::last_write_time(Path) + std::chrono::seconds(5));
         },
         "WorkList1.xlsx was changed after Veltrane last wrote it: close WorkList1.xlsx in the "
         "spreadsheet program first"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each case starts over without the folder and without the Excel object, so the new list
        // is WorkList1.xlsx again, the name both messages contain.
        fs::remove_all(home.file("WorkLists-BizAnalysis"));
        controller->Excel.reset();
        request("NewWorkList");
        add(1);
        row.hold(workList());
        // Both are taken after hold(), which changes the time in the newer-file case, and before
        // the add that must leave them alone.
        const std::string before = platform::readWholeFile(workList());
        const fs::file_time_type time = fs::last_write_time(workList());
        dialogs.clear();
        add(1);
        EXPECT_EQ(dialogs.texts(), Lines{row.message});
        EXPECT_EQ(platform::readWholeFile(workList()), before);
        EXPECT_EQ(fs::last_write_time(workList()), time);
        // Once the spreadsheet program lets go, the next add works on its file.
        fs::remove(home.file("WorkLists-BizAnalysis/.~lock.WorkList1.xlsx#"));
        dialogs.clear();
        // In the newer-file case nothing on disk changes between the refused add and this one, so
        // a refusal must not last beyond its own request.
        add(1);
        EXPECT_TRUE(dialogs.texts().empty());
        // The first add filled row 3 and the refused one left no row, so this one lands in row 4
        // with number 2.
        EXPECT_EQ(text(openpyxl(workList()), "WorkList", "A4"), "2");
    }
}

TEST_F(XlsxSpreadsheetTest, ATruncatedFileCannotBeOpened) {
    request("NewWorkList");
    const std::string whole = platform::readWholeFile(workList());
    // An .xlsx file is a zip archive, whose directory stands at the end, so the first half lacks
    // it.
    const std::string broken = home.write("broken.xlsx", whole.substr(0, whole.size() / 2));
    controller->Excel.reset();
    request("OpenWorkList" + broken);
    ASSERT_EQ(dialogs.texts().size(), 1u);
    const std::string prefix = "Could not open " + broken +
                               "\rTry to open the document in the spreadsheet program\r";
    // rfind() with position 0 can match only at the very start, so a result of 0 means that the
    // text begins with the prefix.
    EXPECT_EQ(dialogs.texts()[0].rfind(prefix, 0), 0u) << dialogs.texts()[0];
    EXPECT_GT(dialogs.texts()[0].size(), prefix.size()) << "the reason is named";
    EXPECT_EQ(platform::readWholeFile(broken), whole.substr(0, whole.size() / 2));
}

TEST_F(XlsxSpreadsheetTest, WithNoProgramForTheFileTheUserIsToldItsPath) {
    // The program's own way of showing a file, on a desktop with no program at all.
    controller->setProgramStarter([] { return std::make_unique<office::XlsxSpreadsheet>(); });
    // Declared before the variable that points to it, so the folder is destroyed last and exists
    // as long as PATH names it.
    testsupport::TempFolder noPrograms;
    testsupport::ScopedEnv path("PATH", noPrograms.path());
    // There is no NewWorkList request before this: the first add has to create the list by itself.
    add(1);
    ASSERT_TRUE(fs::exists(workList()));
    EXPECT_EQ(dialogs.texts(), Lines{platform::unopenedFileMessage(workList())});
    // The check above compares with the same function that words the message, so it would pass
    // even if the path were missing from it.
    EXPECT_NE(dialogs.texts().front().find(workList()), std::string::npos);
    // Shown once: a further add to the same list writes it and says nothing more.
    add(1);
    EXPECT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(text(openpyxl(workList()), "WorkList", "A4"), "2");
}

TEST_F(XlsxSpreadsheetTest, TheSpreadsheetProgramOpensTheFile) {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    // A machine without soffice skips the test instead of failing it.
    if (soffice.isEmpty())
        GTEST_SKIP() << "no soffice installed";
    request("NewWorkList");
    add(2);
    QProcess convert;
    convert.start(soffice, {"--headless", "--convert-to", "csv", "--outdir",
                            QString::fromStdString(home.path()),
                            QString::fromStdString(workList())});
    ASSERT_TRUE(convert.waitForFinished(120000));
    EXPECT_EQ(convert.exitCode(), 0);
    // The converter keeps the base name and swaps the extension, so WorkList1.xlsx arrives as
    // WorkList1.csv in the output folder.
    const std::string csv = platform::readWholeFile(home.file("WorkList1.csv"));
    EXPECT_NE(csv.find("System As-is"), std::string::npos) << csv;
    EXPECT_NE(csv.find("PROG"), std::string::npos) << csv;
}

} // namespace
