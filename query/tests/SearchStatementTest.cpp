// The search statement on real source databases (a SQLite file and a database
// of the private PostgreSQL server): the exact lines each where clause gives,
// and the candidate words those lines find.

#include <query/QueryHandles.h>
#include <query/SearchStatement.h>

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZWhereClause.h>

#include <platform/ClassRegistry.h>
#include <platform/Exception.h>
#include <platform/Package.h>
#include <platform/StringList.h>

#include <tests/support/PostgresEnvironment.h>
#include <tests/support/PostgresServer.h>
#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <QObject>

#include <memory>
#include <string>
#include <vector>

namespace {

// The initializer registers the environment during static initialization, so it is in place before
// the test runner starts. GoogleTest takes ownership of the object, which is why the plain new has
// no matching delete. The pointer itself is not read again, hence maybe_unused.
[[maybe_unused]] ::testing::Environment* const kPostgresEnvironment =
    ::testing::AddGlobalTestEnvironment(new testsupport::PostgresEnvironment);

constexpr std::int32_t kJava = 30370;
constexpr const char* kSelect = "SELECT QZFileID, QZObjectID, QZEntryID, QZStatementID, QZWordID, "
                                "QZSectionLevel FROM QZWORD W WHERE ";
// The order covers the same five columns that run() prints. It makes the result rows come back in
// one fixed order on both databases, so they can be compared as a plain vector.
constexpr const char* kOrder = " ORDER BY QZFileID, QZObjectID, QZEntryID, QZStatementID, "
                               "QZWordID";

enum class Provider { SQLite, PostgreSQL };

// What a where-clause part is made from: the table and column by name.
struct Part {
    // True joins the part to the one before it, false starts an alternative. For two QZWORD parts,
    // false gives a second " OR (...)" line, while true leaves the SQL unchanged and the part is
    // left to the per-statement match.
    bool andPrevious;
    const char* table;
    const char* field;
    // For QZWORD parts this is a word type or find category, with -1 for any type. For QZATTRIBUTE
    // parts it is the attribute type given to QZATTRIBUTE_Append, so type 1 with "SALES" finds
    // attribute 4.
    std::int32_t typeKey;
    // The expected SQL shows the meaning of the numbers used in the cases: 10 compares with =, 11
    // gives LIKE '%v%', 12 gives LIKE 'v%', 13 gives LIKE '%v', and 0 goes with a part that has no
    // value.
    TOperator op;
    // Must not be null, because clause() reads its first character. An empty string stands for a
    // part without a value.
    const char* value;
};

struct StatementCase {
    const char* name;
    std::vector<Part> parts;
    bool caseSensitive;
    // Decides how scope parts are read. With " In (Track by Object): " the value of a QZOBJECT
    // part is a track key such as "2;1000:CUSTOMER.1", from which the number before the semicolon
    // becomes a file id.
    const char* inCaption;
    // Compared element by element, so a change in where the statement is split into lines fails
    // the test even if the joined SQL stays the same.
    std::vector<std::string> lines;
    // "file;object;entry;statement;word" of every candidate word, in order.
    std::vector<std::string> rows;
};

// GoogleTest constructs a new fixture object for each test and provider, so SetUp fills the
// database again each time and a test may append rows of its own without affecting the next one.
class SearchStatementTest : public ::testing::TestWithParam<Provider> {
protected:
    void SetUp() override {
        db = platform::ClassRegistry::instance().create<TQZDataAccessInterface, QObject*>(
            "TQZOLEucDB", &owner);
        // A fatal failure here ends SetUp and keeps the test body from running. Without it the
        // Connect call below would go through a null pointer.
        ASSERT_NE(db, nullptr);
        if (GetParam() == Provider::SQLite) {
            db->Connect("Provider=SQLite;Data Source=" + folder.path() + "/search.db");
        } else {
            testsupport::PostgresServer& server = testsupport::PostgresServer::shared();
            db->Connect(server.socketConnectionString(server.createDatabase("search")));
        }
        // The handles are bound after the connection is open and before a test passes them to
        // buildSearchStatement.
        handles.bind(*db);
        // Attributes 1 SYS, 2 HOST, 3 APP, 4 SALES, 5 ALPHA, 6 BETA.
        for (auto [type, name] : std::vector<std::pair<int, const char*>>{
                 {1, "SYS"}, {2, "HOST"}, {3, "APP"}, {1, "SALES"}, {1, "ALPHA"}, {1, "BETA"}})
            db->QZATTRIBUTE_Append(type, name);
        // The second argument is the number of the system attribute and is what QZSystemID is
        // compared with. File 1 belongs to SYS (1), file 2 to SALES (4) and file 3 to ALPHA (5).
        // The expected ids rest on this order of appends, so new attributes or files belong at the
        // end.
        db->QZFILE_Append(kJava, 1, 2, 3, "/src", "Main.java", 1, 10);   // file 1
        db->QZFILE_Append(kJava, 4, 2, 3, "/src", "Sales.java", 1, 10);  // file 2
        db->QZFILE_Append(kJava, 5, 2, 3, "/src", "Alpha.java", 1, 10);  // file 3
        // Each file gets the same object 1000 and entry 1000, so that words of different files
        // differ in their file id alone and a scope condition has to tell them apart.
        for (std::int32_t file = 1; file <= 3; ++file) {
            db->QZOBJECT_Append(file, 1000, kJava, false, "CUSTOMER", "CUSTOMER", "", "class", 5,
                                "", "", "", 0, 0, 0);
            db->QZENTRY_Append(file, 1000, 1000, kJava, "RUN", "RUN", "", 0, "");
        }
        // The last two arguments tie the package to object 1000 of file 2. The case with the scope
        // "billing" therefore expects file 2 in the preselected list and just the CUSTNO of that
        // file as its candidate.
        db->QZPACKAGE_Append(2, 1, "BILLING", "package", "Sales.java", "BILLING", 2, 1000);
        // CUSTNO is stored in all three files, with type 438 in files 1 and 2 and type 437 in file
        // 3. A search for type 438 must leave out file 3, while one for any type finds it. Another
        // CUSTNO word would change the expected rows of many cases.
        word(1, 1000, 1000, 1000, 1000, "CUSTNO", 438, "");
        word(1, 1000, 1000, 1000, 2000, "OBSOLETE", 402, "");
        word(1, 1000, 1000, 2000, 1000, "O'NEIL", 400, "");
        word(1, 1000, 1000, 3000, 1000, "X", 438, "INT");
        word(2, 1000, 1000, 1000, 1000, "CUSTNO", 438, "");
        word(2, 1000, 1000, 1000, 2000, "=", 8, "");
        // The identifier "STRING" is what the variable type case compares: "ing" with operator 13
        // becomes LIKE '%ING' on QZOBJECTIDENTIFIER and finds this word, although its text is
        // CUSTNO.
        word(3, 1000, 1000, 1000, 1000, "CUSTNO", 437, "STRING");
        db->Commit(true, false);
    }

