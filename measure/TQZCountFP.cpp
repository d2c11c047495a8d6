/*
 * Counts the function points of one source database: its file types with their fields, and the
 * logical transactions that start at entries nothing depends on. Each start point is followed
 * through the stored dependencies into CallChain and ChainFTRs, which are rebuilt for each
 * transaction and from which its counts and type are derived. The actions found on the way collect
 * in FTRs, so file types can be classified only after the transactions. Results go to the
 * function-point database under one count date and to a text log, and both are kept only when the
 * run reaches its commits.
 */
#include "TQZCountFP.h"

#include <core/DataSet.h>
#include <core/Globals.h>
#include <core/TQZBaseFunctionsInterface.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/Clock.h>
#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/ProgramFolder.h>
#include <platform/Text.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

using platform::Exception;

namespace {

// Objects of this icon are the file types of a source database.
constexpr std::int32_t kFileTypeIcon = 20;
// The language ids of NATURAL and C#, whose message words count.
constexpr std::int32_t kNatural = 20550;
constexpr std::int32_t kCSharp = 30360;
// A NATURAL object is called by a name of at most this many characters.
constexpr std::size_t kNaturalNameLength = 6;
// Statements are numbered in steps of 1000; the rows of one lie within 500 of its number.
constexpr std::int32_t kStatementStep = 1000, kStatementSpan = 499;

std::string number(std::int64_t value) {
    return std::to_string(value);
}

// The names of a DETs text: each text that a ";" ends.
std::vector<std::string_view> names(std::string_view dets) {
    // "NAME;CITY;" gives two names, and text after the last ";" is dropped, so a bare "*" gives
    // none. The views point into the caller's text, which must outlive them.
    std::vector<std::string_view> result;
    for (std::size_t end = dets.find(';'); end != std::string_view::npos; end = dets.find(';')) {
        result.push_back(dets.substr(0, end));
        dets.remove_prefix(end + 1);
    }
    return result;
}

// Both ids must match, because an ObjectID is looked up within its file. The answer points into
// FTRs, or is null when the use names no listed file type.
const TFTR* fileTypeOf(const TFTR& use, std::span<const TFTR> FTRs) {
    for (const TFTR& ftr : FTRs) {
        if (ftr.FileID == use.FileID && ftr.ObjectID == use.ObjectID)
            return &ftr;
    }
    return nullptr;
}

char actionLetter(std::string_view action) {
    if (action == "SELECT")
        return 'S';
    if (action == "INSERT")
        return 'I';
    if (action == "UPDATE")
        return 'U';
    if (action == "DELETE")
        return 'D';
    // A use whose statement showed no known action gives 0, which addLetter ignores.
    return 0;
}

// The type rules of transactions and file types over the action letters
// ("S", "I", "U", "D"): the first rule that holds gives the type. A rule holds
// when the letters hold every letter of `all` and none of `none`: the letters of
// one file type (of some file type of the chain, for a transaction), or those of
// the whole chain.
enum class Scope { OneFileType, Chain };
// A rule with both letter sets empty always holds. Such a row closes each table and takes what the
// rows above leave over, so the order of rows matters and new rules belong before it.
struct TypeRule {
    std::string_view type;
    Scope scope;
    std::string_view all;
    std::string_view none;
};

// clang-format off
constexpr TypeRule kTransactionTypes[] = {
    // one file type both written and removed, or written twice over
    {"EI", Scope::OneFileType, "ID", ""},
    {"EI", Scope::OneFileType, "IU", ""},
    {"EI", Scope::OneFileType, "UD", ""},
    {"EO", Scope::Chain,       "U",  ""},
    {"EQ", Scope::Chain,       "",   ""},
};

// Letters "S" give EIF, "SU" give ILF because the file type is also written. A file type that no
// transaction touched has no letters and falls through to the last row.
constexpr TypeRule kFileTypeTypes[] = {
    // read but never written, or written but never read
    {"EIF", Scope::OneFileType, "S", "UI"},
    {"EIF", Scope::OneFileType, "I", "S"},
    // The rules as first written test "I" without "S" once more here; that test
    // can decide nothing the row above has not, so it has no row.
    {"ILF", Scope::Chain,       "",  ""},
};
// clang-format on

bool holds(const TypeRule& rule, std::string_view letters) {
    // For an empty set all_of and none_of are both true, which is what lets an empty column in a
    // rule mean "no condition".
    return std::all_of(rule.all.begin(), rule.all.end(),
                       [&](char c) { return letters.find(c) != std::string_view::npos; }) &&
           std::none_of(rule.none.begin(), rule.none.end(),
                        [&](char c) { return letters.find(c) != std::string_view::npos; });
}

// One string per file type goes in, plus the letters of the whole chain. Without file types no
// OneFileType rule can hold, so a transaction that only shows messages is decided by the Chain
// rules and gets EQ.
std::string decideType(std::span<const TypeRule> rules,
                       const std::vector<std::string>& fileTypeLetters,
                       std::string_view chainLetters) {
    for (const TypeRule& rule : rules) {
        const bool found =
            rule.scope == Scope::Chain
                ? holds(rule, chainLetters)
                : std::any_of(fileTypeLetters.begin(), fileTypeLetters.end(),
                              [&](const std::string& letters) { return holds(rule, letters); });
        if (found)
            return std::string(rule.type);
    }
    return {};
}

void addLetter(std::string& letters, char letter) {
    if (letter != 0 && letters.find(letter) == std::string::npos)
        letters += letter;
}

// Local time as ISO text with milliseconds: "YYYY-MM-DD HH:MM:SS.mmm".
std::string isoMilliseconds(std::chrono::system_clock::time_point time) {
    // Rounding down instead of toward zero keeps the remainder between 0 and 999 for times before
    // the epoch too. The zero-padded, fixed-width fields make text order follow local time order,
    // on which nextCountDate and its SQL Max rely.
    const auto ms = std::chrono::floor<std::chrono::milliseconds>(time);
    const auto whole = std::chrono::floor<std::chrono::seconds>(ms);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(whole);
    const auto rest = (ms - whole).count();
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(rest));
    return text;
}

