// Java source and project description files scanned through the definition as its package
// registers it: the words with their types, the objects, entries and package
// rows the scanning rules make of them.

#include <core/TQZLanguageDefinitionsInterface.h>
#include <core/tests/ScanDriver.h>

#include <tests/support/BraceLanguageScan.h>
#include <tests/support/LanguageTables.h>
#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs short Java sources, and one project description, through the Java definition loaded from
// its shared library, then compares the rows left behind with expected ones. Each test scans first
// and reads afterwards: `word` finds a word by its text and occurrence, `objectRows` and
// `entryRows` give the objects and entries as text, and `lang` holds the tables themselves. All of
// them show the latest scan, so a test that scans in a loop checks each source before the next.
// Tests that need a file to stop midway or to carry a return marker feed a `ScanDriver` on the
// same `lang` instead.
class JavaScanTest : public testsupport::BraceLanguageScanTest {
protected:
    JavaScanTest()
        : BraceLanguageScanTest("QZLIB0370.so", "TQZLangDef_Java", "/src/app/Main.java") {}
};

// A class around rows of a method body, and around rows of the class body.
std::string inMethod(const std::string& rows) {
    // The wrapper's own words count when a case gives an occurrence. The parameter `n` is declared
    // here, so in `x = n;` the use of `n` is occurrence 1, not 0. The rows begin on a row of their
    // own inside the block, where a word may be a call, a local or a type.
    return "class A {\nvoid f(int n) {\n" + rows + "\n}\n}";
}
// With no method around them the rows stand at class level, where a parenthesis can open a method.
// The wrapper supplies the first `class` and the first `{`, so a case about a `class` or a brace
// in its own rows asks for occurrence 1.
std::string inClass(const std::string& rows) {
    return "class A {\n" + rows + "\n}";
}

using WordCase = testsupport::BraceWordCase;

