#pragma once
// What one middleware rule finds in a chosen source database, one line per
// occurrence: the words walked from the trigger and the identifiers it yields.
// The Middleware dialog opens it for the current rule; it only reads.

#include "MiddlewareTestRun.h"

#include <platform/MemoryTable.h>

#include <QDialog>

#include <string>

class QComboBox;
class QPushButton;
class QTableWidget;
class TQZBaseFunctions;
class TQZDataAccessInterface;

class TQZMiddleWareTest : public QDialog {
    Q_OBJECT
public:
    QComboBox* ddDATABASE;
    QTableWidget* dbgResult;
    QPushButton* cbClose;

    TQZBaseFunctions* BaseFunctions;
    TQZDataAccessInterface* DataAccess = nullptr;
    platform::MemoryTable& RuleDataSet;
    int LastDBIndex = 0;
    workbench::MiddlewareTestResult CDS_RESULT;

    TQZMiddleWareTest(QWidget* AOwner, TQZBaseFunctions* BaseFunctions,
                      platform::MemoryTable& RuleDataSet, platform::MemoryTable& DataBases,
                      const std::string& RuleName);
    ~TQZMiddleWareTest() override;

    void GetResult();

public slots:
    void ConnectToDB(bool BySender);
    void cbCloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void release();
    bool m_ranOnce = false;
};
