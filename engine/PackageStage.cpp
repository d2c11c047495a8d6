// Stage 8 of every worked file: package and project membership, which only
// the resolver can see since it needs every file, and the icons of objects
// whose language takes them from the class hierarchy.

#include "DependencyRun.h"
#include "DependencyStages.h"
#include "WhereText.h"

#include <core/TQZDataAccessInterface.h>
#include <core/TQZLanguageDefinitionsInterface.h>
#include <platform/Text.h>
#include <platform/Variant.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

using platform::Variant;

constexpr std::int32_t kJava = 30370;
constexpr std::int32_t kNoMemberIcon = -1;

std::string id(std::int64_t value) {
    return std::to_string(value);
}

// A copy of one package row, so the cursor is free for other selects. Package ID and content
// counter also serve as the place from which nextMember goes on.
struct MemberRow {
    std::int32_t packageID = 0;
    std::int32_t contentCounter = 0;
    std::string packageName;
    std::string packageType;
    std::string fileName;
};

// A folder holds a file when the file's folder is that folder or lies below it.
bool folderHolds(const std::string& folder, const std::string& fileFolder) {
    // The added slashes make whole folder names compare: "/src/app" holds "/src/app" and
    // "/src/app/db" but not "/src/app2", because "/src/app2/" does not start with "/src/app/".
    return (fileFolder + "/").starts_with(folder + "/");
}

class PackageStage : RunStage {
public:
    explicit PackageStage(DependencyRun& run) : RunStage(run), m_file(run.file) {}

    void run();

private:
    MemberRow readMember();
    // The package file's rows in the order QZPackageID, QZContentCounter, from
    // the row after (packageID, contentCounter) on; false when none is left.
    bool nextMember(std::int32_t packageFile, MemberRow& member);
    bool namesObject(std::int32_t packageFile, std::int32_t objectFile, std::int32_t object);
    bool selectUnmatched(std::int32_t packageFile, const std::string& memberName);
    void setInPackage(std::int32_t fileID, std::int32_t objectID);
    // Binds the object to the package file: its unmatched row of the member
    // when there is one, else a new row. appendLog starts the line of a new row.
    void bindObject(std::int32_t packageFile, const MemberRow& member,
                    const std::string& memberName, const ObjectRow& object,
                    const std::string& appendLog);

    void packageFile();
    void objectFile();
    bool byIdentifier(const ObjectRow& object);
    bool byFileName(const ObjectRow& object);
    bool bySiblings(const ObjectRow& object);
    void icon(const ObjectRow& object);

    const FileContext& m_file;
};

// Reads the row under the package cursor, so it must be called before another select on that table
// moves it.
MemberRow PackageStage::readMember() {
    const std::int32_t t = m_run.packageTable;
    MemberRow m;
    m.packageID = intOf(t, m_run.packagePackageID);
    m.contentCounter = intOf(t, m_run.packageContentCounter);
    m.packageName = textOf(t, m_run.packagePackageName);
    m.packageType = textOf(t, m_run.packagePackageType);
    m.fileName = textOf(t, m_run.packageFileName);
    return m;
}

bool PackageStage::nextMember(std::int32_t packageFile, MemberRow& member) {
    const std::string p = id(member.packageID);
    // Goes on by key rather than by cursor, because binding objects selects, appends and deletes
    // in the same table. After (2, 5) come the rows of package 2 with a counter above 5, then
    // those of higher packages. It also works when row (2, 5) itself is gone.
    if (!m_db.SelectBegin(m_run.packageTable,
                          "QZFileID = " + id(packageFile) + " AND (QZPackageID > " + p +
                              " OR (QZPackageID = " + p + " AND QZContentCounter > " +
                              id(member.contentCounter) +
                              ")) ORDER BY QZFileID, QZPackageID, QZContentCounter"))
        return false;
    member = readMember();
    return true;
}

bool PackageStage::namesObject(std::int32_t packageFile, std::int32_t objectFile,
                               std::int32_t object) {
    // Guards against binding an object to the same package file twice, as when a file is worked
    // again.
    return m_db.SelectBegin(m_run.packageTable, "QZFileID = " + id(packageFile) +
                                                    " AND QZObjectFileID = " + id(objectFile) +
                                                    " AND QZObjectID = " + id(object));
}

// Member names are upper-cased from the row that holds them; the stored name
// keeps its letter case, so both sides are compared upper case.
bool PackageStage::selectUnmatched(std::int32_t packageFile, const std::string& memberName) {
    // An object file ID of 0 marks a member that no object has claimed. On success the cursor
    // stands on that row, which bindObject then fills in.
    return m_db.SelectBegin(m_run.packageTable,
                            "QZFileID = " + id(packageFile) + " AND UPPER(QZFileName) = " +
                                DependencyRun::quoted(platform::upperCase(memberName)) +
                                " AND QZObjectFileID = 0");
}

