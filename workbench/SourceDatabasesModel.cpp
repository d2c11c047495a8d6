/*
 * Edits the list of source databases held in one MemoryTable and sees to it that one row carries
 * the default flag. A row is changed in the table's edit state: setValue, changeType, fileChosen
 * and create open it when needed, and add starts a new row. Only save posts that row, then puts
 * the default flags right and writes the store to its file, while remove deletes and writes at
 * once. Both add and remove do nothing unless the table is browsing, so a pending row must first
 * be saved or cancelled.
 */
#include "SourceDatabasesModel.h"

#include "StoreEditing.h"
#include "UnsavedChanges.h"

#include <platform/DialogService.h>
#include <platform/Exception.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace workbench {

namespace {

using platform::DialogKind;
using platform::MemoryTable;
using platform::Variant;

// The name that add gives a new row; save and create refuse it, so the row cannot be kept until it
// is renamed.
constexpr const char* kUnNamed = "UnNamed";

void error(const std::string& text) {
    platform::dialogs().showMessage(text, DialogKind::Error);
}

// A name that stays one file inside VNDataBases: no folder part.
bool plainFileName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

DatabaseTypeView databaseTypeView(const std::string& type) {
    if (type == "FireBird")
        return {"Database file:", true, "Create FB File",
                "FireBird is Case-sensitive, works well up to 1 GB filesize"};
    if (type == "Access")
        return {"Database file:", true, "Create MDB File",
                "Access is NOT Case-sensitive, works well up to 1,5 GB filesize"};
    if (type == "OLE")
        return {"Connection string:", false, "",
                "Case-sensitive with any database through OLEDB-driver"};
    if (type == "OLEuc")
        return {"Connection string:", false, "",
                "High speed NOT Case-sensitive with any database through OLEDB-driver"};
    if (type == "Multi")
        return {"Source DataBase Names (semicolon separated):", false, "",
                "All entered databases will be treated as one and the same"};
    return {};
}

// A class name counts when it ends in DB, and the rest is the type. OLEucDB brings Access along,
// placed after FireBird if that was listed earlier and otherwise at the front: FireBirdDB, OLEDB,
// OLEucDB gives FireBird, Access, OLE, OLEuc. The order matters, because add presets the first
// type.
std::vector<std::string> databaseTypeList(const std::vector<std::string>& functionClasses) {
    std::vector<std::string> types;
    for (const std::string& name : functionClasses) {
        if (!name.ends_with("DB"))
            continue;
        types.push_back(name.substr(0, name.size() - 2));
        if (name == "OLEucDB") {
            auto fireBird = std::find(types.begin(), types.end(), "FireBird");
            types.insert(fireBird == types.end() ? types.begin() : fireBird + 1, "Access");
        }
    }
    return types;
}

std::string accessConnectionString(const std::string& path) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + ";Persist Security Info=False";
}

std::string databaseFileFilter(const std::string& type) {
    if (type == "FireBird")
        return "Database file (*.fb)";
    if (type == "Access")
        return "Database file (*.mdb)";
    return {};
}

// The program folder must end with a separator, since file names are appended to it directly.
SourceDatabasesModel::SourceDatabasesModel(MemoryTable& databases,
                                           std::vector<std::string> functionClasses,
                                           std::string programFolder)
    : m_store(databases), m_types(databaseTypeList(functionClasses)),
      m_folder(std::move(programFolder)) {}

bool SourceDatabasesModel::browsing() const {
    return m_store.state() == MemoryTable::State::Browse;
}

void SourceDatabasesModel::open() {
    openAllRows(m_store);
}

// Remembers the stored name before the edit begins, which lets save tell this row from the others
// after a rename. While an edit is open it does nothing, so the name remembered first stays.
void SourceDatabasesModel::startEdit() {
    if (!browsing())
        return;
    m_editedName = text("QZ_DBNAME");
    m_editedType = text("QZ_DBTYPE");
    m_store.edit();
}

void SourceDatabasesModel::setValue(const std::string& field, const Variant& value) {
    startEdit();
    m_store.setFieldValue(field, value);
}

std::string SourceDatabasesModel::text(const std::string& field) const {
    return m_store.fieldValue(field).toString();
}

// The connection string is emptied because its meaning changes with the type: a file path, an
// OLEDB string or a list of database names.
void SourceDatabasesModel::changeType(const std::string& type) {
    startEdit();
    m_store.setFieldValue("QZ_DBTYPE", type);
    m_store.setFieldValue("QZ_DBCONNSTRING", std::string());
}

