#pragma once
// What a variable's node in the viewer's data-flow tree carries: the variable,
// the scope its data flow is searched in, and the occurrence (a QZWORD row).
// The constructor takes the entry before the statement, the reverse of the
// field order.

#include <cstdint>
#include <string>

class TQZDataItem {
public:
    std::string Word;          // the variable's name as stored in QZWord
    std::string QualifierWord; // the word before the last "." before it; '' when none
    std::int32_t ScopeFileID = 0;
    std::int32_t ScopeObjectID = 0;
    std::int32_t ScopeEntryID = 0; // 0 for a whole object
    std::int32_t FileID = 0;
    std::int32_t ObjectID = 0;
    std::int32_t StatementID = 0;
    std::int32_t EntryID = 0;
    std::int32_t WordID = 0;
    std::int32_t LanguageID = 0;

    TQZDataItem(std::string Word, std::string QualifierWord, std::int32_t ScopeFileID,
                std::int32_t ScopeObjectID, std::int32_t ScopeEntryID, std::int32_t FileID,
                std::int32_t ObjectID, std::int32_t EntryID, std::int32_t StatementID,
                std::int32_t WordID, std::int32_t LanguageID)
        : Word(std::move(Word)), QualifierWord(std::move(QualifierWord)), ScopeFileID(ScopeFileID),
          ScopeObjectID(ScopeObjectID), ScopeEntryID(ScopeEntryID), FileID(FileID),
          ObjectID(ObjectID), StatementID(StatementID), EntryID(EntryID), WordID(WordID),
          LanguageID(LanguageID) {}
};