// A case names the source, the word, which occurrence of it counted from 0, the word type expected
// and the type or qualifier bound to it. Many cases come in pairs that differ in one detail, such
// as `a < b` with blanks and `a<b` without, so a changed rule should show up on one side of the
// pair.
TEST_F(JavaScanTest, WordsAreTypedByTheScanningRules) {
    // Occurrences are counted over the whole source. In `enum Color { RED, GREEN(1), BLUE }` comma
    // 0 follows `RED` and comma 1 follows the arguments of `GREEN`. In the static initializer
    // cases `l` is 0 where it is declared, 1 in `l.find()` and 2 in `l.size()`; the last expects
    // "?" because the local has gone out of scope by then.
    const WordCase cases[] = {
        {"type arguments are one word without blanks",
         inClass("private Map<String, Integer> totals;"), "Map<String,Integer>", 0, 439, nullptr},
        {"the declared name takes the type with its arguments",
         inClass("private Map<String, Integer> totals;"), "totals", 0, wtVariableDeclaration,
         "Map<String,Integer>"},
        {"type arguments inside type arguments are one word",
         inClass("private Maker<Box<String>> maker;"), "Maker<Box<String>>", 0, 439, nullptr},
        {"the parameter after type parameters takes its own type",
         inClass("<R> R run(Task<String, R> task) {\n}"), "task", 0, wtVariableDeclaration,
         "Task<String,R>"},
        {"a blank before < keeps a comparison", inMethod("if (a < b) {\n}"), "<", 0, wtCompare,
         nullptr},
        {"without blanks a condition up to the first > is one word",
         inMethod("if (a<b && c>d) {\n}"), "a<b&&c>d", 0, 457, nullptr},
        {"< inside a string opens no type arguments", inMethod("s = \"x<y>\";"), "<", 0,
         wtStringDelimiter, nullptr},
        {"a quote before the > leaves < an operator", inMethod("x = (d<<1) + \"<b>\";\nrun();"),
         "run", 0, kCallTarget, nullptr},
        {"< at the first position opens no type arguments", inClass("<T> void g() {\n}"), "<", 0,
         99026, nullptr},
        {"an enum constant is a declaration", inClass("enum Color { RED, GREEN(1), BLUE }"), "RED",
         0, wtVariableDeclaration, nullptr},
        {"a comma after a constant's arguments ends its entry",
         inClass("enum Color { RED, GREEN(1), BLUE }"), ",", 1, 99016, nullptr},
        {"an escaped quote before the closing one ends the string",
         inMethod("s = \"a\\\"\";\nrun();"), "run", 0, kCallTarget, nullptr},
        {"a number may begin with its separator", inMethod("x = .5; y = 1;"), ".5", 0,
         wtHardcodedValue, nullptr},
        {"the statement end after such a number is its own word", inMethod("x = .5; y = 1;"), ";",
         0, wtStatementEnd, nullptr},
        {"a word of an initializer is no call", inClass("int x = format(1);"), "format", 0,
         wtUndefined, nullptr},
        {"an initializer's parenthesis opens no method", inClass("int x = format(1);"), "(", 0,
         wtOpenParenthesis, nullptr},
        {"a semicolon ends the assignment", inClass("int x = 1;\nvoid h() {\n}"), "h", 0, 432,
         nullptr},
        {"the first word of a block row before a name is a type", inMethod("Foo bar = make();"),
         "Foo", 0, 439, nullptr},
        {"an array type", inMethod("String[] items;"), "String", 0, 439, nullptr},
        {"a declaration after a semicolon on its row is one",
         inMethod("int i; ReentrantLock lock;\nlock.lock();"), "lock", 0, wtVariableDeclaration,
         "ReentrantLock"},
        {"a class literal at class level", inClass("Class<?> c = Order.class;"), "class", 1,
         wtUndefined, nullptr},
        {"a class literal in a block", inMethod("c = Order.class;"), "class", 1, wtUndefined,
         nullptr},
        {"( after . at class level opens no method", inClass("x.(y);"), "(", 0, wtUndefined,
         nullptr},
        {"( after static opens no method", inClass("static (x);"), "(", 0, wtUndefined, nullptr},
        {"a brace in an assignment opens a block, no property", inClass("int[] a = { 1, 2 };"),
         "{", 1, 146, nullptr},
        {"the brace of a class body is no property", inClass(""), "{", 0, wtUndefined, nullptr},
        {"the brace of a class body after an annotation line",
         "class A extends B\n@Deprecated\n{\nint f() {\n}\n}", "f", 0, 432, nullptr},
        {"a method after an annotation on its row", inClass("@Override public String f() {\n}"),
         "f", 0, 432, nullptr},
        {"a method after an annotation with arguments on its row",
         inClass("@SuppressWarnings(\"x\") void g() {\n}"), "g", 0, 432, nullptr},
        {"the words of an annotation are code of no category",
         inClass("@a.b.Mark(value = (1)) void g() {\n}"), "Mark", 0, wtUndefined, nullptr},
        {"the parentheses of an annotation's arguments open no method",
         inClass("@a.b.Mark(value = (1)) void g() {\n}"), ")", 1, wtUndefined, nullptr},
        {"the string of an annotation's arguments stays one",
         inClass("@SuppressWarnings(\"x\") void g() {\n}"), "x", 0, wtStringDelimiter, nullptr},
        {"the brace after type arguments of an interface list is no property",
         "class A<T> implements B<T>, C<T> {\nint f() {\n}\n}", "f", 0, 432, nullptr},
        {"the name before a comment and a parenthesis names the entry",
         inClass("String f /* c */ () {\n}"), "f", 0, 432, nullptr},
        {"the word before the entry name is its result type", inClass("String f() {\n}"), "String",
         0, 436, nullptr},
        {"a member named like a keyword is no keyword", inMethod("x = other.super;"), "super", 0,
         kCallTarget, nullptr},
        {"a constructed type after new is a call of its constructor, qualified as written",
         inMethod("StringBuilder sb = new java.lang.StringBuilder();"), "StringBuilder", 1,
         kCallTarget, "java.lang.StringBuilder"},
        {"the first qualifier of a constructed type is an identifier",
         inMethod("StringBuilder sb = new java.lang.StringBuilder();"), "java", 0,
         kQualifiedIdentifier, "java"},
        {"a further qualifier of a constructed type is a plain word",
         inMethod("StringBuilder sb = new java.lang.StringBuilder();"), "lang", 0, wtUndefined, ""},
        {"a local of a static initializer is declared with its type",
         inClass("static {\nLookup l = make();\nl.find();\n}\nint f() {\nreturn l.size();\n}"),
         "l", 1, kQualifiedIdentifier, "Lookup"},
        {"a local of a static initializer is unknown after it",
         inClass("static {\nLookup l = make();\nl.find();\n}\nint f() {\nreturn l.size();\n}"),
         "l", 2, kQualifiedIdentifier, "?"},
        {"a call in a static initializer is a call",
         inClass("static {\nLookup l = make();\nl.find();\n}\nint f() {\nreturn l.size();\n}"),
         "make", 0, kCallTarget, nullptr},
        {"a nested class constructed keeps its class as qualifier",
         inMethod("Object a = new Depot.Item(\"a\",\n2);"), "Item", 0, kCallTarget,
         "Depot.Item"},
        {"a declared parameter is a variable use", inMethod("x = n;"), "n", 1, wtVariableUse,
         nullptr},
        {"a word beside a comma is a variable use", inMethod("run(a, b);"), "a", 0, wtVariableUse,
         nullptr},
        {"the one argument of a call is a variable use", inMethod("run(x);"), "x", 0, wtVariableUse,
         nullptr},
        {"a cast's type starts a qualifier", inMethod("y = (Foo) x;"), "Foo", 0, 457, nullptr},
        {"the word after a cast takes its type", inMethod("y = (Foo) x;"), "x", 0,
         kQualifiedIdentifier, "Foo"},
        {"a call on a parenthesised cast is bound to the cast's type",
         inMethod("((Order) other).add(1);"), "add", 0, kCallTarget, "Order"},
        {"any other word in a block is a call", inMethod("run();"), "run", 0, kCallTarget, nullptr},
        {"a repeated qualifier: the first is plain", inMethod("self.self.run();"), "self", 0,
         wtUndefined, nullptr},
        {"a repeated qualifier: the second is the qualified identifier",
         inMethod("self.self.run();"), "self", 1, kQualifiedIdentifier, nullptr},
        {"a qualified field type", inClass("private java.util.List items;"), "items", 0,
         wtVariableDeclaration, "java.util.List"},
        {"a qualified parameter type moves to the last part",
         inClass("void g(java.util.List items) {\n}"), "List", 0, 439, "java.util.List"},
        {"the last part of an import is its include name", "import java.util.List;\n", "List", 0,
         wtIncludeName, nullptr},
    };
    expectWords(cases);
}

