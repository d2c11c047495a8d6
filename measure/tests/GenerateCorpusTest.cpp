// The generation over the shared corpora: pretty print keeps every word, its
// type and the text of every literal when the output is loaded again and is
// its own fixed point, and
// the whole NATURAL corpus translates to one COBOL file per object, with two
// programs compared line by line against files checked by hand.

#include <measure/TQZGenerate.h>

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/AtomicFile.h>
#include <platform/Text.h>

#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>
#include <tests/support/TempFolder.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kCorpora = std::string(VN_SOURCE_DIR) + "/../shared/corpora";
const std::string kGolden = std::string(VN_SOURCE_DIR) + "/measure/tests/golden";
const std::set<std::string> kNaturalExtensions = {".NSP", ".NSN", ".NSS", ".NSC", ".NSL", ".NSA",
                                                  ".NSG", ".NSH", ".NSM", ".NS7", ".NSD"};
const char* kNaturalList = ".NSP;.NSN;.NSS;.NSC;.NSL;.NSA;.NSG;.NSH;.NSM;.NS7;.NSD;";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Each line with a six-digit number before it, so the code starts in column 7
// as the NATURAL plug-in reads it.
std::string numbered(const std::string& text) {
    std::string out;
    int n = 0;
    for (const std::string& line : linesOf(text)) {
        char number[8];
        std::snprintf(number, sizeof number, "%06d", (++n * 10) % 1000000);
        out += number + line + "\n";
    }
    return out;
}

std::string generate(testsupport::SourceLoad& load, const std::string& language,
                     const std::string& folder) {
    TQZGenerate dialog(nullptr, &load.engine());
    dialog.edtFilter->setText("WHERE 1 = 1");
    dialog.tbGenerateDirectory->setText(QString::fromStdString(folder));
    dialog.cboLanguage->setCurrentText(QString::fromStdString(language));
    dialog.cbGenerate->click();
    const std::vector<std::string> texts = load.dialogs().texts();
    return texts.empty() ? std::string() : texts.back();
}

// What a file holds after a load: its words with their types in line and
// position order, and whether the load cut one of its lines (250 characters
// and "...!!"), so that the letters past the cut are lost.
struct LoadedFile {
    std::string directory; // QZDirectory
    std::string typedWords;
    bool cut = false;
    // Line number -> the texts of its literals, each as its stored line spells
    // it from the opening quote word to the closing one (or to the line end).
    std::map<std::int32_t, std::vector<std::string>> literals;
    std::set<std::int32_t> cutLines;
};

bool isQuoteWord(const std::string& word, const std::string& type) {
    return type == "400" && (word == "'" || word == "\"");
}

// The literals of a file, read from its stored words and lines.
void readLiterals(TQZDataAccessInterface& db, const std::string& id, LoadedFile& file) {
    std::map<std::int32_t, std::string> lines;
    for (std::unique_ptr<core::DataSet> rows = testsupport::select(
             db, "SELECT QZSequentialRowID, QZRow FROM QZROW WHERE QZFileID = " + id);
         !rows->eof(); rows->next()) {
        const std::int32_t line = rows->value(0).toInt32();
        lines[line] = rows->value(1).toString();
        if (lines[line].ends_with("...!!"))
            file.cutLines.insert(line);
    }
    std::int32_t openLine = 0;
    std::int32_t openAt = 0;
    std::string open;
    const auto close = [&](std::int32_t end) {
        const std::string& text = lines[openLine];
        const std::size_t from = std::size_t(openAt - 1);
        file.literals[openLine].push_back(
            from < text.size() ? text.substr(from, std::size_t(end - openAt)) : std::string());
        open.clear();
    };
    for (std::unique_ptr<core::DataSet> rows = testsupport::select(
             db, "SELECT QZWord, QZWordType, QZSequentialRowID, QZSequentialPosID FROM QZWORD "
                 "WHERE QZFileID = " + id + " ORDER BY QZSequentialRowID, QZSequentialPosID");
         !rows->eof(); rows->next()) {
        const std::string word = rows->value(0).toString();
        const std::int32_t line = rows->value(2).toInt32();
        const std::int32_t at = rows->value(3).toInt32();
        if (!open.empty() && line != openLine)
            close(std::int32_t(lines[openLine].size()) + 1);
        // A literal opens at a quote that is a string word of its own and
        // closes at the same quote, whatever its type.
        if (open.empty() && isQuoteWord(word, rows->value(1).toString())) {
            open = word;
            openLine = line;
            openAt = at;
        } else if (!open.empty() && word == open) {
            close(at + 1);
        }
    }
    if (!open.empty())
        close(std::int32_t(lines[openLine].size()) + 1);
}

