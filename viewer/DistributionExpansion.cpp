/*
 * Fills one node of the distribution tree when it is first opened. ShowDistribution removes the
 * placeholder child, hands the item to DistributionContainers for direction 1 or else to the
 * content method that fits its identifiers, and then lets finishingPass give placeholders to new
 * children that can be opened in turn. The content methods walk database cursors through r and
 * append children as they read, so text needed after another selection on the same table is copied
 * first. Entries and objects switch sorting off through m_sort, which keeps their children in the
 * order they were added.
 */
#include "DistributionExpansion.h"

#include "DistributionContainers.h"

#include <core/TQZDataAccessInterface.h>

#include <platform/Text.h>

#include <set>
#include <utility>
#include <vector>

namespace viewer {

namespace {

constexpr std::int32_t kVariableDeclaration = 437;
constexpr std::int32_t kCommonSource = 49;

bool remembered(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& known : names)
        if (known == name)
            return true;
    return false;
}

} // namespace

ViewNode& DistributionExpansion::child(ViewNode& node, std::string caption, const TQZItem& item,
                                       std::int32_t icon) {
    return ViewTree::addChild(node, std::move(caption), item, icon);
}

void DistributionExpansion::ShowDistribution(ViewNode& Node, std::int32_t Direction) {
    // A node without children is a leaf, and one whose first child has data was filled before.
    // Both are left alone, so a repeated call changes nothing.
    if (Node.Children.empty() || Node.Children.front()->hasData())
        return;
    Node.Children.erase(Node.Children.begin());
    const TQZItem item = Node.item() != nullptr ? *Node.item() : TQZItem();
    const bool root = Node.Parent == nullptr;
    if (Direction == 1) {
        DistributionContainers containers(r, m_viewBy);
        // When add reports false the pass below is skipped; the placeholder is already gone, so
        // the node stays without children.
        if (!containers.add(Node, item))
            return;
    } else if (root && (m_viewBy == "Data" || m_viewBy == "Code")) {
        // A root code row or variable contains nothing.
    } else if (item.EntryID > 0) {
        entryContents(Node, item);
    } else if (item.ObjectID > 0) {
        objectContents(Node, item);
    } else if (item.PackageID > 0) {
        packageContents(Node, item);
    } else if (item.ApplicationID > 0 || Node.Icon == kCommonSource) {
        // The icon test catches common-source computers, which hold a ComputerID and no
        // ApplicationID. Their packages and objects are listed directly, so they must not reach
        // computerContents, which looks for applications in load rows.
        applicationContents(Node, item);
    } else if (item.ComputerID > 0) {
        computerContents(Node, item);
    } else if (item.SystemID > 0) {
        systemContents(Node, item);
    }
    finishingPass(Node, Direction);
}

void DistributionExpansion::finishingPass(ViewNode& node, std::int32_t direction) {
    for (auto it = node.Children.rbegin(); it != node.Children.rend(); ++it) {
        ViewNode& added = **it;
        const TQZItem* item = added.item();
        // A child that checkRecursion reports gets no placeholder, and without one
        // ShowDistribution returns at once, which ends the branch there.
        if (item == nullptr || checkRecursion(added))
            continue;
        // Going up, systems are the last level and stay closed. Going down, a child with a
        // statement number is a row, a variable or an inheritance heading and has nothing below
        // it; the headings carry -1, which closes them too. Icons 50 and 51 are decided by
        // hasContent instead.
        bool placeholder = false;
        if (direction == 1)
            placeholder = item->SystemID == 0;
        else if (added.Icon == 50 || added.Icon == 51)
            placeholder = r.hasContent(item->FileID, item->ObjectID);
        else
            placeholder = item->StatementID == 0;
        if (placeholder)
            ViewTree::addPlaceholder(added);
    }
    if (m_sort)
        ViewTree::sortChildren(node);
}

