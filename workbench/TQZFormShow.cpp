/*
 * Draws the fields of one object as read-only line edits on a scrolling canvas. The constructor
 * queries the object's words, takes the language of the first row and picks the matching builder;
 * the builder turns the rows into MapWord records, has a workbench function lay them out and hands
 * the resulting fields to place. An unknown language or an empty result shows a message field
 * instead. Escape typed in a field reaches OnKeyDown through the event filter.
 */
#include "TQZFormShow.h"

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZItem.h>

#include <platform/ClassRegistry.h>
#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/StringList.h>
#include <platform/Text.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kEscape = 27;

// Reads from the current row on, so the constructor's look at the first row loses nothing. The
// indexes follow the SELECT list: 0 word, 1 type, 2 statement, 3 language, 4 word ID.
std::vector<workbench::MapWord> wordsOf(core::DataSet& words) {
    std::vector<workbench::MapWord> result;
    for (; !words.eof(); words.next())
        result.push_back({words.value(0).toString(), words.value(1).toInt32(),
                          words.value(2).toInt32(), words.value(3).toInt32(),
                          words.value(4).toInt32()});
    return result;
}

} // namespace

TQZFormShow::TQZFormShow(QWidget* AOwner, TQZDataAccessInterface* DataAccess,
                         const TQZItem& Item)
    : QDialog(AOwner) {
    setObjectName("QZFormShow");
    setWindowTitle("QZFormShow");
    resize(870, 640);
    move(193, 131);
    setFont(QFont("Courier New", 10));
    setAutoFillBackground(true);
    m_scroll = new QScrollArea(this);
    m_canvas = new QWidget;
    m_canvas->setBackgroundRole(QPalette::Button);
    m_canvas->setAutoFillBackground(true);
    m_scroll->setWidget(m_canvas);
    m_scroll->setBackgroundRole(QPalette::Button);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    if (DataAccess == nullptr)
        throw platform::Exception("TQZFormShow.Create: no source database");

    platform::StringList sql;
    // The column order is a contract: value(3) below and wordsOf read by position, so a column
    // added in the middle would shift them.
    sql.add("SELECT QZWord, QZWordType, QZStatementID, QZLanguageID, QZWordID FROM QZWORD "
            "WHERE ");
    sql.add(" QZFileID = " + std::to_string(Item.FileID) +
            " AND QZObjectID = " + std::to_string(Item.ObjectID));
    sql.add(" ORDER BY QZStatementID, QZWordID");
    std::unique_ptr<core::DataSet> words = DataAccess->GetQuery(this, sql, false);
    // No data set, or one without rows, gives 0 and so the default branch; the numbered cases
    // therefore have a non-null words.
    const std::int32_t language = words && !words->eof() ? words->value(3).toInt32() : 0;
    switch (language) {
    case 20500:
        VAG45_BuildForm(*words, *DataAccess, Item);
        break;
    case 20525:
        BMS_BuildForm(*words, *DataAccess, Item);
        break;
    case 20526:
        FMT_BuildForm(*words, *DataAccess, Item);
        break;
    case 20550:
        NAT_BuildForm(*words, *DataAccess, Item);
        break;
    default: {
        QLineEdit* message = addField();
        message->setGeometry(20, 80, width() - 50, 20);
        message->setText(kUnsupported);
        message->setStyleSheet("background-color: palette(button);");
        m_canvas->resize(width() - 10, 120);
        break;
    }
    }
}

QLineEdit* TQZFormShow::addField() {
    auto* field = new QLineEdit(m_canvas);
    field->setReadOnly(true);
    // The line edits take the keyboard focus, so Escape is caught on them before their own
    // handling.
    field->installEventFilter(this);
    m_fields.push_back(field);
    return field;
}

void TQZFormShow::place(const std::vector<workbench::MapField>& Fields) {
    int right = 0;
    int bottom = 0;
    for (const workbench::MapField& description : Fields) {
        QLineEdit* field = addField();
        field->setGeometry(description.left, description.top, description.width,
                           description.height);
        field->setText(QString::fromStdString(description.text));
        if (description.showHint)
            field->setToolTip(QString::fromStdString(description.hint));
        if (description.literal)
            field->setStyleSheet("background-color: palette(button);");
        field->setVisible(description.visible);
        // Hidden fields count too. A field at left 900 with width 100 gives right 1000 and a
        // canvas 1010 wide; a small map still gets 860 when the dialog is 870 wide.
        right = std::max(right, description.left + description.width);
        bottom = std::max(bottom, description.top + description.height);
    }
    // The window scrolls when the screen is larger than it.
    m_canvas->resize(std::max(right + 10, width() - 10), std::max(bottom + 10, height() - 10));
}

void TQZFormShow::VAG45_BuildForm(core::DataSet& Words, TQZDataAccessInterface& DataAccess,
                                  const TQZItem& Item) {
    const std::int32_t file = Item.FileID;
    // The workbench:: prefix is needed: the bare name would find this member. The callback fetches
    // the QZRow value of a statement in the same file, and gives nullopt when SelectBegin returns
    // false.
    place(workbench::VAG45_BuildForm(
        wordsOf(Words), [&DataAccess, file](std::int32_t statement) -> std::optional<std::string> {
            const std::int32_t table = DataAccess.GetTable("QZROW");
            const std::int32_t column = DataAccess.GetField(table, "QZRow");
            if (!DataAccess.SelectBegin(table, "QZFileID = " + std::to_string(file) +
                                                   " AND QZStatementID = " +
                                                   std::to_string(statement)))
                return std::nullopt;
            return DataAccess.GetFieldValue(table, column).toString();
        }));
}

void TQZFormShow::BMS_BuildForm(core::DataSet& Words, TQZDataAccessInterface&, const TQZItem&) {
    place(workbench::BMS_BuildForm(wordsOf(Words)));
}

void TQZFormShow::FMT_BuildForm(core::DataSet& Words, TQZDataAccessInterface&, const TQZItem&) {
    place(workbench::FMT_BuildForm(wordsOf(Words)));
}

void TQZFormShow::NAT_BuildForm(core::DataSet& Words, TQZDataAccessInterface&, const TQZItem&) {
    place(workbench::NAT_BuildForm(wordsOf(Words), [](const std::string& text) {
        platform::dialogs().showMessage(text, platform::DialogKind::Error);
    }));
}

void TQZFormShow::OnKeyDown(int Key) {
    if (Key == kEscape)
        close();
}

bool TQZFormShow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Qt's key code for Escape is not 27, so it is translated here; returning true stops the
        // event from going on to the field.
        OnKeyDown(kEscape);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    // The listed argument types are those of the constructor; changing one means changing the
    // other.
    r.add<QDialog, TQZFormShow, QWidget*, TQZDataAccessInterface*, const TQZItem&>("TQZFormShow");
});

} // namespace
