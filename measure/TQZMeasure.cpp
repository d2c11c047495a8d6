/*
 * Counts the size and complexity of the source held in a source database and stores the results,
 * per count date, in a separate measure database. One run goes from StartCount through run: words
 * become items per file, object and entry, items are saved file by file, then summed per
 * application and system, and last gathered into functions by following calls. The later steps
 * read back the rows the earlier ones appended, so their order is fixed. The count date, the
 * previous count's date and the database id are shared by nearly every query. Everything hangs on
 * one commit at the end, apart from one early commit in measureFunctions.
 */
#include "TQZMeasure.h"

#include "CountDate.h"

#include <core/DataSet.h>
#include <core/TQZBaseFunctionsInterface.h>
#include <core/TQZDataAccessInterface.h>

#include <dataaccess/backend/ConnectionString.h>

#include <platform/ClassRegistry.h>
#include <platform/Exception.h>
#include <platform/IniFile.h>
#include <platform/Text.h>

#include <cmath>

// Effective source lines that make one function point, one factor per language group; backfired
// divides by them. With 40.0, an item of 100 effective lines gets 2.5 function points. A changed
// factor also shows up as a difference against the previous count, whose stored points used the
// old one.
double FactorDB = 40.0;
double FactorProc = 107.0;
double FactorOO = 29.0;

using platform::Exception;
using platform::Variant;

namespace {

// Word types the counting looks at.
constexpr std::int32_t kCommentWord = 402;
// Each word of one of these types adds 1 to the cyclomatic complexity of its item.
constexpr std::int32_t kDecisionWords[] = {170, 173, 175, 99011, 99012};
// Both ends belong to the range. One word inside it marks the whole item as a package, and
// makeTotals leaves packages out of the application totals.
constexpr std::int32_t kPackageFirst = 2000, kPackageLast = 2100;
// Icon of user-interface objects (pages, forms, windows).
constexpr std::int32_t kFormIcon = 16;
// Rows of one statement are numbered on from its first; a new statement starts
// more than this above the row before.
constexpr std::int32_t kStatementStep = 500;

// The order of these lists is a contract: measuresAt reads the seven columns by position, six
// counts first and the function points last. A column moved here would silently land in another
// measure.
const char* const kCountedColumns =
    "QZCountedSLOC, QZCountedCLOC, QZCountedBLOC, QZCountedESLOC, QZCountedStatements, "
    "QZCountedMcCabe, QZCountedFPBackFired";
const char* const kDDiffColumns =
    "QZDDiffCountedSLOC, QZDDiffCountedCLOC, QZDDiffCountedBLOC, QZDDiffCountedESLOC, "
    "QZDDiffCountedStatements, QZDDiffCountedMcCabe, QZDDiffCountedFPBackFired";
const char* const kTotalColumns = "QZTotalSLOC, QZTotalCLOC, QZTotalBLOC, QZTotalESLOC, "
                                  "QZTotalStatements, QZTotalMcCabe, QZTotalFPBackFired";

// Turns ids into text for SQL statements and log lines. The argument is an integer, so the result
// needs no quoting in a statement.
std::string number(std::int64_t value) {
    return std::to_string(value);
}

// Seven values from position at of a row: six counts and the function points.
TMeasures measuresAt(std::span<const Variant> row, std::size_t at) {
    // The row must hold at least seven values from the given position on; nothing here checks it.
    // Callers pass the number of columns selected ahead of the group, such as 4 in makeTotals.
    TMeasures m;
    for (std::size_t i = 0; i < 6; ++i)
        m.Counts[i] = row[at + i].toInt32();
    m.FP = row[at + 6].toDouble();
    return m;
}

// The counterpart of measuresAt: same order, counts before function points. Rows are appended
// without column names, so this order has to match the tables.
void appendMeasures(std::vector<Variant>& values, const TMeasures& m) {
    for (std::int32_t count : m.Counts)
        values.emplace_back(count);
    values.emplace_back(m.FP);
}

// Complexities add as 1 plus the sum of (complexity - 1).
void addMeasures(TMeasures& to, const TMeasures& from) {
    // A straight-line item has complexity 1, so a plain sum would grow with the mere number of
    // items. The receiving record must therefore start at 1: adding items of 3 and 5 gives 1 + 2 +
    // 4 = 7.
    for (std::size_t i = 0; i < 6; ++i)
        to.Counts[i] += i == kMcCabe ? from.Counts[i] - 1 : from.Counts[i];
    to.FP += from.FP;
}

// Marks what an item does to data, at the fixed places C, R, U, D. Flags gather over the item's
// words and are not cleared here. The string must already have four characters, because single
// flags are written by index.
void setCrud(std::string& flags, std::int32_t wordType) {
    switch (wordType) {
    case 100006:
        flags[0] = 'C';
        break;
    case 100007:
        flags[1] = 'R';
        break;
    case 100008:
        flags[2] = 'U';
        break;
    case 100009:
        flags[3] = 'D';
        break;
    case 100010:
        flags[0] = 'C';
        flags[2] = 'U';
        break;
    case 100011:
    case 100999:
        flags = "CRUD";
        break;
    default:
        break;
    }
}

// Derives function points from effective lines by language group: 214 lines of a language in the
// 20000 range give 214 / 107 = 2. A language outside the three ranges keeps the value passed in.
double backfired(std::int32_t languageID, std::int32_t esloc, double current) {
    if (languageID >= 10000 && languageID <= 19999)
        return esloc / FactorDB;
    if (languageID >= 20000 && languageID <= 29999)
        return esloc / FactorProc;
    if (languageID >= 30000 && languageID <= 39999)
        return esloc / FactorOO;
    return current;
}

// Adds every application record present to its system's record (application
// systemApplicationID), made after the applications when missing.
template <class Totals, class SystemName>
void addSystemTotals(std::vector<Totals>& totals, std::int32_t systemApplicationID,
                     const SystemName& systemName) {
    // Taken before the loop because system records are appended to the same vector. It ends the
    // loop at the last application and also marks where the system records begin.
    const std::size_t applications = totals.size();
    for (std::size_t i = 0; i < applications; ++i) {
        // A copy, not a reference: the push_back below may move the vector's elements.
        const Totals application = totals[i];
        std::size_t found = totals.size();
        // Looks through the system records alone, from the back down to the first one after the
        // applications. An application of the same system is thus not mistaken for its sum.
        for (std::size_t s = totals.size(); s-- > applications;) {
            if (totals[s].SystemID == application.SystemID) {
                found = s;
                break;
            }
        }
        // When nothing was found, the index equals the size before the push_back, which is exactly
        // where the new record lands. The access after this block is therefore valid in both
        // cases.
        if (found == totals.size()) {
            Totals system;
            system.SystemID = application.SystemID;
            system.ApplicationID = systemApplicationID;
            system.SystemName = systemName(application.SystemID);
            // Complexities start at 1 because addMeasures takes 1 off every value it adds.
            system.Total.Counts[kMcCabe] = 1;
            system.TotalDiff.Counts[kMcCabe] = 1;
            system.DDiff.Counts[kMcCabe] = 1;
            totals.push_back(std::move(system));
        }
        Totals& system = totals[found];
        addMeasures(system.Total, application.Total);
        addMeasures(system.TotalDiff, application.TotalDiff);
        addMeasures(system.DDiff, application.DDiff);
    }
}

} // namespace

