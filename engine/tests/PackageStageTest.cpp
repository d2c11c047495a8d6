// Package membership and object icons on a real SQLite source database: a
// project file binds the top-level objects of its member files in its folder,
// object files join the packages that name them, and icons follow the class
// hierarchy to its end, cycles included.

#include "DependencyFixture.h"

#include <tuple>

namespace {

// Package rows begin as bare names and the stage fills in the objects. Tests work from either
// side: a project file in state N looks for its members, or an object file in state N looks for
// the packages that name it. The states given to addFile choose the side, because a file in Y is
// not taken up by the run.
class PackageStageTest : public DependencyTest {
protected:
    void addMember(std::int32_t packageFile, const std::string& memberName,
                   const std::string& packageName = "APP") {
        // The row gives a name but no object yet, so its object file is 0. unmatchedRows() counts
        // such rows until the stage binds them.
        db->QZPACKAGE_Append(packageFile, -1, packageName, "Project", memberName, "", 0, 0);
        db->Commit(true, false);
    }
    // (package file, object file, object, identifier) of every row naming an object.
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::string>> members() {
        std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::string>> rows;
        const std::int32_t t = table("QZPACKAGE");
        if (db->SelectBegin(t, "QZObjectFileID > 0")) {
            do
                rows.emplace_back(db->GetFieldValue(t, field(t, "QZFileID")).toInt32(),
                                  db->GetFieldValue(t, field(t, "QZObjectFileID")).toInt32(),
                                  db->GetFieldValue(t, field(t, "QZObjectID")).toInt32(),
                                  db->GetFieldValue(t, field(t, "QZObjectIdentifier")).toString());
            while (db->SelectNext(t));
        }
        // Sorting by file, object and identifier makes the result independent of the order in
        // which the stage wrote the rows. Expected lists must be given in this order too.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::int32_t packageRows() { return db->GetCount(table("QZPACKAGE")); }
    std::int32_t unmatchedRows() {
        std::int32_t count = 0;
        const std::int32_t t = table("QZPACKAGE");
        if (db->SelectBegin(t, "QZObjectFileID = 0")) {
            do
                ++count;
            while (db->SelectNext(t));
        }
        return count;
    }
    std::pair<bool, std::int32_t> object(std::int32_t file, std::int32_t objectID) {
        const std::int32_t t = table("QZOBJECT");
        if (!db->SelectBegin(t, "QZFileID = " + std::to_string(file) +
                                    " AND QZObjectID = " + std::to_string(objectID)))
            return {false, -99};
        return {db->GetFieldValue(t, field(t, "QZInPackage")).toBool(),
                db->GetFieldValue(t, field(t, "QZIcon")).toInt32()};
    }
};

TEST_F(PackageStageTest, AProjectBindsTheTopLevelObjectsOfItsMemberFilesInItsFolder) {
    const std::int32_t project = addFile("/src/app", "App.tstproj", "N");
    const std::int32_t util = addFile("/src/app", "Util.tst", "Y");
    // The member name matches without regard to case and may be followed by more parts after a
    // dot. Folders below the project's own folder count as well, so this file belongs to the
    // member Util.
    const std::int32_t designer = addFile("/src/app/forms", "util.designer.tst", "Y");
    const std::int32_t sibling = addFile("/src/other", "Util.tst", "Y");
    // The folder's text begins with /src/app, but it is a neighbour and not a subfolder. A plain
    // comparison of the beginnings would wrongly take it in.
    const std::int32_t lookalike = addFile("/src/app2", "Util.tst", "Y");
    // This file lies in the right folder, but its name goes on after Util without a dot, so it is
    // another file than the member.
    const std::int32_t longer = addFile("/src/app", "Utility.tst", "Y");
    addMember(project, "Util");
    addObject({util, 1, "UTIL"});
    // The last value names UTIL as the containing object, so this one is not at the top level. The
    // object below it carries the mark -1 and is left out for that reason.
    addObject({util, 2, "UTIL.INNER", "", 0, "UTIL"});
    addObject({util, 3, "MARKED", "", -1});
    addObject({designer, 1, "UTILFORM"});
    addObject({sibling, 1, "UTIL"});
    addObject({lookalike, 1, "UTIL"});
    addObject({longer, 1, "UTILITY"});
    run();

    using Row = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::string>;
    // One member row ends as two rows, because both Util.tst and util.designer.tst match it. No
    // unmatched row is left beside them.
    const std::vector<Row> expected = {Row{project, util, 1, "UTIL"},
                                       Row{project, designer, 1, "UTILFORM"}};
    EXPECT_EQ(members(), expected);
    EXPECT_EQ(unmatchedRows(), 0);
    EXPECT_EQ(object(util, 1).first, true);
    EXPECT_EQ(object(designer, 1).first, true);
    for (auto [file, objectID] : {std::pair{util, 2}, std::pair{util, 3}, std::pair{sibling, 1},
                                  std::pair{lookalike, 1}, std::pair{longer, 1}}) {
        SCOPED_TRACE(std::to_string(file) + ":" + std::to_string(objectID));
        EXPECT_FALSE(object(file, objectID).first);
    }

    // Resolving the project again finds every member already named.
    const std::int32_t rows = packageRows();
    // The first run left the project resolved, so it has to go back to N. The second run must
    // recognise its own rows and not add them again.
    setState(project, "N");
    run();
    EXPECT_EQ(packageRows(), rows);
    EXPECT_EQ(members(), expected);
}

TEST_F(PackageStageTest, AMemberWithoutTopLevelObjectStaysUnmatched) {
    const std::int32_t project = addFile("/src", "App.tstproj", "N");
    const std::int32_t util = addFile("/src", "Util.tst", "Y");
    addMember(project, "UTIL");
    // The file matches the member, but its one object lies inside another. There is nothing to
    // bind, and the row must survive as unmatched.
    addObject({util, 1, "UTIL.INNER", "", 0, "UTIL"});
    run();
    EXPECT_TRUE(members().empty());
    EXPECT_EQ(unmatchedRows(), 1);
}

TEST_F(PackageStageTest, AnObjectFileJoinsThePackagesThatNameItInTheirFolder) {
    // Here the projects are already resolved and the object file is in state N, so the binding
    // starts from the object's side.
    const std::int32_t project = addFile("/src", "App.tstproj", "Y");
    // This project names ORDER too, but /src/sales is not below its folder, so its row stays
    // without an object.
    const std::int32_t other = addFile("/elsewhere", "Other.tstproj", "Y");
    const std::int32_t order = addFile("/src/sales", "Order.tst", "N");
    addMember(project, "ORDER");
    addMember(other, "ORDER", "OTHER");
    addObject({order, 1, "ORDER"});
    addObject({order, 2, "ORDER.LINE", "", 0, "ORDER"});
    addObject({order, 3, "MARKED", "", -1});
    run();
    using Row = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::string>;
    // From this side the nested ORDER.LINE joins along with ORDER, while the project's side binds
    // top-level objects alone. The marked object stays out either way.
    EXPECT_EQ(members(), (std::vector<Row>{Row{project, order, 1, "ORDER"},
                                           Row{project, order, 2, "ORDER.LINE"}}));
    EXPECT_TRUE(object(order, 1).first);
    EXPECT_TRUE(object(order, 2).first);
    EXPECT_FALSE(object(order, 3).first);

    // A reload renumbers the object: the project's row follows it, no row is added.
    db->Delete(table("QZOBJECT"), "QZFileID = " + std::to_string(order), false);
    db->Commit(true, false);
    // The object returns with ID 5 in place of 1. Its package row is found by identifier and gets
    // the new ID, and the row of ORDER.LINE stays as it was.
    addObject({order, 5, "ORDER"});
    const std::int32_t rows = packageRows();
    setState(order, "N");
    run();
    EXPECT_EQ(packageRows(), rows);
    EXPECT_EQ(members(), (std::vector<Row>{Row{project, order, 2, "ORDER.LINE"},
                                           Row{project, order, 5, "ORDER"}}));
}

TEST_F(PackageStageTest, IconsFollowTheClassHierarchyAndEndOnCycles) {
    TQZLanguageDefinitionsInterface& lang = language();
    lang.ObjectInheritance = true;
    // The first text is compared with the base class and the second with the object's type. The
    // call with both empty sets the icon for objects that match neither.
    lang.SetFObjectIcons("FORM", "", 7);
    lang.SetFObjectIcons("", "REPORT", 8);
    lang.SetFObjectIcons("", "", 3);
    const std::int32_t file = addFile("/src", "Forms.tst", "N");
    // After the identifier come the base class, the object's own icon, the containing object and
    // the type. Thus E has base C and type REPORT, and F brings its own icon 9.
    addObject({file, 1, "A", "FORM"});
    addObject({file, 2, "B", "A"});
    addObject({file, 3, "C", "D"});
    addObject({file, 4, "D", "C"});
    addObject({file, 5, "E", "C", 0, "", "REPORT"});
    addObject({file, 6, "F", "FORM", 9});
    addObject({file, 7, "G"});
    run();
    struct Case {
        std::int32_t object;
        std::int32_t icon;
    };
    // B reaches FORM through A and gets 7. C and D inherit from each other, so the walk ends
    // without a match and gives the default 3. E gets 8 by its type, although its base lies on the
    // cycle. F keeps its own 9, and G has no base and gets 3.
    const Case cases[] = {{1, 7}, {2, 7}, {3, 3}, {4, 3}, {5, 8}, {6, 9}, {7, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        EXPECT_EQ(object(file, c.object).second, c.icon);
    }
    EXPECT_EQ(state(file), "Y");
}

TEST_F(PackageStageTest, PackagePerFileWithoutInheritanceSkipsTheStage) {
    TQZLanguageDefinitionsInterface& lang = language();
    lang.PackagePerFile = true;
    const std::int32_t project = addFile("/src", "App.tstproj", "N");
    const std::int32_t util = addFile("/src", "Util.tst", "Y");
    addMember(project, "UTIL");
    addObject({util, 1, "UTIL"});
    run();
    EXPECT_TRUE(members().empty());
    // The missing log line shows that the stage did not start at all, and not merely that it found
    // nothing to bind.
    EXPECT_TRUE(debugLines("Start PackageDepCheck for").empty());

    // Inheritance brings the stage back although PackagePerFile is still set. The first run has
    // resolved the project, so its state must be reset as well.
    lang.ObjectInheritance = true;
    setState(project, "N");
    run();
    EXPECT_EQ(members().size(), 1u);
}

TEST_F(PackageStageTest, AJavaMemberFileWithAMarkedObjectLosesItsMemberRow) {
    language().LanguageID = 30370;
    const std::int32_t project = addFile("/src", "App.tstproj", "N");
    const std::int32_t util = addFile("/src", "Util.tst", "Y");
    const std::int32_t tools = addFile("/src", "Tools.tst", "Y");
    addMember(project, "UTIL");
    addMember(project, "TOOLS");
    // The only object of this member file carries the mark -1. With this language ID the member
    // row is removed, where other languages would keep it as unmatched; hence one row in total and
    // not two.
    addObject({util, 1, "UTIL", "", -1});
    addObject({tools, 1, "TOOLS"});
    run();
    using Row = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::string>;
    EXPECT_EQ(members(), std::vector<Row>{Row({project, tools, 1, "TOOLS"})});
    EXPECT_EQ(packageRows(), 1);
}

} // namespace
