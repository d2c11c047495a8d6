// The source-database chooser against the real engine and a real SQLite source
// database: the dates of the last load and the last change, and editing,
// saving and cancelling the description.

#include "EngineFixture.h"

#include <core/TQZDataAccessInterface.h>
#include <core/TQZSourceDB.h>

#include <platform/DosDateTime.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Builds a store with two SQLite databases, fills only "Main" with a load date and a changed file,
// and puts a chooser on top of the running engine. The tests pick a database with select, edit
// with type, press the buttons and then look at the chooser and at what the engine has stored.
// "Nowhere" stands in the combo box but not in the store, which gives the failing case.
class SourceDBTest : public EngineTest {
protected:
    void SetUp() override {
        // Written before the engine starts, so that the engine finds both databases.
        writeDatabaseStore(
            {{"Main", "OLEuc", "Provider=SQLite;Data Source=" + home.file("main.db"), "default"},
             {"Empty", "OLEuc", "Provider=SQLite;Data Source=" + home.file("empty.db"), ""}});
        engine = start({"OLEucDB", "LangDef_Test"});
        TQZDataAccessInterface* db = engine->ConnectDB("Main", false);
        // The load date is stored as the decimal text of the packed number.
        db->QZATTRIBUTE_Append(0, std::to_string(lastLoad));
        db->QZFILE_Append(29999, 0, 0, 0, "/src", "a.tst", lastChange, 10);
        std::int32_t file = db->GetTable("QZFILE");
        ASSERT_TRUE(db->SelectBegin(file, ""));
        // The load time is a field of its own, set on the selected row after the append and kept
        // by the commit below.
        db->SetFieldValue(file, db->GetField(file, "QZLoadTime"), platform::Variant(lastChange));
        db->Commit(true, false);
        // The connection used for filling is closed before the chooser exists, so the chooser has
        // to get the dates through the engine itself.
        db->DisConnect(false, false);
        chooser = std::make_unique<TQZSourceDB>(nullptr, engine.get());
        for (const char* name : {"Main", "Empty", "Nowhere"})
            chooser->cbSourceDB->addItem(name);
    }
    void TearDown() override {
        // The chooser was given a plain pointer to the engine, so it goes first. The engine goes
        // next, because `dataAccess` is declared after it and would otherwise be destroyed before
        // it.
        chooser.reset();
        engine.reset();
    }

    void select(const QString& name) {
        chooser->cbSourceDB->setCurrentIndex(chooser->cbSourceDB->findText(name));
        // Changing the index from code does not emit the combo box's activated signal, which is
        // kept for choices by the user. The handler is therefore called by hand.
        chooser->SourceDBChanged(chooser->cbSourceDB);
    }
    void type(const QString& text) {
        // Typed text goes in at the cursor, so the cursor is moved behind the existing text first:
        // "Orders" becomes "Orders and invoices".
        chooser->moDescription->moveCursor(QTextCursor::End);
        QTest::keyClicks(chooser->moDescription, text);
    }
    QString description() const { return chooser->moDescription->toPlainText(); }

    // The DOS format keeps seconds in steps of two, so a time used here needs even seconds to come
    // back unchanged. The two dates differ, so that swapped fields would be noticed.
    const std::int32_t lastLoad = platform::encodeDosDateTime({2024, 3, 5, 14, 30, 10});
    const std::int32_t lastChange = platform::encodeDosDateTime({2024, 3, 4, 9, 0, 0});
    std::unique_ptr<TQZBaseFunctions> engine;
    std::unique_ptr<TQZSourceDB> chooser;
    // Opened while the fixture is constructed, and so before SetUp starts the engine.
    platform::Package dataAccess =
        platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
};

TEST_F(SourceDBTest, TheDesignedDialog) {
    EXPECT_EQ(chooser->windowTitle(), "Source Database");
    EXPECT_EQ(chooser->size(), QSize(298, 315));
    EXPECT_EQ(chooser->findChild<QLabel*>("Label2")->text(), "Change Source Database to:");
    EXPECT_EQ(chooser->findChild<QLabel*>("Label5")->text(), "Last load:");
    EXPECT_EQ(chooser->findChild<QLabel*>("Label1")->text(), "Latest source changes:");
    EXPECT_EQ(chooser->findChild<QLabel*>("Label4")->text(), "Description:");
    EXPECT_TRUE(chooser->findChild<QComboBox*>("cbSourceDB")->isEditable());
    EXPECT_TRUE(chooser->findChild<QLineEdit*>("tbLastLoaded")->isReadOnly());
    EXPECT_EQ(chooser->tbLastLoaded->toolTip(), "Time when latest Load was executed");
    EXPECT_EQ(chooser->tbLastChange->toolTip(), "Time when latest SourceFile was loaded");
    EXPECT_EQ(chooser->findChild<QPushButton*>("cbOKSave")->text(), "OK");
    EXPECT_TRUE(chooser->cbOKSave->isDefault());
    EXPECT_FALSE(chooser->findChild<QPushButton*>("cbCancel")->isEnabled());
    EXPECT_NE(chooser->findChild<QPlainTextEdit*>("moDescription"), nullptr);
    // The flag starts as false and is set by OK only, as the tests below show for Cancel and Save.
    EXPECT_FALSE(chooser->Accepted);
}