TQZMeasure::TQZMeasure(TQZBaseFunctionsInterface* BaseFunctions) : m_engine(BaseFunctions) {}

TQZMeasure::~TQZMeasure() = default;

void TQZMeasure::log(const std::string& text) {
    m_log.writeLine(text);
}

// The text is joined directly to the time, which is why callers begin it with a space.
void TQZMeasure::logStep(const std::string& text) {
    m_log.writeLine(measure::nowText() + text);
}

// Builds the statement in the shared line list, which every call clears first, even while a data
// set of an earlier call is still being read, as happens with the file list in run. The caller
// owns the data set. Texts put into the lines must be quoted by the caller; ids go in through
// number.
std::unique_ptr<core::DataSet> TQZMeasure::sourceQuery(const std::vector<std::string>& lines) {
    m_sql.clear();
    for (const std::string& line : lines)
        m_sql.add(line);
    return m_db->GetQuery(nullptr, m_sql, false);
}

// Entry point of a run. It catches every failure of run, writes it to the log, releases both
// databases and the log, and only then throws the failure on to the caller. Opening the log lies
// outside the try block, so a failure there reaches the caller directly.
void TQZMeasure::StartCount(const std::string& ProgramFolder, const std::string& DBName,
                            const std::string& Parameter) {
    // A function of this name gets a log line for each item added to its sum; see
    // addRowToFunction.
    m_traceName = "ViewWbiXmlMessage";
    m_log.open(ProgramFolder + "MeasureLog.txt");
    std::string failure;
    try {
        run(ProgramFolder, DBName, Parameter);
    } catch (...) {
        // A failure text may quote the connection string, so its password is masked before the
        // text goes to the log or the caller. The data sets opened in run are already gone here,
        // freed as the exception left it.
        failure = dataaccess::maskPasswordIn(platform::currentExceptionText(),
                                             dataaccess::ConnectionString(m_connectionString));
        // An empty text means success further down, so a failure without a message needs one of
        // its own.
        if (failure.empty())
            failure = "Unknown failure";
        // A log that can't be written must not replace the real failure or stop the clean-up
        // below.
        try {
            log("MeasureError: " + failure);
            log("");
            log("");
        } catch (...) {
        }
    }
    // Without a commit the measure database keeps nothing of the run.
    m_measure.reset();
    // Still null when the run failed before the source database was connected. A failing
    // disconnect is ignored, and the connection is dropped either way.
    if (m_db) {
        try {
            m_db->DisConnect(false, false);
        } catch (...) {
        }
        m_db.reset();
    }
    try {
        m_log.close();
    } catch (...) {
    }
    if (!failure.empty())
        throw Exception("MeasureError: " + failure);
}

// Performs the steps of a count in the order they depend on each other. An exception from any of
// them ends the run before the commit at the bottom.
void TQZMeasure::run(const std::string& ProgramFolder, const std::string& DBName,
                     const std::string& Parameter) {
    log("*** Measure on Database " + DBName + " started at " + measure::nowText() + " ***");
    // An unreadable settings file counts as an empty connection string, so the run ends with the
    // connection message below instead of a file error.
    try {
        m_connectionString = platform::IniFile(ProgramFolder + "VN.ini")
                                 .readString("MEASURE", "CONNECTIONSTRING", "");
    } catch (...) {
        m_connectionString.clear();
    }
    if (!ConnectToMeasureDB(m_connectionString))
        throw Exception("Could not connect to MeasureDB, MeasureDBConnectionString = " +
                        dataaccess::maskPassword(m_connectionString));
    m_db.reset(m_engine->ConnectDB(DBName, true));

    // A blank parameter means today; any other text must be a date that readCountDate accepts. The
    // date has to be settled before GetDBID, which stores it with a new database name.
    if (!platform::trim(Parameter).empty()) {
        std::optional<std::string> date = measure::readCountDate(Parameter);
        if (!date)
            throw Exception("CountDate is not a valid date");
        m_countDate = *date;
        log("Measure CountDate set to " + m_countDate);
    } else {
        m_countDate = measure::todayText();
        log("Measure CountDate is " + m_countDate);
    }
    log("");

    m_dbid = GetDBID(DBName);
    // The latest count of this source database is the one compared with throughout the run. An
    // empty text stands for a first count, and later steps test for that.
    dataaccess::RowSet last = m_measure->select(
        "SELECT Max(QZCountDate) FROM QZSOURCEMEASURE WHERE QZDBID = ?", {m_dbid});
    m_previousDate = last.rowCount() == 0 ? "" : last.values(0)[0].toString();
    // The dates are compared as text, so their format must sort in time order. An equal date is
    // refused, and so is an earlier one given as parameter: counts of a database can only move
    // forward in time.
    if (!m_previousDate.empty() && m_previousDate >= m_countDate)
        throw Exception("Can not make more than one Measure per day, try again to morrow");

    logStep(" Step Completed: Initialize");
    UpdateAttributes();
    logStep(" Step Completed: Update Attributes");
    logStep(" Start scanning through QZWord Table, counting Measures per Entry "
            "(EntryID=0 is also counted)");

    std::int32_t fileCount = 0;
    {
        // The number serves the progress lines in the log and stops the run on a source database
        // without files.
        std::unique_ptr<core::DataSet> count = sourceQuery({"SELECT Count(QZFileID) FROM QZFILE "});
        if (!count->eof())
            fileCount = count->value(0).toInt32();
    }
    if (fileCount == 0)
        throw Exception("The VN Database is empty");
    std::unique_ptr<core::DataSet> files =
        sourceQuery({"SELECT QZFileID, QZSystemID, QZComputerID, QZApplicationID FROM QZFILE ",
                     "ORDER BY QZFileID"});
    // Saving after each file empties the item list, so memory holds the items of one file at a
    // time and scanFile can identify them by object and entry alone.
    for (std::int32_t n = 1; !files->eof(); files->next(), ++n) {
        logStep(" Scanning QZWord Table files " + number(n) + " of " + number(fileCount));
        scanFile(files->value(0).toInt32(), files->value(1).toInt32(), files->value(2).toInt32(),
                 files->value(3).toInt32());
        SaveSourceMeasure();
    }
    files.reset();
    logStep(" Step Completed: Scanning through QZWord Table");

    // Must come before makeTotals, which reads the rows of deleted files along with the scanned
    // ones. Without a previous count there is nothing a file could be missing from.
    if (!m_previousDate.empty()) {
        addDeletedFiles();
        logStep(" Step Completed: Added deleted files since LastCount");
    } else {
        logStep(" Step Completed: No deleted files since LastCount");
    }
    makeTotals();
    measureFunctions();
    // Makes the whole count permanent at once. Until here a failure leaves the measure database as
    // it was, except where measureFunctions commits before it throws.
    m_measure->commit();
    log("*** Measure Finished at " + measure::nowText() + " ***");
    log("");
    log("");
}

