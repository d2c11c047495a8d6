#pragma once
// The two dialogs of the result list: the hide-rows dialog, whose TQZHideRow
// frames hold the texts of the lines to hide, and the find dialog, which the
// window shows without blocking and asks for one find step at each Find.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TQZHideRow;

class TQZHideQueryResultRows : public QDialog {
    Q_OBJECT
public:
    QPushButton* cbApply;
    std::vector<TQZHideRow*> HideRows; // the frames belong to the dialog

    explicit TQZHideQueryResultRows(QWidget* AOwner);
    ~TQZHideQueryResultRows() override;

    void AddHideRow();
    std::int32_t GetCount() const;
    std::string GetContains(std::int32_t Index) const;
    void cbApplyClick(QObject* Sender);
    void AndOnClick(QObject* Sender);
    void EndOnClick(QObject* Sender);
    void OnShow(QObject* Sender);

protected:
    void showEvent(QShowEvent* Event) override;
};

namespace query {

// Find text, match case and the direction; no whole-word option.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* edtFindText;
    QCheckBox* cbMatchCase;
    QRadioButton* rbUp;
    QRadioButton* rbDown; // checked when made
    QPushButton* btnFind;
    QPushButton* btnCancel;

    // Find runs for every press of btnFind.
    FindDialog(QWidget* Owner, std::function<void()> Find);

    std::string text() const;
    bool matchCase() const;
    bool down() const;

private:
    std::function<void()> m_find;
};

} // namespace query
