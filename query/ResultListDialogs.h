#pragma once
// The hide-rows dialog of the result list, whose TQZHideRow frames hold the
// texts of the lines to hide.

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
