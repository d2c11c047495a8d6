// The data flow of a variable in the dependencies tree, on a real source
// database of a COBOL program written row by row (its language definition
// loaded, so the scope is the file): the declaration scope and the objects
// that use the variable's object, uses written with another qualifier, two
// uses into one variable, a step into a statement without source, a
// declaration without its object, two flows from one word, a flow cycle, the
// bottom-up direction and its pictures, a use in a call section, a move into
// the whole record, the preference for a declaration inside an entry and a
// scope the viewer does not know; then the object scope of web, C# and Java.
// Every expansion goes through the widget.

#include "DependencyFixture.h"

#include <core/TQZLanguageDefinitionsInterface.h>

#include <tests/support/SourceLoad.h>
#include <tests/support/SourceRows.h>

#include <QApplication>

#include <tuple>

namespace {

constexpr std::int32_t kCobol = 20570;
constexpr std::int32_t kUse = 438;
constexpr std::int32_t kDeclaration = 437;
constexpr std::int32_t kQualifier = 10;

class DataFlowTest : public ::testing::Test {
protected:
    DataFlowTest() {
        db = &load.db();
        f = file("PROG.CBL", "PROG");
        g = file("OTHER.CBL", "OTHER");
        declare(f, 1, "WS-A", "PIC X(10)");
        declare(f, 2, "WS-B", "PIC X(10)");
        declare(f, 3, "WS-C", "PIC X(10)");
        // WS-E is declared in an object that has no row of its own.
        db->QZWORD_Append(f, 5000, 0, 5, 1000, kCobol, 0, 0, "WS-E", kDeclaration, "PIC X", 0, 0);
        declare(g, 40, "WS-Z", "PIC 9");
        // stmt, text, words (word, type), flows (to word, from word)
        move(f, 10, "MOVE WS-A TO WS-B.", {{"MOVE", 0}, {"WS-A", kUse}, {"TO", 0}, {"WS-B", kUse}});
        flow(f, 10, 4000, f, 10, 2000);
        move(f, 11, "    MOVE WS-A TO WS-B. *> again",
             {{"MOVE", 0}, {"WS-A", kUse}, {"TO", 0}, {"WS-B", kUse}});
        flow(f, 11, 4000, f, 11, 2000);
        // Another record's WS-A.
        move(f, 12, "MOVE REC-X.WS-A TO WS-C.",
             {{"MOVE", 0}, {"REC-X", 0}, {".", kQualifier}, {"WS-A", kUse}, {"TO", 0},
              {"WS-C", kUse}});
        flow(f, 12, 6000, f, 12, 4000);
        // Into a statement that has no source row.
        move(f, 13, "MOVE WS-A TO WS-LOST.", {{"MOVE", 0}, {"WS-A", kUse}});
        flow(f, 99, 1000, f, 13, 2000);
        move(f, 14, "MOVE WS-B TO WS-A.", {{"MOVE", 0}, {"WS-B", kUse}, {"TO", 0}, {"WS-A", kUse}});
        flow(f, 14, 4000, f, 14, 2000);
        move(f, 15, "MOVE WS-A TO WS-E.", {{"MOVE", 0}, {"WS-A", kUse}, {"TO", 0}, {"WS-E", kUse}});
        flow(f, 15, 4000, f, 15, 2000);
        // Two flows from one word, the later one stored first: the first in
        // word order is followed.
        move(f, 16, "MOVE WS-A TO WS-C WS-B.",
             {{"MOVE", 0}, {"WS-A", kUse}, {"TO", 0}, {"WS-C", kUse}, {"WS-B", kUse}});
        flow(f, 16, 5000, f, 16, 2000);
        flow(f, 16, 4000, f, 16, 2000);
        move(g, 50, "MOVE WS-A TO WS-Z.", {{"MOVE", 0}, {"WS-A", kUse}, {"TO", 0}, {"WS-Z", kUse}});
        flow(g, 50, 4000, g, 50, 2000);
        // Two variables of OTHER give WS-A its value there.
        declare(g, 41, "WS-Y", "PIC 9");
        move(g, 52, "MOVE WS-Y TO WS-A.", {{"MOVE", 0}, {"WS-Y", kUse}, {"TO", 0}, {"WS-A", kUse}});
        flow(g, 52, 4000, g, 52, 2000);
        move(g, 53, "MOVE WS-Z TO WS-A.", {{"MOVE", 0}, {"WS-Z", kUse}, {"TO", 0}, {"WS-A", kUse}});
        flow(g, 53, 4000, g, 53, 2000);
        // OTHER uses PROG, twice.
        for (std::int32_t statement : {50, 51})
            db->QZDEPENDENCIES_Append(f, 1000, 0, 0, 0, 0, 0, 0, 0, 0, g, 1000, 0, statement, 0, 0,
                                      0, 0, 1, 0);
        db->Commit(true, false);
        EXPECT_EQ(load.engine().NewWindow("View", "", "Main", nullptr, ""), "");
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<TQZView*>(window))
                view = found;
    }
    ~DataFlowTest() override { delete view; }

