/*
 * Prepares a program folder, starts the engine on it, loads source files and turns the resulting
 * tables into text to compare with a stored copy. The public constructors end in the private one,
 * which points VELTRANE_HOME at the folder, opens the packages, writes the database list and only
 * then builds the engine and connects to "Main". After that write() fills the source folder,
 * load() enters it in QZLOAD and runs the load, and dump() reads the tables. matchesGolden()
 * compares such a text, or rewrites the stored one on request.
 */
#include "SourceLoad.h"

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>
#include <engine/TQZBaseFunctions.h>

#include <platform/AtomicFile.h>
#include <platform/MemoryTable.h>
#include <platform/StringList.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace testsupport {

namespace {

// Leaving these out keeps a dump the same wherever and whenever it is made.
const std::set<std::string> kPlaceDependent = {"QZDIRECTORY", "QZFILETIME", "QZLOADTIME"};

// SQL promises no row order without ORDER BY, so each table gets a fixed key. A table not named
// here, such as QZDEPENDENCIES, falls to the last line and needs at least twenty columns, because
// a position past the column list is an SQL error; a narrower table needs a case of its own.
const char* orderOf(const std::string& table) {
    if (table == "QZLOAD")
        return "1, 2, 3, 4, 5, 6";
    if (table == "QZFILE")
        return "QZFileID";
    if (table == "QZATTRIBUTE")
        return "QZAttributeType, QZAttributeID";
    if (table == "QZOBJECT")
        return "QZFileID, QZObjectID";
    if (table == "QZENTRY")
        return "QZFileID, QZObjectID, QZEntryID";
    if (table == "QZROW")
        return "QZFileID, QZSequentialRowID, QZObjectID, QZEntryID, QZStatementID";
    if (table == "QZWORD")
        return "QZFileID, QZObjectID, QZEntryID, QZStatementID, QZWordID";
    if (table == "QZPACKAGE")
        return "QZFileID, QZPackageID, QZContentCounter";
    if (table == "QZDATAFLOW")
        return "QZFileID, QZStatementID, QZWordID, QZFromFileID, QZFromStatementID, "
               "QZFromWordID";
    // Every column, so that two rows differing anywhere keep one order.
    return "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20";
}

// Changes ASCII letters only, whatever the locale. It lets a column reported as qzloadtime match
// QZLOADTIME in the set above, as databases differ in the case they report.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

SourceLoad::SourceLoad(const std::vector<std::string>& Packages,
                       const std::vector<std::string>& Functions)
    : SourceLoad(std::make_unique<TempFolder>(), {}, Packages, Functions, {}) {}

SourceLoad::SourceLoad(const std::string& Home, const std::vector<std::string>& Packages,
                       const std::vector<std::string>& Functions)
    : SourceLoad(nullptr, Home, Packages, Functions, {}) {}

SourceLoad::SourceLoad(const std::vector<std::string>& Packages,
                       const std::vector<std::string>& Functions,
                       const std::string& ConnectionString)
    : SourceLoad(std::make_unique<TempFolder>(), {}, Packages, Functions, ConnectionString) {}

// m_home must read m_ownHome, because OwnHome is already moved from and null. This relies on the
// header declaring m_ownHome, m_home and m_useHome in that order, which is the order they are
// initialised in.
SourceLoad::SourceLoad(std::unique_ptr<TempFolder> OwnHome, const std::string& Home,
                       const std::vector<std::string>& Packages,
                       const std::vector<std::string>& Functions,
                       const std::string& ConnectionString)
    : m_ownHome(std::move(OwnHome)), m_home(m_ownHome ? m_ownHome->path() : Home),
      m_useHome("VELTRANE_HOME", m_home), m_useDialogs(m_dialogs) {
    m_packages.push_back(platform::Package::open(std::string(VN_BIN_DIR) + "/QZLIB0220uc.so"));
    for (const std::string& name : Packages)
        m_packages.push_back(platform::Package::open(std::string(VN_BIN_DIR) + "/" + name));

    {
        // This short-lived object only supplies the CDS_DATABASES table and is gone before the
        // real engine is built. With home /tmp/x and no connection string, the row points to
        // /tmp/x/main.db. In a caller's folder the list file is written anew, while an existing
        // main.db is not touched here.
        TQZBaseFunctions designed(nullptr);
        platform::MemoryTable& table = designed.CDS_DATABASES;
        table.open();
        table.append();
        table.setFieldValue("QZ_DBNAME", std::string("Main"));
        table.setFieldValue("QZ_DBTYPE", std::string("OLEuc"));
        table.setFieldValue("QZ_DBCONNSTRING",
                            ConnectionString.empty()
                                ? "Provider=SQLite;Data Source=" + m_home + "/main.db"
                                : ConnectionString);
        table.setFieldValue("QZ_DBDEFAULT", true);
        table.post();
        table.saveToFile(m_home + "/QZLIB0110.bin");
    }
    // An existing folder is no error, so a Home used by an earlier load works again.
    std::filesystem::create_directories(folder());

    m_engine = std::make_unique<TQZBaseFunctions>(nullptr);
    // The database class and the caller's names are all registered before InitializeFunctions()
    // runs, and the connection comes last. "Main" must match the QZ_DBNAME written above.
    m_engine->RegisterFunctionClass("OLEucDB");
    for (const std::string& name : Functions)
        m_engine->RegisterFunctionClass(name);
    m_engine->InitializeFunctions();
    m_db = m_engine->ConnectDB("Main", false);
}

// The body runs before any member is destroyed, so the engine goes while the packages, the dialog
// service, the environment setting and the folder still exist. References from engine() and db()
// must not be used after this.
SourceLoad::~SourceLoad() { m_engine.reset(); }

std::string SourceLoad::folder() const { return m_home + "/source"; }

std::string SourceLoad::loadLog() const { return TempFolder::readFile(m_home + "/LoadLog.txt"); }

void SourceLoad::setExtensions(const std::string& LanguageName, const std::string& Extensions) {
    platform::MemoryTable& languages = m_engine->CDS_LANGUAGES;
    // edit() changes the row that locate() found, so a missing language has to throw before it.
    if (!languages.locate("QZLanguageName", LanguageName))
        throw std::runtime_error("no language " + LanguageName + " in the language store");
    languages.edit();
    languages.setFieldValue("QZFileExtensions", Extensions);
    languages.post();
}

void SourceLoad::write(const std::string& Name, const std::string& Text) {
    const std::filesystem::path path = folder() + "/" + Name;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the line ends exactly as Text has them, and writing the same Name again
    // replaces the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Text;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void SourceLoad::load(const std::string& Folder) {
    addLoadFolder(Folder);
    loadFolders();
}

// An empty Folder means the one write() fills. The row is committed here, so it stands in the
// database before loadFolders() runs; several calls can queue several folders for one load.
void SourceLoad::addLoadFolder(const std::string& Folder) {
    m_db->QZLOAD_Append("FOLDER", Folder.empty() ? folder() : Folder, "SYS", "", "", "APP");
    m_db->Commit(true, false);
}

void SourceLoad::loadFolders() { m_engine->LoadDB(nullptr, "Main", true, false, "", ""); }

// The order here is the order of the dump, so a change to this list alters each golden text made
// with the default. QZLOAD and QZATTRIBUTE have a sort key but must be asked for by name.
std::vector<std::string> SourceLoad::defaultTables() {
    return {"QZFILE", "QZOBJECT", "QZENTRY", "QZROW", "QZWORD", "QZPACKAGE", "QZDATAFLOW",
            "QZDEPENDENCIES"};
}

std::string SourceLoad::dump(const std::vector<std::string>& Tables) const {
    return dumpTables(*m_db, Tables);
}

std::string dumpTables(TQZDataAccessInterface& Db, const std::vector<std::string>& Tables) {
    std::ostringstream out;
    for (const std::string& table : Tables) {
        platform::StringList sql;
        sql.add("SELECT * FROM " + table + " ORDER BY " + orderOf(table));
        std::unique_ptr<core::DataSet> rows = Db.GetQuery(nullptr, sql, true);
        out << "== " << table << "\n";
        // The positions to print are worked out once per table and used for header and rows alike,
        // so the columns stay aligned. The header keeps the case the database reports, and an
        // empty table still gets its title and header.
        std::vector<std::int32_t> kept;
        for (std::int32_t i = 0; i < rows->fieldCount(); ++i)
            if (kPlaceDependent.count(upper(rows->fieldName(i))) == 0)
                kept.push_back(i);
        for (std::size_t k = 0; k < kept.size(); ++k)
            out << (k ? "\t" : "") << rows->fieldName(kept[k]);
        out << "\n";
        for (; !rows->eof(); rows->next()) {
            for (std::size_t k = 0; k < kept.size(); ++k)
                out << (k ? "\t" : "") << rows->value(kept[k]).toString();
            out << "\n";
        }
    }
    return out.str();
}

::testing::AssertionResult matchesGolden(const std::string& Text, const std::string& Path) {
    const char* update = std::getenv("VELTRANE_UPDATE_GOLDEN");
    // Only the exact value "1" switches to writing. That path returns before any comparison, so
    // its success says nothing about whether the text changed.
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
        platform::writeFileAtomically(Path, Text);
        return ::testing::AssertionSuccess() << "written " << Path;
    }
    if (!std::filesystem::exists(Path))
        return ::testing::AssertionFailure()
               << "no golden file " << Path << " (VELTRANE_UPDATE_GOLDEN=1 writes it)";
    std::string golden = TempFolder::readFile(Path);
    if (golden == Text)
        return ::testing::AssertionSuccess();
    // The first differing line says more than two whole dumps.
    std::istringstream a(golden), b(Text);
    std::string lineA, lineB;
    for (int line = 1;; ++line) {
        bool moreA = static_cast<bool>(std::getline(a, lineA));
        bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB)
            break;
        if (!moreA || !moreB || lineA != lineB)
            return ::testing::AssertionFailure()
                   << Path << " differs first at line " << line << "\n  golden: "
                   << (moreA ? lineA : "<end>") << "\n  now:    " << (moreB ? lineB : "<end>")
                   << "\n(VELTRANE_UPDATE_GOLDEN=1 rewrites it after review)";
    }
    // Reached when all lines agree but the texts do not: getline drops the line end, so "a" with a
    // final newline and "a" without one look equal in the loop.
    return ::testing::AssertionFailure() << Path << " differs in line ends";
}

} // namespace testsupport
