#pragma once
// The query window: FIND and IN criteria rows (or a handed-over track) on the
// page "Query for Statements", typed SQL on the page "Query SQL Report", and
// the result grid below. The rows live in two CriteriaStack models; the
// TQZQueryRow frames show them and hand every click back to them. The window
// borrows its shared data-access object from the engine and gives its one use
// back when it goes.

#include "CriteriaRows.h"
#include "QueryDocument.h"
#include "QueryHandles.h"
#include "QueryResult.h"
#include "SearchStatement.h"

#include <core/DataSet.h>
#include <core/TQZFormInterface.h>
#include <core/TQZItems.h>
#include <core/TQZWhereClause.h>

#include <platform/MemoryTable.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class TQZQueryRow;
class TQZQueryThread;

namespace core {
class FindDialog;
}

namespace query {
struct ColumnItem;
struct GridText;
struct RowIds;
class ReportGridModel;
class ResultGridModel;
}

class TQZQuery : public TQZFormInterface {
    Q_OBJECT
public:
    QMenu* mnuQuery; // "Query", merged between Edit and Tools
    QAction* Search1;
    QAction* Clear1;
    QWidget* pnlQuery;
    QTabWidget* pcQueryTypeControl;
    QWidget* tsQueryForStatement;
    QWidget* tsQuerySQLReport;
    QGroupBox* gbFind;
    QGroupBox* gbIn;
    QPushButton* cbClearIn;
    QPlainTextEdit* mmoSQL;
    QPushButton* cbSearch;
    QPushButton* cbStop;
    QPushButton* cbClearAll;
    QCheckBox* cbCaseSensitive;
    QCheckBox* cbGetCount;
    QCheckBox* cbOutputToFile;
    QLineEdit* tbFile;
    QPushButton* btnGetFile;
    QCheckBox* cbAppend;
    QPushButton* pnlResize;
    QWidget* pnlResult;
    QLabel* lblCount;
    QLabel* lblOrderBy;
    QCheckBox* cbIncludeRules;
    QCheckBox* cbIndent;
    QTableView* dbgResult;
    QMenu* pmnuResultList;
    QMenu* ShowIn1;
    QAction* NewViewObject1;
    QAction* NewViewEntry1;
    QAction* Editor1;
    QAction* ObjectInformation1;
    QAction* ShowRulesforRow1;
    QAction* ShowRowsAround1;
    QAction* Copy2;
    QAction* SelectAll2;
    QAction* ClearSelection2;
    QAction* HideRows1;
    QAction* UnhidehiddenRows1;
    QAction* AddtoWorkList1;
    QAction* AddtoWorkListas1;
    QMenu* HideColumn1;
    QMenu* ShowColumn1;
    QMenu* SortColumn1;
    QMenu* AndSortColumn1;

    query::QueryResult CDS_QUERYRESULT;

    std::vector<TQZQueryRow*> FindRows; // frames of FindStack, in screen order
    std::vector<TQZQueryRow*> InRows;   // frames of InStack
    QFrame* frFind = nullptr;           // made by ConnectToDB inside gbFind
    QFrame* frIn = nullptr;             // made by ConnectToDB inside gbIn
    std::unique_ptr<TQZWhereClause> WhereClause;
    query::QueryHandles Handles;                  // bound by AssignDBPointers
    // The search's own data-access object, whose connection ran the hit
    // statement; freed right after HitDataSet.
    std::unique_ptr<TQZDataAccessInterface> HitDataAccess;
    std::unique_ptr<core::DataSet> HitDataSet;    // the hits of the last statements search
    std::unique_ptr<core::DataSet> ReportDataSet; // the rest of the last SQL report; null once let go
    bool Filling = false;                         // rows are being written into CDS_QUERYRESULT
    std::int32_t HitCount = -1;
    std::int32_t ReadProgress = -1;
    std::int32_t ReportHitCount = 0; // rows of the last SQL report; -1 when not counted
    std::chrono::system_clock::time_point StartTime;
    std::int32_t SearchSeconds = 0;
    std::unique_ptr<TQZItems> TrackItems; // the handed-over track; null without one
    std::vector<int> HiddenColumns;
    bool HideSystemColumn = false;
    bool HideComputerColumn = false;
    bool HideApplicationColumn = false;
    QDialog* HideRowsDialog = nullptr; // made on first use
    std::vector<platform::FilterCondition> StandingFilter;
    std::string AttributeFilter;
    std::string PackageFilter;
    std::string ObjectFilter;
    std::string EntryFilter;
    bool NeedsStatementMatch = false;
    std::vector<query::MatchGroup> MatchGroups;