void DistributionExpansion::entryContents(ViewNode& node, const TQZItem& item) {
    const auto& w = r.h.QZWORD;
    const std::string own = objectWhere(item.FileID, item.ObjectID) +
                            " AND QZEntryID = " + std::to_string(item.EntryID);
    for (bool more =
             r.select(w.Table, own + " AND QZWordType = " + std::to_string(kVariableDeclaration));
         more; more = r.next(w.Table))
        child(node,
              " " + r.text(w.Table, w.QZWord) + " as " + r.text(w.Table, w.QZObjectIdentifier),
              TQZItem(r.number(w.Table, w.QZFileID), 0, 0, 0, 0, r.number(w.Table, w.QZObjectID),
                      r.number(w.Table, w.QZEntryID), r.number(w.Table, w.QZStatementID),
                      r.number(w.Table, w.QZWordID)),
              35);
    const auto& row = r.h.QZROW;
    for (bool more = r.select(row.Table, own); more; more = r.next(row.Table))
        child(node, r.text(row.Table, row.QZRow),
              TQZItem(r.number(row.Table, row.QZFileID), 0, 0, 0, 0,
                      r.number(row.Table, row.QZObjectID), r.number(row.Table, row.QZEntryID),
                      r.number(row.Table, row.QZStatementID), 0),
              0);
    // Sorting would mix the variables with the code rows and break the row order, so it is turned
    // off before finishingPass runs.
    m_sort = false;
}

void DistributionExpansion::packageContents(ViewNode& node, const TQZItem& item) {
    const auto& o = r.h.QZOBJECT;
    const auto& p = r.h.QZPACKAGE;
    // An earlier selection on the object cursor would narrow the look-ups below.
    r.select(o.Table, "");
    for (bool more = r.select(p.Table, "QZPackageID = " + std::to_string(item.PackageID)); more;
         more = r.next(p.Table)) {
        const std::int32_t file = r.number(p.Table, p.QZObjectFileID);
        const std::int32_t object = r.number(p.Table, p.QZObjectID);
        // lookUp moves the object cursor to the member, and the icon, name and type below are read
        // from there. A member whose object row is not found is still listed, with an empty item.
        if (!r.lookUp(o.Table, "QZFileID;QZObjectID", {file, object})) {
            child(node, r.text(p.Table, p.QZFileName) + " [source not loaded]", TQZItem(), 0);
            continue;
        }
        const std::int32_t icon = r.icon(o.Table, o.QZIcon);
        if (icon == 50)
            continue;
        child(node, r.text(o.Table, o.QZObjectName) + " [" + r.text(o.Table, o.QZObjectType) + "]",
              TQZItem(file, 0, 0, 0, 0, object, 0, 0, 0), icon);
    }
}

void DistributionExpansion::applicationContents(ViewNode& node, const TQZItem& item) {
    // A common-source node may stand for a computer, and then files and objects are chosen by
    // QZComputerID. The same text serves QZFILE and QZOBJECT, so both tables need the chosen
    // column.
    const std::string scope = node.Icon == kCommonSource && item.ComputerID > 0
                                  ? "QZComputerID = " + std::to_string(item.ComputerID)
                                  : "QZApplicationID = " + std::to_string(item.ApplicationID);
    const auto& f = r.h.QZFILE;
    const auto& p = r.h.QZPACKAGE;
    // Without a single package row the first selection fails and the files are not read. The
    // selection on QZFILE already stands on its first row, hence a loop that reads before it
    // advances.
    if (r.select(p.Table, "") && r.select(f.Table, scope)) {
        std::vector<std::int32_t> files;
        do
            files.push_back(r.number(f.Table, f.QZFileID));
        while (r.next(f.Table));
        for (const std::int32_t file : files)
            if (r.select(p.Table, "QZFileID = " + std::to_string(file)))
                child(node,
                      r.text(p.Table, p.QZPackageName) + " [" + r.text(p.Table, p.QZPackageType) +
                          "]",
                      TQZItem(file, 0, 0, 0, r.number(p.Table, p.QZPackageID), 0, 0, 0, 0), 12);
    }
    const auto& o = r.h.QZOBJECT;
    // Members of a package are reached through the package node, so only objects with QZInPackage
    // 0 are added here.
    for (bool more = r.select(o.Table, scope + " AND QZInPackage = 0 AND QZIcon <> 50 AND "
                                               "QZIcon <> -1");
         more; more = r.next(o.Table))
        child(node, r.text(o.Table, o.QZObjectName) + " [" + r.text(o.Table, o.QZObjectType) + "]",
              TQZItem(r.number(o.Table, o.QZFileID), 0, 0, 0, 0, r.number(o.Table, o.QZObjectID), 0,
                      0, 0),
              r.icon(o.Table, o.QZIcon));
}

