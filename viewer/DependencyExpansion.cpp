/*
 * Fills one node of the dependency tree when it is expanded, for the chosen view level and
 * direction (0 is top-down, anything else bottom-up). ShowDependencies checks that the expansion
 * is allowed, drops the placeholder, has the dependency records read into Dependencies, runs the
 * pass for the level, and lets finalPass decide which children can be expanded in turn. The passes
 * work on the current row of the QZOBJECT, QZENTRY and similar tables, which helpers move as a
 * side effect, so a value has to be taken from a row before the next select or look-up on that
 * table. They also share m_colour, the entry and row pass flags of the Code level, and
 * m_sortAtEnd, which a pass clears when the order it built must stay.
 */
#include "DependencyExpansion.h"

#include "CrudState.h"

#include <core/TQZDataAccessInterface.h>

#include <platform/DialogService.h>
#include <platform/Text.h>
#include <platform/Variant.h>

#include <algorithm>
#include <iterator>
#include <optional>

namespace viewer {

namespace {

constexpr std::int32_t kCopyMember = 52;
constexpr std::int32_t kIdentifierObject = 50;
constexpr std::int32_t kKeepsItsIcon = 22;
// More than indentation: the top-down inheritance passes recognise the nodes they placed earlier
// by this prefix, so changing a caption's leading blanks also changes the duplicate tests.
const std::string kFourBlanks = "    ";

std::string n(std::int32_t value) {
    return std::to_string(value);
}

// A node without an item matches nothing, so placeholders and other plain nodes never count as
// duplicates.
bool sameObject(const ViewNode& node, std::int32_t fileID, std::int32_t objectID) {
    const TQZItem* item = node.item();
    return item != nullptr && item->FileID == fileID && item->ObjectID == objectID;
}

bool sameEntry(const ViewNode& node, std::int32_t fileID, std::int32_t objectID,
               std::int32_t entryID) {
    // sameObject has to come first, because it is what proves that item() is not null.
    return sameObject(node, fileID, objectID) && node.item()->EntryID == entryID;
}

template <class Test>
bool anyChild(const ViewNode& node, Test test) {
    return std::any_of(node.Children.begin(), node.Children.end(),
                       [&](const std::unique_ptr<ViewNode>& child) { return test(*child); });
}

// A text shorter than the prefix compares unequal, and an empty prefix matches every text.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The entry stays 0, so the node stands for the whole object; the sixth argument is the object,
// the seventh the entry and the eighth the statement.
TQZItem objectItem(const TDependencyRecord& record) {
    return TQZItem(record.FileID, 0, 0, 0, 0, record.ObjectID, 0, 0, 0);
}

TQZItem entryItem(const TDependencyRecord& record) {
    return TQZItem(record.FileID, 0, 0, 0, 0, record.ObjectID, record.EntryID, 0, 0);
}

// A state image of the bottom-up tree: a caller without any use of data shows a dotted line.
std::int32_t stateOf(std::int32_t state, std::int32_t direction) {
    return direction != 0 && state == -1 ? 31 : state;
}

} // namespace

// Works once per node: a node with no children, or whose first child has data or a caption, is
// left as it is. A collapsed and reopened node therefore keeps its children and costs no new
// reading.
void DependencyExpansion::ShowDependencies(ViewNode& Node, std::int32_t Direction) {
    ViewNode& N = Node;
    const TQZItem I = nodeItem(N).value_or(TQZItem());
    if (!guard(N, I))
        return;
    // Filled before: its first child is no placeholder.
    if (N.Children.empty() || N.Children.front()->hasData() || !N.Children.front()->Caption.empty())
        return;
    // The placeholder must go before the passes run, since they search Children for duplicates and
    // take its last element as the latest result.
    N.Children.erase(N.Children.begin());

    const std::string& level = m_settings.viewBy;
    const std::int32_t L = N.level();
    if (level == "Code") {
        // Top-down, the Code level alternates: even levels list the source lines of an entry, odd
        // levels the entries a line calls. The colour changes every two levels, so lines and the
        // entries below them share one: levels 0 and 1 get 2, levels 2 and 3 get 1, level 4 gets 2
        // again.
        if (Direction == 0 && L % 2 == 0) {
            m_rowPass = true;
            m_colour = L % 4 == 0 ? 2 : 1;
        } else if (Direction == 0) {
            m_entryPass = true;
            m_colour = (L + 1) % 4 == 0 ? 1 : 2;
        } else {
            // Bottom-up, one expansion shows both the calling entries and the node's own lines, so
            // the colour changes at each level: 2 on even levels, 1 on odd ones.
            m_entryPass = m_rowPass = true;
            m_colour = L % 2 == 0 ? 2 : 1;
        }
    }
    // The Data level does its own reading, and a pure row pass needs only QZROW, so neither fills
    // the dependency list here. The parent is handed over at the Object level alone.
    if (level != "Data" && !(level == "Code" && !m_entryPass))
        m_reading.GetDependencies(I, Direction, false, N.Icon,
                                  level == "Object" ? N.Parent : nullptr);
    if (level == "System" || level == "Computer" || level == "Application")
        attributes(N);
    else if (level == "Package")
        packages(N, Direction);
    else if (level == "Object")
        objects(N, I, Direction);
    else if (level == "Entry" || (level == "Code" && m_entryPass))
        entries(N, I, Direction);
    else if (level == "Data") {
        m_sortAtEnd = false;
        m_dataLevel.expand(N, Direction);
    }
    // Runs after entries(), whose sort would otherwise mix the source lines into the callers; this
    // way the lines follow them in the order they were read.
    if (level == "Code" && m_rowPass)
        rows(N, I, Direction);
    finalPass(N, Direction);
    // Only passes that leave the flag alone, such as attributes() and packages(), are sorted here;
    // the others sort for themselves or depend on the order they built.
    if (m_sortAtEnd)
        ViewTree::sortChildren(N);
}

// Decides whether the node may be expanded and collapses it when not. A count of -1 means the user
// has stopped the run, so each further node is refused at once until the count is set anew.
bool DependencyExpansion::guard(ViewNode& node, const TQZItem& item) {
    std::int32_t& count = m_expandAll.count;
    if (count == -1) {
        m_collapse(node);
        return false;
    }
    // With no run active and no file, package or object to stay within, the expansion is a single
    // one and is neither filtered nor limited.
    if (!m_expandAll.active && m_expandAll.fileID <= 0 && m_expandAll.packageID <= 0 &&
        m_expandAll.objectID <= 0)
        return true;
    // The package filter takes precedence: when it is set, the file and object are not compared.
    // An object without a package row is refused like one of another package.
    if (m_expandAll.packageID > 0) {
        const auto& p = r.h.QZPACKAGE;
        if (!r.select(p.Table, "QZObjectFileID = " + n(item.FileID) +
                                   " AND QZObjectID = " + n(item.ObjectID)) ||
            r.number(p.Table, p.QZPackageID) != m_expandAll.packageID) {
            m_collapse(node);
            return false;
        }
    } else if (m_expandAll.fileID > 0 &&
               (item.FileID != m_expandAll.fileID || item.ObjectID != m_expandAll.objectID)) {
        m_collapse(node);
        return false;
    }
    // finalPass adds to the count for each child with data, so the question comes at the first
    // node expanded after 100 or more have been added. Yes starts a new hundred from 0, any other
    // answer leaves -1 behind and ends the run.
    if (count >= 100) {
        const platform::DialogButton answer = platform::dialogs().ask(
            {"More than 100 Items has been expanded. Continue expanding?",
             platform::DialogKind::Information,
             {platform::DialogButton::Yes, platform::DialogButton::No},
             platform::DialogButton::Yes});
        if (answer != platform::DialogButton::Yes) {
            count = -1;
            m_collapse(node);
            return false;
        }
        count = 0;
    }
    return true;
}

// Serves three levels that differ only in which id of the record is used. The id is looked up in
// QZATTRIBUTE, and a record whose id has no row there adds no child.
void DependencyExpansion::attributes(ViewNode& node) {
    const auto& a = r.h.QZATTRIBUTE;
    const std::string& level = m_settings.viewBy;
    for (const TDependencyRecord& record : Dependencies) {
        const std::int32_t id = level == "System"     ? record.SystemID
                                : level == "Computer" ? record.ComputerID
                                                      : record.ApplicationID;
        if (!r.select(a.Table, "QZAttributeID = " + n(id)))
            continue;
        // Just the id of the current level is set; all the others keep their defaults.
        TQZItem item;
        (level == "System" ? item.SystemID : level == "Computer" ? item.ComputerID
                                                                 : item.ApplicationID) = id;
        ViewTree::addChild(node, r.text(a.Table, a.QZAttributeName), item,
                           r.icon(a.Table, a.QZIcon));
    }
}

void DependencyExpansion::packages(ViewNode& node, std::int32_t direction) {
    const auto& p = r.h.QZPACKAGE;
    const auto& o = r.h.QZOBJECT;
    // Reads the current QZPACKAGE row, so it may be called only after a select or next on that
    // table has succeeded.
    const auto addPackage = [&] {
        ViewTree::addChild(node,
                           r.text(p.Table, p.QZPackageName) + " [" +
                               r.text(p.Table, p.QZPackageType) + "]",
                           TQZItem(r.number(p.Table, p.QZFileID), 0, 0, 0,
                                   r.number(p.Table, p.QZPackageID), 0, 0, 0, 0),
                           direction == 0 ? 12 : 13);
    };
    for (const TDependencyRecord& record : Dependencies) {
        // A record that carries a package is matched through QZFileID, both in the table and among
        // the children, so the duplicate test compares FileID and not PackageID.
        if (record.PackageID > 0) {
            if (anyChild(node, [&](const ViewNode& c) {
                    return c.item() != nullptr && c.item()->FileID == record.PackageID;
                }))
                continue;
            if (r.select(p.Table, "QZFileID = " + n(record.PackageID)))
                addPackage();
            continue;
        }
        if (!r.select(o.Table, objectWhere(record.FileID, record.ObjectID)))
            continue;
        // Without a package in the record, the way leads through the object's identifier. Several
        // packages can hold that identifier, and each is added once, told apart by its
        // QZPackageID.
        for (bool more = r.select(p.Table, "QZObjectIdentifier = " +
                                               platform::quoteSql(
                                                   r.text(o.Table, o.QZObjectIdentifier)));
             more; more = r.next(p.Table)) {
            const std::int32_t package = r.number(p.Table, p.QZPackageID);
            if (!anyChild(node, [&](const ViewNode& c) {
                    return c.item() != nullptr && c.item()->PackageID == package;
                }))
                addPackage();
        }
    }
}

// Names the current QZOBJECT row, which must be in place. An object with the identifier icon is
// shown as its identifier plus " in " and the file name, or the identifier alone when the file has
// no row. This moves QZFILE but leaves QZOBJECT where it was.
std::string DependencyExpansion::displayName() const {
    const auto& o = r.h.QZOBJECT;
    if (r.icon(o.Table, o.QZIcon) != kIdentifierObject)
        return r.text(o.Table, o.QZObjectName);
    std::string name = r.text(o.Table, o.QZObjectIdentifier);
    const auto& f = r.h.QZFILE;
    if (r.select(f.Table, "QZFileID = " + n(r.number(o.Table, o.QZFileID))))
        name += " in " + r.text(f.Table, f.QZFileName);
    return name;
}

// The bottom-up image is the icon plus the direction, so icon 10 with direction 1 gives 11, while
// icon 22 stays 22 both ways. An object with icon -1 borrows the icon of the first row whose
// identifier equals its name and whose icon is not negative. That search moves the current
// QZOBJECT row, so whatever else is needed from the row has to be read before the call.
std::int32_t DependencyExpansion::objectImage(std::int32_t direction) const {
    const auto& o = r.h.QZOBJECT;
    const auto rule = [direction](std::int32_t icon) {
        return icon == kKeepsItsIcon ? icon : icon + direction;
    };
    const std::int32_t icon = r.icon(o.Table, o.QZIcon);
    if (icon != -1)
        return rule(icon);
    const platform::Variant key(std::vector<platform::Variant>{
        platform::Variant(r.text(o.Table, o.QZObjectName))});
    // The key search goes straight to the database and not through the traced reads, so an
    // equivalent statement is written to the trace by hand.
    if (const StatementTrace& trace = statementTrace())
        trace("SELECT * FROM QZOBJECT WHERE QZObjectIdentifier = " +
              platform::quoteSql(r.text(o.Table, o.QZObjectName)));
    for (bool more = r.db.GoToKey(o.Table, "QZObjectIdentifier", key, true); more;
         more = r.db.GoToKeyNext(o.Table, "QZObjectIdentifier", key, true)) {
        const std::int32_t namesake = r.icon(o.Table, o.QZIcon);
        if (namesake >= 0)
            return rule(namesake);
    }
    // No namesake has an icon, so the rule is applied to -1 itself: -1 top-down, 0 for direction
    // 1.
    return rule(icon);
}

// Inserts a node behind child and behind those already placed for it, so they keep the order of
// their records. With child at index 2 and placed at 1, the new node goes to index 4. The caller
// keeps one counter per child, which is raised here.
ViewNode& DependencyExpansion::placeAfter(ViewNode& node, const ViewNode& child,
                                          std::int32_t& placed, std::string caption,
                                          const TQZItem& item, std::int32_t icon) {
    auto at = std::find_if(node.Children.begin(), node.Children.end(),
                           [&](const std::unique_ptr<ViewNode>& c) { return c.get() == &child; });
    // Capping at the size turns the insertion into an append if child is not among the children,
    // where the sum would point past the end.
    const std::ptrdiff_t offset = std::min<std::ptrdiff_t>(
        std::distance(node.Children.begin(), at) + 1 + placed,
        static_cast<std::ptrdiff_t>(node.Children.size()));
    auto added = std::make_unique<ViewNode>();
    added->Caption = std::move(caption);
    added->Data = item;
    added->Icon = icon;
    // The node does not come from ViewTree::addChild, so its parent has to be set here; level()
    // and the row pass depend on it.
    added->Parent = &node;
    ++placed;
    return **node.Children.insert(node.Children.begin() + offset, std::move(added));
}

// Builds the "X inherits from Y" part of a possible caller's caption, X being the expanded object
// and Y the one named by the record's Inherits ids. Gives nothing when either has no row. It
// leaves QZOBJECT on Y or on a failed select, so callers must select their own object again.
std::optional<std::string> DependencyExpansion::inheritsText(const TQZItem& item,
                                                             const TDependencyRecord& record) {
    const auto& o = r.h.QZOBJECT;
    if (!r.select(o.Table, objectWhere(item.FileID, item.ObjectID)))
        return std::nullopt;
    // Taken before the next select replaces the row it is read from.
    const std::string name = displayName();
    if (!r.select(o.Table, objectWhere(record.InheritsFileID, record.InheritsObjectID)))
        return std::nullopt;
    return name + " inherits from " + r.text(o.Table, o.QZObjectName) +
           ", therefore possible caller";
}

// For each child of the first pass, calls visit with the records that were reached through that
// child's object. Visitors may insert into node.Children meanwhile: the loop runs over its own
// list of pointers, and these stay valid because the nodes are held by unique_ptr and only the
// pointers move.
void DependencyExpansion::throughInheritance(
    ViewNode& node,
    const std::function<void(ViewNode&, const TQZItem&, const TDependencyRecord&,
                             std::int32_t&)>& visit) {
    // The children the first pass made; the nodes placed after them are not visited.
    std::vector<ViewNode*> direct;
    for (const auto& child : node.Children)
        direct.push_back(child.get());
    for (ViewNode* child : direct) {
        const TQZItem* via = child->item();
        if (via == nullptr)
            continue;
        const TQZItem reachedThrough = *via;
        // Starts at 0 for each child, since it counts the nodes placed behind that one child.
        std::int32_t placed = 0;
        for (const TDependencyRecord& record : Dependencies)
            if (record.InheritsFileID == reachedThrough.FileID &&
                record.InheritsObjectID == reachedThrough.ObjectID)
                visit(*child, reachedThrough, record, placed);
    }
}

void DependencyExpansion::objects(ViewNode& node, const TQZItem& item, std::int32_t direction) {
    const auto& o = r.h.QZOBJECT;
    const bool option = m_settings.option;
    const bool topDown = direction == 0;
    const std::string keys = "QZFileID;QZObjectID";
    // The key look-ups below run inside a selection of the whole table.
    r.select(o.Table, "");
    for (const TDependencyRecord& record : Dependencies) {
        // InheritsFileID sorts the records into three kinds: 0 is a direct dependency, a positive
        // value one that comes through inheritance from the object named, and a negative value a
        // merely possible call. Each pass picks one kind.
        if (record.InheritsFileID != 0)
            continue;
        ViewNode* merged = nullptr;
        // With the option on, only consecutive records of one object are merged, which keeps the
        // sequence of use: A, A, B, A gives A, B, A. With it off, all records of an object share
        // one node, here A, B, and the nodes are sorted afterwards.
        if (option) {
            if (!node.Children.empty() &&
                sameObject(*node.Children.back(), record.FileID, record.ObjectID))
                merged = node.Children.back().get();
        } else {
            for (const auto& child : node.Children)
                if (merged == nullptr && sameObject(*child, record.FileID, record.ObjectID))
                    merged = child.get();
        }
        if (merged != nullptr) {
            // A merged record adds no node but still counts: its dependency type is worked into
            // the state image the node already has.
            merged->StateIndex =
                stateOf(crudStateAfter(merged->StateIndex, record.DependencyType), direction);
            continue;
        }
        if (!r.lookUp(o.Table, keys, {record.FileID, record.ObjectID}))
            continue;
        const std::string caption = displayName() + " [" + r.text(o.Table, o.QZObjectType) + "]";
        ViewNode& added =
            ViewTree::addChild(node, caption, objectItem(record), objectImage(direction));
        // The state of a new node starts from -1, meaning no use of data seen yet.
        added.StateIndex = stateOf(crudStateAfter(-1, record.DependencyType), direction);
    }
    if (!option)
        ViewTree::sortChildren(node);

    if (topDown) {
        throughInheritance(node, [&](ViewNode& c, const TQZItem& via,
                                     const TDependencyRecord& record, std::int32_t& placed) {
            // Only an indented node suppresses another one. An object that is also called directly
            // therefore appears twice, once as a call and once as a possible call.
            if (anyChild(node, [&](const ViewNode& other) {
                    return startsWith(other.Caption, kFourBlanks) &&
                           sameObject(other, record.FileID, record.ObjectID);
                }))
                return;
            if (!r.lookUp(o.Table, keys, {via.FileID, via.ObjectID}))
                return;
            // Both objects are read through the same current row, so the name of the first is kept
            // before the look-up moves on to the second.
            const std::string name = displayName();
            if (!r.lookUp(o.Table, keys, {record.FileID, record.ObjectID}))
                return;
            placeAfter(node, c, placed,
                       kFourBlanks + r.text(o.Table, o.QZObjectName) + " [Inherited from " + name +
                           ", therefore possible call]",
                       objectItem(record), objectImage(direction));
        });
    } else {
        for (const TDependencyRecord& record : Dependencies) {
            if (record.InheritsFileID <= 0)
                continue;
            // Bottom-up, any node of the object suppresses the inherited one, so a known direct
            // caller is not repeated as a possible caller.
            if (anyChild(node, [&](const ViewNode& c) {
                    return sameObject(c, record.FileID, record.ObjectID);
                }))
                continue;
            const std::optional<std::string> inherits = inheritsText(item, record);
            if (!inherits || !r.select(o.Table, objectWhere(record.FileID, record.ObjectID)))
                continue;
            const std::string caption = r.text(o.Table, o.QZObjectName) + " [" + *inherits + "]";
            // The namesake of an object not loaded is looked for in the whole
            // table, not in the one object selected here.
            if (r.icon(o.Table, o.QZIcon) == -1) {
                r.select(o.Table, "");
                r.lookUp(o.Table, keys, {record.FileID, record.ObjectID});
            }
            const std::int32_t image = objectImage(direction);
            ViewTree::addChild(node, caption,
                               objectItem(record),
                               image);
        }
    }

    if (m_settings.showPossibleCalls) {
        // A whole-table selection again: the passes before may have narrowed it.
        r.select(o.Table, "");
        for (const TDependencyRecord& record : Dependencies) {
            if (record.InheritsFileID >= 0)
                continue;
            // A possible call is the weakest finding and comes last, so an object already listed
            // by an earlier pass is not listed again.
            if (anyChild(node, [&](const ViewNode& c) {
                    return sameObject(c, record.FileID, record.ObjectID);
                }))
                continue;
            if (!r.lookUp(o.Table, keys, {record.FileID, record.ObjectID}))
                continue;
            const std::string caption =
                kFourBlanks + displayName() + " [" + r.text(o.Table, o.QZObjectType) + "]" +
                (topDown ? " [Parser unshure, therefore possible call]"
                         : " [Parser unshure, therefore possible caller]");
            ViewTree::addChild(node, caption,
                               objectItem(record),
                               objectImage(direction));
        }
    }
    // Sorting again would tear the inherited nodes away from the child they were placed behind and
    // mix the possible calls into the rest.
    m_sortAtEnd = false;
}

// Follows the same three passes as objects(), but a node stands for an entry, so duplicates are
// judged by file, object and entry together. It serves the Entry level and the entry pass of the
// Code level.
void DependencyExpansion::entries(ViewNode& node, const TQZItem& item, std::int32_t direction) {
    const auto& o = r.h.QZOBJECT;
    const auto& e = r.h.QZENTRY;
    const bool option = m_settings.option;
    const bool topDown = direction == 0;
    const std::int32_t c = m_colour;
    const auto entryWhere = [](const TDependencyRecord& record) {
        return objectWhere(record.FileID, record.ObjectID) + " AND QZEntryID = " +
               n(record.EntryID);
    };
    // The entry of the record as a node of its own, or else a copy member
    // (which has no entries) as one; false when neither is there. The
    // record's object is the current QZOBJECT row.
    const auto entryOrCopyMember = [&](const TDependencyRecord& record, const std::string& prefix,
                                       const std::string& suffix) {
        if (r.select(e.Table, entryWhere(record))) {
            ViewTree::addChild(node,
                               prefix + r.text(e.Table, e.QZEntryName) + " [" + displayName() +
                                   "]" + suffix,
                               entryItem(record), topDown ? 29 + c : 32 + c);
            // Finding a calling entry also changes the icon of the expanded node itself, so that
            // it matches the colour of its callers.
            if (!topDown)
                node.Icon = 32 + c;
            return true;
        }
        if (r.icon(o.Table, o.QZIcon) != kCopyMember)
            return false;
        const std::string name = r.text(o.Table, o.QZObjectName);
        ViewTree::addChild(node, name + " [" + name + "]", objectItem(record),
                           topDown ? 29 + c : 32 + c);
        return true;
    };
    for (const TDependencyRecord& record : Dependencies) {
        if (record.InheritsFileID != 0)
            continue;
        // With the option on, every record gets its own node and the order of the records is kept;
        // otherwise each entry appears once and the nodes are sorted.
        if (!option && anyChild(node, [&](const ViewNode& child) {
                return sameEntry(child, record.FileID, record.ObjectID, record.EntryID);
            }))
            continue;
        if (!r.select(o.Table, objectWhere(record.FileID, record.ObjectID)))
            continue;
        // The last resort is an object known only by its identifier, which has no entry to show.
        // The QZOBJECT row is still the one selected above, as the entry look-up works on QZENTRY.
        if (!entryOrCopyMember(record, "", "") && r.icon(o.Table, o.QZIcon) == kIdentifierObject) {
            const std::string name = displayName();
            ViewTree::addChild(node, name + " [" + name + "]",
                               objectItem(record),
                               topDown ? 50 : 51);
        }
    }
    if (!option)
        ViewTree::sortChildren(node);

    if (topDown) {
        throughInheritance(node, [&](ViewNode& child, const TQZItem& via,
                                     const TDependencyRecord& record, std::int32_t& placed) {
            if (!option && anyChild(node, [&](const ViewNode& other) {
                    return startsWith(other.Caption, kFourBlanks) &&
                           sameEntry(other, record.FileID, record.ObjectID, record.EntryID);
                }))
                return;
            // The names of the object reached through have to be built before QZOBJECT is selected
            // for the record's own object.
            if (!r.select(o.Table, objectWhere(via.FileID, via.ObjectID)))
                return;
            const std::string parentName = r.text(o.Table, o.QZSubObjectParentName);
            // An object with a parent name is shown qualified, so parent A and object B give
            // "A.B"; without one, B stands alone.
            const std::string base = aboveBlank(parentName)
                                         ? parentName + "." + r.text(o.Table, o.QZObjectName)
                                         : r.text(o.Table, o.QZObjectName);
            if (!r.select(o.Table, objectWhere(record.FileID, record.ObjectID)) ||
                !r.select(e.Table, entryWhere(record)))
                return;
            const std::string entryName = r.text(e.Table, e.QZEntryName);
            // Only the entry that bears the name of the child's entry.
            if (!startsWith(child.Caption, entryName))
                return;
            placeAfter(node, child, placed,
                       kFourBlanks + entryName + " [" + displayName() + "]    [Inherited from " +
                           base + ", therefore possible call]",
                       entryItem(record), 29 + c);
        });
    } else {
        for (const TDependencyRecord& record : Dependencies) {
            if (record.InheritsFileID <= 0)
                continue;
            if (anyChild(node, [&](const ViewNode& child) {
                    return sameEntry(child, record.FileID, record.ObjectID, record.EntryID);
                }))
                continue;
            const std::optional<std::string> inherits = inheritsText(item, record);
            // inheritsText has moved QZOBJECT, so the caller's row is selected again before its
            // name is read. The checks run left to right and stop at the first one missing.
            if (!inherits || !r.select(o.Table, objectWhere(record.FileID, record.ObjectID)) ||
                !r.select(e.Table, entryWhere(record)))
                continue;
            ViewTree::addChild(node,
                               r.text(e.Table, e.QZEntryName) + " [" +
                                   r.text(o.Table, o.QZObjectName) + "]    [" + *inherits + "]",
                               entryItem(record), 32);
            node.Icon = 32 + c;
        }
    }

    if (m_settings.showPossibleCalls) {
        for (const TDependencyRecord& record : Dependencies) {
            if (record.InheritsFileID >= 0)
                continue;
            if (anyChild(node, [&](const ViewNode& child) {
                    return sameEntry(child, record.FileID, record.ObjectID, record.EntryID);
                }))
                continue;
            // entryOrCopyMember reads the name and icon from the current QZOBJECT row, so this
            // select must succeed first. Its result is not needed here: a record with neither an
            // entry nor a copy member adds nothing.
            if (!r.select(o.Table, objectWhere(record.FileID, record.ObjectID)))
                continue;
            entryOrCopyMember(record, kFourBlanks,
                              topDown ? " [Parser unshure, therefore possible call]"
                                      : " [Parser unshure, therefore possible caller]");
        }
    }
    m_sortAtEnd = false;
}

// Lists the source lines of the node's entry in the order they are read. Each item carries its
// statement id, by which finalPass tells a line from an entry in the bottom-up tree.
void DependencyExpansion::rows(ViewNode& node, const TQZItem& item, std::int32_t direction) {
    const auto& q = r.h.QZROW;
    const std::int32_t L = node.level();
    const TQZItem* parent = node.Parent != nullptr ? node.Parent->item() : nullptr;
    struct Line {
        TQZItem item;
        std::string text;
        bool call;
    };
    std::vector<Line> lines;
    for (bool more = r.select(q.Table, objectWhere(item.FileID, item.ObjectID) +
                                           " AND QZEntryID = " + n(item.EntryID));
         more; more = r.next(q.Table))
        lines.push_back({TQZItem(r.number(q.Table, q.QZFileID), 0, 0, 0, 0,
                                 r.number(q.Table, q.QZObjectID), r.number(q.Table, q.QZEntryID),
                                 r.number(q.Table, q.QZStatementID), 0),
                         r.text(q.Table, q.QZRow), r.number(q.Table, q.QZCall) != 0});
    for (const Line& line : lines) {
        std::int32_t image = 0;
        if (direction == 0) {
            // Top-down, a line with a call gets image 24 or 25, depending on the colour of the
            // level, and other lines get 0.
            image = line.call ? 23 + m_colour : 0;
        } else if (L > 0 && parent != nullptr) {
            // The line calls the entry of the node above.
            const TQZItem& R = line.item;
            // The parent's entry is the target of the dependency and this line's statement its
            // origin, so a hit marks the very line that makes the call. The image alternates by
            // level: 28 on level 1, 27 on level 2. On the root there is no entry above, and its
            // lines keep 0.
            if (r.select(r.h.QZDEPENDENCIES.Table,
                         objectWhere(parent->FileID, parent->ObjectID) +
                             " AND QZEntryID = " + n(parent->EntryID) +
                             " AND QZFromFileID = " + n(R.FileID) +
                             " AND QZFromObjectID = " + n(R.ObjectID) +
                             " AND QZFromEntryID = " + n(R.EntryID) +
                             " AND QZFromStatementID = " + n(R.StatementID)))
                image = 27 + L % 2;
        }
        ViewTree::addChild(node, line.text, line.item, image);
    }
    m_sortAtEnd = false;
}

// Gives a placeholder to each child that can be expanded further, which is what makes
// ShowDependencies work on it later. At the Data level, keepChild decides instead whether the
// child stays at all.
void DependencyExpansion::finalPass(ViewNode& node, std::int32_t direction) {
    const std::string& level = m_settings.viewBy;
    const std::int32_t L = node.level();
    // Runs from the back so that erasing a child does not shift those still to be visited. The k--
    // > 0 test also handles an empty list, as the unsigned index is compared before it is lowered.
    for (std::size_t k = node.Children.size(); k-- > 0;) {
        ViewNode& child = *node.Children[k];
        if (!child.hasData())
            continue;
        // Counted in ordinary expansions too, and before a Data child may be deleted, so the count
        // can exceed the number of nodes shown.
        ++m_expandAll.count;
        if (level == "Data") {
            if (!m_dataLevel.keepChild(child, L, direction))
                node.Children.erase(node.Children.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        // A child reported as recursive gets no placeholder, which ends the branch there instead
        // of letting it repeat without end.
        if (checkRecursion(child))
            continue;
        bool placeholder = false;
        // Top-down, the entries of the Code level can be opened without a test, since opening one
        // lists its lines.
        if (direction == 0 && level == "Code" && m_entryPass)
            placeholder = true;
        else if (direction != 0 && level == "Code")
            placeholder = child.item() != nullptr && child.item()->StatementID == 0;
        else if (const TQZItem* item = child.item())
            placeholder = m_reading.GetDependencies(*item, direction, true, child.Icon, nullptr);
        if (placeholder)
            ViewTree::addPlaceholder(child);
    }
}

} // namespace viewer
