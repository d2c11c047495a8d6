/*
 * Keeps the source database, language and middleware tables in memory, backed by files in the
 * program folder, and hands out plug-in objects made by class name. Class names have to be
 * registered before InitializeFunctions runs, because seeding looks them up. It then loads or
 * restores the tables, fills in defaults and applies VN.ini. Later calls find a database row, get
 * the matching plug-in object and connect it. The function list and the tables are shared state
 * under one mutex, which must be recursive because locked methods call GetFunction, which locks
 * again.
 */
#include "TQZBaseFunctions.h"

#include "MiddlewareRulesFile.h"

#include "TQZLoadProgress.h"

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZFormInterface.h>
#include <core/TQZLanguageDefinitionsInterface.h>

#include <platform/AtomicFile.h>
#include <platform/ClassRegistry.h>
#include <platform/Clock.h>
#include <platform/DialogService.h>
#include <platform/DosDateTime.h>
#include <platform/Exception.h>
#include <platform/IniFile.h>
#include <platform/ProgramFolder.h>
#include <platform/StringList.h>
#include <platform/Text.h>
#include <platform/WaitCursor.h>

#include <QCursor>
#include <QGuiApplication>

#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <optional>

using platform::FieldDef;
using platform::FieldType;
using platform::MemoryTable;
using platform::Variant;

namespace {

// The designed column sets of the three stores; the store files carry them too.
std::vector<FieldDef> databaseFields() {
    // The column names are repeated as plain strings in sourceDatabase, seedDefaultSourceDatabase
    // and GetSourceDBName, so a rename here has to be made there as well.
    return {{"QZ_DBNAME", FieldType::String, 20, true},
            {"QZ_DBTYPE", FieldType::String, 16, true},
            {"QZ_DBCONNSTRING", FieldType::String, 255, false},
            {"QZ_DBDEFAULT", FieldType::Boolean, 0, false},
            {"QZ_DBLASTLOADED", FieldType::Int32, 0, false}};
}

// seedLanguages fills the ID, name and extensions. The editor and shortcut columns stay unset
// there and are read back by GetEditorSettings.
std::vector<FieldDef> languageFields() {
    return {{"QZLanguageID", FieldType::Int32, 0, false},
            {"QZLanguageName", FieldType::String, 20, false},
            {"QZFileExtensions", FieldType::String, 255, false},
            {"QZEditorName", FieldType::String, 20, false},
            {"QZEditorStartCommand", FieldType::String, 255, false},
            {"QZFindShortcutKey", FieldType::String, 64, false}};
}

// These columns also shape the temporary table in refillMiddlewareFrom, which copies its fields
// and index from the live one.
std::vector<FieldDef> middlewareFields() {
    return {{"QZMiddleWare", FieldType::String, 64, true},
            {"QZWord", FieldType::String, 255, true},
            {"QZWordType", FieldType::String, 20, false},
            {"QZHardIdentifier", FieldType::String, 64, false},
            {"QZHardEntryName", FieldType::String, 64, false},
            {"QZOffsetToObjectIdentifier", FieldType::Int32, 0, false},
            {"QZOffsetToEntryName", FieldType::Int32, 0, false},
            {"QZOffsetToTableIdentifier", FieldType::Int32, 0, false},
            {"QZCRUD", FieldType::String, 16, false},
            {"QZAddPrefix", FieldType::String, 32, false},
            {"QZSkipPrefix", FieldType::String, 32, false},
            {"QZSkipSuffix", FieldType::String, 32, false},
            {"QZAttributeScope1", FieldType::String, 30, false},
            {"QZAttributeScope2", FieldType::String, 30, false}};
}

// Turns the parser's exception into an empty optional, so each caller picks its own fallback, such
// as 1024 for the window width or 0 for a load time.
std::optional<std::int32_t> tryParseDecimal(const std::string& text) {
    try {
        return platform::parseDecimal(platform::trim(text));
    } catch (const platform::Exception&) {
        return std::nullopt;
    }
}

// Local time to the second, for example 20240305-140709. It has no characters that a file name
// would refuse, and names built with it sort by age.
std::string timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(platform::Clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// Days since 1899-12-30 from the local date and time "YYYY-MM-DD[ HH:MM:SS]".
std::optional<platform::DateTime> parseLocalDateTime(const std::string& text) {
    std::tm parts{};
    // The year, month and day land in the tm fields as written, so 2024 and 3 have to be shifted
    // to the tm conventions further down.
    int matched = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &parts.tm_year, &parts.tm_mon,
                              &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec);
    // Only a bare date or a complete time is accepted. "2024-03-05 14:07" matches five numbers and
    // is rejected, while "2024-03-05" matches three and means midnight, because parts started out
    // zeroed.
    if (matched != 3 && matched != 6)
        return std::nullopt;
    if (parts.tm_mon < 1 || parts.tm_mon > 12 || parts.tm_mday < 1 || parts.tm_mday > 31)
        return std::nullopt;
    // Counted as UTC so the stored day fraction is the local clock time as written.
    parts.tm_year -= 1900;
    // tm counts months from 0, so March, written as 3, becomes 2. The range check above has to run
    // before this shift.
    parts.tm_mon -= 1;
    std::time_t seconds = timegm(&parts);
    // 25569 is the number of days from 1899-12-30 to 1970-01-01. For "1970-01-02 12:00:00" the
    // seconds are 129600, which is 1.5 days, so the result is 25570.5.
    return platform::DateTime{static_cast<double>(seconds) / 86400.0 + 25569.0};
}

// The inverse of parseLocalDateTime: it writes the six-number form which that function accepts.
// Using gmtime_r matches timegm there, so no time zone shift creeps in on a round trip.
std::string formatDateTime(platform::DateTime value) {
    // Most clock times have no exact binary day fraction, so the product can fall just below a
    // whole second. Rounding keeps that second, where truncation would lose it.
    auto seconds = static_cast<std::time_t>(std::llround((value.days - 25569.0) * 86400.0));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts);
    return buffer;
}

