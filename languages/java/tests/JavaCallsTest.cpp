// Java calls that the compiler binds and the resolution must reach: small
// classes loaded through the engine into a SQLite source database, and the
// dependency rows written from one of their files, each with the word it comes
// from and the object and entry it leads to.

#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>

#include <platform/Text.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The rows from File, a line each: statement/word, the word, the target's file,
// object and entry name, the dependency type.
std::string rowsFrom(testsupport::SourceLoad& load, const std::string& file) {
    // The joins to the word, the file and the object are inner, so a dependency appears here only
    // when the word it starts from and the object it leads to are in the database. The entry is a
    // left join: a row that leads to a class but to no method stays, with an empty entry name. The
    // file is matched by its name without its folder. In the expected texts tabs part the columns
    // and a newline ends each row, also the last, and an empty string stands for no rows.
    return testsupport::query(
        load.db(),
        "SELECT d.QZFromStatementID || '/' || d.QZFromWordID, w.QZWord, t.QZFileName, "
        "o.QZObjectName, COALESCE(e.QZEntryName, ''), d.QZDependencyType FROM QZDEPENDENCIES d "
        "JOIN QZFILE f ON f.QZFileID = d.QZFromFileID "
        "JOIN QZFILE t ON t.QZFileID = d.QZFileID "
        "JOIN QZWORD w ON w.QZFileID = d.QZFromFileID AND w.QZObjectID = d.QZFromObjectID AND "
        "w.QZEntryID = d.QZFromEntryID AND w.QZStatementID = d.QZFromStatementID AND "
        "w.QZWordID = d.QZFromWordID "
        "JOIN QZOBJECT o ON o.QZFileID = d.QZFileID AND o.QZObjectID = d.QZObjectID "
        "LEFT JOIN QZENTRY e ON e.QZFileID = d.QZFileID AND e.QZObjectID = d.QZObjectID AND "
        "e.QZEntryID = d.QZEntryID "
        "WHERE f.QZFileName = '" +
            file +
            "' ORDER BY d.QZFromStatementID, d.QZFromWordID, d.QZFileID, d.QZObjectID, "
            "d.QZEntryID");
}

// Each call builds a new load with the same engine library and language definition, so a test, or
// one round of a loop in a test, starts without the sources of another. The caller owns the load
// and must write its files before it calls load().
std::unique_ptr<testsupport::SourceLoad> javaLoad() {
    return std::make_unique<testsupport::SourceLoad>(std::vector<std::string>{"QZLIB0370.so"},
                                                     std::vector<std::string>{"LangDef_Java"});
}

// A source file of package q that declares one class with these members.
std::string javaClass(const std::string& header, const std::string& members) {
    // The package takes row 1 and the class header row 2, so the members start on row 3. The
    // expected positions rest on this: a row counts 1000 in the statement number and a word 1000
    // in the word number, with brackets, dots and operators counted as words. A call that opens
    // row 4 is 4000/1000. The members must end in a newline, since the closing brace follows them
    // directly. The header may also carry type parameters, a base class and interfaces.
    return "package q;\npublic class " + header + " {\n" + members + "}\n";
}

// A class with a nested Item of its own around the rows of a method body.
std::string shopWith(const std::string& body) {
    // The nested Item takes rows 3 to 6 and the header of fill() row 7, so the body starts on row
    // 8, at statement 8000. A row added before the body would shift the positions in the tests
    // that use it. Item is there to be the wrong answer for a name that is qualified from outside.
    return javaClass("Shop", "    static class Item {\n"
                             "        Item() {\n"
                             "        }\n"
                             "    }\n"
                             "    Object fill() {\n" +
                                 body + "    }\n");
}

// Both Depot and Shop nest a class Item with a constructor, so the simple name alone does not
// decide. The calls stand inside Shop, where its own Item is the nearer one, and the qualifier has
// to win over that.
TEST(JavaCallsTest, AQualifiedNestedClassConstructedIsTheQualifiersOwn) {
    auto load = javaLoad();
    load->write("q/Depot.java", javaClass("Depot", "    public static class Item {\n"
                                                   "        public Item(String name, int count) {\n"
                                                   "        }\n"
                                                   "    }\n"));
    // In the first row the words are Object, a, =, new, Depot, the dot and Item, which makes Depot
    // word 5 and Item word 7. After "return new" they are words 3 and 5. The second call runs on
    // into row 10, so the third one is statement 11000, and its empty class body must not hide the
    // constructor call before it.
    load->write("q/Shop.java", shopWith("        Object a = new Depot.Item(\"a\", 2);\n"
                                        "        Object b = new Depot.Item(\"b\",\n"
                                        "            3);\n"
                                        "        return new Depot.Item(\"c\", 4) { };\n"));
    load->load();
    // The qualifier leads to its class, the constructor to the nested class's
    // constructor, also with its arguments over two rows; nothing leads to
    // Shop's own Item.
    EXPECT_EQ(rowsFrom(*load, "Shop.java"),
              "8000/5000\tDEPOT\tDepot.java\tDEPOT\t\t100003\n"
              "8000/7000\tITEM\tDepot.java\tDEPOT.ITEM\tITEM\t100002\n"
              "9000/5000\tDEPOT\tDepot.java\tDEPOT\t\t100003\n"
              "9000/7000\tITEM\tDepot.java\tDEPOT.ITEM\tITEM\t100002\n"
              "11000/3000\tDEPOT\tDepot.java\tDEPOT\t\t100003\n"
              "11000/5000\tITEM\tDepot.java\tDEPOT.ITEM\tITEM\t100002\n");
}