// The time of a text that isoMilliseconds wrote; nothing for any other text.
std::optional<std::chrono::system_clock::time_point> readIsoMilliseconds(const std::string& text) {
    std::tm local{};
    int milliseconds = 0;
    char tail = 0;
    // The extra %c catches trailing text: a complete match reads exactly 7 fields, anything after
    // the milliseconds makes it 8, and a shorter text fewer.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d.%3d%c", &local.tm_year, &local.tm_mon,
                    &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec, &milliseconds,
                    &tail) != 7)
        return std::nullopt;
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    // A negative value lets mktime work out whether daylight saving time applied, since the text
    // does not say.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1))
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds) +
           std::chrono::milliseconds(milliseconds);
}

} // namespace

// In the initializer the outer name is the member and the inner one the parameter that hides it.
TQZCountFP::TQZCountFP(TQZBaseFunctionsInterface* BaseFunctions) : BaseFunctions(BaseFunctions) {}

TQZCountFP::~TQZCountFP() = default;

// The text passes through the shared SQLLines, so each call replaces the lines of the query
// before. DataAccess must be connected, which run() does before its first query.
std::unique_ptr<core::DataSet> TQZCountFP::sourceQuery(const std::vector<std::string>& lines) {
    SQLLines.clear();
    for (const std::string& line : lines)
        SQLLines.add(line);
    return DataAccess->GetQuery(nullptr, SQLLines, false);
}

// Needs the m_log that StartCount creates, so the counting steps that write lines cannot run
// without it.
void TQZCountFP::log(const std::string& line) {
    m_log->write(line);
    m_log->write("\n");
}

// Failures inside run() end as a message to the user instead of an exception. The cleanup after
// the try serves both outcomes: after a successful run the database and the log are already
// committed, so dropping them loses nothing.
void TQZCountFP::StartCount(const std::string& SourceDBName) {
    m_logPath = platform::programFolder() + "CountFP.txt";
    // The log of this count stays aside until the count is stored, so a failed
    // count leaves the last count's log; a folder that cannot take it fails here.
    m_log = std::make_unique<platform::PendingFile>(m_logPath);
    std::string failure;
    try {
        run(SourceDBName);
    } catch (...) {
        failure = platform::currentExceptionText();
        if (failure.empty())
            failure = "Unknown failure";
    }
    // Without a commit the function-point database keeps nothing of the count.
    FPConnection.reset();
    m_log.reset();
    if (DataAccess) {
        // An error while disconnecting is swallowed, because by now the count is either stored or
        // has its own failure text, and that text is the one the user should see.
        try {
            DataAccess->DisConnect(false, false);
        } catch (...) {
        }
        DataAccess.reset();
    }
    // The caches hold ids of one source database and would give wrong rows for the next.
    m_objects.clear();
    m_calls.clear();
    // Shown last, so no connection or open transaction waits behind the dialog.
    if (!failure.empty())
        platform::dialogs().showMessage("CountFP: " + failure, platform::DialogKind::Error);
}

