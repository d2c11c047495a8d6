#pragma once
// The measurement run: counts lines, statements, McCabe complexity and
// backfired function points of every item of one source database (a file's own
// code, an object's own code, an entry) into the site's measure database, with
// differences to the previous count, totals per application and system and
// measures per function. A batch job: the engine creates one object per run,
// calls StartCount once and frees it. Everything the run writes to the measure
// database is one transaction, so a failed run leaves nothing behind.

#include "MeasureDatabase.h"

#include <engine/MeasureRun.h>

#include <platform/StringList.h>
#include <platform/TextLog.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TQZBaseFunctionsInterface;
class TQZDataAccessInterface;

namespace core {
class DataSet;
}

// ESLOC per backfired function point of the database (10000-19999), procedural
// (20000-29999) and object-oriented (30000-39999) languages.
extern double FactorDB;
extern double FactorProc;
extern double FactorOO;

// The six counts of an item, application or function and its function points.
// Positions: SLOC, CLOC, BLOC, ESLOC, statements, McCabe, as the tables order them.
struct TMeasures {
    std::array<std::int32_t, 6> Counts{};
    double FP = 0.0;
};
inline constexpr std::size_t kSLOC = 0, kCLOC = 1, kBLOC = 2, kESLOC = 3, kStatements = 4,
                             kMcCabe = 5;

// One item of the file being measured.
struct TSourceMeasure {
    std::int32_t SystemID = 0, ComputerID = 0, ApplicationID = 0;
    std::int32_t FileID = 0, ObjectID = 0, EntryID = 0, LanguageID = 0;
    std::int32_t IsPackage = 0;
    TMeasures Counted;
    TMeasures Previous; // of the previous count, 0 without one
    TMeasures Diff;
    std::int32_t FunctionMeasured = 0;
    std::string CRUDFlags = "    ";
};

// Totals of one application, or of a system (application -1).
struct TSourceMeasureTotals {
    std::int32_t SystemID = 0, ApplicationID = 0;
    std::string SystemName, ApplicationName;
    TMeasures Total;     // McCabe: 1 + sum of (McCabe - 1)
    TMeasures TotalDiff; // to the previous count's totals
    TMeasures DDiff;     // sums of the items' differences
};

// One function, or the items of a computer and application that no function
// uses (file and object 0, " NotInFunctions").
struct TFunctionMeasure {
    std::int32_t SystemID = 0, ComputerID = 0, ApplicationID = 0;
    std::int32_t FileID = 0, ObjectID = 0;
    std::string ObjectName;
    std::int32_t Icon = 0;
    std::string ObjectIdentifier;
    std::string CRUDFlags = " R  ";
    TMeasures Counted;
    std::int32_t SubObjectCount = 0;
    TMeasures Spare;
    std::int32_t SpareCount1 = 0;
    TMeasures DDiff;
    std::int32_t SpareCount2 = 0;
};

// Function totals of one application, or of a system (application 0).
struct TFunctionMeasureTotals {
    std::int32_t SystemID = 0, ApplicationID = 0;
    std::string SystemName, ApplicationName;
    TMeasures Total;
    std::int32_t TotalSpare1 = 0;
    TMeasures TotalDiff;
    std::int32_t TotalSpare2 = 0;
    TMeasures DDiff;
    std::int32_t TotalSpare3 = 0;
};

// An item a function uses; done once its calls were followed (file-level code
// is entered done: it is never followed).
struct TFunctionUse {
    std::int32_t FileID = 0, ObjectID = 0, EntryID = 0;
    bool Done = false;
};

class TQZMeasure : public engine::MeasureRun {
public:
    explicit TQZMeasure(TQZBaseFunctionsInterface* BaseFunctions);
    ~TQZMeasure() override;

    // The whole run, logged to ProgramFolder + "MeasureLog.txt". A failure is
    // logged as "MeasureError: ..." and then thrown, so the batch job ends with a
    // failure status; a log that cannot be opened is thrown as it is.
    void StartCount(const std::string& ProgramFolder, const std::string& DBName,
                    const std::string& Parameter) override;

    bool ConnectToMeasureDB(const std::string& ConnectionString);
    std::int32_t GetDBID(const std::string& DBName);
    void UpdateAttributes();
    // CountDate as ISO text (YYYY-MM-DD).
    std::string GetAttributeName(const std::string& CountDate, std::int32_t DBID,
                                 std::int32_t AttributeType, std::int32_t AttributeID);
    void SaveSourceMeasure();

    void AddFunctionToFunctionUses(std::size_t Index);
    bool PopulateFunctionUses();
    std::string GetSubObjectFilter(std::int32_t FileID);

private:
    void run(const std::string& ProgramFolder, const std::string& DBName,
             const std::string& Parameter);
    void log(const std::string& text);
    void logStep(const std::string& text); // now + text
    std::unique_ptr<core::DataSet> sourceQuery(const std::vector<std::string>& lines);

    void scanFile(std::int32_t FileID, std::int32_t SystemID, std::int32_t ComputerID,
                  std::int32_t ApplicationID);
    void readPrevious(TSourceMeasure& item);
    void addDeletedFiles();
    // A totals record's difference to the previous count's record of the same
    // names, whose McCabe counts from mcCabeBase; the totals themselves
    // without such a record.
    TMeasures totalDifference(const std::string& table, const TMeasures& total,
                              const std::string& systemName, const std::string& applicationName,
                              std::int32_t mcCabeBase);
    void makeTotals();
    void measureFunctions();
    // Adds a QZSOURCEMEASURE row: the seven counted values, the seven item
    // differences and the CRUD flags.
    void addRowToFunction(TFunctionMeasure& function, std::span<const platform::Variant> row,
                          bool trace, const TFunctionUse& use);
    std::size_t functionTotalsFor(const TFunctionMeasure& function, bool& made);
    void saveFunctions();
    bool inUses(std::size_t from, std::size_t to, std::int32_t FileID, std::int32_t ObjectID,
                std::int32_t EntryID) const;
    void addUse(std::int32_t FileID, std::int32_t ObjectID, std::int32_t EntryID, bool Done);
    void addEntries(std::int32_t FileID, std::int32_t ObjectID);

    TQZBaseFunctionsInterface* m_engine; // borrowed; the engine owns the run
    platform::TextLog m_log;
    std::string m_connectionString; // of the measure database, for masking
    std::unique_ptr<measure::MeasureDatabase> m_measure;
    std::unique_ptr<TQZDataAccessInterface> m_db; // the source database, ours for the run
    platform::StringList m_sql;
    std::string m_countDate;    // ISO
    std::string m_previousDate; // ISO, empty without a previous count
    std::int32_t m_dbid = 0;
    std::string m_traceName;

    std::vector<TSourceMeasure> m_items;
    std::vector<TSourceMeasureTotals> m_totals;
    std::vector<TFunctionMeasure> m_functions;
    std::vector<TFunctionUse> m_uses;
    std::size_t m_baseLength = 0;
    std::vector<TFunctionMeasureTotals> m_functionTotals;
};