TEST_F(JavaScanTest, ABraceAtTheStartOfARowEndsTheStatement) {
    scan("class A\n{\nint x;\n}");
    const TWordTable* brace = word("{", 0);
    const TWordTable* type = word("int", 0);
    // `word` gives null for a word that was not found, so the test has to stop here before either
    // pointer is read.
    ASSERT_TRUE(brace && type) << dump();
    EXPECT_GT(type->StatementID, brace->StatementID);
    // A greater number alone is not enough. With the brace in statement 1000, a type numbered 1001
    // would pass the check above, but 1001 % 1000 is 1 and fails here; only a number on a full
    // thousand counts as a statement of its own.
    EXPECT_EQ(type->StatementID % 1000, 0);
}

TEST_F(JavaScanTest, ObjectsEntriesAndBaseClasses) {
    scan("package shop;\npublic class Order extends java.util.AbstractList\n{\n"
         "public java.lang.String name(int a, java.util.List b) {\n}\n"
         "enum Color { RED, GREEN(1), BLUE }\n}\ninterface Priced {\nint price();\n}");
    // Objects are listed in the order in which their declarations begin, so the nested enum comes
    // before the interface that follows the class. The assertion stops the test before an index
    // could run past the end.
    ASSERT_EQ(lang->Objects.size(), 3u) << dump();
    EXPECT_EQ(lang->Objects[0].ObjectName, "Order");
    // A qualified base is its last name, nested in the name before it.
    EXPECT_EQ(lang->Objects[0].ObjectInherits, "AbstractList");
    EXPECT_EQ(lang->Objects[0].InheritsParentName, "util");
    // An object with a base class carries the base's name as its type. One without a base carries
    // its keyword, as the enum and the interface below do, or "Class" when it is a plain class.
    EXPECT_EQ(lang->Objects[0].ObjectType, "AbstractList");
    // The object's name includes the type around it, but its entries refer to it by the short
    // name: the row expected below is `Color.GREEN`, not `Order.Color.GREEN`.
    EXPECT_EQ(lang->Objects[1].ObjectName, "Order.Color");
    EXPECT_EQ(lang->Objects[1].ObjectType, "enum");
    EXPECT_EQ(lang->Objects[2].ObjectName, "Priced");
    EXPECT_EQ(lang->Objects[2].ObjectType, "interface");
    std::vector<std::string> entries;
    for (const TEntryTable& e : lang->Entries)
        entries.push_back(e.ObjectIdentifier + "." + e.EntryName + "(" + e.ParameterTypes +
                          "):" + e.EntryResultType);
    // Of the three constants only `GREEN(1)` becomes an entry, as it alone has parentheses; it has
    // no result type, and its argument is not listed as a parameter type. Qualified parameter and
    // result types stay written out in full.
    const std::vector<std::string> expected = {"Order.name(int,java.util.List):java.lang.String",
                                               "Color.GREEN():", "Priced.price():int"};
    EXPECT_EQ(entries, expected) << dump();
}

