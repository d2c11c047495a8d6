/*
 * Shows an item's properties and lets its name and icon be edited where the model permits it. The
 * constructor builds the widgets, creates the model and fills the widgets from its view, in that
 * order. After that the dialog is either clean, with Close showing, or changed, with Save and
 * Cancel enabled: OnChange leads to the second state, while saving and cancelling lead back
 * through showClean. SavedName and SavedIconIndex hold the values Cancel restores, and m_filling
 * keeps the dialog's own writes from counting as changes.
 */
#include "TQZItemProperties.h"

#include <core/TQZFormInterface.h>

#include <platform/DialogService.h>
#include <platform/Exception.h>

#include <workbench/DialogSupport.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

// The extra arguments go before the parent, the order Qt's constructors expect: "Type:" gives
// QLabel("Type:", parent), and no arguments give QLineEdit(parent).
template <class Widget, class... Args>
Widget* make(QWidget* parent, const char* name, QRect where, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    widget->setGeometry(where);
    return widget;
}

} // namespace

TQZItemProperties::TQZItemProperties(QWidget* AOwner, const TQZItem& Item,
                                     TQZDataAccessInterface* DataAccess)
    : QDialog(AOwner), DataAccess(DataAccess) {
    // A failure in any of the steps leaves the constructor as one exception type, with the place
    // put before the original text.
    try {
        build();
        if (DataAccess == nullptr)
            throw platform::Exception("The view is not connected to a source database");
        m_model = std::make_unique<viewer::ItemProperties>(*DataAccess, Item);
        fill();
    } catch (const std::exception& e) {
        throw platform::Exception(std::string("TQZItemProperties.Constructor: ") + e.what());
    }
}

TQZItemProperties::~TQZItemProperties() = default;

void TQZItemProperties::build() {
    setObjectName("QZItemProperties");
    setWindowTitle("Item Properties");
    // A dialog border without title-bar buttons: it ends through Close.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont("MS Sans Serif", 8));
    setFixedSize(304, 244);
    imgIcons = TQZFormInterface::ItemIcons();

    gbItem = make<QGroupBox>(this, "gbItem", {8, 4, 288, 200}, " Item: ");
    lblType = make<QLabel>(gbItem, "lblType", {8, 20, 72, 16}, "Type:");
    lblName = make<QLabel>(gbItem, "lblName", {8, 48, 72, 16}, "Name:");
    tbItemName = make<QLineEdit>(gbItem, "tbItemName", {88, 44, 192, 21});
    lblFile = make<QLabel>(gbItem, "lblFile", {8, 76, 80, 28}, "In File:");
    lblFile->setWordWrap(true);
    mmInFile = make<QPlainTextEdit>(gbItem, "mmInFile", {88, 72, 192, 56});
    // Save and Close share one rectangle, so which of them is seen depends on visibility and
    // stacking, set in showClean and OnChange.
    cbSave = make<QPushButton>(this, "cbSave", {221, 212, 75, 25}, "Save");
    cbClose = make<QPushButton>(this, "cbClose", {221, 212, 75, 25}, "Close");
    lblIcon = make<QLabel>(gbItem, "lblIcon", {8, 140, 72, 16}, "Icon:");
    cbeIcon = make<QComboBox>(gbItem, "cbeIcon", {88, 136, 64, 22});
    tbItemType = make<QLineEdit>(gbItem, "tbItemType", {88, 16, 192, 21});
    tbVNID = make<QLineEdit>(gbItem, "tbVNID", {88, 168, 192, 21});
    lblVNID = make<QLabel>(gbItem, "lblVNID", {8, 172, 80, 16}, "VNID in DB:");
    cbCancel = make<QPushButton>(this, "cbCancel", {140, 212, 75, 25}, "Cancel");

    for (QWidget* field : std::initializer_list<QWidget*>{tbItemName, mmInFile, tbItemType, tbVNID})
        setEditable(field, false);
    cbeIcon->setEnabled(false);
    cbeIcon->setIconSize(QSize(16, 16));
    cbSave->setDefault(true);
    cbClose->setDefault(true);
    cbCancel->setEnabled(false);

    // These signals are connected before fill runs, so filling the fields triggers them too;
    // m_filling makes OnChange ignore that.
    connect(tbItemName, &QLineEdit::textChanged, this, [this] { OnChange(tbItemName); });
    connect(mmInFile, &QPlainTextEdit::textChanged, this, [this] { OnChange(mmInFile); });
    connect(cbeIcon, &QComboBox::currentIndexChanged, this, [this] { OnChange(cbeIcon); });
    connect(cbSave, &QPushButton::clicked, this,
            [this] { workbench::runGuarded([this] { cbSaveClick(cbSave); }); });
    connect(cbCancel, &QPushButton::clicked, this, [this] { cbCancelClick(cbCancel); });
    connect(cbClose, &QPushButton::clicked, this, [this] { cbCloseClick(cbClose); });
}