void DistributionExpansion::computerContents(ViewNode& node, const TQZItem& item) {
    const auto& a = r.h.QZATTRIBUTE;
    const auto& l = r.h.QZLOAD;
    if (!r.select(a.Table, "QZAttributeID = " + std::to_string(item.ComputerID)))
        return;
    const std::string computer = r.text(a.Table, a.QZAttributeName);
    const std::size_t at = computer.find('@');
    const std::string type = at == std::string::npos ? "" : computer.substr(0, at);
    const std::string location = at == std::string::npos ? "" : computer.substr(at + 1);
    std::string where = "QZComputerType = " + platform::quoteSql(type) +
                        " AND QZComputerLocation = " + platform::quoteSql(location);
    // Below a system, the computer shows just the loads of that system; as a root it covers the
    // loads of all systems. Reading the system's name moves the attribute cursor, which is why the
    // computer's name was copied before.
    if (node.Parent != nullptr) {
        const TQZItem* parent = node.Parent->item();
        if (!r.select(a.Table, "QZAttributeID = " +
                                   std::to_string(parent != nullptr ? parent->SystemID : 0)))
            return;
        where += " AND QZSystemName = " + platform::quoteSql(r.text(a.Table, a.QZAttributeName));
    }
    std::vector<std::string> applications;
    for (bool more = r.select(l.Table, where); more; more = r.next(l.Table)) {
        // Loads without an application share one name, such as "Common Source for PC@Lab". It is
        // formed before the duplicate check, so several such loads give one child.
        std::string name = r.text(l.Table, l.QZApplicationName);
        if (name.empty())
            name = "Common Source for " + computer;
        if (remembered(applications, name))
            continue;
        // The load cursor stays on its row; the attribute has a cursor of its own.
        if (!r.select(a.Table,
                      "QZAttributeName = " + platform::quoteSql(name) + " AND QZAttributeType = 3"))
            continue;
        child(node, r.text(a.Table, a.QZAttributeName),
              TQZItem(0, 0, 0, r.number(a.Table, a.QZAttributeID), 0, 0, 0, 0, 0),
              r.icon(a.Table, a.QZIcon));
        // Recorded only after the attribute was found, so a name without an attribute adds no
        // child and is looked up again on its next load row.
        applications.push_back(name);
    }
}

void DistributionExpansion::systemContents(ViewNode& node, const TQZItem& item) {
    const auto& a = r.h.QZATTRIBUTE;
    const auto& l = r.h.QZLOAD;
    if (!r.select(a.Table, "QZAttributeID = " + std::to_string(item.SystemID)))
        return;
    const std::string system = r.text(a.Table, a.QZAttributeName);
    std::vector<std::string> computers;
    for (bool more = r.select(l.Table, "QZSystemName = " + platform::quoteSql(system)); more;
         more = r.next(l.Table)) {
        std::string name =
            r.text(l.Table, l.QZComputerType) + "@" + r.text(l.Table, l.QZComputerLocation);
        // Two empty columns produce "@", so a load with neither type nor location is listed under
        // the system's common source. Computers are sought with attribute type 2, applications
        // above with type 3.
        if (name == "@")
            name = "Common Source for " + system;
        if (remembered(computers, name))
            continue;
        if (!r.select(a.Table,
                      "QZAttributeName = " + platform::quoteSql(name) + " AND QZAttributeType = 2"))
            continue;
        child(node, r.text(a.Table, a.QZAttributeName),
              TQZItem(0, 0, r.number(a.Table, a.QZAttributeID), 0, 0, 0, 0, 0, 0),
              r.icon(a.Table, a.QZIcon));
        computers.push_back(name);
    }
}

