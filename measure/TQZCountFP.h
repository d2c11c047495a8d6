#pragma once
// The function-point counter: gathers the counting inputs of a function-point
// analysis from one source database (its file types, the objects of icon 20
// with their declared data elements; its logical transactions, the entries that
// nothing calls, each with the chain of entries it reaches) and stores them in
// the function-point database "VN_FPCount.db" of the program folder, with the
// log "CountFP.txt" beside it. A host creates it with the engine and calls
// StartCount; each count is one transaction there and one log that replaces
// the last, so a failed count leaves neither rows nor log behind.
//
// The analysis rules are static functions over what was read from the source
// database, so each can be run on lists of its own; the members of the same
// name apply them to the lists of the count.

#include "FPCountDatabase.h"

#include <platform/AtomicFile.h>
#include <platform/StringList.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class TQZBaseFunctionsInterface;
class TQZDataAccessInterface;

namespace core {
class DataSet;
}

// One file type, or one use of a file type by a statement of a call chain.
struct TFTR {
    std::int32_t SystemID = 0, ComputerID = 0, ApplicationID = 0, FileID = 0, ObjectID = 0;
    std::string ObjectName;
    // Names each followed by ";": the declared data elements of a file type, the
    // ones a statement names for a use ("*" for all of them).
    std::string DETs;
    std::int32_t DETCount = 0;  // declared data elements; 0 for a use
    std::string RelatedFTRs;    // "FileID.ObjectID;" of each related file type
    std::string StatementWhere; // a use: the where text of its statement's words
    // A use: "SELECT", "INSERT", "UPDATE", "DELETE" or empty. A file type: the
    // letters "S", "I", "U", "D" of every use of it, each once, as first met.
    std::string Action;
    std::string FTRType; // a file type: "ILF" or "EIF"
};

// One logical transaction: a start entry and what its chain counts.
struct TLogicalTransactions {
    std::int32_t SystemID = 0, ComputerID = 0, ApplicationID = 0, FileID = 0, ObjectID = 0;
    std::int32_t EntryID = 0; // 0 stands for the object itself
    std::int32_t LanguageID = 0;
    std::string ObjectName, EntryName;
    std::string LTType; // "EI", "EO" or "EQ"
    std::int32_t FTRCount = 0, DETsIn = 0, DETsOut = 0, MessageDETs = 0;
    std::int32_t FTRsChanged = 0; // always 0
};

// One entry reached by a transaction; Expanded once its calls were followed.
struct TCallChainEntry {
    std::int32_t SystemID = 0, ComputerID = 0, ApplicationID = 0, FileID = 0, ObjectID = 0;
    std::int32_t EntryID = 0, LanguageID = 0;
    bool Expanded = false;
};

// One word of a statement as RefineCallChainFTRList walks it.
struct TStatementWord {
    std::string Word; // as stored
    std::int32_t WordType = 0;
};

class TQZCountFP {
public:
    explicit TQZCountFP(TQZBaseFunctionsInterface* BaseFunctions);
    ~TQZCountFP();
    TQZCountFP(const TQZCountFP&) = delete;
    TQZCountFP& operator=(const TQZCountFP&) = delete;

    // The whole count of the named source database. A log that cannot be
    // created is thrown before anything else happens; every later failure is
    // shown as "CountFP: " + its text and leaves the function-point database
    // and the log as they were.
    void StartCount(const std::string& SourceDBName);

    bool ConnectToFPDB();
    void CountFTR();
    void CountLT();
    void GetStartPoints();
    bool StartPointInUse(std::size_t Index);
    // Index >= 0 starts the chain of that transaction; -1 follows the entries
    // not expanded yet. True when an entry was added.
    bool MakeCallChainList(std::int32_t Index);
    void RefineCallChainFTRList();
    std::int32_t CheckFTR();
    std::int32_t CheckFTRIn();
    std::int32_t CheckFTROut();
    std::int32_t CheckFTRChanged();
    std::int32_t CheckMessDETOut(std::size_t Index);
    std::string DecideLTType();
    void SetFTRAction();
    void DecideFTRTypes();
    void SaveFTR(const std::string& SourceDBName);
    void SaveLT(const std::string& SourceDBName);

    // The rules on lists of their own.
    // Action and DETs of a use from its statement's words, in statement order.
    static void RefineCallChainFTR(TFTR& Use, std::span<const TStatementWord> Words);
    static std::int32_t CheckFTR(std::span<const TFTR> ChainFTRs, std::span<const TFTR> FTRs);
    static std::int32_t CheckFTRIn(std::span<const TFTR> ChainFTRs);
    static std::int32_t CheckFTROut(std::span<const TFTR> ChainFTRs, std::span<const TFTR> FTRs);
    static std::string DecideLTType(std::span<const TFTR> ChainFTRs);
    static void SetFTRAction(std::span<const TFTR> ChainFTRs, std::span<TFTR> FTRs);
    static void DecideFTRTypes(std::span<TFTR> FTRs);
    // The related file types of every entry of FTRs, from their DETs.
    static void RelateFTRs(std::span<TFTR> FTRs);
    static bool StartPointInUse(const TLogicalTransactions& Transaction);
    // The word that counts as a message data element in a language; empty for
    // a language without one.
    static std::string MessageWord(std::int32_t LanguageID);

    TQZBaseFunctionsInterface* BaseFunctions; // borrowed; the host owns the engine
    // A fresh connection to the counted database, ours for the count.
    std::unique_ptr<TQZDataAccessInterface> DataAccess;
    std::unique_ptr<measure::FPCountDatabase> FPConnection; // for one count
    platform::StringList SQLLines;
    std::vector<TFTR> FTRs;
    std::vector<TLogicalTransactions> LTs;
    std::vector<TCallChainEntry> CallChain;
    std::vector<TFTR> ChainFTRs;
    // This count's QZCountDate: local ISO time with milliseconds.
    std::string CountDate;

private:
    // A QZDEPENDENCIES row as a chain reads it.
    struct Dependency {
        std::int32_t FileID, ObjectID, EntryID, FromFileID, FromStatementID;
    };
    // A QZOBJECT row as a chain reads it.
    struct ObjectRow {
        std::int32_t SystemID, ComputerID, ApplicationID, FileID, ObjectID, LanguageID, Icon;
        std::string ObjectName;
    };
    using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t>;

    void run(const std::string& SourceDBName);
    std::unique_ptr<core::DataSet> sourceQuery(const std::vector<std::string>& lines);
    void log(const std::string& line);
    // The object's row, read once a count; nothing when it is missing.
    const std::optional<ObjectRow>& objectRow(std::int32_t FileID, std::int32_t ObjectID);
    // The calls and uses of an entry, read once a count.
    const std::vector<Dependency>& callsOf(std::int32_t FileID, std::int32_t ObjectID,
                                           std::int32_t EntryID);
    void writeTransaction(const TLogicalTransactions& transaction);
    // A count date later than every earlier count of the database.
    std::string nextCountDate(const std::string& SourceDBName);

    std::string m_logPath;
    std::string m_connectFailure;                 // why ConnectToFPDB answered false
    std::unique_ptr<platform::PendingFile> m_log; // the log of the count under way
    std::set<Key> m_inChain;                      // the keys of CallChain
    std::map<std::pair<std::int32_t, std::int32_t>, std::optional<ObjectRow>> m_objects;
    std::map<Key, std::vector<Dependency>> m_calls;
};