    query::CriteriaStack FindStack{query::CriteriaKind::Find};
    query::CriteriaStack InStack{query::CriteriaKind::In};

    TQZQuery(QWidget* AOwner, TQZBaseFunctionsInterface* BaseFunctions, const std::string& FileName,
             const std::string& SourceDBName, const std::string& WindowName);
    ~TQZQuery() override;

    void ConnectToDB() override;
    void RefreshContent(TQZDataAccessInterface* DataAccess, QObject* Sender,
                        const std::string& Command) override;
    void SetFont(const std::string& FontName, std::int32_t FontSize) override;
    std::string DoMakro(const std::string& Name, const std::string& Param1,
                        const std::string& Param2) override;

    void AssignDBPointers();
    void AddFindRow(int Attribute, int Operator, const std::string& Value, int Connective);
    void AddInRow(int Attribute, int Operator, const std::string& Value, int Connective);
    void FindAttributeChanged(QObject* Sender);
    void InAttributeChanged(QObject* Sender);
    void OperatorChanged(QObject* Sender);
    void RadioButtonClicked(QObject* Sender);
    void FindRadioButtonClicked(QObject* Sender);
    void InRadioButtonClicked(QObject* Sender);
    bool CheckFindRow();
    bool CheckInRow();
    void CheckBracketsFindRows();
    void CheckBracketsInRows();
    void cbClearAllClick(QObject* Sender);
    void cbClearInClick(QObject* Sender);
    void cbSearchClick(QObject* Sender);
    void Query(bool RunNew, bool CountHits);
    bool WordMatch(const std::string& Word, TOperator Operator, const std::string& Value);
    void SetIn(QObject* Items, const std::string& TrackText);
    void OnQueryResultScroll(QObject* Sender);
    void QueryTypeChanged(QObject* Sender);
    void pcQueryTypeControlChange(QObject* Sender);
    void pnlResizeClick(QObject* Sender);
    void cbIncludeRulesClick(QObject* Sender);
    void cbIndentClick(QObject* Sender);
    void Open1Click(QObject* Sender) override;
    void Save1Click(QObject* Sender) override;
    void SaveAs1Click(QObject* Sender) override;
    // Writes the window as a query document (QueryDocument.h) and names the
    // window after it; a failure leaves no partial file.
    void SaveQueryDoc(const std::string& FileName);
    // Fills the window from a document. The whole document is read and checked
    // first: one that does not read raises "TQZQuery.OpenQueryDoc: " + which
    // line and why, and the window stays as it was.
    void OpenQueryDoc(const std::string& FileName);

