// The result output file's blocks and how they reach the file, and the print
// planner's positions and pages, over plain values and real files.

#include <query/ResultOutput.h>
#include <query/ResultPrint.h>

#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Binary mode keeps CR LF as written, which the expected texts rely on. A file that cannot be
// opened reads as "", the same as an empty one.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. The temporary stream is closed when the statement ends, so the text
// is on disk before the tested call looks at it.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The lambda keeps its own copy of the rows, so the result may outlive the arguments. Each row
// needs as many cells as there are titles: at() throws when a cell outside the rows is asked for.
query::GridText grid(std::vector<std::string> titles, std::vector<std::vector<std::string>> rows) {
    query::GridText g;
    g.Titles = std::move(titles);
    g.RowCount = rows.size();
    g.Cell = [rows](std::size_t r, std::size_t c) { return rows.at(r).at(c); };
    return g;
}

// The time is an argument of outputBlock, so a fixed one lets the tests compare whole blocks.
constexpr const char* kWhen = "2026-12-27 08:15:00";

TEST(ResultOutputTest, EmptyResultIsThreeLinesAndTheTitleLine) {
    const query::GridText empty = grid({"Object", "Entry", "Line of Code in Statement"}, {});
    EXPECT_EQ(query::outputBlock("Main", kWhen, &empty),
              "\r\nResult from Main at 2026-12-27 08:15:00\r\n\r\n"
              "Object\tEntry\tLine of Code in Statement\r\n");
    // No grid at all leaves out the title line too, unlike a grid without rows.
    EXPECT_EQ(query::outputBlock("Main", kWhen, nullptr),
              "\r\nResult from Main at 2026-12-27 08:15:00\r\n\r\n");
}

TEST(ResultOutputTest, RowsEndWithATabAndKeepTheirColumns) {
    const query::GridText rows =
        grid({"Object", "Entry", "Line of Code in Statement"},
             {{"ORDERS", "", "MOVE A\tTO B"}, {"AUDIT", "RUN", "IF X\r\n  Y"}, {"Ä", "é", "€"}});
    // Each line-break character turns into its own space: CR, LF and the two spaces before Y make
    // four between X and Y. The TAB inside "MOVE A\tTO B" must go as well, or that row would gain
    // a column. An empty Entry still keeps its place between two TABs.
    EXPECT_EQ(query::outputBlock("Main", kWhen, &rows),
              "\r\nResult from Main at 2026-12-27 08:15:00\r\n\r\n"
              "Object\tEntry\tLine of Code in Statement\r\n"
              "ORDERS\t\tMOVE A TO B\t\r\n"
              "AUDIT\tRUN\tIF X    Y\t\r\n"
              "Ä\té\t€\t\r\n");
    EXPECT_EQ(query::outputValue("a\tb\rc\nd"), "a b c d");
}

class OutputFileTest : public ::testing::Test {
protected:
    // Returns the message of writeOutputFile, "" when there is none. The counter starts again at
    // each call, so asked tells how often the latest call put the overwrite question.
    std::string write(const std::string& name, bool append, const std::string& block,
                      bool overwrite = true) {
        asked = 0;
        return query::writeOutputFile(
            name, append, [&] { return block; },
            [&] {
                ++asked;
                return overwrite;
            });
    }
    testsupport::TempFolder folder;
    int asked = 0;
};

TEST_F(OutputFileTest, NewFileAndAppendedBlocks) {
    const std::string file = folder.path() + "/out.txt";
    EXPECT_EQ(write(file, false, "\r\nfirst\r\n"), "");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(write(file, true, "\r\nsecond\r\n"), "");
    EXPECT_EQ(asked, 0);
    // The blocks follow each other with nothing added between them; the blank line comes from the
    // CR LF that opens the second block.
    EXPECT_EQ(readFile(file), "\r\nfirst\r\n\r\nsecond\r\n");
    // Appending to a missing file makes it, without a question.
    const std::string missing = folder.path() + "/new.txt";
    EXPECT_EQ(write(missing, true, "\r\nthird\r\n"), "");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(readFile(missing), "\r\nthird\r\n");
}

TEST_F(OutputFileTest, AnExistingFileIsReplacedOnlyOnYes) {
    const std::string file = folder.path() + "/out.txt";
    writeFile(file, "kept");
    // A refusal is no error: the message is empty as after a successful write, and only the file's
    // content tells them apart.
    EXPECT_EQ(write(file, false, "replaced", false), "");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readFile(file), "kept");
    EXPECT_EQ(write(file, false, "replaced", true), "");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readFile(file), "replaced");
}

