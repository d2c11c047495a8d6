// Java sources loaded through the engine into a real source database: a small
// class pair with its project description compared with the checked-in golden
// dump (a call from one class into the other, inheritance, an overload, a field
// and the project's members), nested classes as call targets, and data flow.

#include <tests/support/LanguageLoad.h>
#include <tests/support/SourceLoad.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The two format methods differ only in the type of their parameter, so a call cannot be matched
// by name alone. In describe the argument n is an int, which by Java's rules picks format(int).
const char* const kBase = R"(package shop;

public class Base {
    protected int count;

    public String describe(int n) {
        return format(n);
    }

    public String format(int n) {
        return String.valueOf(n);
    }

    public String format(String s) {
        return s;
    }
}
)";

// Both calls in describe need more than a name to resolve. The argument of other.format(name) is a
// String field declared in this class, so Java picks format(String) of Base. The unqualified
// format(n) finds no format declared in Order and reaches the inherited format(int).
const char* const kOrder = R"(package shop;

import java.util.List;

public class Order extends Base {
    private String name = "order";

    public String describe(int n) {
        Base other = new Base();
        return other.format(name) + format(n);
    }
}
)";

// An Eclipse project description. It is written as shop/.project beside the two classes, so its
// text and its place are both input to the golden dump.
const char* const kProject = R"(<?xml version="1.0" encoding="UTF-8"?>
<projectDescription>
	<name>Shop</name>
	<comment></comment>
	<buildSpec>
		<buildCommand>
			<name>org.eclipse.jdt.core.javabuilder</name>
		</buildCommand>
	</buildSpec>
</projectDescription>
)";

TEST(JavaLoadTest, AClassPairWithItsProjectMatchesTheGoldenDump) {
    testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"});
    load.write("shop/Base.java", kBase);
    load.write("shop/Order.java", kOrder);
    load.write("shop/.project", kProject);
    load.load();
    // The dump of the whole load is compared, so an edit to any of the three sources above, even
    // one that only shifts a row, can call for a new golden file. The path is built from
    // VN_SOURCE_DIR and so does not depend on the working directory.
    EXPECT_TRUE(testsupport::matchesGolden(
        load.dump(), std::string(VN_SOURCE_DIR) + "/languages/java/tests/golden/ShopLoad.txt"));
}

TEST(JavaLoadTest, ANestedClassIsATargetOnlyInsideItsOwnFile) {
    testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"});
    // Node is declared in two files of the same package, so a lookup by the bare name has two
    // candidates. Each add must reach the Node of its own class.
    load.write("q/ListQueue.java", "package q;\npublic class ListQueue {\n"
                                   "    static class Node {\n    }\n"
                                   "    void add() {\n        Node n = new Node();\n    }\n}\n");
    load.write("q/TreeQueue.java", "package q;\npublic class TreeQueue {\n"
                                   "    static final class Node {\n    }\n"
                                   "    void add() {\n        Node n = new Node();\n    }\n}\n");
    // Plain uses the name Node but declares no such class. Neither nested Node is visible here by
    // its simple name, so this row must give no dependency on one.
    load.write("q/Plain.java", "package q;\npublic class Plain {\n"
                               "    void add() {\n        Node n = null;\n    }\n}\n");
    load.load();
    using testsupport::query;
    EXPECT_EQ(query(load.db(), "SELECT QZObjectName, QZObjectIdentifier, QZSubObjectParentName, "
                               "QZIcon FROM QZOBJECT WHERE QZIcon = 50 ORDER BY QZObjectName"),
              "LISTQUEUE.NODE\tNODE\tLISTQUEUE\t50\nTREEQUEUE.NODE\tNODE\tTREEQUEUE\t50\n");
    // Every row that points at a nested class comes from the class's own file.
    const std::string toNested = "SELECT d.QZFromFileID, d.QZFileID FROM QZDEPENDENCIES d "
                                 "JOIN QZOBJECT o ON o.QZFileID = d.QZFileID AND "
                                 "o.QZObjectID = d.QZObjectID WHERE o.QZIcon = 50";
    // An empty string means that the query returned no rows. That would also hold if no call had
    // been resolved at all, so the next check asks for the rows that must exist.
    EXPECT_EQ(query(load.db(), toNested + " AND d.QZFromFileID <> d.QZFileID"), "");
    // File numbers follow the sorted names, not the order of the writes: ListQueue is 1, Plain 2
    // and TreeQueue 3. Each queue gives one row although its statement names Node twice, and file
    // 2 gives none.
    EXPECT_EQ(query(load.db(), toNested + " ORDER BY d.QZFileID"), "1\t1\n3\t3\n");
}