// The order of steps matters. The target database is opened first, so its failure is reported
// before any source is read. CountLT needs the file types of CountFTR and adds the action letters
// that DecideFTRTypes reads, and the count date must be set before the two saves that write it.
void TQZCountFP::run(const std::string& SourceDBName) {
    if (!ConnectToFPDB())
        throw Exception("Could not connect to FPDB (" + platform::programFolder() +
                        "VN_FPCount.db: " + m_connectFailure + ")");
    DataAccess.reset(BaseFunctions->ConnectDB(SourceDBName, true));
    m_objects.clear();
    m_calls.clear();
    CountFTR();
    CountLT();
    DecideFTRTypes();
    CountDate = nextCountDate(SourceDBName);
    SaveFTR(SourceDBName);
    SaveLT(SourceDBName);
    log("");
    log("*** CountFTR ***");
    log("");
    for (const TFTR& ftr : FTRs)
        log(ftr.ObjectName + " " + ftr.FTRType + " " + ftr.DETs + " " + ftr.RelatedFTRs);
    // The database commits before the log, so a log file is never replaced by one for a count that
    // was not stored. If the log then fails, the count stays stored and the user still gets the
    // message.
    FPConnection->commit();
    m_log->commit();
}

// Answers false instead of throwing, so that run() can put the path of the database file in front
// of the reason kept in m_connectFailure.
bool TQZCountFP::ConnectToFPDB() {
    try {
        FPConnection =
            std::make_unique<measure::FPCountDatabase>(platform::programFolder() + "VN_FPCount.db");
        return true;
    } catch (...) {
        m_connectFailure = platform::currentExceptionText();
        FPConnection.reset();
        return false;
    }
}

// Finds a count date later than those stored for this source in either table. With a latest time
// of 10:00:00.250 and a clock at or before it, the new one becomes 10:00:00.251. Other sources are
// not looked at, because the source's name is saved beside the date.
std::string TQZCountFP::nextCountDate(const std::string& SourceDBName) {
    std::string latest;
    for (const char* table : {"QZFTR", "QZLogicalTransactions"}) {
        dataaccess::RowSet rows = FPConnection->select(
            std::string("SELECT Max(QZCountDate) FROM ") + table + " WHERE QZDBName = ?",
            {SourceDBName});
        if (rows.rowCount() > 0)
            latest = std::max(latest, rows.values(0)[0].toString());
    }
    auto now = platform::Clock::now();
    // Two counts within one millisecond, or a clock set back, still get keys
    // of their own, later than every earlier count.
    if (!latest.empty() && isoMilliseconds(now) <= latest) {
        if (std::optional<std::chrono::system_clock::time_point> last = readIsoMilliseconds(latest))
            now = *last + std::chrono::milliseconds(1);
    }
    // Checked again on the finished text: a stored date that cannot be read leaves the clock's
    // time unchanged, and local time can repeat an hour, so the step of one millisecond alone does
    // not prove the result is later.
    std::string date = isoMilliseconds(now);
    if (date <= latest)
        throw Exception("The latest count date " + latest + " lies too far ahead");
    return date;
}

// Loads the file types and their fields. The object query is closed by its block before a word
// query is opened for each file type.
void TQZCountFP::CountFTR() {
    FTRs.clear();
    {
        std::unique_ptr<core::DataSet> objects = sourceQuery(
            {"SELECT QZSystemID, QZComputerID, QZApplicationID, QZFileID, QZObjectID, "
             "QZObjectName FROM QZOBJECT ",
             "WHERE QZIcon = " + number(kFileTypeIcon), " ORDER BY QZFileID, QZObjectID"});
        for (; !objects->eof(); objects->next()) {
            TFTR ftr;
            ftr.SystemID = objects->value(0).toInt32();
            ftr.ComputerID = objects->value(1).toInt32();
            ftr.ApplicationID = objects->value(2).toInt32();
            ftr.FileID = objects->value(3).toInt32();
            ftr.ObjectID = objects->value(4).toInt32();
            ftr.ObjectName = objects->value(5).toString();
            FTRs.push_back(std::move(ftr));
        }
    }
    for (TFTR& ftr : FTRs) {
        std::unique_ptr<core::DataSet> words =
            sourceQuery({"SELECT QZWord FROM QZWORD ",
                         "WHERE QZFileID = " + number(ftr.FileID) +
                             " AND QZObjectID = " + number(ftr.ObjectID) +
                             " AND QZWordType = " + number(wtVariableDeclaration),
                         " ORDER BY QZStatementID, QZWordID"});
        for (; !words->eof(); words->next()) {
            // Each name gets its own ";", the last one too, because names() and RelateFTRs
            // recognise a name only by the ";" that ends it. DETCount counts declarations, so a
            // name declared twice counts twice.
            ftr.DETs += words->value(0).toString() + ";";
            ++ftr.DETCount;
        }
    }
    RelateFTRs(FTRs);
}