    std::int32_t file(const std::string& name, const std::string& object) {
        db->QZFILE_Append(kCobol, 1, 2, 3, "/src", name, 1, 100);
        const std::int32_t id = db->LastFileID;
        db->QZOBJECT_Append(id, 1000, kCobol, false, object, object, "", "PROGRAM-ID", 10, "", "",
                            "", 1, 2, 3);
        return id;
    }
    void declare(std::int32_t file, std::int32_t statement, const std::string& word,
                 const std::string& type) {
        db->QZWORD_Append(file, 1000, 0, statement, 1000, kCobol, 0, 0, word, kDeclaration, type,
                          0, 0);
    }
    void move(std::int32_t file, std::int32_t statement, const std::string& text,
              const std::vector<std::pair<std::string, std::int32_t>>& words) {
        db->QZROW_Append(file, 1000, 0, statement, kCobol, text, false, statement);
        std::int32_t id = 0;
        for (const auto& [word, type] : words)
            db->QZWORD_Append(file, 1000, 0, statement, id += 1000, kCobol, 0, 0, word, type, "",
                              statement, 0);
    }
    void flow(std::int32_t file, std::int32_t statement, std::int32_t word, std::int32_t fromFile,
              std::int32_t fromStatement, std::int32_t fromWord) {
        db->QZDATAFLOW_Append(file, statement, word, fromFile, fromStatement, fromWord);
    }
    // A root variable of a dependencies view at the level Data.
    viewer::ViewNode* variable(const std::string& word, std::int32_t statement, bool bottomUp,
                               std::int32_t language = kCobol, std::int32_t icon = 35) {
        view->rbDependencies->setChecked(true);
        (bottomUp ? view->rbBottomUp : view->rbTopDown)->setChecked(true);
        view->cbViewBy->setCurrentIndex(view->cbViewBy->findText("Data"));
        view->cbRefreshView->click();
        view->Tree().reset(view->Tree().settings());
        viewer::ViewNode& root = view->Tree().addRoot(
            " " + word + " as PIC X(10) [PROG]",
            TQZDataItem(word, "PROG", f, 1000, 0, f, 1000, 0, statement, 1000, language), icon);
        viewer::ViewTree::addPlaceholder(root);
        view->MirrorTree();
        return &root;
    }
    // Through the widget, which shows the children too.
    std::vector<std::string> expand(viewer::ViewNode* node) {
        if (node == nullptr)
            return {};
        const std::vector<std::string> shown = viewertest::expandInWidget(*view, node);
        EXPECT_EQ(shown, viewertest::childCaptions(*node));
        return viewertest::childLines(*node);
    }
    testsupport::SourceLoad load{{"QZLIB0570.so"}, {"LangDef_BULLCOB"}};
    TQZDataAccessInterface* db = nullptr;
    TQZView* view = nullptr;
    std::int32_t f = 0, g = 0;
};

viewer::ViewNode* child(viewer::ViewNode* node, const std::string& caption) {
    if (node != nullptr)
        for (const auto& c : node->Children)
            if (c->Caption == caption)
                return c.get();
    ADD_FAILURE() << "no child " << caption;
    return nullptr;
}