TEST(JavaLoadTest, AnAssignmentOnTheRowOfAnEntryEndGivesOneLink) {
    // The expected link reads as statement/word for the target, then for the source. Statement
    // 2000 is row 2, and its words count up in steps of 1000: public is 1000, the brace that
    // closes run is 7000, int 8000, count 9000, the equals sign 10000 and the 1 is 11000. So count
    // receives its value from the literal, once, and the return in f adds no link.
    testsupport::expectDataFlowLinks("QZLIB0370.so", "LangDef_Java", "A.java",
                                     "class A {\n    public void run() { } int count = 1;\n"
                                     "    int f() {\n        return count;\n    }\n}\n",
                                     "2000/9000<-2000/11000\n");
}

TEST(JavaLoadTest, AGenericTypeIsFoundByItsNameAlone) {
    testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"});
    load.write("q/Task.java", "package q;\npublic class Task<T> {\n    public Task(T value) {\n"
                              "    }\n}\n");
    // Two type parameters put a comma inside the angle brackets of Sink<String, Integer>, where it
    // must not be taken for the end of the parameter's type.
    load.write("q/Sink.java",
               "package q;\npublic interface Sink<A, T> {\n    void accept(A a, T t);\n}\n");
    // The new is on row 4, where Task is the third word, hence statement 4000 and word 3000 in
    // entry 1000. The call through sink is on row 7 in the second method, hence entry 2000, with
    // sink as word 1000 and accept as word 3000. The return type Task<T> on row 3 gives no row of
    // its own.
    load.write("q/Maker.java", "package q;\npublic class Maker {\n"
                               "    public <T> Task<T> make(T value) {\n"
                               "        return new Task<T>(value);\n    }\n"
                               "    void feed(Sink<String, Integer> sink) {\n"
                               "        sink.accept(\"a\", 1);\n    }\n}\n");
    load.load();
    // From the generic constructor call to the constructor, from the parameter
    // of a generic interface type to the interface, and from the call through
    // it to its method.
    EXPECT_EQ(testsupport::query(
                  load.db(), "SELECT f.QZFileName, d.QZFromEntryID, d.QZFromStatementID, "
                             "d.QZFromWordID, t.QZFileName, d.QZObjectID, d.QZEntryID, "
                             "d.QZDependencyType FROM QZDEPENDENCIES d JOIN QZFILE f ON "
                             "f.QZFileID = d.QZFromFileID JOIN QZFILE t ON t.QZFileID = "
                             "d.QZFileID ORDER BY 1, 2, 3, 4"),
              "Maker.java\t1000\t4000\t3000\tTask.java\t1000\t1000\t100002\n"
              "Maker.java\t2000\t7000\t1000\tSink.java\t1000\t0\t100003\n"
              "Maker.java\t2000\t7000\t3000\tSink.java\t1000\t1000\t100002\n");
}

TEST(JavaLoadTest, ACallInTheArgumentsOfAConstructorIsNoConstructor) {
    testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"});
    load.write("q/Provider.java", "package q;\npublic class Provider {\n"
                                  "    public static Set<String> ids() {\n"
                                  "        return null;\n    }\n}\n");
    // HashSet is not among the loaded sources, so the constructor itself has no target. Provider
    // is word 5000 of row 5 because the type argument <String> takes no word numbers: return, new,
    // HashSet and the parenthesis come before it. The dot is 6000 and ids is 7000.
    load.write("q/User.java", "package q;\nimport java.util.HashSet;\npublic class User {\n"
                              "    Set<String> all() {\n"
                              "        return new HashSet<String>(Provider.ids());\n    }\n}\n");
    load.load();
    // The class that qualifies the call and the method it calls.
    EXPECT_EQ(testsupport::query(load.db(),
                                 "SELECT QZFromEntryID, QZFromStatementID, QZFromWordID, QZFileID, "
                                 "QZObjectID, QZEntryID, QZDependencyType FROM QZDEPENDENCIES "
                                 "WHERE QZFromFileID <> QZFileID ORDER BY 1, 2, 3"),
              "1000\t5000\t5000\t1\t1000\t0\t100003\n"
              "1000\t5000\t7000\t1\t1000\t1000\t100002\n");
}