// Relates file types that share their first field. "CUSTNO;NAME;" and "CUSTNO;CITY;" each list the
// other as "FileID.ObjectID;". The comparison includes the ";", so "CUST;" does not match
// "CUSTNO;". File types without fields are related to none.
void TQZCountFP::RelateFTRs(std::span<TFTR> FTRs) {
    for (TFTR& a : FTRs) {
        const std::size_t end = a.DETs.find(';');
        if (end == std::string::npos)
            continue;
        const std::string_view first = std::string_view(a.DETs).substr(0, end + 1);
        for (const TFTR& b : FTRs) {
            if (&a != &b && b.DETs.starts_with(first))
                a.RelatedFTRs += number(b.FileID) + "." + number(b.ObjectID) + ";";
        }
    }
}

void TQZCountFP::CountLT() {
    log("");
    log("*** CountLT ***");
    log("");
    GetStartPoints();
    // LTs must not grow or shrink inside this loop, since the body holds a reference into it and
    // passes positions to other methods.
    for (std::size_t i = 0; i < LTs.size(); ++i) {
        CallChain.clear();
        ChainFTRs.clear();
        m_inChain.clear();
        // The first call enters the start point and expands it. Each further pass expands what the
        // pass before added, until one adds nothing. Calls in a circle end too, because an entry
        // already in the chain is not added again.
        MakeCallChainList(static_cast<std::int32_t>(i));
        while (MakeCallChainList(-1)) {
        }
        // Must come before the checks below: until then the uses carry neither an action nor field
        // names, and the counts would be zero.
        RefineCallChainFTRList();
        TLogicalTransactions& transaction = LTs[i];
        transaction.FTRCount = CheckFTR();
        transaction.DETsIn = CheckFTRIn();
        transaction.DETsOut = CheckFTROut();
        transaction.FTRsChanged = CheckFTRChanged();
        transaction.MessageDETs = CheckMessDETOut(i);
        transaction.LTType = DecideLTType();
        SetFTRAction();
        // Only the log leaves out transactions without file types and messages; SaveLT stores them
        // as well.
        if (!ChainFTRs.empty() || transaction.MessageDETs > 0)
            writeTransaction(transaction);
    }
}

// Prints the ChainFTRs of the current transaction, so it has to run before CountLT clears them for
// the next one.
void TQZCountFP::writeTransaction(const TLogicalTransactions& t) {
    log(t.LTType + " " + t.ObjectName + " " + t.EntryName + " " + number(t.FTRCount) + " " +
        number(t.DETsIn) + " " + number(t.DETsOut) + " " + number(t.MessageDETs) + " " +
        number(t.FTRsChanged));
    for (const TFTR& use : ChainFTRs)
        log(use.Action + " " + use.ObjectName + " " + use.DETs + " " + use.RelatedFTRs);
    log("");
}

// Takes as start points the entries that no dependency row names as its target. An entry that
// calls itself is such a target and is left out. Entries whose object has no row are dropped.
void TQZCountFP::GetStartPoints() {
    LTs.clear();
    std::vector<TLogicalTransactions> entries;
    {
        std::unique_ptr<core::DataSet> rows = sourceQuery(
            {"SELECT E.QZFileID, E.QZObjectID, E.QZEntryID, E.QZLanguageID, E.QZEntryName ",
             "FROM QZENTRY E WHERE NOT EXISTS (SELECT 1 FROM QZDEPENDENCIES D WHERE "
             "D.QZFileID = E.QZFileID AND D.QZObjectID = E.QZObjectID AND "
             "D.QZEntryID = E.QZEntryID)",
             " ORDER BY E.QZFileID, E.QZObjectID, E.QZEntryID"});
        for (; !rows->eof(); rows->next()) {
            TLogicalTransactions t;
            t.FileID = rows->value(0).toInt32();
            t.ObjectID = rows->value(1).toInt32();
            t.EntryID = rows->value(2).toInt32();
            t.LanguageID = rows->value(3).toInt32();
            t.EntryName = rows->value(4).toString();
            entries.push_back(std::move(t));
        }
    }
    // Runs after the entry query is closed, because objectRow may open a query of its own.
    for (TLogicalTransactions& t : entries) {
        const std::optional<ObjectRow>& object = objectRow(t.FileID, t.ObjectID);
        if (!object)
            continue;
        t.SystemID = object->SystemID;
        t.ComputerID = object->ComputerID;
        t.ApplicationID = object->ApplicationID;
        t.ObjectName = object->ObjectName;
        // Added before the test, because StartPointInUse takes a position in LTs, and removed
        // again when the test fails.
        LTs.push_back(std::move(t));
        if (!StartPointInUse(LTs.size() - 1))
            LTs.pop_back();
    }
}

