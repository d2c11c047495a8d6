// How well the dependency rows of a loaded JDK package hold what its code does,
// checked against the compiler: the package's sources (below the folder that
// VELTRANE_JDK_SRC names, as openjdk-17-source unpacks them) are loaded through
// the engine into a fresh SQLite database, and the same classes of the
// installed JDK are read with `javap -c -p` (VELTRANE_JAVA_HOME, by default the
// JDK 17 of the Debian packages, whose sources these are). File to file, the
// call edges of the bytecode (method and field references, extends and
// implements, the types in declarations) give the recall; those and the classes
// the code names otherwise (new, casts, instanceof, class literals) give the
// precision. Every missed and every unconfirmed edge is printed. A compile-time
// constant is copied into the code that reads it, so the bytecode names no
// class for it: a second precision also confirms a pair whose caller's source
// names a constant field of a class of the target file (`javap -constants`).
//
//   VELTRANE_JDK_SRC=/work/jdk17 build/bench/java_dependency_measure

#include <tests/support/DependencyMeasure.h>
#include <tests/support/SourceLoad.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <platform/Text.h>

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::FileEdge;
using testsupport::FileEdges;

std::string javaHome() {
    const char* home = std::getenv("VELTRANE_JAVA_HOME");
    return home && *home ? home : "/usr/lib/jvm/java-17-openjdk-amd64";
}

// Runs a tool of the JDK with an argument vector; its standard output, or
// empty with the reason in Error.
std::string runTool(const std::string& tool, const QStringList& arguments, std::string& error) {
    QProcess process;
    process.setProgram(QString::fromStdString(javaHome() + "/bin/" + tool));
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted(30000)) {
        error = tool + " does not start: " + process.errorString().toStdString();
        return {};
    }
    process.closeWriteChannel();
    process.waitForFinished(600000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = tool + " failed: " + process.readAllStandardError().left(2000).toStdString();
        return {};
    }
    return process.readAllStandardOutput().toStdString();
}

// The classes of java.base below Package ("java/time"), internal names.
std::vector<std::string> classesOf(const std::string& package, std::string& error) {
    const std::string list =
        runTool("jimage", {"list", QString::fromStdString(javaHome() + "/lib/modules")}, error);
    std::vector<std::string> classes;
    std::istringstream lines(list);
    std::string line;
    bool inBase = false;
    while (std::getline(lines, line)) {
        if (line.rfind("Module: ", 0) == 0) {
            inBase = line == "Module: java.base";
            continue;
        }
        const std::size_t start = line.find_first_not_of(' ');
        if (!inBase || start == std::string::npos)
            continue;
        const std::string name = line.substr(start);
        if (name.rfind(package + "/", 0) == 0 && name.size() > 6 &&
            name.compare(name.size() - 6, 6, ".class") == 0)
            classes.push_back(name.substr(0, name.size() - 6));
    }
    return classes;
}

// What the bytecode of one class says it uses, by internal class name.
struct ClassUses {
    std::string file;            // the source file, relative to java.base
    std::set<std::string> members;    // classes whose methods and fields the code uses
    std::set<std::string> supertypes; // what the class extends and implements
    std::set<std::string> declared;   // the types in the declarations of its members
    std::set<std::string> named;      // classes the code names otherwise
    std::set<std::pair<std::string, std::string>> used; // class and member the code uses
    std::set<std::string> declares;                     // the names of its own members
    std::set<std::string> constants;                    // its fields with a constant value
};

std::string internalName(std::string name) {
    for (char& c : name)
        if (c == '.')
            c = '/';
    return name;
}