// Answers false for any failure and drops its reason; run then reports the masked connection
// string instead.
bool TQZMeasure::ConnectToMeasureDB(const std::string& ConnectionString) {
    try {
        m_measure = std::make_unique<measure::MeasureDatabase>(ConnectionString);
        return true;
    } catch (...) {
        m_measure.reset();
        return false;
    }
}

// Finds the number of a source database by its name, or gives it one. The names are kept as
// attributes of type 90 under QZDBID 0. A new database gets the highest id there plus 1, so 7
// leads to 8. The new row belongs to the run's uncommitted work and disappears if the run fails
// before a commit.
std::int32_t TQZMeasure::GetDBID(const std::string& DBName) {
    try {
        dataaccess::RowSet found =
            m_measure->select("SELECT QZAttributeID FROM QZMEASUREATTRIBUTE WHERE QZDBID = 0 AND "
                              "QZAttributeType = 90 AND QZAttributeName = ?",
                              {DBName});
        if (found.rowCount() > 0)
            return found.values(0)[0].toInt32();
        dataaccess::RowSet highest = m_measure->select(
            "SELECT Max(QZAttributeID) FROM QZMEASUREATTRIBUTE WHERE QZDBID = 0", {});
        const std::int32_t id = (highest.rowCount() == 0 ? 0 : highest.values(0)[0].toInt32()) + 1;
        m_measure->append("QZMEASUREATTRIBUTE", {m_countDate, 0, id, 90, DBName});
        return id;
    } catch (...) {
        throw Exception("GetDBID: " + platform::currentExceptionText());
    }
}

// Copies the source database's attributes under the date of this count. Names are thereby kept per
// count, and a later renaming leaves older counts alone. GetAttributeName looks names up under the
// same date, so this must run before any totals are made.
void TQZMeasure::UpdateAttributes() {
    try {
        std::unique_ptr<core::DataSet> attributes =
            sourceQuery({"SELECT QZAttributeID, QZAttributeType, QZAttributeName FROM "
                         "QZATTRIBUTE WHERE QZAttributeType > 0"});
        for (; !attributes->eof(); attributes->next())
            m_measure->append("QZMEASUREATTRIBUTE",
                              {m_countDate, m_dbid, attributes->value(0).toInt32(),
                               attributes->value(1).toInt32(), attributes->value(2).toString()});
    } catch (...) {
        throw Exception("UpdateAttributes: " + platform::currentExceptionText());
    }
}

// The callers ask with type 1 for systems and type 3 for applications. An id without an attribute
// is reported as "Common" and is not an error, so different unnamed ids share that name.
std::string TQZMeasure::GetAttributeName(const std::string& CountDate, std::int32_t DBID,
                                         std::int32_t AttributeType, std::int32_t AttributeID) {
    try {
        dataaccess::RowSet rows = m_measure->select(
            "SELECT QZAttributeName FROM QZMEASUREATTRIBUTE WHERE QZCountDate = ? AND "
            "QZDBID = ? AND QZAttributeType = ? AND QZAttributeID = ?",
            {CountDate, DBID, AttributeType, AttributeID});
        return rows.rowCount() == 0 ? "Common" : rows.values(0)[0].toString();
    } catch (...) {
        throw Exception("GetAttributeName: " + platform::currentExceptionText());
    }
}

