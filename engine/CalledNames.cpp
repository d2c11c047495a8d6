// What a reference word calls or uses: its called name and qualifier, and the
// candidate targets the name can reach, unqualified or through its qualifier.

#include "ReferenceResolver.h"

#include <core/TQZDataAccessInterface.h>

#include <platform/Text.h>

#include <algorithm>

namespace engine {

namespace {

using where::n;
using where::q;

constexpr std::int32_t kNatural = 20550;
constexpr std::int32_t kJava = 30370;
constexpr std::int32_t kNestedIcon = 50;
constexpr std::int32_t kTableIcon = 20;

} // namespace

bool isIdentifierWord(std::int32_t type) {
    return type == kObjectReference || type == kQualifiedIdentifier || type == wtVariableIdentifier;
}

// Both ends of the range belong to it: 100006 and 100011 answer true, 100012 answers false, and
// 100999 is accepted on its own.
bool isDataWord(std::int32_t type) {
    return (type >= 100006 && type <= 100011) || type == 100999;
}

// Adds one object row as a candidate unless spelledOtherwise refuses it, so a caller cannot count
// on a new candidate after the call. Nothing here looks for duplicates: a row passed twice is
// listed twice.
void ReferenceResolver::addObject(const ObjectRow& o, bool withNamespace) {
    if (spelledOtherwise(o.FileID, o.ObjectID))
        return;
    TPossibleTargets c;
    c.FileID = o.FileID;
    c.ObjectID = o.ObjectID;
    c.LanguageID = o.LanguageID;
    c.ObjectName = o.ObjectName;
    c.ObjectIdentifier = o.ObjectIdentifier;
    c.ObjectType = o.ObjectType;
    if (withNamespace)
        c.ScopeOrNameSpace = o.ScopeOrNameSpace;
    c.Icon = o.Icon;
    m_candidates.push_back(std::move(c));
}

// The spelling test applies just to an entry that bears the name of its object, as a constructor
// does. An entry with a different name is added whatever its object's spelling.
void ReferenceResolver::addEntry(const EntryRow& e) {
    if (e.EntryName == e.ObjectIdentifier && spelledOtherwise(e.FileID, e.ObjectID))
        return;
    TPossibleTargets c;
    c.FileID = e.FileID;
    c.ObjectID = e.ObjectID;
    c.EntryID = e.EntryID;
    c.EntryName = e.EntryName;
    c.EntryResultType = e.EntryResultType;
    c.Scope = e.Scope;
    c.ParameterTypes = e.ParameterTypes;
    c.ObjectIdentifier = e.ObjectIdentifier;
    c.LanguageID = e.LanguageID;
    m_candidates.push_back(std::move(c));
}

void ReferenceResolver::addVariable(const WordRow& w) {
    if (declaredOtherwise(w))
        return;
    TPossibleTargets c;
    c.FileID = w.FileID;
    c.ObjectID = w.ObjectID;
    c.EntryID = w.EntryID;
    c.StatementID = w.StatementID;
    c.WordID = w.WordID;
    c.Word = w.Word;
    // A variable of a generic type is of the type's name alone.
    c.ObjectIdentifier = platform::withoutTypeArguments(w.ObjectIdentifier);
    c.LanguageID = w.LanguageID;
    m_candidates.push_back(std::move(c));
}

// Tables first, then the other database objects of the name, each group in
// QZOBJECT order.
void ReferenceResolver::addTables(const std::string& name) {
    for (std::int32_t icon : {kTableIcon, 54})
        for (const ObjectRow& o :
             objects("QZObjectIdentifier = " + q(name) + " AND QZIcon = " + n(icon) + marker()))
            addObject(o, true);
}

// Resets what the previous word left behind and then works out, by word type, which name to look
// up and through which qualifier. Both searches read the members set here, and they test whether
// m_candidates is empty to decide when to stop, so this has to run before them for each word.
void ReferenceResolver::prepareWord() {
    // A generic type is found by its name alone: "new FutureTask<T>(...)", or a
    // call through a variable declared "BiConsumer<A, T>".
    m_calledName = platform::withoutTypeArguments(m_word.Word);
    m_qualifier = platform::withoutTypeArguments(m_word.ObjectIdentifier);
    // A lone quote becomes "?", the mark for a name that is not known. The code below either
    // replaces a "?" qualifier or leaves it out when it picks the name to look up.
    if (m_calledName == "'")
        m_calledName = "?";
    if (m_qualifier == "'")
        m_qualifier = "?";
    m_namePrefix.clear();
    m_qualifierPrefix.clear();
    // Zero means that no target object is known yet; searchQualified tests for a file above 0. A
    // value kept from the word before would send this word to the wrong object.
    m_targetFile = 0;
    m_targetObject = 0;
    m_candidates.clear();
    m_visible = false;

    const std::int32_t type = m_word.WordType;
    if (type == kQualifiedIdentifier || type == kObjectReference) {
        // For a type word the qualifier, when there is a real one, holds the full name and
        // replaces the word. It is then split at its last dot: "a.b.Shape" leaves the prefix "a.b"
        // and the called name "Shape", and m_qualifier is empty from here on.
        if (!m_qualifier.empty() && m_qualifier != "?")
            m_calledName = m_qualifier;
        m_qualifier.clear();
        std::string rest;
        splitAtLastDot(m_calledName, m_namePrefix, rest);
        m_calledName = rest;
        // A statically imported member used by its name alone leads to its class.
        std::string imported;
        // The comparison with the word itself holds only when the name was neither replaced by a
        // qualifier nor shortened above, so a static import is tried just for a name that stands
        // alone in the source.
        if (type == kQualifiedIdentifier && m_namePrefix.empty() && m_calledName == m_word.Word &&
            staticallyImported(m_calledName, imported))
            m_calledName = imported;
    } else if (type == wtVariableIdentifier || type == kCallTarget) {
        // A call registered under its statement and word as unqualified loses its qualifier. One
        // that refers to the base keeps it, because the visibility tests later ask isInherited
        // about it.
        if (type == kCallTarget && !isInherited(m_qualifier) &&
            m_unqualifiedCalls.count({m_word.StatementID, m_word.WordID}))
            m_qualifier.clear();
        // "super(...)" in Java calls the constructor of the calling object's base.
        if (type == kCallTarget && m_run.file.LanguageID == kJava && isInherited(m_qualifier) &&
            platform::equalsIgnoreCase(m_calledName, "super"))
            if (const ObjectRow* calling = targetObject(m_file, m_word.ObjectID))
                m_calledName = platform::withoutTypeArguments(calling->ObjectInherits);
        // Only the first pending identifier on the word's section level is looked at; the break
        // ends the loop in each of the three cases below.
        for (std::size_t i = 0; i < m_pending.size(); ++i) {
            const TPendingIdentifier& p = m_pending[i];
            if (p.SectionLevel != m_word.SectionLevel)
                continue;
            // An unknown qualifier takes over the pending identifier together with its object.
            // With the target set here, searchQualified no longer looks through m_resolved.
            if (m_qualifier == "?" && !p.Identifier.empty()) {
                m_qualifier = p.Identifier;
                m_targetFile = p.FileID;
                m_targetObject = p.ObjectID;
            } else if (m_qualifier == p.Identifier) {
                m_targetFile = p.FileID;
                m_targetObject = p.ObjectID;
            } else {
                // The qualifier belongs to something else, so the entries after this one are
                // dropped while this one stays. With section levels 2, 1, 1 and a word on level 1,
                // the entry at index 1 is examined and the list shrinks to two entries.
                m_pending.resize(i + 1);
            }
            break;
        }
        std::string imported;
        // A statically imported function turns into a call qualified by its class. This comes
        // after the pending identifiers, which may have supplied a qualifier already, and before
        // the split below, so that a dotted class name is taken apart too.
        if (type == kCallTarget && m_qualifier.empty() &&
            staticallyImported(m_calledName, imported))
            m_qualifier = imported;
        std::string rest;
        splitAtLastDot(m_qualifier, m_qualifierPrefix, rest);
        m_qualifier = rest;
        // The name after "~" is rebuilt from the qualifier, which must already be cut to its last
        // part: the qualifier "ns.Shape" gives "~Shape", where the uncut one would give
        // "~ns.Shape".
        if (m_run.file.LoadIncludedFiles && type == kCallTarget && m_calledName.starts_with("~"))
            m_calledName = "~" + m_qualifier;
    } else if (isDataWord(type) && !m_qualifier.empty()) {
        if (m_qualifier == "?" && m_word.LanguageID == kNatural) {
            // The first file of the scope that declares the name gives its view.
            const std::vector<WordRow> declared =
                words("QZWordType = 437 AND QZWord = " + q(m_calledName));
            // The outer loop runs over the scope, so the order of the scope decides between
            // several declaring files, not the order of the rows read. If no file of the scope
            // declares the name, the name and the "?" stay as they are.
            for (const TReference& r : m_scope) {
                auto d = std::find_if(declared.begin(), declared.end(),
                                      [&](const WordRow& w) { return w.FileID == r.FileID; });
                if (d != declared.end()) {
                    m_calledName = d->ObjectIdentifier;
                    m_qualifier.clear();
                    break;
                }
            }
        } else {
            // The qualifier is what gets looked up, not the word: for the word NAME qualified by
            // CUSTOMER the search is for CUSTOMER.
            m_calledName = m_qualifier;
            m_qualifier.clear();
        }
    } else if (type == kJumpTarget) {
        m_qualifier.clear();
    }
    debugLine("TargetFile/ObjectID: " + n(m_targetFile) + ";" + n(m_targetObject) + ":" +
              m_qualifierPrefix + "." + m_qualifier + "." + m_calledName);
}

// Inherited references do not count here. They stand for one object and not for a whole file, so
// they are matched through inheritedPair, by file and object together.
bool ReferenceResolver::inScopeFiles(std::int32_t file) const {
    return std::any_of(m_scope.begin(), m_scope.end(),
                       [&](const TReference& r) { return !r.Inherited && r.FileID == file; });
}

// Unlike inScopeFiles, an inherited reference opens its whole file here. Only the looser test
// visibleEntryE2 relies on this.
bool ReferenceResolver::inAnyScopeFile(std::int32_t file) const {
    return std::any_of(m_scope.begin(), m_scope.end(),
                       [&](const TReference& r) { return r.FileID == file; });
}

bool ReferenceResolver::inheritedPair(std::int32_t file, std::int32_t object) const {
    return std::any_of(m_scope.begin(), m_scope.end(), [&](const TReference& r) {
        return r.Inherited && r.FileID == file && r.ObjectID == object;
    });
}

// An object that cannot be found answers false and is therefore treated like a top-level one.
bool ReferenceResolver::nested(std::int32_t file, std::int32_t object) {
    const ObjectRow* o = targetObject(file, object);
    return o && o->Icon == kNestedIcon;
}

// One query per word answers the test for every row it is asked about.
bool ReferenceResolver::qualifierTest(std::int32_t file, std::int32_t object) {
    // Without a prefix there is nothing to tell namesakes apart, so every row passes.
    if (m_qualifier.empty() || m_qualifierPrefix.empty())
        return true;
    const std::pair<std::string, std::string> key{m_qualifier, m_qualifierPrefix};
    // The set of matching objects is read again only when the qualifier or its prefix changes. The
    // key has to hold both parts, since the same class name under another prefix stands for other
    // objects.
    if (m_qualifierObjectsFor != key) {
        m_qualifierObjectsFor = key;
        m_qualifierObjects.clear();
        for (const ObjectRow& o :
             objects("QZObjectIdentifier = " + q(m_qualifier) +
                     " AND QZScopeOrNameSpace = " + q(m_qualifierPrefix) + marker()))
            m_qualifierObjects.insert({o.FileID, o.ObjectID});
    }
    return m_qualifierObjects.count({file, object}) > 0;
}

// Decides for files with QualifiedCalls whether the word may reach the entry. A qualifier that
// means the base admits only inherited objects. Otherwise the calling object, inherited objects
// and the files in scope are open, and so is an entry named like its object, wherever it lies, as
// long as that object is not nested.
bool ReferenceResolver::visibleEntryE1(const EntryRow& e) {
    bool visible;
    if (isInherited(m_qualifier)) {
        visible = inheritedPair(e.FileID, e.ObjectID);
    } else {
        visible = (e.FileID == m_file && e.ObjectID == m_callingObject) ||
                  inheritedPair(e.FileID, e.ObjectID) || inScopeFiles(e.FileID) ||
                  (e.EntryName == e.ObjectIdentifier && !nested(e.FileID, e.ObjectID));
    }
    const std::int32_t type = m_word.WordType;
    // A type or variable word stands for a value, so an entry without a result type is ruled out
    // even when it is in reach.
    if ((type == kQualifiedIdentifier || type == wtVariableIdentifier) && e.EntryResultType.empty())
        visible = false;
    return visible && qualifierTest(e.FileID, e.ObjectID);
}

// The counterpart for files without QualifiedCalls: the whole calling file is open, not just the
// calling object, and neither an inherited qualifier nor the result type plays a part.
bool ReferenceResolver::visibleEntryE2(const EntryRow& e) {
    const bool visible = e.FileID == m_file || inAnyScopeFile(e.FileID) ||
                         (e.EntryName == e.ObjectIdentifier && !nested(e.FileID, e.ObjectID));
    return visible && qualifierTest(e.FileID, e.ObjectID);
}

// Tries the possible meanings of a name one after another. With QualifiedCalls, each step below
// runs only while there is no candidate, so the order of the steps is their precedence: types and
// their variables, entries, objects in scope, then variables again for the word types not yet
// tried. Moving a step changes which target wins.
void ReferenceResolver::searchUnqualified() {
    const FileContext& f = m_run.file;
    const std::int32_t type = m_word.WordType;
    const bool inherited = isInherited(m_qualifier);
    // QZEntryID = 0 restricts the search to variables declared at object level; those local to an
    // entry are left out.
    const std::string declarations =
        "QZWordType = 437 AND QZWord = " + q(m_calledName) + " AND QZEntryID = 0";

    if (isDataWord(type)) {
        addTables(m_calledName);
        return;
    }
    if (isIdentifierWord(type)) {
        std::string where = "QZObjectIdentifier = " + q(m_calledName);
        if (!m_namePrefix.empty())
            where += " AND QZScopeOrNameSpace = " + q(m_namePrefix);
        for (const ObjectRow& o : objects(where + marker())) {
            // A nested class of another file cannot be meant by its bare name, and a table that
            // shares the name is left to data words, which go through addTables.
            if ((o.Icon == kNestedIcon && o.FileID != m_file) || o.Icon == kTableIcon)
                continue;
            addObject(o, false);
        }
        // An object reference can only mean an object, so the variables are read just for the
        // other two identifier types.
        if (f.QualifiedCalls && (type == kQualifiedIdentifier || type == wtVariableIdentifier)) {
            for (const WordRow& d : words(declarations))
                if ((!inherited && d.FileID == m_file && d.ObjectID == m_callingObject) ||
                    inheritedPair(d.FileID, d.ObjectID) || inScopeFiles(d.FileID) ||
                    d.SectionType == 7)
                    addVariable(d);
        }
    }
    if (f.QualifiedCalls) {
        if (!m_candidates.empty())
            return;
        for (const EntryRow& e : entries("UPPER(QZEntryName) = " + q(m_calledName) + marker()))
            if (visibleEntryE1(e))
                addEntry(e);
        if (!m_candidates.empty())
            return;
        for (const ObjectRow& o : objects("QZObjectIdentifier = " + q(m_calledName) + marker()))
            if (inheritedPair(o.FileID, o.ObjectID) || (!inherited && inScopeFiles(o.FileID)))
                addObject(o, false);
        if (!m_candidates.empty())
            return;
        for (const WordRow& d : words(declarations))
            if (inheritedPair(d.FileID, d.ObjectID) ||
                (!inherited && (inScopeFiles(d.FileID) || d.SectionType == 7)))
                addVariable(d);
        return;
    }
    if (type == kCallTarget) {
        for (const EntryRow& e : entries("UPPER(QZEntryName) = " + q(m_calledName) + marker())) {
            // m_visible ends up with the answer for the last entry read, while candidates added
            // for earlier entries stay. Without any entry it keeps the false set by prepareWord.
            m_visible = visibleEntryE2(e);
            if (m_visible)
                addEntry(e);
        }
    }
    labelCases();
}

// The members the called name can mean inside one object that the qualifier
// stands for: its object-level variables (else those of its bases), then its
// functions (else those of its bases).
void ReferenceResolver::qualifiedMembers(std::int32_t file, std::int32_t object) {
    const std::string in = "QZFileID = " + n(file) + " AND QZObjectID = " + n(object);
    const std::vector<WordRow> variables =
        words(in + " AND QZWordType = 437 AND QZWord = " + q(m_calledName) + " AND QZEntryID = 0");
    for (const WordRow& d : variables)
        addVariable(d);
    // The rows read are tested, not the candidates added: a variable that addVariable turned down
    // still hides those of the same name in the bases.
    if (variables.empty()) {
        if (const ObjectRow* start = targetObject(file, object))
            walkBases(start->ObjectInherits, start->InheritsParentName, [&](const ObjectRow& b) {
                for (const WordRow& d :
                     words("QZFileID = " + n(b.FileID) + " AND QZObjectID = " + n(b.ObjectID) +
                           " AND QZWordType = 437 AND QZWord = " + q(m_calledName) +
                           " AND QZEntryID = 0"))
                    addVariable(d);
            });
    }
    const std::vector<EntryRow> functions =
        entries(in + " AND UPPER(QZEntryName) = " + q(m_calledName) + marker());
    for (const EntryRow& e : functions)
        if (!e.EntryResultType.empty())
            addEntry(e);
    // Entries without a result type count here although they were not added above. An object that
    // declares the name only as a procedure therefore keeps the bases from being searched.
    if (functions.empty()) {
        if (const ObjectRow* start = targetObject(file, object))
            walkBases(start->ObjectInherits, start->InheritsParentName, [&](const ObjectRow& b) {
                for (const EntryRow& e :
                     entries("QZFileID = " + n(b.FileID) + " AND QZObjectID = " + n(b.ObjectID) +
                             " AND UPPER(QZEntryName) = " + q(m_calledName) + marker()))
                    if (!e.EntryResultType.empty())
                        addEntry(e);
            });
    }
}

// "new Outer.Inner(...)": the qualifier names the class that declares the one
// constructed, so only its nested class of that name and that class's
// constructors are targets, never a namesake nested elsewhere. A qualifier
// that names no class is a package: the class constructed is a top-level one.
void ReferenceResolver::nestedConstructor() {
    // For "new a.Outer.Inner(...)" the prefix is "a.Outer", while qualifier and called name are
    // both "Inner"; the split gives "Outer" as the declaring class.
    std::string outerPrefix, outer;
    splitAtLastDot(m_qualifierPrefix, outerPrefix, outer);
    const std::vector<ObjectRow> outers = objects("QZObjectIdentifier = " + q(outer) + marker());
    if (outers.empty()) {
        for (const ObjectRow& o : objects("QZObjectIdentifier = " + q(m_calledName) + marker()))
            if (o.Icon != kNestedIcon && o.Icon != kTableIcon)
                addObject(o, false);
        for (const EntryRow& e :
             entries("UPPER(QZEntryName) = " + q(m_calledName) +
                     " AND UPPER(QZObjectIdentifier) = " + q(m_qualifier) + marker()))
            if (!nested(e.FileID, e.ObjectID))
                addEntry(e);
        return;
    }
    // The outer class as the qualifier word before resolved it, else as found.
    std::int32_t outerFile = 0;
    // Without a break the last match in the list wins, which is the most recent one if the list
    // grows at its end. If nothing matches, outerFile stays 0 and the choice below moves on to the
    // calling file.
    for (const TPossibleTargets& r : m_resolved)
        if (r.ObjectIdentifier == outer)
            outerFile = r.FileID;
    const std::string name(platform::cutToWidth(outer + "." + m_qualifier, 64));
    std::vector<ObjectRow> inner = objects("QZObjectName = " + q(name) + marker());
    // The outer class exists but has no nested class of this name. No candidate is added, rather
    // than a namesake from another class.
    if (inner.empty())
        return;
    auto in = [&](std::int32_t file) {
        return std::find_if(inner.begin(), inner.end(),
                            [file](const ObjectRow& o) { return o.FileID == file; });
    };
    // The file of the outer class comes first, then the calling file, then the first row found.
    // With rows in files 7 and 12 and the outer class resolved to file 12, the row of file 12 is
    // chosen even if the call stands in file 7.
    auto chosen = in(outerFile);
    if (chosen == inner.end())
        chosen = in(m_file);
    if (chosen == inner.end())
        chosen = inner.begin();
    m_targetFile = chosen->FileID;
    m_targetObject = chosen->ObjectID;
    addObject(*chosen, false);
    for (const EntryRow& e : entries("QZFileID = " + n(m_targetFile) + " AND QZObjectID = " +
                                     n(m_targetObject) + " AND UPPER(QZEntryName) = " +
                                     q(m_calledName) + marker()))
        addEntry(e);
}

// Finds targets through the qualifier. If the qualifier's object is already known, from
// prepareWord or from the resolved words, only that object and its bases are searched; otherwise
// every object with the qualifier's name comes into question. The word type decides whether
// entries, tables or members are wanted.
void ReferenceResolver::searchQualified() {
    const FileContext& f = m_run.file;
    const std::int32_t type = m_word.WordType;
    // A target set by prepareWord has precedence. Otherwise the first resolved target whose object
    // bears the qualifier's name is taken, and without one m_targetFile stays 0, which leads to
    // the search by name.
    auto targetFromResolved = [&] {
        if (m_targetFile > 0)
            return;
        auto r = std::find_if(m_resolved.begin(), m_resolved.end(), [&](const TPossibleTargets& o) {
            return o.ObjectIdentifier == m_qualifier;
        });
        if (r != m_resolved.end()) {
            m_targetFile = r->FileID;
            m_targetObject = r->ObjectID;
        }
    };
    auto entriesOfBases = [&](const ObjectRow& start) {
        walkBases(start.ObjectInherits, start.InheritsParentName, [&](const ObjectRow& b) {
            for (const EntryRow& e :
                 entries("QZFileID = " + n(b.FileID) + " AND QZObjectID = " + n(b.ObjectID) +
                         " AND UPPER(QZEntryName) = " + q(m_calledName) + marker()))
                addEntry(e);
        });
    };

    if (type == kCallTarget) {
        // Equal names mean that a class is being constructed. The prefixed form has to branch off
        // before targetFromResolved, which compares the last part of the name alone and could
        // settle on a namesake.
        if (f.LanguageID > 30000 && m_qualifier == m_calledName && !m_qualifierPrefix.empty()) {
            nestedConstructor();
            return;
        }
        targetFromResolved();
        // The class itself becomes a candidate next to its constructors, so constructing a class
        // that declares none still has a target.
        if (f.LanguageID > 30000 && m_qualifier == m_calledName) {
            std::string where = "QZObjectIdentifier = " + q(m_calledName);
            if (!m_namePrefix.empty())
                where += " AND QZScopeOrNameSpace = " + q(m_namePrefix);
            for (const ObjectRow& o : objects(where + marker()))
                if (!(o.Icon == kNestedIcon && o.FileID != m_file) && o.Icon != kTableIcon)
                    addObject(o, false);
        }
        if (m_targetFile > 0) {
            for (const EntryRow& e : entries(
                     "QZFileID = " + n(m_targetFile) + " AND QZObjectID = " + n(m_targetObject) +
                     " AND UPPER(QZEntryName) = " + q(m_calledName) + marker()))
                addEntry(e);
            // The class added above for a construction counts as a candidate as well, so the
            // constructors are not looked for in the bases then.
            if (m_candidates.empty())
                if (const ObjectRow* start = targetObject(m_targetFile, m_targetObject))
                    entriesOfBases(*start);
            // A known object ends the search even when it yielded nothing; entries of the same
            // name in unrelated objects are not considered.
            return;
        }
        const std::vector<EntryRow> named =
            entries("UPPER(QZEntryName) = " + q(m_calledName) +
                    " AND UPPER(QZObjectIdentifier) = " + q(m_qualifier) + marker());
        for (const EntryRow& e : named)
            if (qualifierTest(e.FileID, e.ObjectID))
                addEntry(e);
        // What matters is whether entries of that name exist, not whether they passed
        // qualifierTest. Entries found only under another prefix still prevent the walk through
        // the bases.
        if (named.empty())
            for (const ObjectRow& o : objects("QZObjectIdentifier = " + q(m_qualifier) + marker()))
                if (!(o.Icon == kNestedIcon && o.FileID != m_file))
                    entriesOfBases(o);
        return;
    }
    if (isDataWord(type)) {
        addTables(m_calledName);
        return;
    }
    // An object of the calling file that carries the joined name, such as "Outer.Inner", comes
    // before any other meaning, and only its first row is used. This applies with or without
    // QualifiedCalls, so it must stay ahead of that test.
    const std::string member(platform::cutToWidth(m_qualifier + "." + m_calledName, 64));
    const std::vector<ObjectRow> own =
        objects("QZFileID = " + n(m_file) + " AND QZObjectName = " + q(member) + marker());
    if (!own.empty()) {
        addObject(own.front(), false);
        return;
    }
    if (!f.QualifiedCalls)
        return;
    targetFromResolved();
    if (m_targetFile > 0) {
        qualifiedMembers(m_targetFile, m_targetObject);
        return;
    }
    // With no known object, the members of each object bearing the qualifier's name are collected,
    // so several classes may contribute candidates. A prefix narrows them: "a.b.Shape" admits only
    // a Shape whose namespace is "a.b".
    std::string where = "QZObjectIdentifier = " + q(m_qualifier);
    if (!m_qualifierPrefix.empty())
        where += " AND QZScopeOrNameSpace = " + q(m_qualifierPrefix);
    for (const ObjectRow& o : objects(where + marker()))
        if (!(o.Icon == kNestedIcon && o.FileID != m_file))
            qualifiedMembers(o.FileID, o.ObjectID);
}

} // namespace engine
