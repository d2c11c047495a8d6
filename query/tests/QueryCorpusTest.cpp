// The C# corpus of real sources loaded whole, then "Query this Object" of the
// object-information dialog on the class JsonConvert: the query window it
// opens names that object in its IN row. Src/Newtonsoft.Json/JsonConvert.cs
// declares "public static class JsonConvert" once in the corpus, and names
// are stored upper case.

#include <query/TQZQuery.h>
#include <query/tests/AnyWordSearch.h>

#include <workbench/TQZObjectInformation.h>

#include <engine/TQZBaseFunctions.h>

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZQueryRow.h>

#include <platform/StringList.h>

#include <tests/support/SourceLoad.h>

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

TEST(QueryCorpusTest, QueryThisObjectOnJsonConvertNamesItInTheInRow) {
    const std::string corpus = std::string(VN_SOURCE_DIR) + "/../shared/corpora/csharp-newtonsoft";
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    testsupport::SourceLoad load({"QZLIB0360.so"}, {"LangDef_CSharpDotNet"});
    load.load(corpus);

    platform::StringList sql;
    sql.add("SELECT o.QZFileID, o.QZObjectID, f.QZFileName FROM QZOBJECT o JOIN QZFILE f ON "
            "f.QZFileID = o.QZFileID WHERE o.QZObjectName = 'JSONCONVERT'");
    std::unique_ptr<core::DataSet> found = load.db().GetQuery(nullptr, sql, false);
    ASSERT_TRUE(found && !found->eof()) << load.loadLog();
    const std::int32_t file = found->value(0).toInt32();
    const std::int32_t object = found->value(1).toInt32();
    EXPECT_EQ(found->value(2).toString(), "JsonConvert.cs");
    found->next();
    EXPECT_TRUE(found->eof()) << "JsonConvert is declared once";

    TQZObjectInformation dialog(nullptr, &load.engine(), "Main", "", file, object);
    ASSERT_TRUE(dialog.found());
    dialog.btnQueryThisObject->click();
    EXPECT_TRUE(load.dialogs().texts().empty());

    auto* window = qobject_cast<TQZQuery*>(load.engine().currentWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Veltrane - Query [1] on Main");
    ASSERT_EQ(window->InRows.size(), 1u);
    const TQZQueryRow* row = window->InRows[0];
    EXPECT_EQ(row->cbAttribute->currentText(), "Objects Name");
    EXPECT_EQ(row->cbOperator->currentText(), "equals");
    EXPECT_EQ(row->cbValue->currentText(), "JSONCONVERT");
    EXPECT_TRUE(row->rbEnd->isChecked());
    EXPECT_EQ(window->gbIn->title(), " In: ");
    ASSERT_EQ(window->FindRows.size(), 1u);
    window->close();
}

// FIND "Any Word" equals BidirectionalDictionary over the whole corpus: one
// result row per statement that names it. `grep -rnwi BidirectionalDictionary`
// over the corpus finds nine lines, each in a statement of its own: four in
// Utilities/BidirectionalDictionary.cs (the class and its three constructors,
// the third of whose parameter lists goes on to the next line), two in
// Serialization/DefaultReferenceResolver.cs and three in
// Serialization/JsonSerializerInternalBase.cs (the field, the property and the
// "new" whose arguments go on for three more lines, which counts once).
TEST(QueryCorpusTest, AnyWordFindsOneRowPerStatementThatNamesIt) {
    const std::string corpus = std::string(VN_SOURCE_DIR) + "/../shared/corpora/csharp-newtonsoft";
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    testsupport::SourceLoad load({"QZLIB0360.so"}, {"LangDef_CSharpDotNet"});
    load.load(corpus);
    TQZQuery* window = querytest::searchAnyWord(load.engine(), "BidirectionalDictionary");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(load.dialogs().texts().empty());
    std::map<std::string, int> perFile;
    platform::MemoryTable& result = window->CDS_QUERYRESULT;
    for (result.first(); !result.eof(); result.next()) {
        platform::StringList sql;
        sql.add("SELECT QZFileName FROM QZFILE WHERE QZFileID = " +
                std::to_string(result.fieldValue("QRFileID").toInt32()));
        std::unique_ptr<core::DataSet> file = load.db().GetQuery(nullptr, sql, false);
        ASSERT_TRUE(file && !file->eof());
        ++perFile[file->value(0).toString()];
    }
    EXPECT_EQ(perFile, (std::map<std::string, int>{{"BidirectionalDictionary.cs", 4},
                                                   {"DefaultReferenceResolver.cs", 2},
                                                   {"JsonSerializerInternalBase.cs", 3}}));
    EXPECT_EQ(window->ReadProgress, 10);
    window->close();
}

} // namespace