// Reads the output of `javap -c -p` over many classes.
std::map<std::string, ClassUses> readJavap(const std::string& text) {
    static const std::regex compiledFrom(R"(^Compiled from "([^"]+)\")");
    static const std::regex header(R"(\b(?:class|interface)\s+([\w.$]+))");
    static const std::regex qualified(R"([A-Za-z_][\w$]*(?:\.[A-Za-z_][\w$]*)+)");
    static const std::regex member(
        R"(// (?:Method|InterfaceMethod|Field) (?:([\w/$]+)\.)?("<init>"|[\w$]+):)");
    static const std::regex methodName(R"(([\w$]+)\()");
    static const std::regex fieldName(R"(([\w$]+);$)");
    static const std::regex constantField(R"(^[^(]*?([\w$]+) = .*;$)");
    static const std::regex classRef(R"(// class (?:"\[*L?)?([\w/$]+))");
    std::map<std::string, ClassUses> uses;
    std::istringstream lines(text);
    std::string line, source, currentName;
    ClassUses* current = nullptr;
    bool wantHeader = false;
    auto addAll = [](const std::string& text, std::set<std::string>& into) {
        for (auto it = std::sregex_iterator(text.begin(), text.end(), qualified);
             it != std::sregex_iterator(); ++it)
            into.insert(internalName((*it)[0]));
    };
    std::smatch match;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, match, compiledFrom)) {
            source = match[1];
            wantHeader = true;
            continue;
        }
        if (wantHeader && std::regex_search(line, match, header)) {
            wantHeader = false;
            const std::string name = internalName(match[1]);
            current = &uses[name];
            currentName = name;
            const std::size_t slash = name.rfind('/');
            current->file = name.substr(0, slash + 1) + source;
            addAll(line.substr(static_cast<std::size_t>(match.position(0) + match.length(0))),
                   current->supertypes);
            continue;
        }
        if (!current)
            continue;
        if (std::regex_search(line, match, member)) {
            // The constructor of the superclass is called whether the source
            // says so or not: that edge is the supertype's.
            // A member of the class itself is named without its class.
            const std::string owner = match[1].matched ? match[1].str() : currentName;
            if (match[2] != "\"<init>\"" || current->supertypes.count(owner) == 0)
                current->members.insert(owner);
            current->used.emplace(owner, match[2]);
        } else if (std::regex_search(line, match, classRef)) {
            current->named.insert(match[1]);
        } else if (line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] != ' ' &&
                   line.back() == ';') {
            // A member's declaration; a constant's value is no type.
            const std::size_t value = line.find(" = ");
            addAll(line.substr(0, value), current->declared);
            if (value != std::string::npos && std::regex_search(line, match, constantField)) {
                current->declares.insert(match[1]);
                current->constants.insert(match[1]);
            } else if (std::regex_search(line, match, methodName) ||
                       std::regex_search(line, match, fieldName)) {
                current->declares.insert(match[1]);
            }
        }
    }
    return uses;
}

// The class that declares a member the bytecode names on Owner: Owner or the
// nearest of its supertypes in the package that declares a member of the name.
std::string declaringClass(const std::map<std::string, ClassUses>& uses, const std::string& owner,
                           const std::string& member) {
    std::vector<std::string> queue = {owner};
    std::set<std::string> seen = {owner};
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const auto found = uses.find(queue[next]);
        if (found == uses.end())
            continue;
        if (found->second.declares.count(member))
            return queue[next];
        for (const std::string& super : found->second.supertypes)
            if (seen.insert(super).second)
                queue.push_back(super);
    }
    return owner;
}

// The simple name of a class by its internal name ("java/time/Year" -> "Year").
std::string simpleName(const std::string& name) {
    const std::size_t cut = name.find_last_of("/$");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// Whether Text names Name as a whole word, as in "Year.MAX_VALUE".
bool namesWord(const std::string& text, const std::string& name) {
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || !isNameCharacter(text[at - 1])) &&
            (end == text.size() || !isNameCharacter(text[end])))
            return true;
    }
    return false;
}