// Puts the current local clock time on the same scale as parseLocalDateTime: the local fields are
// counted as if they were UTC, so formatting the value shows the wall clock time again.
platform::DateTime nowAsDateTime() {
    std::time_t now = std::chrono::system_clock::to_time_t(platform::Clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return platform::DateTime{static_cast<double>(timegm(&local)) / 86400.0 + 25569.0};
}

// Passed to each write of VN.ini and the store files in this code, including the database store
// with its connection strings.
constexpr platform::AtomicWriteOptions kPrivate{.ownerOnly = true};

} // namespace

// Only the columns and indexes are set up here. Rows arrive with InitializeFunctions, so lookups
// before that call find nothing.
TQZBaseFunctions::TQZBaseFunctions(QObject* Owner)
    : TQZBaseFunctionsInterface(Owner), CDS_DATABASES("CDS_DATABASES"),
      CDS_LANGUAGES("CDS_LANGUAGES"), CDS_MIDDLEWARE("CDS_MIDDLEWARE"), m_owner(Owner) {
    try {
        CDS_DATABASES.define(databaseFields(),
                             platform::IndexDef{"CDS_DATABASESIndex1", {"QZ_DBNAME"}, false});
        CDS_LANGUAGES.define(languageFields());
        CDS_MIDDLEWARE.define(middlewareFields(), platform::IndexDef{"CDS_MIDDLEWAREPrimaryIndex",
                                                                     {"QZMiddleWare"}, false});
    } catch (...) {
        platform::reraise("TQZBaseFunctions.Create");
    }
}

TQZBaseFunctions::~TQZBaseFunctions() {
    // Each step goes on whatever the one before met: a destructor must not throw.
    CDS_DATABASES.close();
    CDS_LANGUAGES.close();
    CDS_MIDDLEWARE.close();
    // Runs while the plug-in objects still exist; they are deleted only in the loops below.
    releaseWindowsAndControllers();
    // Objects of a combined database first: they may still use the others.
    for (FunctionEntry& entry : m_functions) {
        // Matches the registered name as well as the entries GetFunction adds, which are the
        // function name followed by the database name. Setting the pointer to null makes the
        // second loop's delete do nothing for these entries.
        if (entry.name.starts_with("MultiDB")) {
            delete entry.object;
            entry.object = nullptr;
        }
    }
    // Deleting a QObject takes it out of its parent's child list, so an object parented to this
    // one is not deleted again by the base destructor.
    for (FunctionEntry& entry : m_functions)
        delete entry.object;
    m_functions.clear();
    try {
        m_useLog.close();
        if (LoadDebug)
            LoadDebugFile.close();
    } catch (...) {
    }
}

// Adds a name with no object. GetFunction needs such an entry before it will create anything, so
// an unregistered name yields null there. Duplicates are not filtered; the first matching entry is
// used.
void TQZBaseFunctions::RegisterFunctionClass(const std::string& Name) {
    if (Name.empty())
        return;
    std::lock_guard lock(m_mutex);
    m_functions.push_back({Name, nullptr});
}

