/*
 * Runs child programs in two ways, checks scripts before a start, splits command lines and hands
 * files to the desktop. The waiting start uses QProcess and alternates short waits with event
 * processing and a stop query; the detached start uses posix_spawnp and leaves the waiting to a
 * background thread. Both take the program and its arguments as separate strings. The functions
 * share no state, and neither start calls the script check or the word splitter, so a caller that
 * needs those must call them first.
 */
#include "Process.h"

#include "DialogService.h"
#include "Exception.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <thread>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

ProcessResult runAndWait(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options) {
    QProcess process;
    QStringList args;
    for (const std::string& argument : arguments)
        args << QString::fromStdString(argument);
    // The child writes straight to this process's output and error streams, so there is no pipe to
    // drain and nothing to read back from the result.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    if (!options.workingFolder.empty())
        process.setWorkingDirectory(QString::fromStdString(options.workingFolder));
    process.start(QString::fromStdString(program), args);
    // With -1 there is no time limit, so false means the start failed and not that it was slow.
    if (!process.waitForStarted(-1))
        throw Exception("Cannot start \"" + program + "\": " + process.errorString().toStdString());

    ProcessResult result;
    // Each round waits at most 10 ms, which bounds how long events and the stop query are held up.
    while (!process.waitForFinished(10)) {
        // waitForFinished also answers false for a process that has already ended, which can be
        // noticed while events are processed. Without this test the loop would then never end.
        if (process.state() == QProcess::NotRunning)
            break;
        // Callers without a Qt application have no events to run; the wait works for them all the
        // same.
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::processEvents();
        if (options.stopRequested && options.stopRequested()) {
            process.kill();
            // The killed child must be collected before its exit code is read and before the
            // QProcess is destroyed.
            process.waitForFinished(-1);
            result.stopped = true;
            break;
        }
    }
    // A kill also counts as CrashExit, so a requested stop is excluded to keep the two flags
    // apart.
    result.crashed = !result.stopped && process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    return result;
}

ScriptCheck checkScript(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        // ENOTDIR means that a leading part of the path is a plain file, so the script cannot
        // exist either. Other errors, such as a folder that may not be searched, leave missing
        // false.
        if (errno == ENOENT || errno == ENOTDIR)
            return {false, true, "it does not exist"};
        return {false, false, std::string("it cannot be examined: ") + std::strerror(errno)};
    }
    // Links are refused, not followed, so the file checked is the file that runs.
    if (!S_ISREG(st.st_mode))
        return {false, false, "it is not a regular file"};
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return {false, false, "it belongs to another user"};
    // Mode 0755 has neither bit and passes; 0775 has the group write bit 0020 and is refused.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {false, false, "other users may change it"};
    if ((st.st_mode & S_IXUSR) == 0)
        return {false, false, "it is not executable"};
    return {true, false, ""};
}

int startDetached(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    // Two more than the arguments: the program name in front and the closing null pointer.
    argv.reserve(arguments.size() + 2);
    // The vector borrows the characters of program and arguments, which outlive the spawn call.
    // The casts only satisfy the parameter type of posix_spawnp.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    // The posix_spawn functions return the error number instead of setting errno, so that value
    // goes to strerror.
    if (int failed = ::posix_spawnattr_init(&attributes); failed != 0)
        throw Exception("Cannot start \"" + program + "\": " + std::strerror(failed));
    // A session of its own, so closing this program's terminal does not end it.
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int failed = ::posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    if (failed != 0)
        throw Exception("Cannot start \"" + program + "\": " + std::strerror(failed));
    // The thread outlives this call, so it copies pid. It repeats waitpid when a signal interrupts
    // it.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return pid;
}

std::vector<std::string> splitShellWords(std::string_view commandLine) {
    std::vector<std::string> words;
    std::string word;
    // Tells an empty quoted word from no word at all: a "" b gives three words, the second empty.
    bool inWord = false;
    std::size_t i = 0;
    auto unclosed = [&](const char* what) {
        return Exception(std::string("The command has ") + what + ": " + std::string(commandLine));
    };
    while (i < commandLine.size()) {
        const char c = commandLine[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord)
                words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is built.
            word.clear();
            inWord = false;
            ++i;
            continue;
        }
        // Quotes do not end a word, they only change how characters are read: a'b c'"d" becomes
        // the single word ab cd.
        inWord = true;
        if (c == '\\') {
            if (i + 1 >= commandLine.size())
                throw unclosed("a backslash at its end");
            // A backslash before a line end disappears together with it, so the word continues on
            // the next line.
            if (commandLine[i + 1] != '\n')
                word += commandLine[i + 1];
            i += 2;
        } else if (c == '\'') {
            // Nothing is escaped in single quotes, so the very next one closes, even after a
            // backslash.
            std::size_t close = commandLine.find('\'', i + 1);
            if (close == std::string_view::npos)
                throw unclosed("an unclosed single quote");
            word.append(commandLine.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == '"') {
            ++i;
            for (;;) {
                if (i >= commandLine.size())
                    throw unclosed("an unclosed double quote");
                const char d = commandLine[i];
                if (d == '"') {
                    ++i;
                    break;
                }
                // Before other characters the backslash stays: "a\b" keeps all three characters,
                // while "a\$b" gives a$b.
                if (d == '\\' && i + 1 < commandLine.size() &&
                    std::string_view("$`\"\\\n").find(commandLine[i + 1]) != std::string_view::npos) {
                    if (commandLine[i + 1] != '\n')
                        word += commandLine[i + 1];
                    i += 2;
                    continue;
                }
                word += d;
                ++i;
            }
        } else {
            word += c;
            ++i;
        }
    }
    // The last word has no blank behind it to store it.
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

bool openWithDesktop(const std::string& pathOrAddress) {
    // fromUserInput accepts both forms: an absolute path becomes a file URL, while text that
    // already has a scheme keeps it.
    return QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(pathOrAddress)));
}

std::string unopenedFileMessage(const std::string& path) {
    return "No program of the desktop opens the file; it is saved as " + path;
}

void showWrittenFile(const std::string& path) {
    if (!openWithDesktop(path))
        dialogs().showMessage(unopenedFileMessage(path));
}

} // namespace platform
