#pragma once
// The rules of the Languages and Editors dialogs over the language store
// (CDS_LANGUAGES): choosing a language, the extension list of the chosen
// language with its checks, writing the joined list back, and the editor
// columns. Messages go through the dialog service; the forms only show.

#include <platform/MemoryTable.h>

#include <string>
#include <string_view>
#include <vector>

namespace workbench {

// The pieces of an extension text cut at each ";", trimmed; empty pieces give none.
std::vector<std::string> splitExtensions(std::string_view text);
// Every extension followed by ";".
std::string joinExtensions(const std::vector<std::string>& extensions);

// The language store with its current row, shared by both dialogs.
class LanguageStore {
public:
    // The store stays the caller's; programFolder ends with "/".
    LanguageStore(platform::MemoryTable& languages, std::string programFolder);

    platform::MemoryTable& table() { return m_store; }
    std::string storePath() const { return m_folder + "QZLIB0120.bin"; }
    // Opens the store with every row visible, on its first row.
    void open();
    std::vector<std::string> names() const;
    std::string currentName() const;
    bool choose(const std::string& name);
    bool browsing() const;
    std::string text(const std::string& field) const;
    // Writes the whole store, readable by the owner alone.
    void save() const;
    void close();

private:
    platform::MemoryTable& m_store;
    std::string m_folder;
};

// The Languages dialog's list CDS_EXTENSIONS of the current language.
class ExtensionList {
public:
    explicit ExtensionList(LanguageStore& store);

    platform::MemoryTable& table() { return CDS_EXTENSIONS; }
    std::vector<std::string> extensions() const;
    bool browsing() const;

    // Fills the list from the current language's QZFileExtensions.
    void PopulateExtensions();
    // A new row "." in insert state.
    void add();
    // The text of the row being edited; puts the current row into edit state.
    void setEdited(const std::string& extension);
    std::string edited() const;
    // Checks and posts the edited row and writes the store; false keeps editing.
    bool save();
    // Deletes the current extension and writes the store; false when refused.
    bool remove();
    void cancel();
    // The joined list into the current language's row, and the store to its file.
    void UpdateCDS_LANGUAGES();

private:
    LanguageStore& m_store;
    platform::MemoryTable CDS_EXTENSIONS;
    std::string m_original; // the stored text of the row being edited
};

// The editor columns of the current language, edited as the Editors dialog does.
class EditorSettings {
public:
    explicit EditorSettings(LanguageStore& store) : m_store(store) {}
    // One of QZEditorName, QZEditorStartCommand, QZFindShortcutKey; starts an edit.
    void setValue(const std::string& field, const std::string& value);
    void save();
    void cancel();

private:
    LanguageStore& m_store;
};

} // namespace workbench