TEST_F(OutputFileTest, MissingNameAndUnopenableFile) {
    bool made = false;
    // The name is checked before the block is asked for, so made stays false and no text is built
    // for nothing.
    EXPECT_EQ(query::writeOutputFile(
                  "", false, [&] { made = true; return std::string("x"); }, [] { return true; }),
              "Could not write Result Output File, filename is missing");
    EXPECT_FALSE(made);
    // A folder of that name cannot be opened as a file, not even by root.
    const std::string sub = folder.path() + "/sub";
    std::filesystem::create_directory(sub);
    EXPECT_EQ(write(sub, true, "x"), "Could not open Result Output File: " + sub);
    // A plain file stands where the path needs a folder, so the open fails, and that file must
    // keep its content.
    const std::string under = folder.path() + "/plain/out.txt";
    writeFile(folder.path() + "/plain", "a file");
    EXPECT_EQ(write(under, false, "x"), "Could not open Result Output File: " + under);
    EXPECT_EQ(readFile(folder.path() + "/plain"), "a file");
}

// ---- printing ----

std::vector<std::string> placed(const std::vector<query::PrintText>& plan) {
    // Writes each text as "page@x,y:text", with pages counted from 0, so a whole plan compares as
    // a list of strings.
    std::vector<std::string> texts;
    for (const query::PrintText& t : plan)
        texts.push_back(std::to_string(t.Page) + "@" + std::to_string(t.X) + "," +
                        std::to_string(t.Y) + ":" + t.Text);
    return texts;
}

TEST(ResultPrintTest, PositionsOfTitleColumnsAndRows) {
    const query::GridText rows = grid({"Object", "Entry", "Line"}, {{"A", "B", "C"}, {"D", "", "F"}});
    // Columns start at x 400 and move on by six per unit of width: 400 + 100 * 6 = 1000, then 1000
    // + 50 * 6 = 1300. The last width, 300, moves nothing here. Rows stand 80 apart from y 560,
    // and an empty cell still gets an entry.
    EXPECT_EQ(placed(query::planPrint("Query [1]", rows, {100, 50, 300}, 5000)),
              (std::vector<std::string>{"0@400,200:Veltrane Query [1]", "0@400,400:Object",
                                        "0@1000,400:Entry", "0@1300,400:Line", "0@400,560:A",
                                        "0@1000,560:B", "0@1300,560:C", "0@400,640:D",
                                        "0@1000,640:", "0@1300,640:F"}));
}

TEST(ResultPrintTest, EmptyResult) {
    const query::GridText empty = grid({"Object"}, {});
    // The message takes the place of the first row, at y 560.
    EXPECT_EQ(placed(query::planPrint("Q", empty, {100}, 5000)),
              (std::vector<std::string>{"0@400,200:Veltrane Q", "0@400,400:Object",
                                        "0@400,560:Result is empty"}));
}

TEST(ResultPrintTest, NewPagesBeforeARowWouldPassTheBottom) {
    // Height 1200: rows may stand down to y 800. The first page holds y 560,
    // 640, 720, 800; later pages y 400 ... 800, six rows each.
    std::vector<std::vector<std::string>> cells;
    // Sixteen rows fill the pages exactly: 4 on the first and 6 on each of the next two.
    for (int i = 0; i < 16; ++i)
        cells.push_back({std::to_string(i)});
    const std::vector<query::PrintText> plan =
        query::planPrint("Q", grid({"N"}, cells), {10}, 1200);
    std::vector<std::string> texts = placed(plan);
    // Drops the heading and the one column title, which stand first in the plan. What remains is
    // rows only, so later pages do not repeat the titles.
    texts.erase(texts.begin(), texts.begin() + 2);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "0@400,560:0",  "0@400,640:1",  "0@400,720:2",  "0@400,800:3",
                         "1@400,400:4",  "1@400,480:5",  "1@400,560:6",  "1@400,640:7",
                         "1@400,720:8",  "1@400,800:9",  "2@400,400:10", "2@400,480:11",
                         "2@400,560:12", "2@400,640:13", "2@400,720:14", "2@400,800:15"}));
    EXPECT_EQ(query::pageCount(plan), 3);
    // Exactly a full last page begins no empty one.
    cells.resize(10);
    // Ten rows are 4 + 6, so the second page ends full at y 800.
    EXPECT_EQ(query::pageCount(query::planPrint("Q", grid({"N"}, cells), {10}, 1200)), 2);
}

} // namespace