    // The first five parameters follow the order of the columns that run() prints, so a call reads
    // like the expected row: word(2, 1000, 1000, 1000, 1000, ...) comes back as
    // "2;1000;1000;1000;1000".
    void word(std::int32_t file, std::int32_t object, std::int32_t entry, std::int32_t statement,
              std::int32_t id, const char* text, std::int32_t type, const char* identifier) {
        db->QZWORD_Append(file, object, entry, statement, id, kJava, 0, 0, text, type, identifier,
                          0, 0);
    }

    // Builds the where clause part by part, looking up tables and fields by name in the open
    // database. Add has to come first for each part, since SetOperator and SetValueString take no
    // index and work on the part added last.
    TQZWhereClause clause(const std::vector<Part>& parts) {
        TQZWhereClause where;
        for (const Part& p : parts) {
            const std::int32_t table = db->GetTable(p.table);
            where.Add(p.andPrevious, table, db->GetField(table, p.field), p.typeKey);
            where.SetOperator(p.op);
            // Without a value the setter is not called at all. A part with type 8, operator 0 and
            // "" then yields "( QZWordType = 8 )", with no comparison of the word text.
            if (*p.value != '\0')
                where.SetValueString(p.value);
        }
        return where;
    }

    // Executes the lines as one query and returns each hit as its five key numbers joined by
    // semicolons. An empty result gives an empty vector, which is what the cases without
    // candidates expect. QZSectionLevel, the sixth column, is selected but not compared.
    std::vector<std::string> run(const std::vector<std::string>& lines) {
        platform::StringList sql;
        for (const std::string& line : lines)
            sql.add(line);
        std::unique_ptr<core::DataSet> hits = db->GetQuery(nullptr, sql, false);
        std::vector<std::string> rows;
        for (; !hits->eof(); hits->next()) {
            std::string row;
            for (int c = 0; c < 5; ++c)
                row += (c == 0 ? "" : ";") + std::to_string(hits->value(c).toInt32());
            rows.push_back(row);
        }
        return rows;
    }