TEST_F(DataFlowTest, TheValueOfAVariableFollowedTopDown) {
    viewer::ViewNode* a = variable("WS-A", 1, false);
    // The declaration scope first, then OTHER once, each with flow in its scope.
    EXPECT_EQ(expand(a), (std::vector<std::string>{"As used in Declaration Scope | 35 | -1 +",
                                                   "As used in OTHER | 35 | -1 +"}));
    // The test stops at the first step, before any line is read.
    std::vector<std::string> read;
    viewer::setStatementTrace([&](const std::string& sql) { read.push_back(sql); });
    EXPECT_TRUE(view->GetDataFlow(*a->dataItem(), 0, true));
    viewer::setStatementTrace({});
    EXPECT_TRUE(view->DataFlowItems.empty());
    EXPECT_FALSE(read.empty());
    for (const std::string& sql : read)
        EXPECT_EQ(sql.find("FROM QZROW"), std::string::npos) << sql;
    // Its own copy of the variable.
    viewer::ViewNode* scope = child(a, "As used in Declaration Scope");
    ASSERT_NE(scope, nullptr);
    ASSERT_NE(scope->dataItem(), nullptr);
    EXPECT_NE(scope->dataItem(), a->dataItem());
    EXPECT_EQ(scope->dataItem()->Word, "WS-A");

    // Two uses into WS-B make one group; REC-X.WS-A is another variable; the
    // line without source and WS-E, whose object has no row, are rows of interest.
    EXPECT_EQ(expand(scope), (std::vector<std::string>{
                                 " WS-B as PIC X(10) [PROG] | 37 | -1 +",
                                 "MOVE WS-A TO WS-B. [PROG] | 0 | -1",
                                 "MOVE WS-A TO WS-B. *> again [PROG] | 0 | -1",
                                 " WS-C as PIC X(10) [PROG] | 37 | -1 +",
                                 "MOVE WS-A TO WS-C WS-B. [PROG] | 0 | -1",
                                 "--- Other rows of interest --- | 0 | -1",
                                 "Source missing for called object | 0 | -1",
                                 "MOVE WS-A TO WS-E. [PROG] | 0 | -1",
                             }));
    std::vector<std::int32_t> groups;
    for (const TDataFlow& item : view->DataFlowItems)
        groups.push_back(item.Group);
    EXPECT_EQ(groups, (std::vector<std::int32_t>{0, 0, 0, -1, -1, 5, 5}));

    // WS-B flows back into WS-A, which is already on the track: the flow ends.
    EXPECT_EQ(expand(child(scope, " WS-B as PIC X(10) [PROG]")),
              (std::vector<std::string>{" WS-A as PIC X(10) [PROG] | 37 | -1",
                                        "MOVE WS-B TO WS-A. [PROG] | 0 | -1"}));
    EXPECT_EQ(expand(child(a, "As used in OTHER")),
              (std::vector<std::string>{" WS-Z as PIC 9 [OTHER] | 37 | -1 +",
                                        "MOVE WS-A TO WS-Z. [OTHER] | 0 | -1"}));
}

TEST_F(DataFlowTest, TheValueOfAVariableFollowedBottomUp) {
    viewer::ViewNode* b = variable("WS-B", 2, true);
    // OTHER uses no WS-B: its node goes.
    EXPECT_EQ(expand(b), (std::vector<std::string>{"As used in Declaration Scope | 36 | -1 +"}));
    viewer::ViewNode* scope = child(b, "As used in Declaration Scope");
    EXPECT_EQ(expand(scope), (std::vector<std::string>{
                                 " WS-A as PIC X(10) [PROG] | 35 | -1 +",
                                 "MOVE WS-A TO WS-B. [PROG] | 0 | -1",
                                 "MOVE WS-A TO WS-B. *> again [PROG] | 0 | -1",
                                 "MOVE WS-A TO WS-C WS-B. [PROG] | 0 | -1",
                             }));
    EXPECT_EQ(scope->Icon, 38);
}

