/*
 * Gathers what is shown about one object of the source database: its file, attributes, counts,
 * comments, and the trees of its callers and callees. gather() leads the way: it clears the model,
 * settles on one object, and reads the rest by that object's file and object id. The order
 * matters, since the number of entries steers the comments and the top-down tree, and both trees
 * set the marks from which the kind of a program is told at the end. All queries share the
 * caller's SQL list, which is refilled for each of them. Two further functions need no query: one
 * names the kind, the other turns a button into a view request.
 */
#include "ObjectInformationModel.h"

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>

#include <platform/StringList.h>
#include <platform/Text.h>

#include <algorithm>
#include <memory>

namespace workbench {

namespace {

constexpr std::int32_t kUserInterfaceIcon = 16;    // icoUserInterface
constexpr std::int32_t kCodeObjectIcon = 18;       // icoCodeObject
constexpr std::int32_t kNotLoadedIcon = -1;        // an object known only by its use
constexpr std::int32_t kWordInComment = 402;       // wtWordInComment
constexpr std::int32_t kVariableDeclaration = 437; // wtVariableDeclaration

std::string num(std::int32_t value) {
    return std::to_string(value);
}

// Runs the lines of SQL; a data-access class without free SQL answers no rows.
class Query {
public:
    // A null data set counts as being at its end. next() and the column operator do not test for
    // it, so they may be called only after eof() has answered false.
    Query(TQZDataAccessInterface& db, QObject* owner, platform::StringList& sql, bool flag)
        : m_rows(db.GetQuery(owner, sql, flag)) {}
    bool eof() const { return !m_rows || m_rows->eof(); }
    void next() { m_rows->next(); }
    platform::Variant operator[](std::int32_t column) const { return m_rows->value(column); }

private:
    std::unique_ptr<core::DataSet> m_rows;
};

// Clearing first lets one list serve query after query; a caller finds in it the lines of the one
// set last.
void setLines(platform::StringList& sql, std::initializer_list<std::string> lines) {
    sql.clear();
    for (const std::string& line : lines)
        sql.add(line);
}

std::string objectText(const std::string& name, const std::string& type) {
    return name + " [" + type + "]";
}

// The kind of a program by the marks, first matching row first.
std::string programKind(const std::string& language, const ProgramMarks& marks) {
    // On-line wins over the other marks: a program marked both on-line and batch is named On-Line.
    if (marks.onLine)
        return language + " On-Line Program";
    // The pair has to be tested before either mark alone, or a program with both would be named by
    // one of them.
    if (marks.batch && marks.subroutine)
        return language + " Batch and Subroutine Program";
    if (marks.batch)
        return language + " Batch Program";
    if (marks.subroutine)
        return language + " Subroutine Program";
    return language + " Program (can not decide if On-Line, Batch or Subroutine)";
}

} // namespace

// "/src" and "/src/" both give "/src/A.cbl" for the file "A.cbl". An empty directory gives
// "/A.cbl".
std::string storedPath(const std::string& Directory, const std::string& FileName) {
    if (Directory.ends_with('/'))
        return Directory + FileName;
    return Directory + "/" + FileName;
}

// The data access is kept as a pointer because reset() assigns a whole model over this one, which
// a reference member would rule out. The caller keeps it alive.
ObjectInformationModel::ObjectInformationModel(TQZDataAccessInterface& DataAccess,
                                               QObject* QueryOwner)
    : m_db(&DataAccess), m_queryOwner(QueryOwner) {}

void ObjectInformationModel::reset() {
    *this = ObjectInformationModel(*m_db, m_queryOwner);
}

// False means that no object fitted, and the model is then left cleared. True does not promise a
// file: without a file row the counts, comments and trees stay unread, and the kind is told from
// what is left.
bool ObjectInformationModel::gather(const std::string& ObjectName, std::int32_t FileID,
                                    std::int32_t ObjectID, platform::StringList& SQL,
                                    const Chooser& Choose) {
    // Comments and marks are only ever added to further down, so those of the object shown before
    // must go first.
    reset();
    if (!takeObject(ObjectName, FileID, ObjectID, SQL, Choose))
        return false;
    m_found = true;
    readFile(SQL);
    if (m_fileFound) {
        m_systemName = attributeName(SQL, m_systemID);
        m_computerName = attributeName(SQL, m_computerID);
        m_applicationName = attributeName(SQL, m_applicationID);
        // Must be read before readComments() and readTopDown(), which both choose their way by the
        // number of entries.
        m_noOfEntrys = count(SQL, "SELECT Count(*) FROM QZENTRY ", "");
        m_noOfRows = count(SQL, "SELECT Count(*) FROM QZROW ", "");
        // Variable declarations are counted only for an object without entries; otherwise the
        // number of fields keeps its initial value.
        if (m_noOfEntrys == 0)
            m_noOfFields = count(SQL, "SELECT Count(QZWord) FROM QZWORD ",
                                 "  AND QZWordType = " + num(kVariableDeclaration));
        m_countsRead = true;
        readComments(SQL);
        readBottomUp(SQL);
        readTopDown(SQL);
    }
    // Comes after both trees, since reading them is what sets the marks.
    m_kind = objectKind(m_languageID, m_type, m_marks);
    m_kindKnown = true;
    return true;
}

// Two positive ids name the object exactly. Otherwise the name is searched anywhere in the object
// names, ignoring case, and several matches are put to Choose.
bool ObjectInformationModel::takeObject(const std::string& ObjectName, std::int32_t FileID,
                                        std::int32_t ObjectID, platform::StringList& SQL,
                                        const Chooser& Choose) {
    const std::string select = "SELECT QZFileID, QZObjectID, QZObjectName, QZObjectIdentifier, "
                               "QZObjectType, QZIcon FROM QZOBJECT ";
    if (FileID > 0 && ObjectID > 0) {
        setLines(SQL, {select,
                       "WHERE QZFileID = " + num(FileID) + " AND QZObjectID = " + num(ObjectID)});
    } else {
        // The name is a literal part of the name: quotes, "%" and "_" match themselves.
        const std::string pattern =
            "%" + platform::escapeLike(platform::upperCase(ObjectName)) + "%";
        setLines(SQL, {select, "WHERE UPPER(QZObjectName) LIKE " + platform::quoteSql(pattern) +
                                   " ESCAPE '\\'"});
    }
    struct Row {
        std::int32_t fileID;
        std::int32_t objectID;
        std::string name;
        std::string type;
        std::int32_t icon;
    };
    std::vector<Row> rows;
    // The rows are copied out before the loop below refills the same SQL list for the file
    // queries. Column 3, the identifier, is selected but not used.
    for (Query q(*m_db, m_queryOwner, SQL, true); !q.eof(); q.next())
        rows.push_back(
            {q[0].toInt32(), q[1].toInt32(), q[2].toString(), q[4].toString(), q[5].toInt32()});
    if (rows.empty())
        return false;
    std::size_t taken = 0;
    if (rows.size() > 1) {
        std::vector<DuplicateLine> lines;
        std::vector<std::size_t> rowOfLine;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            setLines(SQL, {"SELECT QZLanguageID, QZDirectory, QZFileName FROM QZFILE ",
                           "WHERE QZFileID = " + num(rows[i].fileID)});
            Query file(*m_db, m_queryOwner, SQL, false);
            if (file.eof())
                continue;
            lines.push_back({objectText(rows[i].name, rows[i].type),
                             storedPath(file[1].toString(), file[2].toString()), rows[i].fileID,
                             rows[i].objectID});
            rowOfLine.push_back(i);
        }
        // With no file row at all there is nothing to offer: the first match is shown.
        if (!lines.empty()) {
            std::size_t line = Choose ? Choose(lines) : 0;
            // An answer past the end takes the last line, so no return value of Choose cancels the
            // selection. Without a chooser the first line is taken.
            taken = rowOfLine.at(std::min(line, lines.size() - 1));
        }
    }
    const Row& row = rows[taken];
    m_fileID = row.fileID;
    m_objectID = row.objectID;
    m_name = row.name;
    m_type = row.type;
    m_icon = row.icon;
    return true;
}

