// The screen-map builders from word rows to fields, and the form viewer over a
// real source database.

#include "StatementFixture.h"

#include <core/TQZItem.h>
#include <workbench/ScreenMapBuilders.h>
#include <workbench/TQZFormShow.h>

#include <platform/ScriptedDialogService.h>

#include <QLineEdit>
#include <QTest>

#include <sstream>
#include <string>
#include <vector>

namespace {

using workbench::MapField;
using workbench::MapWord;

// Runs short map sources through the builder of each dialect and compares the resulting fields
// with expected text. words() turns lines into typed, numbered words and describe() turns each
// field back into one string, so a case reads as two lists of strings. Positions lie on a grid of
// 10 pixels per column and 20 per line. FormShowTest stores such words in the database under a
// language number and checks the window built from them.
constexpr std::int32_t kLabel = 437, kString = 400, kEnd = 12;

// Statements from lines of words; "word:type" gives a type, plain words type 0.
std::vector<MapWord> words(const std::vector<std::string>& statements) {
    std::vector<MapWord> result;
    std::int32_t statement = 0;
    for (const std::string& line : statements) {
        statement += 1000;
        std::istringstream in(line);
        std::int32_t wordID = 0;
        // Splits at blanks alone, so the sources below put blanks around brackets, commas and
        // signs that are to be words of their own.
        for (std::string token; in >> token;) {
            MapWord w;
            const std::size_t colon = token.rfind(':');
            // The last colon splits off the type, so ':400 is a quote of type 400, while a token
            // whose only colon comes first stays whole. Text without a leading number behind the
            // colon makes std::stoi throw.
            if (colon != std::string::npos && colon > 0) {
                w.type = std::stoi(token.substr(colon + 1));
                token = token.substr(0, colon);
            }
            w.word = token;
            w.statement = statement;
            w.wordID = wordID += 1000;
            result.push_back(w);
        }
    }
    return result;
}

// left,top,width text|hint literal visible
std::string describe(const MapField& f) {
    // The height is not part of the string; the window test checks it through the geometry.
    return std::to_string(f.left) + "," + std::to_string(f.top) + "," + std::to_string(f.width) +
           " '" + f.text + "'" + (f.showHint ? " hint '" + f.hint + "'" : "") +
           (f.literal ? " literal" : "") + (f.visible ? "" : " hidden");
}
std::vector<std::string> describe(const std::vector<MapField>& fields) {
    std::vector<std::string> result;
    for (const MapField& f : fields)
        result.push_back(describe(f));
    return result;
}

// POS holds line and column: ( 5 , 10 ) gives left 10 * 10 = 100 and top 5 * 20 = 100, and LENGTH
// = 8 gives width 80. Without a length the FMT width comes from the text: ' A- B' has five
// characters and gets 50. DEV ends the walk only after a field exists, so the one in the first
// statement is passed over.
TEST(ScreenMapBuilders, MacroFieldsOfBothDialects) {
    struct Case {
        const char* name;
        bool fmt;
        std::vector<std::string> statements;
        std::vector<std::string> expected;
    } cases[] = {
        {"a labelled field", false,
         {"CUSTNO:437 DFHMDF POS = ( 5 , 10 ) , LENGTH = 8"},
         {"100,100,80 'CUSTNO' hint 'CUSTNO'"}},
        {"an initial value is a constant", false,
         {"DFHMDF POS = ( 1 , 2 ) , LENGTH = 5 , INITIAL = ':400 HELLO:400 ':400"},
         {"20,20,50 ' HELLO' literal"}},
        {"a labelled initial value replaces the label but keeps the hint", false,
         {"NAME:437 DFHMDF POS = ( 2 , 3 ) , LENGTH = 4 , INITIAL = ':400 AB:400 CD:400 ':400"},
         {"30,40,40 ' AB CD' hint 'NAME'"}},
        {"a picture string stays out of the text", false,
         {"AMT:437 DFHMDF POS = ( 3 , 1 ) , LENGTH = 6 , PICOUT = ':400 9999:400 ':400"},
         {"10,60,60 'AMT' hint 'AMT'"}},
        {"an empty field is hidden and the walk ends at the end word", false,
         {"DFHMDF POS = ( 1 , 1 ) , LENGTH = 3", "X:12", "LATER:437 DFHMDF POS = ( 9 , 9 )"},
         {"10,20,30 '' hidden"}},
        {"a width that is not a number is ignored", false,
         {"F:437 DFHMDF POS = ( 1 , 1 ) , LENGTH = X"},
         {"10,20,0 'F' hint 'F'"}},
        {"FMT: a single sign joins without a blank and the width follows the text", true,
         {"DFLD POS = ( 1 , 4 ) , ':400 A:400 -:400 B:400 ':400"},
         {"40,20,50 ' A- B' literal"}},
        {"FMT: ends at FMTEND", true,
         {"T:437 DFLD POS = ( 2 , 2 ) , LTH = 7", "FMTEND", "DFLD POS = ( 3 , 3 )"},
         {"20,40,70 'T' hint 'T'"}},
        {"FMT: ends at DEV as a second word once a field exists", true,
         {"X DEV", "DFLD POS = ( 1 , 1 ) , LTH = 2", "Y:437 DEV", "DFLD POS = ( 5 , 5 )"},
         {"10,20,20 '' hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MapWord> input = words(c.statements);
        EXPECT_EQ(describe(c.fmt ? workbench::FMT_BuildForm(input)
                                 : workbench::BMS_BuildForm(input)),
                  c.expected);
    }
}

// Unlike a LENGTH that is not a number, which leaves the width at 0, such a line or column ends
// the build with an exception.
TEST(ScreenMapBuilders, MacroPositionsThatAreNotNumbersFail) {
    EXPECT_THROW(workbench::BMS_BuildForm(words({"DFHMDF POS = ( A , 2 )"})), std::exception);
}

// The number before T is the column and a slash moves one line down, so 5T after the first slash
// gives 50,40. The width depends on what follows: #A is 24 wide before another field and 20 as the
// last one, a literal A before another field 16 and a last Z 10. #LONGNAME at 10 is cut to 30 - 10
// = 20 by the field at 3T.
TEST(ScreenMapBuilders, NaturalMaps) {
    struct Case {
        const char* name;
        std::vector<std::string> statements;
        std::vector<std::string> expected;
    } cases[] = {
        {"a literal and a variable on the first line",
         {"FORMAT LS = 80", "1T ':400 TITLE:400 ':400", "40T #NAME ( A20 )"},
         {"10,20,60 'TITLE' literal", "400,20,50 '#NAME' hint '#NAME'"}},
        {"words before FORMAT and a token inside a statement start nothing",
         {"DEFINE 5T", "FORMAT", "2T #A 30T #B"},
         {"20,20,20 '#A' hint '#A'"}},
        {"a slash starts the next line and a token after it",
         {"FORMAT", "1T #A / 5T #B"},
         {"10,20,24 '#A' hint '#A'", "50,40,20 '#B' hint '#B'"}},
        {"a repeated fill character",
         {"FORMAT", "1T ':400 -:400 ':400 ( 20 )"},
         {"10,20,200 '--------------------' literal"}},
        {"a field cut at the next field on its line and a one-character field",
         {"FORMAT", "1T #LONGNAME", "3T #X", "9T ':400 Z:400 ':400"},
         {"10,20,20 '#LONGNAME' hint '#LONGNAME'", "30,20,24 '#X' hint '#X'",
          "90,20,10 'Z' literal"}},
        {"a one-character field followed by another is 16 wide",
         {"FORMAT", "1T ':400 A:400 ':400", "5T #B"},
         {"10,20,16 'A' literal", "50,20,20 '#B' hint '#B'"}},
        {"the word after a plain name is passed over, a token there starts nothing",
         {"FORMAT", "1T #A 5T", "7T #B ( AD = O ) / 3T #C"},
         {"10,20,24 '#A' hint '#A'", "70,20,24 '#B' hint '#B'", "30,40,20 '#C' hint '#C'"}},
        {"a qualified name shows its field part",
         {"FORMAT", "1T VIEW . FIELD"},
         {"10,20,50 'FIELD' hint 'FIELD'"}},
        {"an empty field is hidden and INCDIC ends the map",
         {"FORMAT", "1T", "5T #A", "INCDIC", "9T #B"},
         {"10,20,20 '' hidden", "50,20,20 '#A' hint '#A'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        EXPECT_EQ(describe(workbench::NAT_BuildForm(
                      words(c.statements), [&](const std::string& e) { errors.push_back(e); })),
                  c.expected);
        // Positions that start nothing, such as 5T before FORMAT, must be passed over silently
        // rather than reported.
        EXPECT_TRUE(errors.empty());
    }
}

// XT ends like a position but has no number: it is reported, #A is dropped with it, and the 5T
// statement still becomes a field.
TEST(ScreenMapBuilders, ABadNaturalPositionShowsAnErrorAndTheRestStillBuilds) {
    std::vector<std::string> errors;
    std::vector<MapField> fields = workbench::NAT_BuildForm(
        words({"FORMAT", "XT #A", "5T #B"}), [&](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(errors, std::vector<std::string>{"Error: XT"});
    EXPECT_EQ(describe(fields), std::vector<std::string>{"50,20,20 '#B' hint '#B'"});
}

// The first statement names its field and ends up at column 4, not at the earlier 0. The second
// has a full stop and no name, so its text is fetched from the source line; the fourth has neither
// and stays hidden.
TEST(ScreenMapBuilders, Vag45FieldsTakeTheirValuesInOrderAndLiteralsTheirSourceLine) {
    std::vector<MapWord> input = words({
        "row = 3 column = 0 column = 4 bytes = 6 name = CUST",
        "row = 5 column = 2 bytes = 9 .",
        "skipped too",
        "row = 7 column = 1 bytes = 2",
    });
    std::vector<std::int32_t> asked;
    std::vector<MapField> fields = workbench::VAG45_BuildForm(
        input, [&](std::int32_t statement) -> std::optional<std::string> {
            asked.push_back(statement);
            // The expected text is a bare HELLO WORLD, so the builder has to strip the outer
            // blanks and the opening quote.
            return std::string("  'HELLO WORLD  ");
        });
    EXPECT_EQ(describe(fields), (std::vector<std::string>{
                                    "40,60,60 'CUST' hint 'CUST'",
                                    "20,100,90 'HELLO WORLD' literal",
                                    "10,140,20 '' hidden",
                                }));
    EXPECT_EQ(asked, std::vector<std::int32_t>{2000});
}

class FormShowTest : public StatementFixture {
protected:
    // Stores the words under file 1, object 1, where the items of the tests that call it point;
    // the language number decides how the window reads them.
    void map(std::int32_t language, const std::vector<std::string>& statements) {
        for (const MapWord& w : words(statements))
            word(w.statement, w.wordID, w.word, w.type, 0, 0, 1, 1, language);
        commit();
    }
    // Declared before useDialogs, which is built on it: members are destroyed in reverse order, so
    // the service outlives its registration.
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService useDialogs{dialogs};
};

TEST_F(FormShowTest, ANaturalMapBecomesFieldsOnTheWindow) {
    map(20550, {"FORMAT", "1T ':400 TITLE:400 ':400", "40T #NAME"});
    TQZFormShow form(nullptr, db.get(), TQZItem(1, 0, 0, 0, 0, 1, 0, 0, 0));
    EXPECT_EQ(form.windowTitle(), "QZFormShow");
    EXPECT_EQ(form.font().family(), "Courier New");
    ASSERT_EQ(form.fields().size(), 2u);
    EXPECT_EQ(form.fields()[0]->geometry(), QRect(10, 20, 60, 20));
    EXPECT_EQ(form.fields()[0]->text(), "TITLE");
    EXPECT_TRUE(form.fields()[0]->isReadOnly());
    EXPECT_EQ(form.fields()[1]->toolTip(), "#NAME");
    QPixmap picture = screenshot(form, "TQZFormShow");
    EXPECT_EQ(picture.size(), form.size());
}

TEST_F(FormShowTest, OtherLanguagesShowTheOneMessageField) {
    for (std::int32_t language : {20570, 30360}) {
        SCOPED_TRACE(language);
        // Both passes write the same statement and word IDs, so the words of the first have to go
        // before the second language is stored.
        db->Delete(db->GetTable("QZWORD"), "QZFileID = 1", false);
        map(language, {"IDENTIFICATION DIVISION"});
        TQZFormShow form(nullptr, db.get(), TQZItem(1, 0, 0, 0, 0, 1, 0, 0, 0));
        ASSERT_EQ(form.fields().size(), 1u);
        EXPECT_EQ(form.fields()[0]->text(), TQZFormShow::kUnsupported);
        // The message field takes its width from the window, so the expectation is computed
        // instead of fixed.
        EXPECT_EQ(form.fields()[0]->geometry(), QRect(20, 80, form.width() - 50, 20));
    }
}

// No map is stored here, so no word supplies a language to choose a builder by; the window still
// opens and shows the message.
TEST_F(FormShowTest, AnObjectWithoutWordsIsNotSupportedEither) {
    TQZFormShow form(nullptr, db.get(), TQZItem(1, 0, 0, 0, 0, 9, 0, 0, 0));
    ASSERT_EQ(form.fields().size(), 1u);
    EXPECT_EQ(form.fields()[0]->text(), TQZFormShow::kUnsupported);
}

TEST_F(FormShowTest, EscapeInAFieldClosesTheWindow) {
    map(20550, {"FORMAT", "1T #A"});
    TQZFormShow form(nullptr, db.get(), TQZItem(1, 0, 0, 0, 0, 1, 0, 0, 0));
    form.show();
    ASSERT_TRUE(form.isVisible());
    // An ordinary key must leave the window open, which shows that not just any key press closes
    // it.
    QTest::keyClick(form.fields()[0], Qt::Key_A);
    EXPECT_TRUE(form.isVisible());
    // Sent to the field and not to the form, so the key has to take effect on the window from
    // within its child.
    QTest::keyClick(form.fields()[0], Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