// Lists the entries that hold no object. A language name drops out once GetFunction has created
// its object, because the object is stored in the same entry. A database function stays listed,
// since its objects go into entries of their own.
std::vector<std::string> TQZBaseFunctions::functionClasses() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    for (const FunctionEntry& entry : m_functions) {
        if (entry.object == nullptr)
            names.push_back(entry.name);
    }
    return names;
}

// Writes the settings used when VN.ini does not exist yet. The rules path under [Load] is the one
// readSettings later passes to refillMiddlewareFrom.
void TQZBaseFunctions::writeDefaultSettingsFile(const std::string& path) const {
    // The file name is appended directly to this folder, so the folder text has to end with its
    // separator.
    const std::string folder = platform::programFolder();
    // Lines end with CR LF and the file with an empty line; line 13 holds three
    // Windows-1252 letters, as a site that converts characters would write them.
    std::string text = "; Comment lines start with a semi-colon.\r\n"
                       "[Application]\r\n"
                       "Splash=Yes\r\n"
                       "Wizard=Yes\r\n"
                       "WizardTop=1\r\n"
                       "WizardLeft=882\r\n"
                       "WizardTransparent=250\r\n"
                       "[Query]\r\n"
                       "[Load]\r\n"
                       "MiddleWareSettings=" +
                       folder +
                       "VNMiddleWareTutorialSettings.csv\r\n"
                       ";It is possible to do character conversion during Load\r\n"
                       ";IsAscii=143,142,153\r\n"
                       ";ToBeChar=\xC5\xC4\xD6\r\n"
                       "[Measure]\r\n"
                       "\r\n";
    platform::writeFileAtomically(path, text, kPrivate);
}

// Loads a table from its store file, and falls back to an empty table with the designed columns
// when that fails. On return the table has been loaded from the file under its normal name, or an
// exception has left this method.
void TQZBaseFunctions::loadStore(MemoryTable& table, const std::string& fileName,
                                 const std::string& corruptMessage) {
    const std::string store = platform::programFile(fileName);
    // The name gets one more letter: QZLIB0110.bin has its default copy in QZLIB0110.bind.
    const std::string defaultCopy = store + "d";
    MemoryTable designed(table.name(), table.fields(), table.index());
    // The default copy is rewritten on each call, before the store is tried, so a restore uses the
    // columns defined by the running program and not those of an older copy.
    designed.saveToFile(defaultCopy, kPrivate);
    try {
        table.loadFromFile(store);
        return;
    } catch (const platform::Exception&) {
        // Restored below.
    }
    std::error_code error;
    // A store that does not exist, as on a first start, skips this block and is created without
    // any warning. Only a file that is present but unreadable is renamed and reported.
    if (std::filesystem::exists(store, error)) {
        // Keep what the user configured: the unreadable file is set aside, not deleted.
        std::string backup = store + ".corrupt-" + timestamp();
        std::filesystem::rename(store, backup, error);
        // Going on after a failed rename would overwrite the user's file with the empty default,
        // so the load stops here instead.
        if (error)
            throw platform::Exception("Cannot keep the unreadable settings file \"" + store +
                                      "\" as \"" + backup + "\": " + error.message());
        platform::dialogs().showMessage(corruptMessage + " The unreadable file was kept as \"" +
                                            backup + "\".",
                                        platform::DialogKind::Warning);
    }
    platform::writeFileAtomically(store, platform::readWholeFile(defaultCopy), kPrivate);
    table.loadFromFile(store);
}

// Gives an empty database table one entry marked as default. A table with at least one row is left
// as it is, even if none of its rows is the default.
void TQZBaseFunctions::seedDefaultSourceDatabase() {
    if (CDS_DATABASES.recordCount() > 0)
        return;
    const std::string name = "VUZoruriviZI";
    // Besides testing that the connector exists, this call creates its object and keeps it as
    // "OLEucDBVUZoruriviZI". The row below has the type "OLEuc", so connectShared later asks for
    // "OLEucDB" with the same name and gets this object back.
    if (GetFunction("OLEucDB", name) == nullptr)
        throw platform::Exception("Default DataBase Connectors are missing, reinstall Veltrane.");
    CDS_DATABASES.append();
    CDS_DATABASES.setFieldValue("QZ_DBNAME", name);
    CDS_DATABASES.setFieldValue("QZ_DBTYPE", std::string("OLEuc"));
    CDS_DATABASES.setFieldValue("QZ_DBCONNSTRING", "Provider=SQLite;Data Source=" +
                                                       platform::programFolder() +
                                                       "VNDataBases/" + name + ".db");
    // sourceDatabase picks the row with this flag when it is called with an empty name.
    CDS_DATABASES.setFieldValue("QZ_DBDEFAULT", true);
    CDS_DATABASES.post();
    CDS_DATABASES.saveToFile(platform::programFile("QZLIB0110.bin"), kPrivate);
}

