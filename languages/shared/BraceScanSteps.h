#pragma once
// The scanning steps the brace languages (C# and Java) take alike: the word
// types and contexts their tables share, the words a declaration or a method
// header turns into types and names, constructor calls, statements that end at
// a brace, and the qualified names of types. Each plug-in calls these from its
// own overrides, in its own order, between the steps only it takes.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <platform/Text.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace shared {

constexpr TWordType kMethodOpen = 130;   // "(" after a name at file, namespace or class level
constexpr TWordType kPropertyOpen = 137; // "{" after a name at class level
constexpr TWordType kEntryName = 432;
constexpr TWordType kResultType = 436;
constexpr TWordType kDeclarationType = 439;
constexpr TWordType kNew = 250;
constexpr TWordType kBracketsEnd = 99025; // "]" closing square brackets at object level
constexpr TSectionType kBodySection = 14;
constexpr TSectionType kInheritanceSection = 3;
constexpr std::int32_t kTypeArgumentsContext = 99999; // inside "<" ... ">"
constexpr std::int32_t kDirectiveLineContext = 999;   // a line of "#" (or "@" in Java)
constexpr std::int32_t kClassContext = 10;
constexpr std::int32_t kInheritanceContext = 11; // a base-type list to the end of its row

inline bool isBodyContext(std::int32_t context) {
    return context == 31 || context == 311;
}

// The type of the k-th word; -2 when there is no such word.
inline TWordType typeAt(const std::vector<TWordTable>& words, std::ptrdiff_t k) {
    if (k < 0 || k >= static_cast<std::ptrdiff_t>(words.size()))
        return -2;
    return words[static_cast<std::size_t>(k)].WordType;
}

// The text of the k-th word; empty when there is no such word.
inline std::string textAt(const std::vector<TWordTable>& words, std::ptrdiff_t k) {
    if (k < 0 || k >= static_cast<std::ptrdiff_t>(words.size()))
        return {};
    return words[static_cast<std::size_t>(k)].Word;
}

// The words CheckIdentifier has seen: the base class checks the newest words
// again after an object or entry ends, and the steps that add to a name must
// run once.
class CheckedWords {
public:
    // True the first time the word is seen since the last clear.
    bool first(const TWordTable& word) {
        const std::int64_t key = static_cast<std::int64_t>(word.StatementID) << 32 | word.WordID;
        if (std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end())
            return false;
        // The base class checks at most the four newest words again.
        if (m_keys.size() >= 16)
            m_keys.erase(m_keys.begin());
        m_keys.push_back(key);
        return true;
    }
    void clear() { m_keys.clear(); }

private:
    std::vector<std::int64_t> m_keys; // statement and word of the newest checked words
};

// In GetWordType, with at least three words: the first word of a statement in a
// block (of its row, after a ";" on it, or of a "try" header) followed by
// another name is a type, and so is the first word of a parameter when the
// caller says the word before stands first in one (startsParameter), and the
// word before "[" "]" outside an assignment.
inline void markDeclarationTypes(TQZLanguageDefinitionsInterface& lang, bool found,
                                 TWordType newestType, bool inAssignment,
                                 bool startsParameter = false) {
    std::vector<TWordTable>& words = lang.Words;
    const std::size_t n = words.size() - 1;
    TWordTable& newest = words[n];
    TWordTable& before = words[n - 1];
    // A resource of "try (" is declared as a local is.
    const bool startsStatement = startsParameter || before.WordID == kIdentifierStep ||
                                 (words[n - 2].WordType == wtStatementEnd &&
                                  words[n - 2].StatementID == before.StatementID) ||
                                 (n >= 3 && words[n - 2].Word == "(" && words[n - 3].Word == "try");
    if (!found && newest.WordType == kNotTyped && before.WordType == kNotTyped &&
        before.SectionType == kBodySection && startsStatement) {
        before.WordType = kDeclarationType;
        lang.CheckUpdates(static_cast<std::int32_t>(n - 1));
    }
    if (before.WordType == wtOpenBracket && newestType == wtCloseBracket && !inAssignment) {
        words[n - 2].WordType = kDeclarationType;
        lang.CheckUpdates(static_cast<std::int32_t>(n - 2));
    }
}