TEST_F(JavaScanTest, ABaseClassBelongsToTheObjectThatNamesIt) {
    // The base class is checked three words later, after the next object began.
    scan("class A extends B\n{\nenum E { X }\n}");
    ASSERT_EQ(lang->Objects.size(), 2u) << dump();
    EXPECT_EQ(lang->Objects[0].ObjectInherits, "B");
    // If the base went to the newest object when it is checked, `B` would land here and `A` would
    // have none.
    EXPECT_EQ(lang->Objects[1].ObjectInherits, "");
    EXPECT_EQ(lang->Objects[1].ObjectType, "enum");
}

TEST_F(JavaScanTest, AGenericClassIsNamedWithoutItsTypeParameters) {
    scan("class Outer<K, V>\nextends Base<K> {\nint size() {\n}\n}");
    ASSERT_EQ(lang->Objects.size(), 1u) << dump();
    EXPECT_EQ(lang->Objects[0].ObjectName, "Outer");
    // The identifier has to lose the type parameters as well, since the entry below refers to its
    // class by it.
    EXPECT_EQ(lang->Objects[0].ObjectIdentifier, "Outer");
    EXPECT_EQ(lang->Objects[0].ObjectInherits, "Base");
    ASSERT_EQ(lang->Entries.size(), 1u) << dump();
    EXPECT_EQ(lang->Entries[0].EntryName, "size");
    EXPECT_EQ(lang->Entries[0].ObjectIdentifier, "Outer");
    // The word keeps the source's text.
    ASSERT_NE(word("Outer<K,V>", 0), nullptr) << dump();
}

TEST_F(JavaScanTest, AnEntryAfterThisInBracketsIsNamedAfterItsType) {
    scan("class A {\npublic String this[int i] { }\n}");
    ASSERT_EQ(lang->Entries.size(), 1u) << dump();
    // `String` serves as both name and result type; neither `this` nor the bracketed `i` is taken
    // for the name.
    EXPECT_EQ(lang->Entries[0].EntryName, "String");
    EXPECT_EQ(lang->Entries[0].EntryResultType, "String");
    EXPECT_EQ(lang->Entries[0].ObjectIdentifier, "A");
}

