// Data words: the table a data word uses, chosen by the schema the calling
// object used last or named in front of it, and the calls to the entries that
// an operation word ties to the table.

#include "ResolveFixture.h"

namespace resolvetests {
namespace {

constexpr std::int32_t kInsert = 100006;
constexpr std::int32_t kSelect = 100007;
constexpr std::int32_t kTableIdentifier = 100999;
constexpr std::int32_t kDatabase = 10001;

class DataTest : public ResolveTest {
protected:
    void SetUp() override {
        ResolveTest::SetUp();
        caller = addFile("/src", "Orders.tst");
        schema = addFile("/db", "Schema.sql");
        add(Obj().file(caller).identifier("ORDERSPGM"));
        add(Obj().file(schema).object(1000).identifier("ORDERS").icon(20).ns("HR").language(
            kDatabase));
        add(Obj().file(schema).object(2000).identifier("ORDERS").icon(20).ns("SALES").language(
            kDatabase));
        add(Obj()
                .file(schema)
                .object(3000)
                .identifier("CUSTOMERS")
                .icon(20)
                .ns("SALES")
                .language(kDatabase));
    }
    std::int32_t caller = 0;
    std::int32_t schema = 0;
};

TEST_P(DataTest, OfTwoTablesOfOneNameTheOneOfTheCurrentSchemaIsTaken) {
    // SALES.CUSTOMERS first: the schema is named in front of the word.
    add(Wrd().file(caller).statement(1000).word(1000).text("SALES"));
    add(Wrd().file(caller).statement(1000).word(2000).text("."));
    add(Wrd().file(caller).statement(1000).word(3000).text("CUSTOMERS").type(kSelect));
    // Then ORDERS without a schema, in the same calling object.
    add(Wrd().file(caller).statement(2000).word(1000).text("ORDERS").type(kSelect));
    resolve(caller, context(20000));
    const std::vector<engine::DependencyRow> rows = dependencies();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(toDep(rows[0]), (Dep{schema, 3000, 0,    0,    0,    0,  0,  20, 21,      22,
                                   caller, 1000, 1000, 1000, 3000, 10, 11, 12, kSelect, 0}));
    EXPECT_EQ(toDep(rows[1]), (Dep{schema, 2000, 0,    0,    0,    0,  0,  20, 21,      22,
                                   caller, 1000, 1000, 2000, 1000, 10, 11, 12, kSelect, 0}));
    EXPECT_EQ(engine->CurrentSchema, "SALES");
}

TEST_P(DataTest, ASchemaInFrontChoosesItsTableAndTheSchemaIsForgottenWithTheObject) {
    add(Obj().file(caller).object(2000).identifier("OTHERPGM"));
    add(Wrd().file(caller).statement(1000).word(1000).text("HR"));
    add(Wrd().file(caller).statement(1000).word(2000).text("."));
    add(Wrd().file(caller).statement(1000).word(3000).text("ORDERS").type(kSelect));
    // A new calling object: no schema known, and both tables have one.
    add(Wrd().file(caller).object(2000).statement(2000).word(1000).text("ORDERS").type(kSelect));
    resolve(caller, context(20000));
    EXPECT_EQ(targets(), (decltype(targets()){{schema, 1000, 0}}));
}

TEST_P(DataTest, AQualifiedDataWordTakesTheQualifierAsItsTable) {
    // The scanner stores the table in the identifier: the word itself is the verb.
    add(Wrd().file(caller).statement(1000).word(1000).text("SALES"));
    add(Wrd().file(caller).statement(1000).word(2000).text("."));
    add(Wrd()
            .file(caller)
            .statement(1000)
            .word(3000)
            .text("FROM")
            .type(kTableIdentifier)
            .identifier("ORDERS"));
    resolve(caller, context(20000));
    EXPECT_EQ(targets(), (decltype(targets()){{schema, 2000, 0}}));
}

TEST_P(DataTest, AnInsertWithTwoOperationWordsGivesThreeRows) {
    const std::int32_t tables = addFile("/db", "Tables.sql");
    add(Obj().file(tables).identifier("INVOICES").icon(20).language(kDatabase));
    // Two entries tie themselves to INVOICES for inserts (455), one for selects.
    const std::int32_t handlers = addFile("/db", "Handlers.sql");
    add(Obj().file(handlers).identifier("HANDLERS"));
    add(Wrd().file(handlers).entry(1000).text("INVOICES").type(455));
    add(Wrd().file(handlers).entry(2000).text("INVOICES").type(455));
    add(Wrd().file(handlers).entry(3000).text("INVOICES").type(453));
    add(Wrd().file(caller).text("INVOICES").type(kInsert));
    resolve(caller, context(20000));
    const std::vector<engine::DependencyRow> rows = dependencies();
    ASSERT_EQ(rows.size(), 3u);
    const std::int32_t s = systemOf(tables);
    EXPECT_EQ(toDep(rows[0]), (Dep{tables, 1000, 0,    0,    0,    0,  0,  s,  s + 1,   s + 2,
                                   caller, 1000, 1000, 1000, 1000, 10, 11, 12, kInsert, 0}));
    EXPECT_EQ(toDep(rows[1]), (Dep{handlers, 1000, 1000, 0,    0,    0,  0,  s,  s + 1,  s + 2,
                                   caller,   1000, 1000, 1000, 1000, 10, 11, 12, 100002, 0}));
    EXPECT_EQ(toDep(rows[2]), (Dep{handlers, 1000, 2000, 0,    0,    0,  0,  s,  s + 1,  s + 2,
                                   caller,   1000, 1000, 1000, 1000, 10, 11, 12, 100002, 0}));
}

TEST_P(DataTest, ADataWordWithoutATableWritesNothing) {
    add(Wrd().file(caller).text("NOSUCHTABLE").type(kSelect));
    add(Wrd().file(caller).word(2000).text("'").type(kSelect));
    resolve(caller, context(20000));
    EXPECT_TRUE(dependencies().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, DataTest, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace resolvetests