// The qualifier is a package here and no class, so it gets no row of its own: the one row starts
// at Item, word 5 after return, new, q and the dot. It must lead to the top-level Item in
// Item.java, although Shop nests a class of the same name.
TEST(JavaCallsTest, APackageQualifiedClassConstructedIsATopLevelOne) {
    auto load = javaLoad();
    load->write("q/Item.java", javaClass("Item", "    public Item() {\n"
                                                 "    }\n"));
    load->write("q/Shop.java", shopWith("        return new q.Item();\n"));
    load->load();
    EXPECT_EQ(rowsFrom(*load, "Shop.java"), "8000/5000\tITEM\tItem.java\tITEM\tITEM\t100002\n");
}

// The objects of the load: name, icon and the object each is nested in.
std::string objects(testsupport::SourceLoad& load) {
    // A nested class is named after the class directly around it and itself, so Node within Stack
    // within Queue is STACK.NODE and not QUEUE.STACK.NODE. The third column holds that nearest
    // class by its simple name, and a single blank for a top-level class. The order goes by file
    // number, which in the expected rows follows the file names: HANDLES comes before QUEUE
    // although Queue.java is written first.
    return testsupport::query(load.db(), "SELECT QZObjectName, QZIcon, QZSubObjectParentName "
                                         "FROM QZOBJECT ORDER BY QZFileID, QZObjectID");
}

// The initializer sits two classes deep and holds a try and a catch block, so several closing
// braces follow one another. If one of them were taken for the end of a class too early, WaitQueue
// and LifoWaitQueue would be listed under another parent than Queue. WaitQueue also opens and
// closes on one row, which must leave the class after it at the same depth.
TEST(JavaCallsTest, AStaticInitializerIsABlockThatEndsNoClass) {
    auto load = javaLoad();
    load->write("q/Queue.java",
                javaClass("Queue",
                          "    static final class Stack {\n"
                          "        static final class Node {\n"
                          "            Node next;\n"
                          "            static {\n"
                          "                try {\n"
                          "                    Lookup l = Handles.lookup();\n"
                          "                    l.find(Node.class);\n"
                          "                } catch (Exception e) {\n"
                          "                    throw new Error(e);\n"
                          "                }\n"
                          "            }\n"
                          "        }\n"
                          "    }\n"
                          "    @SuppressWarnings(\"serial\")\n"
                          "    static class WaitQueue implements java.io.Serializable { }\n"
                          "    static class LifoWaitQueue extends WaitQueue {\n"
                          "    }\n"));
    // Handles.lookup() gives the local l its value, but the call l.find() is resolved through the
    // declared type Lookup. On row 9 the words are l, the dot, find, the bracket and Node, so the
    // class literal Node.class is word 5 and leads to STACK.NODE without an entry. Error has no
    // source in this load and so leaves no row.
    load->write("q/Handles.java", javaClass("Handles", "    static Lookup lookup() {\n"
                                                       "        return null;\n"
                                                       "    }\n"));
    load->write("q/Lookup.java", javaClass("Lookup", "    void find(Object c) {\n"
                                                     "    }\n"));
    load->load();
    // Every class after the initializer stays nested where it stands.
    EXPECT_EQ(objects(*load), "HANDLES\t18\t \n"
                              "LOOKUP\t18\t \n"
                              "QUEUE\t18\t \n"
                              "QUEUE.STACK\t50\tQUEUE\n"
                              "STACK.NODE\t50\tSTACK\n"
                              "QUEUE.WAITQUEUE\t50\tQUEUE\n"
                              "QUEUE.LIFOWAITQUEUE\t50\tQUEUE\n");
    // The initializer's calls are code, through its local of its declared type.
    EXPECT_EQ(rowsFrom(*load, "Queue.java"),
              "8000/4000\tHANDLES\tHandles.java\tHANDLES\t\t100003\n"
              "8000/6000\tLOOKUP\tHandles.java\tHANDLES\tLOOKUP\t100002\n"
              "9000/1000\tL\tLookup.java\tLOOKUP\t\t100003\n"
              "9000/3000\tFIND\tLookup.java\tLOOKUP\tFIND\t100002\n"
              "9000/5000\tNODE\tQueue.java\tSTACK.NODE\t\t100003\n");
}

// In await() the single call ends both the while and the if around it, and in run() the closing
// brace of the while ends the if as well. If one of these levels stayed open, the brace meant for
// the method would be used up on it, and the method or class that follows would be placed inside
// the one before.
TEST(JavaCallsTest, AStatementEndsEveryBracelessStatementItIsTheOnlyOneOf) {
    auto load = javaLoad();
    load->write("q/Task.java", javaClass("Task", "    int state;\n"
                                                 "    void await(int s) {\n"
                                                 "        if (s == 1)\n"
                                                 "            while (state == 1)\n"
                                                 "                Thread.yield();\n"
                                                 "    }\n"
                                                 "    void run(int s) {\n"
                                                 "        if (s == 1)\n"
                                                 "            while (state == 1) {\n"
                                                 "                state = 2;\n"
                                                 "            }\n"
                                                 "    }\n"
                                                 "    static final class WaitNode {\n"
                                                 "    }\n"));
    load->load();
    // WaitNode comes after both methods, so its parent TASK shows that the two bodies were closed
    // at the right brace.
    EXPECT_EQ(objects(*load), "TASK\t18\t \nTASK.WAITNODE\t50\tTASK\n");
    // The load has one file, so the whole entry table can be compared. It holds the two methods
    // and not the field state, and RUN as an entry of its own shows that await() ended before it.
    EXPECT_EQ(testsupport::query(load->db(), "SELECT QZEntryName FROM QZENTRY ORDER BY QZEntryID"),
              "AWAIT\nRUN\n");
}