// Makes one pass over the words of a file, grouping them into items by object and entry and into
// lines by statement id. A line can be counted only once its last word is known, so it is closed
// when the next word belongs elsewhere, or after the loop. The ORDER BY is essential: unsorted
// words would split lines and count them several times.
void TQZMeasure::scanFile(std::int32_t FileID, std::int32_t SystemID, std::int32_t ComputerID,
                          std::int32_t ApplicationID) {
    std::unique_ptr<core::DataSet> words = sourceQuery(
        {"SELECT QZFileID, QZObjectID, QZEntryID, QZStatementID, QZWordID, QZLanguageID, "
         "QZSectionType, QZWordType, QZWord FROM QZWORD ",
         "WHERE QZFileID = " + number(FileID),
         "ORDER BY QZFileID, QZObjectID, QZEntryID, QZStatementID, QZWordID"});
    // Items are held by index because m_items may move its elements when it grows.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t current = kNone;
    std::int32_t line = 0;
    bool hasCode = false;
    bool hasComment = false;
    // A line with both code and comment counts as effective and as mixed, but not as a comment
    // line. As a line exists only through its words, SLOC equals ESLOC plus CLOC. A statement is
    // counted on its last line, and only if that line has code.
    auto closeLine = [&](bool statementEnds) {
        TMeasures& m = m_items[current].Counted;
        ++m.Counts[kSLOC];
        if (hasCode)
            ++m.Counts[kESLOC];
        else if (hasComment)
            ++m.Counts[kCLOC];
        if (hasCode && hasComment)
            ++m.Counts[kBLOC];
        if (hasCode && statementEnds)
            ++m.Counts[kStatements];
    };
    for (; !words->eof(); words->next()) {
        const std::int32_t objectID = words->value(1).toInt32();
        const std::int32_t entryID = words->value(2).toInt32();
        const std::int32_t statementID = words->value(3).toInt32();
        const std::int32_t wordType = words->value(7).toInt32();
        const bool sameItem = current != kNone && m_items[current].ObjectID == objectID &&
                              m_items[current].EntryID == entryID;
        // Same item, new line. With rows 1000, 1001 and 2000, the step to 1001 continues the
        // statement, while 2000 is above 1001 + 500 and ends it. Three code lines then give two
        // statements, the second closed by the end of the item.
        if (sameItem && statementID != line) {
            closeLine(statementID > line + kStatementStep);
        } else if (!sameItem) {
            // An item's last line ends its statement whatever the next item's
            // numbers are: an object's own code may run on after its entries.
            if (current != kNone)
                closeLine(true);
            current = kNone;
            // An item met before in this file is continued, so its counts stay in one row.
            for (std::size_t i = m_items.size(); i-- > 0;) {
                if (m_items[i].ObjectID == objectID && m_items[i].EntryID == entryID) {
                    current = i;
                    break;
                }
            }
            if (current == kNone) {
                TSourceMeasure item;
                item.SystemID = SystemID;
                item.ComputerID = ComputerID;
                item.ApplicationID = ApplicationID;
                item.FileID = FileID;
                item.ObjectID = objectID;
                item.EntryID = entryID;
                // The first word of an item decides its language, and with it the factor for its
                // function points.
                item.LanguageID = words->value(5).toInt32();
                // One path through the code exists before any decision; three decision words make
                // it 4.
                item.Counted.Counts[kMcCabe] = 1;
                if (!m_previousDate.empty())
                    readPrevious(item);
                m_items.push_back(std::move(item));
                current = m_items.size() - 1;
            }
        }
        // Starts a new line, also when the next item happens to begin with the same statement id.
        // This has to follow the closing above, which still needs the old flags.
        if (!sameItem || statementID != line) {
            line = statementID;
            hasCode = false;
            hasComment = false;
        }
        TSourceMeasure& item = m_items[current];
        // Whatever is not a comment word counts as code.
        if (wordType == kCommentWord)
            hasComment = true;
        else
            hasCode = true;
        setCrud(item.CRUDFlags, wordType);
        for (std::int32_t decision : kDecisionWords) {
            if (wordType == decision)
                ++item.Counted.Counts[kMcCabe];
        }
        if (wordType >= kPackageFirst && wordType <= kPackageLast)
            item.IsPackage = 1;
    }
    // No further word comes to close the last line. A file without words has no item and needs no
    // closing.
    if (current != kNone)
        closeLine(true);
}

// Loads the item's values of the previous count for the differences. The system and application
// are part of the key, so an item whose file moved to another application finds no row and keeps
// the starting values of Previous.
void TQZMeasure::readPrevious(TSourceMeasure& item) {
    dataaccess::RowSet rows = m_measure->select(
        std::string("SELECT ") + kCountedColumns +
            " FROM QZSOURCEMEASURE WHERE QZCountDate = ? AND QZDBID = ? AND QZSystemID = ? AND "
            "QZApplicationID = ? AND QZFileID = ? AND QZObjectID = ? AND QZEntryID = ?",
        {m_previousDate, m_dbid, item.SystemID, item.ApplicationID, item.FileID, item.ObjectID,
         item.EntryID});
    if (rows.rowCount() > 0)
        item.Previous = measuresAt(rows.values(0), 0);
}

// Completes the collected items, appends them and empties the list. Function points are worked out
// here because the effective lines are final only after the scan. It serves both the scanned files
// and the records made by addDeletedFiles.
void TQZMeasure::SaveSourceMeasure() {
    for (TSourceMeasure& item : m_items) {
        item.Counted.FP = backfired(item.LanguageID, item.Counted.Counts[kESLOC], item.Counted.FP);
        // Item differences have no sign: 100 lines before and 80 now give 20, just as 120 now
        // would. They tell how much changed, while totalDifference tells in which direction.
        for (std::size_t i = 0; i < 6; ++i)
            item.Diff.Counts[i] = std::abs(item.Counted.Counts[i] - item.Previous.Counts[i]);
        item.Diff.FP = std::fabs(item.Counted.FP - item.Previous.FP);
        // The values go in without column names, so their order here must be that of the table.
        std::vector<Variant> values = {
            m_countDate, m_dbid,        item.SystemID, item.ComputerID, item.ApplicationID,
            item.FileID, item.ObjectID, item.EntryID,  item.LanguageID, item.IsPackage};
        appendMeasures(values, item.Counted);
        appendMeasures(values, item.Diff);
        values.emplace_back(item.CRUDFlags);
        values.emplace_back(item.FunctionMeasured);
        m_measure->append("QZSOURCEMEASURE", values);
    }
    m_items.clear();
}

