// The reference scope of a file and of its calling objects, identifier words and
// the qualified names they open, and the type-use rows of a calling object.

#include "ResolveFixture.h"

#include <fstream>
#include <sstream>

namespace resolvetests {
namespace {

// Checks which objects a calling object can see and which dependency rows its identifier words
// produce. The first tests turn on the debug log, resolve a file and compare the scope that
// scopeLines() reads from it, element by element and in order. The later ones compare complete
// dependency rows, or targets, and in places the identifier stored back on a word. File numbers
// follow the order of the addFile calls, and the expected scope lines spell them out, so those
// calls cannot be reordered freely.
constexpr std::int32_t kObjectReference = 100001;
constexpr std::int32_t kCall = 100002;
constexpr std::int32_t kVariableIdentifier = 100004;

class ScopeTest : public ResolveTest {
protected:
    // The elements of the reference scope as the debug lines list them
    // ("file;object:FileLevel:Inherited"), for the last calling object met.
    std::vector<std::string> scopeLines(const std::string& path) {
        std::ifstream in(path);
        std::string line;
        std::vector<std::string> lines;
        const std::string marker = "\tFileDepCheckedFROM_References\t";
        // Matching lines are gathered in log order, without being told apart by calling object, so
        // the scope tests give the resolved file a single reference word.
        while (std::getline(in, line)) {
            const std::size_t at = line.find(marker);
            if (at == std::string::npos)
                continue;
            const std::string rest = line.substr(at + marker.size());
            // Drops the field between the marker and the element, leaving for example
            // "3;2000:-1:0". With no further tab, find returns npos, and npos + 1 wraps to 0, so
            // the whole rest is kept.
            lines.push_back(rest.substr(rest.find('\t') + 1));
        }
        return lines;
    }
};

TEST_P(ScopeTest, IncludeWordsBringTheObjectsOfTheFilesTheyName) {
    const std::int32_t main = addFile("/src", "Main.cbl");
    const std::int32_t util = addFile("/copy", "UTIL");
    // UTIL is expected to match this name as well as the bare UTIL of file 2: letter case and
    // extension do not count. UTILITY.CPY only begins with it and stays out.
    const std::int32_t cpy = addFile("/copy", "util.cpy");
    const std::int32_t other = addFile("/copy", "UTILITY.CPY");
    const std::int32_t wild = addFile("/copy", "UTXL.CPY");
    add(Obj().file(main).identifier("MAIN"));
    add(Obj().file(util).identifier("UTIL1"));
    add(Obj().file(cpy).identifier("UTIL2"));
    // A second object in the included file, to show that the file brings in all its objects and
    // not just the first.
    add(Obj().file(cpy).object(2000).identifier("UTIL3"));
    add(Obj().file(other).identifier("UTILITY"));
    add(Obj().file(wild).identifier("UTXL"));
    add(Wrd().file(main).entry(0).text("UTIL").type(403));
    // "_" in a name is no wildcard.
    add(Wrd().file(main).entry(0).word(2000).text("UT_L").type(403));
    // X names nothing. It is there as the reference whose calling object, MAIN, gets a scope.
    add(Wrd().file(main).statement(2000).text("X").type(kCall));
    engine::FileContext c = context(20000);
    c.UnknownIdentifierMark = true;
    const std::string log = debugOn();
    resolve(main, c);
    // The file's own object comes first, then file 2 and the two objects of file 3. Files 4 and 5
    // must not appear.
    EXPECT_EQ(scopeLines(log), (std::vector<std::string>{"1;1000:-1:0", "2;1000:-1:0",
                                                         "3;1000:-1:0", "3;2000:-1:0"}));
}

TEST_P(ScopeTest, ADesignerPartIsTheOnlyElementOfACSharpFile) {
    const std::int32_t form = addFile("/src", "Form1.cs");
    const std::int32_t designer = addFile("/src", "Form1.Designer.cs");
    add(Obj().file(form).identifier("FORM1").language(30360));
    add(Obj().file(designer).identifier("FORM1.DESIGNER").language(30360));
    add(Wrd().file(form).text("X").type(kCall));
    const std::string log = debugOn();
    resolve(form, context(30360));
    // The file's own FORM1 (1;1000) is not listed, because this context does not set
    // UnknownIdentifierMark as the include test does.
    EXPECT_EQ(scopeLines(log), (std::vector<std::string>{"2;1000:-1:0"}));
}

TEST_P(ScopeTest, EnclosingObjectsAndBaseClassesFollowTheFilePart) {
    struct Case {
        const char* what;
        bool cycle;
        std::vector<std::string> scope;
    };
    // The calling object is INNER, 1;3000. Enclosing objects come first, from the inside out, with
    // Inherited 0; base classes follow, nearest first, with -1.
    const Case cases[] = {
        // INNER in MIDDLE in OUTER; INNER inherits BASE1, which inherits BASE2.
        {"a chain", false, {"1;2000:0:0", "1;1000:0:0", "2;1000:0:-1", "2;2000:0:-1"}},
        // MIDDLE names INNER as its enclosing object, BASE2 inherits BASE1 again.
        {"cycles", true, {"1;2000:0:0", "1;3000:0:0", "2;1000:0:-1", "2;2000:0:-1"}},
    };
    // Added once, outside the loop: the cases delete only objects and words and go on using the
    // file numbers 1 and 2.
    addFile("/src", "Outer.java");
    addFile("/src", "Bases.java");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->Delete(db->GetTable("QZOBJECT"), "QZFileID > 0", false);
        db->Delete(db->GetTable("QZWORD"), "QZFileID > 0", false);
        add(Obj().file(1).object(1000).identifier("OUTER").icon(1));
        add(Obj().file(1).object(2000).identifier("MIDDLE").icon(50).subParent(c.cycle ? "INNER"
                                                                                       : "OUTER"));
        add(Obj().file(1).object(3000).identifier("INNER").icon(50).subParent("MIDDLE").inherits(
            "BASE1"));
        add(Obj().file(2).object(1000).identifier("BASE1").inherits("BASE2"));
        add(Obj().file(2).object(2000).identifier("BASE2").inherits(c.cycle ? "BASE1" : ""));
        add(Wrd().file(1).object(3000).text("X").type(kCall));
        engine::FileContext java = context(39998);
        java.ObjectInheritance = true;
        // A separate log for each case, since scopeLines() would also collect lines left by the
        // case before.
        const std::string log = debugOn(std::string(c.what) + ".txt");
        resolve(1, java);
        EXPECT_EQ(scopeLines(log), c.scope);
    }
}

TEST_P(ScopeTest, AnIdentifierOpensTheQualifiedNameThatFollowsIt) {
    // X.TOTAL: X is a field of type CUSTOMER of the calling object.
    const std::int32_t main = addFile("/src", "Main.tst");
    const std::int32_t customer = addFile("/src", "Customer.tst");
    add(Obj().file(main).identifier("MAIN"));
    add(Obj().file(customer).identifier("CUSTOMER"));
    add(Ent().file(customer).entry(2000).name("TOTAL").objectIdentifier("CUSTOMER"));
    add(Wrd().file(main).entry(0).statement(1000).text("X").type(437).identifier("CUSTOMER"));
    add(Wrd().file(main).statement(2000).word(1000).text("X").type(kVariableIdentifier));
    add(Wrd().file(main).statement(2000).word(2000).text("."));
    // The identifier "'" holds no qualifier yet. The run has to work it out from X, whose
    // declaration gives CUSTOMER.
    add(Wrd().file(main).statement(2000).word(3000).text("TOTAL").type(kCall).identifier("'"));
    engine::FileContext c = context(39998);
    c.QualifiedCalls = true;
    resolve(main, c);
    const std::vector<engine::DependencyRow> rows = dependencies();
    ASSERT_EQ(rows.size(), 2u);
    // Row for X itself: a use of the object CUSTOMER as a whole, hence entry, statement and word 0
    // on the target side. The second row is the call of its entry 2000.
    EXPECT_EQ(toDep(rows[0]), (Dep{customer,
                                   1000,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   20,
                                   21,
                                   22,
                                   main,
                                   1000,
                                   1000,
                                   2000,
                                   1000,
                                   10,
                                   11,
                                   12,
                                   kVariableIdentifier,
                                   0}));
    EXPECT_EQ(toDep(rows[1]), (Dep{customer, 1000, 2000, 0,    0,    0,  0,  20, 21,    22,
                                   main,     1000, 1000, 2000, 3000, 10, 11, 12, kCall, 0}));
    // The qualifier that was found is written back to the word in place of "'".
    EXPECT_EQ(identifierOf(main, 2000, 3000), "CUSTOMER");
}

TEST_P(ScopeTest, InheritedAndSelfAreKnownInAnyLetterCase) {
    // A base-class call: INHERITED.SAVE reaches the base's SAVE only.
    const std::int32_t main = addFile("/src", "Child.tst");
    add(Obj().file(main).identifier("CHILD").inherits("PARENT"));
    add(Obj().file(main).object(2000).identifier("PARENT"));
    add(Ent().file(main).entry(1000).name("SAVE").objectIdentifier("CHILD"));
    // Both SAVE entries have number 1000, so only the object number, 2000 for PARENT and 1000 for
    // CHILD, shows which one a call reached.
    add(Ent().file(main).object(2000).entry(1000).name("SAVE").objectIdentifier("PARENT"));
    add(Wrd().file(main).text("SAVE").type(kCall).identifier("INHERITED"));
    // CHILD has a SAVE of its own, so Self must stop there and not go on to the base.
    add(Wrd().file(main).statement(2000).text("SAVE").type(kCall).identifier("Self"));
    add(Wrd().file(main).statement(2000).word(2000).text("(").level(3));
    add(Wrd().file(main).statement(2000).word(3000).text(")").level(3));
    engine::FileContext c = context(39998);
    c.QualifiedCalls = true;
    c.ObjectInheritance = true;
    resolve(main, c);
    EXPECT_EQ(targets(), (decltype(targets()){{main, 2000, 1000}, {main, 1000, 1000}}));
    // The base-class call keeps its identifier.
    EXPECT_EQ(identifierOf(main, 1000, 1000), "INHERITED");
}

TEST_P(ScopeTest, AnIdentifierWordRecordsTheUseOfTheWholeObject) {
    const std::int32_t main = addFile("/src", "Main.tst");
    const std::int32_t lib = addFile("/lib", "Lib.tst");
    add(Obj().file(main).identifier("MAIN"));
    // An interface object stands for the class that implements it.
    add(Obj().file(lib).identifier("IREPORT").name("REPORTIMPL").icon(-1));
    add(Obj().file(lib).object(2000).identifier("REPORTIMPL"));
    add(Obj().file(lib).object(3000).identifier("PRINTER"));
    // An entry with the same name as its object. The reference must still be recorded on the
    // object, with entry 0, and not on this entry 1000.
    add(Ent().file(lib).object(3000).entry(1000).name("PRINTER").objectIdentifier("PRINTER"));
    add(Wrd().file(main).statement(1000).text("IREPORT").type(kObjectReference));
    add(Wrd().file(main).statement(2000).text("PRINTER").type(kObjectReference));
    // Matches no object, so the three words give only two rows.
    add(Wrd().file(main).statement(3000).text("NOTHING").type(kObjectReference));
    resolve(main, context(20000));
    const std::vector<engine::DependencyRow> rows = dependencies();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(toDep(rows[0]), (Dep{lib,
                                   2000,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   20,
                                   21,
                                   22,
                                   main,
                                   1000,
                                   1000,
                                   1000,
                                   1000,
                                   10,
                                   11,
                                   12,
                                   kObjectReference,
                                   0}));
    EXPECT_EQ(toDep(rows[1]), (Dep{lib,
                                   3000,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   20,
                                   21,
                                   22,
                                   main,
                                   1000,
                                   1000,
                                   2000,
                                   1000,
                                   10,
                                   11,
                                   12,
                                   kObjectReference,
                                   0}));
}

TEST_P(ScopeTest, ATypeUseIsWrittenOncePerDeclarationAndCallingObject) {
    const std::int32_t customer = addFile("/src", "Customer.tst");
    const std::int32_t user = addFile("/src", "User.tst");
    add(Obj().file(customer).identifier("CUSTOMER"));
    add(Obj().file(user).identifier("USER"));
    // Two declarations of type CUSTOMER in USER; the file is included twice.
    add(Wrd().file(user).entry(0).statement(1000).text("C1").type(437).identifier("CUSTOMER"));
    add(Wrd().file(user).entry(1000).statement(2000).text("C2").type(437).identifier("CUSTOMER"));
    // Resolving customer has to reach the declarations in User.tst, and these include words bring
    // that file into its scope. Naming it twice must not double the rows.
    add(Wrd().file(customer).entry(0).statement(1000).word(1000).text("USER").type(403));
    add(Wrd().file(customer).entry(0).statement(1000).word(2000).text("USER").type(403));
    add(Wrd().file(customer).statement(2000).text("X").type(kCall));
    engine::FileContext c = context(39998);
    c.QualifiedCalls = true;
    c.UnknownIdentifierMark = true;
    // The second run works on the rows the first one left, so it also shows that resolving again
    // replaces or keeps them instead of adding two more.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // The file resolved is the one that declares the type, yet the rows wanted start in user:
        // they record who uses CUSTOMER, which is why they are selected by QZFromFileID.
        resolve(customer, c);
        const std::vector<engine::DependencyRow> rows =
            dependencies("QZFromFileID = " + std::to_string(user));
        ASSERT_EQ(rows.size(), 2u);
        // C1 is declared outside any entry, so its caller entry is 0, while C2 below keeps its
        // entry 1000. Both rows carry type kCall, the type of the reference word X, and not the
        // 437 of the declarations.
        EXPECT_EQ(toDep(rows[0]), (Dep{customer, 1000, 0, 0,    0,    0,  0,  10, 11,    12,
                                       user,     1000, 0, 1000, 1000, 10, 11, 12, kCall, 0}));
        EXPECT_EQ(toDep(rows[1]), (Dep{customer, 1000, 0,    0,    0,    0,  0,  10, 11,    12,
                                       user,     1000, 1000, 2000, 1000, 10, 11, 12, kCall, 0}));
    }
}

// Without this instantiation the TEST_P bodies above would not run at all; with it each runs once
// for each backend.
INSTANTIATE_TEST_SUITE_P(Backends, ScopeTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace resolvetests