bool TQZCountFP::StartPointInUse(std::size_t Index) {
    return StartPointInUse(LTs[Index]);
}

bool TQZCountFP::StartPointInUse(const TLogicalTransactions& Transaction) {
    // A NATURAL object is called by its name; an entry whose name is longer
    // is no program a user starts.
    return !(Transaction.LanguageID == kNatural &&
             platform::characterCount(Transaction.EntryName) > kNaturalNameLength);
}

// Reads an object once per run. A missing object is remembered as an empty value, so it is not
// queried again either. The reference points into the cache and must not be kept past the clearing
// in run() or StartCount.
const std::optional<TQZCountFP::ObjectRow>& TQZCountFP::objectRow(std::int32_t FileID,
                                                                  std::int32_t ObjectID) {
    const auto key = std::make_pair(FileID, ObjectID);
    auto found = m_objects.find(key);
    if (found != m_objects.end())
        return found->second;
    std::optional<ObjectRow> row;
    std::unique_ptr<core::DataSet> rows = sourceQuery(
        {"SELECT QZSystemID, QZComputerID, QZApplicationID, QZFileID, QZObjectID, "
         "QZLanguageID, QZIcon, QZObjectName FROM QZOBJECT ",
         "WHERE QZFileID = " + number(FileID) + " AND QZObjectID = " + number(ObjectID)});
    if (!rows->eof())
        row =
            ObjectRow{rows->value(0).toInt32(), rows->value(1).toInt32(), rows->value(2).toInt32(),
                      rows->value(3).toInt32(), rows->value(4).toInt32(), rows->value(5).toInt32(),
                      rows->value(6).toInt32(), rows->value(7).toString()};
    return m_objects.emplace(key, std::move(row)).first->second;
}

// The From columns name the caller, the plain ones the target. The result is cached because many
// start points can reach the same entry, and it is sorted by place in the caller so that chain and
// log come out in a repeatable order.
const std::vector<TQZCountFP::Dependency>&
TQZCountFP::callsOf(std::int32_t FileID, std::int32_t ObjectID, std::int32_t EntryID) {
    const Key key{FileID, ObjectID, EntryID};
    auto found = m_calls.find(key);
    if (found != m_calls.end())
        return found->second;
    std::vector<Dependency> calls;
    std::unique_ptr<core::DataSet> rows =
        sourceQuery({"SELECT QZFileID, QZObjectID, QZEntryID, QZFromFileID, QZFromStatementID ",
                     "FROM QZDEPENDENCIES WHERE QZFromFileID = " + number(FileID) +
                         " AND QZFromObjectID = " + number(ObjectID) +
                         " AND QZFromEntryID = " + number(EntryID),
                     " ORDER BY QZFromStatementID, QZFromWordID, QZFileID, QZObjectID, QZEntryID"});
    for (; !rows->eof(); rows->next())
        calls.push_back({rows->value(0).toInt32(), rows->value(1).toInt32(),
                         rows->value(2).toInt32(), rows->value(3).toInt32(),
                         rows->value(4).toInt32()});
    return m_calls.emplace(key, std::move(calls)).first->second;
}