// Adds one row for each file that the previous count had and this one lacks. It can run only after
// all files are scanned and saved, since the query compares the stored rows of both dates.
void TQZMeasure::addDeletedFiles() {
    dataaccess::RowSet deleted = m_measure->select(
        "SELECT DISTINCT QZFileID FROM QZSOURCEMEASURE p WHERE QZCountDate = ? AND QZDBID = ? "
        "AND QZCountedMcCabe > 0 AND NOT EXISTS (SELECT 1 FROM QZSOURCEMEASURE c WHERE c.QZCountDate = ? AND "
        "c.QZDBID = ? AND c.QZFileID = p.QZFileID) ORDER BY QZFileID",
        {m_previousDate, m_dbid, m_countDate, m_dbid});
    // A file reported deleted once is not reported again: its row of McCabe 0
    // (no item has less than 1) was all the previous count had of it.
    for (std::size_t i = 0; i < deleted.rowCount(); ++i) {
        TSourceMeasure item;
        item.FileID = deleted.values(i)[0].toInt32();
        // Keeps the row out of the " NotInFunctions" sum, which takes rows not yet marked as
        // measured.
        item.FunctionMeasured = 1;
        // The previous count's values of the file, summed as totals are, so the
        // row's differences say what went with it.
        item.Previous.Counts[kMcCabe] = 1;
        dataaccess::RowSet rows = m_measure->select(
            std::string("SELECT QZSystemID, QZComputerID, QZApplicationID, ") + kCountedColumns +
                " FROM QZSOURCEMEASURE WHERE QZCountDate = ? AND QZDBID = ? AND QZFileID = ?",
            {m_previousDate, m_dbid, item.FileID});
        // All items of the file are folded into one: complexities 3 and 4 give 1 + 2 + 3 = 6. The
        // ids of system, computer and application are those of the last row read.
        for (std::size_t r = 0; r < rows.rowCount(); ++r) {
            const std::span<const Variant> row = rows.values(r);
            item.SystemID = row[0].toInt32();
            item.ComputerID = row[1].toInt32();
            item.ApplicationID = row[2].toInt32();
            addMeasures(item.Previous, measuresAt(row, 3));
        }
        m_items.push_back(std::move(item));
    }
    SaveSourceMeasure();
}

// Signed change of a total since the previous count; on a first count it is the total itself. The
// earlier row is found by system and application name, not by id, so a renamed application counts
// as new. The table name goes into the statement as it is and must be a constant of the caller.
TMeasures TQZMeasure::totalDifference(const std::string& table, const TMeasures& total,
                                      const std::string& systemName,
                                      const std::string& applicationName, std::int32_t mcCabeBase) {
    if (m_previousDate.empty())
        return total;
    dataaccess::RowSet previous =
        m_measure->select(std::string("SELECT ") + kTotalColumns + " FROM " + table +
                              " WHERE QZCountDate = ? AND QZDBID = ? AND QZSystemName = ? AND "
                              "QZApplicationName = ?",
                          {m_previousDate, m_dbid, systemName, applicationName});
    // An application new since the previous count differs by all it has.
    if (previous.rowCount() == 0)
        return total;
    const TMeasures before = measuresAt(previous.values(0), 0);
    TMeasures difference;
    for (std::size_t i = 0; i < 6; ++i)
        difference.Counts[i] = total.Counts[i] - before.Counts[i];
    // With a base of 1, an unchanged complexity of 9 gives 9 - 9 + 1 = 1, the value that adds
    // nothing in addMeasures.
    difference.Counts[kMcCabe] += mcCabeBase;
    difference.FP = total.FP - before.FP;
    return difference;
}

// Sums the rows of this count per system and application, compares the sums with the previous
// count and adds the system totals. It reads the rows back from the measure database, so every
// item must have been saved before.
void TQZMeasure::makeTotals() {
    dataaccess::RowSet rows = m_measure->select(
        std::string("SELECT QZSystemID, QZComputerID, QZApplicationID, QZIsPackage, ") +
            kCountedColumns + ", " + kDDiffColumns +
            " FROM QZSOURCEMEASURE WHERE QZCountDate = ? AND QZDBID = ? "
            "ORDER BY QZFileID, QZObjectID, QZEntryID",
        {m_countDate, m_dbid});
    // Finds or makes the record of an application. The reference it returns is valid until the
    // next new record, which is why the loop below asks for it again with every row.
    auto totalsFor = [this](std::int32_t systemID,
                            std::int32_t applicationID) -> TSourceMeasureTotals& {
        for (std::size_t i = m_totals.size(); i-- > 0;) {
            if (m_totals[i].SystemID == systemID && m_totals[i].ApplicationID == applicationID)
                return m_totals[i];
        }
        TSourceMeasureTotals totals;
        totals.SystemID = systemID;
        totals.ApplicationID = applicationID;
        totals.SystemName = GetAttributeName(m_countDate, m_dbid, 1, systemID);
        totals.ApplicationName = GetAttributeName(m_countDate, m_dbid, 3, applicationID);
        totals.Total.Counts[kMcCabe] = 1;
        totals.DDiff.Counts[kMcCabe] = 1;
        m_totals.push_back(std::move(totals));
        return m_totals.back();
    };
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        const std::span<const Variant> row = rows.values(r);
        // Packages keep their own rows but do not count for the application.
        if (row[3].toInt32() != 0)
            continue;
        TSourceMeasureTotals& totals = totalsFor(row[0].toInt32(), row[2].toInt32());
        // Four id columns come first, then seven counted values from 4 and seven differences from
        // 11.
        addMeasures(totals.Total, measuresAt(row, 4));
        addMeasures(totals.DDiff, measuresAt(row, 11));
    }
    logStep(" Step Completed: Create Totals for Application");
    const auto systemName = [this](std::int32_t id) {
        return GetAttributeName(m_countDate, m_dbid, 1, id);
    };

    // Must precede addSystemTotals, which sums the applications' TotalDiff into the system's. The
    // system records get their difference from that sum and not from a comparison of their own.
    for (TSourceMeasureTotals& totals : m_totals)
        totals.TotalDiff = totalDifference("QZSOURCEMEASURETOTALS", totals.Total, totals.SystemName,
                                           totals.ApplicationName, 0);
    logStep(" Step Completed: Compute TotalDiff per Application");

    addSystemTotals(m_totals, -1, systemName);
    logStep(" Step Completed: Sum of Measure Totals");

    for (const TSourceMeasureTotals& totals : m_totals) {
        std::vector<Variant> values = {m_countDate, m_dbid, totals.SystemName,
                                       totals.ApplicationName};
        appendMeasures(values, totals.Total);
        appendMeasures(values, totals.TotalDiff);
        appendMeasures(values, totals.DDiff);
        m_measure->append("QZSOURCEMEASURETOTALS", values);
    }
    logStep(" Step Completed: Save to QZSourceMeasureTotals Table");
}

// Searches the positions from up to, but not including, to. Callers use the limits to tell the
// functions' own items, below m_baseLength, from what the function being measured has gathered
// after them.
bool TQZMeasure::inUses(std::size_t from, std::size_t to, std::int32_t FileID,
                        std::int32_t ObjectID, std::int32_t EntryID) const {
    for (std::size_t i = from; i < to; ++i) {
        const TFunctionUse& use = m_uses[i];
        if (use.FileID == FileID && use.ObjectID == ObjectID && use.EntryID == EntryID)
            return true;
    }
    return false;
}