// The literals of two loads, line by line, but for lines cut by either load.
// Returns the number of literals compared.
std::size_t expectSameLiterals(const LoadedFile& before, const LoadedFile& after) {
    std::size_t compared = 0;
    std::set<std::int32_t> lines;
    for (const auto& [line, texts] : before.literals)
        lines.insert(line);
    for (const auto& [line, texts] : after.literals)
        lines.insert(line);
    for (const std::int32_t line : lines) {
        if (before.cutLines.count(line) != 0 || after.cutLines.count(line) != 0)
            continue;
        const auto was = before.literals.find(line);
        const auto is = after.literals.find(line);
        const std::vector<std::string> texts =
            was == before.literals.end() ? std::vector<std::string>() : was->second;
        EXPECT_EQ(is == after.literals.end() ? std::vector<std::string>() : is->second, texts)
            << "line " << line;
        compared += texts.size();
    }
    return compared;
}

// Output name -> the loaded file.
std::map<std::string, LoadedFile> filesByOutputName(TQZDataAccessInterface& db) {
    std::map<std::string, LoadedFile> found;
    measure::OutputNames names;
    for (std::unique_ptr<core::DataSet> files =
             testsupport::select(
                 db, "SELECT QZFileID, QZFileName, QZDirectory FROM QZFILE ORDER BY QZFileID");
         !files->eof(); files->next()) {
        const std::string id = files->value(0).toString();
        const std::string name = names.claim(measure::SafeFileName(
            fs::path(files->value(1).toString()).filename().string()));
        LoadedFile file;
        file.directory = files->value(2).toString();
        for (std::unique_ptr<core::DataSet> rows = testsupport::select(
                 db, "SELECT QZWord, QZWordType FROM QZWORD WHERE QZFileID = " + id +
                         " ORDER BY QZSequentialRowID, QZSequentialPosID");
             !rows->eof(); rows->next()) {
            file.typedWords += rows->value(0).toString() + " " + rows->value(1).toString() + "\n";
        }
        file.cut = testsupport::scalar(db, "SELECT COUNT(*) FROM QZROW WHERE QZFileID = " + id +
                                               " AND QZRow LIKE '%...!!'") != "0";
        readLiterals(db, id, file);
        found[name] = std::move(file);
    }
    return found;
}

// The first differing lines of two word lists and a few after them.
std::string firstDifference(const std::string& a, const std::string& b) {
    const std::vector<std::string> left = linesOf(a), right = linesOf(b);
    std::size_t i = 0;
    while (i < left.size() && i < right.size() && left[i] == right[i])
        ++i;
    std::string out;
    for (std::size_t k = i; k < i + 4; ++k)
        out += (k < left.size() ? left[k] : "-") + "  |  " + (k < right.size() ? right[k] : "-") +
               "\n";
    return out;
}

// The second pretty print against the first, whose output it read. A line of
// that output longer than 255 characters is cut by the load again, and past
// that cut only the stored upper-case letters are left: such a line must come
// out the same but for the case of its letters, every other line exactly.
// Returns the number of lines cut again.
std::size_t expectSameOutput(const std::string& first, const std::string& second) {
    const std::vector<std::string> before = linesOf(first), after = linesOf(second);
    EXPECT_EQ(after.size(), before.size());
    std::size_t cutAgain = 0;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (platform::characterCount(before[i]) > 255) {
            ++cutAgain;
            EXPECT_EQ(platform::upperCase(after[i]), platform::upperCase(before[i]))
                << "line " << i + 1;
        } else {
            EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
        }
    }
    if (cutAgain == 0) {
        EXPECT_EQ(second, first);
    }
    return cutAgain;
}

// Each line without the blanks that end it, as the load stores it.
std::string withoutTrailingBlanks(const std::string& text) {
    std::string out;
    for (const std::string& line : linesOf(text))
        out += std::string(platform::trimRight(line)) + "\n";
    return out;
}

void copyNumbered(const std::string& from, testsupport::SourceLoad& load, bool prefix,
                  bool trimmed = false) {
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = fs::relative(entry.path(), from).string();
        std::string text = platform::readWholeFile(entry.path().string());
        if (trimmed)
            text = withoutTrailingBlanks(text);
        load.write(relative, prefix ? numbered(text) : text);
    }
}

// The output files in the folders their sources came from, so that the second
// load reads them in the order of the first: where a word's type depends on
// what the load has read before, both loads then agree.
void copyAsLoaded(const std::string& output, const std::map<std::string, LoadedFile>& loaded,
                  const std::string& loadFolder, testsupport::SourceLoad& load, bool prefix) {
    for (const auto& [name, file] : loaded) {
        const std::string text = platform::readWholeFile(output + "/" + name);
        const fs::path folder = fs::relative(file.directory, loadFolder);
        load.write((folder / name).string(), prefix ? numbered(text) : text);
    }
}

struct Corpus {
    const char* name;
    const char* package;
    const char* function;
    const char* language;
    const char* extensions; // empty: the plug-in's own
    bool numbered;
    // The source lines without their trailing blanks, which the stored lines do
    // not keep: the COBOL scanner types the last word of some lines by them.
    bool trimmed = false;
};