// Does one pass over the chain and answers whether it added an entry. A position of 0 or more
// first appends that start point of LTs; -1 only expands what is there.
bool TQZCountFP::MakeCallChainList(std::int32_t Index) {
    // The visited set follows CallChain, whoever filled it.
    if (m_inChain.size() != CallChain.size()) {
        m_inChain.clear();
        for (const TCallChainEntry& entry : CallChain)
            m_inChain.insert({entry.FileID, entry.ObjectID, entry.EntryID});
    }
    if (Index >= 0) {
        const TLogicalTransactions& t = LTs[static_cast<std::size_t>(Index)];
        CallChain.push_back({t.SystemID, t.ComputerID, t.ApplicationID, t.FileID, t.ObjectID,
                             t.EntryID, t.LanguageID, false});
        m_inChain.insert({t.FileID, t.ObjectID, t.EntryID});
    }
    bool added = false;
    // Fixed before the loop, so entries added in this pass wait for the next one.
    const std::size_t count = CallChain.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (CallChain[i].Expanded)
            continue;
        // A copy, because push_back below may move the elements of CallChain while the entry is
        // still in use.
        const TCallChainEntry entry = CallChain[i];
        for (const Dependency& call : callsOf(entry.FileID, entry.ObjectID, entry.EntryID)) {
            // A positive EntryID is a call into an entry and extends the chain. Otherwise the
            // dependency is on the object as a whole, which matters only when that object is a
            // file type.
            if (call.EntryID > 0) {
                const Key key{call.FileID, call.ObjectID, call.EntryID};
                if (m_inChain.contains(key))
                    continue;
                const std::optional<ObjectRow>& object = objectRow(call.FileID, call.ObjectID);
                if (!object)
                    continue;
                CallChain.push_back({object->SystemID, object->ComputerID, object->ApplicationID,
                                     object->FileID, object->ObjectID, call.EntryID,
                                     object->LanguageID, false});
                // Kept in step with CallChain, since the size comparison at the top decides from
                // it whether the set has to be rebuilt.
                m_inChain.insert(key);
                added = true;
            } else {
                const std::optional<ObjectRow>& object = objectRow(call.FileID, call.ObjectID);
                if (!object || object->Icon != kFileTypeIcon)
                    continue;
                TFTR use;
                use.SystemID = object->SystemID;
                use.ComputerID = object->ComputerID;
                use.ApplicationID = object->ApplicationID;
                use.FileID = object->FileID;
                use.ObjectID = object->ObjectID;
                use.ObjectName = object->ObjectName;
                const std::int32_t from = call.FromStatementID;
                // Rounds down to the statement's number: 12300 gives 12000, and the range read is
                // 12000 to 12499. Integer division rounds toward zero, so negative ids are shifted
                // first: -300 gives -1000, not 0.
                const std::int32_t base =
                    (from >= 0 ? from / kStatementStep
                               : (from - kStatementStep + 1) / kStatementStep) *
                    kStatementStep;
                use.StatementWhere = "QZFileID = " + number(call.FromFileID) +
                                     " AND QZStatementID >= " + number(base) +
                                     " AND QZStatementID <= " + number(base + kStatementSpan);
                // Each use stays an element of its own, even when the file type is already listed,
                // because each statement has its own action and fields. CheckFTR removes the
                // repeats when it counts.
                ChainFTRs.push_back(std::move(use));
            }
        }
        CallChain[i].Expanded = true;
    }
    return added;
}

// Reads the words of the statement behind each use and replaces its action and field names. The
// word order of the query is essential, as the parser below depends on what came before.
void TQZCountFP::RefineCallChainFTRList() {
    for (TFTR& use : ChainFTRs) {
        std::vector<TStatementWord> words;
        std::unique_ptr<core::DataSet> rows =
            sourceQuery({"SELECT QZStatementID, QZWordID, QZWord, QZWordType FROM QZWORD ",
                         "WHERE " + use.StatementWhere, " ORDER BY QZStatementID, QZWordID"});
        for (; !rows->eof(); rows->next())
            words.push_back({rows->value(2).toString(), rows->value(3).toInt32()});
        RefineCallChainFTR(use, words);
    }
}

