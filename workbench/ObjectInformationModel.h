#pragma once
// What the Object Information dialog shows of one object, gathered from the
// source database with free SQL: the object row, its file, the names of its
// system, computer and application, its counts, its comment rows, the objects
// that use it and those it uses, and from these the kind of object. The model
// reads and writes nothing but through the data-access object it borrows; the
// dialog owns the model and draws what it holds.

#include <core/TQZItem.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QObject;
class TQZDataAccessInterface;

namespace platform {
class StringList;
}

namespace workbench {

// A node of either dependency tree; the node's item carries only its file and
// object identifiers.
struct ObjectNode {
    std::string text;          // name + " [" + type + "]"
    std::int32_t picture = -1; // index into the icon strip; -1: no picture
    TQZItem item;
};

struct ObjectTree {
    ObjectNode root; // the object itself
    std::vector<ObjectNode> children;
    bool filled = false; // the tree was gathered (a missing file row leaves both empty)
    bool hints = true;   // off when the root says that nothing is listed
};

// The three marks the trees set, which pick the kind of a program.
struct ProgramMarks {
    bool onLine = false;
    bool batch = false;
    bool subroutine = false;
};

// The whole path of a file row as the user reads it: QZDirectory and
// QZFileName joined by "/", the separator paths are stored with. The root
// folder "/" is the one directory that ends with it.
std::string storedPath(const std::string& Directory, const std::string& FileName);

// One line of the duplicate chooser. The identifiers travel with the line, so
// a match whose file row is missing (and gets no line) never shifts a choice.
struct DuplicateLine {
    std::string objectText; // name + " [" + type + "]"
    std::string fileText;   // storedPath(folder, file name)
    std::int32_t fileID = 0;
    std::int32_t objectID = 0;
};

// The buttons that leave a request for the engine.
enum class RequestButton {
    EntryOrFields,
    Code,
    ObjectTD,
    ObjectBU,
    QueryObjectBU,
    QueryObjectTD,
    FormView,
    Close
};

// What the engine opens once the dialog has closed: a View told ViewCode with
// its two parameters, then FollowUpMacro (whose parameters stay empty).
struct ViewRequest {
    std::string ViewCode;
    std::string ViewCodeParameter1;
    std::string ViewCodeParameter2;
    std::string FollowUpMacro;
    bool operator==(const ViewRequest&) const = default;
};

class ObjectInformationModel {
public:
    // Answers the index of the chosen line; lines are never empty.
    using Chooser = std::function<std::size_t(const std::vector<DuplicateLine>&)>;

    static constexpr const char* kUsedByNone = "*** Used by None ***";
    static constexpr const char* kUsesNone = "*** Uses None ***";
    static constexpr const char* kNoCommentsAtObjectLevel =
        "*** No Comments found at ObjectLevel ***";
    static constexpr const char* kNoComments = "*** No Comments found ***";

    // DataAccess is borrowed; QueryOwner is handed to every GetQuery.
    ObjectInformationModel(TQZDataAccessInterface& DataAccess, QObject* QueryOwner);

    // Gathers one object: by its identifiers when both are above 0, otherwise
    // by a contained, case-insensitive part of its name, asking Choose when
    // several objects match. SQL is the work list each query is built in.
    // Answers whether the object was found. A failure leaves the model as far
    // as it got: found() stays true once the object row was taken.
    bool gather(const std::string& ObjectName, std::int32_t FileID, std::int32_t ObjectID,
                platform::StringList& SQL, const Chooser& Choose);

