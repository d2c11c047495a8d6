// How a reference word's called name and qualifier are formed, and the
// candidates its qualifier opens.

#include "ResolveFixture.h"

#include <fstream>
#include <sstream>

namespace resolvetests {
namespace {

// Builds small sets of object, entry and word rows, resolves one calling file and checks which
// targets its reference words reach. The fixture supplies two files and the calling object MAIN;
// each test adds the rows that make a name ambiguous or incomplete and sets the context options
// that decide how it is read. Most outcomes are read back through targets() as file, object and
// entry, where entry 0 means the object as a whole. The candidate test reads the debug log
// instead, because it checks what was considered and not only what was chosen.
constexpr std::int32_t kObjectReference = 100001;
constexpr std::int32_t kCall = 100002;
constexpr std::int32_t kQualifiedIdentifier = 100003;
constexpr std::int32_t kVariableIdentifier = 100004;

class NamesTest : public ResolveTest {
protected:
    void SetUp() override {
        ResolveTest::SetUp();
        // The order fixes the file numbers: main becomes 1 and lib 2, and the candidate test
        // relies on that in its delete condition and its expected log lines.
        main = addFile("/src", "Main.tst");
        lib = addFile("/lib", "Lib.tst");
        add(Obj().file(main).identifier("MAIN"));
    }
    // A file that cannot be opened gives an empty string, which then shows up as a missing header
    // line in the test.
    std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::int32_t main = 0;
    std::int32_t lib = 0;
};

TEST_P(NamesTest, AnIdentifierNamesItsObjectWithANamespaceOrWithATrailingDot) {
    const std::int32_t other = addFile("/other", "Other.tst");
    // NS.CLASSX has to pick this object over the CLASSX of another namespace, and "A." has to pick
    // object 2000, whose identifier has the dot, over the plain A in 3000.
    add(Obj().file(lib).identifier("CLASSX").ns("NS"));
    add(Obj().file(other).identifier("CLASSX").ns("ELSEWHERE"));
    add(Obj().file(lib).object(2000).identifier("A."));
    add(Obj().file(lib).object(3000).identifier("A"));
    add(Wrd()
            .file(main)
            .statement(1000)
            .text("Y")
            .type(kQualifiedIdentifier)
            .identifier("NS.CLASSX"));
    add(Wrd().file(main).statement(2000).text("A.").type(kQualifiedIdentifier));
    resolve(main, context(20000));
    EXPECT_EQ(targets(), (decltype(targets()){{lib, 1000, 0}, {lib, 2000, 0}}));
}

TEST_P(NamesTest, WithoutQualifiedCallsAQualifiedIdentifierNeedsAnObjectOfThatName) {
    // Qualifier and word are joined to REC.FIELD, which exists as object 2000. The second word
    // gives REC.OTHER, for which there is no object, so it leaves no row.
    add(Obj().file(main).object(2000).identifier("REC.FIELD").name("REC.FIELD"));
    add(Wrd().file(main).statement(1000).text("FIELD").type(kVariableIdentifier).identifier("REC"));
    add(Wrd().file(main).statement(2000).text("OTHER").type(kVariableIdentifier).identifier("REC"));
    resolve(main, context(20000));
    EXPECT_EQ(targets(), (decltype(targets()){{main, 2000, 0}}));
}

TEST_P(NamesTest, AFieldAndAFunctionOfTheQualifierTypeAreBothCandidates) {
    struct Case {
        const char* what;
        std::string resultType;
        std::string listing; // the candidate lines of the word TOTAL
    };
    // A candidate ends in file;object;entry and a last number, so 2;1000;0;1000 is the field
    // declared outside any entry and 2;1000;2000;0 the function in entry 2000. The closing
    // PossibleTarget pins the end of the list: an additional candidate would fail the comparison.
    const Case cases[] = {
        {"a function with a result", "INT",
         ": INT. 2;1000;0;1000\n: CUSTOMER.TOTAL 2;1000;2000;0\nPossibleTarget"},
        // An entry of the name without a result: no entry and no base-class search.
        {"a procedure", "", ": INT. 2;1000;0;1000\nPossibleTarget"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the objects of lib are removed, because MAIN comes from SetUp and is needed in both
        // cases.
        db->Delete(db->GetTable("QZOBJECT"), "QZFileID = 2", false);
        db->Delete(db->GetTable("QZENTRY"), "QZFileID > 0", false);
        db->Delete(db->GetTable("QZWORD"), "QZFileID > 0", false);
        add(Obj().file(lib).identifier("CUSTOMER").inherits("BASE"));
        add(Obj().file(lib).object(3000).identifier("BASE"));
        add(Ent()
                .file(lib)
                .entry(2000)
                .name("TOTAL")
                .objectIdentifier("CUSTOMER")
                .resultType(c.resultType));
        // BASE has a TOTAL with a result in both cases. Its absence from the second listing shows
        // that a procedure in CUSTOMER also ends the search there.
        add(Ent()
                .file(lib)
                .object(3000)
                .entry(1000)
                .name("TOTAL")
                .objectIdentifier("BASE")
                .resultType("INT"));
        add(Wrd().file(lib).entry(0).text("TOTAL").type(437).identifier("INT"));
        // X is declared with type CUSTOMER, which is how the word TOTAL after it in statement 2000
        // gets CUSTOMER as its qualifier.
        add(Wrd().file(main).entry(0).text("X").type(437).identifier("CUSTOMER"));
        add(Wrd().file(main).statement(2000).word(1000).text("X").type(kVariableIdentifier));
        add(Wrd()
                .file(main)
                .statement(2000)
                .word(3000)
                .text("TOTAL")
                .type(kVariableIdentifier)
                .identifier("'"));
        engine::FileContext q = context(39998);
        q.QualifiedCalls = true;
        // A log of its own for each case keeps the second from finding the header line of the
        // first.
        const std::string log = debugOn(std::string(c.what) + ".txt");
        resolve(main, q);
        const std::string text = read(log);
        const std::string head = "TargetFile/ObjectID: 2;1000:.CUSTOMER.TOTAL\n";
        const std::size_t at = text.find(head);
        // Must stop the test, since the offset below means nothing when the header was not found.
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_EQ(text.substr(at + head.size(), c.listing.size()), c.listing) << text;
    }
}

TEST_P(NamesTest, ANaturalDataWordWithoutTableTakesTheViewOfItsDeclaration) {
    add(Obj().file(lib).object(2000).identifier("EMPLOYEES").icon(20).language(10001));
    // The view variable is declared in the calling file, which is in scope through
    // its main object.
    add(Wrd().file(main).entry(0).text("EMP").type(437).identifier("EMPLOYEES"));
    add(Wrd().file(main).statement(2000).text("EMP").type(100007).identifier("'").language(20550));
    // NOVIEW has no declaration to take a view from, so only EMP yields a row.
    add(Wrd().file(main).statement(3000).text("NOVIEW").type(100007).identifier("'").language(
        20550));
    engine::FileContext natural = context(20550);
    natural.UnknownIdentifierMark = true;
    resolve(main, natural);
    EXPECT_EQ(targets(), (decltype(targets()){{lib, 2000, 0}}));
}

TEST_P(NamesTest, AnIncludedMemberIsCalledByTheNameOfItsIncludeUnit) {
    add(Obj().file(lib).identifier("COPYBOOK"));
    add(Ent().file(lib).name("~COPYBOOK").objectIdentifier("COPYBOOK"));
    add(Wrd().file(main).text("~INC").type(kCall).identifier("COPYBOOK"));
    // The same rows are resolved twice and only LoadIncludedFiles differs. With it, the call is
    // looked up as "~" plus its qualifier, ~COPYBOOK, and no longer as ~INC.
    resolve(main, context(20000));
    EXPECT_TRUE(targets().empty());
    engine::FileContext included = context(20000);
    included.LoadIncludedFiles = true;
    resolve(main, included);
    EXPECT_EQ(targets(), (decltype(targets()){{lib, 1000, 1000}}));
}

TEST_P(NamesTest, ObjectsOfTheCallingObjectsScopeAreSeenBeforeAnyOther) {
    // Two objects UTIL: one in an included file, one far away in a closer folder.
    const std::int32_t util = addFile("/copy", "UTIL.CPY");
    const std::int32_t near = addFile("/src", "Near.tst");
    add(Obj().file(util).identifier("UTIL"));
    add(Obj().file(near).identifier("UTIL"));
    // This include word brings UTIL.CPY into scope. Near.tst shares the folder of main, so a
    // choice by folder alone would give the other UTIL.
    add(Wrd().file(main).entry(0).text("UTIL").type(403));
    add(Wrd().file(main).text("UTIL").type(kObjectReference));
    engine::FileContext c = context(20000);
    c.UnknownIdentifierMark = true;
    resolve(main, c);
    EXPECT_EQ(targets(), (decltype(targets()){{util, 1000, 0}}));
}

// The parameter doubles as the test name suffix, so a further backend name may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, NamesTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace resolvetests