// Walks the statement's words in two phases: the first keyword found sets the action, then field
// names are collected until a closing keyword. "SET NAME = :X, CITY = :Y WHERE" gives UPDATE with
// "NAME;CITY;": NAME is taken, the rest up to the comma is passed over, and the comma allows the
// next name. Without a keyword both results stay empty.
void TQZCountFP::RefineCallChainFTR(TFTR& Use, std::span<const TStatementWord> Words) {
    Use.Action.clear();
    Use.DETs.clear();
    bool started = false;
    bool taken = false;
    std::string previous;
    for (const TStatementWord& word : Words) {
        const std::string upper = platform::upperCase(word.Word);
        bool ends = false;
        // The first match decides, so an INSERT fed by a SELECT is an INSERT, and a SELECT with
        // INTO stays a SELECT.
        if (!started) {
            if (word.WordType == wtWordInComment) {
            } else if (upper == "INTO") {
                Use.Action = "INSERT";
                started = true;
            } else if (upper == "DELETE") {
                Use.Action = "DELETE";
                // Appears in the log only: CheckFTRIn and CheckFTROut both pass over deletes, so
                // this "*" adds no fields to a count.
                Use.DETs = "*";
                ends = true;
            } else if (upper == "SET") {
                Use.Action = "UPDATE";
                started = true;
            } else if (upper == "SELECT") {
                Use.Action = "SELECT";
                started = true;
            }
        } else if (word.WordType == wtWordInComment || word.WordType == wtTableIdentifier ||
                   upper == "DISTINCT" || upper == "SET") {
        } else if (upper == "WHERE" || upper == "ORDER" || upper == "VALUES") {
            ends = true;
        } else if (upper == "*") {
            // Replaces the names collected so far, because "*" already covers them. CheckFTROut
            // later turns it into the declared fields of the file type.
            Use.DETs = "*";
            ends = true;
        } else if (previous != ".") {
            // Each comma-separated item gives its first word of two or more
            // characters; "INTO" ends nothing, so host variables count too.
            if (previous == ",")
                taken = false;
            if (!taken && platform::characterCount(word.Word) > 1) {
                Use.DETs += word.Word + ";";
                taken = true;
            }
        }
        if (ends)
            return;
        previous = word.Word;
    }
}

std::int32_t TQZCountFP::CheckFTR() {
    return CheckFTR(ChainFTRs, FTRs);
}

std::int32_t TQZCountFP::CheckFTR(std::span<const TFTR> ChainFTRs, std::span<const TFTR> FTRs) {
    // Whole "FileID.ObjectID" elements, so 1.2 and 11.2 stay apart; the related
    // file types of a counted one count no more.
    std::set<std::string> seen;
    // Uses of 1.2, 1.2 and 1.5, where 1.2 lists "1.5;" as related, give 1: the second is a repeat,
    // and the third was marked as seen along with the first.
    std::int32_t count = 0;
    for (const TFTR& use : ChainFTRs) {
        std::string key = number(use.FileID) + "." + number(use.ObjectID);
        if (!seen.insert(std::move(key)).second)
            continue;
        if (const TFTR* ftr = fileTypeOf(use, FTRs)) {
            for (std::string_view related : names(ftr->RelatedFTRs))
                seen.insert(std::string(related));
        }
        ++count;
    }
    return count;
}

std::int32_t TQZCountFP::CheckFTRIn() {
    return CheckFTRIn(ChainFTRs);
}

// Counts the distinct field names that the chain inserts or updates, ignoring case. A name written
// in two file types counts once, because the set holds names without their file type.
std::int32_t TQZCountFP::CheckFTRIn(std::span<const TFTR> ChainFTRs) {
    std::set<std::string> written;
    for (const TFTR& use : ChainFTRs) {
        if (use.Action != "INSERT" && use.Action != "UPDATE")
            continue;
        for (std::string_view name : names(use.DETs))
            written.insert(platform::upperCase(name));
    }
    return static_cast<std::int32_t>(written.size());
}

std::int32_t TQZCountFP::CheckFTROut() {
    return CheckFTROut(ChainFTRs, FTRs);
}

// The counterpart of CheckFTRIn for fields that are read, again distinct by name over the whole
// chain.
std::int32_t TQZCountFP::CheckFTROut(std::span<const TFTR> ChainFTRs, std::span<const TFTR> FTRs) {
    std::set<std::string> read;
    for (const TFTR& use : ChainFTRs) {
        if (use.Action != "SELECT")
            continue;
        std::string_view dets = use.DETs;
        // A "*" stands for the fields declared in the file type, or for none when the file type is
        // not listed. The view refers to text in ChainFTRs or FTRs, neither of which changes here.
        if (dets == "*") {
            const TFTR* ftr = fileTypeOf(use, FTRs);
            dets = ftr ? std::string_view(ftr->DETs) : std::string_view();
        }
        for (std::string_view name : names(dets))
            read.insert(platform::upperCase(name));
    }
    return static_cast<std::int32_t>(read.size());
}

std::int32_t TQZCountFP::CheckFTRChanged() {
    return 0;
}

// The words are in upper case because the query of CheckMessDETOut compares them with
// UPPER(QZWord). An empty answer means that messages are not counted for the language.
std::string TQZCountFP::MessageWord(std::int32_t LanguageID) {
    if (LanguageID == kCSharp)
        return "MSGBOX";
    if (LanguageID == kNatural)
        return "MESSAGE";
    return {};
}

