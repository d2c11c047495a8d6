/*
 * Edits language rows held in a memory table and writes them to a file. LanguageStore wraps the
 * table, and ExtensionList and EditorSettings both work through it on whichever row is current.
 * ExtensionList splits that row's extension text into a table of its own; a successful save or
 * delete there joins the rows again, posts them into the language row and writes the file.
 * PopulateExtensions has to run after a language is chosen, since choosing does not refill the
 * list. Whether a table is in Browse state is what tells an open edit from none.
 */
#include "LanguagesModel.h"

#include "StoreEditing.h"

#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/Text.h>

namespace workbench {

namespace {

using platform::MemoryTable;
using platform::Variant;

constexpr const char* kExtension = "EXTENSION";

} // namespace

std::vector<std::string> splitExtensions(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The bound includes the size, so an empty text makes one pass and yields nothing. For ".c;
    // .h;" the passes give ".c", ".h" after trimming, and a last empty piece at start 7, which is
    // dropped; start 8 then ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view piece = platform::trim(text.substr(start, end - start));
        if (!piece.empty())
            pieces.emplace_back(piece);
        start = end + 1;
    }
    return pieces;
}

// The last extension gets its ";" too: ".c" and ".h" give ".c;.h;", which splitExtensions reads
// back as the same two. The length check in ExtensionList::save counts on that closing character.
std::string joinExtensions(const std::vector<std::string>& extensions) {
    std::string joined;
    for (const std::string& extension : extensions)
        joined += extension + ";";
    return joined;
}

LanguageStore::LanguageStore(MemoryTable& languages, std::string programFolder)
    : m_store(languages), m_folder(std::move(programFolder)) {}

void LanguageStore::open() {
    openAllRows(m_store);
}

std::vector<std::string> LanguageStore::names() const {
    std::vector<std::string> names;
    m_store.forEachRow([&](const MemoryTable::RowView& row) {
        names.push_back(row.value("QZLanguageName").toString());
        return true;
    });
    return names;
}

std::string LanguageStore::currentName() const {
    return text("QZLanguageName");
}

bool LanguageStore::choose(const std::string& name) {
    // Refused while an edit is open, so the current row can't change underneath it; locate is not
    // even called then.
    return browsing() && m_store.locate("QZLanguageName", Variant(name));
}

bool LanguageStore::browsing() const {
    return m_store.state() == MemoryTable::State::Browse;
}

std::string LanguageStore::text(const std::string& field) const {
    return m_store.fieldValue(field).toString();
}

void LanguageStore::save() const {
    m_store.saveToFile(storePath(), {.ownerOnly = true});
}

void LanguageStore::close() {
    m_store.close();
}

ExtensionList::ExtensionList(LanguageStore& store)
    : m_store(store),
      CDS_EXTENSIONS("CDS_EXTENSIONS", {{kExtension, platform::FieldType::String, 16, false}},
                     platform::IndexDef{"CDS_EXTENSIONSIndex", {kExtension}, false}) {
    // Opened for the life of the object, so the other methods need not open it first.
    CDS_EXTENSIONS.open();
}

std::vector<std::string> ExtensionList::extensions() const {
    std::vector<std::string> all;
    CDS_EXTENSIONS.forEachRow([&](const MemoryTable::RowView& row) {
        all.push_back(row.value(kExtension).toString());
        return true;
    });
    return all;
}

bool ExtensionList::browsing() const {
    return CDS_EXTENSIONS.state() == MemoryTable::State::Browse;
}

void ExtensionList::PopulateExtensions() {
    CDS_EXTENSIONS.emptyTable();
    for (const std::string& extension : splitExtensions(m_store.text("QZFileExtensions"))) {
        // Each piece is posted on its own, so one that is refused costs only itself and the loop
        // goes on with the next.
        CDS_EXTENSIONS.append();
        CDS_EXTENSIONS.setFieldValue(kExtension, extension);
        try {
            CDS_EXTENSIONS.post();
        } catch (const platform::Exception&) {
            // A piece written twice, or too long for the list, is shown once or not at all.
            CDS_EXTENSIONS.cancel();
        }
    }
    // The appends move the current row; going back to the first gives a following edit or delete a
    // defined target.
    CDS_EXTENSIONS.first();
}

void ExtensionList::add() {
    if (!browsing())
        return;
    // The row stays unposted until save or cancel. Until then browsing() is false, so setEdited
    // writes over the dot in this row instead of starting another edit.
    CDS_EXTENSIONS.append();
    CDS_EXTENSIONS.setFieldValue(kExtension, std::string("."));
}

