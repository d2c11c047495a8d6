/*
 * Turns the rows selected by the filter into root nodes. build chooses one walk from the View By
 * text; the entry, code and data walks first let walkObjects reach their rows through packages,
 * filtered objects or filtered entries, and use a walk of their own only when it answers false.
 * Look-ups set the current row of a table, and captions are read from those rows, so each look-up
 * must come before the caption that needs it. Candidates go through add, whose false travels back
 * up and ends the walk, and closingSteps then finishes the tree from the count and flags that add
 * left.
 */
#include "RootItems.h"

#include <core/TQZDataAccessInterface.h>

#include <platform/Exception.h>
#include <platform/Text.h>

namespace viewer {

namespace {

// Both data walks put this into their where text, which keeps words of another QZWordType out of
// the roots.
constexpr std::int32_t kVariableDeclaration = 437;

// The brackets hold a filter with OR together: "QZFileID = 3 AND (A OR B)" stays within file 3,
// while without them B would match in other files too.
std::string andFilter(const std::string& where) {
    return where.empty() ? "" : " AND (" + where + ")";
}

} // namespace

bool RootItems::add(std::string caption, const TQZItem& item, std::int32_t icon) {
    // Counted before the test, so a refused candidate leaves the count one above the limit. With
    // limit 2, the second call adds its root and sets m_reachedLimit; the third makes the count 3,
    // adds nothing and answers false. closingSteps recognises the overrun by that count.
    ++m_count;
    if (m_count > m_request.limit)
        return false;
    m_tree.addRoot(std::move(caption), item, icon);
    m_added = true;
    // The offer itself waits until the tree is complete.
    if (m_count == m_request.limit)
        m_reachedLimit = true;
    return true;
}

// Guards the do-while loops, which read the current row before they ask for the next one. A first
// identifier of 0 or below ends the walk as well.
bool RootItems::firstRowTest(std::int32_t table, std::int32_t field) const {
    // The filtered selection was made just before; when it found nothing its
    // cursor has no current row, and a filter that matches nothing shows no hits.
    try {
        return r.number(table, field) > 0;
    } catch (const platform::Exception&) {
        return false;
    }
}

std::vector<std::int32_t> RootItems::selectedFiles() const {
    const auto& f = r.h.QZFILE;
    // The list is completed before any file is used, because the walks over rows and words call
    // fileFound, which changes the current row of this same table.
    std::vector<std::int32_t> files;
    if (!firstRowTest(f.Table, f.QZFileID))
        return files;
    do
        files.push_back(r.number(f.Table, f.QZFileID));
    while (r.next(f.Table));
    return files;
}

// A hit also becomes the current QZFILE row, from which objectCaption takes the file name.
bool RootItems::fileFound(std::int32_t fileID) const {
    return r.lookUp(r.h.QZFILE.Table, "QZFileID", {fileID});
}

bool RootItems::objectFound(std::int32_t fileID, std::int32_t objectID) const {
    return r.lookUp(r.h.QZOBJECT.Table, "QZFileID;QZObjectID", {fileID, objectID});
}

// Needs the object's row, and for icon 50 its file's row too, to be current. Icon 50 with
// identifier "X" in file "Y" gives "X in Y"; other icons give the object name alone.
std::string RootItems::objectCaption() const {
    const auto& o = r.h.QZOBJECT;
    if (r.icon(o.Table, o.QZIcon) == 50)
        return r.text(o.Table, o.QZObjectIdentifier) + " in " +
               r.text(r.h.QZFILE.Table, r.h.QZFILE.QZFileName);
    return r.text(o.Table, o.QZObjectName);
}

void RootItems::build() {
    // Without distribution, Code starts from entries just as Entry does, so codeLevel runs only
    // with distribution. An unknown text adds a message root past add, so m_added stays false and
    // no placeholders follow.
    const std::string& by = m_request.viewBy;
    if (by == "System")
        attributes(1, "QZSystemID");
    else if (by == "Computer")
        attributes(2, "QZComputerID");
    else if (by == "Application")
        attributes(3, "QZApplicationID");
    else if (by == "Package")
        packageLevel();
    else if (by == "Object")
        objectLevel();
    else if (by == "Entry" || (by == "Code" && !m_request.distribution))
        entryLevel();
    else if (by == "Code")
        codeLevel();
    else if (by == "Data")
        dataLevel();
    else
        m_tree.addRoot("  *** This View is not supported ***");
    closingSteps();
}

// The type selects the attribute rows, and fileKey names the QZFILE column that must hold the
// identifier. For type 2 and identifier 7, some file needs QZComputerID 7, and the item gets
// ComputerID 7; an attribute that no file uses gives no root.
void RootItems::attributes(std::int32_t type, const char* fileKey) {
    const auto& a = r.h.QZATTRIBUTE;
    for (bool more = r.select(a.Table, "QZAttributeType = " + std::to_string(type)); more;
         more = r.next(a.Table)) {
        const std::int32_t id = r.number(a.Table, a.QZAttributeID);
        if (!r.lookUp(r.h.QZFILE.Table, fileKey, {id}))
            continue;
        TQZItem item;
        (type == 1 ? item.SystemID : type == 2 ? item.ComputerID : item.ApplicationID) = id;
        if (!add(r.text(a.Table, a.QZAttributeName), item, r.icon(a.Table, a.QZIcon)))
            return;
    }
}

void RootItems::packageLevel() {
    const auto& p = r.h.QZPACKAGE;
    if (!firstRowTest(p.Table, p.QZPackageID))
        return;
    do {
        // The arguments start with FileID, and the last five are PackageID, ObjectID, EntryID,
        // StatementID and WordID. The other walks fill the same positions, so a shifted argument
        // would give the root another kind.
        const TQZItem item(r.number(p.Table, p.QZFileID), 0, 0, 0, r.number(p.Table, p.QZPackageID),
                           0, 0, 0, 0);
        // The table has a row for each member object, so one package can come up repeatedly. It is
        // matched by file and package identifier against the roots already added, and a repeat is
        // skipped before add, so it does not use up the limit.
        bool shown = false;
        for (const auto& root : m_tree.roots())
            if (const TQZItem* other = root->item())
                shown =
                    shown || (other->FileID == item.FileID && other->PackageID == item.PackageID);
        // In a do-while loop continue goes to the condition, so the cursor still moves to the next
        // row.
        if (shown || !fileFound(item.FileID))
            continue;
        if (!add(r.text(p.Table, p.QZPackageName) + " [" + r.text(p.Table, p.QZPackageType) + "]",
                 item, m_request.bottomUp ? 13 : 12))
            return;
    } while (r.next(p.Table));
}

void RootItems::objectLevel() {
    const auto& p = r.h.QZPACKAGE;
    const auto& o = r.h.QZOBJECT;
    const auto addObject = [&] {
        const std::int32_t icon = r.icon(o.Table, o.QZIcon);
        // Reads the current QZOBJECT row, so both callers must have it in place: the package walk
        // by objectFound, the other by its own cursor.
        const TQZItem item(r.number(o.Table, o.QZFileID), 0, 0, 0, 0,
                           r.number(o.Table, o.QZObjectID), 0, 0, 0);
        // Bottom-up roots take the next image number, so 20 becomes 21, but 22 stays 22.
        return add(objectCaption() + " [" + r.text(o.Table, o.QZObjectType) + "]", item,
                   m_request.bottomUp && icon != 22 ? icon + 1 : icon);
    };
    if (m_request.packages) {
        if (!firstRowTest(p.Table, p.QZPackageID))
            return;
        do {
            // This is the file of the member object, which the row keeps apart from QZFileID, the
            // package's own file.
            const std::int32_t file = r.number(p.Table, p.QZObjectFileID);
            // The order matters: the icon can be read only after objectFound has made the member's
            // row current. An object with icon -1 gets no root.
            if (!fileFound(file) || !objectFound(file, r.number(p.Table, p.QZObjectID)) ||
                r.icon(o.Table, o.QZIcon) == -1)
                continue;
            if (!addObject())
                return;
        } while (r.next(p.Table));
        return;
    }
    if (!firstRowTest(o.Table, o.QZObjectID))
        return;
    do {
        if (r.icon(o.Table, o.QZIcon) == -1 || !fileFound(r.number(o.Table, o.QZFileID)))
            continue;
        if (!addObject())
            return;
    } while (r.next(o.Table));
}

bool RootItems::entriesOf(std::int32_t fileID, std::int32_t objectID) {
    const auto& e = r.h.QZENTRY;
    // Read once before the loop, since every entry selected below belongs to this one object.
    const std::string object = objectCaption();
    for (bool more = r.select(e.Table, objectWhere(fileID, objectID) +
                                           andFilter(m_request.EntryFilterWhere));
         more; more = r.next(e.Table)) {
        const TQZItem item(fileID, 0, 0, 0, 0, objectID, r.number(e.Table, e.QZEntryID), 0, 0);
        if (!add(r.text(e.Table, e.QZEntryName) + " [" + object + "]", item,
                 m_request.bottomUp ? 32 : 29))
            return false;
    }
    return true;
}

// True means that the rows were dealt with here, even if none was found or visit stopped at the
// limit. A caller that went on to its own walk after true would add roots outside the filter or
// past the limit.
bool RootItems::walkObjects(bool byEntries, const Visit& visit) {
    const auto& p = r.h.QZPACKAGE;
    const auto& o = r.h.QZOBJECT;
    const auto& e = r.h.QZENTRY;
    if (m_request.packages) {
        if (!firstRowTest(p.Table, p.QZPackageID))
            return true;
        do {
            const std::int32_t file = r.number(p.Table, p.QZObjectFileID);
            const std::int32_t object = r.number(p.Table, p.QZObjectID);
            if (!fileFound(file) || !objectFound(file, object))
                continue;
            if (!visit(TQZItem(file, 0, 0, 0, 0, object, 0, 0, 0), "", true))
                return true;
        } while (r.next(p.Table));
        return true;
    }
    if (!m_request.ObjectFilterWhere.empty()) {
        if (!firstRowTest(o.Table, o.QZObjectID))
            return true;
        do {
            const std::int32_t file = r.number(o.Table, o.QZFileID);
            // There is no objectFound here: the walked row already is the object, and a look-up in
            // QZOBJECT would change the current row of the walk.
            if (!fileFound(file))
                continue;
            if (!visit(TQZItem(file, 0, 0, 0, 0, r.number(o.Table, o.QZObjectID), 0, 0, 0), "",
                       false))
                return true;
        } while (r.next(o.Table));
        return true;
    }
    if (!byEntries || m_request.EntryFilterWhere.empty())
        return false;
    if (!firstRowTest(e.Table, e.QZEntryID))
        return true;
    do {
        const TQZItem entry(r.number(e.Table, e.QZFileID), 0, 0, 0, 0,
                            r.number(e.Table, e.QZObjectID), r.number(e.Table, e.QZEntryID), 0, 0);
        if (!fileFound(entry.FileID) || !objectFound(entry.FileID, entry.ObjectID))
            continue;
        // The name goes along so that visit need not look it up in QZENTRY, the table being
        // walked.
        if (!visit(entry, r.text(e.Table, e.QZEntryName), false))
            return true;
    } while (r.next(e.Table));
    return true;
}

void RootItems::entryLevel() {
    const auto& e = r.h.QZENTRY;
    // byEntries is false because the loop below follows the filtered entries itself. The visitor
    // selects in QZENTRY, which does not disturb a walk over packages or objects.
    if (walkObjects(false, [this](const TQZItem& object, const std::string&, bool) {
            return entriesOf(object.FileID, object.ObjectID);
        }))
        return;
    if (!firstRowTest(e.Table, e.QZEntryID))
        return;
    do {
        const TQZItem item(r.number(e.Table, e.QZFileID), 0, 0, 0, 0,
                           r.number(e.Table, e.QZObjectID), r.number(e.Table, e.QZEntryID), 0, 0);
        // Both look-ups also supply the current rows that objectCaption reads below.
        if (!fileFound(item.FileID) || !objectFound(item.FileID, item.ObjectID))
            continue;
        if (!add(r.text(e.Table, e.QZEntryName) + " [" + objectCaption() + "]", item,
                 m_request.bottomUp ? 32 : 29))
            return;
    } while (r.next(e.Table));
}

std::string RootItems::entryName(std::int32_t fileID, std::int32_t objectID,
                                 std::int32_t entryID) const {
    if (entryID <= 0)
        return "";
    const auto& e = r.h.QZENTRY;
    // An entry that cannot be found gives "" just like an object's own row; callers tell the two
    // apart by whether the entry identifier is 0.
    if (!r.lookUp(e.Table, "QZFileID;QZObjectID;QZEntryID", {fileID, objectID, entryID}))
        return "";
    return r.text(e.Table, e.QZEntryName);
}

std::optional<std::string> RootItems::ownEntry(const TQZItem& candidate, const TQZItem& owner,
                                               bool ofEntry, const std::string& givenEntryName,
                                               bool needsEntry) const {
    // For a single entry the name is passed through without a look-up, because walkObjects is
    // still standing on that entry's row in QZENTRY.
    if (ofEntry) {
        if (candidate.FileID != owner.FileID || candidate.ObjectID != owner.ObjectID ||
            candidate.EntryID != owner.EntryID)
            return std::nullopt;
        return givenEntryName;
    }
    std::string name = entryName(candidate.FileID, candidate.ObjectID, candidate.EntryID);
    if (needsEntry && name.empty())
        return std::nullopt;
    return name;
}

// The rows of an object (ofEntry false) or of one entry (ofEntry true, whose
// name is given); false when the limit is exceeded.
bool RootItems::rowsOf(std::int32_t fileID, std::int32_t objectID, std::int32_t entryID,
                       bool ofEntry, const std::string& givenEntryName) {
    const auto& w = r.h.QZROW;
    const std::string objectName = r.text(r.h.QZOBJECT.Table, r.h.QZOBJECT.QZObjectName);
    // The select covers the whole object even when one entry is wanted; ownEntry drops the rest.
    // For owner entry 5, rows of entries 0 and 6 are passed over and do not count towards the
    // limit.
    for (bool more =
             r.select(w.Table, objectWhere(fileID, objectID) + andFilter(m_request.RowFilterWhere));
         more; more = r.next(w.Table)) {
        const TQZItem item(r.number(w.Table, w.QZFileID), 0, 0, 0, 0,
                           r.number(w.Table, w.QZObjectID), r.number(w.Table, w.QZEntryID),
                           r.number(w.Table, w.QZStatementID), 0);
        // With an entry filter set, rows without an entry name are left out, and so are the
        // object's own rows.
        const std::optional<std::string> found =
            ownEntry(item, TQZItem(fileID, 0, 0, 0, 0, objectID, entryID, 0, 0), ofEntry,
                     givenEntryName, !m_request.EntryFilterWhere.empty());
        if (!found)
            continue;
        const std::string& name = *found;
        const std::string text = r.text(w.Table, w.QZRow);
        // Text "X" in object "P" and entry "E" reads "X [P.E]"; a row outside entries reads "X
        // [P]".
        if (!add(text + " [" + objectName + (name.empty() ? "" : "." + name) + "]", item, 0))
            return false;
    }
    return true;
}

void RootItems::codeLevel() {
    // Code rows keep the order of the source.
    m_sort = false;
    const auto& o = r.h.QZOBJECT;
    const auto& w = r.h.QZROW;
    // Only the walk over filtered entries sets EntryID, so a value other than 0 tells rowsOf to
    // keep to that one entry.
    if (walkObjects(true, [this](const TQZItem& owner, const std::string& name, bool) {
            return rowsOf(owner.FileID, owner.ObjectID, owner.EntryID, owner.EntryID != 0, name);
        }))
        return;
    // One select per file lets the return below leave the remaining files unread once the limit is
    // exceeded.
    for (const std::int32_t file : selectedFiles())
        for (bool more = r.select(w.Table, "QZFileID = " + std::to_string(file) +
                                               andFilter(m_request.RowFilterWhere));
             more; more = r.next(w.Table)) {
            const TQZItem item(r.number(w.Table, w.QZFileID), 0, 0, 0, 0,
                               r.number(w.Table, w.QZObjectID), r.number(w.Table, w.QZEntryID),
                               r.number(w.Table, w.QZStatementID), 0);
            if (!fileFound(item.FileID) || !objectFound(item.FileID, item.ObjectID))
                continue;
            const std::string name = entryName(item.FileID, item.ObjectID, item.EntryID);
            // The row names an entry that does not exist, so it is skipped rather than shown as
            // the object's own.
            if (item.EntryID != 0 && name.empty())
                continue;
            const std::string objectName = r.text(o.Table, o.QZObjectName);
            if (!add(r.text(w.Table, w.QZRow) + " [" + objectName +
                         (name.empty() ? "" : "." + name) + "]",
                     item, 0))
                return;
        }
}

// The declarations of an object (ofEntry false) or of one entry; complete asks
// for the COBOL type completion of declarations outside entries.
bool RootItems::declarationsOf(std::int32_t fileID, std::int32_t objectID, std::int32_t entryID,
                               bool ofEntry, const std::string& givenEntryName, bool complete) {
    const auto& w = r.h.QZWORD;
    const auto& o = r.h.QZOBJECT;
    const std::string objectName = r.text(o.Table, o.QZObjectName);
    const std::int32_t objectIcon = r.icon(o.Table, o.QZIcon);
    for (bool more = r.select(w.Table, objectWhere(fileID, objectID) + " AND QZWordType = " +
                                           std::to_string(kVariableDeclaration) +
                                           andFilter(m_request.WordFilterWhere));
         more; more = r.next(w.Table)) {
        const TQZItem item(r.number(w.Table, w.QZFileID), 0, 0, 0, 0,
                           r.number(w.Table, w.QZObjectID), r.number(w.Table, w.QZEntryID),
                           r.number(w.Table, w.QZStatementID), r.number(w.Table, w.QZWordID));
        // needsEntry depends on the word itself: a declaration outside entries passes with an
        // empty name, while one whose entry cannot be found is dropped.
        const std::optional<std::string> found =
            ownEntry(item, TQZItem(fileID, 0, 0, 0, 0, objectID, entryID, 0, 0), ofEntry,
                     givenEntryName, item.EntryID != 0);
        if (!found)
            continue;
        const std::string& name = *found;
        // The completed type is used only for a declaration without an entry name; the others show
        // the type text stored with the word.
        const std::string type =
            complete && name.empty() ? r.completedType() : r.text(w.Table, w.QZObjectIdentifier);
        // Word "A" of type "B" in object "P" and entry "E" reads " A as B [P.E]". Object icons 20
        // and 43 lead to image 45, others to 35.
        if (!add(" " + r.text(w.Table, w.QZWord) + " as " + type + " [" + objectName +
                     (name.empty() ? "" : "." + name) + "]",
                 item, objectIcon == 20 || objectIcon == 43 ? 45 : 35))
            return false;
    }
    return true;
}

void RootItems::dataLevel() {
    const auto& o = r.h.QZOBJECT;
    const auto& w = r.h.QZWORD;
    // Declarations reached through a package keep their stored type text.
    if (walkObjects(true, [this](const TQZItem& owner, const std::string& name, bool packaged) {
            return declarationsOf(owner.FileID, owner.ObjectID, owner.EntryID, owner.EntryID != 0,
                                  name, !packaged);
        }))
        return;
    // Follows the same steps as the file walk in codeLevel, with the word type added to the where
    // text.
    for (const std::int32_t file : selectedFiles())
        for (bool more =
                 r.select(w.Table, "QZFileID = " + std::to_string(file) +
                                       " AND QZWordType = " + std::to_string(kVariableDeclaration) +
                                       andFilter(m_request.WordFilterWhere));
             more; more = r.next(w.Table)) {
            const TQZItem item(r.number(w.Table, w.QZFileID), 0, 0, 0, 0,
                               r.number(w.Table, w.QZObjectID), r.number(w.Table, w.QZEntryID),
                               r.number(w.Table, w.QZStatementID), r.number(w.Table, w.QZWordID));
            if (!fileFound(item.FileID) || !objectFound(item.FileID, item.ObjectID))
                continue;
            const std::string name = entryName(item.FileID, item.ObjectID, item.EntryID);
            if (item.EntryID != 0 && name.empty())
                continue;
            // Read from the object row that objectFound made current above, so it has to follow
            // that look-up.
            const std::int32_t objectIcon = r.icon(o.Table, o.QZIcon);
            const std::string type =
                name.empty() ? r.completedType() : r.text(w.Table, w.QZObjectIdentifier);
            if (!add(" " + r.text(w.Table, w.QZWord) + " as " + type + " [" +
                         r.text(o.Table, o.QZObjectName) + (name.empty() ? "" : "." + name) + "]",
                     item, objectIcon == 20 || objectIcon == 43 ? 45 : 35))
                return;
        }
}

// The node must have an item, which closingSteps tests before it calls.
bool RootItems::wantsPlaceholder(const ViewNode& node) const {
    const TQZItem& item = *node.item();
    const bool data = m_request.viewBy == "Data";
    // Without distribution, Data and Code roots get a placeholder unasked; the others need
    // hasDependencies to be set and to answer true.
    if (!m_request.distribution)
        return data || m_request.viewBy == "Code" ||
               (m_request.hasDependencies && m_request.hasDependencies(node));
    // Going up, a system root is the end of the line and gets no placeholder.
    if (m_request.bottomUp)
        return data || item.SystemID == 0;
    if (data)
        return false;
    // For these icons the object is asked whether it has content, so an empty one shows no expand
    // button.
    if (node.Icon == 50 || node.Icon == 51)
        return r.hasContent(item.FileID, item.ObjectID);
    // Going down, a code row, which carries a StatementID above 0, gets none, while a package or
    // entry root, with 0 there, does.
    return item.StatementID == 0;
}

void RootItems::closingSteps() {
    // With limit 100 the message needs a count of 101; exactly 100 hits show without it.
    if (m_count > m_request.limit)
        m_tree.insertRootFirst("  *** RootItem Limit reached, only the first " +
                               m_request.limitText + " hits in the database showed ***");
    if (m_added) {
        const auto& roots = m_tree.roots();
        // The limit message is already among the roots here; the test for an item keeps it from
        // getting a placeholder.
        for (auto node = roots.rbegin(); node != roots.rend(); ++node)
            if ((*node)->item() != nullptr && wantsPlaceholder(**node))
                ViewTree::addPlaceholder(**node);
    }
    // codeLevel cleared this flag, so its roots stay in the order in which they were read.
    if (m_sort)
        m_tree.sortRoots();
}

} // namespace viewer
