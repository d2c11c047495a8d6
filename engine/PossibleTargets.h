#pragma once
// The records that dependency resolution hands to the engine's target choice
// (TQZBaseFunctions::MatchPossibleTargets) and the argument list that choice
// builds for a call. Field order and widths are fixed: the candidate and the
// reference records cross package boundaries as arrays.

#include <cstdint>
#include <string>

// One possible target of a reference word: an object (EntryID 0), an entry, or a
// variable declaration (WordID above 0). FileID -99 excludes the candidate.
struct TPossibleTargets {
    std::int32_t FileID = 0;
    std::int32_t ObjectID = 0;
    std::int32_t EntryID = 0;
    std::int32_t StatementID = 0;
    std::int32_t WordID = 0;
    std::string Word;
    std::string EntryName;
    std::string EntryResultType;
    std::int32_t Scope = 0;
    std::string ParameterTypes;
    std::string ObjectName;       // for a negative Icon: the object it stands for
    std::string ObjectIdentifier; // of the object, the entry's object or the declared type
    std::string ObjectType;
    std::string ScopeOrNameSpace;
    std::int32_t LanguageID = 0;
    std::int32_t Icon = 0;
    bool Matched = false; // written only by MatchPossibleTargets
};

// One level of the pending-identifier stack: what the qualified name in hand
// stands for at that section level.
struct TPendingIdentifier {
    std::int32_t SectionLevel = 0;
    std::string Identifier;
    std::int32_t FileID = 0;
    std::int32_t ObjectID = 0;
};

// An object in the reference scope of the calling file and object.
struct TReference {
    std::int32_t FileID = 0;
    std::int32_t ObjectID = 0;
    bool FileLevel = false; // collected for the file; survives a change of calling object
    bool Inherited = false; // on the inheritance chain of the calling object
};

// One argument of a call, as the words after the calling word give it.
struct TCallParameters {
    std::string Text;
    std::string TypeName; // empty until resolved; "?" when no type can be found
};
