// "Item Properties" without the dialog, on a real source database: what each
// kind shows, the icons offered, the where texts on QZLOAD, and the save that
// renames the QZATTRIBUTE row and exactly the QZLOAD rows naming the old name,
// twice in a row, all or nothing when a write fails half-way.

#include "ViewFixture.h"

#include <viewer/ItemProperties.h>

#include <platform/Exception.h>

namespace {

using viewer::ItemProperties;
using Rows = std::vector<std::string>;

// Tests write through one ItemProperties and read the tables back as plain lines, so an
// expectation covers the rows that must change together with those that must not.
class ItemPropertiesTest : public ViewFixture {
protected:
    void load(const std::string& from, const std::string& system, const std::string& type,
              const std::string& location, const std::string& application) {
        db->QZLOAD_Append("FOLDER", from, system, type, location, application);
    }
    // Every QZLOAD row as "from system type location application", by QZLoadFrom.
    Rows loads() {
        // Committing first means that a write left over from a failed save would become permanent
        // and show up in the lines.
        commit();
        std::vector<std::pair<std::string, std::string>> rows;
        const std::int32_t t = db->GetTable("QZLOAD");
        // An empty where text selects all rows. SelectBegin returns false when there are none, and
        // the result is then an empty list.
        for (bool row = db->SelectBegin(t, ""); row; row = db->SelectNext(t)) {
            // The blank before a column depends only on the line being filled already, so an empty
            // location shows as two blanks: "/d SYS T  APP".
            std::string line;
            for (const char* column : {"QZLoadFrom", "QZSystemName", "QZComputerType",
                                       "QZComputerLocation", "QZApplicationName"})
                line += (line.empty() ? "" : " ") +
                        db->GetFieldValue(t, db->GetField(t, column)).toString();
            rows.emplace_back(db->GetFieldValue(t, db->GetField(t, "QZLoadFrom")).toString(), line);
        }
        // Sorting makes the result independent of the order in which the database returns rows
        // after an update.
        std::sort(rows.begin(), rows.end());
        Rows out;
        for (auto& row : rows)
            out.push_back(row.second);
        return out;
    }
    // Gives name and icon as one text, for example "T@L2 6", or "(none)" when no row has this
    // identifier.
    std::string attributeRow(std::int32_t id) {
        commit();
        const std::int32_t t = db->GetTable("QZATTRIBUTE");
        if (!db->SelectBegin(t, "QZAttributeID = " + std::to_string(id)))
            return "(none)";
        return db->GetFieldValue(t, db->GetField(t, "QZAttributeName")).toString() + " " +
               std::to_string(db->GetFieldValue(t, db->GetField(t, "QZIcon")).toInt32());
    }
    // The third identifier is the computer; the other eight stay 0, which makes the item one of
    // kind Computer.
    static TQZItem computer(std::int32_t id) { return TQZItem(0, 0, id, 0, 0, 0, 0, 0, 0); }
};

// The type picks the columns. A computer name is split at its first @ only, so T@L1@X gives type T
// and location L1@X, and a name without @ gives no location condition. Quotes are doubled for the
// SQL literal, and a type other than 1 to 3 gives an empty text.
TEST_F(ItemPropertiesTest, WhereTextsOnQZLOAD) {
    struct Case {
        const char* name;
        std::int32_t type;
        const char* stored;
        const char* where;
    };
    const Case cases[] = {
        {"system", 1, "SYS", "QZSystemName = 'SYS'"},
        {"system-quote-doubled", 1, "O'NEIL", "QZSystemName = 'O''NEIL'"},
        {"computer-type-and-location", 2, "T@L1", "QZComputerType = 'T' AND QZComputerLocation = 'L1'"},
        {"computer-first-at-splits", 2, "T@L1@X",
         "QZComputerType = 'T' AND QZComputerLocation = 'L1@X'"},
        {"computer-without-location", 2, "T", "QZComputerType = 'T'"},
        {"application", 3, "APP", "QZApplicationName = 'APP'"},
        {"other-type-none", 4, "X", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(viewer::loadRowsWhere(c.type, c.stored), c.where);
    }
}

// The deepest identifier that is not 0 decides the kind: file, 7, 3, 40, 1000 is a variable,
// without the 1000 it is a line of code, without the 40 an entry, and with only the 7 an object.
// The shown identifier joins the same numbers by semicolons.
TEST_F(ItemPropertiesTest, EachKindShowsItsRow) {
    const std::int32_t file = addFile(30000, "PAYPROG.cbl");
    // The last argument is the icon, and the object case below expects exactly this 18 to be
    // offered.
    addObject(file, 7, 30000, "PAYPROG", "Program", 18);
    addEntry(file, 7, 3, "MAIN");
    // A line of code shows an empty name, although its row holds this text.
    addRow(file, 7, 3, 40, "MOVE A TO B");
    addWord(file, 7, 3, 40, "B", 5);
    addPackage(file, 70, "PAYPKG", "Package", "PAYPROG.cbl", file, 7);
    commit();
    const std::string f = std::to_string(file);
    struct Case {
        const char* name;
        TQZItem item;
        std::string kind, vnid, shown;
        std::vector<std::int32_t> icons;
    };
    const Case cases[] = {
        {"variable", TQZItem(file, 0, 0, 0, 0, 7, 3, 40, 1000), "Variable", f + ";7;3;40;1000", "B",
         {35}},
        {"line-of-code", TQZItem(file, 0, 0, 0, 0, 7, 3, 40, 0), "Line of Code", f + ";7;3;40", "",
         {0}},
        {"entry", TQZItem(file, 0, 0, 0, 0, 7, 3, 0, 0), "Entry", f + ";7;3", "MAIN", {29}},
        {"object-its-own-icon", TQZItem(file, 0, 0, 0, 0, 7, 0, 0, 0), "Object", f + ";7",
         "PAYPROG", {18}},
        {"package", TQZItem(file, 0, 0, 0, 70, 0, 0, 0, 0), "Package", f + ";70", "PAYPKG", {12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ItemProperties properties(*db, c.item);
        const viewer::ItemPropertiesView& v = properties.view();
        EXPECT_TRUE(v.supported);
        EXPECT_EQ(v.kind, c.kind);
        EXPECT_EQ(v.vnid, c.vnid);
        EXPECT_EQ(v.name, c.shown);
        EXPECT_EQ(v.icons, c.icons);
        // An index into icons, not an icon number; each of these kinds offers a single icon, so it
        // is 0.
        EXPECT_EQ(v.selectedIcon, 0);
        EXPECT_EQ(v.inFile, "/src/app/PAYPROG.cbl");
        // The negated chain holds only when all four are false: these kinds can be looked at but
        // not changed.
        EXPECT_FALSE(v.descriptionLink || v.nameEditable || v.iconEditable || v.canSave);
    }
    // A file alone, and a row that is not there: not supported.
    EXPECT_FALSE(ItemProperties(*db, TQZItem(file, 0, 0, 0, 0, 0, 0, 0, 0)).view().supported);
    // Object 99 does not exist in the file. For these kinds a missing row makes the item
    // unsupported, unlike a missing attribute row.
    EXPECT_FALSE(ItemProperties(*db, TQZItem(file, 0, 0, 0, 0, 99, 0, 0, 0)).view().supported);
    EXPECT_FALSE(ItemProperties(*db, TQZItem()).view().supported);
}

// Which icons are offered depends on the type: a system only its own, a computer 2 to 8, an
// application with icon 49 the three 9, 10 and 49.
TEST_F(ItemPropertiesTest, AttributesOfferTheirIcons) {
    const std::int32_t system = attribute(1, "SYS", 1, "http://wiki/sys");
    const std::int32_t host = attribute(2, "T@L1", 4);
    const std::int32_t fixed = attribute(3, "APP", 49);
    const std::int32_t odd = attribute(3, "APP2", 20);
    commit();
    const ItemProperties s(*db, TQZItem(0, system, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(s.view().kind, "System");
    // Attributes show a where text as their identifier instead of numbers joined by semicolons.
    EXPECT_EQ(s.view().vnid, "QZAttributeID = " + std::to_string(system));
    EXPECT_EQ(s.view().inFile, "http://wiki/sys");
    EXPECT_TRUE(s.view().descriptionLink && s.view().nameEditable && s.view().canSave);
    EXPECT_FALSE(s.view().iconEditable);
    EXPECT_EQ(s.view().icons, std::vector<std::int32_t>{1});

    const ItemProperties c(*db, computer(host));
    EXPECT_EQ(c.view().icons, (std::vector<std::int32_t>{2, 3, 4, 5, 6, 7, 8}));
    // The stored icon 4 is the third of the offered 2 to 8, so its index is 2.
    EXPECT_EQ(c.view().selectedIcon, 2);
    EXPECT_TRUE(c.view().nameEditable && c.view().iconEditable);

    // Icon 49: read only, with 9, 10 and 49 offered and 49 selected.
    const ItemProperties a(*db, TQZItem(0, 0, 0, fixed, 0, 0, 0, 0, 0));
    EXPECT_EQ(a.view().kind, "Application");
    EXPECT_EQ(a.view().icons, (std::vector<std::int32_t>{9, 10, 49}));
    EXPECT_EQ(a.view().selectedIcon, 2);
    EXPECT_FALSE(a.view().nameEditable || a.view().iconEditable || a.view().canSave);
    // The refusal comes from save itself and does not depend on a dialog that disables its button.
    EXPECT_THROW(ItemProperties(*db, TQZItem(0, 0, 0, fixed, 0, 0, 0, 0, 0)).save("NEW", 9),
                 platform::Exception);

    // A stored icon not offered selects none.
    EXPECT_EQ(ItemProperties(*db, TQZItem(0, 0, 0, odd, 0, 0, 0, 0, 0)).view().selectedIcon, -1);
    // A row that is not there: kind and identifiers, nothing else.
    const ItemProperties gone(*db, computer(999));
    // The kind comes from the item alone, so it is known even though no row 999 can be read.
    EXPECT_TRUE(gone.view().supported);
    EXPECT_EQ(gone.view().kind, "Computer");
    EXPECT_EQ(gone.view().name, "");
    EXPECT_FALSE(gone.view().canSave || gone.view().nameEditable);
}

// Of the five load rows only /a and /b have both type T and location L1. The others each miss in
// one way: another location, an empty location, another type.
TEST_F(ItemPropertiesTest, ARenamedComputerChangesExactlyTheLoadRowsOfItsOldName) {
    const std::int32_t host = attribute(2, "T@L1", 4);
    // Added directly after host, so the checks below reach it as host + 1.
    attribute(2, "T@L9", 4);
    load("/a", "SYS", "T", "L1", "APP");
    load("/b", "SYS", "T", "L1", "APP");
    load("/c", "SYS", "T", "L9", "APP");
    load("/d", "SYS", "T", "", "APP");
    load("/e", "SYS", "X", "L1", "APP");
    commit();
    ItemProperties properties(*db, computer(host));
    // The new name is split like the old one, which puts L2 into the location column of the
    // matching rows.
    properties.save("T@L2", 6);
    EXPECT_EQ(attributeRow(host), "T@L2 6");
    EXPECT_EQ(loads(), (Rows{"/a SYS T L2 APP", "/b SYS T L2 APP", "/c SYS T L9 APP",
                             "/d SYS T  APP", "/e SYS X L1 APP"}));
    // A second save in the same dialog goes from the name the first one wrote,
    // to the same row, though other windows committed and moved the cursor.
    db->SelectBegin(db->GetTable("QZATTRIBUTE"), "QZAttributeID = " + std::to_string(host + 1));
    // The search now has to use T@L2, the name written by the first save; T@L1 would find no load
    // row any more. The new name has no @, so the location of /a and /b becomes empty.
    properties.save("T", 6);
    EXPECT_EQ(properties.savedName(), "T");
    EXPECT_EQ(attributeRow(host), "T 6");
    // The cursor stood on this row just before the save, so a save that relied on the cursor would
    // have renamed it.
    EXPECT_EQ(attributeRow(host + 1), "T@L9 4");
    EXPECT_EQ(loads(), (Rows{"/a SYS T  APP", "/b SYS T  APP", "/c SYS T L9 APP",
                             "/d SYS T  APP", "/e SYS X L1 APP"}));
}

// Both the old and the new name hold a quote, which covers the search for the load rows as well as
// the values written.
TEST_F(ItemPropertiesTest, ASystemNameWithAQuoteIsFound) {
    const std::int32_t system = attribute(1, "O'NEIL", 1);
    const std::int32_t application = attribute(3, "APP", 9);
    load("/a", "O'NEIL", "T", "", "APP");
    load("/b", "SYS", "T", "", "APP");
    commit();
    ItemProperties(*db, TQZItem(0, system, 0, 0, 0, 0, 0, 0, 0)).save("D'ARCY", -1);
    EXPECT_EQ(attributeRow(system), "D'ARCY 1") << "no icon chosen keeps the stored one";
    // Both load rows name APP and change, while the system rename before it reached only /a.
    ItemProperties(*db, TQZItem(0, 0, 0, application, 0, 0, 0, 0, 0)).save("APP2", 10);
    EXPECT_EQ(attributeRow(application), "APP2 10");
    EXPECT_EQ(loads(), (Rows{"/a D'ARCY T  APP2", "/b SYS T  APP2"}));
}

// Three matching rows with the refused one among them, so that other rows may already be written
// when the error comes.
TEST_F(ItemPropertiesTest, ASaveThatFailsHalfWayLeavesEverythingAsItWas) {
    const std::int32_t host = attribute(2, "T@L1", 4);
    load("/a", "SYS", "T", "L1", "APP");
    load("/b", "SYS", "T", "L1", "APP");
    load("/c", "SYS", "T", "L1", "APP");
    commit();
    // The database refuses the change of one of the load rows.
    refuseLoadRowChange("/b");

    ItemProperties properties(*db, computer(host));
    EXPECT_THROW(properties.save("T@L2", 5), platform::Exception);
    // Still the old name, so a later save would search for the load rows that are really there.
    EXPECT_EQ(properties.savedName(), "T@L1");
    // The next commit (any refresh) keeps nothing of it.
    commit();
    EXPECT_EQ(attributeRow(host), "T@L1 4");
    EXPECT_EQ(loads(), (Rows{"/a SYS T L1 APP", "/b SYS T L1 APP", "/c SYS T L1 APP"}));
}

// The dialog object read its row before the deletion, so save has to notice by itself that the row
// is gone.
TEST_F(ItemPropertiesTest, ARowDeletedSinceTheDialogReadItIsReportedAndNothingWritten) {
    const std::int32_t host = attribute(2, "T@L1", 4);
    load("/a", "SYS", "T", "L1", "APP");
    commit();
    ItemProperties properties(*db, computer(host));
    db->Delete(db->GetTable("QZATTRIBUTE"), "QZAttributeID = " + std::to_string(host), false);
    commit();
    EXPECT_THROW(properties.save("T@L2", 5), platform::Exception);
    // The load row still has L1, so the missing attribute row stops the rename of the load rows
    // too.
    EXPECT_EQ(loads(), Rows{"/a SYS T L1 APP"});
}

} // namespace