TEST_F(SourceDBTest, TheDatesOfTheChosenDatabase) {
    struct Case {
        const char* name;
        const char* lastLoaded;
        const char* lastChange;
    };
    // "Main" comes first on purpose: the same chooser serves all rows, so the empty rows also show
    // that earlier dates are cleared.
    const Case cases[] = {
        {"Main", "2024-03-05 14:30:10", "2024-03-04 09:00:00"},
        {"Empty", "", ""},   // a database that was never loaded
        {"Nowhere", "", ""}, // no such source database
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        select(row.name);
        EXPECT_EQ(chooser->tbLastLoaded->text(), row.lastLoaded);
        EXPECT_EQ(chooser->tbLastChange->text(), row.lastChange);
        EXPECT_EQ(description(), "");
        EXPECT_EQ(chooser->cbOKSave->text(), "OK");
    }
}

TEST_F(SourceDBTest, CancelPutsTheStoredDescriptionBackAndStaysOpen) {
    // An empty result means success. The description must be stored before select, which reads it
    // into the chooser.
    ASSERT_EQ(engine->SetSourceDBDescription("Main", "Orders"), "");
    select("Main");
    chooser->show();
    EXPECT_EQ(description(), "Orders");
    type(" and invoices");
    // The first edit turns the OK button into Save and enables Cancel.
    EXPECT_EQ(chooser->cbOKSave->text(), "Save");
    EXPECT_TRUE(chooser->cbCancel->isEnabled());
    chooser->cbCancel->click();
    EXPECT_EQ(description(), "Orders");
    EXPECT_EQ(chooser->cbOKSave->text(), "OK");
    EXPECT_FALSE(chooser->cbCancel->isEnabled());
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_FALSE(chooser->Accepted);
}

TEST_F(SourceDBTest, EscapeIsCancelAndNothingWhileTheDescriptionIsUnchanged) {
    select("Main");
    chooser->show();
    // A plain QDialog would close on Escape. This one must stay open even when there is nothing to
    // cancel.
    QTest::keyClick(chooser.get(), Qt::Key_Escape);
    EXPECT_TRUE(chooser->isVisible());
    type("x");
    QTest::keyClick(chooser.get(), Qt::Key_Escape);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(description(), "");
    EXPECT_FALSE(chooser->cbCancel->isEnabled());
}

TEST_F(SourceDBTest, SaveStoresTheDescriptionAndStaysOpen) {
    select("Main");
    chooser->show();
    type("Orders");
    // The same button has two roles: with an edited description it saves and keeps the dialog
    // open, with an unchanged one it accepts and closes.
    chooser->cbOKSave->click();
    EXPECT_EQ(engine->GetSourceDBDescription("Main"), "Orders");
    EXPECT_EQ(chooser->cbOKSave->text(), "OK");
    EXPECT_FALSE(chooser->cbCancel->isEnabled());
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_FALSE(chooser->Accepted);
    // What Cancel goes back to is what is stored now.
    type(" too");
    chooser->cbCancel->click();
    EXPECT_EQ(description(), "Orders");
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(SourceDBTest, ADescriptionThatCannotBeSavedIsShownAndPutBack) {
    select("Nowhere");
    chooser->show();
    type("Lost");
    chooser->cbOKSave->click();
    // Required before front() is used. The wording is left open apart from the name of the
    // database.
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_NE(dialogs.texts().front().find("Nowhere"), std::string::npos);
    // The typed text is not kept after a failure. The chooser returns to its unedited state and
    // can be used further.
    EXPECT_EQ(description(), "");
    EXPECT_EQ(chooser->cbOKSave->text(), "OK");
    EXPECT_FALSE(chooser->cbCancel->isEnabled());
    EXPECT_TRUE(chooser->isVisible());
}

TEST_F(SourceDBTest, OKAcceptsAndCloses) {
    select("Main");
    chooser->show();
    chooser->cbOKSave->click();
    EXPECT_TRUE(chooser->Accepted);
    EXPECT_FALSE(chooser->isVisible());
    // The dialog result and the chooser's own flag must agree, since a caller can look at either.
    EXPECT_EQ(chooser->result(), QDialog::Accepted);
}

TEST_F(SourceDBTest, PickingAnotherDatabaseInTheListReadsItsDates) {
    select("Empty");
    ASSERT_EQ(chooser->tbLastLoaded->text(), "");
    chooser->show();
    // The key below has to reach the combo box as it would from the user. That emits the signal
    // which select has to replace by a direct call.
    chooser->cbSourceDB->setFocus();
    // The user's own choice in the list.
    QTest::keyClick(chooser->cbSourceDB, Qt::Key_Up);
    // The list holds "Main" above "Empty", so one step up goes from index 1 to index 0.
    EXPECT_EQ(chooser->cbSourceDB->currentText(), "Main");
    EXPECT_EQ(chooser->tbLastLoaded->text(), "2024-03-05 14:30:10");
}

} // namespace