void PackageStage::setInPackage(std::int32_t fileID, std::int32_t objectID) {
    if (m_db.SelectBegin(m_run.objectTable,
                         "QZFileID = " + id(fileID) + " AND QZObjectID = " + id(objectID)))
        m_db.SetFieldValue(m_run.objectTable, m_run.objectInPackage, Variant(true));
}

// The first object of a member takes over the member's open row, and further ones get rows of
// their own: with two objects in the file of member ORDERS, one row is updated and one appended.
// Either way the object is then marked as being in a package.
void PackageStage::bindObject(std::int32_t packageFile, const MemberRow& member,
                              const std::string& memberName, const ObjectRow& object,
                              const std::string& appendLog) {
    const std::int32_t t = m_run.packageTable;
    if (selectUnmatched(packageFile, memberName)) {
        m_db.SetFieldValue(t, m_run.packageObjectIdentifier, Variant(object.ObjectIdentifier));
        m_db.SetFieldValue(t, m_run.packageObjectFileID, Variant(object.FileID));
        m_db.SetFieldValue(t, m_run.packageObjectID, Variant(object.ObjectID));
        m_run.debugLine("PACKAGE_Update for PackageFile, matched object: " +
                        object.ObjectIdentifier);
    } else {
        m_db.QZPACKAGE_Append(packageFile, member.packageID, member.packageName, member.packageType,
                              memberName, object.ObjectIdentifier, object.FileID, object.ObjectID);
        m_run.debugLine(appendLog);
    }
    setInPackage(object.FileID, object.ObjectID);
}

// A file with package rows of its own is treated as a package and looks for its members; any other
// file looks for the packages it belongs to. Files whose language needs neither membership nor
// inherited icons end at once.
void PackageStage::run() {
    if (m_file.PackagePerFile && !m_file.ObjectInheritance)
        return;
    m_run.debugLine("Start PackageDepCheck for \t" + id(m_file.FileID));
    // Leaves the cursor on the first package row, which packageFile reads straight away; no other
    // select on this table may come between.
    if (m_db.SelectBegin(m_run.packageTable, "QZFileID = " + id(m_file.FileID) +
                                                 " ORDER BY QZFileID, QZPackageID, "
                                                 "QZContentCounter"))
        packageFile();
    else
        objectFile();
}

void PackageStage::packageFile() {
    const std::int32_t self = m_file.FileID;
    MemberRow member = readMember();
    bool more = true;
    while (more) {
        const std::string memberName = platform::upperCase(member.fileName);
        // Member files: the member name, a ".", anything; in this folder or below.
        std::vector<std::int32_t> memberFiles;
        const std::int32_t files = m_run.fileTable;
        // Member ORDERS finds ORDERS.SQL but not ORDERS2.SQL, because the dot is part of the
        // pattern. The name is tested again in the loop, so the result does not hang on how the
        // database compares in LIKE.
        if (m_db.SelectBegin(files, "UPPER(QZFileName) LIKE '" +
                                        DependencyRun::likeText(memberName) + ".%'" +
                                        DependencyRun::likeEscape())) {
            do {
                const std::string name = platform::upperCase(textOf(files, m_run.fileFileName));
                if (name.starts_with(memberName + ".") &&
                    folderHolds(m_file.Directory, textOf(files, m_run.fileDirectory)))
                    memberFiles.push_back(intOf(files, m_run.fileFileID));
            } while (m_db.SelectNext(files));
        }
        bool deleted = false;
        for (std::int32_t memberFile : memberFiles) {
            std::vector<ObjectRow> objects;
            // All objects of the file are read before any is bound, because setInPackage selects
            // in the same table and would move the cursor of this loop.
            if (m_db.SelectBegin(m_run.objectTable, "QZFileID = " + id(memberFile))) {
                do
                    objects.push_back(objectRow(m_run.objectTable));
                while (m_db.SelectNext(m_run.objectTable));
            }
            for (const ObjectRow& object : objects) {
                // A parent name may be stored as empty or as a single blank; both mean that the
                // object is not nested in another.
                const bool topLevel =
                    object.SubObjectParentName.empty() || object.SubObjectParentName == " ";
                if (topLevel && object.Icon != kNoMemberIcon) {
                    if (!namesObject(self, object.FileID, object.ObjectID))
                        bindObject(self, member, memberName, object,
                                   "PACKAGE_Append for PackageFile, appended object: " +
                                       object.ObjectIdentifier);
                } else if (m_file.LanguageID == kJava && object.Icon == kNoMemberIcon && !deleted) {
                    // The row is selected by its full key because the cursor has moved since it
                    // was read. The deleted flag starts anew for each member, so one member loses
                    // its row once, however many such objects its files hold.
                    if (m_db.SelectBegin(m_run.packageTable,
                                         "QZFileID = " + id(self) + " AND QZPackageID = " +
                                             id(member.packageID) + " AND QZContentCounter = " +
                                             id(member.contentCounter)))
                        m_db.Delete(m_run.packageTable, "", true);
                    deleted = true;
                }
            }
        }
        // The member variable still holds the key of the row just worked, so this finds the next
        // one even after a delete.
        more = nextMember(self, member);
    }
    // Committed with the file's 'Y', like its dependency rows.
    m_run.pump();
    m_run.stageMarker("FileDepCheckedFROM_IsPackage", self);
}