TEST_F(DataFlowTest, ABottomUpNodeOfPersistentStorageKeepsItsPictureWithTwoVariables) {
    // WS-A of an object with persistent storage (45), followed bottom-up.
    viewer::ViewNode* a = variable("WS-A", 1, true, kCobol, 45);
    EXPECT_EQ(expand(a), (std::vector<std::string>{"As used in Declaration Scope | 36 | -1 +",
                                                   "As used in OTHER | 45 | -1 +"}));
    viewer::ViewNode* other = child(a, "As used in OTHER");
    EXPECT_EQ(expand(other), (std::vector<std::string>{
                                 " WS-Y as PIC 9 [OTHER] | 35 | -1 +",
                                 "MOVE WS-Y TO WS-A. [OTHER] | 0 | -1",
                                 " WS-Z as PIC 9 [OTHER] | 35 | -1 +",
                                 "MOVE WS-Z TO WS-A. [OTHER] | 0 | -1",
                             }));
    EXPECT_EQ(other->Icon, 48);
    // The widget shows the node's new picture.
    const auto key = [&](std::size_t icon) { return view->imgIcons.at(icon).cacheKey(); };
    ASSERT_NE(key(48), key(38));
    ASSERT_NE(key(48), key(45));
    EXPECT_EQ(viewertest::widgetItem(*view, other)->icon(0).cacheKey(), key(48));
}

TEST_F(DataFlowTest, AUseInACallSectionFlowsIntoTheCalledObject) {
    const std::int32_t sub = file("SUB.CBL", "SUB");
    declare(f, 6, "WS-P", "PIC X(4)");
    declare(sub, 70, "WS-P", "PIC X(4)");
    // CALL 'SUB' USING WS-P: the use stands in a section of type 24, after the
    // word that calls SUB; no data-flow row links it.
    db->QZROW_Append(f, 1000, 0, 30, kCobol, "CALL 'SUB' USING WS-P.", false, 30);
    std::int32_t id = 0;
    for (const auto& [word, type, section] :
         std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>{
             {"CALL", 0, 0}, {"'SUB'", 0, 0}, {"USING", 0, 24}, {"WS-P", kUse, 24}})
        db->QZWORD_Append(f, 1000, 0, 30, id += 1000, kCobol, section, 0, word, type, "", 30, 0);
    db->QZDEPENDENCIES_Append(sub, 1000, 0, 0, 0, 0, 0, 0, 0, 0, f, 1000, 0, 30, 2000, 0, 0, 0,
                              100002, 0);
    db->Commit(true, false);
    viewer::ViewNode* p = variable("WS-P", 6, false);
    EXPECT_EQ(expand(p), std::vector<std::string>{"As used in Declaration Scope | 35 | -1 +"});
    // The value goes on in SUB, where the search goes on too.
    viewer::ViewNode* scope = child(p, "As used in Declaration Scope");
    EXPECT_EQ(expand(scope), (std::vector<std::string>{" WS-P as PIC X(4) [SUB] | 37 | -1 +",
                                                       "CALL 'SUB' USING WS-P. [PROG] | 0 | -1"}));
    ASSERT_NE(scope, nullptr);
    ASSERT_FALSE(scope->Children.empty());
    const TQZDataItem* called = scope->Children.front()->dataItem();
    ASSERT_NE(called, nullptr);
    EXPECT_EQ(called->ScopeFileID, sub);
    EXPECT_EQ(called->ScopeObjectID, 1000);
}

TEST_F(DataFlowTest, AMoveIntoTheWholeRecordCarriesTheMemberOnUnderIt) {
    declare(f, 7, "WS-F", "PIC X");
    // PROG is the record WS-F belongs to.
    move(f, 17, "MOVE WS-F TO PROG.", {{"MOVE", 0}, {"WS-F", kUse}, {"TO", 0}, {"PROG", kUse}});
    flow(f, 17, 4000, f, 17, 2000);
    db->Commit(true, false);
    viewer::ViewNode* field = variable("WS-F", 7, false);
    EXPECT_EQ(expand(field), std::vector<std::string>{"As used in Declaration Scope | 35 | -1 +"});
    // WS-F of PROG again, so the track ends there.
    EXPECT_EQ(expand(child(field, "As used in Declaration Scope")),
              (std::vector<std::string>{" WS-F as PIC X [PROG] | 37 | -1",
                                        "MOVE WS-F TO PROG. [PROG] | 0 | -1"}));
}