// The stored pairs the compiler does not confirm whose caller's source names a
// constant of a class of the target file, qualified or imported.
FileEdges confirmedByConstants(const std::map<std::string, ClassUses>& uses, const fs::path& base,
                               const FileEdges& references, const FileEdges& stored) {
    std::map<std::string, std::vector<std::string>> constantNames; // by file
    for (const auto& [name, use] : uses)
        for (const std::string& constant : use.constants)
            constantNames[use.file].push_back(simpleName(name) + "." + constant);
    FileEdges confirmed;
    for (const FileEdge& edge : stored) {
        const auto names = constantNames.find(edge.second);
        if (references.count(edge) || names == constantNames.end())
            continue;
        std::ifstream in(base / edge.first);
        const std::string source((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
        for (const std::string& name : names->second)
            if (namesWord(source, name)) {
                confirmed.insert(edge);
                break;
            }
    }
    return confirmed;
}

// The named nested classes of the bytecode (anonymous and local ones left out)
// that the load stores as nested classes (icon 50) of their files; each one
// stored otherwise is printed.
void printNestedClasses(std::ostream& out, TQZDataAccessInterface& db, const fs::path& root,
                        const std::string& package, const std::map<std::string, ClassUses>& uses) {
    const std::map<std::string, std::string> files = testsupport::filesByID(db, root);
    std::set<std::pair<std::string, std::string>> stored; // file, upper-case simple name
    for (auto rows = testsupport::select(db, "SELECT QZFileID, QZObjectName FROM QZOBJECT "
                                             "WHERE QZIcon = 50");
         !rows->eof(); rows->next()) {
        const auto file = files.find(rows->value(0).toString());
        std::string name = rows->value(1).toString();
        name = name.substr(name.rfind('.') + 1);
        if (file != files.end())
            stored.emplace(file->second, platform::upperCase(name));
    }
    std::size_t nested = 0, found = 0;
    for (const auto& [name, use] : uses) {
        const std::string simple = name.substr(name.rfind('/') + 1);
        bool named = simple.find('$') != std::string::npos;
        for (std::size_t k = simple.find('$'); named && k != std::string::npos;
             k = simple.find('$', k + 1))
            named = k + 1 < simple.size() &&
                    !std::isdigit(static_cast<unsigned char>(simple[k + 1]));
        if (!named)
            continue;
        ++nested;
        if (stored.count({use.file, platform::upperCase(simpleName(name))}))
            ++found;
        else
            out << "  nested class not stored as one: " << name << "\n";
    }
    out << package << " nested classes: " << found << " of " << nested
        << " stored as nested classes\n";
}

void BM_JavaDependencies(benchmark::State& state, const std::string& package) {
    const char* root = std::getenv("VELTRANE_JDK_SRC");
    const fs::path base = root ? fs::path(root) / "java.base" : fs::path();
    if (!root || !fs::is_directory(base / package)) {
        state.SkipWithError("VELTRANE_JDK_SRC names no folder with java.base");
        return;
    }
    std::string error;
    const std::vector<std::string> classes = classesOf(package, error);
    if (classes.empty()) {
        state.SkipWithError(("no classes of " + package + " in the JDK: " + error).c_str());
        return;
    }
    QStringList arguments = {"-c", "-p", "-constants"};
    for (const std::string& name : classes)
        arguments << QString::fromStdString(name).replace('/', '.');
    const std::map<std::string, ClassUses> uses = readJavap(runTool("javap", arguments, error));
    if (uses.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The call edges by what gives them.
    FileEdges members, supertypes, declared, references;
    for (const auto& [name, use] : uses) {
        auto add = [&](const std::set<std::string>& targets, FileEdges& into) {
            for (const std::string& target : targets) {
                const auto found = uses.find(target);
                if (found != uses.end() && found->second.file != use.file)
                    into.emplace(use.file, found->second.file);
            }
        };
        add(use.members, members);
        add(use.supertypes, supertypes);
        add(use.declared, declared);
        add(use.named, references);
        // The rows lead to the class that declares a member, the bytecode names
        // the type it is used through: both are the code's references.
        std::set<std::string> declaring;
        for (const auto& [owner, member] : use.used)
            declaring.insert(declaringClass(uses, owner, member));
        add(declaring, references);
    }
    FileEdges calls = members;
    calls.insert(supertypes.begin(), supertypes.end());
    calls.insert(declared.begin(), declared.end());
    references.insert(calls.begin(), calls.end());
    // A missed edge is named by what gives it: "[members supertype declaration]".
    std::map<std::string, std::size_t> missedBy;
    auto why = [&](const FileEdge& edge) {
        std::string kinds;
        for (const auto& [kind, edges] : {std::pair<const char*, const FileEdges*>{"members", &members},
                                          {"supertype", &supertypes},
                                          {"declaration", &declared}})
            if (edges->count(edge))
                kinds += (kinds.empty() ? "" : " ") + std::string(kind);
        ++missedBy[kinds];
        return "[" + kinds + "]";
    };

    for (auto _ : state) {
        testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"});
        load.load((base / package).string());
        state.PauseTiming();
        const FileEdges stored = testsupport::storedFileEdges(load.db(), base);
        std::cout << "== " << package << ": " << uses.size() << " classes, "
                  << testsupport::scalar(load.db(), "SELECT COUNT(*) FROM QZFILE") << " files, "
                  << testsupport::scalar(load.db(), "SELECT COUNT(*) FROM QZDEPENDENCIES")
                  << " dependency rows\n";
        missedBy.clear();
        state.counters["recall %"] =
            testsupport::printRecall(std::cout, package, calls, stored, why);
        for (const auto& [kinds, count] : missedBy)
            std::cout << "  missed [" << kinds << "]: " << count << "\n";
        testsupport::printRecall(std::cout, package + " members", members, stored);
        state.counters["precision %"] =
            testsupport::printPrecision(std::cout, package, references, stored);
        FileEdges withConstants = references;
        const FileEdges byConstants = confirmedByConstants(uses, base, references, stored);
        withConstants.insert(byConstants.begin(), byConstants.end());
        for (const FileEdge& edge : byConstants)
            std::cout << "  confirmed by a constant " << edge.first << " -> " << edge.second
                      << "\n";
        state.counters["precision with constants %"] = testsupport::printPrecision(
            std::cout, package + " with constants", withConstants, stored);
        printNestedClasses(std::cout, load.db(), base, package, uses);
        state.counters["call edges"] = static_cast<double>(calls.size());
        state.counters["stored edges"] = static_cast<double>(stored.size());
        state.ResumeTiming();
    }
}

BENCHMARK_CAPTURE(BM_JavaDependencies, concurrent, std::string("java/util/concurrent"))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_JavaDependencies, time, std::string("java/time"))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace
