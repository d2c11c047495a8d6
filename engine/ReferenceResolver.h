#pragma once
// The resolution of one file's reference words: its reference scope, the loop
// over its QZWORD rows of type above 100000, the candidate searches for each
// word, the choice among the candidates and the dependency rows it records.
// One object lives for one call of ResolveFileReferences; its parts are spread
// over ReferenceScope.cpp (scope and base-class walks), CalledNames.cpp (the
// word's called name and its candidate searches) and ReferenceResolution.cpp
// (the loop, the choice and the rows).
//
// Cursors: the QZWORD cursor carries the loop and is never reselected inside
// it; every search of a word reads QZWORD2, QZOBJECT, QZOBJECT2, QZENTRY or
// QZFILE, and rows are read into memory before the next search starts.

#include "DependencyRun.h"
#include "PossibleTargets.h"
#include "WhereText.h"

#include <core/Globals.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {

// One QZENTRY row.
struct EntryRow {
    std::int32_t FileID = 0;
    std::int32_t ObjectID = 0;
    std::int32_t EntryID = 0;
    std::int32_t LanguageID = 0;
    std::string EntryName;
    std::string ObjectIdentifier;
    std::string EntryResultType;
    std::int32_t Scope = 0;
    std::string ParameterTypes;
};

// Splits Text at its last "." that is not its last character.
void splitAtLastDot(const std::string& Text, std::string& Prefix, std::string& Rest);
// "inherited" and "self" as the scanner stores them (upper case) or as written.
bool isInherited(const std::string& Qualifier);
bool isSelf(const std::string& Qualifier);
// The types of the words that name an object or a variable: object reference,
// qualified identifier and variable identifier.
bool isIdentifierWord(std::int32_t WordType);
// The types of the words that name a table: the CRUD codes and the table identifier.
bool isDataWord(std::int32_t WordType);

class ReferenceResolver : RunStage {
public:
    ReferenceResolver(DependencyRun& Run, std::int32_t FileID);
    void resolve();

private:
    // ---- Reading rows (ReferenceScope.cpp) --------------------------------------
    std::vector<ObjectRow> objects(const std::string& Where, bool Second = false);
    std::vector<EntryRow> entries(const std::string& Where);
    std::vector<WordRow> words(const std::string& Where);
    // The target object's row, kept for the file: objects do not change while
    // its references are resolved.
    const ObjectRow* targetObject(std::int32_t File, std::int32_t Object);
    // QZFileName of a file; empty when there is none.
    const std::string& fileName(std::int32_t File);
    const std::string& directory(std::int32_t File);
    struct FilePlace {
        std::string Directory, Name;
    };
    const FilePlace& filePlace(std::int32_t File);
    std::string marker() const { return m_run.caseMarker(); }

    // ---- Reference scope (ReferenceScope.cpp) -----------------------------------
    void buildFilePart();
    std::string readStaticImport(const WordRow& IncludeName);
    bool staticallyImported(const std::string& Name, std::string& Qualifier);
    bool declaredByCaller(const std::string& Name, bool Call, const std::string& Type = {});
    std::string spelling(const WordRow& Word);
    bool spelledOtherwise(std::int32_t File, std::int32_t Object);
    bool declaredOtherwise(const WordRow& Declaration);
    bool exactNames() const;
    void buildObjectPart();
    void writeTypeUses(const ObjectRow& CallingObject);
    // Walks the base classes from (Base, Parent), calling Visit on each base
    // reached; ends at an empty base name, a base not found, or a base met before.
    void walkBases(std::string Base, std::string Parent,
                   const std::function<void(const ObjectRow&)>& Visit);

    // ---- Called names and candidate searches (CalledNames.cpp) ------------------
    void prepareWord();
    void searchUnqualified();
    void searchQualified();
    void qualifiedMembers(std::int32_t File, std::int32_t Object);
    void nestedConstructor();
    void addObject(const ObjectRow& Row, bool WithNamespace);
    void addEntry(const EntryRow& Row);
    void addVariable(const WordRow& Row);
    void addTables(const std::string& Name);
    bool inScopeFiles(std::int32_t File) const;
    bool inAnyScopeFile(std::int32_t File) const;
    bool inheritedPair(std::int32_t File, std::int32_t Object) const;
    bool nested(std::int32_t File, std::int32_t Object);
    bool qualifierTest(std::int32_t File, std::int32_t Object);
    bool visibleEntryE1(const EntryRow& Row);
    bool visibleEntryE2(const EntryRow& Row);

    // ---- Label and section references (ReferenceResolution.cpp) -----------------
    void labelCases();
    bool cobolLabelAfterSection();
    void cobolCallThroughVariable();
    void writeLabelRow(const WordRow& Target, std::int32_t DependencyType);

    // ---- Choice and rows (ReferenceResolution.cpp) ------------------------------
    // The called name of m_word, its candidates and the choice among them.
    void resolveWord();
    void choose();
    void chooseIdentifier();
    void chooseTable();
    void chooseCall();
    std::int32_t match(std::int32_t File, std::int32_t Object, std::int32_t& Count);
    std::int32_t matchInheritedNestedClass(std::int32_t& Count);
    std::int32_t matchOwnPackage(std::int32_t& Count);
    void findUnqualifiedCalls();
    void remember(const TPossibleTargets& Chosen);
    bool writeRow(std::int32_t File, std::int32_t Object, std::int32_t Entry,
                  std::int32_t Statement, std::int32_t Word, std::int32_t InheritsFile,
                  std::int32_t InheritsObject, const ObjectRow& Target, std::int32_t Type);
    void debugLine(const std::string& Text) { m_run.debugLine(Text); }
    void debugTimed(const std::string& Text) { m_run.debugTimed(Text); }

    std::int32_t m_file;

    std::vector<TReference> m_scope;
    std::map<std::pair<std::int32_t, std::int32_t>, std::optional<ObjectRow>> m_objectCache;
    std::map<std::int32_t, FilePlace> m_filePlaces;
    // Type uses already in QZDEPENDENCIES or written by this file's run, by
    // (target object, declaring file, object, entry, statement, word).
    std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t>>
        m_typeUses;
    std::int32_t m_rowField = 0; // QZROW.QZRow
    // Java: the names "import static a.b.C.NAME;" brings in, each with its class
    // and as the source spells it.
    std::map<std::string, std::pair<std::string, std::string>> m_staticNames;
    // The source lines of the file by line number, read when first needed.
    std::optional<std::map<std::int32_t, std::string>> m_sourceLines;
    // The objects of the last (qualifier, qualifier prefix) that the qualifier test read.
    std::optional<std::pair<std::string, std::string>> m_qualifierObjectsFor;
    std::set<std::pair<std::int32_t, std::int32_t>> m_qualifierObjects;

    // Loop state.
    std::int32_t m_callingObject = 0;
    std::int32_t m_callingEntry = 0;
    std::int32_t m_statementGroup = 0;
    std::int32_t m_subStatement = 0;
    std::string m_callingObjectType;
    std::vector<TPendingIdentifier> m_pending;
    std::vector<TPossibleTargets> m_resolved;
    // The calls of the file that stand after no qualifier and no "new", by
    // statement and word.
    std::set<std::pair<std::int32_t, std::int32_t>> m_unqualifiedCalls;

    // The word in hand.
    WordRow m_word;
    std::string m_calledName;
    std::string m_qualifier;
    std::string m_namePrefix;
    std::string m_qualifierPrefix;
    std::int32_t m_targetFile = 0;
    std::int32_t m_targetObject = 0;
    std::vector<TPossibleTargets> m_candidates;
    bool m_visible = false;
};

} // namespace engine