// Done means that the calls of the item are not to be followed: its own measures count, but it
// brings in nothing else.
void TQZMeasure::addUse(std::int32_t FileID, std::int32_t ObjectID, std::int32_t EntryID,
                        bool Done) {
    m_uses.push_back({FileID, ObjectID, EntryID, Done});
}

// Queues every entry of an object with its calls still to be followed.
void TQZMeasure::addEntries(std::int32_t FileID, std::int32_t ObjectID) {
    std::unique_ptr<core::DataSet> entries =
        sourceQuery({"SELECT QZEntryID FROM QZENTRY ",
                     "WHERE QZFileID = " + number(FileID) + " AND QZObjectID = " + number(ObjectID),
                     "ORDER BY 1"});
    for (; !entries->eof(); entries->next())
        addUse(FileID, ObjectID, entries->value(0).toInt32(), false);
}

// Queues what belongs to a function by itself: the object's own code, its entries and the code at
// file level. That last one is marked done, so calls made at file level don't pull in more. For a
// form, the nested objects of its companion files are added too. It runs twice per function, first
// to fill the base list and then to start the function's own list.
void TQZMeasure::AddFunctionToFunctionUses(std::size_t Index) {
    TFunctionMeasure& function = m_functions[Index];
    const std::int32_t fileID = function.FileID;
    const std::int32_t objectID = function.ObjectID;
    addUse(fileID, objectID, 0, false);
    addEntries(fileID, objectID);
    addUse(fileID, 0, 0, true);
    if (function.Icon != kFormIcon)
        return;
    // An empty filter would leave the WHERE clause below incomplete, so there is nothing to query
    // then.
    const std::string filter = GetSubObjectFilter(fileID);
    if (filter.empty())
        return;
    std::unique_ptr<core::DataSet> nested =
        sourceQuery({"SELECT QZFileID, QZObjectID, QZObjectName, QZObjectIdentifier FROM QZOBJECT ",
                     "WHERE " + filter + " AND QZSubObjectParentName > ' '", "ORDER BY 1, 2"});
    std::string previous;
    for (; !nested->eof(); nested->next()) {
        const std::int32_t file = nested->value(0).toInt32();
        const std::int32_t object = nested->value(1).toInt32();
        const std::string name = nested->value(2).toString();
        addUse(file, object, 0, false);
        addEntries(file, object);
        if (!inUses(0, m_uses.size(), file, 0, 0))
            addUse(file, 0, 0, true);
        // The base list is still being filled, which is the first of the two runs; counting in the
        // second as well would double the number. Where names equal identifiers, "Panel",
        // "Panel.Button", "Grid" give 2, because "Panel.Button" starts with "Panel.".
        if (m_baseLength == 0) {
            // A member of the object before is part of that object's group.
            if (previous.empty() || !name.starts_with(previous))
                ++m_functions[Index].SubObjectCount;
            previous = nested->value(3).toString() + ".";
        }
    }
}

// Answers a condition that selects a file and its companions, the files in the same folder that
// share the name up to the first dot, or an empty text if there are none. "Order.aspx.cs" gives
// the prefix "ORDER.", which matches "Order.aspx" but not "Orders.aspx", since the dot is part of
// it.
std::string TQZMeasure::GetSubObjectFilter(std::int32_t FileID) {
    std::unique_ptr<core::DataSet> file = sourceQuery(
        {"SELECT QZFileName, QZDirectory FROM QZFILE ", "WHERE QZFileID = " + number(FileID)});
    if (file->eof())
        return {};
    const std::string name = file->value(0).toString();
    const std::string directory = file->value(1).toString();
    const std::size_t dot = name.find('.');
    // Without a "." a name has no companions: an empty prefix would make every
    // file of the folder one.
    if (dot == std::string::npos)
        return {};
    const std::string prefix = platform::upperCase(name.substr(0, dot + 1));
    file.reset();
    // Both sides are upper-cased by the one helper: the database's UPPER leaves
    // non-ASCII letters as they are, so "übersicht.aspx.cs" would miss "Übersicht.".
    std::unique_ptr<core::DataSet> companions = sourceQuery(
        {"SELECT QZFileID, QZFileName FROM QZFILE ",
         "WHERE QZDirectory = " + platform::quoteSql(directory)});
    std::string ids;
    for (; !companions->eof(); companions->next())
        if (platform::upperCase(companions->value(1).toString()).starts_with(prefix))
            ids += (ids.empty() ? "" : ", ") + companions->value(0).toString();
    return ids.empty() ? std::string() : "QZFileID IN (" + ids + ")";
}

// Follows the calls of the queued items by one level and answers whether it found new ones. The
// caller repeats it until nothing is added. That point is reached because an item enters the
// function's list at most once.
bool TQZMeasure::PopulateFunctionUses() {
    bool added = false;
    // Items added during this round lie beyond the end and wait for the next one.
    const std::size_t end = m_uses.size();
    for (std::size_t i = m_baseLength; i < end; ++i) {
        if (m_uses[i].Done)
            continue;
        // A copy, because addUse may move the elements of m_uses while the calls are being read.
        const TFunctionUse use = m_uses[i];
        std::unique_ptr<core::DataSet> calls = sourceQuery(
            {"SELECT QZFileID, QZObjectID, QZEntryID, QZFromFileID, QZFromStatementID FROM "
             "QZDEPENDENCIES WHERE",
             "QZFromFileID = " + number(use.FileID) + " AND QZFromObjectID = " +
                 number(use.ObjectID) + " AND QZFromEntryID = " + number(use.EntryID)});
        for (; !calls->eof(); calls->next()) {
            const std::int32_t file = calls->value(0).toInt32();
            const std::int32_t object = calls->value(1).toInt32();
            const std::int32_t entry = calls->value(2).toInt32();
            // Items of the functions belong to them; what this one has is
            // taken once, so a cycle of calls ends here.
            if (inUses(0, m_baseLength, file, object, entry) ||
                inUses(m_baseLength, m_uses.size(), file, object, entry))
                continue;
            addUse(file, object, entry, false);
            added = true;
            // Code at file level counts once per function for every file reached by a call,
            // without following its own calls.
            if (!inUses(m_baseLength, m_uses.size(), file, 0, 0))
                addUse(file, 0, 0, true);
        }
        m_uses[i].Done = true;
    }
    return added;
}