// The source puts each kind of nested type between two methods of the outer class, one of them
// nested two deep, so both the start and the end of every nested body matter for the rows that
// follow.
TEST_F(JavaScanTest, ATypeDeclaredInsideAnotherIsNamedAfterIt) {
    scan("package p;\npublic class Outer<E> {\nvoid a() {\n}\nstatic class First {\n"
         "void b() {\n}\nclass Deep extends java.util.AbstractList<E> {\n}\n}\n"
         "private interface Second {\nint c();\n}\nenum Kind { X }\n@interface Mark {\n}\n"
         "void d() {\n}\n}\nclass Other {\n}");
    // The columns are full name, identifier, enclosing type and icon; a type at the top level has
    // a single blank as its enclosing type. The full name reaches only one level up, so `Deep`
    // inside `First` inside `Outer` is `First.Deep`, not `Outer.First.Deep`.
    const std::vector<std::string> objects = {
        "Outer|Outer| |18",         "Outer.First|First|Outer|50",
        "First.Deep|Deep|First|50", "Outer.Second|Second|Outer|50",
        "Outer.Kind|Kind|Outer|50", "Outer.Mark|Mark|Outer|50",
        "Other|Other| |18"};
    EXPECT_EQ(objectRows(), objects) << dump();
    ASSERT_EQ(lang->Objects.size(), objects.size()) << dump();
    EXPECT_EQ(lang->Objects[1].ObjectType, "Class");
    EXPECT_EQ(lang->Objects[2].ObjectInherits, "AbstractList");
    EXPECT_EQ(lang->Objects[2].InheritsParentName, "util");
    EXPECT_EQ(lang->Objects[3].ObjectType, "interface");
    EXPECT_EQ(lang->Objects[4].ObjectType, "enum");
    EXPECT_EQ(lang->Objects[5].ObjectType, "@interface");
    // The entries of the outer class after a nested one go on with its numbers.
    const std::vector<std::string> entries = {"Outer.a 1000:1000", "First.b 2000:2000",
                                              "Second.c 4000:3000", "Outer.d 1000:4000"};
    // The first number belongs to the object and the second to the entry, both in steps of 1000.
    // `Deep` is the third object and takes 3000 although it has no entry, so `c` in `Second` shows
    // 4000:3000. `d` returns to object 1000 of `Outer`, while its entry number goes on to 4000.
    EXPECT_EQ(entryRows(), entries) << dump();
}