// If the file has no row, the fields stay as reset() left them and m_fileFound stays false, which
// makes gather() skip all that depends on the file.
void ObjectInformationModel::readFile(platform::StringList& SQL) {
    setLines(SQL, {"SELECT QZLanguageID, QZDirectory, QZFileName, QZSystemID, QZComputerID, "
                   "QZApplicationID, QZLoadTime FROM QZFILE ",
                   "WHERE QZFileID = " + num(m_fileID)});
    Query q(*m_db, m_queryOwner, SQL, false);
    if (q.eof())
        return;
    m_languageID = q[0].toInt32();
    m_directory = q[1].toString();
    m_fileName = q[2].toString();
    m_systemID = q[3].toInt32();
    m_computerID = q[4].toInt32();
    m_applicationID = q[5].toInt32();
    m_loadTime = q[6].toInt32();
    m_fileFound = true;
}

// An id without a row gives an empty name and is not treated as an error.
std::string ObjectInformationModel::attributeName(platform::StringList& SQL,
                                                  std::int32_t AttributeID) {
    setLines(SQL, {"SELECT QZAttributeName FROM QZATTRIBUTE ",
                   "WHERE QZAttributeID = " + num(AttributeID)});
    Query q(*m_db, m_queryOwner, SQL, false);
    return q.eof() ? std::string() : q[0].toString();
}