// True when the newest word, a "{" typed as a property's, opens the body of an
// object instead. The brace of a body may stand after lines of "#" or "@" and
// after the type parameters that the header ends with.
inline bool opensObjectBody(const TQZLanguageDefinitionsInterface& lang, bool inAssignment) {
    const std::vector<TWordTable>& words = lang.Words;
    std::size_t header = words.size() - 2;
    while (header > 0 && (words[header].Context == kDirectiveLineContext ||
                          words[header].Context == kTypeArgumentsContext))
        --header;
    const TSectionType headerSection = words[header].SectionType;
    return inAssignment ||
           (words.back().SectionType == stObject &&
            (headerSection == stObject || headerSection == kInheritanceSection));
}

// After the "(" of a method or the "{" of a property: the word before it names
// the entry and the untyped word before that is its result type. The "]" of
// square brackets names nothing: an indexer is named after its type.
inline void nameEntryBeforeOpen(TQZLanguageDefinitionsInterface& lang) {
    std::vector<TWordTable>& words = lang.Words;
    const std::size_t n = words.size() - 1;
    if ((words[n - 1].WordType != kPropertyOpen && words[n - 1].WordType != kMethodOpen) ||
        words[n - 2].WordType == kNotTyped)
        return;
    std::size_t k = n - 2;
    while (k > 0 && words[k].WordType == wtWordInComment)
        --k;
    if (words[k].WordType == wtWordInComment || words[k].WordType == kBracketsEnd)
        return;
    words[k].WordType = kEntryName;
    lang.CheckUpdates(static_cast<std::int32_t>(k));
    if (k > 0 && words[k - 1].WordType == kNotTyped) {
        words[k - 1].WordType = kResultType;
        lang.CheckUpdates(static_cast<std::int32_t>(k - 1));
    }
}

// The "(" after the word constructed by "new" makes that word a constructor call
// of its own name, and a qualifier before it a plain word. With keepQualifier
// the qualifiers stay: the call's identifier is the whole qualified name
// ("Outer.Inner"), whose qualifiers restrict the class constructed, and the
// first of them is an identifier of its own.
inline void markConstructorCall(TQZLanguageDefinitionsInterface& lang, bool afterNew,
                                bool stringWord, bool keepQualifier = false) {
    std::vector<TWordTable>& words = lang.Words;
    const std::size_t n = words.size() - 1;
    if (!afterNew || stringWord || words[n].Word != "(")
        return;
    TWordTable& before = words[n - 1];
    before.WordType = kCallTarget;
    before.ObjectIdentifier = before.Word;
    if (!keepQualifier) {
        if (words[n - 2].WordType == wtQualifier && n >= 3) {
            words[n - 3].WordType = wtUndefined;
            words[n - 3].ObjectIdentifier.clear();
        }
        return;
    }
    // The qualifiers are plain names, whatever the checks of the words before
    // made of them so far.
    auto plainName = [](const TWordTable& w) {
        return w.WordType == kNotTyped || w.WordType == wtUndefined ||
               w.WordType == wtVariableIdentifier || w.WordType == kQualifiedIdentifier;
    };
    std::size_t first = n - 1;
    while (first >= 2 && words[first - 1].WordType == wtQualifier && plainName(words[first - 2]) &&
           words[first - 2].StatementID == before.StatementID) {
        first -= 2;
        before.ObjectIdentifier = words[first].Word + "." + before.ObjectIdentifier;
        words[first].WordType = wtUndefined;
        words[first].ObjectIdentifier.clear();
    }
    if (first < n - 1) {
        words[first].WordType = kQualifiedIdentifier;
        words[first].ObjectIdentifier = words[first].Word;
    }
}

// A brace ends a statement: the newest word, the first of its statement, begins
// the next one. True when it did, so that the caller clears what belongs to a
// statement.
inline bool braceEndsStatement(TQZLanguageDefinitionsInterface& lang) {
    // The first word of a file has no word before it.
    if (lang.Words.size() < 2)
        return false;
    TWordTable& newest = lang.Words.back();
    const TWordTable& before = lang.Words[lang.Words.size() - 2];
    if (newest.WordID != kIdentifierStep || lang.InString || lang.InComment ||
        (before.Word != "{" && before.Word != "}"))
        return false;
    lang.CurrentStatementID =
        lang.CurrentStatementID / kIdentifierStep * kIdentifierStep + kIdentifierStep;
    newest.StatementID = lang.CurrentStatementID;
    return true;
}