void TQZItemProperties::setEditable(QWidget* field, bool editable) {
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setReadOnly(!editable);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
        memo->setReadOnly(!editable);
    // Read-only fields take the colour of an inactive caption's text, editable ones the window's.
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, editable ? QPalette().color(QPalette::Base)
                                              : QPalette().color(QPalette::Window));
    field->setPalette(colours);
}

// An unsupported item leaves the fields empty and sets Unsupported, which tells the creator that
// there is nothing to show.
void TQZItemProperties::fill() {
    const viewer::ItemPropertiesView& v = m_model->view();
    if (!v.supported) {
        Unsupported = true;
        platform::dialogs().showMessage("Unsupported Itemtype");
        return;
    }
    m_filling = true;
    tbItemType->setText(qt(v.kind));
    tbVNID->setText(qt(v.vnid));
    tbItemName->setText(qt(v.name));
    if (v.descriptionLink)
        lblFile->setText("Description Link:");
    mmInFile->setPlainText(qt(v.inFile));
    for (std::int32_t icon : v.icons) {
        // A number outside imgIcons, such as -1, gets an empty picture but still its own entry, so
        // positions in the box match those in v.icons and selectedIcon stays valid.
        const QIcon picture = icon >= 0 && static_cast<std::size_t>(icon) < imgIcons.size()
                                  ? imgIcons[static_cast<std::size_t>(icon)]
                                  : QIcon();
        // The icon number travels as item data, since the position in the box need not equal it;
        // cbSaveClick reads it back from there.
        cbeIcon->addItem(picture, QString(), icon);
    }
    cbeIcon->setCurrentIndex(v.selectedIcon);
    setEditable(tbItemName, v.nameEditable);
    cbeIcon->setEnabled(v.iconEditable);
    cbSave->setVisible(v.descriptionLink);
    // Taken from the widgets rather than the view, so Cancel restores exactly what they showed.
    SavedName = tbItemName->text().toStdString();
    SavedIconIndex = cbeIcon->currentIndex();
    m_filling = false;
    showClean();
}

void TQZItemProperties::showClean() {
    cbSave->setEnabled(false);
    cbClose->setVisible(true);
    cbClose->raise();
    cbCancel->setEnabled(false);
    cbClose->setDefault(true);
}

void TQZItemProperties::OnChange(QObject* /*Sender*/) {
    if (m_filling)
        return;
    cbSave->setEnabled(true);
    cbClose->setVisible(false);
    cbSave->setDefault(true);
    cbCancel->setEnabled(true);
}

void TQZItemProperties::cbCancelClick(QObject* /*Sender*/) {
    // Without the flag, putting the old values back would count as a new change.
    m_filling = true;
    tbItemName->setText(qt(SavedName));
    cbeIcon->setCurrentIndex(SavedIconIndex);
    m_filling = false;
    showClean();
}

void TQZItemProperties::cbCloseClick(QObject* /*Sender*/) {
    // Ends the dialog directly, without the detour through reject, which may only undo edits.
    done(QDialog::Rejected);
}

void TQZItemProperties::reject() {
    // Cancel is enabled only while there are changes, so it serves as the test for them. With
    // edits pending, the first Esc restores the saved values and the second closes the dialog.
    if (cbCancel->isEnabled())
        cbCancelClick(cbCancel);
    else
        QDialog::reject();
}

void TQZItemProperties::cbSaveClick(QObject* /*Sender*/) {
    const std::string name = tbItemName->text().toStdString();
    if (name.empty()) {
        platform::dialogs().showMessage("Name is required");
        tbItemName->setFocus();
        return;
    }
    const int position = cbeIcon->currentIndex();
    // No selected icon is passed on as -1.
    m_model->save(name, position >= 0 ? cbeIcon->itemData(position).toInt() : -1);
    // Reached only when save did not throw. After a failure the edits stay pending and Cancel
    // still returns to the earlier values; after a success it returns to the new ones.
    Saved = true;
    SavedName = name;
    SavedIconIndex = position;
    showClean();
}