// Works the objects of a file that is no package: first their membership, then the icons still
// open. Each object is held as a copy, since both steps move the cursors they share.
void PackageStage::objectFile() {
    const std::int32_t self = m_file.FileID;
    const std::int32_t t = m_run.objectTable;
    if (!m_db.SelectBegin(t, "QZFileID = " + id(self)))
        return;
    m_run.rows.resetCount();
    ObjectRow object = objectRow(m_run.objectTable);
    bool more = true;
    while (more) {
        if (!m_file.PackagePerFile && object.Icon != kNoMemberIcon) {
            // Three attempts, of which the first success ends the search: rows that already name
            // the object, then members named like the file, then packages that hold other objects
            // of the same file.
            if (!byIdentifier(object) && !byFileName(object))
                bySiblings(object);
        }
        // Icon 0 stands for one not yet determined; an object that has an icon keeps it.
        if (m_file.ObjectInheritance && object.Icon == 0)
            icon(object);
        // The next object is fetched by its number because setInPackage and icon select in this
        // same table and leave the cursor elsewhere.
        more = m_db.SelectBegin(t, "QZFileID = " + id(self) + " AND QZObjectID > " +
                                       id(object.ObjectID));
        if (more)
            object = objectRow(m_run.objectTable);
    }
    // Committed with the file's 'Y', like its dependency rows.
    m_run.pump();
    m_run.stageMarker("FileDepCheckedFROM_InPackage+Inheritance", self);
}

// Rows of other packages that already point into this file are refreshed with
// the object's number.
bool PackageStage::byIdentifier(const ObjectRow& object) {
    const std::int32_t t = m_run.packageTable;
    // Languages that ignore letter case compare both sides in upper case; the others compare the
    // stored text as it is.
    const std::string column =
        m_file.CaseSensitive ? "QZObjectIdentifier = " : "UPPER(QZObjectIdentifier) = ";
    const std::string value = m_file.CaseSensitive ? object.ObjectIdentifier
                                                   : platform::upperCase(object.ObjectIdentifier);
    std::int32_t changed = 0;
    if (m_db.SelectBegin(t, column + DependencyRun::quoted(value))) {
        do {
            // The same identifier may exist in other files, and their rows stay untouched. In a do
            // loop, continue goes to the condition, so the cursor still advances.
            if (intOf(t, m_run.packageObjectFileID) != object.FileID)
                continue;
            m_db.SetFieldValue(t, m_run.packageObjectID, Variant(object.ObjectID));
            ++changed;
        } while (m_db.SelectNext(t));
    }
    // No row points here yet, so the caller goes on to search by file name.
    if (changed == 0)
        return false;
    m_run.rows.addToCount(changed);
    setInPackage(object.FileID, object.ObjectID);
    return true;
}

bool PackageStage::byFileName(const ObjectRow& object) {
    struct Candidate {
        std::int32_t packageFile = 0;
        MemberRow member;
    };
    const std::int32_t t = m_run.packageTable;
    const std::string column = m_file.CaseSensitive ? "QZFileName = " : "UPPER(QZFileName) = ";
    const std::string value =
        m_file.CaseSensitive ? m_file.BaseName : platform::upperCase(m_file.BaseName);
    // The matches are collected first, because the checks and bindObject below select in the same
    // package table.
    std::vector<Candidate> candidates;
    if (m_db.SelectBegin(t, column + DependencyRun::quoted(value))) {
        do
            candidates.push_back({intOf(t, m_run.packageFileID), readMember()});
        while (m_db.SelectNext(t));
    }
    bool changed = false;
    for (const Candidate& candidate : candidates) {
        // A member name alone is not enough, as equal file names occur in different folders. The
        // package file must exist, its folder must hold this file, and it must not name the object
        // already.
        if (!m_db.SelectBegin(m_run.fileTable, "QZFileID = " + id(candidate.packageFile)))
            continue;
        if (!folderHolds(textOf(m_run.fileTable, m_run.fileDirectory), m_file.Directory))
            continue;
        if (namesObject(candidate.packageFile, object.FileID, object.ObjectID))
            continue;
        bindObject(candidate.packageFile, candidate.member, candidate.member.fileName, object,
                   "PACKAGE_Append for ObjectFile, appended object: " + object.ObjectIdentifier +
                       " in file: " + m_file.BaseName);
        m_run.rows.addToCount(1);
        changed = true;
    }
    return changed;
}