void expectPrettyPrintRoundTrip(const Corpus& corpus) {
    const std::string source = kCorpora + "/" + corpus.name;
    if (!fs::is_directory(source))
        GTEST_SKIP() << "no corpus at " << source;
    testsupport::TempFolder first, second;
    std::map<std::string, LoadedFile> loaded;
    std::string loadFolder;
    {
        testsupport::SourceLoad load({corpus.package}, {corpus.function});
        if (*corpus.extensions != 0)
            load.setExtensions(corpus.language, corpus.extensions);
        copyNumbered(source, load, corpus.numbered, corpus.trimmed);
        load.load();
        loadFolder = load.folder();
        loaded = filesByOutputName(load.db());
        ASSERT_EQ(generate(load, "As is with Pretty Print", first.path()).substr(0, 15),
                  "Export complete");
    }
    ASSERT_GT(loaded.size(), 5u);
    testsupport::SourceLoad again({corpus.package}, {corpus.function});
    if (*corpus.extensions != 0)
        again.setExtensions(corpus.language, corpus.extensions);
    copyAsLoaded(first.path(), loaded, loadFolder, again, corpus.numbered);
    again.load();
    const std::map<std::string, LoadedFile> reloaded = filesByOutputName(again.db());
    ASSERT_EQ(reloaded.size(), loaded.size());
    ASSERT_EQ(generate(again, "As is with Pretty Print", second.path()).substr(0, 15),
              "Export complete");
    std::size_t cut = 0;
    std::size_t cutAgain = 0;
    std::size_t literals = 0;
    for (const auto& [name, file] : loaded) {
        SCOPED_TRACE(name);
        ASSERT_EQ(reloaded.count(name), 1u);
        const LoadedFile& back = reloaded.at(name);
        cut += file.cut ? 1 : 0;
        EXPECT_EQ(back.typedWords, file.typedWords)
            << firstDifference(file.typedWords, back.typedWords);
        literals += expectSameLiterals(file, back);
        cutAgain += expectSameOutput(platform::readWholeFile(first.file(name)),
                                     platform::readWholeFile(second.file(name)));
    }
    std::cout << corpus.name << ": " << loaded.size() << " files, " << cut
              << " of them with lines cut by the load, " << cutAgain
              << " output lines cut again, " << literals << " literals kept\n";
}

TEST(GenerateCorpusTest, PrettyPrintOfCSharpKeepsEveryWord) {
    expectPrettyPrintRoundTrip(
        {"csharp-newtonsoft", "QZLIB0360.so", "LangDef_CSharpDotNet", "", "", false});
}

TEST(GenerateCorpusTest, PrettyPrintOfCobolKeepsEveryWord) {
    expectPrettyPrintRoundTrip({"cobol-carddemo", "QZLIB0570.so", "LangDef_BULLCOB", "BULLCOB",
                                ".bullcob;.cbl;.cpy;.CBL;.CPY;", false, true});
}

TEST(GenerateCorpusTest, PrettyPrintOfNaturalKeepsEveryWord) {
    expectPrettyPrintRoundTrip(
        {"natural-natls", "QZLIB0550.so", "LangDef_Natural", "Natural", kNaturalList, true});
}

TEST(GenerateCorpusTest, TheWholeNaturalCorpusTranslates) {
    const std::string source = kCorpora + "/natural-natls";
    if (!fs::is_directory(source))
        GTEST_SKIP() << "no corpus at " << source;
    testsupport::SourceLoad load({"QZLIB0550.so"}, {"LangDef_Natural"});
    load.setExtensions("Natural", kNaturalList);
    copyNumbered(source, load, true);
    load.load();
    testsupport::TempFolder out;
    const std::string message = generate(load, "IBMCobol", out.path());
    ASSERT_EQ(message.substr(0, 29), "Export into IBMCobol complete") << message;
    const std::size_t objects =
        std::stoul(testsupport::scalar(load.db(), "SELECT COUNT(*) FROM QZOBJECT"));
    std::size_t files = 0;
    std::size_t marked = 0;
    for (const auto& entry : fs::directory_iterator(out.path())) {
        ++files;
        for (const std::string& line : linesOf(platform::readWholeFile(entry.path().string()))) {
            EXPECT_EQ(platform::characterCount(line), 86u) << entry.path() << "\n" << line;
            const std::string row = line.substr(6);
            if (row[0] != '*' && row.find('?') != std::string::npos) {
                ++marked;
                std::string text = row;
                text.erase(0, text.find_first_not_of(' '));
                text.erase(text.find_last_not_of(' ') + 1);
                EXPECT_NE(message.find(entry.path().filename().string() + ": " + text),
                          std::string::npos)
                    << text;
            }
        }
    }
    EXPECT_EQ(files, objects);
    std::cout << objects << " objects, " << files << " COBOL files, " << marked
              << " rows marked '?'\n";

    // Two programs checked by hand, line by line.
    for (const char* program : {"MANYSYM.cob", "LABELS.cob"}) {
        SCOPED_TRACE(program);
        ASSERT_TRUE(fs::exists(out.file(program)));
        EXPECT_TRUE(testsupport::matchesGolden(platform::readWholeFile(out.file(program)),
                                               kGolden + "/" + program));
    }
}

} // namespace