// Adds one stored row to a function's sums. The positions 0, 7 and 14 follow the column list built
// in measureFunctions: counted values, differences, CRUD flags.
void TQZMeasure::addRowToFunction(TFunctionMeasure& function, std::span<const Variant> row,
                                  bool trace, const TFunctionUse& use) {
    TMeasures counted = measuresAt(row, 0);
    TMeasures ddiff = measuresAt(row, 7);
    // Each item's function points are whole before they are summed.
    counted.FP = std::round(counted.FP);
    ddiff.FP = std::round(ddiff.FP);
    addMeasures(function.Counted, counted);
    addMeasures(function.DDiff, ddiff);
    const std::string flags = row[14].toString();
    // A blank flag leaves the function's flag as it is, so the function ends up with whatever any
    // of its items does. The cast keeps characters above 127 from comparing as negative.
    for (std::size_t i = 0; i < 4 && i < flags.size(); ++i) {
        if (static_cast<unsigned char>(flags[i]) > ' ')
            function.CRUDFlags[i] = flags[i];
    }
    if (trace)
        log(m_traceName + " Added ESLOC " + number(counted.Counts[kESLOC]) + " = " +
            number(function.Counted.Counts[kESLOC]) + " ESLOC from VNID " + number(use.FileID) +
            ":" + number(use.ObjectID) + ":" + number(use.EntryID));
}

// Answers the position of the application's totals and makes the record if needed. The flag made
// tells the caller that this is the application's first function, which is when the remainder
// record is built.
std::size_t TQZMeasure::functionTotalsFor(const TFunctionMeasure& function, bool& made) {
    made = false;
    for (std::size_t i = m_functionTotals.size(); i-- > 0;) {
        if (m_functionTotals[i].SystemID == function.SystemID &&
            m_functionTotals[i].ApplicationID == function.ApplicationID)
            return i;
    }
    TFunctionMeasureTotals totals;
    totals.SystemID = function.SystemID;
    totals.ApplicationID = function.ApplicationID;
    totals.SystemName = GetAttributeName(m_countDate, m_dbid, 1, function.SystemID);
    totals.ApplicationName = GetAttributeName(m_countDate, m_dbid, 3, function.ApplicationID);
    totals.Total.Counts[kMcCabe] = 1;
    totals.DDiff.Counts[kMcCabe] = 1;
    m_functionTotals.push_back(std::move(totals));
    made = true;
    return m_functionTotals.size() - 1;
}