void SourceDatabasesModel::add() {
    if (!browsing())
        return;
    // An empty remembered name marks the row as new: in save, no stored row then counts as the
    // edited one.
    m_editedName.clear();
    m_editedType.clear();
    m_store.append();
    m_store.setFieldValue("QZ_DBNAME", std::string(kUnNamed));
    m_store.setFieldValue("QZ_DBTYPE", m_types.empty() ? std::string() : m_types.front());
    m_store.setFieldValue("QZ_DBDEFAULT", false);
}

void SourceDatabasesModel::cancel() {
    if (!browsing())
        m_store.cancel();
}

bool SourceDatabasesModel::locateName(const std::string& name) {
    return m_store.locate("QZ_DBNAME", Variant(name));
}

void SourceDatabasesModel::saveStore() {
    // The store holds connection strings, passwords among them.
    m_store.saveToFile(storePath(), {.ownerOnly = true});
}

// With nothing pending it reports success without writing. Otherwise the checks made here come
// first, then the post, whose refusal is turned into a message; the Focus of a failed result names
// the input to correct, if there is one.
SourceDatabasesModel::Result SourceDatabasesModel::save() {
    if (browsing())
        return {true, Focus::None};
    const std::string name = text("QZ_DBNAME");
    const std::string connection = text("QZ_DBCONNSTRING");
    if (name == kUnNamed) {
        error("The default Name 'UnNamed' is not valid, change the Name.");
        return {false, Focus::Name};
    }
    if (connection == m_folder + "VN_Empty22.fb") {
        error("This file is your FireBird template empty database\r"
              "Make a copy of this file to create new Databases");
        return {false, Focus::ConnectionString};
    }
    if (connection == m_folder + "VN_Empty22.mdb") {
        error("This file is your Access template empty database\r"
              "Make a copy of this file to create new Databases");
        return {false, Focus::ConnectionString};
    }
    // Another InMemory row blocks this one, unless the name is taken too, which is left to the
    // post. With other types to choose from, the edit stays open at the type; without them no
    // correction is possible, and the edit is cancelled.
    if (text("QZ_DBTYPE") == "InMemory" && !name.empty()) {
        int others = 0;
        bool nameTaken = false;
        m_store.forEachRow([&](const MemoryTable::RowView& row) {
            const std::string rowName = row.value("QZ_DBNAME").toString();
            const bool itself = !m_editedName.empty() && rowName == m_editedName;
            if (row.value("QZ_DBTYPE").toString() == "InMemory" && !itself)
                ++others;
            nameTaken = nameTaken || (rowName == name && !itself);
            return true;
        });
        // A name taken by another row is the post's refusal, told below.
        if (others > 0 && !nameTaken) {
            if (m_types.size() > 1) {
                error("Only one instance of InMemory database allowed, choose another Type.");
                return {false, Focus::Type};
            }
            error("Only one instance of InMemory database allowed.");
            m_store.cancel();
            return {false, Focus::None};
        }
    }
    try {
        m_store.post();
    } catch (const platform::Exception& e) {
        const std::string refusal = e.message();
        // A duplicate name is recognised by the text of the refusal. An empty name or type is
        // looked at after that, and other refusals are shown as they come.
        if (refusal.find("Key violation") != std::string::npos) {
            error("Another database already has this Name, change the given Name.");
            return {false, Focus::Name};
        }
        if (name.empty()) {
            error("Name for the database is missing, enter a Name.");
            return {false, Focus::Name};
        }
        if (text("QZ_DBTYPE").empty()) {
            error("Type for the database is missing, choose a Type.");
            return {false, Focus::Type};
        }
        error(refusal);
        return {false, Focus::None};
    }

    locateName(name);
    if (m_store.fieldValue("QZ_DBDEFAULT").toBool()) {
        // Names are gathered first, because locating and editing change the table and its current
        // row and must not happen inside the walk. Clearing the flag on these rows leaves the row
        // just saved as the only default.
        std::vector<std::string> others;
        m_store.forEachRow([&](const MemoryTable::RowView& row) {
            std::string other = row.value("QZ_DBNAME").toString();
            if (other != name && row.value("QZ_DBDEFAULT").toBool())
                others.push_back(other);
            return true;
        });
        for (const std::string& other : others) {
            locateName(other);
            m_store.edit();
            m_store.setFieldValue("QZ_DBDEFAULT", false);
            m_store.post();
        }
    }
    bool anyDefault = false;
    m_store.forEachRow([&](const MemoryTable::RowView& row) {
        // The walk has to stop at the first default row: anyDefault is overwritten for each row,
        // so a later row would undo it.
        anyDefault = row.value("QZ_DBDEFAULT").toBool();
        return !anyDefault;
    });
    if (!anyDefault) {
        // If the saved row held the only default flag and gave it up, the first row takes it over,
        // which may be the saved row itself.
        m_store.first();
        const std::string first = text("QZ_DBNAME");
        m_store.edit();
        m_store.setFieldValue("QZ_DBDEFAULT", true);
        m_store.post();
        platform::dialogs().showMessage("One database must be default, \r'" + first +
                                        "' has been set to Default database");
    }
    locateName(name);
    saveStore();
    return {true, Focus::None};
}

