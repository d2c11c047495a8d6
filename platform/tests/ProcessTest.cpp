// Programs started by argument vector and awaited with the event loop running.

#include <platform/Exception.h>
#include <platform/Process.h>

#include <tests/support/TempFolder.h>
#include <tests/support/Unprivileged.h>

#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs real programs and files through the process helpers. runAndWait blocks its caller but keeps
// Qt events going, and reports exit code, crash or stop in its result. startDetached gives back
// only a process id, so its test has to poll for a file the program writes. checkScript judges a
// script without running it, and splitShellWords turns a command line into arguments without a
// shell.
TEST(ProcessTest, ArgumentsReachTheProgramUnchangedAndTheExitCodeComesBack) {
    testsupport::TempFolder folder;
    std::string out = folder.file("out.txt");
    // A value with shell metacharacters must arrive as one plain argument.
    std::string tricky = "a b; rm -rf / $(x) 'q'";
    // With sh -c, the word after the script becomes $0, so tricky arrives as $1 and out as $2. The
    // exit code 3 tells a real result from a default 0.
    auto result = platform::runAndWait(
        "/bin/sh", {"-c", "printf '%s' \"$1\" > \"$2\"; exit 3", "sh", tricky, out});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(result.crashed);
    std::ifstream in(out);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, tricky);
}

TEST(ProcessTest, EventsRunWhileWaiting) {
    bool fired = false;
    // A zero timer fires only when an event loop gets control, so fired stays false if the wait
    // simply blocks.
    QTimer::singleShot(0, [&] { fired = true; });
    platform::runAndWait("/bin/sleep", {"0.2"});
    EXPECT_TRUE(fired);
}

TEST(ProcessTest, WorkingFolderIsUsed) {
    testsupport::TempFolder folder;
    platform::ProcessOptions options;
    options.workingFolder = folder.path();
    // The relative name here.txt lands in the temporary folder only if the program was started
    // there.
    platform::runAndWait("/bin/sh", {"-c", "echo x > here.txt"}, options);
    std::ifstream in(folder.file("here.txt"));
    EXPECT_TRUE(in.good());
}

TEST(ProcessTest, StopRequestKillsTheProgram) {
    platform::ProcessOptions options;
    int polls = 0;
    // Answers false twice and true from the third call on, so the request has to be polled again
    // during the wait, not just once at the start.
    options.stopRequested = [&] { return ++polls >= 3; };
    auto result = platform::runAndWait("/bin/sleep", {"30"}, options);
    EXPECT_TRUE(result.stopped);
    // The program dies by force here, but a requested stop must not be reported as a crash.
    EXPECT_FALSE(result.crashed);
}

TEST(ProcessTest, MissingProgramIsAnErrorNamingIt) {
    try {
        platform::runAndWait("/no/such/program", {});
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_NE(e.message().find("/no/such/program"), std::string::npos) << e.message();
    }
}

TEST(ProcessTest, CrashIsReported) {
    // $$ is the shell's own process id, so the shell ends itself by signal and not with an exit
    // code.
    auto result = platform::runAndWait("/bin/sh", {"-c", "kill -9 $$"});
    EXPECT_TRUE(result.crashed);
}