// Neither Sync nor Lock declares a ConditionObject, so the name has to be looked up in the class
// that Sync extends. Two classes nest one, and LongSynchronizer is written first with a nested
// class and a constructor of the same shape. A match on the name ConditionObject alone could
// therefore end up in the wrong file.
TEST(JavaCallsTest, AClassConstructedByItsNameAloneIsTheOneItsBaseClassNests) {
    auto load = javaLoad();
    for (const char* name : {"LongSynchronizer", "Synchronizer"})
        load->write(std::string("q/") + name + ".java",
                    javaClass(name, "    public class ConditionObject {\n"
                                    "        public ConditionObject() {\n"
                                    "        }\n"
                                    "    }\n"));
    load->write("q/Lock.java",
                javaClass("Lock", "    static final class Sync extends Synchronizer {\n"
                                  "        Object newCondition() {\n"
                                  "            return new ConditionObject();\n"
                                  "        }\n"
                                  "    }\n"));
    load->load();
    EXPECT_EQ(rowsFrom(*load, "Lock.java"),
              "5000/3000\tCONDITIONOBJECT\tSynchronizer.java\tSYNCHRONIZER.CONDITIONOBJECT\t"
              "CONDITIONOBJECT\t100002\n");
}

// The field maker has the type Maker<Task<String, Integer>>, where the first of the two closing
// brackets ends the arguments of Task and the second those of Maker. Only after the second is the
// next word the name of the field. The parameter of run() has a comma within its brackets, which
// must not be read as the end of the parameter.
TEST(JavaCallsTest, TypeArgumentsEndAtTheBracketThatClosesTheirOwn) {
    auto load = javaLoad();
    load->write("q/Task.java", javaClass("Task<A, B>", "    B go() {\n"
                                                       "        return null;\n"
                                                       "    }\n"));
    load->write("q/Maker.java", javaClass("Maker<T>", "    T make() {\n"
                                                      "        return null;\n"
                                                      "    }\n"));
    // Other has a make() too, and Runner declares a field of that type just before maker. If the
    // type of maker were lost, the call could be bound to this method, and the expected text would
    // then differ in its file and object.
    load->write("q/Other.java", javaClass("Other", "    Object make() {\n"
                                                   "        return null;\n"
                                                   "    }\n"));
    load->write("q/Runner.java", javaClass("Runner", "    Other other;\n"
                                                     "    Maker<Task<String, Integer>> maker;\n"
                                                     "    <R> R run(Task<String, R> task) {\n"
                                                     "        maker.make();\n"
                                                     "        return task.go();\n"
                                                     "    }\n"));
    load->load();
    EXPECT_EQ(rowsFrom(*load, "Runner.java"), "6000/1000\tMAKER\tMaker.java\tMAKER\t\t100003\n"
                                              "6000/3000\tMAKE\tMaker.java\tMAKER\tMAKE\t100002\n"
                                              "7000/2000\tTASK\tTask.java\tTASK\t\t100003\n"
                                              "7000/4000\tGO\tTask.java\tTASK\tGO\t100002\n");
}