// Select brings the count and the table, and Extra is appended after the WHERE line, so it has to
// begin with AND. No row counts as 0.
std::int32_t ObjectInformationModel::count(platform::StringList& SQL, const std::string& Select,
                                           const std::string& Extra) {
    setLines(SQL, {Select,
                   "WHERE QZFileID = " + num(m_fileID) + " AND QZObjectID = " + num(m_objectID)});
    if (!Extra.empty())
        SQL.add(Extra);
    Query q(*m_db, m_queryOwner, SQL, false);
    return q.eof() ? 0 : q[0].toInt32();
}

// Picks the source rows whose statement holds at least one word of the comment type. The EXISTS
// test is pieced together from three parts and closed by the bracket after the word type, so the
// parts must stay in this order.
void ObjectInformationModel::readComments(platform::StringList& SQL) {
    const std::string f = num(m_fileID);
    const std::string o = num(m_objectID);
    const std::string exists = "  AND EXISTS (SELECT * FROM QZWORD W WHERE W.QZFileID = " + f;
    std::string where;
    std::string words;
    std::string none;
    if (m_languageID == 20530) {
        // PL/I keeps the comment of a program in its first entry.
        where = "WHERE R.QZFileID = " + f + " AND R.QZObjectID = " + o + " AND QZEntryID = 1000";
        // The QZEntryID without an alias belongs to the inner W, as SQL resolves a bare name in
        // the innermost query first.
        words = "  AND W.QZObjectID = " + o + " AND QZEntryID = 1000" +
                " AND W.QZStatementID = R.QZStatementID";
        none = kNoCommentsAtObjectLevel;
    } else if (m_noOfEntrys == 1) {
        where = "WHERE R.QZFileID = " + f + " AND R.QZObjectID = " + o;
        // With a single entry no entry is asked for, so comments anywhere in the object are
        // listed.
        words = "  AND W.QZObjectID = " + o + " AND W.QZStatementID = R.QZStatementID";
        none = kNoComments;
    } else {
        where = "WHERE R.QZFileID = " + f + " AND R.QZObjectID = " + o + " AND R.QZEntryID = 0";
        // With no entries or several, only entry 0 is read, the level of the object itself;
        // comments inside the entries are left out.
        words = "  AND W.QZObjectID = " + o +
                " AND W.QZEntryID = 0 AND W.QZStatementID = R.QZStatementID";
        none = kNoCommentsAtObjectLevel;
    }
    setLines(SQL,
             {"SELECT R.QZStatementID, R.QZRow FROM QZROW R ", where, exists, words,
              "  AND W.QZWordType = " + num(kWordInComment) + ")", "ORDER BY R.QZStatementID"});
    for (Query q(*m_db, m_queryOwner, SQL, false); !q.eof(); q.next())
        m_comments.push_back(q[1].toString());
    // The list always gets a line, so an object without comments shows the fitting message and not
    // an empty list.
    if (m_comments.empty())
        m_comments.push_back(none);
    m_commentsRead = true;
}

ObjectNode ObjectInformationModel::nodeOf(std::int32_t FileID, std::int32_t ObjectID,
                                          const std::string& Name, const std::string& Type,
                                          std::int32_t Icon, bool BottomUp) const {
    ObjectNode node;
    // In the bottom-up tree icon 18 becomes picture 19, while 22 is kept as it is; the top-down
    // tree uses the icon unchanged.
    node.text = objectText(Name, Type);
    // The bottom-up strip holds each picture's "used by" form one place further on.
    node.picture = BottomUp && Icon != 22 ? Icon + 1 : Icon;
    node.item = TQZItem(FileID, 0, 0, 0, 0, ObjectID, 0, 0, 0);
    return node;
}