TEST(JavaLoadTest, ACastBeforeAMemberAccessLeavesTheQualifierItsOwnType) {
    testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"});
    load.write("q/Adjuster.java", "package q;\npublic interface Adjuster {\n"
                                  "    Object adjust(Object value);\n}\n");
    // On row 4 the words are return, the cast in three words, then adjuster as 5000, the dot and
    // adjust as 7000. If the cast's type were given to adjuster, the method would be looked for in
    // Day, which has no adjust.
    load.write("q/Day.java", "package q;\npublic class Day {\n"
                             "    public Day with(Adjuster adjuster) {\n"
                             "        return (Day) adjuster.adjust(this);\n    }\n}\n");
    load.load();
    // The parameter's interface and its method, not a method of the cast's class.
    EXPECT_EQ(testsupport::query(load.db(),
                                 "SELECT QZFromEntryID, QZFromStatementID, QZFromWordID, QZFileID, "
                                 "QZObjectID, QZEntryID, QZDependencyType FROM QZDEPENDENCIES "
                                 "WHERE QZFromFileID <> QZFileID ORDER BY 1, 2, 3"),
              "1000\t4000\t5000\t1\t1000\t0\t100003\n"
              "1000\t4000\t7000\t1\t1000\t1000\t100002\n");
}

TEST(JavaLoadTest, AnAnnotationLeavesTheDeclarationOnItsRow) {
    testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"});
    // One annotation has a qualified name with dots and the other a plain one, and both share a
    // row with the declaration they precede. If an annotation swallowed its row, Slot or toString
    // would be missing from the lists below.
    load.write("q/Pool.java", "package q;\npublic class Pool {\n"
                              "    @jdk.internal.Contended static final class Slot {\n    }\n"
                              "    @Override public String toString() {\n        return null;\n    }\n"
                              "    void add() {\n        Slot s = new Slot();\n    }\n}\n");
    // A second Slot in the same package makes the bare name ambiguous, so the file number 1
    // expected for the constructed class shows which one was chosen.
    load.write("q/Queue.java", "package q;\npublic class Queue {\n"
                               "    static final class Slot {\n    }\n}\n");
    load.load();
    using testsupport::query;
    EXPECT_EQ(query(load.db(), "SELECT QZFileID, QZObjectName FROM QZOBJECT ORDER BY 1, 2"),
              "1\tPOOL\n1\tPOOL.SLOT\n2\tQUEUE\n2\tQUEUE.SLOT\n");
    // Queue declares no methods, so file 2 has no entries. The nested Slot classes add none
    // either, since neither declares a constructor.
    EXPECT_EQ(query(load.db(), "SELECT QZFileID, QZEntryName FROM QZENTRY ORDER BY 1, 2"),
              "1\tADD\n1\tTOSTRING\n");
    // The nested class constructed is the one of the file itself.
    EXPECT_EQ(query(load.db(), "SELECT QZFromStatementID, QZFromWordID, QZFileID, QZObjectID, "
                               "QZEntryID, QZDependencyType FROM QZDEPENDENCIES ORDER BY 1, 2"),
              "9000\t5000\t1\t2000\t0\t100002\n");
}