// Adds a row for each registered language whose name the table does not hold yet. Rows already
// there are not touched, so the editor settings stored in them survive.
void TQZBaseFunctions::seedLanguages() {
    std::vector<std::string> languages;
    // The names are copied out first, so the list is not being walked while GetFunction works on
    // it. Entries that already have an object are skipped, which leaves nothing to do for them on
    // a repeated call.
    for (const FunctionEntry& entry : m_functions) {
        if (entry.object == nullptr && entry.name.starts_with("LangDef_"))
            languages.push_back(entry.name);
    }
    for (const std::string& name : languages) {
        auto* language = dynamic_cast<TQZLanguageDefinitionsInterface*>(GetFunction(name, ""));
        if (language == nullptr)
            continue;
        bool known = false;
        CDS_LANGUAGES.forEachRow([&](const MemoryTable::RowView& row) {
            known = row.value("QZLanguageName").toString() == language->LanguageName;
            // Returning false ends the walk, so known keeps the value of the matching row and is
            // not overwritten by the next one.
            return !known;
        });
        if (known)
            continue;
        CDS_LANGUAGES.append();
        CDS_LANGUAGES.setFieldValue("QZLanguageID", language->LanguageID);
        CDS_LANGUAGES.setFieldValue("QZLanguageName", language->LanguageName);
        CDS_LANGUAGES.setFieldValue("QZFileExtensions", language->FileExtensions);
        CDS_LANGUAGES.post();
    }
    CDS_LANGUAGES.saveToFile(platform::programFile("QZLIB0120.bin"), kPrivate);
}

// The order matters: VN.ini has to exist before readSettings, each table is loaded before it is
// seeded, and the middleware store is loaded before readSettings may replace its rules. The lock
// is held throughout, including the nested calls to GetFunction.
void TQZBaseFunctions::InitializeFunctions() {
    std::lock_guard lock(m_mutex);
    try {
        const std::string settingsPath = platform::programFile("VN.ini");
        if (!std::filesystem::exists(settingsPath))
            writeDefaultSettingsFile(settingsPath);
        loadStore(CDS_DATABASES, "QZLIB0110.bin",
                  "The DataBases settingsfile is corrupt or incompatible with this version, it "
                  "has been restored to the default settings.");
        seedDefaultSourceDatabase();
        loadStore(CDS_LANGUAGES, "QZLIB0120.bin",
                  "The Languages settingsfile is corrupt or incompatible with this version, it "
                  "has been restored to the default settings.");
        seedLanguages();
        loadStore(CDS_MIDDLEWARE, "QZLIB0140.bin",
                  "The MiddleWare settingsfile is corrupt or incompatible with this version, it "
                  "has been restored to the default settings.");
    } catch (...) {
        platform::reraise("TQZBaseFunctions.InitializeFunctions");
    }
    readSettings();
}

// Applies VN.ini on top of the defaults. A platform exception while reading ends the method, and
// the values set up to that point stay.
void TQZBaseFunctions::readSettings() {
    WindowFontName = "MS Sans Serif";
    WindowFontSize = 8;
    try {
        platform::IniFile settings(platform::programFile("VN.ini"));
        if (settings.readString("APPLICATION", "USERLOG", "") == "Yes") {
            try {
                m_useLog.open(platform::programFile("VN_UserLog.txt"));
            } catch (const platform::Exception&) {
                // The use log is a convenience: without it every feature still works.
            }
        }
        // A missing key leaves the member as it was, while a key with unreadable text gives 1024.
        // The height below follows the same rule with 768.
        if (settings.hasKey("APPLICATION", "WINDOWWIDTH"))
            m_windowWidth = tryParseDecimal(settings.readString("APPLICATION", "WINDOWWIDTH", ""))
                                .value_or(1024);
        if (settings.hasKey("APPLICATION", "WINDOWHEIGHT"))
            m_windowHeight = tryParseDecimal(settings.readString("APPLICATION", "WINDOWHEIGHT", ""))
                                 .value_or(768);
        if (settings.hasKey("APPLICATION", "FONT")) {
            std::string font = settings.readString("APPLICATION", "FONT", "");
            // The size follows the last blank, because the font name may contain blanks itself:
            // "MS Sans Serif 10" splits into "MS Sans Serif" and 10.
            std::size_t blank = font.rfind(' ');
            std::optional<std::int32_t> size;
            if (blank != std::string::npos)
                size = tryParseDecimal(font.substr(blank + 1));
            // Name and size are taken together or not at all. Text without a blank, with a
            // trailing blank or with a size that is not a number leaves both defaults in place.
            if (size && !font.substr(blank + 1).empty()) {
                WindowFontName = font.substr(0, blank);
                WindowFontSize = *size;
            }
        }
        if (settings.readString("APPLICATION", "DISABLELOAD", "") == "Yes")
            m_loadDisabled = true;
        std::string rules = settings.readString("LOAD", "MIDDLEWARESETTINGS", "");
        if (!rules.empty())
            refillMiddlewareFrom(rules);
    } catch (const platform::Exception&) {
        // A settings file that cannot be read leaves the defaults in place.
    }
}