void ExtensionList::setEdited(const std::string& extension) {
    // Only the first call of an edit passes here. Later calls find the table out of Browse and
    // leave m_original alone, so it keeps the stored text however often the new one changes. An
    // empty list has no row to edit.
    if (browsing()) {
        if (CDS_EXTENSIONS.recordCount() == 0)
            return;
        m_original = CDS_EXTENSIONS.fieldValue(kExtension).toString();
        CDS_EXTENSIONS.edit();
    }
    CDS_EXTENSIONS.setFieldValue(kExtension, extension);
}

std::string ExtensionList::edited() const {
    return CDS_EXTENSIONS.fieldValue(kExtension).toString();
}

bool ExtensionList::save() {
    // No open edit means nothing to save, which counts as success.
    if (browsing())
        return true;
    const std::string extension = edited();
    if (extension.empty()) {
        platform::dialogs().showMessage(
            "At least a dot (.) must be entered, change the Extension.",
                                        platform::DialogKind::Error);
        return false;
    }
    // Relies on the empty check above: front() on an empty string is undefined.
    if (extension.front() != '.') {
        platform::dialogs().showMessage("First character must be a dot (.), change the Extension.",
                                        platform::DialogKind::Error);
        return false;
    }
    // The joined list must fit the store's column whole: a cut list would lose
    // an extension without a word.
    std::vector<std::string> all = extensions();
    // An insert replaces no row, and m_original may then be left from an earlier edit, so it is
    // used in edit state only.
    if (CDS_EXTENSIONS.state() == MemoryTable::State::Edit)
        std::erase(all, m_original); // the row being edited is replaced
    const MemoryTable& languages = m_store.table();
    const std::size_t width = languages.fields()[languages.fieldIndex("QZFileExtensions")].width;
    // Changing ".h" to ".hpp" beside ".c" counts 3 for ".c;", 4 for the new text and 1 for its
    // ";", so 8 characters.
    const std::size_t length =
        platform::characterCount(joinExtensions(all)) + platform::characterCount(extension) + 1;
    if (length > width) {
        platform::dialogs().showMessage("The Extensions of a language take at most " +
                                            std::to_string(width) +
                                            " characters, this Extension does not fit.",
                                        platform::DialogKind::Error);
        return false;
    }
    try {
        // A refused post is not cancelled, so the typed text stays in the row for the user to
        // correct.
        CDS_EXTENSIONS.post();
    } catch (const platform::Exception& e) {
        platform::dialogs().showMessage(e.message(), platform::DialogKind::Error);
        return false;
    }
    // Outside the try: a failure here goes to the caller, with the extension already posted in the
    // list.
    UpdateCDS_LANGUAGES();
    return true;
}

bool ExtensionList::remove() {
    if (!browsing() || CDS_EXTENSIONS.recordCount() == 0)
        return false;
    // The last row is kept, so a delete can't write an empty extension text into the language row.
    if (CDS_EXTENSIONS.recordCount() == 1) {
        platform::dialogs().showMessage(
            "At least one file extension need to exist, delete not allowed.",
            platform::DialogKind::Warning);
        return false;
    }
    CDS_EXTENSIONS.remove();
    UpdateCDS_LANGUAGES();
    return true;
}

void ExtensionList::cancel() {
    if (!browsing())
        CDS_EXTENSIONS.cancel();
}

void ExtensionList::UpdateCDS_LANGUAGES() {
    MemoryTable& languages = m_store.table();
    languages.edit();
    languages.setFieldValue("QZFileExtensions", joinExtensions(extensions()));
    try {
        languages.post();
    } catch (...) {
        // Ends the edit before passing the failure on; left open, it would make choose refuse
        // every language.
        languages.cancel();
        throw;
    }
    // Reached only after the post, so the file gets the finished row.
    m_store.save();
}

void EditorSettings::setValue(const std::string& field, const std::string& value) {
    MemoryTable& languages = m_store.table();
    // The first value opens the edit and later ones join it, so save posts them together and
    // cancel drops them together.
    if (m_store.browsing())
        languages.edit();
    languages.setFieldValue(field, value);
}

void EditorSettings::save() {
    MemoryTable& languages = m_store.table();
    // Without an open edit there is nothing to post, but the file is still written.
    if (!m_store.browsing())
        languages.post();
    m_store.save();
}

void EditorSettings::cancel() {
    if (!m_store.browsing())
        m_store.table().cancel();
}

} // namespace workbench