TEST(ProcessTest, AScriptRunsOnlyWhenNobodyElseCanChangeIt) {
    testsupport::TempFolder folder;
    struct Case {
        const char* name;
        mode_t mode;
        bool runs;
    };
    // A script needs the owner's execute bit and must have no write bit for group or others.
    // Reading by others is allowed: 0755 runs, while 0770 and 0707 do not.
    const Case cases[] = {
        {"private", 0700, true},         {"readable-by-all", 0755, true},
        {"group-writable", 0770, false}, {"world-writable", 0707, false},
        {"not-executable", 0600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name is also the file name, and the link test below uses the file "private"
        // again.
        std::string path = folder.write(c.name, "#!/bin/sh\n");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        platform::ScriptCheck check = platform::checkScript(path);
        EXPECT_EQ(check.runs, c.runs) << check.reason;
        // A reason is given exactly when the script is refused.
        EXPECT_EQ(check.reason.empty(), c.runs);
        EXPECT_FALSE(check.missing);
    }
    platform::ScriptCheck missing = platform::checkScript(folder.file("VNOnStartup.sh"));
    EXPECT_FALSE(missing.runs);
    EXPECT_TRUE(missing.missing);
    std::filesystem::create_directory(folder.file("folder"));
    // A folder usually has execute bits as well, so the mode alone does not settle the answer.
    EXPECT_FALSE(platform::checkScript(folder.file("folder")).runs);
    // A link to a script that would run is refused all the same.
    std::filesystem::create_symlink(folder.file("private"), folder.file("link"));
    platform::ScriptCheck link = platform::checkScript(folder.file("link"));
    EXPECT_FALSE(link.runs);
    EXPECT_FALSE(link.missing);
    // Only root can give a file to another user. Mode 0700 would pass, so the refusal here comes
    // from the owner alone.
    if (testsupport::runsAsRoot()) {
        std::string foreign = folder.write("foreign", "#!/bin/sh\n");
        ::chmod(foreign.c_str(), 0700);
        testsupport::giveToCheckingUser(foreign);
        EXPECT_FALSE(platform::checkScript(foreign).runs);
    }
}

TEST(ProcessTest, AScriptThatCannotBeExaminedIsNotTakenForAMissingOne) {
    testsupport::TempFolder folder;
    std::string script = folder.write("closed/VNOnStartup.sh", "#!/bin/sh\n");
    // Without search permission on the folder, looking up the script fails with a permission
    // error. That says nothing about whether the script exists, so missing must stay false.
    ASSERT_EQ(::chmod(folder.file("closed").c_str(), 0), 0);
    testsupport::giveToCheckingUser(folder.path());
    testsupport::giveToCheckingUser(folder.file("closed"));
    // Root passes over permission bits, so the check has to run as an ordinary user to meet the
    // closed folder.
    testsupport::runUnprivileged([&] {
        platform::ScriptCheck check = platform::checkScript(script);
        EXPECT_FALSE(check.runs);
        EXPECT_FALSE(check.missing) << check.reason;
    });
}

TEST(ProcessTest, CommandLinesSplitIntoWordsWithoutExpansion) {
    struct Case {
        const char* name;
        const char* line;
        std::vector<std::string> words;
    };
    // Quoted and unquoted pieces that touch form one word, so --line='1'"2"3 gives --line=123.
    // Inside double quotes a backslash goes away before $ or " but stays before x.
    const Case cases[] = {
        {"blanks-separate", "  gedit   +3  ", {"gedit", "+3"}},
        {"single-quotes-keep-all", "ed 'a \\ \"b\" $x'", {"ed", "a \\ \"b\" $x"}},
        {"double-quotes-escape-four", "ed \"a \\$b \\\" \\x\"", {"ed", "a $b \" \\x"}},
        {"backslash-keeps-a-blank", "my\\ editor -n", {"my editor", "-n"}},
        {"quotes-join-a-word", "--line='1'\"2\"3", {"--line=123"}},
        {"empty-quotes-are-a-word", "ed '' x", {"ed", "", "x"}},
        {"nothing-is-run-or-expanded", "ed $(rm x); `y` * ~", {"ed", "$(rm", "x);", "`y`", "*", "~"}},
        {"empty", "   ", {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::splitShellWords(row.line), row.words);
    }
    // An open quote or a backslash with nothing after it is an error, not a guess at the missing
    // end.
    for (const char* broken : {"ed 'open", "ed \"open", "ed x\\"}) {
        SCOPED_TRACE(broken);
        EXPECT_THROW(platform::splitShellWords(broken), platform::Exception);
    }
}

// Waits until a file that another program writes has content; the program is
// not ours to wait for.
std::string contentOnceWritten(const std::string& path) {
    // Waits 500 times 10 ms, about five seconds, at most. The final line end is the sign that the
    // text is complete.
    for (int i = 0; i < 500; ++i) {
        std::string text = testsupport::TempFolder::readFile(path);
        if (!text.empty() && text.back() == '\n')
            return text;
        ::usleep(10000);
    }
    // After the time limit the caller gets whatever is there, and its comparison then fails with
    // that text.
    return testsupport::TempFolder::readFile(path);
}

TEST(ProcessTest, ADetachedProgramGetsItsArgumentsUnchanged) {
    testsupport::TempFolder folder;
    const std::string out = folder.file("argv.txt");
    const std::string tricky = "a b; touch " + folder.file("ran") + " $(x) 'q'";
    // The script takes out as $0, prints each argument in brackets to a .tmp file and renames it,
    // so out never appears half written. The brackets make the empty last argument visible as [].
    const int pid = platform::startDetached(
        "sh", {"-c", "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$0.tmp\"; echo >> \"$0.tmp\"; "
                     "mv \"$0.tmp\" \"$0\"",
               out, tricky, ""});
    EXPECT_GT(pid, 0);
    EXPECT_EQ(contentOnceWritten(out), "[" + tricky + "][]\n");
    // This file would exist if a shell had read the argument and run the touch after the
    // semicolon.
    EXPECT_FALSE(folder.exists("ran"));
}

TEST(ProcessTest, AProgramThatIsNotThereCannotBeStartedDetached) {
    try {
        platform::startDetached("no-such-program-here", {});
        FAIL() << "started";
    } catch (const platform::Exception& failure) {
        EXPECT_NE(std::string(failure.what()).find("\"no-such-program-here\""), std::string::npos)
            << failure.what();
    }
}

} // namespace
