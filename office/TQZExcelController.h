#pragma once
// The invisible document window that keeps work lists and business analyses
// in the spreadsheet program: it creates them from the template
// "Veltrane_Templates.xlsx", opens saved ones, recognises them among the open
// workbooks by their header rows, and writes the items that views and
// searches hand over as work-list rows. The engine creates one, keeps it
// until the engine itself goes, and turns each request into one
// RefreshContent. The controller owns the spreadsheet program it started and
// drops it after a quit, so the next request starts a new one.

#include "WorkListRules.h"

#include <core/TQZFormInterface.h>

#include <platform/Variant.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TQZItem;
class TQZItems;
class TQZWorkListEdit;

namespace office {
class WorkListSpreadsheet;
}

class TQZExcelController : public TQZFormInterface {
    Q_OBJECT
public:
    using ProgramStarter = std::function<std::unique_ptr<office::WorkListSpreadsheet>()>;

    // Empty until a request starts the spreadsheet program, and again after it
    // was asked to quit.
    std::unique_ptr<office::WorkListSpreadsheet> Excel;

    TQZExcelController(QWidget* AOwner, TQZBaseFunctionsInterface* BaseFunctions,
                       const std::string& FileName, const std::string& SourceDBName,
                       const std::string& WindowName);
    ~TQZExcelController() override;

    void RefreshContent(TQZDataAccessInterface* DataAccess, QObject* Sender,
                        const std::string& Command) override;

    void AssignDBPointers();
    // The number of work lists (business analyses) over all open workbooks;
    // BookIndex and SheetIndex get the last one found and stay as they were
    // when none is.
    int ValidWorkList(bool ShowMessages, bool IncludeHidden, int& BookIndex, int& SheetIndex);
    int ValidBizAnalysis(bool ShowMessages, bool IncludeHidden, int& BookIndex, int& SheetIndex);

    void PopulateWorkListFromDB(TQZWorkListEdit* Edit, const TQZItem& Item);
    void PopulateWorkListEditFromDB(TQZWorkListEdit* Edit, const TQZItem& Item, bool Several);
    void PopulateWorkListEditFromBizAnalysis(TQZWorkListEdit* Edit);
    void PopulateWorkListFromWorkListEdit(TQZWorkListEdit* Edit);
    void MakeGrid(int Row1, int Column1, int Row2, int Column2);
    void Colorize(int Row1, int Column1, int Row2, int Column2);

    // How a request starts the spreadsheet program: the .xlsx files of the
    // program folder unless a test puts another program in place.
    void setProgramStarter(ProgramStarter Starter);
    // "Veltrane_Templates.xlsx" in the program folder.
    static std::string templateFile();

private:
    enum class Steps { Ended, WentOn };
    Steps runSteps(const std::string& Command, const TQZItems* Items);
    bool startProgram(const std::string& Command);
    Steps documentStep(const std::string& Command);
    Steps openDocument(const std::string& Command, bool WorkList);
    void addToWorkList(const TQZItems& Items);
    void addToWorkListAs(const TQZItems& Items);
    void populateInOrder(TQZWorkListEdit* Edit, const TQZItems& Items,
                         const std::vector<int>& Order);
    bool workListWritable();
    int findDocuments(bool WorkList, bool ShowMessages, bool IncludeHidden, int& BookIndex,
                      int& SheetIndex);
    void quitProgram();
    void saveChanges();
    void toFront();

    platform::Variant activeCell(int Row, int Column);
    void setActiveCell(int Row, int Column, const platform::Variant& Value);
    void formatRow(int Row);
    bool lookUp(std::int32_t Table, const std::string& Where);
    std::string fieldText(std::int32_t Table, std::int32_t Field);

    ProgramStarter m_startProgram;
    // While one command writes its rows: where the walk for the next free row
    // goes on, since rows written one after the other need not be walked again.
    std::optional<office::FreeRow> m_scanFrom;
    // Handles of the current request's DataAccess; 0 between requests.
    std::int32_t m_fileTable = 0;
    std::int32_t m_directoryField = 0;
    std::int32_t m_fileNameField = 0;
    std::int32_t m_languageField = 0;
    std::int32_t m_objectTable = 0;
    std::int32_t m_objectNameField = 0;
    std::int32_t m_entryTable = 0;
    std::int32_t m_entryNameField = 0;
    std::int32_t m_rowTable = 0;
    std::int32_t m_rowField = 0;
};
