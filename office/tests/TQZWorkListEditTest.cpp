// The row dialog as designed: its boxes, captions and items, bold captions
// over plain input controls, and what Save and Cancel leave behind.

#include <office/TQZWorkListEdit.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Builds the row dialog without a parent, reads its public widgets directly and presses its two
// buttons. The first test looks at the state right after construction, so the boxes for reason and
// assignee are expected empty; reasons are filled in only when the dialog is opened for a request.
// The second test covers what is left once a button was pressed: the Saved flag and a dialog that
// is no longer visible.
TEST(TQZWorkListEditTest, TheDesignedLayout) {
    TQZWorkListEdit dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "WorkListEdit");
    EXPECT_EQ(dialog.GroupBox1->title(), "System As-is");
    EXPECT_EQ(dialog.GroupBox2->title(), "System To-be");
    QStringList types;
    for (int i = 0; i < dialog.cbType->count(); ++i)
        types << dialog.cbType->itemText(i);
    EXPECT_EQ(types, QStringList({"Code", "Data", "Other"}));
    EXPECT_EQ(dialog.cbType->currentText(), "Code");
    EXPECT_FALSE(dialog.cbType->isEditable());
    EXPECT_FALSE(dialog.cbReason->isEditable());
    EXPECT_TRUE(dialog.cbAssignto->isEditable());
    EXPECT_EQ(dialog.cbReason->count(), 0);
    EXPECT_EQ(dialog.cbAssignto->count(), 0);
    EXPECT_EQ(dialog.cbSave->text(), "Save");
    EXPECT_EQ(dialog.cbCancel->text(), "Cancel");
    for (QLabel* label : {dialog.Label1, dialog.Label3, dialog.Label4, dialog.Label5,
                          dialog.Label6, dialog.Label9, dialog.Label7}) {
        EXPECT_TRUE(label->font().bold()) << label->text().toStdString();
        // Searching by the label's own object name must lead back to the same pointer, which fails
        // if a label found earlier carries that name too.
        EXPECT_EQ(dialog.findChild<QLabel*>(label->objectName()), label);
    }
    EXPECT_EQ(dialog.Label6->text(), "Reasons found in BizAnalysis:");
    // The controls have different classes, so the element type is spelled out. Qt passes a
    // parent's font down to its children, so a group box made bold for its title would show up
    // here.
    for (QWidget* control : std::initializer_list<QWidget*>{
             dialog.cbType, dialog.tbObject, dialog.tbEntry, dialog.mmoFuncDesc, dialog.cbReason,
             dialog.mmoTodo, dialog.cbAssignto})
        EXPECT_FALSE(control->font().bold()) << control->objectName().toStdString();
    EXPECT_TRUE(dialog.GroupBox1->isAncestorOf(dialog.tbEntry));
    EXPECT_TRUE(dialog.GroupBox2->isAncestorOf(dialog.mmoTodo));
}

TEST(TQZWorkListEditTest, SaveIsRememberedAndCancelIsNot) {
    for (bool save : {true, false}) {
        SCOPED_TRACE(save);
        TQZWorkListEdit dialog(nullptr);
        // Without show() the dialog would be hidden from the start, and the isVisible() check
        // would pass even if the button closed nothing.
        dialog.show();
        (save ? dialog.cbSave : dialog.cbCancel)->click();
        EXPECT_EQ(dialog.Saved, save);
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
