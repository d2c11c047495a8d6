// The reference scope of a file and of its calling objects, the base-class walk
// every search shares, and the row readers of the resolution.

#include "ReferenceResolver.h"
#include "TQZBaseFunctions.h"

#include <core/TQZDataAccessInterface.h>

#include <platform/Text.h>

#include <algorithm>

namespace engine {

namespace {

using where::n;
using where::q;

constexpr std::int32_t kIncludeName = 403;
constexpr std::int32_t kNestedIcon = 50;
constexpr std::int32_t kCSharp = 30360;
constexpr std::int32_t kJava = 30370;

} // namespace

void splitAtLastDot(const std::string& text, std::string& prefix, std::string& rest) {
    const std::size_t dot = text.size() < 2 ? std::string::npos : text.rfind('.', text.size() - 2);
    if (dot == std::string::npos) {
        prefix.clear();
        rest = text;
        return;
    }
    prefix = text.substr(0, dot);
    rest = text.substr(dot + 1);
}

// The scanner stores identifiers upper case, the source may write them either way.
bool isInherited(const std::string& qualifier) {
    return platform::equalsIgnoreCase(qualifier, "inherited");
}
bool isSelf(const std::string& qualifier) {
    return platform::equalsIgnoreCase(qualifier, "self");
}

ReferenceResolver::ReferenceResolver(DependencyRun& run, std::int32_t fileID)
    : RunStage(run), m_file(fileID) {
    m_rowField = m_db.GetField(run.rowTable, "QZRow");
}

std::vector<ObjectRow> ReferenceResolver::objects(const std::string& where, bool second) {
    const std::int32_t t = second ? m_run.object2Table : m_run.objectTable;
    std::vector<ObjectRow> rows;
    if (m_db.SelectBegin(t, where)) {
        do
            rows.push_back(objectRow(t));
        while (m_db.SelectNext(t));
    }
    return rows;
}

std::vector<EntryRow> ReferenceResolver::entries(const std::string& where) {
    const DependencyRun& r = m_run;
    const std::int32_t t = r.entryTable;
    std::vector<EntryRow> rows;
    if (m_db.SelectBegin(t, engine::where::ordered(where, engine::where::kEntryOrder))) {
        do {
            EntryRow e;
            e.FileID = intOf(t, r.entryFileID);
            e.ObjectID = intOf(t, r.entryObjectID);
            e.EntryID = intOf(t, r.entryEntryID);
            e.LanguageID = intOf(t, r.entryLanguageID);
            e.EntryName = textOf(t, r.entryEntryName);
            e.ObjectIdentifier = textOf(t, r.entryObjectIdentifier);
            e.EntryResultType = textOf(t, r.entryEntryResultType);
            e.Scope = intOf(t, r.entryScope);
            e.ParameterTypes = textOf(t, r.entryParameterTypes);
            rows.push_back(std::move(e));
        } while (m_db.SelectNext(t));
    }
    return rows;
}

std::vector<WordRow> ReferenceResolver::words(const std::string& where) {
    std::vector<WordRow> rows;
    if (m_db.SelectBegin(m_run.word2Table, where)) {
        do
            rows.push_back(wordRow(m_run.word2Table));
        while (m_db.SelectNext(m_run.word2Table));
    }
    return rows;
}

const ObjectRow* ReferenceResolver::targetObject(std::int32_t file, std::int32_t object) {
    auto [it, added] = m_objectCache.try_emplace({file, object});
    if (added) {
        std::vector<ObjectRow> rows =
            objects("QZFileID = " + n(file) + " AND QZObjectID = " + n(object) + marker());
        if (!rows.empty())
            it->second = rows.front();
    }
    return it->second ? &*it->second : nullptr;
}

// One read of a file's QZFILE row serves its name and its folder.
const ReferenceResolver::FilePlace& ReferenceResolver::filePlace(std::int32_t file) {
    auto [it, added] = m_filePlaces.try_emplace(file);
    if (added && m_db.SelectBegin(m_run.fileTable, "QZFileID = " + n(file))) {
        it->second.Name = m_db.GetFieldValue(m_run.fileTable, m_run.fileFileName).toString();
        it->second.Directory =
            m_db.GetFieldValue(m_run.fileTable, m_run.fileDirectory).toString();
    }
    return it->second;
}

const std::string& ReferenceResolver::fileName(std::int32_t file) { return filePlace(file).Name; }

const std::string& ReferenceResolver::directory(std::int32_t file) {
    return filePlace(file).Directory;
}

void ReferenceResolver::buildFilePart() {
    const FileContext& f = m_run.file;
    m_scope.clear();
    m_staticNames.clear();
    m_sourceLines.reset();
    if (f.UnknownIdentifierMark) {
        // Identifiers are stored upper case, so the file's base name is too.
        const std::vector<ObjectRow> main = objects(
            "QZFileID = " + n(m_file) + " AND QZObjectID = 1000 AND QZObjectIdentifier LIKE " +
            q(DependencyRun::likeText(platform::upperCase(f.BaseName)) + "%") +
            DependencyRun::likeEscape());
        if (!main.empty())
            m_scope.push_back({main.front().FileID, main.front().ObjectID, true, false});

        const std::vector<WordRow> includes =
            words("QZFileID = " + n(m_file) + " AND QZWordType IN (" + n(kIncludeName) + "," +
                  n(kObjectReference) + ")");
        for (const WordRow& include : includes) {
            // A static import names a member: the file is its class's.
            std::string named;
            if (f.LanguageID == kJava && include.WordType == kIncludeName)
                named = readStaticImport(include);
            if (named.empty())
                named = include.Word;
            for (std::int32_t file : m_run.filesNamed(platform::upperCase(named)))
                for (const ObjectRow& o : objects("QZFileID = " + n(file)))
                    m_scope.push_back({o.FileID, o.ObjectID, true, false});
        }
    }
    if (f.LanguageID == kCSharp) {
        const std::vector<ObjectRow> designer =
            objects("QZLanguageID = " + n(f.LanguageID) + " AND QZObjectIdentifier = " +
                    q(platform::upperCase(f.BaseName + ".Designer")));
        if (!designer.empty())
            m_scope.push_back({designer.front().FileID, designer.front().ObjectID, true, false});
    }
    m_run.stageMarker("FileDepCheckedFROM_Prep", m_file);
}

// "import static a.b.C.NAME;": the class C, once the name is noted; empty for
// any other import.
std::string ReferenceResolver::readStaticImport(const WordRow& include) {
    const std::vector<WordRow> statement =
        words("QZFileID = " + n(m_file) + " AND QZObjectID = " + n(include.ObjectID) +
              " AND QZEntryID = " + n(include.EntryID) +
              " AND QZStatementID = " + n(include.StatementID));
    if (statement.size() < 4 || statement[0].Word != "IMPORT" || statement[1].Word != "STATIC")
        return {};
    std::vector<std::string> parts;
    for (std::size_t i = 2; i < statement.size() && statement[i].WordID < include.WordID; ++i)
        if (statement[i].Word != ".")
            parts.push_back(statement[i].Word);
    if (parts.empty())
        return {};
    // Top-level classes are stored without their package: the class alone qualifies.
    m_staticNames.emplace(include.Word, std::make_pair(parts.back(), spelling(include)));
    return parts.back();
}

// The word as the source writes it, or empty when its line does not hold it
// where the word says. The lines of the file resolved are read once, a line of
// another file from its statement's rows.
std::string ReferenceResolver::spelling(const WordRow& word) {
    if (word.SequentialPosID < 1)
        return {};
    const std::size_t at = static_cast<std::size_t>(word.SequentialPosID) - 1;
    auto cut = [&](const std::string& line) {
        const std::string text = at < line.size() ? line.substr(at, word.Word.size()) : "";
        return platform::upperCase(text) == word.Word ? text : std::string();
    };
    if (word.FileID != m_file) {
        const std::int32_t t = m_run.rowTable;
        if (m_db.SelectBegin(t, "QZFileID = " + n(word.FileID) + " AND QZObjectID = " +
                                    n(word.ObjectID) + " AND QZEntryID = " + n(word.EntryID) +
                                    " AND QZStatementID = " + n(word.StatementID))) {
            do
                if (intOf(t, m_run.rowSequentialRowID) == word.SequentialRowID)
                    return cut(textOf(t, m_rowField));
            while (m_db.SelectNext(t));
        }
        return {};
    }
    if (!m_sourceLines) {
        m_sourceLines.emplace();
        const std::int32_t t = m_run.rowTable;
        if (m_db.SelectBegin(t, "QZFileID = " + n(m_file))) {
            do
                m_sourceLines->emplace(intOf(t, m_run.rowSequentialRowID), textOf(t, m_rowField));
            while (m_db.SelectNext(t));
        }
    }
    const auto line = m_sourceLines->find(word.SequentialRowID);
    return line == m_sourceLines->end() ? std::string() : cut(line->second);
}

// Java names a top-level class as its file: a word that writes the file's
// name in other letter case names something else, unless it is a variable of
// the caller's, which the class of its name is taken to type.
bool ReferenceResolver::spelledOtherwise(std::int32_t file, std::int32_t object) {
    if (!exactNames())
        return false;
    const ObjectRow* o = targetObject(file, object);
    if (!o || o->Icon == kNestedIcon || o->Icon < 0)
        return false;
    const std::string& name = fileName(file);
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    if (platform::upperCase(stem) != o->ObjectIdentifier)
        return false;
    const std::string written = spelling(m_word);
    return !written.empty() && written != stem &&
           !declaredByCaller(m_calledName, false, o->ObjectIdentifier);
}

// Java compares names exactly, but they are stored upper case: where the word
// in hand names its target itself, the source's spelling tells namesakes apart.
bool ReferenceResolver::exactNames() const {
    return m_run.file.LanguageID == kJava && m_run.file.CaseSensitive &&
           m_calledName == m_word.Word && m_word.FileID == m_file;
}

// A field or variable declared in other letter case than the word writes it.
bool ReferenceResolver::declaredOtherwise(const WordRow& declaration) {
    if (!exactNames() || declaration.Word != m_word.Word)
        return false;
    const std::string written = spelling(m_word);
    const std::string declared = spelling(declaration);
    return !written.empty() && !declared.empty() && written != declared;
}

// Whether the calling object, an object it stands in or one of its bases
// declares the name, which then hides a static import of it: as a method for a
// call, else as a field, a parameter or a local of the calling entry (of the
// type Type when one is given).
bool ReferenceResolver::declaredByCaller(const std::string& name, bool call,
                                         const std::string& type) {
    auto own = [&](std::int32_t file, std::int32_t object) {
        if (file == m_file && object == m_callingObject)
            return true;
        return std::any_of(m_scope.begin(), m_scope.end(), [&](const TReference& r) {
            return !r.FileLevel && r.FileID == file && r.ObjectID == object;
        });
    };
    // Only the files of those objects are read.
    std::set<std::int32_t> files = {m_file};
    for (const TReference& r : m_scope)
        if (!r.FileLevel)
            files.insert(r.FileID);
    std::string in;
    for (std::int32_t file : files)
        in += (in.empty() ? "QZFileID IN (" : ",") + n(file);
    in += ") AND ";
    if (call) {
        for (const EntryRow& e : entries(in + "UPPER(QZEntryName) = " + q(name) + marker()))
            if (own(e.FileID, e.ObjectID))
                return true;
        return false;
    }
    const std::string written = spelling(m_word);
    for (const WordRow& d : words(in + "QZWordType = 437 AND QZWord = " + q(name))) {
        if (!own(d.FileID, d.ObjectID) ||
            (d.EntryID != 0 && (d.FileID != m_file || d.EntryID != m_word.EntryID)) ||
            (!type.empty() && platform::withoutTypeArguments(d.ObjectIdentifier) != type))
            continue;
        const std::string declared = spelling(d);
        if (written.empty() || declared.empty() || written == declared)
            return true;
    }
    return false;
}

// The class (as a qualifier) of a name that a static import brings in and that
// the source writes as the import does; false when nothing imports it.
bool ReferenceResolver::staticallyImported(const std::string& name, std::string& qualifier) {
    const auto named = m_staticNames.find(name);
    if (named == m_staticNames.end())
        return false;
    const std::string written = spelling(m_word);
    if (!written.empty() && !named->second.second.empty() && written != named->second.second)
        return false;
    qualifier = named->second.first;
    const bool call = m_word.WordType == kCallTarget;
    return !declaredByCaller(name, call);
}

void ReferenceResolver::walkBases(std::string base, std::string parent,
                                  const std::function<void(const ObjectRow&)>& visit) {
    std::set<std::pair<std::int32_t, std::int32_t>> visited;
    while (!base.empty()) {
        std::vector<ObjectRow> rows =
            objects("QZObjectIdentifier = " + q(base) +
                        " AND QZSubObjectParentName = " + q(parent) + marker(),
                    true);
        ObjectRow found;
        if (!rows.empty()) {
            auto with = std::find_if(rows.begin(), rows.end(),
                                     [](const ObjectRow& o) { return !o.ObjectInherits.empty(); });
            found = with != rows.end() ? *with : rows.back();
        } else {
            const std::vector<ObjectRow> parents =
                objects("QZObjectIdentifier = " + q(parent) + marker(), true);
            if (parents.empty())
                return;
            rows = objects("QZFileID = " + n(parents.front().FileID) +
                               " AND QZObjectIdentifier = " + q(base) + marker(),
                           true);
            if (rows.empty())
                return;
            found = rows.front();
        }
        // Stored inheritance may come back to a class met before.
        if (!visited.insert({found.FileID, found.ObjectID}).second)
            return;
        base = found.ObjectInherits;
        parent = found.InheritsParentName;
        visit(found);
    }
}

void ReferenceResolver::buildObjectPart() {
    const FileContext& f = m_run.file;
    while (!m_scope.empty() && !m_scope.back().FileLevel)
        m_scope.pop_back();
    m_callingObjectType.clear();

    const ObjectRow* calling = targetObject(m_file, m_callingObject);
    if (calling) {
        m_callingObjectType = calling->ObjectType;
        std::string enclosing = calling->SubObjectParentName;
        if (enclosing > std::string(" ")) {
            for (;;) {
                const std::vector<ObjectRow> rows = objects(
                    "QZFileID = " + n(m_file) + " AND QZObjectIdentifier = " + q(enclosing) +
                    " AND QZIcon = 50" + marker());
                if (rows.empty())
                    break;
                const ObjectRow& o = rows.front();
                const bool listed = std::any_of(m_scope.begin(), m_scope.end(), [&](auto& r) {
                    return r.FileID == o.FileID && r.ObjectID == o.ObjectID && !r.FileLevel &&
                           !r.Inherited;
                });
                if (listed)
                    break;
                m_scope.push_back({o.FileID, o.ObjectID, false, false});
                enclosing = o.SubObjectParentName;
            }
            const std::string base = platform::upperCase(f.BaseName) + ".";
            for (const ObjectRow& o : objects("QZObjectIdentifier = " + q(enclosing) + marker())) {
                if (o.Icon < 1 || o.Icon == kNestedIcon)
                    continue;
                if (!platform::upperCase(fileName(o.FileID)).starts_with(base))
                    continue;
                m_scope.push_back({o.FileID, o.ObjectID, false, false});
                break;
            }
        }
        if (f.ObjectInheritance)
            walkBases(calling->ObjectInherits, calling->InheritsParentName,
                      [&](const ObjectRow& o) {
                          m_scope.push_back({o.FileID, o.ObjectID, false, true});
                      });
        if (f.QualifiedCalls)
            writeTypeUses(*calling);
    }
    if (m_run.engine.LoadDebug)
        for (const TReference& r : m_scope)
            debugTimed("FileDepCheckedFROM_References\t" + n(m_file) + "\t" + n(r.FileID) + ";" +
                       n(r.ObjectID) + ":" + (r.FileLevel ? "-1" : "0") + ":" +
                       (r.Inherited ? "-1" : "0"));
    m_run.resetDebugClock();
}

// Every declaration of a variable whose type is the calling object, in a file of
// the scope, is a use of that object: one row per declaration, also when the
// scope lists its file more than once or the file is resolved again.
void ReferenceResolver::writeTypeUses(const ObjectRow& calling) {
    const DependencyRun& r = m_run;
    std::vector<WordRow> declarations;
    std::vector<ObjectRow> named;
    for (const ObjectRow& o : objects("QZFileID = " + n(m_file) + " AND QZObjectName = " +
                                      q(calling.ObjectIdentifier) + marker())) {
        for (WordRow& d : words("QZWordType = 437 AND QZObjectIdentifier = " + q(o.ObjectName))) {
            declarations.push_back(std::move(d));
            named.push_back(o);
        }
    }
    if (declarations.empty())
        return;
    if (m_db.SelectBegin(r.dependencyTable, "QZFileID = " + n(m_file) + " AND QZObjectID = " +
                                                n(m_callingObject) + " AND QZEntryID = 0")) {
        do {
            auto v = [&](std::int32_t field) {
                return m_db.GetFieldValue(r.dependencyTable, field).toInt32();
            };
            m_typeUses.insert({m_callingObject, v(r.depFromFileID), v(r.depFromObjectID),
                               v(r.depFromEntryID), v(r.depFromStatementID), v(r.depFromWordID)});
        } while (m_db.SelectNext(r.dependencyTable));
    }
    const std::int32_t type = m_word.WordType;
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        const WordRow& d = declarations[i];
        const bool inScope = std::any_of(m_scope.begin(), m_scope.end(),
                                         [&](const TReference& s) { return s.FileID == d.FileID; });
        if (!inScope)
            continue;
        if (!m_typeUses
                 .insert(
                     {m_callingObject, d.FileID, d.ObjectID, d.EntryID, d.StatementID, d.WordID})
                 .second)
            continue;
        const ObjectRow& o = named[i];
        DependencyRow row;
        row.FileID = m_file;
        row.ObjectID = m_callingObject;
        row.SystemID = m_run.file.SystemID;
        row.ComputerID = m_run.file.ComputerID;
        row.ApplicationID = m_run.file.ApplicationID;
        row.FromFileID = d.FileID;
        row.FromObjectID = d.ObjectID;
        row.FromEntryID = d.EntryID;
        row.FromStatementID = d.StatementID;
        row.FromWordID = d.WordID;
        row.FromSystemID = o.SystemID;
        row.FromComputerID = o.ComputerID;
        row.FromApplicationID = o.ApplicationID;
        row.DependencyType = type;
        m_run.rows.append(row);
    }
}

} // namespace engine