TEST_F(DataFlowTest, ADeclarationInsideAnEntryIsPreferred) {
    // WS-G is declared inside an entry of PROG and again by PROG2, later in
    // the file: the one inside the entry is taken.
    db->QZOBJECT_Append(f, 2000, kCobol, false, "PROG2", "PROG2", "", "PROGRAM-ID", 10, "", "", "",
                        1, 2, 3);
    declare(f, 8, "WS-H", "PIC 9");
    db->QZWORD_Append(f, 1000, 1000, 61, 1000, kCobol, 0, 0, "WS-G", kDeclaration, "PIC 9", 0, 0);
    db->QZWORD_Append(f, 2000, 0, 62, 1000, kCobol, 0, 0, "WS-G", kDeclaration, "PIC X", 0, 0);
    move(f, 18, "MOVE WS-H TO WS-G.", {{"MOVE", 0}, {"WS-H", kUse}, {"TO", 0}, {"WS-G", kUse}});
    flow(f, 18, 4000, f, 18, 2000);
    db->Commit(true, false);
    viewer::ViewNode* h = variable("WS-H", 8, false);
    EXPECT_EQ(expand(h), std::vector<std::string>{"As used in Declaration Scope | 35 | -1 +"});
    viewer::ViewNode* scope = child(h, "As used in Declaration Scope");
    EXPECT_EQ(expand(scope), (std::vector<std::string>{" WS-G as PIC 9 [PROG] | 37 | -1 +",
                                                       "MOVE WS-H TO WS-G. [PROG] | 0 | -1"}));
    ASSERT_NE(scope, nullptr);
    ASSERT_FALSE(scope->Children.empty());
    ASSERT_NE(scope->Children.front()->dataItem(), nullptr);
    EXPECT_EQ(scope->Children.front()->dataItem()->EntryID, 1000);
}

TEST_F(DataFlowTest, AVariableScopeTheViewerDoesNotKnowIsReported) {
    viewer::ViewNode* a = variable("WS-A", 1, false);
    ASSERT_TRUE(view->GetDataFlow(*a->dataItem(), 0, true));
    ASSERT_NE(view->LanguageDefinition, nullptr);
    // The definition is the engine's: its scope is put back whatever happens.
    struct Restore {
        TQZLanguageDefinitionsInterface& definition;
        std::uint8_t scope = definition.ReservedByte;
        ~Restore() { definition.ReservedByte = scope; }
    } restore{*view->LanguageDefinition};
    view->LanguageDefinition->ReservedByte = 3;
    load.dialogs().clear();
    EXPECT_TRUE(expand(a).empty());
    EXPECT_EQ(load.dialogs().texts(),
              std::vector<std::string>{"Error: Scope in LanguageDefinition not supported"});
}

TEST_F(DataFlowTest, AVariableWithoutFlowOrLanguage) {
    // WS-C is only ever given a value by another record's WS-A.
    viewer::ViewNode* c = variable("WS-C", 3, false);
    EXPECT_TRUE(expand(c).empty());
    EXPECT_FALSE(view->GetDataFlow(*c->dataItem(), 0, true));
    EXPECT_TRUE(view->DataFlowItems.empty());
    load.dialogs().clear();
    viewer::ViewNode* unknown = variable("WS-A", 1, false, 12345);
    EXPECT_TRUE(expand(unknown).empty());
    EXPECT_EQ(load.dialogs().texts(),
              (std::vector<std::string>{"Error: LanguageDefinition not found"}));
}

