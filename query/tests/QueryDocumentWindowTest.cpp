// Query documents through the window on the real engine: saving and opening
// again, the database question, the names Save As gives, the overwrite
// question, corrupt documents that change nothing of the window open, and a
// document of thousands of FIND rows.

#include "TrackFixture.h"

#include <engine/TQZBaseFunctions.h>

#include <core/TQZQueryRow.h>

#include <platform/AtomicFile.h>
#include <platform/Exception.h>
#include <platform/ProgramFolder.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::DialogButton;
using querytest::kJava;
using querytest::kVariableUse;

// Runs step on the file dialog as soon as it is shown.
void whenFileDialog(std::function<void(QFileDialog*)> step) {
    // A zero timer fires only when an event loop runs, and the loop that runs next is the modal
    // dialog's own. So this must be called before the action that opens the dialog, because that
    // action blocks until the dialog closes. The lambda holds its own copy of step, as this
    // function has long returned by then.
    QTimer::singleShot(0, [step] {
        // The cast gives null when no modal widget is up and also when the modal widget is
        // something else, such as a message box. The assertion then leaves only the lambda, not
        // the test around it.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no file dialog";
        step(dialog);
    });
}

// Answers the next file dialog with path. The string behind preset is written when the timer
// fires, so it must live until the action that opens the dialog has returned.
void choose(const std::string& path, std::string* preset = nullptr) {
    whenFileDialog([path, preset](QFileDialog* dialog) {
        // The offered name has to be read before selectFile, which replaces the text of the edit.
        // If the edit is not found, preset keeps its old value.
        if (preset != nullptr)
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                *preset = name->text().toStdString();
        dialog->selectFile(QString::fromStdString(path));
        // QFileDialog declares accept as protected while QDialog has it public. The call through
        // the base is still virtual, so the file dialog's own accept runs.
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Ends with a slash, so callers append a relative path directly. statementsFolder below has none,
// and its callers add it.
std::string documentsFolder() {
    return std::string(VN_SOURCE_DIR) + "/query/tests/documents/";
}

class QueryDocumentWindowTest : public querytest::TrackFixture {
protected:
    // A window on the default database with a search for "total" run.
    TQZQuery* searched() {
        // The engine must have been started with startWithDatabase before this, since the rows go
        // to its default database and the window comes from the engine.
        const std::int32_t file = addFile(kJava, "Main.java");
        addObject(file, 1000, kJava, "ORDERS", "class", 5);
        addEntry(file, 1000, 1000, "RUN");
        addStatement(file, 1000, 1000, 1000, "total = 1;", "TOTAL", 438, 1);
        // The text holds a real tab and a single backslash, the characters a tab-separated
        // document has to escape. A saved copy that kept them raw could not be read back field by
        // field.
        addStatement(file, 1000, 1000, 2000, "total\t= 2; // a\\b", "TOTAL", 438, 1);
        commit();
        EXPECT_EQ(engine->NewWindow("Query", "", "", nullptr, ""), "");
        // Null when the engine's current window is no query window, which is why callers assert
        // the result before using it.
        auto* window = qobject_cast<TQZQuery*>(engine->currentWindow());
        if (window == nullptr)
            return nullptr;
        find(*window, kVariableUse, "total");
        // The last argument 2 joins the row with Or, as 1 does with And. The value contains a
        // comma and the word "or" and must come back from a document as one unsplit value.
        window->AddFindRow(9, 0, "note, or not", 2);
        window->cbSearch->click();
        return window;
    }

    std::string statementsFolder() const { return platform::programFolder() + "QueryForStatements"; }

    // A store of the two databases PROD (the default) and TEST, written before the start.
    void startOnProdAndTest() {
        // This instance is never initialized. It only lends its table definition, so that the
        // store written here has the same fields as the one the engine works with.
        TQZBaseFunctions designed(nullptr);
        platform::MemoryTable& table = designed.CDS_DATABASES;
        table.open();
        for (const char* name : {"PROD", "TEST"}) {
            table.append();
            table.setFieldValue("QZ_DBNAME", std::string(name));
            table.setFieldValue("QZ_DBTYPE", std::string("OLEuc"));
            table.setFieldValue("QZ_DBCONNSTRING", "Provider=SQLite;Data Source=" + home.path() +
                                                       "/" + name + ".db");
            // True for PROD and false for TEST, so the store has exactly one default.
            table.setFieldValue("QZ_DBDEFAULT", std::string(name) == "PROD");
            table.post();
        }
        // The store must be on disk before start, which creates and initializes the real engine on
        // this folder.
        table.saveToFile(home.file("QZLIB0110.bin"));
        start();
    }
};

TEST_F(QueryDocumentWindowTest, SavingAndOpeningAgainRestoresTheWindow) {
    startWithDatabase();
    TQZQuery* window = searched();
    ASSERT_NE(window, nullptr);
    const std::vector<std::string> before = querytest::resultFields(*window);
    ASSERT_EQ(before.size(), 2u);
    const std::string path = statementsFolder() + "/Totals.vnq";
    choose(path);
    window->SaveAs1->trigger();
    // The streamed front() is evaluated only if the expectation fails, and then there is at least
    // one text to take.
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.texts().front();
    EXPECT_EQ(window->WindowName, "Totals");
    EXPECT_EQ(window->windowTitle().toStdString(),
              "Veltrane - Totals on " + std::string(querytest::kDefaultDatabase));
    EXPECT_EQ(window->FileName, path);
    EXPECT_TRUE(window->Save1->isEnabled());
    // Every line of the file ends with LF CR; no other CR or LF is in it.
    const std::string bytes = platform::readWholeFile(path);
    const auto count = [&bytes](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = bytes.find(what); at != std::string::npos;
             at = bytes.find(what, at + what.size()))
            ++n;
        return n;
    };
    // A stray LF or CR raises its own count but not the count of pairs, so both equalities hold
    // only if each character is part of an LF CR. A text such as "a\r\n" would give one LF and one
    // CR against no pair.
    EXPECT_EQ(count("\n"), count("\n\r"));
    EXPECT_EQ(count("\r"), count("\n\r"));
    // In the file the tab of the statement is a backslash and a t, and its backslash is doubled.
    // The last tab of the searched text is a real one, the separator behind the field.
    EXPECT_NE(bytes.find("total\\t= 2; // a\\\\b\t"), std::string::npos);

    // The document is opened on the database it was saved with, so the database question does not
    // come up.
    ASSERT_EQ(engine->NewWindow("Query", path, window->SourceDBName, nullptr, ""), "");
    auto* opened = qobject_cast<TQZQuery*>(engine->currentWindow());
    ASSERT_NE(opened, nullptr);
    // The document must get a window of its own. If the first window were handed back, the
    // comparisons below would only compare it with itself.
    ASSERT_NE(opened, window);
    EXPECT_EQ(querytest::resultFields(*opened), before);
    EXPECT_EQ(opened->WindowName, "Totals");
    EXPECT_EQ(opened->windowTitle().toStdString(),
              "Veltrane - Totals on " + std::string(querytest::kDefaultDatabase));
    ASSERT_EQ(opened->FindStack.count(), 2);
    EXPECT_EQ(opened->FindStack.rows()[0].attribute, kVariableUse);
    EXPECT_EQ(opened->FindStack.rows()[0].value, "total");
    EXPECT_EQ(opened->FindStack.rows()[0].connective, query::Connective::Or);
    EXPECT_EQ(opened->FindStack.rows()[1].value, "note, or not");
    EXPECT_EQ(opened->lblCount->text().toStdString(), "2 hits");
    EXPECT_EQ(opened->lblOrderBy->text().toStdString(),
              "Order by: System, Computer, Application, Object, Entry, Statement");
    EXPECT_FALSE(opened->dbgResult->isHidden());
    // The columns a search hides stay hidden.
    EXPECT_FALSE(opened->dbgResult->isColumnHidden(5));
    // In the field order of the result record, 5 is QRRow, the line of code, and 7 is QRFileID,
    // the first of the internal ids.
    EXPECT_TRUE(opened->dbgResult->isColumnHidden(7));
    EXPECT_TRUE(opened->Save1->isEnabled());
    EXPECT_EQ(opened->FileName, path);

    // Save writes the same file again; the overwrite question comes only with Save As.
    opened->Save1->trigger();
    // Equal bytes show that reading and writing undo each other: an escape decoded wrongly or a
    // value lost on opening would change the second file.
    EXPECT_EQ(platform::readWholeFile(path), bytes);
    dialogs.script({DialogButton::No});
    choose(path);
    opened->SaveAs1->trigger();
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Overwrite existing file?"}));
}

TEST_F(QueryDocumentWindowTest, TheDatabaseQuestion) {
    startOnProdAndTest();
    struct Case {
        const char* name;
        const char* documentDatabase;
        bool answers; // a question is answered: Yes or No
        DialogButton answer;
        const char* database;
        std::size_t questions;
    };
    // All three are opened on TEST, although PROD is the default. Yes stays on TEST, No moves the
    // window to the document's PROD, and a document without a database stays on TEST with no
    // question.
    const Case cases[] = {
        {"yes-keeps-the-current", "PROD", true, DialogButton::Yes, "TEST", 1},
        {"no-takes-the-documents", "PROD", true, DialogButton::No, "PROD", 1},
        {"empty-asks-nothing", "", false, DialogButton::Yes, "TEST", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        query::QueryDocument doc;
        doc.WindowName = std::string("Orders on ") + c.documentDatabase;
        doc.Database = c.documentDatabase;
        doc.FindRows = {{false, kVariableUse, 0, "total"}};
        const std::string path = home.file(std::string(c.name) + ".vnq");
        doc.save(path);
        // Texts are counted per case, so those of the case before must be gone.
        dialogs.clear();
        if (c.answers)
            dialogs.script({c.answer});
        ASSERT_EQ(engine->NewWindow("Query", path, "TEST", nullptr, ""), "");
        auto* window = qobject_cast<TQZQuery*>(engine->currentWindow());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->SourceDBName, c.database);
        ASSERT_EQ(dialogs.texts().size(), c.questions);
        if (c.questions > 0) {
            // The two lines of the message are parted by a lone CR.
            EXPECT_EQ(dialogs.texts()[0], "Document is created against database PROD\r"
                                          "Do You want to use the document on current database "
                                          "TEST?");
        }
        // A name that ends with the database it is opened on loses that part.
        EXPECT_EQ(window->WindowName, std::string(c.database) == "PROD"
                                          ? "Orders"
                                          : std::string("Orders on ") + c.documentDatabase);
        // The title adds the database to whatever name is left. For No, "Orders on PROD" is cut to
        // "Orders" and the title ends in "Orders on PROD"; for Yes, the name stays whole and the
        // title ends in "Orders on PROD on TEST".
        EXPECT_EQ(window->windowTitle().toStdString(),
                  "Veltrane - " + window->WindowName + " on " + c.database);
        EXPECT_EQ(window->FindStack.rows().at(0).value, "total");
        // close only schedules the deletion. The flush carries it out, so the next case starts
        // without this window.
        window->close();
        flushDeletes();
    }
}

TEST_F(QueryDocumentWindowTest, TheNamesSaveAsGives) {
    startWithDatabase();
    TQZQuery* window = searched();
    ASSERT_NE(window, nullptr);
    const std::string folder = home.path() + "/Docs";
    std::filesystem::create_directories(folder);

    choose(folder + "/Orders on PROD.vnq");
    window->SaveAs1->trigger();
    EXPECT_EQ(window->WindowName, "Orders on PROD");
    // After Save As, a name that already contains " on " stands alone in the title, and the
    // default database is not added behind it.
    EXPECT_EQ(window->windowTitle().toStdString(), "Veltrane - Orders on PROD");

    choose(folder + "/Loans.2024.vnq");
    window->SaveAs1->trigger();
    // The window name ends at the first dot, not at the extension, while the file keeps its full
    // name.
    EXPECT_EQ(window->WindowName, "Loans");
    EXPECT_TRUE(std::filesystem::exists(folder + "/Loans.2024.vnq"));

    // The dialog is offered the name before " on ".
    window->WindowName = "Orders on PROD";
    std::string preset;
    // trigger returns only after the dialog has closed, so preset is filled by the time it is
    // compared.
    choose(folder + "/Other.vnq", &preset);
    window->SaveAs1->trigger();
    EXPECT_EQ(preset, "Orders");

    window->WindowName = "A<B";
    dialogs.clear();
    choose(folder + "/AB.vnq", &preset);
    window->SaveAs1->trigger();
    EXPECT_EQ(dialogs.texts(),
              (std::vector<std::string>{"Some characters (:, <) is not allowed as part of a "
                                        "filename"}));
    // preset still held "Orders" from the step before, so the empty text was really read from the
    // dialog. The refused name does not stop the saving: the dialog opens with no name, and the
    // chosen file gives the new one.
    EXPECT_EQ(preset, "");
    EXPECT_EQ(window->WindowName, "AB");
}

TEST_F(QueryDocumentWindowTest, ACorruptDocumentChangesNothing) {
    startWithDatabase();
    TQZQuery* window = searched();
    ASSERT_NE(window, nullptr);
    const std::vector<std::string> before = querytest::resultFields(*window);
    const std::string title = window->windowTitle().toStdString();
    const std::string name = window->WindowName;
    const char* files[] = {"cut-after-line-6.vnq",       "attribute-17.vnq",
                           "operator-9.vnq",             "result-row-of-3-fields.vnq",
                           "non-numeric-count.vnq",      "binary-bytes.vnq",
                           "no-such-document.vnq"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const std::string path = documentsFolder() + "corrupt/" + file;
        try {
            // Called directly, a failed opening throws. Reaching the next line means that the
            // damage went unnoticed.
            window->OpenQueryDoc(path);
            ADD_FAILURE() << "opened";
        } catch (const platform::Exception& failure) {
            const std::string text = failure.message();
            // rfind with position 0 can match only at the start, so this tests for a prefix.
            EXPECT_EQ(text.rfind("TQZQuery.OpenQueryDoc: ", 0), 0u) << text;
            EXPECT_NE(text.find(path), std::string::npos) << text;
        }
        EXPECT_EQ(querytest::resultFields(*window), before);
        EXPECT_EQ(window->windowTitle().toStdString(), title);
        EXPECT_EQ(window->WindowName, name);
        EXPECT_EQ(window->FindStack.rows().at(0).value, "total");
        EXPECT_FALSE(window->dbgResult->isHidden());
        // The flag must be down again after the exception too, not only after a successful
        // opening.
        EXPECT_FALSE(window->Filling);

        // File > Open of it: one message, and no window is left for it.
        if (!std::filesystem::exists(path))
            continue;
        dialogs.clear();
        choose(path);
        window->Query3->trigger();
        ASSERT_EQ(dialogs.texts().size(), 1u);
        // Through the menu the same failure arrives as a message box instead of an exception.
        EXPECT_NE(dialogs.texts()[0].find("TQZQuery.OpenQueryDoc: "), std::string::npos)
            << dialogs.texts()[0];
        flushDeletes();
        EXPECT_EQ(querytest::resultFields(*window), before);
    }
}

TEST_F(QueryDocumentWindowTest, ADocumentOfManyFindRowsOpensWithEveryRow) {
    startWithDatabase();
    // An And, an Or, then Ands: from the second And on every row is matched
    // against the Or.
    constexpr int kRows = 3000;
    constexpr int kValues = 1000;
    query::QueryDocument document;
    document.WindowName = "Many";
    // The flag is true for And, so only row 2 is an Or. With 1000 values over 3000 rows each value
    // occurs three times: V0 is in rows 0, 1000 and 2000.
    for (int i = 0; i < kRows; ++i)
        document.FindRows.push_back({i != 2, 0, 0, "V" + std::to_string(i % kValues)});
    document.InRows.push_back({false, 4, 0, "MAIN"});
    // The test writes the document itself, without a window's Save As, so it makes sure the folder
    // exists.
    std::filesystem::create_directories(statementsFolder());
    const std::string path = statementsFolder() + "/Many.vnq";
    document.save(path);

    ASSERT_EQ(engine->NewWindow("Query", path, "", nullptr, ""), "");
    auto* opened = qobject_cast<TQZQuery*>(engine->currentWindow());
    ASSERT_NE(opened, nullptr);
    // What the rows' widgets posted is handled, as the program's event loop does.
    QCoreApplication::processEvents();
    ASSERT_EQ(opened->WindowName, "Many");
    // The rows as AddFindRow gives them one after the other.
    query::CriteriaStack expected(query::CriteriaKind::Find);
    // The last argument is -1 for the first row, which has nothing before it to join, 2 for Or and
    // 1 for And.
    for (int i = 0; i < kRows; ++i)
        expected.addRow(0, 0, "V" + std::to_string(i % kValues), i == 0 ? -1 : i == 2 ? 2 : 1);
    // Both sizes are asserted, since the loop below indexes the stack and the frames up to kRows.
    ASSERT_EQ(opened->FindStack.count(), kRows);
    ASSERT_EQ(opened->FindRows.size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(opened->FindStack.earlierValues(), expected.earlierValues());
    int wrong = 0;
    for (int i = 0; i < kRows; ++i) {
        const query::CriteriaRow& row = opened->FindStack.rows()[static_cast<std::size_t>(i)];
        const query::CriteriaRow& want = expected.rows()[static_cast<std::size_t>(i)];
        const TQZQueryRow& frame = *opened->FindRows[static_cast<std::size_t>(i)];
        // Each row's value list must hold the 1000 different values, not 3000 entries. isVisibleTo
        // asks whether the bracket would show inside frFind, whatever the state of the window
        // around it.
        const bool same =
            row.value == want.value && row.connective == want.connective &&
            row.bracketStart == want.bracketStart && row.bracketEnd == want.bracketEnd &&
            frame.cbValue->currentText().toStdString() == want.value &&
            frame.cbValue->count() == kValues &&
            frame.rbAnd->isChecked() == (want.connective == query::Connective::And) &&
            frame.rbOr->isChecked() == (want.connective == query::Connective::Or) &&
            frame.lblBracketStart->isVisibleTo(opened->frFind) == want.bracketStart;
        // Every wrong row is counted, but only the first three are described, so a general failure
        // does not print thousands of messages.
        if (!same && ++wrong <= 3)
            ADD_FAILURE() << "row " << i << ": " << row.value << " shown as "
                          << frame.cbValue->currentText().toStdString();
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(opened->InStack.count(), 1);
    // The warning once, not once a row.
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"This AND will be matched against all previous OR, it "
                                       "might be no or very few hits as result"});
}

} // namespace
