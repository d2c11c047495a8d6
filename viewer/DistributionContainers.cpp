/*
 * Adds to a tree node the things that contain its item, one level per call. add picks the branch
 * from the view kind for a root and otherwise from the most specific positive identifier; the
 * helpers then select rows and append children. Some helpers read the row that their caller
 * selected last, so another selection in between would change what they show. Systems and
 * computers are found by name through QZLOAD and QZATTRIBUTE, and m_names stops a name from being
 * added twice.
 */
#include "DistributionContainers.h"

#include <core/TQZDataAccessInterface.h>

#include <platform/Text.h>

namespace viewer {

namespace {

constexpr std::int32_t kCommonSource = 49;
// "Common Source for " before the name of a system or computer.
constexpr std::size_t kCommonSourcePrefix = 18;

// Cuts by length alone and does not compare the text: "Common Source for PC@Lab" gives "PC@Lab". A
// name of 18 characters or fewer gives an empty string, which attributeByName ignores.
std::string afterPrefix(const std::string& name) {
    return name.size() > kCommonSourcePrefix ? name.substr(kCommonSourcePrefix) : "";
}

// The type and location of a computer name "type@location"; both empty without "@".
std::pair<std::string, std::string> splitComputer(const std::string& name) {
    const std::size_t at = name.find('@');
    if (at == std::string::npos)
        return {"", ""};
    return {name.substr(0, at), name.substr(at + 1)};
}

} // namespace

bool DistributionContainers::add(ViewNode& node, const TQZItem& item) {
    const auto& o = r.h.QZOBJECT;
    const auto& e = r.h.QZENTRY;
    const bool root = node.Parent == nullptr;
    const std::string entryWhere = objectWhere(item.FileID, item.ObjectID) +
                                   " AND QZEntryID = " + std::to_string(item.EntryID);
    if (root && m_viewBy == "Data") {
        // Both rows have to be current before entryAsContainer, which takes the entry name from
        // one and the object name from the other. Without such an entry the object itself is the
        // container.
        const bool inEntry = r.select(e.Table, entryWhere);
        if (!r.select(o.Table, objectWhere(item.FileID, item.ObjectID)))
            return true;
        if (inEntry) {
            entryAsContainer(node);
            return true;
        }
        return objectAsContainer(node, false);
    }
    if (root && m_viewBy == "Code") {
        if (!r.select(o.Table, objectWhere(item.FileID, item.ObjectID)))
            return true;
        if (r.select(e.Table, entryWhere)) {
            entryAsContainer(node);
            return true;
        }
        return objectAsContainer(node, true);
    }
    // Identifiers are tested from the most specific to the widest. An entry item also carries its
    // object's identifier, so testing ObjectID first would skip the object and show its packages
    // instead.
    if (item.EntryID > 0) {
        if (!r.select(o.Table, objectWhere(item.FileID, item.ObjectID)))
            return true;
        return objectAsContainer(node, true);
    }
    if (item.ObjectID > 0)
        object(node, item);
    else if (item.PackageID > 0)
        fileAsContainer(node, item.FileID);
    else if (item.ApplicationID > 0)
        application(node, item);
    else if (item.ComputerID > 0)
        computer(node, item);
    return true;
}

// Expects the object row to be selected already. An icon of -1 makes it move the cursor to a row
// of the same name with another icon, so the child's file and identifier come from that namesake.
// With none, nothing is added and false travels up through add.
bool DistributionContainers::objectAsContainer(ViewNode& node, bool keep22) {
    const auto& o = r.h.QZOBJECT;
    if (r.icon(o.Table, o.QZIcon) == -1 &&
        !r.select(o.Table, "QZObjectName = " + platform::quoteSql(r.text(o.Table, o.QZObjectName)) +
                               " AND QZIcon <> -1"))
        return false;
    // The child gets the stored icon plus one, for example 20 becomes 21; 22 stays 22 when keep22
    // is set and becomes 23 otherwise.
    const std::int32_t icon = r.icon(o.Table, o.QZIcon);
    ViewTree::addChild(
        node, r.text(o.Table, o.QZObjectName) + " [" + r.text(o.Table, o.QZObjectType) + "]",
        TQZItem(r.number(o.Table, o.QZFileID), 0, 0, 0, 0, r.number(o.Table, o.QZObjectID), 0, 0,
                0),
        keep22 && icon == 22 ? icon : icon + 1);
    return true;
}

void DistributionContainers::entryAsContainer(ViewNode& node) {
    const auto& e = r.h.QZENTRY;
    ViewTree::addChild(node,
                       r.text(e.Table, e.QZEntryName) + " [" +
                           r.text(r.h.QZOBJECT.Table, r.h.QZOBJECT.QZObjectName) + "]",
                       TQZItem(r.number(e.Table, e.QZFileID), 0, 0, 0, 0,
                               r.number(e.Table, e.QZObjectID), r.number(e.Table, e.QZEntryID), 0,
                               0),
                       32);
}

void DistributionContainers::fileAsContainer(ViewNode& node, std::int32_t fileID) {
    const auto& f = r.h.QZFILE;
    const auto& a = r.h.QZATTRIBUTE;
    if (!r.select(f.Table, "QZFileID = " + std::to_string(fileID)))
        return;
    const std::int32_t application = r.number(f.Table, f.QZApplicationID);
    const std::int32_t computer = r.number(f.Table, f.QZComputerID);
    // An application on the file row takes precedence, and the computer is tried only without one.
    // The computer has to carry the common-source icon; otherwise the file gets no container.
    if (application > 0) {
        if (r.select(a.Table, "QZAttributeID = " + std::to_string(application)))
            ViewTree::addChild(node, r.text(a.Table, a.QZAttributeName),
                               TQZItem(0, 0, 0, r.number(a.Table, a.QZAttributeID), 0, 0, 0, 0, 0),
                               r.icon(a.Table, a.QZIcon));
    } else if (computer > 0) {
        if (r.select(a.Table, "QZAttributeID = " + std::to_string(computer) +
                                  " AND QZIcon = " + std::to_string(kCommonSource)))
            ViewTree::addChild(node, r.text(a.Table, a.QZAttributeName),
                               TQZItem(0, 0, r.number(a.Table, a.QZAttributeID), 0, 0, 0, 0, 0, 0),
                               kCommonSource);
    }
}

// kind serves twice: as the attribute type to search for, and to choose the field, 1 for SystemID
// and otherwise ComputerID. A name is remembered once its child was added, so repeated load rows
// for one computer give one child.
void DistributionContainers::attributeByName(ViewNode& node, const std::string& name,
                                             std::int32_t kind) {
    const auto& a = r.h.QZATTRIBUTE;
    if (name.empty())
        return;
    for (const std::string& known : m_names)
        if (known == name)
            return;
    if (!r.select(a.Table, "QZAttributeName = " + platform::quoteSql(name) +
                               " AND QZAttributeType = " + std::to_string(kind)))
        return;
    TQZItem item;
    (kind == 1 ? item.SystemID : item.ComputerID) = r.number(a.Table, a.QZAttributeID);
    ViewTree::addChild(node, r.text(a.Table, a.QZAttributeName), item, r.icon(a.Table, a.QZIcon));
    m_names.push_back(name);
}

void DistributionContainers::object(ViewNode& node, const TQZItem& item) {
    const auto& o = r.h.QZOBJECT;
    const auto& p = r.h.QZPACKAGE;
    if (!r.select(o.Table, objectWhere(item.FileID, item.ObjectID)))
        return;
    // File and parent name are copied first, since the searches for the parent move the same
    // object cursor.
    const std::int32_t curFile = r.number(o.Table, o.QZFileID);
    const std::string subParent = r.text(o.Table, o.QZSubObjectParentName);
    if (aboveBlank(subParent)) {
        const std::string parent =
            " AND QZObjectIdentifier = " + platform::quoteSql(subParent) + " AND QZIcon <> -1";
        if (r.select(o.Table, "QZFileID = " + std::to_string(curFile) + parent)) {
            ViewTree::addChild(
                node,
                r.text(o.Table, o.QZObjectIdentifier) + " [" + r.text(o.Table, o.QZObjectType) +
                    "]",
                TQZItem(curFile, 0, 0, 0, 0, r.number(o.Table, o.QZObjectID), 0, 0, 0),
                r.icon(o.Table, o.QZIcon));
            return;
        }
        // After the object's own file, the files from namePrefixFiles are searched. An empty list
        // is replaced by a condition on file 0, because the parent text begins with AND. If this
        // fails too, the sub-object gets no container and its packages are not consulted.
        const std::string files = fileIdList(r.namePrefixFiles(curFile, false));
        if (r.select(o.Table, files.empty() ? "QZFileID = 0" : files + parent))
            ViewTree::addChild(node,
                               r.text(o.Table, o.QZObjectName) + " [" +
                                   r.text(o.Table, o.QZObjectType) + "]",
                               TQZItem(r.number(o.Table, o.QZFileID), 0, 0, 0, 0,
                                       r.number(o.Table, o.QZObjectID), 0, 0, 0),
                               r.icon(o.Table, o.QZIcon));
        return;
    }
    bool packaged = false;
    // An object may be a member of several packages, and each matching row becomes a child. The
    // child's file is that of the package row, which can differ from the member's file.
    for (bool more = r.select(p.Table, "QZObjectFileID = " + std::to_string(item.FileID) +
                                           " AND QZObjectID = " + std::to_string(item.ObjectID));
         more; more = r.next(p.Table)) {
        ViewTree::addChild(
            node, r.text(p.Table, p.QZPackageName) + " [" + r.text(p.Table, p.QZPackageType) + "]",
            TQZItem(r.number(p.Table, p.QZFileID), 0, 0, 0, r.number(p.Table, p.QZPackageID), 0, 0,
                    0, 0),
            13);
        packaged = true;
    }
    if (!packaged)
        fileAsContainer(node, item.FileID);
}

void DistributionContainers::application(ViewNode& node, const TQZItem& item) {
    const auto& a = r.h.QZATTRIBUTE;
    const auto& l = r.h.QZLOAD;
    if (!r.select(a.Table, "QZAttributeID = " + std::to_string(item.ApplicationID)))
        return;
    const std::string name = r.text(a.Table, a.QZAttributeName);
    // A common-source application carries the computer's name after the prefix, so no load rows
    // are needed: "Common Source for PC@Lab" leads straight to the computer "PC@Lab".
    if (node.Icon == kCommonSource) {
        attributeByName(node, afterPrefix(name), 2);
        return;
    }
    std::vector<std::string> computers;
    for (bool more = r.select(l.Table, "QZApplicationName = " + platform::quoteSql(name)); more;
         more = r.next(l.Table))
        computers.push_back(r.text(l.Table, l.QZComputerType) + "@" +
                            r.text(l.Table, l.QZComputerLocation));
    for (const std::string& computer : computers)
        attributeByName(node, computer, 2);
}

void DistributionContainers::systemsOfLoads(ViewNode& node, const std::string& where,
                                            bool onlyCommon) {
    const auto& l = r.h.QZLOAD;
    std::vector<std::string> systems;
    for (bool more = r.select(l.Table, where); more; more = r.next(l.Table))
        if (!onlyCommon || r.text(l.Table, l.QZApplicationName).empty())
            systems.push_back(r.text(l.Table, l.QZSystemName));
    for (const std::string& system : systems)
        attributeByName(node, system, 1);
}

void DistributionContainers::computer(ViewNode& node, const TQZItem& item) {
    const auto& a = r.h.QZATTRIBUTE;
    const auto loadsOf = [](const std::string& type, const std::string& location) {
        return "QZComputerType = " + platform::quoteSql(type) +
               " AND QZComputerLocation = " + platform::quoteSql(location);
    };
    if (node.Icon == kCommonSource) {
        if (r.select(a.Table, "QZAttributeID = " + std::to_string(item.ComputerID)))
            attributeByName(node, afterPrefix(r.text(a.Table, a.QZAttributeName)), 1);
        return;
    }
    if (node.Parent == nullptr) {
        if (!r.select(a.Table, "QZAttributeID = " + std::to_string(item.ComputerID)))
            return;
        const auto [type, location] = splitComputer(r.text(a.Table, a.QZAttributeName));
        systemsOfLoads(node, loadsOf(type, location), false);
        return;
    }
    // Going up, the tree parent is the item this computer was reached from, so it is the one that
    // supplies the application.
    const TQZItem* parent = node.Parent->item();
    const std::int32_t application = parent != nullptr ? parent->ApplicationID : 0;
    if (!r.select(a.Table, "QZAttributeID = " + std::to_string(application)))
        return;
    const std::string name = r.text(a.Table, a.QZAttributeName);
    if (application > 0 && node.Parent->Icon != kCommonSource) {
        systemsOfLoads(node, "QZApplicationName = " + platform::quoteSql(name), false);
        return;
    }
    // Here the prefix sits in the part before "@": "Common Source for PC@Lab" splits into "Common
    // Source for PC" and "Lab", and afterPrefix leaves "PC". Passing true limits the load rows to
    // those without an application.
    auto [type, location] = splitComputer(name);
    systemsOfLoads(node, loadsOf(afterPrefix(type), location), true);
}

} // namespace viewer
