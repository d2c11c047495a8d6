#pragma once
// Starting other programs: always by an argument vector, never through a shell
// string built from data, so no file name or setting can change what runs.
// Waiting keeps the caller's event loop alive, because the program waits for
// scripts on its UI thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ProcessOptions {
    std::string workingFolder; // empty: the caller's
    // Asked between polls; true ends the wait and kills the program.
    std::function<bool()> stopRequested;
};

struct ProcessResult {
    int exitCode = 0;
    bool crashed = false; // ended by a signal; exitCode is then meaningless
    bool stopped = false; // killed because stopRequested answered true
};

// Starts program with arguments and waits for its end, letting pending events
// run every 10 ms. Throws Exception naming the program when it cannot start.
ProcessResult runAndWait(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options = {});

// A script the program starts on its own (not one a user picked) runs only
// when it is a regular file that its owner (the user or root) may run and that
// nobody else may change; the answer says why not.
struct ScriptCheck {
    bool runs = false;
    bool missing = false; // nothing of that name: a start-up script is then simply not run
    std::string reason;   // why not, as "it is not executable"; empty when it runs
};
ScriptCheck checkScript(const std::string& path);

// Starts program (looked up in PATH when it has no "/") with arguments and
// does not wait for it: the program runs on in a session of its own, and its
// end is collected in the background so it leaves no zombie. Answers its
// process ID. Throws Exception naming the program when it cannot start.
int startDetached(const std::string& program, const std::vector<std::string>& arguments);

// Splits a command line into words the way a POSIX shell does before any
// expansion: blanks separate, '...' keeps everything, "..." keeps everything but
// a backslash before $ ` " \ or a line end, and a backslash outside quotes
// keeps the next character. Nothing is expanded or run: "$(x)", ";" and "*"
// stay plain text. Throws Exception for an unclosed quote or a trailing
// backslash.
std::vector<std::string> splitShellWords(std::string_view commandLine);

// Opens a document or address with the desktop's default program; false when
// the desktop has none for it.
bool openWithDesktop(const std::string& pathOrAddress);

// Shows a file the program has written with the desktop's program for it;
// when the desktop has none, the user is told where the file is, so a
// hand-over that shows nothing never passes for one that worked.
void showWrittenFile(const std::string& path);
// The message of showWrittenFile when nothing opens the file.
std::string unopenedFileMessage(const std::string& path);

} // namespace platform