// Every dependency row, its files by name, so that two loads compare.
std::string everyRow(testsupport::SourceLoad& load) {
    // File numbers may differ between a database that was reloaded and a new one, so the files are
    // given by name. Object, entry, statement and word numbers stay as they are and must agree
    // between the two loads. The sort covers all ten columns, so the order in which the rows were
    // inserted cannot make two equal sets look different.
    return testsupport::query(
        load.db(),
        "SELECT f.QZFileName, d.QZFromObjectID, d.QZFromEntryID, d.QZFromStatementID, "
        "d.QZFromWordID, t.QZFileName, d.QZObjectID, d.QZEntryID, "
        "d.QZInheritsObjectID, d.QZDependencyType FROM QZDEPENDENCIES d "
        "JOIN QZFILE f ON f.QZFileID = d.QZFromFileID "
        "JOIN QZFILE t ON t.QZFileID = d.QZFileID ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
}

// A queue whose iterator declares a local named like its own next(), which the
// resolution takes for a call, beside a namesake iterator, and a latch whose
// count the queue reads.
const std::vector<std::pair<std::string, std::string>> kQueueTree = {
    {"q/Queue.java", javaClass("Queue", "    Latch latch;\n"
                                        "    class Itr {\n"
                                        "        Node p;\n"
                                        "        Object next() {\n"
                                        "            final Node next = p.next;\n"
                                        "            return next;\n"
                                        "        }\n"
                                        "    }\n"
                                        "    long count() {\n"
                                        "        return latch.getCount();\n"
                                        "    }\n")},
    {"q/Deque.java", javaClass("Deque", "    class Itr {\n"
                                        "        Object next() {\n"
                                        "            return null;\n"
                                        "        }\n"
                                        "    }\n")},
    {"q/Node.java", javaClass("Node", "    Node next;\n")},
    {"q/Latch.java", javaClass("Latch", "    long getCount() {\n"
                                        "        return 0;\n"
                                        "    }\n")},
    {"q/Exchanger.java", javaClass("Exchanger", "    Exchanger() {\n"
                                                "    }\n")},
};

// One change to the tree above. The file is a path relative to the folder of the load and must be
// spelled as in the tree when it replaces or removes a file there, because the test compares the
// two as plain strings.
struct Edit {
    const char* kind;
    std::string file; // written, or removed when the text is empty
    std::string text;
};

// One load takes the tree, then the edit, then loads its folders again; a second one sees the
// edited tree from the start. The rows of both must be the same, so whatever the reload keeps from
// the first pass has to match what it would have written anew.
TEST(JavaCallsTest, AReloadAfterAnEditGivesTheRowsOfACleanLoad) {
    // None of these edits touches Queue.java, yet it calls latch.getCount(). When that method is
    // renamed or its file deleted, the old row from Queue.java must go although its own text is
    // unchanged. The other two edits go the other way and add a caller: a constructor that had an
    // empty body, and a file that was not there before.
    const Edit edits[] = {
        {"a call added", "q/Exchanger.java",
         javaClass("Exchanger", "    Exchanger() {\n"
                                "        new Latch().getCount();\n"
                                "    }\n")},
        {"a method renamed", "q/Latch.java",
         javaClass("Latch", "    long currentCount() {\n"
                            "        return 0;\n"
                            "    }\n")},
        {"a file deleted", "q/Latch.java", ""},
        {"a file added", "q/Counter.java",
         javaClass("Counter", "    long n(Latch latch) {\n"
                              "        return latch.getCount();\n"
                              "    }\n")},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.kind);
        auto reloaded = javaLoad();
        for (const auto& [name, text] : kQueueTree)
            reloaded->write(name, text);
        reloaded->load();
        auto clean = javaLoad();
        // The edited file is left out here and written further down with its new text, so the
        // clean load never sees the old one. For a deletion nothing is written later, and for an
        // added file no name matches, so the whole tree is copied.
        for (const auto& [name, text] : kQueueTree)
            if (name != edit.file)
                clean->write(name, text);
        const std::string path = reloaded->folder() + "/" + edit.file;
        if (edit.text.empty()) {
            std::filesystem::remove(path);
        } else {
            // A later modification time, whatever the clock's resolution.
            reloaded->write(edit.file, edit.text);
            std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                                       std::chrono::seconds(5));
            clean->write(edit.file, edit.text);
        }
        // This is the second pass over folders that this load has already read, while the clean
        // one goes through load() for the first time. The edit must be on disk by now, with its
        // later time set.
        reloaded->loadFolders();
        clean->load();
        const std::string rows = everyRow(*clean);
        // Without this check two loads that both wrote nothing would compare as equal and the test
        // would pass.
        EXPECT_NE(rows, "");
        EXPECT_EQ(everyRow(*reloaded), rows);
    }
}

// The names are keywords or special words in other languages, such as C# or C++, but plain
// identifiers in Java. Each one is used as a parameter of type Adder and then as the receiver of a
// call, so it has to work both where it is declared and where it is used.
TEST(JavaCallsTest, AWordReservedInAnotherLanguageIsAJavaName) {
    for (const char* name : {"operator", "in", "out", "value", "lock", "ref", "params", "using",
                             "delegate", "internal", "struct", "foreach", "override"}) {
        SCOPED_TRACE(name);
        auto load = javaLoad();
        load->write("q/Adder.java", javaClass("Adder", "    int add(int a, int b) {\n"
                                                       "        return a;\n"
                                                       "    }\n"));
        load->write("q/Sum.java", javaClass("Sum", std::string("    int sum(int a, Adder ") + name +
                                                       ") {\n"
                                                       "        return " +
                                                       name +
                                                       ".add(a, 1);\n"
                                                       "    }\n"));
        load->load();
        // The database keeps words in upper case, so the expected word is converted too. For the
        // name "in", row 4 reads return, in, the dot, add: word 2 leads to the class Adder and
        // word 4 to its method.
        EXPECT_EQ(rowsFrom(*load, "Sum.java"),
                  "4000/2000\t" + platform::upperCase(name) +
                      "\tAdder.java\tADDER\t\t100003\n"
                      "4000/4000\tADD\tAdder.java\tADDER\tADD\t100002\n");
    }
}

// Sender does not declare the field line. The lookup has to go from Sender<T> to Base<T>, find the
// field there and take its type Channel2<T> without the type argument. The word LINE then leads to
// the class of that type and not to Base, which declares the field, and send() is found in the
// same class.
TEST(JavaCallsTest, AnInheritedFieldOfAGenericTypeLeadsToItsType) {
    auto load = javaLoad();
    load->write("q/Channel2.java", javaClass("Channel2<T>", "    void send(T x) {\n"
                                                            "    }\n"));
    load->write("q/Base.java",
                javaClass("Base<T>", "    protected final Channel2<T> line = null;\n"));
    load->write("q/Sender.java", javaClass("Sender<T> extends Base<T>", "    void post(T x) {\n"
                                                                        "        line.send(x);\n"
                                                                        "    }\n"));
    load->load();
    EXPECT_EQ(rowsFrom(*load, "Sender.java"),
              "4000/1000\tLINE\tChannel2.java\tCHANNEL2\t\t100003\n"
              "4000/3000\tSEND\tChannel2.java\tCHANNEL2\tSEND\t100002\n");
}