    bool found() const { return m_found; }
    // The object row.
    std::int32_t fileID() const { return m_fileID; }
    std::int32_t objectID() const { return m_objectID; }
    const std::string& name() const { return m_name; }
    const std::string& type() const { return m_type; }
    std::int32_t icon() const { return m_icon; }
    // The file row; false when the object's file row is missing.
    bool fileFound() const { return m_fileFound; }
    std::int32_t languageID() const { return m_languageID; }
    const std::string& directory() const { return m_directory; }
    const std::string& fileName() const { return m_fileName; }
    std::int32_t loadTime() const { return m_loadTime; } // packed; 0: never loaded
    std::string loadFrom() const { return storedPath(m_directory, m_fileName); }
    const std::string& systemName() const { return m_systemName; }
    const std::string& computerName() const { return m_computerName; }
    const std::string& applicationName() const { return m_applicationName; }
    // Counts; fields are counted only for an object without entries.
    bool countsRead() const { return m_countsRead; }
    std::int32_t noOfEntrys() const { return m_noOfEntrys; }
    std::int32_t noOfFields() const { return m_noOfFields; }
    std::int32_t noOfRows() const { return m_noOfRows; }
    bool commentsRead() const { return m_commentsRead; }
    const std::vector<std::string>& comments() const { return m_comments; }
    const ObjectTree& bottomUp() const { return m_bottomUp; }
    const ObjectTree& topDown() const { return m_topDown; }
    bool execOrder() const { return m_execOrder; }
    const ProgramMarks& marks() const { return m_marks; }
    // Empty until the gathering reached its end.
    bool kindKnown() const { return m_kindKnown; }
    const std::string& kind() const { return m_kind; }
    // The form viewer button: a procedural object with the user-interface icon.
    bool formViewAvailable() const { return m_countsRead && m_languageID < 30000 && m_icon == 16; }

    // "Object is:" of a language and object type under the marks of the trees.
    static std::string objectKind(std::int32_t LanguageID, const std::string& ObjectType,
                                  const ProgramMarks& Marks);
    // The request a button leaves, by the counts, the language and the order of
    // the top-down tree.
    static ViewRequest requestFor(RequestButton Button, std::int32_t NoOfEntrys,
                                  std::int32_t NoOfFields, std::int32_t LanguageID, bool ExecOrder);

private:
    void reset();
    bool takeObject(const std::string& ObjectName, std::int32_t FileID, std::int32_t ObjectID,
                    platform::StringList& SQL, const Chooser& Choose);
    void readFile(platform::StringList& SQL);
    std::string attributeName(platform::StringList& SQL, std::int32_t AttributeID);
    std::int32_t count(platform::StringList& SQL, const std::string& Select,
                       const std::string& Extra);
    void readComments(platform::StringList& SQL);
    void readBottomUp(platform::StringList& SQL);
    void readTopDown(platform::StringList& SQL);
    // Adds the children of rows (file, object) pairs; Marks sets the marks of
    // one child from its type and icon.
    void fillTree(platform::StringList& SQL, ObjectTree& Tree, bool BottomUp,
                  const std::function<void(const std::string&, std::int32_t)>& Marks);
    ObjectNode nodeOf(std::int32_t FileID, std::int32_t ObjectID, const std::string& Name,
                      const std::string& Type, std::int32_t Icon, bool BottomUp) const;

    TQZDataAccessInterface* m_db; // borrowed; the engine owns it
    QObject* m_queryOwner;        // borrowed

    bool m_found = false;
    std::int32_t m_fileID = 0;
    std::int32_t m_objectID = 0;
    std::string m_name;
    std::string m_type;
    std::int32_t m_icon = 0;
    bool m_fileFound = false;
    std::int32_t m_languageID = 0;
    std::string m_directory;
    std::string m_fileName;
    std::int32_t m_systemID = 0;
    std::int32_t m_computerID = 0;
    std::int32_t m_applicationID = 0;
    std::int32_t m_loadTime = 0;
    std::string m_systemName;
    std::string m_computerName;
    std::string m_applicationName;
    bool m_countsRead = false;
    std::int32_t m_noOfEntrys = 0;
    std::int32_t m_noOfFields = 0;
    std::int32_t m_noOfRows = 0;
    bool m_commentsRead = false;
    std::vector<std::string> m_comments;
    ObjectTree m_bottomUp;
    ObjectTree m_topDown;
    bool m_execOrder = false;
    ProgramMarks m_marks;
    bool m_kindKnown = false;
    std::string m_kind;
};

} // namespace workbench