// Expects SQL to hold a dependency query whose first four columns are the callee's file and
// object, then the caller's. It adds a node for each loaded partner and passes its type and icon
// to Marks, which lets each tree draw its own conclusions.
void ObjectInformationModel::fillTree(
    platform::StringList& SQL, ObjectTree& Tree, bool BottomUp,
    const std::function<void(const std::string&, std::int32_t)>& Marks) {
    // The pair columns: the caller for the bottom-up tree, the callee for the top-down one.
    const std::int32_t fileColumn = BottomUp ? 2 : 0;
    const std::int32_t objectColumn = BottomUp ? 3 : 1;
    struct Pair {
        std::int32_t file;
        std::int32_t object;
    };
    // The pairs are copied in a block of their own, so the dependency query is gone before the
    // loop refills SQL and opens a query for each object.
    std::vector<Pair> pairs;
    {
        Query q(*m_db, m_queryOwner, SQL, false);
        for (; !q.eof(); q.next())
            pairs.push_back({q[fileColumn].toInt32(), q[objectColumn].toInt32()});
    }
    Pair previous{0, 0};
    for (const Pair& pair : pairs) {
        // Drops a pair equal to the last one kept, and the object's calls to itself. Only
        // neighbours are compared: sorted by object, A, A, B gives A, B, but in source order A, B,
        // A keeps all three. A self call does not change previous, so A, self, A gives one A.
        if ((pair.file == previous.file && pair.object == previous.object) ||
            (pair.file == m_fileID && pair.object == m_objectID))
            continue;
        previous = pair;
        setLines(SQL, {"SELECT QZObjectName, QZObjectType, QZIcon FROM QZOBJECT ",
                       "WHERE QZFileID = " + num(pair.file) + " AND QZObjectID = " +
                           num(pair.object) + " AND QZIcon <> " + num(kNotLoadedIcon)});
        Query q(*m_db, m_queryOwner, SQL, false);
        // A partner that is missing or not loaded gets no node and sets no mark.
        if (q.eof())
            continue;
        const std::string type = q[1].toString();
        const std::int32_t icon = q[2].toInt32();
        Tree.children.push_back(
            nodeOf(pair.file, pair.object, q[0].toString(), type, icon, BottomUp));
        Marks(type, icon);
    }
    Tree.filled = true;
    // The root then carries the message in place of the object, with no picture and no hints.
    if (Tree.children.empty()) {
        Tree.root.text = BottomUp ? kUsedByNone : kUsesNone;
        Tree.root.picture = -1;
        Tree.hints = false;
    }
}

// Reads the callers, by the rows in which this object is the callee. Ordering by caller puts
// repeated calls from one object next to each other, as fillTree() needs to drop them.
void ObjectInformationModel::readBottomUp(platform::StringList& SQL) {
    m_bottomUp = ObjectTree();
    m_bottomUp.root = nodeOf(m_fileID, m_objectID, m_name, m_type, m_icon, true);
    setLines(SQL, {"SELECT QZFileID, QZObjectID, QZFromFileID, QZFromObjectID ",
                   "FROM QZDEPENDENCIES WHERE ",
                   "QZFileID = " + num(m_fileID) + " AND QZObjectID = " + num(m_objectID),
                   " ORDER BY QZFromFileID, QZFromObjectID"});
    fillTree(SQL, m_bottomUp, true, [this](const std::string& type, std::int32_t icon) {
        const std::string upper = platform::upperCase(type);
        // The caller's type is judged before its icon, so a job or script with the user interface
        // icon still counts as batch. The marks add up over all callers, so a program can end up
        // with several.
        if (upper.starts_with("JCL") || upper.starts_with("KSH") || upper == "PARM")
            m_marks.batch = true;
        else if (icon == kUserInterfaceIcon)
            m_marks.onLine = true;
        // A program called by a program of its own kind is a subroutine.
        if (m_icon == kCodeObjectIcon && type == m_type)
            m_marks.subroutine = true;
    });
    // Sorting by text ignores case. Being stable, it leaves objects with the same text in the
    // order of their file and object ids.
    std::stable_sort(m_bottomUp.children.begin(), m_bottomUp.children.end(),
                     [](const ObjectNode& a, const ObjectNode& b) {
                         return platform::compareIgnoreCase(a.text, b.text) < 0;
                     });
}

void ObjectInformationModel::readTopDown(platform::StringList& SQL) {
    m_topDown = ObjectTree();
    m_topDown.root = nodeOf(m_fileID, m_objectID, m_name, m_type, m_icon, false);
    // The first four columns stand as in readBottomUp(), because fillTree() reads them by number.
    // The last three are there for the source order.
    setLines(SQL, {"SELECT QZFileID, QZObjectID, QZFromFileID, QZFromObjectID, QZFromEntryID, "
                   "QZFromStatementID, QZFromWordID ",
                   "FROM QZDEPENDENCIES WHERE ",
                   "QZFromFileID = " + num(m_fileID) + " AND QZFromObjectID = " + num(m_objectID)});
    // One entry runs its calls in the order they stand in the source.
    m_execOrder = m_noOfEntrys == 1;
    // The order also decides what fillTree() can drop. By callee, repeated calls are neighbours
    // and give one node; in source order an object called again after another one appears again.
    SQL.add(m_execOrder ? " ORDER BY QZFromFileID, QZFromObjectID, QZFromEntryID, "
                          "QZFromStatementID, QZFromWordID"
                        : " ORDER BY QZFileID, QZObjectID");
    // A callee with the user interface icon makes the program on-line. Batch and subroutine are
    // told by the callers alone.
    fillTree(SQL, m_topDown, false, [this](const std::string&, std::int32_t icon) {
        if (icon == kUserInterfaceIcon)
            m_marks.onLine = true;
    });
    // Sorting by name would destroy the order of the calls, so it is left out when that order is
    // shown.
    if (!m_execOrder)
        std::stable_sort(m_topDown.children.begin(), m_topDown.children.end(),
                         [](const ObjectNode& a, const ObjectNode& b) {
                             return platform::compareIgnoreCase(a.text, b.text) < 0;
                         });
}

