#pragma once
// The translation of one NATURAL object into the rows of an IBM COBOL program:
// the head and its box, the object's leading comments, the division skeleton,
// working storage and linkage from the data definitions, and the procedure
// division from the entries. Rule-driven: each stored word is read once, in
// statement order, and decided by its text and word type; what cannot be
// translated passes through or is marked "?". One translator serves one
// object, so an open FOR of one object never closes in another.

#include "CobolLayout.h"
#include "GenerateWords.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace measure {

struct NaturalEntry {
    std::int32_t EntryID = 0; // 1000 the main body, others inline subroutines
    std::string EntryName;
    GenerateWords Words;      // in statement and word order
};

struct NaturalObject {
    std::string ObjectName;
    GenerateWords OwnWords;   // entry 0: comments and data definitions
    std::vector<NaturalEntry> Entries;
};

// The source reads of the object's file: GetRow.
class NaturalToCobol {
public:
    explicit NaturalToCobol(StatementTextReader GetRow);

    // The whole program. Throws when a level is not a whole number.
    CobolRows Translate(const NaturalObject& Object);
    // What the reader of the output must look at: END-FOR without an open FOR.
    const std::vector<std::string>& Warnings() const { return m_warnings; }

    // The parts of Translate, for a caller that lays rows down itself.
    void AddHead(const std::string& ObjectName);
    // Answers the statement where the data definitions begin (0: all words).
    std::int32_t AddLeadingComments(const GenerateWords& OwnWords);
    void AddSkeleton();
    void AddDataDivision(const GenerateWords& OwnWords, std::int32_t DataStart);
    void AddEntry(const NaturalEntry& Entry);

    CobolRows& Rows() { return m_rows; }

private:
    struct DataItem {
        std::string Level, Name, Bounds, Format, Init;
        std::string Comment;
        bool CommentPending = false, Trailing = false;
    };

    std::int32_t indexOf(const std::string& row) const;
    std::int32_t linkagePoint() const;
    void addAtWorkingStorage(const std::string& text, std::int32_t level, bool comment = false);
    void endDataStatement(DataItem& item);
    void globalUsing(const std::string& areaName);
    void view(const std::string& fileName);

    StatementTextReader m_getRow;
    CobolRows m_rows;
    std::vector<std::string> m_warnings;
    std::vector<std::pair<std::string, std::string>> m_loops; // open FORs: variable, step
    std::int32_t m_workingStorage = -1; // row after which the next working-storage row goes
    std::string m_previousLevel = "0";
    std::string m_previousName;
    bool m_skippingView = false;
    bool m_sqlcaWritten = false;
    std::string m_objectName;
};

// The item row of working storage for the collected parts of a data
// definition, without indentation: "01 #NAME PIC X(20).". Throws when Level is
// not a whole number.
std::string DataItemText(const std::string& Level, const std::string& Name,
                         const std::string& Format, const std::string& Bounds,
                         const std::string& Init);

} // namespace measure