// Gathers items into functions, the objects chosen by a where clause that the site stores in the
// measure database. A function consists of its own items and what they call, directly or through
// others. Items reached from two functions count in both; those reached from none go into a
// remainder record per application. It needs the saved item rows of this count.
void TQZMeasure::measureFunctions() {
    dataaccess::RowSet clauseRow =
        m_measure->select("SELECT QZAttributeName FROM QZMEASUREATTRIBUTE WHERE QZDBID = ? AND "
                          "QZAttributeType = 91",
                          {m_dbid});
    if (clauseRow.rowCount() == 0) {
        // A site learns the QZDBID its row needs only from a first run, so that
        // run keeps what it counted; only the function tables stay empty.
        m_measure->commit();
        throw Exception("FunctionsWhereClause (QZAttributeType=91 with whereclause in "
                        "QZAttributeName) not found in QZMEASUREATTRIBUTE - must be set manually! "
                        "The item measures of " + m_countDate + " are kept; the functions of "
                        "the next count are measured once this row is inserted: "
                        "INSERT INTO QZMEASUREATTRIBUTE (QZCountDate, QZDBID, QZAttributeID, "
                        "QZAttributeType, QZAttributeName) VALUES ('" + m_countDate + "', " +
                        number(m_dbid) + ", 0, 91, '<where clause over QZOBJECT>')");
    }
    const std::string clause = clauseRow.values(0)[0].toString();
    logStep(" FunctionsWhereClause: " + clause);
    // A blank clause switches function counting off: nothing is written to the function tables,
    // and run goes on to commit.
    if (platform::trim(clause).empty())
        return;

    {
        // The site's clause runs only inside one read-only statement.
        std::unique_ptr<core::DataSet> objects =
            sourceQuery({"SELECT QZSystemID, QZComputerID, QZApplicationID, QZFileID, QZObjectID, "
                         "QZObjectName, QZIcon, QZObjectIdentifier FROM QZOBJECT ",
                         "WHERE " + clause, "ORDER BY QZFileID, QZObjectID"});
        for (; !objects->eof(); objects->next()) {
            TFunctionMeasure function;
            function.SystemID = objects->value(0).toInt32();
            function.ComputerID = objects->value(1).toInt32();
            function.ApplicationID = objects->value(2).toInt32();
            function.FileID = objects->value(3).toInt32();
            function.ObjectID = objects->value(4).toInt32();
            function.ObjectName = objects->value(5).toString();
            function.Icon = objects->value(6).toInt32();
            function.ObjectIdentifier = objects->value(7).toString();
            function.Counted.Counts[kMcCabe] = 1;
            m_functions.push_back(std::move(function));
        }
    }
    // Fixed here because the remainder records are later appended to the same list and must not be
    // treated as functions.
    const std::size_t count = m_functions.size();
    // First pass: puts the items of all functions into the base list. PopulateFunctionUses stops
    // at anything in it, so a call from one function into another does not add the second one's
    // code to the first.
    m_baseLength = 0;
    for (std::size_t i = 0; i < count; ++i)
        AddFunctionToFunctionUses(i);
    m_baseLength = m_uses.size();
    logStep(" Step Completed: Populate Functions Table");

    const std::string itemCondition =
        " WHERE QZCountDate = ? AND QZDBID = ? AND QZFileID = ? AND QZObjectID = ? AND "
        "QZEntryID = ?";
    const std::string itemColumns = std::string("SELECT ") + kCountedColumns + ", " +
                                    kDDiffColumns + ", QZCRUDFlags FROM QZSOURCEMEASURE";
    for (std::size_t i = 0; i < count; ++i) {
        // Drops what the previous function gathered and keeps the base list, so each function
        // starts from the same state.
        m_uses.resize(m_baseLength);
        AddFunctionToFunctionUses(i);
        while (PopulateFunctionUses()) {
        }
        const std::string of = number(static_cast<std::int64_t>(i + 1)) + " functions of " +
                               number(static_cast<std::int64_t>(count)) + " named " +
                               m_functions[i].ObjectName;
        logStep(" Function PopulateFunctionUses: " + of);
        // Object names are stored upper case.
        const bool trace = platform::equalsIgnoreCase(m_functions[i].ObjectName, m_traceName);
        for (std::size_t u = m_baseLength; u < m_uses.size(); ++u) {
            const TFunctionUse use = m_uses[u];
            dataaccess::RowSet row =
                m_measure->select(itemColumns + itemCondition,
                                  {m_countDate, m_dbid, use.FileID, use.ObjectID, use.EntryID});
            // An item without words has no measures, for instance an entry that scanFile never
            // met.
            if (row.rowCount() == 0)
                continue;
            addRowToFunction(m_functions[i], row.values(0), trace, use);
            // Marks the row as taken by some function, which keeps it out of the remainder below.
            // That is why every function has to be summed before the first remainder is built.
            m_measure->execute("UPDATE QZSOURCEMEASURE SET QZFunctionMeasured = 1" + itemCondition,
                               {m_countDate, m_dbid, use.FileID, use.ObjectID, use.EntryID});
        }
        logStep(" Function Sum Counting: " + of);
    }
    logStep(" Step Completed: Sum of Function Counts");

    for (std::size_t i = 0; i < count; ++i) {
        bool made = false;
        const std::size_t t = functionTotalsFor(m_functions[i], made);
        if (made) {
            TFunctionMeasure rest;
            rest.SystemID = m_functions[i].SystemID;
            rest.ComputerID = m_functions[i].ComputerID;
            rest.ApplicationID = m_functions[i].ApplicationID;
            rest.ObjectName = " NotInFunctions";
            rest.CRUDFlags = "    ";
            rest.Counted.Counts[kMcCabe] = 1;
            rest.DDiff.Counts[kMcCabe] = 1;
            rest.Spare.Counts[kMcCabe] = 1;
            const std::string restCondition =
                " WHERE QZCountDate = ? AND QZDBID = ? AND "
                "QZComputerID = ? AND QZApplicationID = ?   AND QZFunctionMeasured = 0";
            dataaccess::RowSet rows =
                m_measure->select(itemColumns + restCondition,
                                  {m_countDate, m_dbid, rest.ComputerID, rest.ApplicationID});
            for (std::size_t r = 0; r < rows.rowCount(); ++r)
                addRowToFunction(rest, rows.values(r), false, {});
            // Marks the remainder as used up, so another record with the same computer and
            // application can't take the rows again.
            m_measure->execute("UPDATE QZSOURCEMEASURE SET QZFunctionMeasured = 1" + restCondition,
                               {m_countDate, m_dbid, rest.ComputerID, rest.ApplicationID});
            // Function points of 0 and a complexity still at its starting value are taken as no
            // remainder, and the record then shows complexity 0.
            if (rest.Counted.FP == 0.0 && rest.Counted.Counts[kMcCabe] == 1)
                rest.Counted.Counts[kMcCabe] = 0;
            // The loop goes by index, so growing the list here does no harm. The remainder gets
            // its own row in the function table but is not added to the totals, which sum the
            // functions alone.
            m_functions.push_back(std::move(rest));
        }
        // Taken only now, after functionTotalsFor may have made the list grow.
        TFunctionMeasureTotals& totals = m_functionTotals[t];
        addMeasures(totals.Total, m_functions[i].Counted);
        addMeasures(totals.DDiff, m_functions[i].DDiff);
    }

    // Works on applications alone, so it has to run before the system records are added. The base
    // of 1 lets an application of unchanged complexity add nothing to its system.
    for (TFunctionMeasureTotals& totals : m_functionTotals)
        totals.TotalDiff = totalDifference("QZFUNCTIONMEASURETOTALS", totals.Total,
                                           totals.SystemName, totals.ApplicationName, 1);

    addSystemTotals(m_functionTotals, 0, [this](std::int32_t id) {
        return GetAttributeName(m_countDate, m_dbid, 1, id);
    });
    logStep(" Step Completed: Sum of Function Totals");
    saveFunctions();
}

// Appends the functions, remainder records included, and then their totals. The spare values are
// written too, because a row is filled by position and each has its place between the measures.
void TQZMeasure::saveFunctions() {
    for (const TFunctionMeasure& function : m_functions) {
        std::vector<Variant> values = {m_countDate,
                                       m_dbid,
                                       function.SystemID,
                                       function.ComputerID,
                                       function.ApplicationID,
                                       function.FileID,
                                       function.ObjectID,
                                       function.ObjectName,
                                       function.CRUDFlags};
        appendMeasures(values, function.Counted);
        values.emplace_back(function.SubObjectCount);
        appendMeasures(values, function.Spare);
        values.emplace_back(function.SpareCount1);
        appendMeasures(values, function.DDiff);
        values.emplace_back(function.SpareCount2);
        m_measure->append("QZFUNCTIONMEASURE", values);
    }
    logStep(" Step Completed: Save to QZFunctionMeasure Table");
    for (const TFunctionMeasureTotals& totals : m_functionTotals) {
        std::vector<Variant> values = {m_countDate, m_dbid, totals.SystemName,
                                       totals.ApplicationName};
        appendMeasures(values, totals.Total);
        values.emplace_back(totals.TotalSpare1);
        appendMeasures(values, totals.TotalDiff);
        values.emplace_back(totals.TotalSpare2);
        appendMeasures(values, totals.DDiff);
        values.emplace_back(totals.TotalSpare3);
        m_measure->append("QZFUNCTIONMEASURETOTALS", values);
    }
    logStep(" Step Completed: Save to QZFunctionMeasureTotals Table");
}

namespace {

// Registers the class during program start-up under its name, so a measure run can be created
// through the registry from the engine pointer alone. The text must stay equal to the name it is
// asked for by.
const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<engine::MeasureRun, TQZMeasure, TQZBaseFunctionsInterface*>("TQZMeasure");
});

} // namespace