// The base class is written with its outer class and with a type argument, and an interface with a
// package name follows it. Both Outer and Inner have to be kept, and neither String nor the parts
// of java.io.Serializable may be taken for the base.
TEST(JavaCallsTest, AQualifiedBaseClassIsTheNestedClassItNames) {
    auto load = javaLoad();
    load->write("q/Outer.java", javaClass("Outer", "    static class Inner<T> {\n"
                                                   "        protected int count;\n"
                                                   "    }\n"));
    load->write("q/Sub.java",
                javaClass("Sub extends Outer.Inner<String> implements java.io.Serializable",
                          "    int size() {\n"
                          "        return count;\n"
                          "    }\n"));
    load->load();
    // The base class is stored in two columns, its simple name and the class around it. Object
    // names are in upper case, hence 'SUB' in the condition.
    EXPECT_EQ(testsupport::query(load->db(), "SELECT QZObjectInherits, QZInheritsParentName FROM "
                                             "QZOBJECT WHERE QZObjectName = 'SUB'"),
              "INNER\tOUTER\n");
    // The inherited field leads to the class that declares it.
    EXPECT_EQ(rowsFrom(*load, "Sub.java"), "4000/2000\tCOUNT\tOuter.java\tOUTER.INNER\t\t100002\n");
}

// A constructor is stored as an entry with the simple name of its class. For a nested base class
// the object is therefore OUTER.INNER while the entry is plain INNER. Sub covers a base class
// named alone and Deep one named through its outer class; in both, super is the first word on row
// 4.
TEST(JavaCallsTest, SuperCallsTheConstructorOfTheBaseClass) {
    auto load = javaLoad();
    load->write("q/Outer.java", javaClass("Outer", "    static class Inner {\n"
                                                   "        Inner(int n) {\n"
                                                   "        }\n"
                                                   "    }\n"));
    load->write("q/Base.java", javaClass("Base", "    Base(String s) {\n"
                                                 "    }\n"));
    load->write("q/Sub.java", javaClass("Sub extends Base", "    Sub() {\n"
                                                            "        super(\"a\");\n"
                                                            "    }\n"));
    load->write("q/Deep.java", javaClass("Deep extends Outer.Inner", "    Deep() {\n"
                                                                     "        super(1);\n"
                                                                     "    }\n"));
    load->load();
    EXPECT_EQ(rowsFrom(*load, "Sub.java") + rowsFrom(*load, "Deep.java"),
              "4000/1000\tSUPER\tBase.java\tBASE\tBASE\t100002\n"
              "4000/1000\tSUPER\tOuter.java\tOUTER.INNER\tINNER\t100002\n");
}

// The resource p is declared between the brackets of the try, not in a statement of its own. If
// the header were skipped, p would have no type on row 5 and neither p nor print() could be traced
// to Printer. The header itself adds no row.
TEST(JavaCallsTest, ATryHeaderDeclaresItsResourceWithItsType) {
    auto load = javaLoad();
    load->write("q/Printer.java", javaClass("Printer", "    void print() {\n"
                                                       "    }\n"));
    load->write("q/Job.java", javaClass("Job", "    void run() {\n"
                                               "        try (Printer p = null) {\n"
                                               "            p.print();\n"
                                               "        }\n"
                                               "    }\n"));
    load->load();
    EXPECT_EQ(rowsFrom(*load, "Job.java"),
              "5000/1000\tP\tPrinter.java\tPRINTER\t\t100003\n"
              "5000/3000\tPRINT\tPrinter.java\tPRINTER\tPRINT\t100002\n");
}

// A class whose name differs from a member of Limits only in letter case.
void writeWide(testsupport::SourceLoad& load) {
    // The method check() has the same parameter as the one in Limits. When WIDE is mistaken for
    // this class, the call WIDE.check() still finds a target, so the mistake shows as a row that
    // leads to Wide.java and not as a missing one.
    load.write("q/Wide.java", javaClass("Wide", "    public int check(int v) {\n"
                                                "        return v;\n"
                                                "    }\n"));
}

// A class whose static members another file imports one by one.
void writeLimits(testsupport::SourceLoad& load) {
    // The class Wide always comes along with Limits, so a test that uses these members also has
    // the class that can be confused with the field WIDE. That field is of type Limits, which is
    // why WIDE.check() must lead back to Limits.
    writeWide(load);
    load.write("q/Limits.java",
               javaClass("Limits", "    public static final Limits WIDE = new Limits();\n"
                                   "    public static int clamp(int v) {\n"
                                   "        return v;\n"
                                   "    }\n"
                                   "    public int check(int v) {\n"
                                   "        return v;\n"
                                   "    }\n"));
}

// A class of package p after its import statements.
std::string importing(const std::string& imports, const std::string& header,
                      const std::string& members) {
    // The imports must each end in a newline. They push the class down, so with n import rows the
    // members start on row 3 + n: row 5 for two imports, row 4 for one. The package is p, so the
    // classes of q are not reached as neighbours and depend on what is imported.
    return "package p;\n" + imports + "public class " + header + " {\n" + members + "}\n";
}

