// What a typed word writes into the per-file tables (objects, entries, packages,
// variables), and how identifiers, qualifier chains and assignments are bound.

#include "SavingLanguage.h"
#include "ScanDriver.h"

#include <platform/Exception.h>

#include <gtest/gtest.h>

#include <utility>

namespace {

using coretests::SavingLanguage;
using coretests::ScanDriver;

// All tests work on one language object, whose tables are driven directly, without a real scan. A
// test begins with the file that SetUp starts, and table-driven tests call start again for each
// case so that rows left by one case can't satisfy or break the next.
class Updates : public ::testing::Test {
protected:
    // The driver lives only for this call, while what it sets up stays in lang. Tests with several
    // cases rely on a new start leaving the tables empty. ObjectNames also relies on the option it
    // sets beforehand still holding afterwards.
    void start(const std::string& fileName = "/src/app/Main.tst") {
        ScanDriver driver(lang);
        driver.start(fileName);
    }
    void SetUp() override { start(); }

    // Appends a word of the current object and entry and runs the updates on it.
    std::int32_t word(const std::string& text, TWordType type,
                      TSectionType section = kFileSection, std::int32_t level = 1) {
        TWordTable w;
        w.ObjectID = lang.CurrentObjectID;
        w.EntryID = lang.CurrentEntryID;
        // Every word gets the same statement number, so rules that act on a whole statement reach
        // all words a test has added.
        w.StatementID = 1000;
        // IDs follow the position in the table: the first word gets 1000, the third 3000.
        w.WordID = static_cast<std::int32_t>(lang.Words.size() + 1) * 1000;
        w.Word = text;
        w.WordType = type;
        w.SectionType = section;
        w.SectionLevel = level;
        lang.Words.push_back(w);
        const auto index = static_cast<std::int32_t>(lang.Words.size() - 1);
        // The word must already be in the table, because the updates receive only its index.
        // Callers keep the returned index to look the word up again after more words have been
        // added.
        lang.CheckUpdates(index);
        return index;
    }
    void object(std::int32_t id, const std::string& name = "") {
        TObjectTable o;
        o.ObjectID = id;
        o.ObjectName = name;
        o.ObjectIdentifier = name;
        // A single blank, not an empty string, stands for "no parent" here. ObjectNames shows that
        // such a parent adds no prefix to the name.
        o.SubObjectParentName = " ";
        o.InheritsParentName = " ";
        lang.Objects.push_back(o);
        lang.CurrentObjectID = id;
        // The highest ID is kept, so adding an object with a lower ID would not lower it.
        lang.LastObjectID = std::max(lang.LastObjectID, id);
    }
    void entry(std::int32_t id) {
        TEntryTable e;
        // The entry belongs to whichever object is current, so object() has to be called first,
        // and with several objects the last one added gets the entry.
        e.ObjectID = lang.CurrentObjectID;
        e.EntryID = id;
        lang.Entries.push_back(e);
        lang.CurrentEntryID = id;
    }

