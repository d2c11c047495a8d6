#pragma once
// The one reading of QZDEPENDENCIES for an item of the dependencies tree: what
// the item uses (top-down) or what uses it (bottom-up), as records in reading
// order, or with TestOnly only whether there is one. Besides the plain reading
// by system, computer, application, file, package, object, entry or statement
// it follows the calls between the entries of one object: in the order the
// object runs (the execution-order option) and, for object-oriented languages
// under a parent object, only along the entries that lead to or from it.
// It borrows the readings and the two lists it fills, which the view owns.

#include "SourceReads.h"
#include "ViewTree.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace core {
class DataSet;
}

// One dependency found; the fields a reading does not set are 0.
struct TDependencyRecord {
    std::int32_t SystemID = 0;
    std::int32_t ComputerID = 0;
    std::int32_t ApplicationID = 0;
    std::int32_t FileID = 0;    // the used item (top-down) or the using item (bottom-up)
    std::int32_t PackageID = 0; // the record's FileID when read for a package in its own file
    std::int32_t ObjectID = 0;
    std::int32_t EntryID = 0; // 0: the object as a whole
    std::int32_t StatementID = 0;
    std::int32_t WordID = 0;
    std::int32_t InheritsFileID = 0; // > 0 reached through inheritance, < 0 a possible call
    std::int32_t InheritsObjectID = 0;
    std::int32_t FromFileID = 0; // the calling side, in both directions
    std::int32_t FromObjectID = 0;
    std::int32_t FromEntryID = 0;
    std::int32_t FromStatementID = 0; // the statement that makes the use
    std::int32_t DependencyType = 0;
};

// A statement range of one entry in the run of an object: the statements S
// with LowStatementID < S < HighStatementID; 99999999 as high means "to the end".
struct TCalledEntry {
    std::int32_t CallDepth = 0; // 0 for the object's own ranges, one more a nesting level
    std::int32_t FileID = 0;
    std::int32_t ObjectID = 0;
    std::int32_t EntryID = 0;
    std::int32_t LowStatementID = 0;
    std::int32_t HighStatementID = 0;
};

namespace viewer {

// Told the text of every statement a reading of the dependencies tree runs:
// a free query as it is sent, a cursor selection as "SELECT * FROM table
// WHERE ...". Nobody is told when it is empty (the default); the benchmark
// sets it to look at the query plans.
using StatementTrace = std::function<void(const std::string&)>;
void setStatementTrace(StatementTrace trace);
const StatementTrace& statementTrace();

// The readings of the dependencies tree and its data flow: SourceReads whose
// selections and free queries are told to the statement trace.
class TracedReads : public SourceReads {
public:
    using SourceReads::SourceReads;
    explicit TracedReads(const SourceReads& reads) : SourceReads(reads) {}

    bool select(std::int32_t table, const std::string& where) const;
    bool lookUp(std::int32_t table, const std::string& keys,
                const std::vector<std::int32_t>& values) const;
    // The lines run as one statement; the result is the caller's.
    std::unique_ptr<core::DataSet> query(const std::vector<std::string>& lines) const;
    // The name of a table handle of the view.
    std::string tableName(std::int32_t table) const;
};

class DependencyReading {
public:
    DependencyReading(const SourceReads& reads, std::vector<TDependencyRecord>& dependencies,
                      std::vector<TCalledEntry>& calledEntries, bool option)
        : r(reads), Dependencies(dependencies), CalledEntries(calledEntries), m_option(option) {}

    // Direction 0 top-down, any other bottom-up; Icon the image of the read
    // node (16 and 17 add the item's sub-objects); ParentNode, the node above
    // it, only serves the object-oriented reading. True when a record was
    // appended. A failure keeps the records read so far and is passed on as
    // "TQZView.GetDependencies: " + its text + CR.
    bool GetDependencies(const TQZItem& Item, std::int32_t Direction, bool TestOnly,
                         std::int32_t Icon, const ViewNode* ParentNode);

    // The entry lists are where-text fragments, "QZFromEntryID IN (0,5 ,7 "
    // (bottom-up "QZEntryID IN (0,"); an entry counts as listed when
    // "," + ID + " " occurs, which also ends both walks at an entry met before.
    std::string AddCalledEntrysWithinObject(const std::string& List, std::int32_t FileID,
                                            std::int32_t ObjectID, std::int32_t EntryID);
    std::string AddCallingEntrysWithinObject(const std::string& List, std::int32_t FileID,
                                             std::int32_t ObjectID, std::int32_t EntryID);
    // Inserts into CalledEntries the ranges of the entries EntryID performs, in
    // call order. An entry already open on the current call path is not entered
    // again (its call splits the range but adds none of its own), so a PERFORM
    // cycle ends.
    void GetCalledEntrysWithinObject(std::int32_t FileID, std::int32_t ObjectID,
                                     std::int32_t EntryID, std::int32_t HighStatementID,
                                     std::int32_t CallDepth);

private:
    struct Start {
        std::int32_t FileID = 0, PackageID = 0, ObjectID = 0, EntryID = 0, StatementID = 0,
                     WordID = 0;
    };
    bool read(const TQZItem& item, std::int32_t direction, bool testOnly, std::int32_t icon,
              const ViewNode* parentNode);
    bool withoutFile(const TQZItem& item, std::int32_t direction, bool testOnly);
    std::vector<Start> startList(const TQZItem& item, std::int32_t icon, bool& packageFound);
    std::string objectOriented(const Start& e, std::int32_t direction, const TQZItem& parent,
                               std::int32_t parentIcon);
    // Runs the dependency query of the where text; true when a record was appended.
    bool dependencyQuery(const std::string& where, std::int32_t direction, const Start& e,
                         const TQZItem& item, bool testOnly);
    bool optionReading(const Start& e, const TQZItem& item, std::int32_t language);
    bool skipped(const core::DataSet& row, std::int32_t direction, const Start& e,
                 const TQZItem& item);
    void append(const core::DataSet& row, std::int32_t direction, bool packageElement);

    TracedReads r;
    std::vector<TDependencyRecord>& Dependencies; // borrowed; the view owns it
    std::vector<TCalledEntry>& CalledEntries;     // borrowed; the view owns it
    bool m_option;                                // cbOption checked
    std::vector<std::int32_t> m_callPath;         // the entries open in GetCalledEntrysWithinObject
};

// The dependency select list: the first nineteen columns of QZDEPENDENCIES in
// table order, so that the view's QZDEPENDENCIES column handles address the result.
extern const char* const kDependencySelect[2];

} // namespace viewer