// Counts the occurrences of the message word in the entries of the chain, repeats included and
// comments left out. The start point's language chooses the word for the whole chain, even where
// an entry is in another language. CallChain must be complete.
std::int32_t TQZCountFP::CheckMessDETOut(std::size_t Index) {
    const std::string word = MessageWord(LTs[Index].LanguageID);
    if (word.empty())
        return 0;
    std::int32_t count = 0;
    for (const TCallChainEntry& entry : CallChain) {
        std::unique_ptr<core::DataSet> rows =
            sourceQuery({"SELECT Count(*) FROM QZWORD ",
                         "WHERE QZFileID = " + number(entry.FileID) + " AND QZObjectID = " +
                             number(entry.ObjectID) + " AND QZEntryID = " + number(entry.EntryID) +
                             " AND UPPER(QZWord) = " + platform::quoteSql(word) +
                             " AND QZWordType <> " + number(wtWordInComment)});
        if (!rows->eof())
            count += rows->value(0).toInt32();
    }
    return count;
}

std::string TQZCountFP::DecideLTType() {
    return DecideLTType(ChainFTRs);
}

// Groups the action letters by file type and over the chain. If 1.2 is read and inserted ("SI")
// and 1.3 updated ("U"), no single file type meets an EI rule, but the chain holds "U", so the
// type is EO. With insert and update on the same file type it would be EI.
std::string TQZCountFP::DecideLTType(std::span<const TFTR> ChainFTRs) {
    std::map<std::pair<std::int32_t, std::int32_t>, std::string> byFileType;
    std::string chain;
    for (const TFTR& use : ChainFTRs) {
        const char letter = actionLetter(use.Action);
        // Creates the group even when the letter is 0. Its empty text does no harm, since each
        // OneFileType rule for transactions asks for letters.
        addLetter(byFileType[{use.FileID, use.ObjectID}], letter);
        addLetter(chain, letter);
    }
    std::vector<std::string> letters;
    for (auto& [key, fileTypeLetters] : byFileType)
        letters.push_back(std::move(fileTypeLetters));
    return decideType(kTransactionTypes, letters, chain);
}

void TQZCountFP::SetFTRAction() {
    SetFTRAction(ChainFTRs, FTRs);
}

// Adds the transaction's actions to the file types. Action holds a word such as "SELECT" in a use
// but letters such as "SU" in FTRs, and these build up over all transactions, so they must not be
// cleared between them.
void TQZCountFP::SetFTRAction(std::span<const TFTR> ChainFTRs, std::span<TFTR> FTRs) {
    for (const TFTR& use : ChainFTRs) {
        const char letter = actionLetter(use.Action);
        for (TFTR& ftr : FTRs) {
            if (ftr.FileID == use.FileID && ftr.ObjectID == use.ObjectID)
                addLetter(ftr.Action, letter);
        }
    }
}

void TQZCountFP::DecideFTRTypes() {
    DecideFTRTypes(FTRs);
}

// A file type is judged by its own letters alone, so they serve as the only file type and as the
// chain at once. CountLT must have finished, or letters would be lacking.
void TQZCountFP::DecideFTRTypes(std::span<TFTR> FTRs) {
    for (TFTR& ftr : FTRs)
        ftr.FTRType = decideType(kFileTypeTypes, {ftr.Action}, ftr.Action);
}

// The values are matched to columns by position, so their order must follow the QZFTR table.
// Nothing is kept until run() commits.
void TQZCountFP::SaveFTR(const std::string& SourceDBName) {
    for (const TFTR& ftr : FTRs)
        FPConnection->append("QZFTR",
                             {SourceDBName, ftr.SystemID, ftr.ComputerID, ftr.ApplicationID,
                              ftr.FileID, ftr.ObjectID, CountDate, ftr.ObjectName, ftr.DETs,
                              ftr.DETCount, ftr.RelatedFTRs, ftr.FTRType});
}

// Stores all start points, including those the log leaves out. The order follows the table's
// columns here too, and the source name with CountDate ties these rows to the file types of the
// same count.
void TQZCountFP::SaveLT(const std::string& SourceDBName) {
    for (const TLogicalTransactions& t : LTs)
        FPConnection->append("QZLogicalTransactions",
                             {SourceDBName, t.SystemID, t.ComputerID, t.ApplicationID, t.FileID,
                              t.ObjectID, t.EntryID, t.ObjectName, t.EntryName, CountDate, t.LTType,
                              t.FTRCount, t.DETsIn, t.DETsOut, t.MessageDETs, t.FTRsChanged});
}
