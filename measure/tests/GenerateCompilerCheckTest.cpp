// GnuCOBOL's compiler as an independent check of the COBOL translation: every
// file generated from NATURAL fixtures whose names are valid COBOL names
// passes its syntax check, and the loop fixture, built and run, turns its
// loops as often as NATURAL would. Skipped, visibly, where cobc is missing.

#include <measure/TQZGenerate.h>

#include <platform/AtomicFile.h>

#include <tests/support/SourceLoad.h>
#include <tests/support/TempFolder.h>

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = std::string(VN_SOURCE_DIR) + "/measure/tests/fixtures/generate";

// An exit code of -1 with empty output means that the tool did not start or did not finish in
// time.
struct ToolRun {
    int exitCode = -1;
    std::string output;
};

ToolRun run(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    // Compilers report on the error stream, so it is merged into the output that the tests search
    // and print.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun result;
    // The limit is two minutes. On a timeout the process is killed when the QProcess goes out of
    // scope.
    if (!process.waitForFinished(120000))
        return result;
    result.exitCode = process.exitCode();
    result.output = process.readAll().toStdString();
    return result;
}

bool cobcPresent() {
    return !QStandardPaths::findExecutable("cobc").isEmpty();
}

// Generates the COBOL files anew for each test. The load and the dialog live only during SetUp;
// the folder is a member because the tests work on the written files.
class GenerateCompilerCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (!cobcPresent())
            GTEST_SKIP() << "cobc (GnuCOBOL, Debian package gnucobol3) is not installed";
        testsupport::SourceLoad load({"QZLIB0550.so"}, {"LangDef_Natural"});
        load.setExtensions("Natural", ".NSP;");
        for (const auto& entry : fs::directory_iterator(kFixtures))
            load.write(entry.path().filename().string(), platform::readWholeFile(entry.path()));
        load.load();
        TQZGenerate dialog(nullptr, &load.engine());
        dialog.edtFilter->setText("WHERE 1 = 1");
        dialog.tbGenerateDirectory->setText(QString::fromStdString(target.path()));
        dialog.cboLanguage->setCurrentText("IBMCobol");
        dialog.cbGenerate->click();
        const std::vector<std::string> texts = load.dialogs().texts();
        // Guards the call of back() below, which is undefined on an empty vector.
        ASSERT_FALSE(texts.empty());
        // The 29 characters are the fixed head of the closing message; whatever follows it is not
        // compared.
        ASSERT_EQ(texts.back().substr(0, 29), "Export into IBMCobol complete") << texts.back();
    }

    testsupport::TempFolder target;
};

TEST_F(GenerateCompilerCheckTest, EveryGeneratedFilePassesTheSyntaxCheck) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(target.path())) {
        SCOPED_TRACE(entry.path().string());
        ++files;
        const ToolRun check = run("cobc", {"-fsyntax-only", "-std=ibm",
                                       QString::fromStdString(entry.path().string())},
                              QString::fromStdString(target.path()));
        EXPECT_EQ(check.exitCode, 0) << check.output << "\n"
                                     << platform::readWholeFile(entry.path());
        // Catches an error message even where the compiler still exits with 0.
        EXPECT_EQ(check.output.find("error"), std::string::npos) << check.output;
    }
    // Without this count an empty folder would pass, as the loop would have checked nothing.
    EXPECT_EQ(files, 2);
}

TEST_F(GenerateCompilerCheckTest, ForLoopsTurnToTheirBoundByTheirStep) {
    // The names are relative and resolve in the target folder, which is the working directory of
    // the run. The build has to succeed before the program can be started.
    const ToolRun build = run("cobc", {"-x", "-std=ibm", "-o", "loops", "LOOPS.cob"},
                          QString::fromStdString(target.path()));
    ASSERT_EQ(build.exitCode, 0) << build.output << "\n"
                                 << platform::readWholeFile(target.file("LOOPS.cob"));
    const ToolRun loops = run(QString::fromStdString(target.file("loops")), {},
                          QString::fromStdString(target.path()));
    EXPECT_EQ(loops.exitCode, 0);
    // The comparison is exact, leading zeros and line ends included. As run merges both streams, a
    // runtime warning would fail it as well.
    EXPECT_EQ(loops.output, "010\n005\n");
}