// In CheckIdentifier: an indexer ("this" "[" ... "]" "{") is named after the type
// before "this".
inline void nameIndexer(TQZLanguageDefinitionsInterface& lang) {
    const std::vector<TWordTable>& words = lang.Words;
    const std::size_t n = words.size() - 1;
    if (words.back().WordType != kPropertyOpen || lang.Entries.empty() ||
        !lang.Entries.back().EntryName.empty() || n < 6 ||
        platform::upperCase(words[n - 5].Word) != "THIS")
        return;
    TEntryTable& entry = lang.Entries.back();
    entry.EntryName = words[n - 6].Word;
    entry.EntryResultType = words[n - 6].Word;
    entry.ObjectIdentifier =
        lang.Objects.empty() ? std::string() : lang.Objects.back().ObjectIdentifier;
}

// Puts the qualifiers before the i-th word in front of its identifier, one at a
// time, and turns them into plain words; afterEachStep runs after each.
template <typename Step>
void qualify(TQZLanguageDefinitionsInterface& lang, std::size_t i, const Step& afterEachStep) {
    std::vector<TWordTable>& words = lang.Words;
    TWordTable& w = words[i];
    for (std::ptrdiff_t dot = static_cast<std::ptrdiff_t>(i) - 1;
         dot >= 1 && typeAt(words, dot) == wtQualifier; dot -= 2) {
        TWordTable& qualifier = words[static_cast<std::size_t>(dot - 1)];
        qualifier.WordType = wtUndefined;
        if (w.ObjectIdentifier.empty())
            w.ObjectIdentifier = w.Word;
        w.ObjectIdentifier = qualifier.Word + "." + w.ObjectIdentifier;
        afterEachStep();
    }
}

// The checks of the i-th word that both languages make of base types, result
// types and declared types; true when the word was one of those. With
// splitQualified a base named with a qualifier ("Outer.Inner") is the last name,
// nested in the one before it, and a qualified name that follows no base
// ("implements java.io.Serializable") names none.
inline bool checkTypeName(TQZLanguageDefinitionsInterface& lang, std::size_t i,
                          TWordType baseTypeName, CheckedWords& checked,
                          bool splitQualified = false) {
    std::vector<TWordTable>& words = lang.Words;
    TWordTable& w = words[i];
    const TWordType t = w.WordType;
    if (t == baseTypeName) {
        // The check runs three words later, when the next object may have
        // begun: the base type belongs to the object of its own word.
        std::vector<TObjectTable>& objects = lang.Objects;
        auto owner =
            std::find_if(objects.rbegin(), objects.rend(),
                         [&w](const TObjectTable& o) { return o.ObjectID == w.ObjectID; });
        if (!objects.empty() && checked.first(w)) {
            TObjectTable& o = owner != objects.rend() ? *owner : objects.back();
            const bool qualified = i >= 2 && words[i - 1].WordType == wtQualifier;
            if (!splitQualified) {
                o.ObjectInherits =
                    o.ObjectInherits.empty() ? w.Word : o.ObjectInherits + "." + w.Word;
            } else if (!qualified) {
                if (o.ObjectInherits.empty())
                    o.ObjectInherits = w.Word;
            } else if (words[i - 2].WordType == baseTypeName && !o.ObjectInherits.empty() &&
                       words[i - 2].Word == o.ObjectInherits) {
                o.InheritsParentName = o.ObjectInherits;
                o.ObjectInherits = w.Word;
            }
            if (!o.ObjectInherits.empty())
                o.ObjectType = o.ObjectInherits;
        }
    } else if (t == kResultType) {
        if (checked.first(w))
            qualify(lang, i, [&] {
                if (!lang.Entries.empty())
                    lang.Entries.back().EntryResultType = w.ObjectIdentifier;
            });
    } else if (t == kDeclarationType && w.Context == kClassContext) {
        if (checked.first(w))
            qualify(lang, i, [&] {
                if (!lang.Variables.empty())
                    lang.Variables.back().Type = w.ObjectIdentifier;
                lang.UpdateLatestVariableDefinition(
                    static_cast<std::int32_t>(std::min(i + 1, words.size() - 1)), true);
            });
    } else if (t == kDeclarationType &&
               (isBodyContext(w.Context) || w.Context == 312 || w.Context == 313 ||
                w.Context == 32) &&
               typeAt(words, static_cast<std::ptrdiff_t>(i) + 1) == wtQualifier) {
        // A local declaration whose type is qualified: the type moves on to the
        // name after the dot.
        w.WordType = wtUndefined;
        if (w.ObjectIdentifier.empty())
            w.ObjectIdentifier = w.Word;
        if (i + 2 < words.size()) {
            TWordTable& next = words[i + 2];
            next.WordType = kDeclarationType;
            next.ObjectIdentifier = w.ObjectIdentifier + "." + next.Word;
            if (!lang.Variables.empty())
                lang.Variables.back().Type = next.ObjectIdentifier;
            for (std::size_t k = i; k < words.size(); ++k) {
                if (words[k].WordType == wtVariableDeclaration) {
                    lang.UpdateLatestVariableDefinition(static_cast<std::int32_t>(k), true);
                    break;
                }
            }
        }
    } else {
        return false;
    }
    return true;
}