// Works from its arguments alone. The marks count only for the program types of Cobol, PL/I and
// Natural; their other types are named copies or maps.
std::string ObjectInformationModel::objectKind(std::int32_t LanguageID,
                                               const std::string& ObjectType,
                                               const ProgramMarks& Marks) {
    const std::string type = platform::upperCase(ObjectType);
    // Both bounds are exclusive: ids 10001 to 19999 are databases. What is neither table nor view
    // and has no "PROC" in its type is named a trigger.
    if (LanguageID > 10000 && LanguageID < 20000) {
        if (type == "TABLE")
            return "DB Table";
        if (type == "VIEW")
            return "DB View";
        if (type.find("PROC") != std::string::npos)
            return "DB Stored Procedure";
        return "DB Trigger";
    }
    switch (LanguageID) {
    case 20521:
    case 20523:
        return "JCL Job";
    case 20522:
        return "EzeRetrieve Batch Program";
    case 20520:
        return type == "PROGRAM-ID" ? programKind("Cobol", Marks) : "Cobol Copy";
    case 20525:
        return "BMS 3270 Map";
    case 20530:
        return type == "PL1_MAIN" ? programKind("PLI", Marks) : "PLI Copy";
    case 20550:
        if (type == "NAT-PGM")
            return programKind("Natural", Marks);
        return type == "NAT-WIN" ? "Natural Window Map" : "Natural Copy";
    case 99999:
        // The type is used here as it was given, not in upper case: "Txt" gives "Txt-file".
        return ObjectType + "-file";
    default:
        return ObjectType;
    }
}

ViewRequest ObjectInformationModel::requestFor(RequestButton Button, std::int32_t NoOfEntrys,
                                               std::int32_t NoOfFields, std::int32_t LanguageID,
                                               bool ExecOrder) {
    // The blanks inside the view codes hold the parts in place: "ObjectDPTDEXEEXF" and "ObjectDPTD
    // EXF" are both 16 characters long, with EXE where the other has three blanks.
    ViewRequest request;
    switch (Button) {
    case RequestButton::EntryOrFields:
        // Entries go before fields. With neither, the request is returned without a view code.
        if (NoOfEntrys > 0)
            request.ViewCode = "Entry DPTDEXE";
        else if (NoOfFields > 0)
            request.ViewCode = "ObjectDITD   EXF";
        break;
    case RequestButton::Code:
        if (NoOfEntrys > 0) {
            request.ViewCode = "Code  DPTD   EXF";
            // Both conditions hold for 20521, so that language gets the entry filter and the way
            // to compare as well.
            if (LanguageID < 30000)
                request.ViewCodeParameter1 = "FilterEntry";
            if (LanguageID == 20521)
                request.ViewCodeParameter2 = "begins with";
        } else {
            request.ViewCode = "ObjectDITD   EXF";
        }
        break;
    case RequestButton::ObjectTD:
        request.ViewCode = ExecOrder ? "ObjectDPTDEXEEXF" : "ObjectDPTD   EXF";
        break;
    case RequestButton::ObjectBU:
        request.ViewCode = "ObjectDPBU   EXF";
        break;
    case RequestButton::QueryObjectBU:
        request.ViewCode = "ObjectDPBU";
        request.FollowUpMacro = "ViewQuery";
        break;
    case RequestButton::QueryObjectTD:
        request.ViewCode = "ObjectDPTD";
        request.FollowUpMacro = "ViewQuery";
        break;
    case RequestButton::FormView:
        // Languages from 30000 on open the form view on the callees, those below on the callers.
        request.ViewCode = LanguageID >= 30000 ? "ObjectDPTD" : "ObjectDPBU";
        request.FollowUpMacro = "FormView";
        break;
    case RequestButton::Close:
        break;
    }
    return request;
}

} // namespace workbench
