// The rules of the Source Databases dialog on a real store and store file: the
// type list, Save with its invariants, Delete, the browse result and Create.

#include "SettingsFixture.h"

#include <workbench/SourceDatabasesModel.h>

#include <filesystem>
#include <functional>

namespace {

using settingstest::Button;
using settingstest::Db;
using workbench::SourceDatabasesModel;
using Focus = SourceDatabasesModel::Focus;

// Drives the dialog's model without a window: a test fills an in-memory table, saves it to a file
// in the home folder, opens a model over it and then calls the model as the dialog's buttons
// would. start() has to come before the other helpers, because it creates the model and keeps the
// file's bytes that storeFileChanged() compares with later. The larger tests walk through tables
// of cases in one test body, so each pass builds a new table first. Results are judged by the
// dialog texts, the returned done flag and focus, the rows in memory and the rows read back from
// the file.
const std::vector<std::string> kThisSystem = {"LangDef_Natural", "OLEucDB"};

// The order of the classes decides the order of the types. OLEucDB gives two, Access before OLEuc,
// the other database classes give one each, and language classes give none. So FireBirdDB followed
// by OLEucDB gives FireBird, Access, OLEuc, while the reverse gives Access, OLEuc, FireBird. The
// order matters beyond display, since add() takes the first type for a new row.
TEST(DatabaseTypeListTest, TypesComeFromTheFunctionClassesInOrder) {
    struct Case {
        std::vector<std::string> classes;
        std::vector<std::string> types;
    };
    const Case cases[] = {
        {{"OLEucDB"}, {"Access", "OLEuc"}},
        {{"LangDef_Java", "OLEucDB", "LangDef_Natural"}, {"Access", "OLEuc"}},
        {{"FireBirdDB", "OLEucDB"}, {"FireBird", "Access", "OLEuc"}},
        {{"OLEucDB", "FireBirdDB"}, {"Access", "OLEuc", "FireBird"}},
        {{"MultiDB", "FireBirdDB", "OLEucDB"}, {"Multi", "FireBird", "Access", "OLEuc"}},
        {{"InMemoryDB"}, {"InMemory"}},
        {{"LangDef_Java"}, {}},
    };
    for (const Case& c : cases) {
        // The cases have no title, so a failure is identified by its list of classes.
        SCOPED_TRACE(::testing::PrintToString(c.classes));
        EXPECT_EQ(workbench::databaseTypeList(c.classes), c.types);
    }
}

// A type that is not known, or is written in other letter case, gives an empty view and no error.
// InMemory gives the same empty view although it is a real type, so an empty label does not mean
// that the type is wrong.
TEST(DatabaseTypeListTest, EachTypeShowsItsLabelButtonsAndTip) {
    struct Case {
        const char* type;
        const char* label;
        // True for the two types whose database is a file. Only these have a caption for the
        // Create button; for the others it must be empty.
        bool buttons;
        const char* create;
        const char* tip;
    };
    const Case cases[] = {
        {"FireBird", "Database file:", true, "Create FB File",
         "FireBird is Case-sensitive, works well up to 1 GB filesize"},
        {"Access", "Database file:", true, "Create MDB File",
         "Access is NOT Case-sensitive, works well up to 1,5 GB filesize"},
        {"OLE", "Connection string:", false, "",
         "Case-sensitive with any database through OLEDB-driver"},
        {"OLEuc", "Connection string:", false, "",
         "High speed NOT Case-sensitive with any database through OLEDB-driver"},
        {"Multi", "Source DataBase Names (semicolon separated):", false, "",
         "All entered databases will be treated as one and the same"},
        {"InMemory", "", false, "", ""},
        {"oleuc", "", false, "", ""}, // compared exactly
        {"", "", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        workbench::DatabaseTypeView view = workbench::databaseTypeView(c.type);
        EXPECT_EQ(view.connectionLabel, c.label);
        EXPECT_EQ(view.fileButtons, c.buttons);
        EXPECT_EQ(view.createCaption, c.create);
        EXPECT_EQ(view.tip, c.tip);
    }
}

// The model works directly on the fixture's store, so a test can move to a row with store.locate()
// and then call the model for that row. The model is declared after the store and is therefore
// destroyed before it.
class SourceDatabasesModelTest : public settingstest::SettingsTest {
protected:
    // A store of these rows, saved to its file, and a model over it.
    SourceDatabasesModel& start(const std::vector<Db>& rows,
                                const std::vector<std::string>& classes = kThisSystem) {
        settingstest::fill(store, rows);
        store.saveToFile(home.file("QZLIB0110.bin"));
        // Read before the model exists, so that anything the model writes, even during open(),
        // counts as a change.
        savedBefore = read("QZLIB0110.bin");
        model = std::make_unique<SourceDatabasesModel>(store, classes, folder());
        model->open();
        return *model;
    }
    // Compares the whole contents, so a file rewritten with the same bytes counts as unchanged.
    bool storeFileChanged() const { return read("QZLIB0110.bin") != savedBefore; }
    // Writes all four fields of the current row. After add() they go into the pending new row;
    // after store.locate() they turn the row found into a pending edit, which save() then accepts
    // or refuses.
    void set(const Db& values) {
        model->setValue("QZ_DBNAME", values.name);
        model->setValue("QZ_DBTYPE", values.type);
        model->setValue("QZ_DBCONNSTRING", values.connection);
        model->setValue("QZ_DBDEFAULT", values.isDefault);
    }

    // The loops assign a new table to this same object, so a model from the pass before still
    // refers to a live object until start() replaces it.
    platform::MemoryTable store = settingstest::designedDatabases();
    std::unique_ptr<SourceDatabasesModel> model;
    std::string savedBefore;
};

// The default row of the pair. The expected row lists in this file are in name order, which puts
// Main before Other.
const Db kMain{"Main", "OLEuc", "Provider=SQLite;Data Source=main.db", true};
const Db kOther{"Other", "OLEuc", "Provider=SQLite;Data Source=other.db", false};

// The type is Access because kThisSystem contains OLEucDB, whose first type is Access. The new row
// does not claim to be the default, so adding it leaves Main's flag alone, and cancel() removes it
// completely.
TEST_F(SourceDatabasesModelTest, AddStartsAnUnnamedRowOfTheFirstType) {
    start({kMain});
    model->add();
    EXPECT_EQ(store.state(), platform::MemoryTable::State::Append);
    EXPECT_EQ(model->text("QZ_DBNAME"), "UnNamed");
    EXPECT_EQ(model->text("QZ_DBTYPE"), "Access");
    EXPECT_EQ(model->text("QZ_DBCONNSTRING"), "");
    EXPECT_FALSE(store.fieldValue("QZ_DBDEFAULT").toBool());
    model->cancel();
    EXPECT_TRUE(model->browsing());
    EXPECT_EQ(settingstest::rowsOf(store), std::vector<Db>{kMain});
}

// Each case makes one change to the rows in `before` and saves once. The rules kept are: a name
// that is neither empty, the default one nor taken, a type, no template file as database, one
// default row and at most one InMemory row.
TEST_F(SourceDatabasesModelTest, SaveRefusesOrKeepsTheInvariants) {
    struct Case {
        const char* title;
        std::vector<Db> before;
        const char* edit; // the row changed; nullptr: a new row
        // A function, because the paths of the template files depend on the home folder, which is
        // known only when the test runs.
        std::function<Db(const std::string& folder)> values;
        std::vector<std::string> classes;
        // All dialogs in the order shown; an empty list means that the save must be silent.
        std::vector<std::string> messages;
        Focus focus;
        // Stands for two things that must agree: the done flag of the result and a changed store
        // file.
        bool saved;
        // Not simply the opposite of `saved`: when InMemory is the only type there is, a second
        // InMemory row is refused and the edit is ended as well, because no other type could be
        // chosen.
        bool stillEditing;
        // The rows in name order, after an edit that is still pending has been cancelled.
        std::vector<Db> after;
    };
    // Sorts before Main, so the row added last is expected first.
    const Db fresh{"Fresh", "OLEuc", "Provider=SQLite;Data Source=fresh.db", false};
    const std::vector<Db> both = {kMain, kOther};
    // Wraps a fixed row for the cases whose values do not depend on the folder. The row is
    // captured by copy, because the parameter is gone when the case runs.
    auto is = [](Db db) { return [db](const std::string&) { return db; }; };
    const Case cases[] = {
        {"unnamed",
         both,
         nullptr,
         is({"UnNamed", "OLEuc", "x", false}),
         kThisSystem,
         {"The default Name 'UnNamed' is not valid, change the Name."},
         Focus::Name,
         false,
         true,
         both},
        {"empty name",
         both,
         nullptr,
         is({"", "OLEuc", "x", false}),
         kThisSystem,
         {"Name for the database is missing, enter a Name."},
         Focus::Name,
         false,
         true,
         both},
        {"empty type",
         both,
         nullptr,
         is({"New", "", "x", false}),
         kThisSystem,
         {"Type for the database is missing, choose a Type."},
         Focus::Type,
         false,
         true,
         both},
        {"duplicate name",
         both,
         nullptr,
         is({"Main", "OLEuc", "x", false}),
         kThisSystem,
         {"Another database already has this Name, change the given Name."},
         Focus::Name,
         false,
         true,
         both},
        {"renamed onto another",
         both,
         "Other",
         is({"Main", "OLEuc", "x", false}),
         kThisSystem,
         {"Another database already has this Name, change the given Name."},
         Focus::Name,
         false,
         true,
         both},
        {"FireBird template",
         both,
         nullptr,
         [](const std::string& f) {
             // The row has the type OLEuc, so the refusal must come from the connection string and
             // not from the chosen type. The name is appended without a separator, so the folder
             // text has to end with one.
             return Db{"New", "OLEuc", f + "VN_Empty22.fb", false};
         },
         kThisSystem,
         {"This file is your FireBird template empty database\r"
          "Make a copy of this file to create new Databases"},
         Focus::ConnectionString,
         false,
         true,
         both},
        {"Access template",
         both,
         nullptr,
         [](const std::string& f) {
             // Again under the type OLEuc: the message says Access because of the file named, not
             // because of the row's type.
             return Db{"New", "OLEuc", f + "VN_Empty22.mdb", false};
         },
         kThisSystem,
         {"This file is your Access template empty database\r"
          "Make a copy of this file to create new Databases"},
         Focus::ConnectionString,
         false,
         true,
         both},
        {"too long a connection string",
         both,
         nullptr,
         is({"New", "OLEuc", std::string(256, 'x'), false}),
         kThisSystem,
         {"Table 'CDS_DATABASES': Field 'QZ_DBCONNSTRING' holds 256 characters, more than its "
          "width of 255"},
         Focus::None,
         false,
         true,
         both},
        {"a new row",
         both,
         nullptr,
         is(fresh),
         kThisSystem,
         {},
         Focus::None,
         true,
         false,
         {fresh, kMain, kOther}},
        {"handing over the default",
         both,
         "Other",
         is({"Other", "OLEuc", "Provider=SQLite;Data Source=other.db", true}),
         kThisSystem,
         {},
         Focus::None,
         true,
         false,
         {{"Main", "OLEuc", "Provider=SQLite;Data Source=main.db", false},
          {"Other", "OLEuc", "Provider=SQLite;Data Source=other.db", true}}},
        {"the default taken away",
         {kOther, {"Zed", "OLEuc", "z", true}},
         "Zed",
         is({"Zed", "OLEuc", "z", false}),
         kThisSystem,
         {"One database must be default, \r'Other' has been set to Default database"},
         Focus::None,
         true,
         false,
         {{"Other", "OLEuc", "Provider=SQLite;Data Source=other.db", true},
          {"Zed", "OLEuc", "z", false}}},
        {"a second InMemory with one type",
         {{"Mem", "InMemory", "", true}},
         nullptr,
         is({"Mem2", "InMemory", "", false}),
         {"InMemoryDB"},
         {"Only one instance of InMemory database allowed."},
         Focus::None,
         false,
         false,
         {{"Mem", "InMemory", "", true}}},
        {"a second InMemory with more types",
         {{"Mem", "InMemory", "", true}},
         nullptr,
         is({"Mem2", "InMemory", "", false}),
         {"OLEucDB", "InMemoryDB"},
         {"Only one instance of InMemory database allowed, choose another Type."},
         Focus::Type,
         false,
         true,
         // Refused before it is posted: Cancel leaves no second InMemory behind.
         {{"Mem", "InMemory", "", true}}},
        {"another row turned into a second InMemory",
         {{"Mem", "InMemory", "", true}, {"Other", "OLEuc", "o", false}},
         "Other",
         is({"Other", "InMemory", "", false}),
         {"OLEucDB", "InMemoryDB"},
         {"Only one instance of InMemory database allowed, choose another Type."},
         Focus::Type,
         false,
         true,
         {{"Mem", "InMemory", "", true}, {"Other", "OLEuc", "o", false}}},
        {"the InMemory row itself edited",
         {{"Mem", "InMemory", "", true}, {"Other", "OLEuc", "o", false}},
         "Mem",
         is({"Memory", "InMemory", "", true}),
         {"OLEucDB", "InMemoryDB"},
         {},
         Focus::None,
         true,
         false,
         {{"Memory", "InMemory", "", true}, {"Other", "OLEuc", "o", false}}},
        {"the one InMemory",
         both,
         nullptr,
         is({"Mem", "InMemory", "", false}),
         {"OLEucDB", "InMemoryDB"},
         {},
         Focus::None,
         true,
         false,
         {kMain, {"Mem", "InMemory", "", false}, kOther}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The dialog texts are compared in full and the rows as a whole, so nothing from the
        // previous case may remain in the table or in the record of dialogs.
        store.close();
        store = settingstest::designedDatabases();
        dialogs.clear();
        start(c.before, c.classes);
        // Both branches leave the store on the row that set() fills next. The locate has to
        // succeed, otherwise the values would go into whatever row happens to be current.
        if (c.edit == nullptr)
            model->add();
        else
            ASSERT_TRUE(store.locate("QZ_DBNAME", platform::Variant(std::string(c.edit))));
        set(c.values(folder()));
        SourceDatabasesModel::Result result = model->save();
        // A message does not always mean a refusal. In the case "the default taken away", Zed
        // gives up the flag, Other receives it and is named in the message, and the save still
        // counts as done.
        EXPECT_EQ(dialogs.texts(), c.messages);
        EXPECT_EQ(result.done, c.saved);
        EXPECT_EQ(result.focus, c.focus);
        // A refused save must leave the file as it was. A successful one must change it, so a case
        // marked as saved needs values that differ from `before`.
        EXPECT_EQ(storeFileChanged(), c.saved);
        EXPECT_EQ(!model->browsing(), c.stillEditing);
        // There are three outcomes: saved, where the model must stand on the saved row; refused
        // with the edit still open; and refused with the edit ended, where the current row is not
        // checked.
        if (model->browsing()) {
            if (c.saved) {
                EXPECT_EQ(model->text("QZ_DBNAME"), c.values(folder()).name); // the saved row
            }
        } else {
            // Uncovers the posted rows. A row that had been posted before the refusal would
            // survive this cancel and show up in the next comparison.
            store.cancel();
        }
        EXPECT_EQ(settingstest::rowsOf(store), c.after);
        if (c.saved) {
            // Changed bytes alone do not show what was written, for instance that both rows have
            // their new flags when the default is handed over.
            EXPECT_EQ(settingstest::storedRows(home.file("QZLIB0110.bin")), c.after);
        }
    }
}

TEST_F(SourceDatabasesModelTest, TheStoreFileIsTheOwnersAlone) {
    start({kMain});
    // Opens the file to everybody first, so the final check cannot pass merely because of the mode
    // the file was created with. save() itself has to reduce it to reading and writing by the
    // owner.
    std::filesystem::permissions(home.file("QZLIB0110.bin"), std::filesystem::perms::all);
    model->add();
    model->setValue("QZ_DBNAME", std::string("New"));
    ASSERT_TRUE(model->save().done);
    EXPECT_EQ(permissions("QZLIB0110.bin"),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// remove() acts on the row the store stands on. With a single row it refuses without a question;
// otherwise it asks, and Yes writes the store file. When the default row goes, the first remaining
// row becomes the default: deleting B from A, B, C gives the flag to A.
TEST_F(SourceDatabasesModelTest, DeleteAsksKeepsOneRowAndOneDefault) {
    struct Case {
        const char* title;
        std::vector<Db> before;
        const char* current;
        // Empty where a notice is expected and no question.
        std::vector<Button> answers;
        std::vector<std::string> messages;
        bool deleted;
        std::vector<Db> after;
        // Deleting A moves on to B, the next row, and deleting C, the last one, moves back to B.
        // Deleting the default B ends on A, which took over the flag, and not on the following C.
        const char* currentAfter;
    };
    // The default is in the middle, so it has a neighbour on each side and the test can tell which
    // of them takes over.
    const Db a{"A", "OLEuc", "a", false};
    const Db b{"B", "OLEuc", "b", true};
    const Db c{"C", "OLEuc", "c", false};
    const Case cases[] = {
        {"the only row",
         {b},
         "B",
         {},
         {"At least one Database need to exist, delete not allowed."},
         false,
         {b},
         "B"},
        {"answered No",
         {a, b, c},
         "C",
         {Button::No},
         {"Delete the source database 'C'?"},
         false,
         {a, b, c},
         "C"},
        {"a plain row",
         {a, b, c},
         "A",
         {Button::Yes},
         {"Delete the source database 'A'?"},
         true,
         {b, c},
         "B"},
        {"the default row",
         {a, b, c},
         "B",
         {Button::Yes},
         {"Delete the source database 'B'?"},
         true,
         {{"A", "OLEuc", "a", true}, c},
         "A"},
        {"the last row",
         {a, b, c},
         "C",
         {Button::Yes},
         {"Delete the source database 'C'?"},
         true,
         {a, b},
         "B"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        store.close();
        store = settingstest::designedDatabases();
        dialogs.clear();
        start(k.before);
        ASSERT_TRUE(store.locate("QZ_DBNAME", platform::Variant(std::string(k.current))));
        // The answers must be waiting before remove() is called, because the question is asked
        // inside that call.
        for (Button answer : k.answers)
            dialogs.script({answer});
        EXPECT_EQ(model->remove(), k.deleted);
        EXPECT_EQ(dialogs.texts(), k.messages);
        EXPECT_EQ(settingstest::rowsOf(store), k.after);
        EXPECT_EQ(model->text("QZ_DBNAME"), k.currentAfter);
        // Neither the refusal for the only row nor the answer No may touch the file.
        EXPECT_EQ(storeFileChanged(), k.deleted);
        if (k.deleted) {
            EXPECT_EQ(settingstest::storedRows(home.file("QZLIB0110.bin")), k.after);
        }
    }
}

// The type of the row decides what becomes of the path: Access wraps it in a connection string,
// FireBird stores it as it is, and OLEuc, which has no file buttons, refuses it. The extension
// plays no part, as FireBird takes an .mdb path here.
TEST_F(SourceDatabasesModelTest, AChosenFileFillsTheConnectionStringByType) {
    struct Case {
        std::vector<std::string> classes;
        const char* type;
        bool taken;
        std::string connection;
    };
    const Case cases[] = {
        {kThisSystem, "Access", true,
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/x.mdb;Persist Security Info=False"},
        {{"FireBirdDB"}, "FireBird", true, "/data/x.mdb"},
        {kThisSystem, "OLEuc", false, "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        store.close();
        store = settingstest::designedDatabases();
        start({{"Main", c.type, "kept", true}}, c.classes);
        EXPECT_EQ(model->fileChosen("/data/x.mdb"), c.taken);
        EXPECT_EQ(model->text("QZ_DBCONNSTRING"), c.connection);
        // A file that is taken puts the row into edit, still to be saved or cancelled; a refused
        // one leaves the row browsed.
        EXPECT_EQ(model->browsing(), !c.taken);
        model->cancel();
    }
}

// create() copies the template for the row's type to VNDataBases under the row's name and enters
// the connection string. The row itself stays pending until save().
TEST_F(SourceDatabasesModelTest, CreateCopiesTheTemplateWithoutOverwriting) {
    home.write("VN_Empty22.mdb", "empty access template");
    start({kMain});
    model->add();
    model->setValue("QZ_DBNAME", std::string("Sales"));
    // Makes sure that create() has to make the folder itself.
    ASSERT_FALSE(std::filesystem::exists(home.file("VNDataBases")));
    SourceDatabasesModel::Result created = model->create();
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_TRUE(created.done);
    // A focus is also given on success, so it must not be read as a sign of an error.
    EXPECT_EQ(created.focus, Focus::ConnectionString);
    const std::string target = home.file("VNDataBases/Sales.mdb");
    EXPECT_EQ(read("VNDataBases/Sales.mdb"), "empty access template");
    EXPECT_EQ(model->text("QZ_DBCONNSTRING"), workbench::accessConnectionString(target));
    // Posts the row, so that the second half can find it by name and call create() for a name
    // whose file exists.
    ASSERT_TRUE(model->save().done);

    // A second Create for the name keeps the file the first one made and the row as it is.
    home.write("VNDataBases/Sales.mdb", "loaded since");
    ASSERT_TRUE(store.locate("QZ_DBNAME", platform::Variant(std::string("Sales"))));
    // A recognisable value: if the refused create() filled in the connection string all the same,
    // this text would be gone.
    model->setValue("QZ_DBCONNSTRING", std::string("typed by hand"));
    EXPECT_FALSE(model->create().done);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"DBFile already exist"});
    EXPECT_EQ(read("VNDataBases/Sales.mdb"), "loaded since");
    EXPECT_EQ(model->text("QZ_DBCONNSTRING"), "typed by hand");
}

// Whatever the reason, a refusal shows exactly one message, keeps the old connection string and
// leaves no database file. Each case has its own home folder, table and model, so templates or
// folders of one case cannot help another.
TEST_F(SourceDatabasesModelTest, CreateRefusesAndReportsWhatStopsIt) {
    struct Case {
        const char* title;
        std::vector<std::string> classes;
        const char* type;
        const char* name;
        // Puts into the new home folder what the case needs, before the model is built.
        std::function<void(const testsupport::TempFolder&)> prepare;
        // The message, or its start, for the program folder.
        std::function<std::string(const std::string&)> message;
        Focus focus;
    };
    auto none = [](const testsupport::TempFolder&) {};
    // Both templates are present, so only the name can stop the cases that use this.
    auto templates = [](const testsupport::TempFolder& home) {
        home.write("VN_Empty22.mdb", "mdb");
        home.write("VN_Empty22.fb", "fb");
    };
    auto text = [](std::string t) { return [t](const std::string&) { return t; }; };
    const Case cases[] = {
        {"unnamed", kThisSystem, "Access", "UnNamed", templates,
         text("The default Name 'UnNamed' is not valid, change the Name."), Focus::Name},
        {"no Access template", kThisSystem, "Access", "Sales", none,
         [](const std::string& f) {
             return "The template DBFile VN_Empty22.mdb is missing in " + f;
         },
         Focus::None},
        {"no FireBird template",
         {"FireBirdDB"},
         "FireBird",
         "Sales",
         none,
         [](const std::string& f) {
             return "The template DBFile VN_Empty22.fb is missing in " + f;
         },
         Focus::None},
        {"a name leading out of the folder", kThisSystem, "Access", "../Sales", templates,
         text("The Name '../Sales' cannot be used as a file name, change the Name."), Focus::Name},
        {"a name that is a path", kThisSystem, "Access", "/tmp/Sales", templates,
         text("The Name '/tmp/Sales' cannot be used as a file name, change the Name."),
         Focus::Name},
        {"no folder can be made", kThisSystem, "Access", "Sales",
         [](const testsupport::TempFolder& home) {
             home.write("VN_Empty22.mdb", "mdb");
             // A plain file with the folder's name makes it impossible to create the folder.
             home.write("VNDataBases", "a file where the folder belongs");
         },
         [](const std::string& f) { return "Cannot create the folder " + f + "VNDataBases: "; },
         Focus::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Declared before the environment guard and the model, so the folder outlives both.
        testsupport::TempFolder other;
        testsupport::ScopedEnv useOther("VELTRANE_HOME", other.path());
        c.prepare(other);
        platform::MemoryTable table = settingstest::designedDatabases();
        settingstest::fill(table, {{"Main", c.type, "kept", true}});
        SourceDatabasesModel refusing(table, c.classes, other.path() + "/");
        refusing.open();
        refusing.setValue("QZ_DBNAME", std::string(c.name));
        // Cleared directly before the call, so the single text expected below comes from create().
        dialogs.clear();
        SourceDatabasesModel::Result result = refusing.create();
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.focus, c.focus);
        // An assertion that ends the test, because the next check reads the first element.
        ASSERT_EQ(dialogs.texts().size(), 1u);
        // Only the start is compared: the message about the folder goes on after its colon with a
        // reason the case does not spell out.
        EXPECT_TRUE(dialogs.texts()[0].starts_with(c.message(other.path() + "/")))
            << dialogs.texts()[0];
        EXPECT_EQ(refusing.text("QZ_DBCONNSTRING"), "kept");
        // Seen from VNDataBases, '../Sales' would end up in the home folder itself, and an
        // absolute name could replace the folder altogether when paths are joined. These two
        // places must stay empty.
        EXPECT_FALSE(std::filesystem::exists(other.path() + "/Sales.mdb"));
        EXPECT_FALSE(std::filesystem::exists("/tmp/Sales.mdb"));
        // The folder may not exist, or may be the plain file of the last case. If it was made, it
        // must not contain even a partial copy.
        if (std::filesystem::is_directory(other.file("VNDataBases"))) {
            EXPECT_TRUE(std::filesystem::is_empty(other.file("VNDataBases")));
        }
    }
}

TEST_F(SourceDatabasesModelTest, CreateForFireBirdSetsThePath) {
    home.write("VN_Empty22.fb", "fb template");
    start({{"Main", "FireBird", "", true}}, {"FireBirdDB", "OLEucDB"});
    ASSERT_EQ(model->types(), (std::vector<std::string>{"FireBird", "Access", "OLEuc"}));
    EXPECT_TRUE(model->create().done);
    EXPECT_EQ(model->text("QZ_DBCONNSTRING"), home.file("VNDataBases/Main.fb"));
    EXPECT_EQ(read("VNDataBases/Main.fb"), "fb template");
}

// No keeps the window's edit as it was. Yes drops the edit and closes the store without writing
// the file.
TEST_F(SourceDatabasesModelTest, ClosingWithAnEditPendingAsks) {
    start({kMain, kOther});
    model->setValue("QZ_DBCONNSTRING", std::string("changed"));
    dialogs.script({Button::No});
    EXPECT_FALSE(model->closeQuery());
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"Unsaved changes will be lost. Close anyway?"});
    EXPECT_EQ(dialogs.transcript().front().request.kind, platform::DialogKind::Warning);
    EXPECT_EQ(model->text("QZ_DBCONNSTRING"), "changed");
    // The first answer has been used up, and the second closeQuery() asks again because the edit
    // is still pending.
    dialogs.script({Button::Yes});
    EXPECT_TRUE(model->closeQuery());
    EXPECT_FALSE(store.isOpen());
    // The rows can still be read after closing, and they show the values from before the edit.
    EXPECT_EQ(settingstest::rowsOf(store), (std::vector<Db>{kMain, kOther}));
    EXPECT_FALSE(storeFileChanged());
}

} // namespace
