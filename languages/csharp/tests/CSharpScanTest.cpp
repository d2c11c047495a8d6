// C# source and project files scanned through the definition as its package
// registers it: the words with their types, the objects, entries and package
// rows the scanning rules make of them.

#include <core/TQZLanguageDefinitionsInterface.h>
#include <core/tests/ScanDriver.h>

#include <tests/support/BraceLanguageScan.h>
#include <tests/support/LanguageTables.h>

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

namespace {

// Feeds short C# sources and one project file through the definition and checks what its rules
// leave behind in the words, Objects, Entries and Packages. A test calls scan first, or hands a
// table of cases to expectWords, and then reads the results through lang or through helpers such
// as word, objectRows and entryRows. Tests that scan several files in a row expect the results of
// the latest one alone, so anything carried over from an earlier file shows up as a wrong count or
// type. dump() is streamed into assertions so that a failure shows what the scan produced.
class CSharpScanTest : public testsupport::BraceLanguageScanTest {
protected:
    CSharpScanTest()
        : BraceLanguageScanTest("QZLIB0360.so", "TQZLangDef_CSharpDotNet", "/src/app/Main.cs") {}
};

// A class around rows of a method body, and around rows of the class body.
std::string inMethod(const std::string& rows) {
    // The wrapper declares the parameter n, which the case for "x = n;" needs: occurrence 0 of n
    // is the declaration and occurrence 1 the use. The line breaks around the rows make their
    // first word start a row, which the cases on declared types rely on.
    return "class A\n{\nvoid F(int n)\n{\n" + rows + "\n}\n}";
}
std::string inClass(const std::string& rows) {
    // The wrapper's own "class", "A" and "{" count as occurrence 0, so a nested class keyword or
    // an initializer's brace in the rows is looked up as occurrence 1. Adding words to the wrapper
    // shifts these numbers in the cases.
    return "class A\n{\n" + rows + "\n}";
}

using WordCase = testsupport::BraceWordCase;

// Many cases differ from a neighbour in one feature, so a failure points at one rule: "int x =
// Format(1);" leaves Format undefined because "=" came first, while "int Format(int a)" makes it a
// method name. Others check a word behind the construct instead of the construct itself. Run after
// "a\"" is a call target only if the string ended at the right quote, and G after "List<int>>
// map;" is a method name only if both type argument sections were closed.
TEST_F(CSharpScanTest, WordsAreTypedByTheScanningRules) {
    // A case holds its title, the source, the word, which occurrence of it is meant counted from
    // 0, the expected word type and, where given, the text expected to go with the word, such as
    // "Foo" for bar in "Foo bar = Make();".
    const WordCase cases[] = {
        {"a hyphen inside a string stays in the word", inMethod("s = \"a-b\";"), "a-b", 0,
         wtStringDelimiter, nullptr},
        {"a blank inside an ordinary string breaks", inMethod("s = \"a b\";"), "a", 0,
         wtStringDelimiter, nullptr},
        {"a catch without a filter opens no catch header", inMethod("try { } catch { Run(); }"),
         "Run", 0, kCallTarget, nullptr},
        {"an escaped quote before the closing one ends the string",
         inMethod("s = \"a\\\"\";\nRun();"), "Run", 0, kCallTarget, nullptr},
        {"the @ of a verbatim string is a word of the literal", inMethod("s = @\"C:\\\";"), "@",
         0, wtStringDelimiter, nullptr},
        {"the $ of an interpolated string is a word of the literal", inMethod("s = $\"{n}\";"),
         "$", 0, wtStringDelimiter, nullptr},
        {"a number may begin with its separator", inMethod("x = .5; y = 1;"), ".5", 0,
         wtHardcodedValue, nullptr},
        {"the statement end after such a number is its own word", inMethod("x = .5; y = 1;"), ";",
         0, wtStatementEnd, nullptr},
        {"a nested class keyword", inClass("class Inner\n{\n}"), "class", 1, 121, nullptr},
        {"a nested class name", inClass("class Inner\n{\n}"), "Inner", 0, 423, nullptr},
        {"a top-level class name", inClass(""), "A", 0, 408, nullptr},
        {"an initializer's parenthesis opens no method", inClass("int x = Format(1);"), "(", 0,
         wtOpenParenthesis, nullptr},
        {"a call in an initializer is no call", inClass("int x = Format(1);"), "Format", 0,
         wtUndefined, nullptr},
        {"without the assignment the parenthesis opens a method",
         inClass("int Format(int a)\n{\n}"), "Format", 0, 432, nullptr},
        {"a semicolon ends the assignment", inClass("int x = 1;\nvoid H()\n{\n}"), "H", 0, 432,
         nullptr},
        {"the end of an attribute ends the assignment",
         inClass("[Obsolete(Message = \"x\")] void G()\n{\n}"), "G", 0, 432, nullptr},
        {"the first word of a block row before a name is a type", inMethod("Foo bar = Make();"),
         "Foo", 0, 439, nullptr},
        {"the name after the type is declared", inMethod("Foo bar = Make();"), "bar", 0,
         wtVariableDeclaration, "Foo"},
        {"an array type", inMethod("string[] items;"), "string", 0, 439, nullptr},
        {"a brace in an assignment opens no property", inClass("int[] a = { 1, 2 };"), "{", 1,
         wtUndefined, nullptr},
        {"the brace of a class body is no property", inClass(""), "{", 0, wtUndefined, nullptr},
        {"the brace of a class body after a # line is no property",
         "class A : B\n#if X\n, C\n#endif\n{\nint F()\n{\n}\n}", "F", 0, 432, nullptr},
        {"nested type arguments closed by >> end their section",
         inClass("Dictionary<string, List<int>> map;\nvoid G()\n{\n}"), "G", 0, 432, nullptr},
        {"the brace of a generic class body is no property", "class A<T>\n{\nint F()\n{\n}\n}", "F",
         0, 432, nullptr},
        {"the name before a comment and a parenthesis names the entry",
         inClass("string F /* c */ ()\n{\n}"), "F", 0, 432, nullptr},
        {"the word before the entry name is its result type", inClass("string F()\n{\n}"), "string",
         0, 436, nullptr},
        {"a member named like a keyword is no keyword", inMethod("x = other.base;"), "base", 0,
         kCallTarget, nullptr},
        {"a constructed type is a call of its constructor",
         inMethod("var sb = new System.Text.StringBuilder();"), "StringBuilder", 0, kCallTarget,
         "StringBuilder"},
        {"the namespace qualifier of a constructed type",
         inMethod("var sb = new System.Text.StringBuilder();"), "Text", 0, wtUndefined, ""},
        {"the handler of a delegate creation is no call",
         inMethod("b.Click += new EventHandler(OnClick);"), "OnClick", 0, wtUndefined, nullptr},
        {"the handler after this. in a delegate creation is no call",
         inMethod("b.Load += new System.EventHandler(this.OnLoad);"), "OnLoad", 0, wtUndefined,
         nullptr},
        {"a declared parameter is a variable use", inMethod("x = n;"), "n", 1, wtVariableUse,
         nullptr},
        {"a word beside a comma is a variable use", inMethod("Run(a, b);"), "a", 0, wtVariableUse,
         nullptr},
        {"a cast's type is no call", inMethod("y = (Foo)(x);"), "Foo", 0, wtUndefined, nullptr},
        {"any other word in a block is a call", inMethod("Run();"), "Run", 0, kCallTarget, nullptr},
        {"the type named in typeof is no call", inMethod("t = typeof(Order);"), "Order", 0,
         wtUndefined, nullptr},
        {"a repeated qualifier: the first is plain", inMethod("self.self.Run();"), "self", 0,
         wtUndefined, nullptr},
        {"a repeated qualifier: the second is the qualified identifier",
         inMethod("self.self.Run();"), "self", 1, kQualifiedIdentifier, nullptr},
        {"a qualified field type", inClass("private System.Text.StringBuilder sb;"), "sb", 0,
         wtVariableDeclaration, "System.Text.StringBuilder"},
        {"a qualified parameter type moves to the last part",
         inClass("void G(System.Text.StringBuilder sb)\n{\n}"), "StringBuilder", 0, 439,
         "System.Text.StringBuilder"},
        {"the qualifiers of a parameter type are plain words",
         inClass("void G(System.Text.StringBuilder sb)\n{\n}"), "Text", 0, wtUndefined, nullptr},
    };
    expectWords(cases);
}

TEST_F(CSharpScanTest, ABraceAtTheStartOfARowEndsTheStatement) {
    scan("class A\n{\nint x;\n}");
    const TWordTable* brace = word("{", 0);
    const TWordTable* type = word("int", 0);
    // Both pointers are dereferenced below, so a word that was not found has to stop the test
    // here.
    ASSERT_TRUE(brace && type) << dump();
    // Strictly greater: an equal number would mean that the brace and the row after it still share
    // one statement.
    EXPECT_GT(type->StatementID, brace->StatementID);
    // The first word of a statement stands on a whole thousand: 2000 would pass, while 2010 would
    // mean that int continues a statement already begun.
    EXPECT_EQ(type->StatementID % 1000, 0);
}

TEST_F(CSharpScanTest, ObjectsTakeTheirNestingTypesAndBaseClasses) {
    scan("namespace Shop\n{\npublic class Outer : System.Windows.Forms.Form\n{\n"
         "public enum Kind { A, B }\n}\npublic struct Point\n{\n}\n}");
    // The enum inside the class counts as an object of its own, next to the class and the struct.
    // The count is asserted before the list is indexed.
    ASSERT_EQ(lang->Objects.size(), 3u) << dump();
    const TObjectTable& outer = lang->Objects[0];
    EXPECT_EQ(outer.ObjectName, "Outer");
    EXPECT_EQ(outer.ObjectInherits, "System.Windows.Forms.Form");
    // A class with a base takes the base's full name as its type, whereas the enum and the struct
    // below, which have no base, keep their keyword.
    EXPECT_EQ(outer.ObjectType, "System.Windows.Forms.Form");
    EXPECT_EQ(outer.ScopeOrNameSpace, "Shop");
    const TObjectTable& kind = lang->Objects[1];
    // The name carries the enclosing class as a prefix, while the identifier below stays bare.
    EXPECT_EQ(kind.ObjectName, "Outer.Kind");
    EXPECT_EQ(kind.ObjectIdentifier, "Kind");
    EXPECT_EQ(kind.SubObjectParentName, "Outer");
    EXPECT_EQ(kind.ObjectType, "enum");
    EXPECT_EQ(kind.Icon, 41);
    // Point follows the closing brace of Outer, so it must get no "Outer." prefix although it
    // stands in the same namespace.
    const TObjectTable& point = lang->Objects[2];
    EXPECT_EQ(point.ObjectName, "Point");
    EXPECT_EQ(point.ObjectType, "struct");
}

TEST_F(CSharpScanTest, ANestedClassIsNamedAfterTheClassItStandsIn) {
    // Two braces in a row close Deep and First before Second begins, so the scan has to step back
    // two levels to find Outer as its parent. Other then follows the end of Outer and has no
    // parent.
    scan("namespace Shop\n{\npublic class Outer\n{\nvoid A()\n{\n}\nclass First\n{\n"
         "void B()\n{\n}\nclass Deep\n{\n}\n}\nprivate class Second\n{\n}\nvoid C()\n{\n}\n}\n"
         "class Other\n{\n}\n}");
    // A sibling is named after the class it stands in, not after the one before it.
    const std::vector<std::string> objects = {"Outer|Outer| |18", "Outer.First|First|Outer|50",
                                              "First.Deep|Deep|First|50",
                                              "Outer.Second|Second|Outer|50", "Other|Other| |18"};
    // A row starts with the name, the identifier and the parent, which is a single blank for a
    // top-level class. The prefix is the direct parent alone: Deep becomes "First.Deep", not
    // "Outer.First.Deep".
    EXPECT_EQ(objectRows(), objects) << dump();
    // The entries of the outer class after a nested one go on with its numbers.
    const std::vector<std::string> entries = {"Outer.A 1000:1000", "First.B 2000:2000",
                                              "Outer.C 1000:3000"};
    // The first number returns to 1000 for C, the same as for A, because both belong to Outer. The
    // second keeps rising through the file, 1000, 2000, 3000, whichever class the entry is in.
    EXPECT_EQ(entryRows(), entries) << dump();
}

TEST_F(CSharpScanTest, ABodyOnTheRowOfItsHeaderEndsItsObject) {
    // First and Second open and close on one row, so their braces never stand at a row start. If
    // First stayed open, Second would be named after it and F would be credited to a nested class.
    scan("class Outer\n{\nint count;\nclass First : Outer { }\nclass Second : Outer { int n; }\n"
         "void F()\n{\ncount = 1;\n}\n}");
    const std::vector<std::string> objects = {"Outer|Outer| |18", "Outer.First|First|Outer|50",
                                              "Outer.Second|Second|Outer|50"};
    EXPECT_EQ(objectRows(), objects) << dump();
    const std::vector<std::string> entries = {"Outer.F 1000:1000"};
    // F has the first entry number, since neither nested class holds a method; the field n in
    // Second must not produce an entry.
    EXPECT_EQ(entryRows(), entries) << dump();
    // The outer class's field is still known after the nested classes.
    const TWordTable* count = word("count", 1);
    // Occurrence 0 is the field's declaration, occurrence 1 its use inside F.
    ASSERT_NE(count, nullptr) << dump();
    // A word in a block that matches no declaration is taken for a call, as the Run case shows, so
    // losing the field would change this type.
    EXPECT_EQ(count->WordType, wtVariableUse) << dump();
}

TEST_F(CSharpScanTest, AnObjectWithoutTypeIsAClass) {
    scan("class Plain\n{\n}");
    ASSERT_EQ(lang->Objects.size(), 1u) << dump();
    // With neither a base class nor an enum or struct keyword the type is "Class", with a capital
    // letter; the comparison is case-sensitive.
    EXPECT_EQ(lang->Objects[0].ObjectType, "Class");
    EXPECT_EQ(lang->Objects[0].Icon, 18);
}

TEST_F(CSharpScanTest, EntriesTakeNamesResultAndParameterTypes) {
    scan("class A\n{\npublic System.String Name(System.Text.Encoding e, int n)\n{\n}\n"
         "public string this[int i] { get { return null; } }\n"
         "public int Count { get; set; }\n}");
    // One entry each for the method, the indexer and the property; the get and set accessors add
    // none.
    ASSERT_EQ(lang->Entries.size(), 3u) << dump();
    EXPECT_EQ(lang->Entries[0].EntryName, "Name");
    EXPECT_EQ(lang->Entries[0].EntryResultType, "System.String");
    // The types are joined by a comma without a blank, qualified names stay whole and the
    // parameter names are dropped.
    EXPECT_EQ(lang->Entries[0].ParameterTypes, "System.Text.Encoding,int");
    EXPECT_EQ(lang->Entries[0].ObjectIdentifier, "A");
    // An indexer is named after its type.
    EXPECT_EQ(lang->Entries[1].EntryName, "string");
    EXPECT_EQ(lang->Entries[1].EntryResultType, "string");
    EXPECT_EQ(lang->Entries[1].ObjectIdentifier, "A");
    EXPECT_EQ(lang->Entries[2].EntryName, "Count");
    EXPECT_EQ(lang->Entries[2].EntryResultType, "int");
}

// One file name with the object it should give; a parent of a single blank means none.
struct FileNameCase {
    const char* fileName;
    const char* name;
    const char* identifier;
    const char* parent;
};

// The source is the same in each round, so differences in the result come from the file name. The
// suffix alone does not decide the parent: Form1.Designer.cs joins Form1, but
// Resources.Designer.cs stays without one, and so does Form1.Part.cs.
TEST_F(CSharpScanTest, ADesignerFileJoinsTheClassItCompletes) {
    const FileNameCase cases[] = {
        {"/src/Form1.Designer.cs", "Form1.Designer", "Form1.Designer", "Form1"},
        {"/src/Resources.Designer.cs", "Resources.Designer", "Resources.Designer", " "},
        {"/src/Form1.cs", "Form1", "Form1", " "},
        {"/src/Form1.Part.cs", "Form1.Part", "Form1.Part", " "},
    };
    for (const FileNameCase& c : cases) {
        // Names the file in a failure message, since the assertions below are shared by all
        // rounds.
        SCOPED_TRACE(c.fileName);
        scan("partial class Form1\n{\n}", c.fileName);
        ASSERT_EQ(lang->Objects.size(), 1u) << dump();
        EXPECT_EQ(lang->Objects[0].ObjectName, c.name);
        EXPECT_EQ(lang->Objects[0].ObjectIdentifier, c.identifier);
        EXPECT_EQ(lang->Objects[0].SubObjectParentName, c.parent);
    }
    // A designer file name must not create an object when the source declares no class.
    scan("// no class here", "/src/Empty.Designer.cs");
    EXPECT_TRUE(lang->Objects.empty());
}

// Keeps the order and any duplicates, so a comparison with the result also catches a member listed
// twice or out of place.
std::vector<std::string> memberFiles(const std::vector<TPackageTable>& packages) {
    std::vector<std::string> files;
    for (const TPackageTable& p : packages)
        files.push_back(p.FileName);
    return files;
}

TEST_F(CSharpScanTest, ANewerProjectFileListsItsMembers) {
    // "My File.cs" must survive as one name although a blank breaks words inside a C# string.
    // App.xaml is named twice, by its Include and by DependentUpon, and should still give one row.
    scan("<Project Sdk=\"Microsoft.NET.Sdk\">\n  <PropertyGroup>\n"
         "    <AssemblyName>Shop.Core</AssemblyName>\n    <OutputType>Library</OutputType>\n"
         "  </PropertyGroup>\n  <ItemGroup>\n    <Compile Include=\"Order.cs\" />\n"
         "    <Compile Include=\"My File.cs\" />\n    <Compile Include=\"Default.aspx.cs\" />\n"
         "    <Compile Include=\"Form1.Designer.cs\" />\n"
         "    <Compile Include=\"Shop.Order.Designer.cs\" />\n"
         "    <Compile Include=\"Shop.Order.Part.cs\" />\n"
         "    <Compile Include=\"Properties\\Resources.Designer.cs\" />\n"
         "    <Compile Include=\"Properties\\Settings.Designer.cs\" />\n"
         "    <Compile Include=\"App.xaml.cs\">\n      <DependentUpon>App.xaml</DependentUpon>\n"
         "    </Compile>\n  </ItemGroup>\n</Project>",
         "/src/Shop.Core.csproj");
    // Guards the access to the first row below.
    ASSERT_FALSE(lang->Packages.empty()) << dump();
    EXPECT_EQ(lang->Packages[0].PackageName, "Shop.Core");
    EXPECT_EQ(lang->Packages[0].PackageType, "Library");
    const std::vector<std::string> expected = {"Order",
                                               "My File",
                                               "Default",
                                               "Shop.Order.Part",
                                               "Resources.Designer",
                                               "Settings.Designer",
                                               "Settings",
                                               "App.xaml"};
    // Nine Compile items give eight rows. Form1.Designer.cs and Shop.Order.Designer.cs give none,
    // while Settings.Designer.cs gives two, "Settings.Designer" and "Settings". The Properties
    // folder is dropped from the names, and Default.aspx.cs shrinks to "Default" whereas
    // App.xaml.cs keeps "App.xaml".
    EXPECT_EQ(memberFiles(lang->Packages), expected) << dump();
}

TEST_F(CSharpScanTest, AFailureNamesTheOperation) {
    scan(inClass(""));
    try {
        // The index lies far beyond the few words of the scanned class, so the call has to fail.
        lang->CheckIdentifier(100000);
        // Reached when nothing was thrown; FAIL records the failure and returns from the test.
        FAIL() << "no failure";
    } catch (const std::exception& e) {
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test: the message must begin with the class and method name, and the text after it is
        // left open.
        EXPECT_EQ(std::string(e.what()).rfind("TQZLangDef_CSharpDotNet.CheckIdentifier: ", 0), 0u)
            << e.what();
    }
}

TEST_F(CSharpScanTest, TheFlagsStartClearedForEveryFile) {
    // The first file ends inside an assignment after "new".
    scan("class A\n{\nint x = new");
    // While InAssignment is set a parenthesis opens no method, so G can become a method name here
    // only if the "=" of the first file no longer counts.
    scan("class B\n{\nvoid G()\n{\n}\n}", "/src/B.cs");
    const TWordTable* g = word("G", 0);
    ASSERT_NE(g, nullptr) << dump();
    EXPECT_EQ(g->WordType, 432) << dump();
    // The unfinished first file must leave no entry behind; G is the one expected.
    ASSERT_EQ(lang->Entries.size(), 1u) << dump();
    EXPECT_EQ(lang->Entries[0].EntryName, "G");
}
} // namespace