// Pretty print keeps COBOL what it was: each CardDemo program that passes the
// syntax check passes it after the pretty print too. (One that fails may pass
// afterwards: a source line whose tabs push its words past column 72 for the
// compiler is shorter once its blanks are joined.)
TEST(GenerateCompilerCheck, PrettyPrintedCobolPassesWhereItsSourceDoes) {
    if (!cobcPresent())
        GTEST_SKIP() << "cobc (GnuCOBOL, Debian package gnucobol3) is not installed";
    const std::string corpus = std::string(VN_SOURCE_DIR) + "/../shared/corpora/cobol-carddemo";
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    testsupport::SourceLoad load({"QZLIB0570.so"}, {"LangDef_BULLCOB"});
    load.setExtensions("BULLCOB", ".bullcob;.cbl;.cpy;.CBL;.CPY;");
    load.load(corpus);
    testsupport::TempFolder target;
    TQZGenerate dialog(nullptr, &load.engine());
    dialog.edtFilter->setText("WHERE 1 = 1");
    dialog.tbGenerateDirectory->setText(QString::fromStdString(target.path()));
    dialog.cboLanguage->setCurrentText("As is with Pretty Print");
    dialog.cbGenerate->click();
    ASSERT_EQ(load.dialogs().texts().back().substr(0, 15), "Export complete");

    // The sources' copybooks lie in folders whose names start with "cpy", so each such folder
    // becomes an include path. The printed copybooks are looked for in the target folder alone.
    QStringList sourceCopybooks;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (entry.is_directory() && entry.path().filename().string().starts_with("cpy"))
            sourceCopybooks << "-I" << QString::fromStdString(entry.path().string());
    }
    // The arguments are taken by value: sourceCopybooks is passed again for each program and must
    // not collect the options added here.
    const auto check = [](const std::string& file, QStringList arguments) {
        arguments << "-fsyntax-only" << "-std=ibm" << QString::fromStdString(file);
        return run("cobc", arguments, QString::fromStdString(fs::path(file).parent_path()));
    };
    int programs = 0, passing = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        const std::string extension = entry.path().extension().string();
        // Extensions are compared case-sensitively, hence both spellings. Copybooks are left out
        // because they are fragments, not programs that compile alone.
        if (!entry.is_regular_file() || (extension != ".cbl" && extension != ".CBL"))
            continue;
        SCOPED_TRACE(entry.path().string());
        ++programs;
        // The printed file is sought by its name directly in the target folder, whatever subfolder
        // its source came from, so program names have to be unique across the corpus.
        const std::string printed = target.file(entry.path().filename().string());
        const ToolRun before = check(entry.path().string(), sourceCopybooks);
        const ToolRun after = check(printed, {"-I", QString::fromStdString(target.path())});
        // A source that fails by itself says nothing about the pretty print, so only a passing one
        // obliges its printed form to pass. If the printed file were missing, the compiler would
        // fail and show it here.
        if (before.exitCode == 0) {
            ++passing;
            EXPECT_EQ(after.exitCode, 0) << after.output;
        } else if (after.exitCode == 0) {
            std::cout << "passes only after the pretty print: " << entry.path().string() << "\n";
        }
    }
    EXPECT_EQ(programs, 44);
    // If the include paths were wrong, all sources could fail and no printed program would be held
    // to anything; this keeps such a run from passing.
    EXPECT_GT(passing, 0);
    std::cout << programs << " programs, " << passing << " of them pass the syntax check\n";
}

} // namespace
