// The rules of a statement: the governing conditions of its entry with their
// indentation and continuation lines, the discard rules, the header, the
// calling entries and their one-time expansion.

#include "StatementFixture.h"

#include <workbench/RulesForRowModel.h>
#include <workbench/TQZRulesForRow.h>

#include <QTreeWidget>

#include <string>
#include <vector>

namespace {

using workbench::RulesForRowModel;
using workbench::RulesNode;

// Stores small programs in the database, builds a RulesForRowModel for one statement and compares
// the lines of the resulting tree with the expected text. Programs are written with statement(),
// which keeps a row and its words in step, and are committed before the model is built; at() names
// the target and texts() flattens one level of the tree. CallersTest adds a second program that
// calls the first, for lines that get their children only on expansion. The last test drives such
// a tree through the window.
constexpr std::int32_t kIf = 170, kElse = 174, kWhen = 175, kDecide = 176, kLoop = 99011,
                       kCompare = 8, kString = 400, kPlain = 0;

class RulesForRowTest : public StatementFixture {
protected:
    void SetUp() override {
        db->QZOBJECT_Append(1, 1, 20550, false, "PROG", "PROG", "", "Program", 0, "", "", "", 0,
                            0, 0);
        // MAIN and PROG return in the expected header, and the leading 1, 1, 1 are the file,
        // object and entry that statement() uses by default and at() points to, so these have to
        // change together.
        db->QZENTRY_Append(1, 1, 1, 20550, "MAIN", "PROG", "", 0, "");
    }

    // A statement of entry 1: its row and its words (text, type), all at one level.
    struct Word {
        std::string text;
        // The type, not the text, marks a condition: VALUE is kPlain inside DECIDE ON VALUE and
        // kWhen where it opens a branch, and FOR and REPEAT share kLoop.
        std::int32_t type;
    };
    void statement(std::int32_t id, std::int32_t level, const std::vector<Word>& words,
                   std::int32_t entry = 1, std::int32_t object = 1, std::int32_t file = 1) {
        std::string text;
        for (const Word& w : words)
            text += (text.empty() ? "" : " ") + w.text;
        // The expected lines lack these outer blanks, so the tree has to show the text without
        // them before its own indentation counts.
        row(id, "  " + text + "  ", entry, object, file);
        // IDs run 1000, 2000 and so on within the statement, which is why the FOR line is later
        // expected to carry WordID 1000.
        std::int32_t wordID = 0;
        for (const Word& w : words)
            word(id, wordID += 1000, w.text, w.type, level, entry, object, file);
    }