    // Members are destroyed in reverse order, so the package declared first goes last, after the
    // db object that SetUp creates by class name. Keep it ahead of the other members.
    platform::Package dataAccess =
        platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so");
    // Declared before db so that the folder holding the SQLite file outlives the object connected
    // to it. The same order makes db go before owner, which was handed to its constructor.
    testsupport::TempFolder folder;
    QObject owner;
    std::unique_ptr<TQZDataAccessInterface> db;
    query::QueryHandles handles;
};

// The rows are candidates, not final matches. In the first case file 2 is expected although it has
// no OBSOLETE word, because the AND part does not enter the SQL. In "systems-contain-lists-all"
// the value "A" lists 4, 5 and 6: SYS has no A, and APP has one but is of type 3, not 1. In the
// track case file 2 is named by two keys and still appears once in "( 2, 3)".
const StatementCase kCases[] = {
    {"custno-obsolete-sales",
     {{false, "QZWORD", "QZWord", 438, 10, "CUSTNO"},
      {true, "QZWORD", "QZWord", 402, 11, "OBSOLETE"},
      {false, "QZATTRIBUTE", "QZAttributeName", 1, 10, "SALES"}},
     false,
     " In: ",
     {kSelect, "(", "( Upper(QZWORD) = 'CUSTNO' AND QZWordType = 438 )", ")",
      " AND EXISTS (SELECT * FROM QZFILE F WHERE F.QZFileID = W.QZFileID AND (QZSystemID IN "
      "(4)))",
      kOrder},
     {"2;1000;1000;1000;1000"}},
    {"any-word-without-value",
     {{false, "QZWORD", "QZWord", -1, 0, ""}},
     false,
     " In: ",
     {kSelect, "(", "( QZFileID > 0 )", ")", kOrder},
     {"1;1000;1000;1000;1000", "1;1000;1000;1000;2000", "1;1000;1000;2000;1000",
      "1;1000;1000;3000;1000", "2;1000;1000;1000;1000", "2;1000;1000;1000;2000",
      "3;1000;1000;1000;1000"}},
    {"assignto-group",
     {{false, "QZWORD", "QZWord", 99602, 10, "x"}},
     false,
     " In: ",
     {kSelect, "(", "( Upper(QZWORD) = 'X' AND QZWordType = 438)", ")", kOrder},
     {"1;1000;1000;3000;1000"}},
    {"or-rows-are-two-groups",
     {{false, "QZWORD", "QZWord", 400, 11, "NEIL"}, {false, "QZWORD", "QZWord", 8, 0, ""}},
     false,
     " In: ",
     {kSelect, "(", "( Upper(QZWORD) LIKE '%NEIL%' ESCAPE '\\' AND QZWordType = 400 )",
      " OR ( QZWordType = 8 )", ")", kOrder},
     {"1;1000;1000;2000;1000", "2;1000;1000;1000;2000"}},
    {"and-row-writes-nothing",
     {{false, "QZWORD", "QZWord", 400, 11, "NEIL"}, {true, "QZWORD", "QZWord", 8, 0, ""}},
     false,
     " In: ",
     {kSelect, "(", "( Upper(QZWORD) LIKE '%NEIL%' ESCAPE '\\' AND QZWordType = 400 )", ")", kOrder},
     {"1;1000;1000;2000;1000"}},
    {"quote-doubled",
     {{false, "QZWORD", "QZWord", 400, 10, "o'neil"}},
     false,
     " In: ",
     {kSelect, "(", "( Upper(QZWORD) = 'O''NEIL' AND QZWordType = 400 )", ")", kOrder},
     {"1;1000;1000;2000;1000"}},
    {"case-sensitive-lower-finds-nothing",
     {{false, "QZWORD", "QZWord", 438, 10, "custno"}},
     true,
     " In: ",
     {kSelect, "(", "( QZWORD = 'custno' AND QZWordType = 438 )", ")", kOrder},
     {}},
    {"case-sensitive-begins-with",
     {{false, "QZWORD", "QZWord", 438, 12, "CUST"}},
     true,
     " In: ",
     {kSelect, "(", "( QZWORD LIKE 'CUST%' ESCAPE '\\' AND QZWordType = 438 )", ")", kOrder},
     {"1;1000;1000;1000;1000", "2;1000;1000;1000;1000"}},
    {"variable-type-compares-identifier",
     {{false, "QZWORD", "QZObjectIdentifier", 437, 13, "ing"}},
     false,
     " In: ",
     {kSelect, "(", "( Upper(QZOBJECTIDENTIFIER) LIKE '%ING' ESCAPE '\\' AND QZWordType = 437 )",
      ")", kOrder},
     {"3;1000;1000;1000;1000"}},
    {"two-systems-or",
     {{false, "QZWORD", "QZWord", 438, 10, "CUSTNO"},
      {false, "QZATTRIBUTE", "QZAttributeName", 1, 10, "SALES"},
      {false, "QZATTRIBUTE", "QZAttributeName", 1, 10, "ALPHA"}},
     false,
     " In: ",
     {kSelect, "(", "( Upper(QZWORD) = 'CUSTNO' AND QZWordType = 438 )", ")",
      " AND EXISTS (SELECT * FROM QZFILE F WHERE F.QZFileID = W.QZFileID AND (QZSystemID IN "
      "(4) OR QZSystemID IN (5)))",
      kOrder},
     {"2;1000;1000;1000;1000"}},
    {"systems-contain-lists-all",
     {{false, "QZWORD", "QZWord", -1, 10, "CUSTNO"},
      {false, "QZATTRIBUTE", "QZAttributeName", 1, 11, "A"}},
     false,
     " In: ",
     {kSelect, "(", "( Upper(QZWORD) = 'CUSTNO' AND QZFileID > 0 )", ")",
      " AND EXISTS (SELECT * FROM QZFILE F WHERE F.QZFileID = W.QZFileID AND (QZSystemID IN "
      "(4,5,6)))",
      kOrder},
     {"2;1000;1000;1000;1000", "3;1000;1000;1000;1000"}},
    {"object-track-scope",
     {{false, "QZWORD", "QZWord", -1, 10, "CUSTNO"},
      {false, "QZOBJECT", "QZFileID", 0, 10, "2;1000:CUSTOMER.1"},
      {false, "QZOBJECT", "QZFileID", 0, 10, "2;1000:CUSTOMER.2"},
      {false, "QZOBJECT", "QZFileID", 0, 10, "3;1000:CUSTOMER.1"}},
     false,
     " In (Track by Object): ",
     {kSelect, "(", "( Upper(QZWORD) = 'CUSTNO' AND QZFileID > 0 )", ")",
      " AND (W.QZFileID IN ( 2, 3))", kOrder},
     {"2;1000;1000;1000;1000", "3;1000;1000;1000;1000"}},
    {"object-name-scope-preselects-files",
     {{false, "QZWORD", "QZWord", 438, 10, "CUSTNO"},
      {false, "QZPACKAGE", "QZPackageName", 0, 10, "billing"}},
     false,
     " In: ",
     {kSelect, "(", "( Upper(QZWORD) = 'CUSTNO' AND QZWordType = 438 )", ")",
      " AND (W.QZFileID IN (2))",
      " AND ( EXISTS (SELECT * FROM QZPackage P WHERE P.QZObjectFileID = W.QZFileID AND "
      "P.QZObjectID = W.QZObjectID AND Upper(QZPACKAGENAME) = 'BILLING'))",
      kOrder},
     {"2;1000;1000;1000;1000"}},
    {"no-candidate-file",
     {{false, "QZWORD", "QZWord", 438, 10, "CUSTNO"},
      {true, "QZATTRIBUTE", "QZAttributeName", 1, 10, "NOSUCH"}},
     false,
     " In: ",
     {"SELECT QZFileID, QZObjectID, QZEntryID, QZStatementID, QZWordID, QZSectionLevel FROM "
      "QZWORD WHERE QZFileID = 0"},
     {}},
};

TEST_P(SearchStatementTest, LinesAndCandidateWordsPerWhereClause) {
    for (const StatementCase& row : kCases) {
        SCOPED_TRACE(row.name);
        const TQZWhereClause where = clause(row.parts);
        const query::SearchStatement s =
            query::buildSearchStatement(*db, handles, where, row.caseSensitive, row.inCaption);
        EXPECT_EQ(s.lines, row.lines);
        // Running the generated lines shows that both databases accept the same text and agree on
        // the result, which the text comparison alone could not show.
        EXPECT_EQ(run(s.lines), row.rows);
    }
}

// "\" is no escape of its own on either database, while "%" and "_" stay the
// wildcards a user types.
TEST_P(SearchStatementTest, BackslashesMatchAlikeAndWildcardsStay) {
    db->QZFILE_Append(kJava, 1, 2, 3, "/src", "Paths.java", 1, 10); // file 4
    // The literal stores C:\TEMP\A. The next word, C:TEMP, is its counterpart: if the backslash in
    // the pattern acted as an escape, a search for c:\temp would find that one instead.
    word(4, 0, 0, 1000, 1000, "C:\\TEMP\\A", 400, "");
    word(4, 0, 0, 2000, 1000, "C:TEMP", 400, "");
    // One backslash at the end of the word. The value with two backslashes must not find it, which
    // would happen if the pair were read as one escaped backslash.
    word(4, 0, 0, 3000, 1000, "DIR\\", 400, "");
    word(4, 0, 0, 4000, 1000, "1000", 400, "");
    db->Commit(true, false);
    struct LikeCase {
        const char* name;
        TOperator op;
        const char* value;
        std::vector<std::string> rows;
    };
    // For "c:_" the underscore stands for the backslash in one word and for the T in the other, so
    // both are found. For "10%0" the percent sign covers the middle of 1000.
    const LikeCase cases[] = {
        {"contains-a-backslash", opContains, "c:\\temp", {"4;0;0;1000;1000"}},
        {"ends-with-a-backslash", opEndsWith, "\\", {"4;0;0;3000;1000"}},
        {"begins-with-a-backslash-pair", opBeginsWith, "dir\\\\", {}},
        {"underscore-is-one-character", opBeginsWith, "c:_", {"4;0;0;1000;1000", "4;0;0;2000;1000"}},
        {"percent-is-any-characters", opContains, "10%0", {"4;0;0;4000;1000"}},
    };
    for (const LikeCase& row : cases) {
        SCOPED_TRACE(row.name);
        const TQZWhereClause where = clause({{false, "QZWORD", "QZWord", 400, row.op, row.value}});
        const query::SearchStatement s =
            query::buildSearchStatement(*db, handles, where, false, " In: ");
        EXPECT_EQ(run(s.lines), row.rows);
    }
}

// Two parts give three groups. Category 99602 has the same SQL condition as plain type 438, so the
// first part is repeated as a criterion with its key and value, to be checked against the words of
// the statement. The OBSOLETE part follows as the second criterion.
TEST_P(SearchStatementTest, MatchGroupsAndCriteria) {
    const TQZWhereClause where = clause({{false, "QZWORD", "QZWord", 99602, 10, "x"},
                                         {true, "QZWORD", "QZWord", 402, 11, "OBSOLETE"}});
    const query::SearchStatement s = query::buildSearchStatement(*db, handles, where, false, " In: ");
    // An assertion rather than an expectation, because the lines below index the vector up to
    // element 2.
    ASSERT_EQ(s.MatchGroups.size(), 3u);
    EXPECT_FALSE(s.MatchGroups[0].IsAndCriterion);
    EXPECT_TRUE(s.MatchGroups[1].IsAndCriterion);
    EXPECT_EQ(s.MatchGroups[1].TypeKey, 99602);
    EXPECT_EQ(s.MatchGroups[1].Value, "x");
    EXPECT_TRUE(s.MatchGroups[2].IsAndCriterion);
    EXPECT_EQ(s.MatchGroups[2].TypeKey, 402);
    EXPECT_TRUE(s.NeedsStatementMatch);
    // A search for any word without a value leaves nothing to check per statement: one group
    // remains, and the flag stays false.
    const query::SearchStatement plain = query::buildSearchStatement(
        *db, handles, clause({{false, "QZWORD", "QZWord", -1, 0, ""}}), false, " In: ");
    EXPECT_FALSE(plain.NeedsStatementMatch);
    ASSERT_EQ(plain.MatchGroups.size(), 1u);
}

// The first clause has a scope but no QZWORD part, so there is nothing to search for. The second
// has a track key whose file id is not a number. Ids from such keys are written into the IN list,
// so a malformed one has to raise an exception instead of becoming part of the SQL.
TEST_P(SearchStatementTest, RefusesAWhereClauseWithoutFindPartAndForeignTrackKeys) {
    EXPECT_THROW(query::buildSearchStatement(
                     *db, handles, clause({{false, "QZATTRIBUTE", "QZAttributeName", 1, 10, "SYS"}}),
                     false, " In: "),
                 platform::Exception);
    EXPECT_THROW(query::buildSearchStatement(
                     *db, handles,
                     clause({{false, "QZWORD", "QZWord", -1, 0, ""},
                             {false, "QZOBJECT", "QZFileID", 0, 10, "1 OR 1=1;1000:X.1"}}),
                     false, " In (Track by Object): "),
                 platform::Exception);
}

INSTANTIATE_TEST_SUITE_P(Providers, SearchStatementTest,
                         ::testing::Values(Provider::SQLite, Provider::PostgreSQL),
                         [](const auto& info) {
                             // The returned text becomes the suffix of the test name, as in
                             // Providers/SearchStatementTest.MatchGroupsAndCriteria/SQLite.
                             // GoogleTest accepts just letters, digits and underscores there, and
                             // the names must be unique.
                             return info.param == Provider::SQLite ? "SQLite" : "PostgreSQL";
                         });

// A category exists in two forms, the SQL condition that selects candidates and the accepts() test
// in memory. Both are checked from one row, so a type added to one form must be added to the
// other.
TEST(WordTypeCategoryTest, ConditionsPerFindCategory) {
    struct Case {
        std::int32_t key;
        const char* condition;
        std::vector<std::int32_t> accepted;
        std::vector<std::int32_t> refused;
    };
    // Keys 99602 and 99603 share the condition of 438, since the direction of an assignment cannot
    // be seen from a single word. Key -1 uses "QZFileID > 0" as a condition that leaves the type
    // open. Key 77 shows that a number without a list of its own stands for just that type.
    const Case cases[] = {
        {99600, "QZWordType NOT IN(402, 15, 13, 14)", {438, 8}, {402, 15, 13, 14}},
        {437, "QZWordType = 437", {437}, {438}},
        {438, "QZWordType = 438", {438}, {437}},
        {99602, "QZWordType = 438", {438}, {437}},
        {99603, "QZWordType = 438", {438}, {437}},
        {100004, "QZWordType IN(100003, 100004)", {100003, 100004}, {438}},
        {448, "QZWordType = 448", {448}, {449}},
        {400, "QZWordType = 400", {400}, {402}},
        {402, "QZWordType IN(402, 15, 13, 14)", {402, 15, 13, 14}, {400}},
        {99601, "QZWordType IN(157, 158, 159, 156, 192, 195)", {157, 158, 159, 156, 192, 195},
         {8}},
        {9, "QZWordType = 9", {9}, {8}},
        {8, "QZWordType = 8", {8}, {170, 173, 176, 175, 99011, 99012}},
        {99604, "QZWordType IN(170, 173, 176, 175, 99011, 99012)",
         {170, 173, 176, 175, 99011, 99012}, {8}},
        {449, "QZWordType = 449", {449}, {448}},
        {-1, "QZFileID > 0", {1, 438, 402}, {}},
        {100999, "QZWordType IN(100999, 100006, 100007, 100008, 100009)",
         {100999, 100006, 100007, 100008, 100009}, {100005}},
        {77, "QZWordType = 77", {77}, {78}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(query::wordTypeCondition(row.key), row.condition);
        const query::WordTypeCategory category = query::wordTypeCategory(row.key);
        for (std::int32_t type : row.accepted)
            EXPECT_TRUE(category.accepts(type)) << type;
        for (std::int32_t type : row.refused)
            EXPECT_FALSE(category.accepts(type)) << type;
    }
}

// The kind of search is derived from the caption text alone. "Track" without "by Entry" or "by
// Object" does not count as a track search, so the last case expects four times false.
TEST(SearchKindTest, FromTheInCaption) {
    struct Case {
        const char* caption;
        bool track, entry, object, executionOrder;
    };
    const Case cases[] = {
        {" In: ", false, false, false, false},
        {" In (Track by Entry): ", true, true, false, false},
        {" In (Track by Object): ", true, false, true, false},
        {" In (Track by Entry, Execution Order): ", true, true, false, true},
        {" In (Track): ", false, false, false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.caption);
        const query::SearchKind kind = query::searchKind(row.caption);
        EXPECT_EQ(kind.TrackSearch, row.track);
        EXPECT_EQ(kind.EntryTrack, row.entry);
        EXPECT_EQ(kind.ObjectTrack, row.object);
        EXPECT_EQ(kind.InExecutionOrder, row.executionOrder);
    }
}

} // namespace