// Replaces the stored rules with those of the file named in the settings. A file that does not
// exist leaves the stored rules unchanged and shows no message.
void TQZBaseFunctions::refillMiddlewareFrom(const std::string& fileName) {
    // The rules file is read into a copy first: a file that cannot be read completely
    // must not cost the user the rules of the store.
    MemoryTable rules(CDS_MIDDLEWARE.name(), CDS_MIDDLEWARE.fields(), CDS_MIDDLEWARE.index());
    std::error_code error;
    if (!std::filesystem::exists(fileName, error))
        return;
    // After the swap the member is the empty table and the local one holds the stored rules. This
    // is needed because LoadCDS_MIDDLEWAREFromFile writes into the member.
    std::swap(rules, CDS_MIDDLEWARE);
    CDS_MIDDLEWARE.open();
    try {
        LoadCDS_MIDDLEWAREFromFile(fileName);
    } catch (const platform::Exception& e) {
        // Swapping back drops the rows read so far, so a partly read file never mixes with the
        // stored rules.
        std::swap(rules, CDS_MIDDLEWARE);
        platform::dialogs().showMessage("The middleware rules file \"" + fileName +
                                            "\" could not be read completely, so the rules "
                                            "kept in the settings are used instead: " +
                                            e.message(),
                                        platform::DialogKind::Warning);
        return;
    }
    CDS_MIDDLEWARE.close();
}

// Reads into the member table as it stands; refillMiddlewareFrom puts an empty, opened table there
// before calling this.
void TQZBaseFunctions::LoadCDS_MIDDLEWAREFromFile(const std::string& FileName) {
    try {
        engine::readRulesFile(CDS_MIDDLEWARE, FileName);
    } catch (...) {
        platform::reraise("TQZBaseFunctions.LoadCDS_MIDDLEWAREFromFile");
    }
}

// Meant for errors the program cannot continue from. The dialog comes first, and the failure flag
// is set before the exit starts.
void TQZBaseFunctions::QZError(const std::string& Source, const std::string& Message) {
    platform::dialogs().showMessage(Source + ": " + Message, platform::DialogKind::Error);
    m_jobFailed = true; // a fatal error ends the program with a failure status
    ExitApplication();
}

// Finds or creates the object for a function name. Languages have one object per name and ignore
// Param; functions ending in "DB" have one per function and Param. The object stays owned by the
// function list, so callers must not delete it. A name that fits neither form, or was never
// registered, gives null.
QObject* TQZBaseFunctions::GetFunction(const std::string& Name, const std::string& Param) {
    std::lock_guard lock(m_mutex);
    auto& registry = platform::ClassRegistry::instance();
    if (Name.starts_with("LangDef_")) {
        for (FunctionEntry& entry : m_functions) {
            if (entry.name != Name)
                continue;
            if (entry.object == nullptr) {
                std::string className = "TQZ" + Name;
                std::unique_ptr<TQZLanguageDefinitionsInterface> language =
                    registry.create<TQZLanguageDefinitionsInterface, QObject*, std::string>(
                        className, this, platform::programFolder());
                if (!language)
                    throw platform::Exception("Class " + className + " not found");
                entry.object = language.release();
            }
            return entry.object;
        }
        return nullptr;
    }
    if (Name.ends_with("DB")) {
        // Access databases use the OLEDB class, so "AccessDB" and "OLEDB" with the same Param
        // share one object.
        const std::string function = Name == "AccessDB" ? "OLEDB" : Name;
        // Live objects are stored under the joined name, for example "OLEDB" and "Sales" as
        // "OLEDBSales". The null test matters when Param is empty, because the joined name then
        // equals the registered entry without an object.
        for (const FunctionEntry& entry : m_functions) {
            if (entry.name == function + Param && entry.object != nullptr)
                return entry.object;
        }
        for (const FunctionEntry& entry : m_functions) {
            if (entry.name != function)
                continue;
            std::string className = "TQZ" + function;
            // A class missing from the registry raises an exception, whereas a platform exception
            // during creation further down is reported as null. Callers have to handle both.
            if (!registry.contains(className))
                throw platform::Exception("Class " + className + " not found");
            std::unique_ptr<TQZDataAccessInterface> object;
            try {
                object = registry.create<TQZDataAccessInterface, QObject*>(className, this);
            } catch (const platform::Exception&) {
                return nullptr;
            }
            if (!object)
                return nullptr;
            // The entry is added while the unique_ptr still owns the object, so a failing
            // push_back does not leak it. Growing the vector can invalidate the entry reference
            // and the loop, so the method must return right after this.
            m_functions.push_back({function + Param, object.get()});
            return object.release();
        }
    }
    return nullptr;
}

