#pragma once
// The rules of the Source Databases dialog over the source-database store
// (CDS_DATABASES): the type list, what each type shows, Add, Cancel, Save with
// its invariants (names unique, exactly one default, at most one "InMemory"),
// Delete, the browse result and Create. Messages go through the dialog service;
// the form only moves values between its boxes and the store's row.

#include <platform/MemoryTable.h>

#include <string>
#include <vector>

namespace workbench {

// What the dialog shows for a database type.
struct DatabaseTypeView {
    std::string connectionLabel; // empty: label and connection box hidden
    bool fileButtons = false;    // browse and create buttons shown
    std::string createCaption;
    std::string tip;
};
DatabaseTypeView databaseTypeView(const std::string& type);

// The type list of the registered function classes (in registration order).
std::vector<std::string> databaseTypeList(const std::vector<std::string>& functionClasses);

// The connection string the dialog writes for an Access database file.
std::string accessConnectionString(const std::string& path);

// The file-dialog filter of a type ("Database file (*.fb)"), empty when the
// type has no database file.
std::string databaseFileFilter(const std::string& type);

class SourceDatabasesModel {
public:
    enum class Focus { None, Name, Type, ConnectionString };
    struct Result {
        bool done = false;
        Focus focus = Focus::None;
    };

    // The store stays the caller's; programFolder ends with "/".
    SourceDatabasesModel(platform::MemoryTable& databases,
                         std::vector<std::string> functionClasses,
                         std::string programFolder);

    platform::MemoryTable& store() { return m_store; }
    const std::vector<std::string>& types() const { return m_types; }
    std::string storePath() const { return m_folder + "QZLIB0110.bin"; }
    bool browsing() const;

    // Opens the store with every row visible, on its first row.
    void open();
    // A value of the current row; puts the store into edit state first.
    void setValue(const std::string& field, const platform::Variant& value);
    std::string text(const std::string& field) const;
    // The user chose another type: edit state, the type set, the connection emptied.
    void changeType(const std::string& type);

    void add();
    void cancel();
    Result save();
    // Deletes the current row after asking; false when nothing was deleted.
    bool remove();
    // A database file picked for the current row's type.
    bool fileChosen(const std::string& path);
    Result create();
    // The close question; true when the dialog may close (the store is then closed).
    bool closeQuery();

private:
    void startEdit();
    void saveStore();
    bool locateName(const std::string& name);

    platform::MemoryTable& m_store;
    std::vector<std::string> m_types;
    std::string m_folder;
    // Name and type of the row as stored when its edit began; empty for a new row.
    // A refused second "InMemory" must be refused before it is posted, or Cancel
    // would leave it in the store for the next save to write.
    std::string m_editedName;
    std::string m_editedType;
};

} // namespace workbench