// After the base class checked the i-th word: a variable named again after its
// own qualified use is that qualified identifier, and the first one a plain word.
inline void joinRepeatedQualifier(TQZLanguageDefinitionsInterface& lang, std::size_t i,
                                  TWordType typeBeforeBase) {
    std::vector<TWordTable>& words = lang.Words;
    const auto at = static_cast<std::ptrdiff_t>(i);
    if (typeBeforeBase == wtVariableIdentifier &&
        typeAt(words, at - 2) == kQualifiedIdentifier && textAt(words, at - 2) == words[i].Word) {
        words[i - 2].WordType = wtUndefined;
        words[i].WordType = kQualifiedIdentifier;
    }
}

// In GetWordType, before the look-up: a "{" ends the inheritance list, which
// would otherwise last to the end of the row and hide the body of a header
// such as "class A extends B { }", so that its "}" never closed the object.
inline void endInheritanceListAtBrace(TQZLanguageDefinitionsInterface& lang, bool stringWord) {
    TSectionList& sections = lang.Sections;
    if (stringWord || lang.Words.empty() || lang.Words.back().Word != "{" || sections.size() < 2 ||
        sections.back().SectionType != kInheritanceSection ||
        sections.back().Context != kInheritanceContext)
        return;
    sections.pop_back();
    TWordTable& brace = lang.Words.back();
    brace.SectionType = sections.back().SectionType;
    brace.Context = sections.back().Context;
    brace.SectionLevel = static_cast<std::int32_t>(sections.size()) - 1;
}

// True when one of the first `levels` sections is an object: a type declared
// there is nested in it.
inline bool insideObject(const TSectionList& sections, std::size_t levels) {
    const auto end =
        sections.begin() + static_cast<std::ptrdiff_t>(std::min(levels, sections.size()));
    return std::any_of(sections.begin(), end,
                       [](const TSectionLevel& level) { return level.SectionType == stObject; });
}

// The identifier of the object numbered objectID; empty when there is none.
inline std::string objectIdentifierOf(const TQZLanguageDefinitionsInterface& lang,
                                      std::int32_t objectID) {
    const auto found =
        std::find_if(lang.Objects.rbegin(), lang.Objects.rend(),
                     [objectID](const TObjectTable& o) { return o.ObjectID == objectID; });
    return found == lang.Objects.rend() ? std::string() : found->ObjectIdentifier;
}

// At the end of a file: an object of no other type is a class. Only an object
// whose icon nothing chose takes the class icon: a nested one keeps its 50.
inline void giveUntypedObjectsClassType(TQZLanguageDefinitionsInterface& lang) {
    for (TObjectTable& o : lang.Objects) {
        if (o.ObjectType.empty()) {
            o.ObjectType = "Class";
            if (o.Icon == 0)
                o.Icon = 18;
        }
    }
}

} // namespace shared