// User imports two members but not their class. On row 9 the words are return, use, the bracket,
// WIDE, the bracket, + and wide. Word 4 is the imported field and has a row, while word 7 is the
// local from row 8 and has none, although the two are the same once in upper case.
TEST(JavaCallsTest, AStaticallyImportedNameIsTheMemberOfItsClass) {
    auto load = javaLoad();
    writeLimits(*load);
    load->write("p/User.java", importing("import static q.Limits.WIDE;\n"
                                         "import static q.Limits.clamp;\n",
                                         "User",
                                         "    int f(int v) {\n"
                                         "        int a = clamp(v);\n"
                                         "        int b = WIDE.check(a);\n"
                                         "        int wide = b;\n"
                                         "        return use(WIDE) + wide;\n"
                                         "    }\n"
                                         "    int use(Object o) {\n"
                                         "        return 0;\n"
                                         "    }\n"));
    load->load();
    // Each bare name leads to Limits, never to the class Wide; the local
    // "wide" is no use of the import.
    EXPECT_EQ(rowsFrom(*load, "User.java"), "6000/4000\tCLAMP\tLimits.java\tLIMITS\tCLAMP\t100002\n"
                                            "7000/4000\tWIDE\tLimits.java\tLIMITS\t\t100003\n"
                                            "7000/6000\tCHECK\tLimits.java\tLIMITS\tCHECK\t100002\n"
                                            "9000/2000\tUSE\tUser.java\tUSER\tUSE\t100002\n"
                                            "9000/4000\tWIDE\tLimits.java\tLIMITS\t\t100003\n");
}

// The local is declared without a value, in a list with a second name, and gets its value later in
// two branches of a switch. On row 8 it stands right before a call of the imported clamp(), so
// Limits is in play, but the only row there belongs to clamp, word 3.
TEST(JavaCallsTest, ALocalIsNoFieldOfItsNameInOtherLetterCase) {
    auto load = javaLoad();
    writeLimits(*load);
    load->write("p/Dial.java", importing("import static q.Limits.clamp;\n", "Dial",
                                         "    int f(int v) {\n"
                                         "        final int wide, narrow;\n"
                                         "        switch (v) {\n"
                                         "        case 1:\n"
                                         "            wide = clamp(v);\n"
                                         "            narrow = 0;\n"
                                         "            break;\n"
                                         "        default:\n"
                                         "            wide = 0;\n"
                                         "            narrow = 1;\n"
                                         "        }\n"
                                         "        return wide + narrow;\n"
                                         "    }\n"));
    load->load();
    // "wide" is the local, not the field WIDE of Limits.
    EXPECT_EQ(rowsFrom(*load, "Dial.java"),
              "8000/3000\tCLAMP\tLimits.java\tLIMITS\tCLAMP\t100002\n");
}

// Up to the closing bracket "(wide)" and "(Wide)" have the same form, and the arrow after the
// first is what makes it a parameter. Read as a cast, it would give a row for statement 4000. The
// real cast is recorded at the word it applies to: a is word 5 on row 6, and it leads to Wide.
TEST(JavaCallsTest, ALambdasParameterInParenthesesIsNoCast) {
    auto load = javaLoad();
    writeWide(*load);
    load->write("q/Pick.java", javaClass("Pick", "    Object f() {\n"
                                                 "        Action a = (wide) -> {\n"
                                                 "        };\n"
                                                 "        return (Wide) a;\n"
                                                 "    }\n"));
    load->load();
    // Only the cast leads to Wide.
    EXPECT_EQ(rowsFrom(*load, "Pick.java"), "6000/5000\tA\tWide.java\tWIDE\t\t100003\n");
}

// Sizes is imported as well and has a static method wide(), so in upper case the tested type and
// the method are the same word. The empty entry name in the expected row shows that the class was
// chosen.
TEST(JavaCallsTest, TheTypeThatInstanceofTestsIsNoCall) {
    auto load = javaLoad();
    writeWide(*load);
    load->write("q/Sizes.java", javaClass("Sizes", "    public static int wide() {\n"
                                                   "        return 1;\n"
                                                   "    }\n"));
    load->write("p/Test.java", importing("import q.Sizes;\nimport q.Wide;\n", "Test",
                                         "    boolean f(Object o) {\n"
                                         "        return o instanceof Wide;\n"
                                         "    }\n"));
    load->load();
    // The class tested, not the method of its name in other letter case.
    EXPECT_EQ(rowsFrom(*load, "Test.java"), "6000/4000\tWIDE\tWide.java\tWIDE\t\t100003\n");
}

// The two packages hold the same class with the same constructor and method, so only the package
// of the caller tells them apart. Zone imports neither and uses both a constructor and a static
// call, one inside the other.
TEST(JavaCallsTest, AClassOfTheCallersOwnPackageNeedsNoImport) {
    auto load = javaLoad();
    for (const char* package : {"a", "b"})
        load->write(std::string(package) + "/Ser.java", "package " + std::string(package) + ";\n" +
                                                            "public class Ser {\n"
                                                            "    public Ser(int kind) {\n"
                                                            "    }\n"
                                                            "    public static int read() {\n"
                                                            "        return 1;\n"
                                                            "    }\n"
                                                            "}\n");
    load->write("a/Zone.java", "package a;\n"
                               "public class Zone {\n"
                               "    Object f() {\n"
                               "        return new Ser(Ser.read());\n"
                               "    }\n"
                               "}\n");
    load->load();
    // Every row leads to a's Ser, none to b's.
    EXPECT_EQ(testsupport::query(load->db(), "SELECT DISTINCT substr(t.QZDirectory, -2) "
                                             "FROM QZDEPENDENCIES d "
                                             "JOIN QZFILE f ON f.QZFileID = d.QZFromFileID "
                                             "JOIN QZFILE t ON t.QZFileID = d.QZFileID "
                                             "WHERE f.QZFileName = 'Zone.java'"),
              "/a\n");
}

