// Real NATURAL code of the natls corpus, loaded through the engine with the
// NATURAL plug-in, searched as an entry track in execution order with Include
// Rules: the condition and exit rows that natural-callnat/README lists, checked
// by hand against the source, and a save and reopen of the window.

#include "TrackFixture.h"

#include <query/TQZQuery.h>

#include <languages/natural/tests/NaturalStatements.h>

#include <core/TQZItems.h>
#include <core/TQZDataAccessInterface.h>
#include <engine/TQZBaseFunctions.h>

#include <tests/support/TempFolder.h>

#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kLibraries =
    std::string(VN_SOURCE_DIR) +
    "/../shared/corpora/natural-natls/libs/natls/src/test/resources/projects/filerename/"
    "Natural-Libraries/";

// "order file statement wordID level row" of every row of the window, call
// rows included, in the list's order; hits show "hit" for their word.
std::vector<std::string> rows(TQZQuery& window, bool withRow = true) {
    platform::MemoryTable& r = window.CDS_QUERYRESULT;
    const bool filtered = r.filtered();
    r.setFiltered(false);
    std::vector<std::string> texts;
    for (r.first(); !r.eof(); r.next()) {
        const std::int32_t word = r.fieldValue("QRWordID").toInt32();
        std::string text = std::to_string(r.fieldValue("QRExeOrder").toInt32()) + " " +
                           r.fieldValue("QRObjectName").toString() + " " +
                           std::to_string(r.fieldValue("QRStatementID").toInt32()) + " " +
                           (word > 1 ? std::string("hit") : std::to_string(word)) + " " +
                           std::to_string(r.fieldValue("QRSectionLevel").toInt32());
        if (withRow)
            text += " " + r.fieldValue("QRRow").toString().substr(6);
        texts.push_back(text);
    }
    r.setFiltered(filtered);
    r.first();
    return texts;
}