    SavingLanguage lang;
};

TEST_F(Updates, PackageRowsByWordType) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, TWordType>> words;
        std::vector<std::vector<std::string>> packages; // name, type, file
    };
    // The words fill the newest row until a value no longer fits. In the first case "alpha" opens
    // a row, "beta" is dropped because that row already has a name and "beta" has no dot, and
    // "gamma.delta" opens a second row because it is dotted. In the third, the type opens a row,
    // "alpha" completes it, and the second type finds its column taken and opens another. A second
    // file repeats name and type in a new row.
    const std::vector<Case> cases = {
        {"two names and a dotted one",
         {{"alpha", 3001}, {"beta", 3001}, {"gamma.delta", 3001}},
         {{"alpha", "", ""}, {"gamma.delta", "", ""}}},
        {"a dotted name starts the table",
         {{"gamma.delta", 3001}},
         {{"gamma.delta", "", ""}}},
        {"a type then a name fill one row",
         {{"library", 3002}, {"alpha", 3001}, {"library", 3002}},
         {{"alpha", "library", ""}, {"", "library", ""}}},
        {"a second file copies the row",
         {{"alpha", 3001}, {"lib", 3002}, {"a.tst", 3003}, {"b.tst", 3003}},
         {{"alpha", "lib", "a.tst"}, {"alpha", "lib", "b.tst"}}},
        {"a file without a row is ignored", {{"a.tst", 3003}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        for (const auto& [text, type] : c.words)
            word(text, type);
        std::vector<std::vector<std::string>> packages;
        for (const TPackageTable& p : lang.Packages)
            packages.push_back({p.PackageName, p.PackageType, p.FileName});
        // Comparing the whole lists also checks the number and order of the rows, so an extra or
        // misplaced row fails too.
        EXPECT_EQ(packages, c.packages);
    }
}

TEST_F(Updates, ObjectNames) {
    struct Case {
        const char* fileName;
        bool fromFileName;
        const char* parent;
        const char* expectedName;
        const char* expectedIdentifier;
    };
    // A name taken from the file stops at the first dot, so "Main.form.tst" gives "Main", and a
    // file without a dot gives its whole name. The word's own text is then ignored. A parent is
    // put before the name only: "Outer" and "Word" give the name "Outer.Word" but the identifier
    // "Word".
    const Case cases[] = {
        {"/src/app/Main.tst", false, " ", "Word", "Word"},
        {"/src/app/Main.form.tst", true, " ", "Main", "Main"},
        {"/src/app/MAKEFILE", true, " ", "MAKEFILE", "MAKEFILE"},
        {"/src/app/Main.tst", false, "Outer", "Outer.Word", "Word"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        lang.ObjectNameFromFileName = c.fromFileName;
        start(c.fileName);
        object(1000);
        // The parent has to be in the row before the naming word runs, since that word builds the
        // full name from it.
        lang.Objects.back().SubObjectParentName = c.parent;
        word("Word", 408);
        EXPECT_EQ(lang.Objects.back().ObjectName, c.expectedName);
        EXPECT_EQ(lang.Objects.back().ObjectIdentifier, c.expectedIdentifier);
    }
}

// When the same name is declared again, the later row takes over the earlier row's ID, and the
// earlier row stays in the table but is marked. Here 2000 becomes 1000 and the old 1000 becomes
// -1000, so the two rows never share an ID.
TEST_F(Updates, ASecondNestedDeclarationJoinsTheFirst) {
    lang.NestedObjects = true;
    object(1000);
    word("Alpha", 408);
    object(2000);
    word("Alpha", 408);
    ASSERT_EQ(lang.Objects.size(), 2u);
    EXPECT_EQ(lang.Objects[0].ObjectIdentifier, " DO NOT SAVE");
    EXPECT_EQ(lang.Objects[0].Icon, -1);
    EXPECT_EQ(lang.Objects[0].ObjectID, -1000);
    EXPECT_EQ(lang.Objects[1].ObjectID, 1000);
    // The current ID has to go back to 1000 as well, or the words and entries that follow would be
    // filed under 2000, which no longer has a row.
    EXPECT_EQ(lang.CurrentObjectID, 1000);
    // A different name is a new object.
    object(3000);
    word("Beta", 408);
    EXPECT_EQ(lang.Objects[2].ObjectID, 3000);
}

// Type 420 adds an object row of its own and makes it current, and type 419 then supplies
// identifiers for it. The first identifier fills the empty column of that row, and later ones each
// need a new row.
TEST_F(Updates, DeclaredObjectsAndFurtherIdentifiers) {
    object(1000, "Alpha");
    word("Widget", 420);
    ASSERT_EQ(lang.Objects.size(), 2u);
    EXPECT_EQ(lang.Objects[1].ObjectID, 2000);
    EXPECT_EQ(lang.Objects[1].ObjectName, "Widget");
    EXPECT_EQ(lang.Objects[1].ObjectType, "Widget");
    EXPECT_EQ(lang.Objects[1].Icon, -1);
    EXPECT_TRUE(lang.Objects[1].ObjectIdentifier.empty());
    EXPECT_EQ(lang.CurrentObjectID, 2000);
    // The declared object has no identifier yet: the word gives it one.
    word("w1", 419);
    EXPECT_EQ(lang.Objects[1].ObjectIdentifier, "w1");
    // A further identifier is a marked row numbered after the marked newest row.
    word("w2", 419);
    ASSERT_EQ(lang.Objects.size(), 3u);
    EXPECT_EQ(lang.Objects[2].ObjectID, 2001);
    // The further row is named after the first identifier, "w1", and not after the declared type
    // "Widget".
    EXPECT_EQ(lang.Objects[2].ObjectName, "w1");
    EXPECT_EQ(lang.Objects[2].ObjectIdentifier, "w2");
    EXPECT_EQ(lang.Objects[2].Icon, -1);
}

// Each word type writes its own column of the same row, so the words can follow one another
// without overwriting. Types 409 and 414 both add to the object type, joined by a blank: "public"
// and "final" give "public final".
TEST_F(Updates, ObjectTypesBasesAndScopes) {
    object(1000, "Alpha");
    word("public", 409);
    word("final", 414);
    word("Base", 410);
    word("Derived", 428);
    word("Outer", 426);
    word("ns", 405);
    EXPECT_EQ(lang.Objects[0].ObjectType, "public final");
    EXPECT_EQ(lang.Objects[0].InheritsParentName, "Base");
    EXPECT_EQ(lang.Objects[0].ObjectInherits, "Derived");
    // The row already had its name when the scope word came, so the prefix is added afterwards:
    // "Alpha" becomes "Outer.Alpha". ObjectNames covers the opposite order, with the parent known
    // first.
    EXPECT_EQ(lang.Objects[0].ObjectName, "Outer.Alpha");
    EXPECT_EQ(lang.Objects[0].SubObjectParentName, "Outer");
    EXPECT_EQ(lang.Objects[0].Icon, 50);
    EXPECT_EQ(lang.CurrentNamespace, "ns");
    // The namespace is held in the language object and not in the row, and a closing word of type
    // 103 empties it.
    word("}", 103);
    EXPECT_TRUE(lang.CurrentNamespace.empty());
}

// A word can come before the row it would change exists. These types must then neither throw nor
// create a row, and this includes 420, which adds an object when one is already there.
TEST_F(Updates, RulesOnAMissingRowIgnoreTheWord) {
    const TWordType types[] = {408, 423, 425, 426, 447, 410, 428, 420, 419, 409, 431,
                               433, 434, 459, 435, 440, 441, 442, 444, 445, 3003};
    for (TWordType type : types) {
        SCOPED_TRACE(type);
        // Each type runs on fresh tables, so a row made by one type can't hide a failure of
        // another.
        start();
        EXPECT_NO_THROW(word("w", type));
        EXPECT_TRUE(lang.Objects.empty());
        EXPECT_TRUE(lang.Entries.empty());
        EXPECT_TRUE(lang.Variables.empty());
        EXPECT_TRUE(lang.Packages.empty());
    }
}

// One entry is named several times, each naming type overwriting the last. Type 431 uses the word
// and takes the identifier from the object. Type 434 ignores its own text "ctor" and uses the
// object's name for both. Type 435 uses its own word for both.
TEST_F(Updates, EntryNames) {
    object(1000, "Alpha");
    entry(1000);
    word("add", 431);
    EXPECT_EQ(lang.Entries[0].EntryName, "add");
    EXPECT_EQ(lang.Entries[0].ObjectIdentifier, "Alpha");
    word("int", 436);
    EXPECT_EQ(lang.Entries[0].EntryResultType, "int");
    // The result type is also kept as the pending qualifier, which a later word of type 450 picks
    // up, as IncludesAndTables shows.
    EXPECT_EQ(lang.PendingQualifier, "int");
    word("ctor", 434);
    EXPECT_EQ(lang.Entries[0].EntryName, "Alpha");
    EXPECT_EQ(lang.Entries[0].ObjectIdentifier, "Alpha");
    word("own", 435);
    EXPECT_EQ(lang.Entries[0].EntryName, "own");
    EXPECT_EQ(lang.Entries[0].ObjectIdentifier, "own");
    lang.EntryNameFromFileName = true;
    word("other", 431);
    // With this option the file name wins over the word: "/src/app/Main.tst" gives "Main" and
    // "other" is ignored. The identifier returns to the object's "Alpha" and does not keep "own".
    EXPECT_EQ(lang.Entries[0].EntryName, "Main");
    EXPECT_EQ(lang.Entries[0].ObjectIdentifier, "Alpha");
}

TEST_F(Updates, AQualifiedNestedEntryMovesToItsObject) {
    lang.NestedObjects = true;
    object(1000, "Alpha");
    object(2000, "Beta");
    // The entry starts under object 2000, the last one added, so the move to 1000 below is a real
    // change.
    entry(1000);
    // The qualifier only marks the entry. The move happens when the name follows, so the two words
    // must come in this order.
    word("Alpha", 430);
    EXPECT_TRUE(lang.Entries[0].Qualified);
    word("run", 431);
    EXPECT_EQ(lang.Entries[0].EntryName, "run");
    EXPECT_EQ(lang.Entries[0].ObjectIdentifier, "Alpha");
    EXPECT_EQ(lang.Entries[0].ObjectID, 1000);
    EXPECT_EQ(lang.CurrentObjectID, 1000);
    EXPECT_EQ(lang.Words.front().ObjectID, 1000); // the statement's words follow
    // The mark is used up by the move, so a later name is not taken as qualified again.
    EXPECT_FALSE(lang.Entries[0].Qualified);
}

TEST_F(Updates, Variables) {
    struct Case {
        const char* name;
        bool noShared;
        std::vector<std::pair<std::string, TWordType>> words;
        std::vector<std::pair<std::string, std::string>> variables; // name, type
    };
    // A type fills every untyped variable before it, so "a", "b", "c" and then "int" give three
    // int rows. If the newest variable already has a type, another type opens a row without a
    // name. That row takes the next name, and further names copy its type unless sharing is turned
    // off. Length and sign words extend an existing type only: "char", "10" and "unsigned" give
    // "char(10) unsigned".
    const std::vector<Case> cases = {
        {"names then one type", false,
         {{"a", 437}, {"b", 437}, {"c", 437}, {"int", 439}},
         {{"a", "int"}, {"b", "int"}, {"c", "int"}}},
        {"a type after a typed variable starts a new one", false,
         {{"a", 437}, {"int", 439}, {"string", 439}},
         {{"a", "int"}, {"", "string"}}},
        {"a type then names share it", false,
         {{"int", 439}, {"a", 437}, {"b", 437}},
         {{"a", "int"}, {"b", "int"}}},
        {"without shared types", true,
         {{"int", 439}, {"a", 437}, {"b", 437}},
         {{"a", "int"}, {"b", ""}}},
        {"qualifiers before a type change nothing", false,
         {{"a", 437}, {"unsigned", 440}, {"10", 441}, {"long", 442}},
         {{"a", ""}}},
        {"qualifiers extend a type", false,
         {{"char", 439}, {"a", 437}, {"10", 441}, {"unsigned", 440}},
         {{"a", "char(10) unsigned"}}},
        {"an attribute is added once", false,
         {{"int", 439}, {"a", 437}, {"static", 445}, {"static", 445}},
         {{"a", "int static"}}},
        {"a constant", false,
         {{"int", 443}, {"LIMIT", 444}},
         {{"LIMIT", "CONSTANT int"}}},
        {"an object name variable is a declaration", false,
         {{"int", 439}, {"v", 411}},
         {{"v", "int"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        // The option is set for every case, so the one case that turns it on doesn't affect those
        // after it.
        lang.NoSharedDeclarationType = c.noShared;
        for (const auto& [text, type] : c.words)
            word(text, type);
        std::vector<std::pair<std::string, std::string>> variables;
        for (const TVariable& v : lang.Variables)
            variables.emplace_back(v.Name, v.Type);
        EXPECT_EQ(variables, c.variables);
    }
    // This looks at the last word of the last case: "v" came in as type 411 and was retyped as a
    // variable declaration. The object name case must therefore stay at the end of the table.
    EXPECT_EQ(lang.Words.back().WordType, wtVariableDeclaration);
}

// Two names share one type that comes after them, so a single "int" gives both parameters their
// type, and the entry's list becomes "int,int". The qualifier that follows belongs to the last
// name only, which gives "int,int unsigned".
TEST_F(Updates, ParameterTypesFollowTheDeclaredNames) {
    object(1000, "Alpha");
    entry(1000);
    const std::int32_t a = word("a", 437, kParameterListSection);
    word(",", wtComma, kParameterListSection);
    const std::int32_t b = word("b", 437, kParameterListSection);
    word("int", 439, kParameterListSection);
    EXPECT_EQ(lang.Entries[0].ParameterTypes, "int,int");
    word("unsigned", 440, kParameterListSection);
    EXPECT_EQ(lang.Entries[0].ParameterTypes, "int,int unsigned");
    // The words carry the same types as the list: the first keeps "int", and only the second takes
    // the qualifier.
    EXPECT_EQ(lang.Words[a].ObjectIdentifier, "int");
    EXPECT_EQ(lang.Words[b].ObjectIdentifier, "int unsigned");
    // Declarations outside a parameter list add no parameter types.
    word(";", wtStatementEnd);
    word("string", 439);
    word("s", 437);
    // These words use the default file section, so the entry's list stays as it was, although the
    // word "s" still receives its type.
    EXPECT_EQ(lang.Entries[0].ParameterTypes, "int,int unsigned");
    EXPECT_EQ(lang.Words.back().ObjectIdentifier, "string");
}

TEST_F(Updates, AFailureNamesTheObjectAndWordType) {
    object(1000, "Alpha");
    try {
        // The word table is empty, so index 5 names no word. The failure has to come out as the
        // platform's exception, and the word type is reported as 0 because there is no word to
        // read it from.
        lang.CheckUpdates(5);
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        const std::string text = e.what();
        // Only the start and the end of the message are checked, which leaves the text of the
        // cause between them free to differ.
        EXPECT_TRUE(text.starts_with("TQZLanguageDefinitionsInterface.CheckUpdates: ")) << text;
        EXPECT_TRUE(text.ends_with(" CurrentObjectID: 1000 WordType: 0")) << text;
    }
}

TEST_F(Updates, IncludesAndTables) {
    // An include name is recorded only while loading of included files is on, so the same word is
    // run twice, before and after the switch.
    word("util", wtIncludeName);
    EXPECT_TRUE(lang.IncludeFound.empty());
    lang.LoadIncludedFiles = true;
    word("util", wtIncludeName);
    EXPECT_EQ(lang.IncludeFound, "util");
    const std::int32_t table = word("CUSTOMER", wtTableIdentifier);
    EXPECT_EQ(lang.Words[table].ObjectIdentifier, "CUSTOMER");
    // There is no entry row to take a result type here, yet the word still leaves "int" as the
    // pending qualifier, and the next word of type 450 takes it as its identifier.
    word("int", 436);
    const std::int32_t qualified = word("x", 450);
    EXPECT_EQ(lang.Words[qualified].ObjectIdentifier, "int");
}

// ---- Identifiers and data flow -----------------------------------------------

class Identifiers : public Updates {
protected:
    // Appends the words without updates, then checks each in order as the
    // scanner does.
    void check(const std::vector<std::pair<std::string, TWordType>>& words,
               std::int32_t entryID = 1000) {
        lang.CurrentEntryID = entryID;
        // Only the words of this call are checked below, so a test can call check several times
        // and continue from the state the earlier calls left.
        const std::size_t first = lang.Words.size();
        // All words have to be in the table before the first check, because some rules look ahead:
        // "x" counts as a variable use only because "=" follows it.
        for (const auto& [text, type] : words) {
            TWordTable w;
            w.ObjectID = lang.CurrentObjectID;
            w.EntryID = entryID;
            w.StatementID = 1000;
            w.WordID = static_cast<std::int32_t>(lang.Words.size() + 1) * 1000;
            w.Word = text;
            w.WordType = type;
            w.SectionLevel = 2;
            lang.Words.push_back(w);
        }
        // Both checks run on one word before the next word is touched, so the data flow check sees
        // the bindings made up to that word and none from later ones.
        for (std::size_t k = first; k < lang.Words.size(); ++k) {
            lang.CheckIdentifier(static_cast<std::int32_t>(k));
            lang.CheckDataFlow(static_cast<std::int32_t>(k));
        }
    }
    const TWordTable& at(std::size_t k) const { return lang.Words[k]; }
};

TEST_F(Identifiers, AnInheritedChainNamesItsCallTarget) {
    lang.QualifiedCalls = true;
    check({{"super", 168}, {".", wtQualifier}, {"run", kCallTarget}});
    EXPECT_EQ(at(0).WordType, kQualifiedIdentifier);
    EXPECT_EQ(at(0).ObjectIdentifier, "inherited");
    EXPECT_EQ(at(2).ObjectIdentifier, "inherited");
    // Once the call has taken its qualifier, the chain continues under "?", so a further link is
    // not bound to "inherited".
    EXPECT_EQ(lang.PendingIdentifiers.back().Name, "?");
}

TEST_F(Identifiers, ADeclaredQualifierGivesItsType) {
    lang.QualifiedCalls = true;
    // The values are object ID, name, type and entry ID. No object was added, so the current
    // object ID is 0 and this variable belongs to it. "OBJ" still finds "obj", because case
    // doesn't count in this test.
    lang.Variables.push_back({0, "obj", "MyClass", 0});
    check({{"OBJ", wtVariableIdentifier}, {".", wtQualifier}, {"go", kCallTarget}});
    EXPECT_EQ(at(0).WordType, kQualifiedIdentifier);
    EXPECT_EQ(at(0).ObjectIdentifier, "MyClass");
    EXPECT_EQ(at(2).ObjectIdentifier, "MyClass");
    EXPECT_EQ(lang.PendingIdentifiers.back().Name, "?");
}

TEST_F(Identifiers, AnUndeclaredQualifier) {
    struct Case {
        bool mark;
        bool caseSensitive;
        const char* expected;
    };
    const Case cases[] = {{true, false, "?"}, {false, false, "obj"}, {false, true, "obj"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        start();
        lang.UnknownIdentifierMark = c.mark;
        lang.CaseSensitive = c.caseSensitive;
        // Declared in another object, or under another case when that counts.
        lang.Variables.push_back({5000, "obj", "MyClass", 0});
        lang.Variables.push_back({0, "OBJ", "Other", 0});
        check({{"obj", wtVariableIdentifier}});
        // When case doesn't count, "obj" finds "OBJ" of the current object and takes its type
        // "Other". The variable of object 5000 matches by name but is passed over. When case
        // counts, nothing matches, and the word keeps its own name because the mark is off.
        const std::string expected = c.caseSensitive ? c.expected : "Other";
        EXPECT_EQ(at(0).ObjectIdentifier, expected);
        EXPECT_EQ(lang.PendingIdentifiers.back().Name, expected);
    }
}

TEST_F(Identifiers, UntypedWords) {
    struct Case {
        const char* name;
        std::int32_t entryID;
        bool alwaysCalls;
        std::vector<std::pair<std::string, TWordType>> words;
        std::size_t index;
        TWordType expected;
        const char* identifier;
    };
    // An untyped word is judged by its surroundings. Next to an assignment it is a variable use,
    // and otherwise a call. With the always-calls option it is a call even before "=", but a
    // declared variable such as "a" stays a variable. With entry ID 0 the word is left untyped.
    // Behind the undeclared "y" the call gets "?" as its identifier.
    const std::vector<Case> cases = {
        {"before an assignment", 1000, false, {{"x", 0}, {"=", wtAssign}}, 0, wtVariableUse, ""},
        {"always calls", 1000, true, {{"x", 0}, {"=", wtAssign}}, 0, kCallTarget, ""},
        {"outside entries", 0, false, {{"x", 0}, {"=", wtAssign}}, 0, kNotTyped, ""},
        {"after a giving word", 1000, false, {{"5", 448}, {"=>", 158}, {"x", 0}}, 2,
         wtVariableUse, ""},
        {"declared", 1000, true, {{"a", 0}}, 0, wtVariableUse, ""},
        {"a call", 1000, false, {{"f", 0}, {";", 2}}, 0, kCallTarget, ""},
        {"a call after a qualifier", 1000, false, {{"y", 438}, {".", 10}, {"f", 0}}, 2,
         kCallTarget, "?"},
        {"a call after a first-qualifier keyword", 1000, false, {{"me", 167}, {".", 10}, {"f", 0}},
         2, kCallTarget, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        lang.IdentifiersAlwaysCalls = c.alwaysCalls;
        // The variable is declared in entry 1000, the entry that check uses by default, and has to
        // be added after start.
        lang.Variables.push_back({0, "a", "int", 1000});
        check(c.words, c.entryID);
        EXPECT_EQ(at(c.index).WordType, c.expected);
        EXPECT_EQ(at(c.index).ObjectIdentifier, c.identifier);
    }
}

// A word that arrives already typed as a call, without a qualifier, takes its own name. An untyped
// word that only becomes a call, like "f" in UntypedWords, keeps an empty identifier.
TEST_F(Identifiers, ACallTargetTakesItsOwnName) {
    check({{"log", kCallTarget}});
    EXPECT_EQ(at(0).ObjectIdentifier, "log");
}

TEST_F(Identifiers, DataFlowLinks) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, TWordType>> words;
        std::vector<std::pair<std::int32_t, std::int32_t>> links; // to word ID, from word ID
    };
    // IDs are position times 1000, and the receiving word comes first in each pair. "x = 5" gives
    // 1000 from 3000, and "5 => x" gives 3000 from 1000. With "MOVE" in front, the first operand
    // receives. In the last case all words share one statement number, so it is the ";" that
    // separates the two assignments.
    const std::vector<Case> cases = {
        {"an assignment", {{"x", 438}, {"=", 157}, {"5", 448}}, {{1000, 3000}}},
        {"a giving word first", {{"5", 448}, {"=>", 158}, {"x", 438}}, {{3000, 1000}}},
        {"both after the operator", {{"MOVE", 159}, {"x", 438}, {"5", 448}}, {{2000, 3000}}},
        {"a statement end drops the half link", {{"x", 438}, {"=", 157}, {";", 2}}, {}},
        {"two assignments",
         {{"x", 438}, {"=", 157}, {"y", 438}, {";", 2}, {"z", 438}, {"=", 157}, {"f", 100002}},
         {{1000, 3000}, {5000, 7000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        check(c.words);
        std::vector<std::pair<std::int32_t, std::int32_t>> links;
        for (const TDataFlowLink& l : lang.DataFlowLinks)
            links.emplace_back(l.WordID, l.FromWordID);
        EXPECT_EQ(links, c.links);
    }
}

// The "." is at level 2, so "Inner" at level 3 is removed and "Outer" at level 1 remains. It is
// not active, because its level is not that of the word.
TEST_F(Identifiers, ADeeperChainEndsAtItsLevel) {
    lang.PendingIdentifiers.push_back({"Outer", 1});
    lang.PendingIdentifiers.push_back({"Inner", 3});
    check({{".", wtQualifier}}); // level 2
    ASSERT_EQ(lang.PendingIdentifiers.size(), 1u);
    EXPECT_FALSE(lang.PendingIdentifierActive);
    // With the level made equal, the same word now activates the entry.
    lang.PendingIdentifiers.back().SectionLevel = 2;
    check({{".", wtQualifier}});
    EXPECT_TRUE(lang.PendingIdentifierActive);
    check({{"+", wtComputation}});
    EXPECT_FALSE(lang.PendingIdentifierActive);
    // The computation empties the name but leaves the entry itself in the list.
    EXPECT_TRUE(lang.PendingIdentifiers.back().Name.empty());
}

} // namespace