TEST(JavaLoadTest, TheAnnotationsOfANestedClassAreCode) {
    testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"});
    // The checks below use fixed row numbers: @Override is on row 4, @SuppressWarnings on row 8
    // and @Deprecated on row 11. On row 8 eight spaces and thirty characters of annotation put
    // void at column 40, so the limit of 40 on the position keeps the annotation's words alone.
    // Adding a row or changing the indent means changing the queries too.
    load.write("q/Outer.java", "package q;\npublic class Outer {\n"
                               "    static class Inner {\n"
                               "        @Override\n"
                               "        public String toString() {\n"
                               "            return null;\n        }\n"
                               "        @SuppressWarnings(\"unchecked\") void put() {\n"
                               "        }\n    }\n"
                               "    @Deprecated\n    void old() {\n    }\n}\n");
    load.load();
    using testsupport::query;
    // Every word of an annotation but its string is a code word, on rows of
    // its own as on the row of what it annotates.
    EXPECT_EQ(query(load.db(), "SELECT QZWord, QZWordType FROM QZWORD WHERE QZSequentialRowID "
                               "IN (4, 11) OR (QZSequentialRowID = 8 AND QZSequentialPosID < 40) "
                               "ORDER BY QZSequentialRowID, QZSequentialPosID"),
              "@\t-1\nOVERRIDE\t-1\n"
              "@\t-1\nSUPPRESSWARNINGS\t-1\n(\t-1\n\"\t400\nUNCHECKED\t400\n\"\t400\n)\t-1\n"
              "@\t-1\nDEPRECATED\t-1\n");
    // An annotation's row belongs to what it annotates.
    EXPECT_EQ(query(load.db(), "SELECT r.QZSequentialRowID, e.QZEntryName FROM QZROW r JOIN QZENTRY "
                               "e ON e.QZFileID = r.QZFileID AND e.QZObjectID = r.QZObjectID AND "
                               "e.QZEntryID = r.QZEntryID WHERE r.QZSequentialRowID IN (4, 5, 11, 12) "
                               "ORDER BY 1"),
              "4\tTOSTRING\n5\tTOSTRING\n11\tOLD\n12\tOLD\n");
}

TEST(JavaLoadTest, ACommentRowBelongsToOneItem) {
    // A save before the method keeps only the newest words back: the cut falls
    // among the rows of the comment above the method, which moves into it.
    std::string text = "package q;\npublic class Long {\n";
    // The 44 fields fill rows 3 to 46. The comment then runs from row 47 to row 54, and run has
    // rows 55 and 56, the numbers the last query uses. The amount of text decides where the save
    // cuts, so fewer fields or shorter comment rows could leave the case untested while the checks
    // still pass.
    for (int field = 1; field <= 44; ++field)
        text += "    int f" + std::to_string(field) + ";\n";
    text += "    /**\n";
    for (int row = 1; row <= 6; ++row)
        text += "     * a row of the comment with twelve words in it, one row " + std::to_string(row) +
                "\n";
    text += "     */\n    void run() {\n    }\n}\n";
    testsupport::SourceLoad load({"QZLIB0370.so"}, {"LangDef_Java"});
    load.write("q/Long.java", text);
    load.load();
    using testsupport::query;
    // Object and entry are folded into one number so that a single DISTINCT can compare the pair:
    // object 1000 gives 1000000000 with entry 0 and 1000001000 with entry 1000. This keeps pairs
    // apart as long as entry numbers stay below 1000000.
    EXPECT_EQ(query(load.db(), "SELECT QZSequentialRowID FROM QZWORD GROUP BY QZSequentialRowID "
                               "HAVING COUNT(DISTINCT QZObjectID * 1000000 + QZEntryID) > 1"),
              "");
    // And its row lies with its words.
    EXPECT_EQ(query(load.db(), "SELECT DISTINCT r.QZSequentialRowID FROM QZROW r JOIN QZWORD w ON "
                               "w.QZFileID = r.QZFileID AND w.QZSequentialRowID = "
                               "r.QZSequentialRowID WHERE w.QZObjectID <> r.QZObjectID OR "
                               "w.QZEntryID <> r.QZEntryID"),
              "");
    // The method's own rows are its entry's.
    EXPECT_EQ(query(load.db(), "SELECT DISTINCT QZEntryID FROM QZWORD WHERE QZSequentialRowID IN "
                               "(55, 56)"),
              "1000\n");
}

} // namespace