TEST(NaturalTrackTest, ADecideAfterACallnatInExecutionOrderWithItsRules) {
    if (!std::filesystem::is_directory(kLibraries))
        GTEST_SKIP() << "no corpus at " << kLibraries;
    testsupport::SourceLoad load({"QZLIB0550.so"}, {"LangDef_Natural"});
    load.setExtensions("Natural", ".NSN;");
    for (const char* file : {"CALLEE/CALLER2.NSN", "CALLED/CALLEDN.NSN"})
        load.write(std::filesystem::path(file).filename().string(),
                   testsupport::withSequenceNumbers(
                       testsupport::TempFolder::readFile(kLibraries + file)));
    load.load();
    TQZDataAccessInterface& db = load.db();
    const auto id = [&db](const char* object) {
        return std::stoi(testsupport::scalar(
            db, std::string("SELECT QZFileID FROM QZOBJECT WHERE QZObjectName = '") + object +
                    "'"));
    };
    const std::int32_t caller = id("CALLER2");
    const std::int32_t called = id("CALLEDN");

    // The viewer's top-down track of the call: CALLER2, then CALLEDN below it.
    TQZItems track;
    track.AddItem(caller, 0, 0, 0, 0, 1000, 1000, 0, 0);
    track.AddText("CALLER2");
    track.AddLevel(1);
    track.AddParentText("");
    track.AddItem(called, 0, 0, 0, 0, 1000, 1000, 0, 0);
    track.AddText("CALLEDN");
    track.AddLevel(2);
    track.AddParentText(std::to_string(caller) + ";1000;1000");
    ASSERT_EQ(load.engine().NewWindow("Query", "", "Main", &track,
                                      "Entry Track TopDown Execution Order"),
              "");
    auto* window = qobject_cast<TQZQuery*>(load.engine().currentWindow());
    ASSERT_NE(window, nullptr);
    constexpr int kAnyWord = 15;
    window->FindStack.attributeChanged(0, kAnyWord);
    window->FindStack.operatorChanged(0, 0);
    window->FindStack.setValue(0, "IGNORE");
    window->cbIncludeRules->setChecked(true);
    window->cbSearchClick(nullptr);
    EXPECT_TRUE(load.dialogs().texts().empty()) << load.dialogs().texts().front();

    // The rows natural-callnat/README lists.
    const std::vector<std::string> expected = {
        "10001 CALLER2 6000 0 2 CALLNAT 'CALLEDN' #TEST",
        "20001 CALLEDN 3002 hit 0 IGNORE",
        "29980 CALLER2 7000 0 2 DECIDE FOR CONDITION",
        "29980 CALLER2 8000 0 4     WHEN 5 = 5",
        "29980 CALLER2 8001 0 4         FETCH REPEAT 'SOMEPROG' 100",
        "29980 CALLER2 9000 0 5     WHEN FUNC(<>)",
        "29980 CALLER2 9001 hit 6         IGNORE",
        "29980 CALLER2 10000 0 5     WHEN NONE",
        "29980 CALLER2 10001 hit 6         IGNORE"};
    EXPECT_EQ(rows(*window), expected);
    platform::MemoryTable& r = window->CDS_QUERYRESULT;
    ASSERT_TRUE(r.locate({"QRFileID", "QRStatementID"}, {caller, 6000}));
    EXPECT_EQ(r.fieldValue("QRCallToIndex").toInt32(), 2);

    // Indented, saved and opened again: criteria, rows, track, caption, options.
    window->cbIndent->setChecked(true);
    window->cbIndentClick(window->cbIndent);
    window->cbCaseSensitive->setChecked(true);
    const std::vector<std::string> shown = querytest::resultFields(*window);
    const std::string path = load.folder() + "/../Track.vnq";
    window->SaveQueryDoc(path);
    ASSERT_EQ(load.engine().NewWindow("Query", path, "Main", nullptr, ""), "");
    auto* opened = qobject_cast<TQZQuery*>(load.engine().currentWindow());
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened, window);
    EXPECT_EQ(querytest::resultFields(*opened), shown);
    EXPECT_EQ(rows(*opened, false), rows(*window, false));
    EXPECT_EQ(opened->WindowName, window->WindowName);
    EXPECT_EQ(opened->windowTitle(), window->windowTitle());
    EXPECT_EQ(opened->gbIn->title(), window->gbIn->title());
    EXPECT_EQ(opened->lblOrderBy->text(), window->lblOrderBy->text());
    EXPECT_TRUE(opened->cbIncludeRules->isChecked());
    EXPECT_TRUE(opened->cbIndent->isChecked());
    EXPECT_FALSE(opened->cbIndent->isHidden());
    EXPECT_TRUE(opened->cbCaseSensitive->isChecked());
    ASSERT_EQ(opened->FindStack.count(), window->FindStack.count());
    EXPECT_EQ(opened->FindStack.rows()[0].value, "IGNORE");
    EXPECT_EQ(opened->FindStack.rows()[0].attribute, kAnyWord);
    ASSERT_NE(opened->TrackItems, nullptr);
    ASSERT_EQ(opened->TrackItems->Count(), 2);
    EXPECT_EQ(opened->TrackItems->GetItem(1).GetItemID(), track.GetItem(1).GetItemID());
    EXPECT_EQ(opened->TrackItems->GetText(1), "CALLEDN");
    EXPECT_EQ(opened->TrackItems->GetLevel(1), 2);
    EXPECT_EQ(opened->TrackItems->GetParentText(1), std::to_string(caller) + ";1000;1000");
    // A window made for a document has no counts of a search.
    EXPECT_EQ(opened->lblCount->text().toStdString(), ">= 9 hits in more than 9 Statements");
    // Unchecking the indent gives back what was found, in the new window too.
    opened->cbIndent->setChecked(false);
    opened->cbIndentClick(opened->cbIndent);
    EXPECT_EQ(rows(*opened)[3], "29980 CALLER2 8000 0 4     WHEN 5 = 5");
}

} // namespace
