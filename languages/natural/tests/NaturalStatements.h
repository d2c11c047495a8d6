#pragma once
// The natls corpus as a mainframe export has it, and the statements of its
// source that name another object: what the corpus test and the dependency
// measure of the NATURAL plug-in load and check.

#include <tests/support/DependencyMeasure.h>
#include <tests/support/TempFolder.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline const std::set<std::string>& naturalExtensions() {
    static const std::set<std::string> extensions = {".NSP", ".NSN", ".NSS", ".NSC",
                                                     ".NSL", ".NSA", ".NSG", ".NSH",
                                                     ".NSM", ".NS7", ".NSD"};
    return extensions;
}

// The natls files keep no line numbers; an export from the mainframe puts a
// six-digit one before every line, where the plug-in reads it.
inline std::string withSequenceNumbers(const std::string& text) {
    std::istringstream lines(text);
    std::string line, numbered;
    for (int number = 10; std::getline(lines, line); number += 10) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        char digits[16];
        std::snprintf(digits, sizeof digits, "%06d", number % 1000000);
        numbered += digits + line + "\n";
    }
    return numbered;
}

// Lines without their comments: a line whose first character is an asterisk,
// and what follows "/*".
inline std::vector<std::string> naturalCode(const std::string& text) {
    std::vector<std::string> code;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '*')
            continue;
        code.push_back(line.substr(0, line.find("/*")));
    }
    return code;
}

// Every NATURAL file below Corpus, by its path relative to it: the text as it
// stands.
inline std::map<std::string, std::string> naturalFiles(const std::filesystem::path& corpus) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus))
        if (entry.is_regular_file() &&
            naturalExtensions().count(entry.path().extension().string()))
            files[std::filesystem::relative(entry.path(), corpus).generic_string()] =
                TempFolder::readFile(entry.path().string());
    return files;
}

// For CALLNAT, FETCH, INCLUDE and USING, the edges from each file to the
// objects its statements name, where the corpus has a file of that name.
inline std::map<std::string, FileEdges>
naturalStatementEdges(const std::map<std::string, std::string>& files) {
    std::map<std::string, std::vector<std::string>> code;
    for (const auto& [path, text] : files)
        code[path] = naturalCode(text);
    const std::string name = "([A-Z0-9#@$&_-]+)";
    return statementEdges(
        code, {{"CALLNAT", std::regex(R"((?:^|\s)CALLNAT\s+')" + name + "'")},
               {"FETCH", std::regex(R"((?:^|\s)FETCH\s+(?:RETURN\s+|REPEAT\s+)?')" + name + "'")},
               {"INCLUDE", std::regex(R"((?:^|\s)INCLUDE\s+)" + name)},
               {"USING", std::regex(R"((?:LOCAL|PARAMETER|GLOBAL)\s+USING\s+)" + name)}});
}

} // namespace testsupport