// Joins the object to each package that already holds something from its file, copying package and
// member name from a row found there.
bool PackageStage::bySiblings(const ObjectRow& object) {
    const std::int32_t t = m_run.packageTable;
    const std::string inFile = "QZObjectFileID = " + id(object.FileID);
    bool changed = false;
    // The first row of each package file gives the package the new row joins.
    bool more = m_db.SelectBegin(t, inFile + std::string(where::kPackageOrder));
    while (more) {
        const std::int32_t packageFile = intOf(t, m_run.packageFileID);
        const MemberRow member = readMember();
        m_db.QZPACKAGE_Append(packageFile, member.packageID, member.packageName, member.packageType,
                              member.fileName, object.ObjectIdentifier, object.FileID,
                              object.ObjectID);
        m_run.debugLine("PACKAGE_Append for added Object, appended object: " +
                        object.ObjectIdentifier);
        setInPackage(object.FileID, object.ObjectID);
        m_run.rows.addToCount(1);
        changed = true;
        // Moves on to a higher package file, so each gets one new row, and the row just appended
        // is not met again: existing rows in package files 3, 3 and 8 lead to one in 3 and one in
        // 8.
        more = m_db.SelectBegin(t, inFile + " AND QZFileID > " + id(packageFile) +
                                       std::string(where::kPackageOrder));
    }
    return changed;
}

// Looks for an icon in order of precision: the direct ancestor, then the ancestors further up,
// then the object's type, then the language's default. A later source is asked when the earlier
// ones gave 0.
void PackageStage::icon(const ObjectRow& object) {
    const TQZLanguageDefinitionsInterface& language = *m_file.Language;
    const std::int32_t t = m_run.objectTable;
    std::int32_t icon = 0;
    if (!object.ObjectInherits.empty()) {
        icon = language.GetObjectIconByInheritance(object.ObjectInherits);
        // Stored inheritance may form a cycle; a name met again ends the walk.
        std::set<std::pair<std::string, std::string>> visited;
        std::string name = object.ObjectInherits;
        std::string parent = object.InheritsParentName;
        // If the direct ancestor TMyForm has no icon, its own row is looked up; when that inherits
        // from TForm, the language is asked about TForm, and so on. The set holds name and parent
        // together, so equal names under different parents do not end the walk.
        while (icon == 0 && visited.insert({name, parent}).second) {
            if (!m_db.SelectBegin(t, "QZObjectIdentifier = " + DependencyRun::quoted(name) +
                                         " AND QZSubObjectParentName = " +
                                         DependencyRun::quoted(parent) + m_run.caseMarker()))
                break;
            std::string next;
            // Several rows may carry the same name and parent. The first that states an ancestor
            // is used, and the parent name is taken from that same row so that the pair stays
            // consistent.
            do {
                next = textOf(t, m_run.objectObjectInherits);
                if (!next.empty())
                    parent = textOf(t, m_run.objectInheritsParentName);
            } while (next.empty() && m_db.SelectNext(t));
            // The class is known but inherits from nothing, so the walk ends and the object's type
            // decides.
            if (next.empty())
                break;
            name = next;
            icon = language.GetObjectIconByInheritance(name);
        }
    }
    if (icon == 0 && !object.ObjectType.empty())
        icon = language.GetObjectIconByType(object.ObjectType);
    if (icon == 0)
        icon = language.GetObjectIconDefault();
    // The walk up the hierarchy used the same object table, so the object's own row has to be
    // selected again before its icon is written.
    if (m_db.SelectBegin(t, "QZFileID = " + id(object.FileID) +
                                " AND QZObjectID = " + id(object.ObjectID) + m_run.caseMarker())) {
        m_db.SetFieldValue(t, m_run.objectIcon, Variant(icon));
        m_run.rows.addToCount(1);
    }
    // The count has run since objectFile reset it and includes the package rows changed for
    // membership, so those weigh in here as well.
    m_run.rows.commitWhenAbove50();
}

} // namespace

void runPackageStage(DependencyRun& Run) {
    PackageStage(Run).run();
}

} // namespace engine