// Three things share the word WIDE once it is in upper case: a class, an enum constant and a
// variable declared by an instanceof pattern. Within Size the constant belongs to the enum itself,
// so its row leads to SIZE.
TEST(JavaCallsTest, ANameInOtherLetterCaseIsNoClassOfAFileOfThatName) {
    auto load = javaLoad();
    writeWide(*load);
    load->write("q/Size.java", "package q;\n"
                               "public enum Size {\n"
                               "    WIDE, NARROW;\n"
                               "    boolean big() {\n"
                               "        return ordinal() >= WIDE.ordinal();\n"
                               "    }\n"
                               "}\n");
    load->write("q/Pick.java", javaClass("Pick", "    int f(Object o) {\n"
                                                 "        if (o instanceof Size wide) {\n"
                                                 "            return wide.ordinal();\n"
                                                 "        }\n"
                                                 "        return new Wide().check(1);\n"
                                                 "    }\n"));
    load->load();
    // WIDE is Size's own constant; only "new Wide()" leads to Wide.
    EXPECT_EQ(rowsFrom(*load, "Size.java"), "5000/6000\tWIDE\tSize.java\tSIZE\t\t100003\n");
    // The variable wide on row 5 has no row, since it is neither the class Wide nor followed by a
    // method that Size declares. Wide has no constructor in its source, so "new Wide()" leads to
    // the class with an empty entry name, unlike a class that declares one. After it come two
    // brackets and the dot, which makes check word 7.
    EXPECT_EQ(rowsFrom(*load, "Pick.java"), "4000/5000\tSIZE\tSize.java\tSIZE\t\t100003\n"
                                            "7000/3000\tWIDE\tWide.java\tWIDE\t\t100002\n"
                                            "7000/7000\tCHECK\tWide.java\tWIDE\tCHECK\t100002\n");
}

// A method body that returns an anonymous Job whose method has this header,
// and calls its parameter device's print.
std::string anonymousJob(const std::string& header) {
    // The header is one or more full rows that end in a newline and open the brace of the method,
    // which is closed here. It must name a parameter device, or the print call has nothing to
    // start from.
    return "        return new Job() {\n" + header +
           "                device.print(\"x\");\n"
           "            }\n"
           "        };\n";
}

// The rows from a call device.print("x"): its statement and words.
std::string printRows(const std::string& device, const std::string& print) {
    // Both arguments are whole positions such as "6000/1000", not single numbers. The variable
    // leads to the class Printer without an entry and the call to its method, so one call gives
    // two rows.
    return device + "\tDEVICE\tPrinter.java\tPRINTER\t\t100003\n" + print +
           "\tPRINT\tPrinter.java\tPRINTER\tPRINT\t100002\n";
}