// Copies out the row with the given name, or the first row marked as default when the name is
// empty, and throws when there is none. It takes no lock itself; its callers hold the mutex.
TQZBaseFunctions::SourceDatabase
TQZBaseFunctions::sourceDatabase(const std::string& DBName) const {
    std::optional<SourceDatabase> found;
    CDS_DATABASES.forEachRow([&](const MemoryTable::RowView& row) {
        bool match = DBName.empty() ? row.value("QZ_DBDEFAULT").toBool()
                                    : row.value("QZ_DBNAME").toString() == DBName;
        if (match)
            found = SourceDatabase{row.value("QZ_DBNAME").toString(),
                                   row.value("QZ_DBTYPE").toString(),
                                   row.value("QZ_DBCONNSTRING").toString()};
        return !match;
    });
    if (!found)
        throw platform::Exception(DBName.empty()
                                      ? std::string("No source database is marked as default")
                                      : "No source database is named '" + DBName + "'");
    return *found;
}

// Connects to a source database. The caller owns the result only when NewConnection is set and the
// type is not "FireBird"; otherwise it is the shared object from GetFunction and must not be
// deleted. Failures leave as exceptions, unlike in connectShared.
TQZDataAccessInterface* TQZBaseFunctions::ConnectDB(const std::string& DBName,
                                                    bool NewConnection) {
    try {
        std::unique_ptr<TQZDataAccessInterface> fresh;
        TQZDataAccessInterface* object = nullptr;
        SourceDatabase database;
        {
            std::lock_guard lock(m_mutex);
            database = sourceDatabase(DBName);
            const std::string function = database.type + "DB";
            if (NewConnection && database.type != "FireBird") {
                // The search's own object: the caller owns it and frees it when done.
                const std::string className = "TQZ" + (function == "AccessDB" ? "OLEDB" : function);
                // The null owner leaves the caller as the only one to free the object. This object
                // is not entered in the function list, so the destructor does not delete it
                // either.
                fresh = platform::ClassRegistry::instance().create<TQZDataAccessInterface,
                                                                   QObject*>(className, nullptr);
                object = fresh.get();
            } else {
                object = dynamic_cast<TQZDataAccessInterface*>(GetFunction(function, DBName));
            }
            if (object == nullptr)
                throw platform::Exception("No data-access plug-in for the database type '" +
                                          database.type + "'");
        }
        // Connecting may take long, so it happens after the lock is released, using the copied
        // connection string.
        object->Connect(database.connectionString);
        // Ownership is given up only once Connect has succeeded; if it throws, fresh still deletes
        // the new object.
        return fresh ? fresh.release() : object;
    } catch (...) {
        platform::reraise("ConnectDB");
    }
}

// Gives an empty string when no row has this ID. If several rows share it, the first one wins.
std::string TQZBaseFunctions::GetLanguageName(std::int32_t LanguageID) {
    std::lock_guard lock(m_mutex);
    std::string name;
    CDS_LANGUAGES.forEachRow([&](const MemoryTable::RowView& row) {
        if (row.value("QZLanguageID").toInt32() != LanguageID)
            return true;
        name = row.value("QZLanguageName").toString();
        return false;
    });
    return name;
}

// The three output strings are written only when a row matches, so on a false result they still
// hold what the caller put in.
bool TQZBaseFunctions::GetEditorSettings(std::int32_t LanguageID, std::string& StartCommand,
                                         std::string& EditorName, std::string& FindShortcutKey) {
    std::lock_guard lock(m_mutex);
    bool found = false;
    CDS_LANGUAGES.forEachRow([&](const MemoryTable::RowView& row) {
        if (row.value("QZLanguageID").toInt32() != LanguageID)
            return true;
        StartCommand = row.value("QZEditorStartCommand").toString();
        EditorName = row.value("QZEditorName").toString();
        FindShortcutKey = row.value("QZFindShortcutKey").toString();
        found = true;
        return false;
    });
    return found;
}