// Web, C# and Java keep a variable's value inside its object: ORDER gives
// TOTAL to SUM, and INVOICE of the same file, which uses ORDER, gives it to DUE.
TEST(DataFlowObjectScopeTest, AnotherObjectOfTheFileIsItsOwnScope) {
    const struct {
        const char* name;
        std::int32_t language;
        const char* package;
        const char* definition;
    } languages[] = {{"web", 30600, "QZLIB0600.so", "LangDef_Web"},
                     {"csharp", 30360, "QZLIB0360.so", "LangDef_CSharpDotNet"},
                     {"java", 30370, "QZLIB0370.so", "LangDef_Java"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.name);
        testsupport::SourceLoad load({l.package}, {l.definition});
        TQZDataAccessInterface& db = load.db();
        db.QZFILE_Append(l.language, 1, 2, 3, "/src", "Shop.src", 1, 100);
        const std::int32_t f = db.LastFileID;
        for (const auto& [id, name] : {std::pair{1000, "ORDER"}, std::pair{2000, "INVOICE"}})
            db.QZOBJECT_Append(f, id, l.language, false, name, name, "", "class", 16, "", "", "",
                               1, 2, 3);
        db.QZWORD_Append(f, 1000, 0, 1, 1000, l.language, 0, 0, "TOTAL", kDeclaration, "INT", 0,
                         0);
        db.QZWORD_Append(f, 1000, 0, 2, 1000, l.language, 0, 0, "SUM", kDeclaration, "INT", 0, 0);
        db.QZWORD_Append(f, 2000, 0, 3, 1000, l.language, 0, 0, "DUE", kDeclaration, "INT", 0, 0);
        for (const auto& [object, statement, text, target] :
             {std::tuple{1000, 10, "SUM = TOTAL;", "SUM"},
              std::tuple{2000, 20, "DUE = TOTAL;", "DUE"}}) {
            db.QZROW_Append(f, object, 0, statement, l.language, text, false, statement);
            db.QZWORD_Append(f, object, 0, statement, 1000, l.language, 0, 0, target, kUse, "",
                             statement, 0);
            db.QZWORD_Append(f, object, 0, statement, 2000, l.language, 0, 0, "=", 157, "",
                             statement, 0);
            db.QZWORD_Append(f, object, 0, statement, 3000, l.language, 0, 0, "TOTAL", kUse, "",
                             statement, 0);
            db.QZDATAFLOW_Append(f, statement, 1000, f, statement, 3000);
        }
        db.QZDEPENDENCIES_Append(f, 1000, 0, 0, 0, 0, 0, 0, 0, 0, f, 2000, 0, 20, 0, 0, 0, 0, 1,
                                 0);
        db.Commit(true, false);
        ASSERT_EQ(load.engine().NewWindow("View", "", "Main", nullptr, ""), "");
        std::unique_ptr<TQZView> view;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<TQZView*>(window))
                view.reset(found);
        ASSERT_NE(view, nullptr);
        view->rbDependencies->setChecked(true);
        view->cbViewBy->setCurrentIndex(view->cbViewBy->findText("Data"));
        view->cbRefreshView->click();
        view->Tree().reset(view->Tree().settings());
        viewer::ViewNode& total = view->Tree().addRoot(
            " TOTAL as INT [ORDER]",
            TQZDataItem("TOTAL", "ORDER", f, 1000, 0, f, 1000, 0, 1, 1000, l.language), 35);
        viewer::ViewTree::addPlaceholder(total);
        view->MirrorTree();
        const auto expand = [&](viewer::ViewNode* node) {
            if (node == nullptr)
                return std::vector<std::string>{};
            const std::vector<std::string> shown = viewertest::expandInWidget(*view, node);
        EXPECT_EQ(shown, viewertest::childCaptions(*node));
            return viewertest::childLines(*node);
        };
        EXPECT_EQ(expand(&total), (std::vector<std::string>{"As used in Declaration Scope | 35 | -1 +",
                                                            "As used in INVOICE | 35 | -1 +"}));
        EXPECT_EQ(expand(child(&total, "As used in Declaration Scope")),
                  (std::vector<std::string>{" SUM as INT [ORDER] | 37 | -1 +",
                                            "SUM = TOTAL; [ORDER] | 0 | -1"}));
        EXPECT_EQ(expand(child(&total, "As used in INVOICE")),
                  (std::vector<std::string>{" DUE as INT [INVOICE] | 37 | -1 +",
                                            "DUE = TOTAL; [INVOICE] | 0 | -1"}));
        EXPECT_TRUE(load.dialogs().texts().empty());
    }
}

} // namespace
