// Label and section references of the procedural languages: a COBOL call of a
// paragraph right after its section header, a COBOL call through a variable
// holding the program name, and the calls and jumps of language -55.

#include "ResolveFixture.h"

namespace resolvetests {
namespace {

constexpr std::int32_t kCall = 100002;
constexpr std::int32_t kJump = 100005;
constexpr std::int32_t kLabel = 446;
constexpr std::int32_t kSectionName = 431;
constexpr std::int32_t kComment = 402;
constexpr std::int32_t kCobol = 20520;

class LabelTest : public ResolveTest {
protected:
    void SetUp() override {
        ResolveTest::SetUp();
        prog = addFile("/cobol", "Prog.cbl");
        add(Obj().file(prog).identifier("PROG"));
        add(Ent().file(prog).entry(1000).name("MAIN-PARA").objectIdentifier("PROG"));
    }
    // A section S in entry Entry: its header, then the words Between, then label P.
    void section(std::int32_t entry, const std::string& s, const std::string& p,
                 const std::vector<std::pair<std::string, std::int32_t>>& between) {
        add(Ent().file(prog).entry(entry).name(s).objectIdentifier("PROG"));
        add(Wrd().file(prog).entry(entry).statement(1000).word(1000).text(s).type(kSectionName));
        add(Wrd().file(prog).entry(entry).statement(1000).word(2000).text("SECTION"));
        add(Wrd().file(prog).entry(entry).statement(1000).word(3000).text("."));
        std::int32_t statement = 2000;
        for (const auto& [text, type] : between)
            add(Wrd()
                    .file(prog)
                    .entry(entry)
                    .statement(statement++)
                    .word(1000)
                    .text(text)
                    .type(type));
        add(Wrd().file(prog).entry(entry).statement(9000).word(1000).text(p).type(kLabel));
    }
    std::int32_t prog = 0;
};

TEST_P(LabelTest, ACobolCallOfALabelRightAfterItsSectionHeaderCallsTheSection) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::int32_t>> between;
        bool resolved;
    };
    const Case cases[] = {
        {"nothing between", {}, true},
        {"comments between", {{"NOTE", kComment}, {"MORE", kComment}}, true},
        {"a statement between", {{"MOVE", 0}}, false},
    };
    std::int32_t entry = 2000;
    std::int32_t statement = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->Delete(db->GetTable("QZDEPENDENCIES"), "QZFileID > 0", false);
        db->Delete(db->GetTable("QZWORD"), "QZEntryID = 1000", false);
        const std::string label = "P" + std::to_string(entry);
        section(entry, "S" + std::to_string(entry), label, c.between);
        add(Wrd().file(prog).statement(statement).text(label).type(kCall));
        resolve(prog, context(kCobol));
        if (c.resolved)
            EXPECT_EQ(targets(), (decltype(targets()){{prog, 1000, entry}}));
        else
            EXPECT_TRUE(targets().empty());
        entry += 1000;
        statement += 1000;
    }
}

TEST_P(LabelTest, ACobolCallThroughAVariableCallsTheProgramItsDeclarationNames) {
    const std::int32_t sub = addFile("/cobol", "Subpgm.cbl");
    add(Obj().file(sub).identifier("SUBPGM"));
    add(Ent().file(sub).name("SUBPGM").objectIdentifier("SUBPGM"));
    // 01 PGMVAR PIC X(8) VALUE 'SUBPGM': the quote itself is passed over.
    for (const auto& [word, text, type] :
         std::vector<std::tuple<std::int32_t, std::string, std::int32_t>>{{1000, "PGMVAR", 437},
                                                                          {2000, "VALUE", 0},
                                                                          {3000, "'", 400},
                                                                          {4000, "SUBPGM", 400},
                                                                          {5000, "'", 400}})
        add(Wrd().file(prog).entry(0).statement(5000).word(word).text(text).type(type));
    add(Wrd().file(prog).statement(8000).text("PGMVAR").type(kCall));

    // Without the file in the reference scope the declaration is not seen.
    resolve(prog, context(kCobol));
    EXPECT_TRUE(targets().empty());

    engine::FileContext scoped = context(kCobol);
    scoped.UnknownIdentifierMark = true; // the file's main object PROG is in scope
    resolve(prog, scoped);
    EXPECT_EQ(targets(), (decltype(targets()){{sub, 1000, 1000}}));
}

TEST_P(LabelTest, CallsAndJumpsOfLanguageMinus55) {
    // L1 is a label in entry 2000 and a section name in entry 3000; E1 an entry
    // of the calling object and a label; L2 only a label.
    add(Ent().file(prog).entry(2000).name("E1").objectIdentifier("PROG"));
    add(Wrd().file(prog).entry(3000).statement(1000).word(1000).text("L1").type(kSectionName));
    add(Wrd().file(prog).entry(2000).statement(2000).word(1000).text("L1").type(kLabel));
    add(Wrd().file(prog).entry(2000).statement(3000).word(1000).text("E1").type(kLabel));
    add(Wrd().file(prog).entry(4000).statement(4000).word(2000).text("L2").type(kLabel));
    add(Wrd().file(prog).statement(6000).text("L1").type(kCall));
    add(Wrd().file(prog).statement(7000).text("E1").type(kJump));
    add(Wrd().file(prog).statement(8000).text("L2").type(kJump));
    resolve(prog, context(-55));
    const std::vector<engine::DependencyRow> rows = dependencies();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(toDep(rows[0]), (Dep{prog, 1000, 2000, 2000, 1000, 0,  0,  10, 11,     12,
                                   prog, 1000, 1000, 6000, 1000, 10, 11, 12, 100020, 0}));
    EXPECT_EQ(toDep(rows[1]), (Dep{prog, 1000, 2000, 0,    0,    0,  0,  10, 11,    12,
                                   prog, 1000, 1000, 7000, 1000, 10, 11, 12, kJump, 0}));
    EXPECT_EQ(toDep(rows[2]), (Dep{prog, 1000, 4000, 4000, 2000, 0,  0,  10, 11,    12,
                                   prog, 1000, 1000, 8000, 1000, 10, 11, 12, kJump, 0}));
}

INSTANTIATE_TEST_SUITE_P(Backends, LabelTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace resolvetests