    // The result list: its pop-up, the column commands, the Edit commands,
    // hiding rows, the hand-overs, the output file and printing.
    std::optional<int> FindPosition; // grid row of the last match
    core::FindDialog* FindDialog1 = nullptr;
    void PopUpActivated(QObject* Sender);
    void HideColumn(QObject* Sender);
    void ShowColumn(QObject* Sender);
    void SortColumn(QObject* Sender);
    void AndSortColumn(QObject* Sender);
    void Edit1Click(QObject* Sender) override;
    void Copy1Click(QObject* Sender) override;
    void SelectAll1Click(QObject* Sender) override;
    void ClearSelection1Click(QObject* Sender) override;
    void Find1Click(QObject* Sender) override;
    void FindDialog1Find(QObject* Sender) override;
    // Binds or unbinds the colouring of line-of-code cells (while rules are included).
    void CheckDataCell(bool Bound);
    void HideRows1Click(QObject* Sender);
    void UnhidehiddenRows1Click(QObject* Sender);
    void NewViewObject1Click(QObject* Sender);
    void NewViewEntry1Click(QObject* Sender);
    void Editor1Click(QObject* Sender);
    void ObjectInformation1Click(QObject* Sender);
    void ShowRulesforRow1Click(QObject* Sender);
    void ShowRowsAround1Click(QObject* Sender);
    void AddtoWorkList1Click(QObject* Sender);
    void AddtoWorkListas1Click(QObject* Sender);
    void dbgResultDblClick(QObject* Sender);
    void OutputToFile();
    void btnGetFileClick(QObject* Sender);
    void cbOutputToFileClick(QObject* Sender);
    void Print1Click(QObject* Sender) override;
    // Steps 2 to 7 of printing, on a printer the print dialog has set up.
    void PrintResult(QPrinter& Printer);

private:
    // Makes, removes and updates frames until they show the stack.
    void showRows(const query::CriteriaStack& Stack);
    void carryOut(const query::CriteriaStack& Stack, const query::Reaction& Reaction);
    void rowAttributeChanged(query::CriteriaStack& Stack, QObject* Sender);
    void rowConnectiveClicked(query::CriteriaStack& Stack, QObject* Sender);
    bool lastRowComplete(const query::CriteriaStack& Stack);
    std::vector<TQZQueryRow*>& framesOf(const query::CriteriaStack& Stack);
    query::CriteriaStack& stackOf(QObject* Control);
    TQZQueryRow* rowOf(QObject* Control) const;
    void freeRows();
    void setStatementsResultShown();
    // A page change by program: only the hide handling of the page left runs.
    void showPage(int Index);
    void pageChanged(int Index);
    void refreshGrid();
    // Why a search cannot run, or empty.
    std::string cannotSearch() const;
    void searchStatements();
    void searchSqlReport();
    // Runs the prepared worker while the window waits; false when Stop ended
    // the wait. The worker's failure is thrown.
    bool runWorker(TQZQueryThread& Worker);
    void freeHits();
    // Ends the reading of the results of the database being left: the hits
    // and the rest of the report are let go, what is shown stays and counts
    // as read to its end.
    void endReading();
    // Whether the grid shows the last row of a statements result: it is the
    // current row, or it is in sight.
    bool resultAtEnd() const;
    // Looks again, once the events at hand are handled, whether the last row
    // is in sight (a tall window, a grown grid) and reads on then.
    void readOnWhenInSight();
    void showReport();
    // Counts the rows of a report that its first rows cannot tell.
    void countReport(const std::vector<std::string>& Lines);
    bool reportShown() const;
    std::string reportLabel() const;
    query::QueryDocument document();
    void applyDocument(const query::QueryDocument& Document);
    // The database the document is opened on, connected; asks when it differs
    // from the window's.
    void connectForDocument(const std::string& DocumentDatabase);
    void bindResultList();
    bool showsStatements() const;
    query::GridText gridText() const;
    std::vector<int> visibleColumns() const;
    std::vector<int> selectedRows() const;
    int currentRow() const;
    query::RowIds rowIds(int Row) const;
    void selectOnly(int Row);
    void fillColumnMenu(QMenu* Menu, const std::vector<query::ColumnItem>& Items,
                        void (TQZQuery::*Handler)(QObject*));
    // Hides or shows every column whose Prefix + field name is the item's name.
    void setColumnsOfItemHidden(const char* Prefix, QObject* Item, bool Hidden);
    void handOverList(const std::string& Kind, const std::string& Mode);
    template <class Dialog> void showRowDialog();

    query::ResultGridModel* m_resultModel; // the grid's model of CDS_QUERYRESULT
    int m_activePage = 0;
    query::SearchKind m_kind;      // of the last new search
    bool m_stopRequested = false;  // Stop was clicked during the wait
    query::ReportGridModel* m_reportModel; // the rows of the last SQL report read so far
    bool m_readOnPosted = false; // a look by readOnWhenInSight is pending
};