// Walks the database names one call at a time. With rows A, B and C, where only B is a default,
// First gives A, Next gives B and then C, and a further Next gives an empty string. Default gives
// B and limits the following Next calls to default rows. The position is shared by all callers, so
// two walks at once disturb each other.
std::string TQZBaseFunctions::GetSourceDBName(bool First, bool Next, bool Default) {
    std::lock_guard lock(m_mutex);
    if (!First && !Next && !Default)
        return {};
    if (First) {
        m_nameWalk = 0;
        m_nameWalkDefaultsOnly = false;
    } else if (Next) {
        ++m_nameWalk;
    } else {
        m_nameWalk = 0;
        m_nameWalkDefaultsOnly = true;
    }
    // The walk counts the rows it may stand on; the table's own cursor is left alone.
    std::string name;
    std::size_t seen = 0;
    CDS_DATABASES.forEachRow([&](const MemoryTable::RowView& row) {
        if (m_nameWalkDefaultsOnly && !row.value("QZ_DBDEFAULT").toBool())
            return true;
        // With m_nameWalk at 1, the first eligible row compares 0 < 1 and is passed over, and the
        // second compares 1 < 1 and is taken.
        if (seen++ < m_nameWalk)
            return true;
        name = row.value("QZ_DBNAME").toString();
        return false;
    });
    return name;
}

// Returns the connected shared object, or null on failure, with the error text in failure if the
// caller gave a string. The object stays in the function list, so callers disconnect it but do not
// delete it.
TQZDataAccessInterface* TQZBaseFunctions::connectShared(const std::string& DBName,
                                                        std::string* failure) {
    try {
        std::string type;
        std::string connectionString;
        TQZDataAccessInterface* object = nullptr;
        {
            std::lock_guard lock(m_mutex);
            SourceDatabase database = sourceDatabase(DBName);
            connectionString = database.connectionString;
            QObject* function = GetFunction(database.type + "DB", DBName);
            object = dynamic_cast<TQZDataAccessInterface*>(function);
            if (object == nullptr)
                throw platform::Exception("No data-access plug-in for the database type '" +
                                          database.type + "'");
        }
        object->Connect(connectionString);
        return object;
    } catch (const std::exception& e) {
        if (failure)
            *failure = e.what();
        return nullptr;
    }
}

// Runs one statement and returns the first column of its first row. An unreachable database, a
// failing query and an empty result all give an empty Variant, so callers cannot tell them apart.
Variant TQZBaseFunctions::firstValue(const std::string& DBName, const std::string& statement) {
    platform::WaitCursor hourglass;
    TQZDataAccessInterface* db = connectShared(DBName, nullptr);
    if (db == nullptr)
        return {};
    Variant value;
    try {
        platform::StringList sql;
        sql.add(statement);
        // The data set lives only inside this block, so it is gone before DisConnect is called on
        // the object that made it.
        std::unique_ptr<core::DataSet> result = db->GetQuery(this, sql, false);
        if (result && !result->eof() && result->fieldCount() > 0)
            value = result->value(0);
    } catch (const std::exception&) {
        value = Variant();
    }
    // A failing disconnect is ignored, so it does not cost the caller the value already read.
    try {
        db->DisConnect(false, false);
    } catch (const std::exception&) {
    }
    return value;
}

// The load time is kept as text in the name column of the row with attribute type 0. Text that
// does not parse as a number gives 0, so 0 does not prove that the database was never loaded.
std::int32_t TQZBaseFunctions::GetSourceDBLastLoaded(const std::string& DBName) {
    Variant value =
        firstValue(DBName, "SELECT QZAttributeName FROM QZATTRIBUTE WHERE QZAttributeType = 0");
    return tryParseDecimal(value.toString()).value_or(0);
}

// Reads the latest load time of the files. SQL returns null for MAX over an empty table, so a
// result of 0 can also mean that there are no files.
std::int32_t TQZBaseFunctions::GetSourceDBLastChanged(const std::string& DBName) {
    Variant value = firstValue(DBName, "SELECT MAX(QZLoadTime) FROM QZFile");
    return tryParseDecimal(value.toString()).value_or(0);
}

std::string TQZBaseFunctions::GetSourceDBDescription(const std::string& DBName) {
    return firstValue(DBName,
                      "SELECT QZDescriptionLink FROM QZATTRIBUTE WHERE QZAttributeType = 0")
        .toString();
}