    // Reads only the direct children, so the lines below a calling line appear only when that line
    // itself is passed in.
    static std::vector<std::string> texts(const RulesNode& level) {
        std::vector<std::string> lines;
        for (const auto& child : level.children)
            lines.push_back(child->text);
        return lines;
    }
    static TQZItem at(std::int32_t statement) { return TQZItem(1, 0, 0, 0, 0, 1, 1, statement, 0); }
};

TEST_F(RulesForRowTest, NestedConditionsStandOutermostFirstEachFourBlanksDeeper) {
    statement(1000, 0, {{"DECIDE", kDecide}, {"ON", kPlain}, {"VALUE", kPlain}, {"#A", kPlain}});
    statement(2000, 1, {{"VALUE", kWhen}, {"1", kPlain}});
    statement(3000, 2, {{"FOR", kLoop}, {"#I", kPlain}, {"=", kCompare}, {"1", kPlain}});
    statement(4000, 3, {{"IF", kIf}, {"#I", kPlain}, {"=", kCompare}, {"5", kPlain}});
    statement(5000, 4, {{"WRITE", kPlain}, {"#I", kPlain}});
    commit();
    RulesForRowModel model(at(5000), *db);
    EXPECT_EQ(texts(model.root()), (std::vector<std::string>{
                                       "*** Rules in Entry MAIN [PROG] ***",
                                       "DECIDE ON VALUE #A",
                                       "    VALUE 1",
                                       "        FOR #I = 1",
                                       "            IF #I = 5",
                                       "                WRITE #I",
                                   }));
    ASSERT_NE(model.selected(), nullptr);
    EXPECT_EQ(model.selected()->text, "                WRITE #I");
    EXPECT_EQ(model.root().children.front()->picture, RulesForRowModel::kHeaderPicture);
    // Index 0 is the header, so DECIDE, VALUE and FOR are at 1, 2 and 3.
    const RulesNode& loop = *model.root().children[3];
    ASSERT_TRUE(loop.item.has_value());
    EXPECT_EQ(loop.item->StatementID, 3000);
    EXPECT_EQ(loop.item->WordID, 1000);
    EXPECT_EQ(loop.picture, -1);
}

// Level and position decide which earlier statements count. The IF #A before END-IF sits at level
// 1 like REPEAT, but the level 0 statement between them has closed it. Of two IFs at level 1 only
// the nearer governs the level 2 target, while an ELSE at level 0 keeps its IF at the same level.
TEST_F(RulesForRowTest, WhichConditionsGovernTheStatement) {
    struct Case {
        const char* name;
        std::vector<std::tuple<std::int32_t, std::int32_t, std::vector<Word>>> statements;
        std::int32_t target;
        std::vector<std::string> expected;
    };
    const std::string header = "*** Rules in Entry MAIN [PROG] ***";
    std::vector<Case> cases = {
        {"an ELSE stands at its IF's indentation",
         {{1000, 0, {{"IF", kIf}, {"#A", kPlain}}},
          {2000, 1, {{"WRITE", kPlain}, {"'ONE'", kString}}},
          {3000, 0, {{"ELSE", kElse}}},
          {4000, 1, {{"WRITE", kPlain}, {"'TWO'", kString}}}},
         4000,
         {header, "IF #A", "ELSE", "    WRITE 'TWO'"}},
        {"an IF that ended before the statement",
         {{1000, 1, {{"IF", kIf}, {"#A", kPlain}}},
          {2000, 2, {{"WRITE", kPlain}}},
          {3000, 0, {{"END-IF", kPlain}}},
          {4000, 1, {{"REPEAT", kLoop}}},
          {5000, 2, {{"WRITE", kPlain}, {"'Y'", kString}}}},
         5000,
         {header, "REPEAT", "    WRITE 'Y'"}},
        {"an earlier IF at the level of an accepted IF",
         {{1000, 1, {{"IF", kIf}, {"#A", kPlain}}},
          {2000, 2, {{"WRITE", kPlain}}},
          {3000, 1, {{"IF", kIf}, {"#B", kPlain}}},
          {4000, 2, {{"WRITE", kPlain}, {"'Z'", kString}}}},
         4000,
         {header, "IF #B", "    WRITE 'Z'"}},
        {"an earlier WHEN at the level of an accepted WHEN",
         {{1000, 0, {{"DECIDE", kDecide}, {"#A", kPlain}}},
          {2000, 1, {{"VALUE", kWhen}, {"1", kPlain}}},
          {3000, 2, {{"WRITE", kPlain}}},
          {4000, 1, {{"VALUE", kWhen}, {"2", kPlain}}},
          {5000, 2, {{"WRITE", kPlain}, {"'TWO'", kString}}}},
         5000,
         {header, "DECIDE #A", "    VALUE 2", "        WRITE 'TWO'"}},
        {"a condition that continues in two statements",
         {{1000, 1, {{"IF", kIf}, {"#A", kPlain}, {"=", kCompare}, {"1", kPlain}}},
          {2000, 1, {{"AND", kPlain}, {"#B", kPlain}, {"=", kCompare}, {"2", kPlain}}},
          {3000, 1, {{"or", kPlain}, {"#C", kPlain}}},
          {4000, 2, {{"WRITE", kPlain}, {"'X'", kString}}},
          {5000, 2, {{"WRITE", kPlain}, {"'Y'", kString}}}},
         5000,
         {header, "IF #A = 1", "AND #B = 2", "or #C", "    WRITE 'Y'"}},
        {"two condition words in one statement give one line",
         {{1000, 0, {{"IF", kIf}, {"#A", kPlain}, {"IF", kIf}, {"#B", kPlain}}},
          {2000, 1, {{"WRITE", kPlain}}}},
         2000,
         {header, "IF #A IF #B", "    WRITE"}},
        {"no condition before the statement: no header either",
         {{1000, 0, {{"MOVE", kPlain}, {"1", kPlain}}}, {2000, 0, {{"WRITE", kPlain}}}},
         2000,
         {"WRITE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the IDs from 1000 on, so the rows and words of the previous case have to
        // go first; object and entry stay from SetUp().
        db->Delete(db->GetTable("QZROW"), "QZFileID = 1", false);
        db->Delete(db->GetTable("QZWORD"), "QZFileID = 1", false);
        for (const auto& [id, level, words] : c.statements)
            statement(id, level, words);
        commit();
        RulesForRowModel model(at(c.target), *db);
        EXPECT_EQ(texts(model.root()), c.expected);
    }
}

// Entry 1 does have a statement, so the empty tree comes from the unknown ID 9000 and not from an
// empty entry; not even a header is made.
TEST_F(RulesForRowTest, AStatementThatIsNotLoadedGivesAnEmptyTree) {
    statement(1000, 0, {{"WRITE", kPlain}});
    commit();
    RulesForRowModel model(at(9000), *db);
    EXPECT_TRUE(model.root().children.empty());
    EXPECT_EQ(model.selected(), nullptr);
}

// File 2 holds a program whose entries E3 and E4 perform MAIN from three places. Statement 7000
// lies under an IF, so its expansion has a rule to show; 8000 and 9000 stand at level 0.
class CallersTest : public RulesForRowTest {
protected:
    void SetUp() override {
        RulesForRowTest::SetUp();
        statement(1000, 0, {{"WRITE", kPlain}});
        db->QZOBJECT_Append(2, 1, 20550, false, "CALLER", "CALLER", "", "Program", 0, "", "",
                            "", 0, 0, 0);
        db->QZENTRY_Append(2, 1, 3, 20550, "E3", "CALLER", "", 0, "");
        db->QZENTRY_Append(2, 1, 4, 20550, "E4", "CALLER", "", 0, "");
        statement(6000, 1, {{"IF", kIf}, {"#X", kPlain}}, 3, 1, 2);
        statement(7000, 2, {{"PERFORM", kPlain}, {"MAIN", kPlain}}, 3, 1, 2);
        statement(8000, 0, {{"PERFORM", kPlain}, {"MAIN", kPlain}}, 4, 1, 2);
        statement(9000, 0, {{"PERFORM", kPlain}, {"MAIN", kPlain}}, 3, 1, 2);
        // The order of these calls is part of the expectation: 7000, 8000, 9000 reversed give E3,
        // E4, E3, whereas sorting by entry would put the two E3 lines together.
        depend(2, 1, 3, 7000);
        depend(2, 1, 4, 8000);
        depend(1, 1, 1, 1000);  // the entry calls itself
        depend(2, 1, 3, 9000);
        depend(2, 1, 99, 5000); // an entry without its row
        commit();
    }
    // The parameters say where the call stands; the fixed leading 1, 1, 1 is the called entry
    // MAIN.
    void depend(std::int32_t file, std::int32_t object, std::int32_t entry,
                std::int32_t statement) {
        db->QZDEPENDENCIES_Append(1, 1, 1, 0, 0, 0, 0, 0, 0, 0, file, object, entry, statement,
                                  1000, 0, 0, 0, 100002, 0);
    }
};

// Five dependencies give three lines: the call from within MAIN and the one from entry 99 are left
// out.
TEST_F(CallersTest, EveryOtherCallingStatementGetsALineInReverseOrder) {
    RulesForRowModel model(at(1000), *db);
    EXPECT_EQ(texts(model.root()),
              (std::vector<std::string>{"Call from E3 [CALLER]", "Call from E4 [CALLER]",
                                        "Call from E3 [CALLER]", "WRITE"}));
    const RulesNode& first = *model.root().children[0];
    EXPECT_EQ(first.picture, RulesForRowModel::kCallPicture);
    ASSERT_TRUE(first.item.has_value());
    EXPECT_EQ(first.item->StatementID, 9000);
    // A single placeholder makes the line expandable before its rules are filled in.
    ASSERT_EQ(first.children.size(), 1u);
    EXPECT_TRUE(first.children.front()->isPlaceholder());
}

TEST_F(CallersTest, ACallingLineExpandsOnceIntoTheCallingStatementWithItsRules) {
    RulesForRowModel model(at(1000), *db);
    RulesNode& call = *model.root().children[2]; // statement 7000, the first read
    ASSERT_EQ(call.item->StatementID, 7000);
    EXPECT_TRUE(model.NodeExpanded(call));
    EXPECT_EQ(texts(call), (std::vector<std::string>{"*** Rules in Entry E3 [CALLER] ***",
                                                     "IF #X", "    PERFORM MAIN"}));
    // The first call has replaced the placeholder, so the second reports that nothing was filled
    // and the three lines are not added twice.
    EXPECT_FALSE(model.NodeExpanded(call));
    EXPECT_EQ(texts(call).size(), 3u);
}

TEST_F(CallersTest, TheWindowShowsTheTreeAndFillsALineWhenItIsExpanded) {
    TQZRulesForRow window(nullptr, at(1000), db.get());
    EXPECT_EQ(window.windowTitle(), "Rules for Row");
    EXPECT_EQ(window.size(), QSize(697, 477));
    QTreeWidget* tree = window.findChild<QTreeWidget*>("tvRulesForRow");
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(3));
    QTreeWidgetItem* call = tree->topLevelItem(2);
    EXPECT_EQ(call->childCount(), 1);
    call->setExpanded(true);
    ASSERT_EQ(call->childCount(), 3);
    EXPECT_EQ(call->child(1)->text(0), "IF #X");
    // Collapsing comes first because expanding an item that is already open would signal nothing.
    call->setExpanded(false);
    call->setExpanded(true);
    EXPECT_EQ(call->childCount(), 3);
    QPixmap picture = screenshot(window, "TQZRulesForRow");
    EXPECT_EQ(picture.size(), window.size());
    EXPECT_FALSE(picture.toImage().isNull());
}

} // namespace