// Walks from the object up its inheritance chain, one pass of the loop per object. Each pass lists
// the sub-objects, variables, code rows and entries of the current object and then moves the
// object cursor to the ancestor. That cursor is the hand-over between passes: a pass starts by
// copying its fields, because the search for sub-objects moves it.
void DistributionExpansion::objectContents(ViewNode& node, const TQZItem& item) {
    m_sort = false;
    const auto& o = r.h.QZOBJECT;
    const auto& w = r.h.QZWORD;
    const auto& row = r.h.QZROW;
    const auto& e = r.h.QZENTRY;
    if (!r.select(o.Table, objectWhere(item.FileID, item.ObjectID)))
        return;
    // Chosen once from the opened node, so inherited variables get the same image as its own.
    const std::int32_t variableImage = node.Icon == 20 || node.Icon == 43 ? 45 : 35;
    std::vector<std::string> subObjects, variables, entries;
    bool inherited = false;
    // An inheritance chain that comes back to an object already shown ends there.
    std::set<std::pair<std::int32_t, std::int32_t>> visited;
    std::string inherits, inheritsParent;
    // Empty names are always skipped. Repeats are skipped once the first ancestor is reached: two
    // entries "Init" in the opened object both appear, but an "Init" of an ancestor is then
    // hidden.
    const auto shown = [&](std::vector<std::string>& names, const std::string& name) {
        return name.empty() || (inherited && remembered(names, name));
    };
    while (true) {
        const std::int32_t curFile = r.number(o.Table, o.QZFileID);
        const std::int32_t curObj = r.number(o.Table, o.QZObjectID);
        const std::string objectName = r.text(o.Table, o.QZObjectName);
        const std::string identifier = r.text(o.Table, o.QZObjectIdentifier);
        const std::string subParent = r.text(o.Table, o.QZSubObjectParentName);
        inherits = r.text(o.Table, o.QZObjectInherits);
        inheritsParent = r.text(o.Table, o.QZInheritsParentName);
        const std::int32_t icon = r.icon(o.Table, o.QZIcon);
        visited.insert({curFile, curObj});
        if (curFile != item.FileID || curObj != item.ObjectID) {
            child(node, "--- Inherited source [" + objectName + "] ---",
                  TQZItem(0, 0, 0, 0, 0, 0, 0, -1, 0), 0);
            inherited = true;
        }
        // Sub-objects.
        std::string where;
        // A sub-object looks for its own sub-objects in its file alone, other objects use the
        // filter from GetSubObjectFilter. An empty filter is replaced by a condition on file 0, as
        // otherwise the text would begin with AND.
        if (aboveBlank(subParent)) {
            where = "QZFileID = " + std::to_string(curFile) +
                    " AND QZSubObjectParentName = " + platform::quoteSql(identifier);
        } else {
            const std::string filter = r.GetSubObjectFilter(curFile);
            where = filter.empty()
                        ? "QZFileID = 0"
                        : filter + " AND QZSubObjectParentName = " + platform::quoteSql(identifier);
        }
        for (bool more = r.select(o.Table, where); more; more = r.next(o.Table)) {
            const std::string name = r.text(o.Table, o.QZObjectIdentifier);
            if (shown(subObjects, name))
                continue;
            child(node, name + " [" + r.text(o.Table, o.QZObjectType) + "]",
                  TQZItem(r.number(o.Table, o.QZFileID), 0, 0, 0, 0,
                          r.number(o.Table, o.QZObjectID), 0, 0, 0),
                  r.icon(o.Table, o.QZIcon));
            subObjects.push_back(name);
        }
        // Linked namesakes: objects of the same name not loaded in their own
        // right that this object depends on.
        std::vector<std::pair<std::int32_t, std::int32_t>> namesakes;
        for (bool more = r.select(o.Table, "QZObjectName = " + platform::quoteSql(objectName) +
                                               " AND QZIcon = -1");
             more; more = r.next(o.Table))
            namesakes.emplace_back(r.number(o.Table, o.QZFileID), r.number(o.Table, o.QZObjectID));
        // Sharing the name is not enough: a candidate stays when a dependency row leads from the
        // current object to it with entry 0 on both sides.
        std::erase_if(namesakes, [&](const auto& namesake) {
            return !r.select(
                r.h.QZDEPENDENCIES.Table,
                objectWhere(namesake.first, namesake.second) +
                    " AND QZEntryID = 0 AND QZFromFileID = " + std::to_string(curFile) +
                    " AND QZFromObjectID = " + std::to_string(curObj) + " AND QZFromEntryID = 0");
        });
        const auto variablesOf = [&](std::int32_t file, std::int32_t object, bool complete) {
            for (bool more = r.select(w.Table, objectWhere(file, object) +
                                                   " AND QZEntryID = 0 AND QZWordType = " +
                                                   std::to_string(kVariableDeclaration));
                 more; more = r.next(w.Table)) {
                const std::string word = r.text(w.Table, w.QZWord);
                if (shown(variables, word))
                    continue;
                const std::string type =
                    complete ? r.completedType() : r.text(w.Table, w.QZObjectIdentifier);
                child(node, " " + word + " as " + type + " [" + objectName + "]",
                      TQZItem(r.number(w.Table, w.QZFileID), 0, 0, 0, 0,
                              r.number(w.Table, w.QZObjectID), r.number(w.Table, w.QZEntryID),
                              r.number(w.Table, w.QZStatementID), r.number(w.Table, w.QZWordID)),
                      variableImage);
                variables.push_back(word);
            }
        };
        // Namesakes go first for variables and last for entries. In an ancestor's pass the first
        // one listed wins, so swapping the calls would change which declaration is shown for a
        // shared name.
        for (const auto& namesake : namesakes)
            variablesOf(namesake.first, namesake.second, false);
        variablesOf(curFile, curObj, true);
        // Code rows, for the kinds of object whose rows are their content.
        std::string rows;
        // Icons 52 and 22 take the file's rows outside entries for any object number from 0 up,
        // while 54 and 39 take the rows of this object, including those of its entries. Other
        // icons leave the text empty and no rows are read.
        if (icon == 52 || icon == 22)
            rows =
                "QZFileID = " + std::to_string(curFile) + " AND QZObjectID >= 0 AND QZEntryID = 0";
        else if (icon == 54 || icon == 39)
            rows = objectWhere(curFile, curObj);
        if (!rows.empty())
            for (bool more = r.select(row.Table, rows); more; more = r.next(row.Table))
                child(node, r.text(row.Table, row.QZRow),
                      TQZItem(r.number(row.Table, row.QZFileID), 0, 0, 0, 0,
                              r.number(row.Table, row.QZObjectID),
                              r.number(row.Table, row.QZEntryID),
                              r.number(row.Table, row.QZStatementID), 0),
                      0);
        const auto entriesOf = [&](std::int32_t file, std::int32_t object) {
            for (bool more = r.select(e.Table, objectWhere(file, object)); more;
                 more = r.next(e.Table)) {
                const std::string name = r.text(e.Table, e.QZEntryName);
                if (shown(entries, name))
                    continue;
                child(node, name + " [" + objectName + "]",
                      TQZItem(r.number(e.Table, e.QZFileID), 0, 0, 0, 0,
                              r.number(e.Table, e.QZObjectID), r.number(e.Table, e.QZEntryID), 0,
                              0),
                      29);
                entries.push_back(name);
            }
        };
        entriesOf(curFile, curObj);
        for (const auto& namesake : namesakes)
            entriesOf(namesake.first, namesake.second);
        // The next ancestor.
        std::string next;
        // next only tells whether an ancestor was found. Its text is not used as a name, because
        // the next pass reads QZObjectInherits afresh; a single blank therefore stands for an
        // ancestor that inherits nothing.
        if (!inherits.empty()) {
            const std::string ancestor =
                "QZObjectIdentifier = " + platform::quoteSql(inherits) +
                " AND QZSubObjectParentName = " + platform::quoteSql(inheritsParent);
            if (r.select(o.Table, ancestor)) {
                // Several rows may match, and the first that itself inherits is preferred, so the
                // chain can go on. When none does, the walk has run past the last row, and the
                // selection is repeated to stand on a match again.
                do
                    next = r.text(o.Table, o.QZObjectInherits);
                while (next.empty() && r.next(o.Table));
                if (next.empty()) {
                    r.select(o.Table, ancestor);
                    next = " ";
                }
            } else if (r.select(o.Table,
                                "QZObjectIdentifier = " + platform::quoteSql(inheritsParent))) {
                // As a second attempt, the file of an object identified by inheritsParent is
                // taken, and the ancestor is searched there by its identifier.
                if (r.select(o.Table,
                             "QZFileID = " + std::to_string(r.number(o.Table, o.QZFileID)) +
                                 " AND QZObjectIdentifier = " + platform::quoteSql(inherits))) {
                    next = r.text(o.Table, o.QZObjectInherits);
                    if (next.empty())
                        next = " ";
                }
            }
        }
        if (next.empty())
            break;
        // The object cursor now stands on the ancestor. With A inheriting B and B inheriting A, a
        // third pass would show A again; the loop ends instead, and clearing inherits keeps the
        // missing-source heading from appearing.
        if (visited.count({r.number(o.Table, o.QZFileID), r.number(o.Table, o.QZObjectID)}) != 0) {
            inherits.clear();
            break;
        }
    }
    // A name left in inherits is that of an ancestor that was not found; it is empty when the last
    // object inherits nothing. With parent "Form1" and name "Button" the heading names
    // "Form1.Button".
    if (!inherits.empty())
        child(node,
              "--- Inherited source [" +
                  (aboveBlank(inheritsParent) ? inheritsParent + "." : std::string()) + inherits +
                  "] is missing ---",
              TQZItem(0, 0, 0, 0, 0, 0, 0, -1, 0), 0);
}

} // namespace viewer