// A constant's body closes with a brace inside the enum. Were that brace counted as the end of the
// enum or of `Outer`, the types and methods after it would be filed under the wrong object.
TEST_F(JavaScanTest, AnEnumWhoseConstantsHaveBodiesEndsNoOuterClass) {
    struct Case {
        const char* name;
        std::string constants;
    };
    // Each text is placed directly after the opening brace of `Kind`, and the same tail follows
    // it. The cases vary whether the bodies span rows, whether the constants have arguments, and
    // whether a body is empty, as that of `SECOND(2)` is.
    const Case cases[] = {
        {"bodies", "FIRST {\nint size() {\nreturn 1;\n}\n},\nSECOND {\nint size() {\n"
                   "return 2;\n}\n};\n"},
        {"bodies on their rows", "FIRST { int size() { return 1; } },\n"
                                 "SECOND { int size() { return 2; } };\n"},
        {"arguments and bodies", "FIRST(1) {\nint size() {\nreturn 1;\n}\n},\n"
                                 "SECOND(2) {\n};\nKind(int n) {\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scan("class Outer {\nprivate static enum Kind implements Sized, Named {\n" + c.constants +
             "int size() {\nreturn 0;\n}\n}\nprivate static enum Unit {\nDAYS, WEEKS;\n}\n"
             "static class Node {\n}\nvoid after() {\n}\n}");
        const std::vector<std::string> objects = {"Outer|Outer| |18", "Outer.Kind|Kind|Outer|50",
                                                  "Outer.Unit|Unit|Outer|50",
                                                  "Outer.Node|Node|Outer|50"};
        // The constants' bodies must not appear as objects themselves, and `Unit` and `Node` must
        // still have `Outer` as their enclosing type.
        EXPECT_EQ(objectRows(), objects) << dump();
        // The body of the enum is no constant's.
        ASSERT_GE(lang->Entries.size(), 2U) << dump();
        // Counted from the end because the constants add a different number of entries in each
        // case, while the tail always closes with `size` of the enum and then `after`.
        EXPECT_EQ(lang->Entries[lang->Entries.size() - 2].EntryName, "size") << dump();
        EXPECT_EQ(lang->Entries[lang->Entries.size() - 2].ObjectIdentifier, "Kind")
            << dump();
        EXPECT_EQ(lang->Entries.back().EntryName, "after") << dump();
        EXPECT_EQ(lang->Entries.back().ObjectIdentifier, "Outer") << dump();
    }
}

// Here a body opens and closes on the row of its header, once empty and once with a field, so no
// later row is left to signal the end of the object.
TEST_F(JavaScanTest, ABodyOnTheRowOfItsHeaderEndsItsObject) {
    scan("class Outer {\nint count;\nstatic final class First extends Outer { }\n"
         "static final class Second extends Outer implements Runnable { int n; }\n"
         "void f() {\ncount = 1;\n}\n}");
    const std::vector<std::string> objects = {"Outer|Outer| |18", "Outer.First|First|Outer|50",
                                              "Outer.Second|Second|Outer|50"};
    // If the closing brace on the first header's row were missed, the second class would be nested
    // in the first and appear as `First.Second`.
    EXPECT_EQ(objectRows(), objects) << dump();
    const std::vector<std::string> entries = {"Outer.f 1000:1000"};
    EXPECT_EQ(entryRows(), entries) << dump();
    // The outer class's field is still known after the nested classes.
    const TWordTable* count = word("count", 1);
    ASSERT_NE(count, nullptr) << dump();
    // Occurrence 0 is the field's declaration and occurrence 1 the assignment in `f`. An unknown
    // word in a block is otherwise typed as a call, so a variable use here shows that the field
    // outlived both nested classes.
    EXPECT_EQ(count->WordType, wtVariableUse) << dump();
}

TEST_F(JavaScanTest, AClassOnTheRowOfItsPackageStatementIsFound) {
    struct Case {
        const char* name;
        const char* source;
    };
    // The last case is the usual layout with the package statement on its own row. All the others
    // must give exactly the same object and entry rows as it does.
    const Case cases[] = {
        {"a class after the package statement", "package p; public class Good { int f() {\n}\n}"},
        {"an import between them",
         "package p.q; import java.util.List; class Good {\nint f() {\n}\n}"},
        {"without blanks", "package p;class Good{int f(){\n}\n}"},
        {"the package statement on a row of its own", "package p;\nclass Good {\nint f() {\n}\n}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scan(c.source);
        // The package is no enclosing type: the class is plain `Good` with a blank parent, not
        // `p.Good`.
        const std::vector<std::string> objects = {"Good|Good| |18"};
        EXPECT_EQ(objectRows(), objects) << dump();
        const std::vector<std::string> entries = {"Good.f 1000:1000"};
        EXPECT_EQ(entryRows(), entries) << dump();
        // The package statement stays outside the class, in a statement of its own.
        const TWordTable* package = word("package", 0);
        const TWordTable* good = word("Good", 0);
        ASSERT_TRUE(package && good) << dump();
        // Object 0 means that the word belongs to no object.
        EXPECT_EQ(package->ObjectID, 0) << dump();
        EXPECT_EQ(package->WordType, 99022) << dump();
        EXPECT_GT(good->StatementID, package->StatementID) << dump();
    }
}

TEST_F(JavaScanTest, AnObjectWithoutTypeIsAClass) {
    scan("class Plain {\n}");
    ASSERT_EQ(lang->Objects.size(), 1u) << dump();
    // The keyword `class` is not copied as the type, unlike `enum` or `interface`; the capitalised
    // "Class" is filled in when there is no base class.
    EXPECT_EQ(lang->Objects[0].ObjectType, "Class");
    EXPECT_EQ(lang->Objects[0].Icon, 18);
}

// Joins package name, type and file name of each row and keeps the order of the table, so a
// comparison with the result checks the order of the members too.
std::vector<std::string> memberFiles(const std::vector<TPackageTable>& packages) {
    std::vector<std::string> files;
    for (const TPackageTable& p : packages)
        files.push_back(p.PackageName + "/" + p.PackageType + "/" + p.FileName);
    return files;
}

// The file holds two `name` elements. The project takes `Shop` from the outer one; the builder's
// name nested in the build command must not replace it.
const char* const kProjectFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<projectDescription>\n\t<name>Shop</name>\n"
    "\t<comment></comment>\n\t<buildSpec>\n\t\t<buildCommand>\n"
    "\t\t\t<name>org.eclipse.jdt.core.javabuilder</name>\n\t\t</buildCommand>\n"
    "\t</buildSpec>\n</projectDescription>";

// The expected order is the folder's own files sorted by name, then those of the folders below:
// `.hidden`, `sub`, `sub/deep`. `B.java` is written before `A.java` so that the order of creation
// cannot pass for the sorted one. `Notes.txt` and `Upper.JAVA` stay out, as the suffix must match
// in case.
TEST_F(JavaScanTest, AProjectGathersTheJavaFilesOfItsFolderAndBelow) {
    testsupport::TempFolder project;
    project.write("B.java", "class B {}");
    project.write("A.java", "class A {}");
    project.write("Notes.txt", "");
    project.write("Upper.JAVA", "");
    project.write("sub/deep/D.java", "");
    project.write("sub/C.java", "");
    project.write(".hidden/H.java", "");
    testsupport::TempFolder outside;
    outside.write("Far.java", "");
    // A linked folder is not entered, so `Far` must be missing from the result, whereas a linked
    // file counts under the name of its link, `Near`. The targets lie in a separate temporary
    // folder, where a walk below the project cannot meet them in any other way.
    std::filesystem::create_directory_symlink(outside.path(), project.file("linked"));
    std::filesystem::create_symlink(outside.file("Far.java"), project.file("Near.java"));

    // No `.project` is written to disk: its text is passed in directly, and the path only tells
    // which folder to search.
    scan(kProjectFile, project.file(".project"));
    const std::vector<std::string> expected = {"Shop/Project/A",    "Shop/Project/B",
                                               "Shop/Project/Near", "Shop/Project/H",
                                               "Shop/Project/C",    "Shop/Project/D"};
    // Six files give six rows, with no extra row for the project itself, and each file name has
    // lost its folder and suffix.
    EXPECT_EQ(memberFiles(lang->Packages), expected) << dump();
}

// `A.java` really exists in the folder, so a search started by a source file would find it and the
// table would not be empty.
TEST_F(JavaScanTest, ASourceFileAloneScansNoFolder) {
    testsupport::TempFolder project;
    project.write("A.java", "class A {}");
    scan("class A {\n}", project.file("A.java"));
    EXPECT_TRUE(lang->Packages.empty());
}

TEST_F(JavaScanTest, AFolderThatCannotBeListedAddsNoMembers) {
    scan(kProjectFile, "/nonexistent/folder/.project");
    // The missing folder must not make the scan fail. The project keeps a single row whose file
    // name is empty, instead of one row for each member.
    ASSERT_EQ(lang->Packages.size(), 1u) << dump();
    EXPECT_EQ(lang->Packages[0].PackageType, "Project");
    EXPECT_EQ(lang->Packages[0].FileName, "");
}

TEST_F(JavaScanTest, AFailureNamesTheOperation) {
    scan(inClass(""));
    try {
        // The scanned class has only a handful of words, so 100000 is far beyond them and the call
        // has to throw. If it returned, `FAIL` on the next line would end the test.
        lang->CheckIdentifier(100000);
        FAIL() << "no failure";
    } catch (const std::exception& e) {
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // exactly when the message begins with the class and operation; a prefix found later in
        // the text does not count.
        EXPECT_EQ(std::string(e.what()).rfind("TQZLangDef_Java.CheckIdentifier: ", 0), 0u)
            << e.what();
    }
}

TEST_F(JavaScanTest, TheFlagsStartClearedForEveryFile) {
    // The first file ends inside an assignment.
    coretests::ScanDriver driver(*lang);
    driver.start("/src/A.java");
    driver.rows("class A {\nint x = new");
    // This scan uses the same definition object that was left after `= new`. In an initializer a
    // parenthesis opens no method, so if that state carried over, `g` would be missing from the
    // entries below.
    scan("class B {\nvoid g() {\n}\n}", "/src/B.java");
    ASSERT_EQ(lang->Entries.size(), 1u) << dump();
    EXPECT_EQ(lang->Entries[0].EntryName, "g");
}

TEST_F(JavaScanTest, TheEndOfAnEmbeddedBlockEndsTypeArguments) {
    coretests::ScanDriver driver(*lang);
    driver.start("/src/page.jsp");
    lang->ReturnMarker = "%>";
    lang->ReturnLanguage = "Web";
    // In `a<b` without blanks the `<` opens type arguments, and the first `>` after it is the one
    // in the return marker. Unless the marker ends the arguments, it would be swallowed into one
    // long word and the `%>` looked up below would not exist.
    driver.rows("int a = 1;\nif (a<b) { %>");
    const TWordTable* end = word("%>", 0);
    ASSERT_NE(end, nullptr) << dump();
    EXPECT_EQ(end->WordType, kEmbeddedEnd);
    ASSERT_FALSE(driver.newLanguages.empty());
    // Reaching the marker hands the scan back to the language set as `ReturnLanguage`. The check
    // before this one is needed because `back` must not be called on an empty list.
    EXPECT_EQ(driver.newLanguages.back(), "Web");
}

} // namespace