bool SourceDatabasesModel::remove() {
    if (!browsing() || m_store.recordCount() == 0)
        return false;
    if (m_store.recordCount() == 1) {
        platform::dialogs().showMessage("At least one Database need to exist, delete not allowed.",
                                        DialogKind::Warning);
        return false;
    }
    const std::string name = text("QZ_DBNAME");
    // A deletion is saved at once and cannot be taken back.
    if (!platform::dialogs().askYesNo("Delete the source database '" + name + "'?", false))
        return false;
    // Read before the row is gone, since a deleted default is replaced by the first remaining row.
    // The test for a single row above makes sure that there is one.
    const bool wasDefault = m_store.fieldValue("QZ_DBDEFAULT").toBool();
    m_store.remove();
    if (wasDefault) {
        m_store.first();
        m_store.edit();
        m_store.setFieldValue("QZ_DBDEFAULT", true);
        m_store.post();
    }
    // Deleting the last row can leave the table behind its end, so the new last row is made
    // current.
    if (m_store.eof() && !m_store.bof())
        m_store.last();
    saveStore();
    return true;
}

bool SourceDatabasesModel::fileChosen(const std::string& path) {
    const std::string type = text("QZ_DBTYPE");
    if (type == "FireBird")
        setValue("QZ_DBCONNSTRING", path);
    else if (type == "Access")
        setValue("QZ_DBCONNSTRING", accessConnectionString(path));
    else
        return false;
    return true;
}

// Copies the empty template of the type into VNDataBases under the row's name, so a FireBird row
// named Sales gets VNDataBases/Sales.fb, and enters the copy as connection string. The row is then
// in edit state and still has to be saved; the file stays even if that edit is cancelled.
SourceDatabasesModel::Result SourceDatabasesModel::create() {
    const std::string name = text("QZ_DBNAME");
    if (name == kUnNamed) {
        error("The default Name 'UnNamed' is not valid, change the Name.");
        return {false, Focus::Name};
    }
    const std::string type = text("QZ_DBTYPE");
    std::string ending;
    if (type == "FireBird")
        ending = ".fb";
    else if (type == "Access")
        ending = ".mdb";
    else
        return {false, Focus::None};
    // The name becomes a file name: it must not lead out of VNDataBases.
    if (!plainFileName(name)) {
        error("The Name '" + name + "' cannot be used as a file name, change the Name.");
        return {false, Focus::Name};
    }
    const std::string templateName = "VN_Empty22" + ending;
    const std::string templatePath = m_folder + templateName;
    std::error_code failure;
    if (!std::filesystem::is_regular_file(templatePath, failure)) {
        platform::dialogs().showMessage("The template DBFile " + templateName + " is missing in " +
                                        m_folder);
        return {false, Focus::None};
    }
    const std::string folder = m_folder + "VNDataBases";
    const std::string target = folder + "/" + name + ending;
    std::filesystem::create_directories(folder, failure);
    // An existing folder is no failure but makes create_directories return false, so the error
    // code is tested and not the result.
    if (failure) {
        platform::dialogs().showMessage("Cannot create the folder " + folder + ": " +
                                        failure.message());
        return {false, Focus::None};
    }
    if (std::filesystem::exists(target, failure)) {
        platform::dialogs().showMessage("DBFile already exist");
        return {false, Focus::None};
    }
    // With copy_options::none an existing target is an error, so a file that appeared since the
    // test above is not overwritten.
    if (!std::filesystem::copy_file(templatePath, target, std::filesystem::copy_options::none,
                                    failure) ||
        failure) {
        platform::dialogs().showMessage("Cannot copy " + templatePath + " to " + target + ": " +
                                        failure.message());
        return {false, Focus::None};
    }
    setValue("QZ_DBCONNSTRING", type == "Access" ? accessConnectionString(target) : target);
    return {true, Focus::ConnectionString};
}

bool SourceDatabasesModel::closeQuery() {
    // A false from closeAnyway leaves the edit and the table as they are; otherwise the pending
    // row is dropped before the table is closed.
    if (m_store.isOpen() && !browsing()) {
        if (!closeAnyway())
            return false;
        m_store.cancel();
    }
    m_store.close();
    return true;
}

} // namespace workbench