// Returns an empty string on success and the error text otherwise, so a caller must test the
// result and not expect an exception.
std::string TQZBaseFunctions::SetSourceDBDescription(const std::string& DBName,
                                                     const std::string& Text) {
    std::string failure;
    TQZDataAccessInterface* db = connectShared(DBName, &failure);
    if (db == nullptr)
        return failure.empty() ? "Source database '" + DBName + "' cannot be reached" : failure;
    try {
        std::int32_t table = db->GetTable("QZATTRIBUTE");
        std::int32_t field = db->GetField(table, "QZDescriptionLink");
        // The description lives in the row with attribute type 0. If that row is missing it is
        // added and selected again, so that SetFieldValue has a row to work on.
        if (!db->SelectBegin(table, "QZAttributeType = 0")) {
            db->QZATTRIBUTE_Append(0, "0");
            db->SelectBegin(table, "QZAttributeType = 0");
        }
        db->SetFieldValue(table, field, Variant(Text));
        db->Commit(true, false);
    } catch (const std::exception& e) {
        // An error while disconnecting is swallowed, so the caller gets the message of the first
        // failure.
        try {
            db->DisConnect(false, false);
        } catch (const std::exception&) {
        }
        return e.what();
    }
    return {};
}

// Reads one value from an ini-style document and converts it as VarType asks. A missing key or an
// unlisted VarType gives an empty string, whatever type was wanted. Text that does not convert
// gets a default, while other errors go to QZError, which ends the program.
Variant TQZBaseFunctions::ReadDocParameter(const std::string& FileName,
                                           const std::string& Section, const std::string& Key,
                                           std::uint16_t VarType) {
    Variant result{std::string()};
    try {
        platform::IniFile document(FileName);
        if (!document.hasKey(Section, Key))
            return result;
        std::string text = document.readString(Section, Key, "");
        switch (VarType) {
        case 3:
            return Variant(tryParseDecimal(text).value_or(0));
        case 5:
            try {
                return Variant(Variant(text).toDouble());
            } catch (const platform::Exception&) {
                return Variant(0.0);
            }
        case 7:
            // A date that cannot be read becomes the current local time, not an empty value.
            return Variant(parseLocalDateTime(text).value_or(nowAsDateTime()));
        case 11:
            // Any number other than 0 counts as true. A word such as "Yes" does not parse and so
            // gives false.
            return Variant(tryParseDecimal(text).value_or(0) != 0);
        case 256:
            return Variant(text);
        default:
            return result;
        }
    } catch (const std::exception& e) {
        QZError("TQZBaseFunctions.ReadDocParameter", e.what());
    }
    return result;
}

// Changes a value only where the key already exists; a missing key is ignored without a message.
// The VarType codes match those of ReadDocParameter, and both switches have to change together.
void TQZBaseFunctions::WriteDocParameter(const std::string& FileName, const std::string& Section,
                                         const std::string& Key, std::uint16_t VarType,
                                         const Variant& Value) {
    try {
        platform::IniFile document(FileName);
        if (!document.hasKey(Section, Key))
            return;
        std::string text;
        switch (VarType) {
        case 3:
            text = std::to_string(Value.toInt32());
            break;
        case 5:
            text = Variant(Value.toDouble()).toString();
            break;
        case 7:
            text = formatDateTime(Value.toDateTime());
            break;
        case 11:
            text = Value.toBool() ? "1" : "0";
            break;
        case 256:
            text = Value.toString();
            break;
        default:
            // Leaves before the save, so an unlisted VarType does not touch the document.
            return;
        }
        document.writeString(Section, Key, text);
        document.save({});
    } catch (const std::exception& e) {
        QZError("TQZBaseFunctions.WriteDocParameter", e.what());
    }
}

// Does nothing unless readSettings opened the log, which it tries only when USERLOG is "Yes" in
// VN.ini.
void TQZBaseFunctions::LogUse(const std::string& Time, const std::string& Source,
                              const std::string& Detail) {
    if (!m_useLog.isOpen())
        return;
    try {
        m_useLog.writeLine(Time + " " + Source + " " + Detail + "\r");
    } catch (const std::exception&) {
        // An unlogged use is not worth interrupting the user for.
    }
}

// Passes the macro to the current window and returns its answer. With no window open the
// explanation comes back as the result text, not as an exception.
std::string TQZBaseFunctions::DoMakro(const std::string& Name, const std::string& Param1,
                                      const std::string& Param2) {
    if (m_currentWindow == nullptr)
        return "DoMakro: no document window is open for the macro '" + Name + "'";
    return m_currentWindow->DoMakro(Name, Param1, Param2);
}

namespace {

// This static object runs its function during program start and enters the class under its name,
// so it can be created through the registry with a QObject as owner. The registered interface and
// argument types have to match those used in the create call.
const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<TQZBaseFunctionsInterface, TQZBaseFunctions, QObject*>("TQZBaseFunctions");
});

} // namespace
