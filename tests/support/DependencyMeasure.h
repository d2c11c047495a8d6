#pragma once
// How well the dependency rows of a load hold what the code does, file to file:
// a caller file depends on a target file when any QZDEPENDENCIES row leads from
// one to the other. The measures of the language plug-ins compare these edges
// with what a compiler or the source's own statements say, and print every
// edge missed or not confirmed, so that each can be put down to its cause.

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <tests/support/LanguageLoad.h>

#include <cctype>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Caller file, target file: paths relative to the root of the measure.
using FileEdge = std::pair<std::string, std::string>;
using FileEdges = std::set<FileEdge>;

// The files of the source database by ID, as paths relative to Root.
inline std::map<std::string, std::string> filesByID(TQZDataAccessInterface& db,
                                                    const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (auto rows = select(db, "SELECT QZFileID, QZDirectory, QZFileName FROM QZFILE");
         !rows->eof(); rows->next()) {
        const std::filesystem::path path =
            std::filesystem::path(rows->value(1).toString()) / rows->value(2).toString();
        files[rows->value(0).toString()] =
            path.lexically_normal().lexically_relative(root.lexically_normal()).generic_string();
    }
    return files;
}

// Every pair of two different files that a dependency row leads from and to.
inline FileEdges storedFileEdges(TQZDataAccessInterface& db, const std::filesystem::path& root) {
    const std::map<std::string, std::string> files = filesByID(db, root);
    FileEdges edges;
    for (auto rows = select(db, "SELECT DISTINCT QZFromFileID, QZFileID FROM QZDEPENDENCIES "
                                "WHERE QZFromFileID <> QZFileID");
         !rows->eof(); rows->next()) {
        const auto from = files.find(rows->value(0).toString());
        const auto to = files.find(rows->value(1).toString());
        if (from != files.end() && to != files.end())
            edges.emplace(from->second, to->second);
    }
    return edges;
}

// The upper-case base name of a file without its extension: the name a COPY,
// CALL or CALLNAT gives its target by.
inline std::string memberName(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The same edges with each target named by memberName.
inline FileEdges byTargetName(const FileEdges& edges) {
    FileEdges named;
    for (const FileEdge& edge : edges)
        named.emplace(edge.first, memberName(edge.second));
    return named;
}

// A kind of statement that names its target, the name in the first group of
// a pattern that is matched against code in upper case.
struct NamingStatement {
    std::string kind;
    std::regex pattern;
};

// For each kind of statement, the edges from the file it stands in to the
// name it gives, where a file of that name is among Files: the source says
// these. Files maps each file to its code, comments left out.
inline std::map<std::string, FileEdges>
statementEdges(const std::map<std::string, std::vector<std::string>>& files,
               const std::vector<NamingStatement>& statements) {
    std::set<std::string> names;
    for (const auto& file : files)
        names.insert(memberName(file.first));
    std::map<std::string, FileEdges> edges;
    for (const NamingStatement& statement : statements)
        edges[statement.kind];
    for (const auto& [path, lines] : files) {
        for (std::string line : lines) {
            for (char& c : line)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            for (const NamingStatement& statement : statements)
                for (auto it = std::sregex_iterator(line.begin(), line.end(), statement.pattern);
                     it != std::sregex_iterator(); ++it) {
                    const std::string name = (*it)[1];
                    if (names.count(name) && name != memberName(path))
                        edges[statement.kind].emplace(path, name);
                }
        }
    }
    return edges;
}

inline double percent(std::size_t part, std::size_t whole) {
    return whole == 0 ? 100.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

// Prints "recall: N % (found of expected)" for the edges Truth holds, then each
// one the stored edges miss, with what Why says of it; returns the percentage.
inline double printRecall(std::ostream& out, const std::string& title, const FileEdges& truth,
                          const FileEdges& stored,
                          const std::function<std::string(const FileEdge&)>& why = {}) {
    std::size_t found = 0;
    for (const FileEdge& edge : truth)
        found += stored.count(edge);
    const double figure = percent(found, truth.size());
    out << title << " recall: " << std::fixed << std::setprecision(1) << figure << " % (" << found
        << " of " << truth.size() << ")\n";
    for (const FileEdge& edge : truth)
        if (stored.count(edge) == 0)
            out << "  missed " << edge.first << " -> " << edge.second
                << (why ? " " + why(edge) : std::string()) << "\n";
    return figure;
}

// Prints "precision: N % (confirmed of stored)" against the edges References
// holds, then each stored edge they do not confirm; returns the percentage.
inline double printPrecision(std::ostream& out, const std::string& title,
                             const FileEdges& references, const FileEdges& stored) {
    std::size_t confirmed = 0;
    for (const FileEdge& edge : stored)
        confirmed += references.count(edge);
    const double figure = percent(confirmed, stored.size());
    out << title << " precision: " << std::fixed << std::setprecision(1) << figure << " % ("
        << confirmed << " of " << stored.size() << ")\n";
    for (const FileEdge& edge : stored)
        if (references.count(edge) == 0)
            out << "  unconfirmed " << edge.first << " -> " << edge.second << "\n";
    return figure;
}

// Prints what a load of Files files below Root holds, then the recall of each
// kind of statement the source has against the rows, targets by name; returns
// the recall of each kind.
inline std::map<std::string, double>
printStatementRecall(std::ostream& out, const std::string& title, TQZDataAccessInterface& db,
                     const std::filesystem::path& root, std::size_t files,
                     const std::map<std::string, FileEdges>& truth) {
    const FileEdges stored = byTargetName(storedFileEdges(db, root));
    out << "== " << title << ": " << files << " files, "
        << scalar(db, "SELECT COUNT(*) FROM QZDEPENDENCIES") << " dependency rows\n";
    std::map<std::string, double> figures;
    for (const auto& [kind, edges] : truth)
        figures[kind] = printRecall(out, kind, edges, stored);
    return figures;
}

} // namespace testsupport