// Shop extends Job, so perform() is also a method it inherits. In the anonymous class the word
// perform followed by a bracket looks like a call of that method, and a header that is not
// recognised as a declaration would leave a row for it and no type for device.
TEST(JavaCallsTest, AMethodOfAnAnonymousClassDeclaresItsParametersAndCallsNothing) {
    const std::string job = "4000/3000\tJOB\tJob.java\tJOB\t\t100002\n";
    struct Case {
        const char* name;
        const char* result; // of the method Shop inherits and overrides
        std::string body;
        std::string rows;
    };
    // On the one-row case the words run from return as 1 over the opening brace of the class as 6
    // and perform as 9 to device as 18 and print as 20. A row that holds just an annotation does
    // not raise the statement number: with @Override the print call is on row 7 but counts as
    // 6000. Parameters over two rows do raise it, to 7000. The last case adds a real call of
    // perform(), which must keep its row.
    const Case cases[] = {
        {"header and body on one row", "void",
         "        return new Job() { public void perform(Printer device, int times) { "
         "device.print(\"x\"); } };\n",
         job + printRows("4000/18000", "4000/20000")},
        {"header on a row of its own", "void",
         anonymousJob("            @Override\n"
                      "            public void perform(Printer device, int times) {\n"),
         job + printRows("6000/1000", "6000/3000")},
        {"parameters over several rows", "void",
         anonymousJob("            public void perform(int times,\n"
                      "                                Printer device) {\n"),
         job + printRows("7000/1000", "7000/3000")},
        {"a second parameter on the header row", "void",
         anonymousJob("            public final void perform(int times, Printer device) {\n"),
         job + printRows("6000/1000", "6000/3000")},
        {"type parameters before the result type", "void",
         anonymousJob("            public <T> void perform(Printer device, int times) {\n"),
         job + printRows("6000/1000", "6000/3000")},
        {"a result type first on its row, then a call of the inherited method", "Object",
         "        Job job = new Job() {\n"
         "            Object perform(Printer device, int times) {\n"
         "                device.print(\"x\");\n"
         "                return null;\n"
         "            }\n"
         "        };\n"
         "        perform(null, 1);\n"
         "        return job;\n",
         "4000/5000\tJOB\tJob.java\tJOB\t\t100002\n" + printRows("6000/1000", "6000/3000") +
             "10000/1000\tPERFORM\tJob.java\tJOB\tPERFORM\t100002\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto load = javaLoad();
        load->write("q/Printer.java", javaClass("Printer", "    void print(String s) {\n"
                                                           "    }\n"));
        // The inherited method takes its result type from the case, so that the method in the
        // anonymous class overrides it with the same type. Job declares no constructor, and the
        // rows for "new Job()" therefore have no entry name.
        load->write("q/Job.java",
                    javaClass("Job", std::string("    public ") + c.result +
                                         " perform(Printer p, int n) {\n"
                                         "    }\n"));
        load->write("q/Shop.java",
                    javaClass("Shop extends Job", "    Job make() {\n" + c.body + "    }\n"));
        load->load();
        // The parameter leads to its type and its call to the type's method; the
        // method's own name is no call of the one Shop inherits.
        EXPECT_EQ(rowsFrom(*load, "Shop.java"), c.rows);
    }
}

// In the second loop the header calls futures.size(), whose closing bracket is not the end of the
// header. If it were taken for that, the rest of the header could spoil the declaration of f on
// row 9, and f would still be the Task of the first loop. Task and Future both have isDone(), so
// the wrong type would give a believable but wrong row.
TEST(JavaCallsTest, AForHeaderEndsAtItsOwnParenthesis) {
    auto load = javaLoad();
    // This source is written out in full because javaClass() can only declare a class. Its
    // isDone() has no body, and a call must still be able to lead to it.
    load->write("q/Future.java", "package q;\npublic interface Future<V> {\n"
                                 "    boolean isDone();\n"
                                 "}\n");
    load->write("q/Task.java", javaClass("Task<V> implements Future<V>",
                                         "    public final boolean isDone() {\n"
                                         "        return true;\n"
                                         "    }\n"));
    load->write("q/Pool.java",
                javaClass("Pool", "    <T> void all(List<Task<T>> tasks, List<Future<T>> futures) {\n"
                                  "        for (int i = 0; i < 2; ++i) {\n"
                                  "            Task<T> f = tasks.get(i);\n"
                                  "            f.isDone();\n"
                                  "        }\n"
                                  "        for (int i = futures.size() - 1; i >= 0; --i) {\n"
                                  "            Future<T> f = futures.get(i);\n"
                                  "            if (!f.isDone()) {\n"
                                  "            }\n"
                                  "        }\n"
                                  "    }\n"));
    // List has no source in this load, so get() and size() leave no rows. On row 10 the words are
    // if, the bracket, !, f, the dot and isDone, which gives the positions 4000 and 6000.
    load->load();
    // The local of the second loop is declared with its own type, whatever the
    // call in the header before it.
    EXPECT_EQ(rowsFrom(*load, "Pool.java"), "6000/1000\tF\tTask.java\tTASK\t\t100003\n"
                                            "6000/3000\tISDONE\tTask.java\tTASK\tISDONE\t100002\n"
                                            "10000/4000\tF\tFuture.java\tFUTURE\t\t100003\n"
                                            "10000/6000\tISDONE\tFuture.java\tFUTURE\tISDONE\t100002\n");
}

// The braces of an array, a lambda or an anonymous class belong to the value of the field, which
// ends at the semicolon after them. Inner and after() follow each field in the source, so a brace
// that is counted wrongly shows in their place.
TEST(JavaCallsTest, ABraceInAFieldsInitialValueEndsNoClass) {
    struct Case {
        const char* name;
        std::string field;
        std::string rows; // from the calls in the initial value
    };
    // The field starts on row 3. The lambda's call is on row 4 with Handles as word 1 and lookup
    // as word 3. In the last case a second field comes first, so the call in the method of the
    // anonymous class is on row 6, where h is word 2 and count word 4. The arrays call nothing and
    // expect no rows.
    const Case cases[] = {
        {"an array on one row", "    static final int[] A = { 1, 2 };\n", ""},
        {"an array over rows",
         "    static final int[][] A = {\n"
         "        { 1, 2 }, { 3 }\n"
         "    };\n",
         ""},
        {"a lambda's body",
         "    static final Runnable R = () -> {\n"
         "        Handles.lookup();\n"
         "    };\n",
         "4000/1000\tHANDLES\tHandles.java\tHANDLES\t\t100003\n"
         "4000/3000\tLOOKUP\tHandles.java\tHANDLES\tLOOKUP\t100002\n"},
        {"an anonymous class",
         "    int n;\n"
         "    Object a = new Object() {\n"
         "        public int f(Handles h) {\n"
         "            return h.count();\n"
         "        }\n"
         "    };\n",
         "6000/2000\tH\tHandles.java\tHANDLES\t\t100003\n"
         "6000/4000\tCOUNT\tHandles.java\tHANDLES\tCOUNT\t100002\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto load = javaLoad();
        load->write("q/Handles.java", javaClass("Handles", "    static Object lookup() {\n"
                                                           "        return null;\n"
                                                           "    }\n"
                                                           "    int count() {\n"
                                                           "        return 0;\n"
                                                           "    }\n"));
        load->write("q/Outer.java", javaClass("Outer", c.field + "    static class Inner {\n"
                                                                 "    }\n"
                                                                 "    void after() {\n"
                                                                 "    }\n"));
        load->load();
        // The class after the field stays nested, the method after it a method
        // of the class.
        EXPECT_EQ(objects(*load), "HANDLES\t18\t \nOUTER\t18\t \nOUTER.INNER\t50\tOUTER\n");
        // The list of objects does not show methods, so the owner of after() is read through its
        // entry. The result must be the single row OUTER, not Inner, which is closed just before
        // it.
        EXPECT_EQ(testsupport::query(load->db(),
                                     "SELECT o.QZObjectName FROM QZENTRY e JOIN QZOBJECT o ON "
                                     "o.QZFileID = e.QZFileID AND o.QZObjectID = e.QZObjectID "
                                     "WHERE e.QZEntryName = 'AFTER'"),
                  "OUTER\n");
        EXPECT_EQ(rowsFrom(*load, "Outer.java"), c.rows);
    }
}

} // namespace
