/*
 * Prepares what the stages of one dependency run share and supplies the small services they call
 * on it. The constructor turns table and column names into integer handles once, and the row
 * readers at the end use those handles to copy the row under a cursor into a plain struct. A
 * select moves the cursor of its table, so a value is read right after the select that found it,
 * before another select on the same table. The case marker follows the current file, so where
 * texts are built after that file's context has been set.
 */
#include "DependencyRun.h"

#include "TQZBaseFunctions.h"
#include "TQZLoadProgress.h"

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>
#include <platform/Exception.h>
#include <platform/Text.h>

#include <QCoreApplication>

#include <algorithm>

namespace engine {

namespace {

// The steady clock does not jump when the system time is changed, so the difference cannot turn
// negative. The cast cuts off fractions: 1.9 ms is reported as 1.
std::int64_t millisecondsSince(std::chrono::steady_clock::time_point clock) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 clock)
        .count();
}

} // namespace

// The two callbacks given to the row writer capture this, so the run has to stay at the address
// where it was built for as long as rows may call them. They use progress and the debug helpers,
// whose references are set before rows because they are declared before it.
DependencyRun::DependencyRun(TQZBaseFunctions& Engine, TQZDataAccessInterface& DataAccess,
                             TQZLoadProgress& Progress, std::string Name, std::int32_t RunPass)
    : engine(Engine), db(DataAccess), progress(Progress), DBName(std::move(Name)), Pass(RunPass),
      rows(
          DataAccess,
          [this](const std::string& line) {
              // An error line from the row writer reaches the progress window in every case, and
              // the debug file as well while LoadDebug is set.
              debugLine(line);
              progress.WriteError(line);
          },
          [this] { pump(); }) {
    // A column handle is looked up for a table and a name together. QZFileID, for example, is
    // fetched anew for each table that has it, and the handle of one table must not be used with
    // another, except for the second cursors of QZWORD and QZOBJECT.
    auto field = [this](std::int32_t table, const char* name) { return db.GetField(table, name); };
    attributeTable = db.GetTable("QZATTRIBUTE");
    attributeID = field(attributeTable, "QZAttributeID");

    fileTable = db.GetTable("QZFILE");
    fileFileID = field(fileTable, "QZFileID");
    fileLanguageID = field(fileTable, "QZLanguageID");
    fileSystemID = field(fileTable, "QZSystemID");
    fileComputerID = field(fileTable, "QZComputerID");
    fileApplicationID = field(fileTable, "QZApplicationID");
    fileFileName = field(fileTable, "QZFileName");
    fileDirectory = field(fileTable, "QZDirectory");
    fileDependencyChecked = field(fileTable, "QZDependencyChecked");
    fileFileSize = field(fileTable, "QZFileSize");

    dependencyTable = db.GetTable("QZDEPENDENCIES");
    depFileID = field(dependencyTable, "QZFileID");
    depObjectID = field(dependencyTable, "QZObjectID");
    depEntryID = field(dependencyTable, "QZEntryID");
    depInheritsFileID = field(dependencyTable, "QZInheritsFileID");
    depInheritsObjectID = field(dependencyTable, "QZInheritsObjectID");
    depSystemID = field(dependencyTable, "QZSystemID");
    depComputerID = field(dependencyTable, "QZComputerID");
    depApplicationID = field(dependencyTable, "QZApplicationID");
    depFromFileID = field(dependencyTable, "QZFromFileID");
    depFromObjectID = field(dependencyTable, "QZFromObjectID");
    depFromEntryID = field(dependencyTable, "QZFromEntryID");
    depFromStatementID = field(dependencyTable, "QZFromStatementID");
    depFromWordID = field(dependencyTable, "QZFromWordID");
    depFromSystemID = field(dependencyTable, "QZFromSystemID");
    depFromComputerID = field(dependencyTable, "QZFromComputerID");
    depFromApplicationID = field(dependencyTable, "QZFromApplicationID");
    depDependencyType = field(dependencyTable, "QZDependencyType");

    wordTable = db.GetTable("QZWORD");
    word2Table = db.GetTable("QZWORD2");
    wordFileID = field(wordTable, "QZFileID");
    wordObjectID = field(wordTable, "QZObjectID");
    wordEntryID = field(wordTable, "QZEntryID");
    wordStatementID = field(wordTable, "QZStatementID");
    wordWordID = field(wordTable, "QZWordID");
    wordLanguageID = field(wordTable, "QZLanguageID");
    wordSectionType = field(wordTable, "QZSectionType");
    wordSectionLevel = field(wordTable, "QZSectionLevel");
    wordWord = field(wordTable, "QZWord");
    wordWordType = field(wordTable, "QZWordType");
    wordObjectIdentifier = field(wordTable, "QZObjectIdentifier");
    wordSequentialRowID = field(wordTable, "QZSequentialRowID");
    wordSequentialPosID = field(wordTable, "QZSequentialPosID");

    entryTable = db.GetTable("QZENTRY");
    entryFileID = field(entryTable, "QZFileID");
    entryObjectID = field(entryTable, "QZObjectID");
    entryEntryID = field(entryTable, "QZEntryID");
    entryLanguageID = field(entryTable, "QZLanguageID");
    entryEntryName = field(entryTable, "QZEntryName");
    entryObjectIdentifier = field(entryTable, "QZObjectIdentifier");
    entryEntryResultType = field(entryTable, "QZEntryResultType");
    entryScope = field(entryTable, "QZScope");
    entryParameterTypes = field(entryTable, "QZParameterTypes");

    rowTable = db.GetTable("QZROW");
    rowStatementID = field(rowTable, "QZStatementID");
    rowSequentialRowID = field(rowTable, "QZSequentialRowID");

    objectTable = db.GetTable("QZOBJECT");
    object2Table = db.GetTable("QZOBJECT2");
    objectFileID = field(objectTable, "QZFileID");
    objectObjectID = field(objectTable, "QZObjectID");
    objectLanguageID = field(objectTable, "QZLanguageID");
    objectInPackage = field(objectTable, "QZInPackage");
    objectObjectName = field(objectTable, "QZObjectName");
    objectObjectIdentifier = field(objectTable, "QZObjectIdentifier");
    objectObjectInherits = field(objectTable, "QZObjectInherits");
    objectObjectType = field(objectTable, "QZObjectType");
    objectScopeOrNameSpace = field(objectTable, "QZScopeOrNameSpace");
    objectIcon = field(objectTable, "QZIcon");
    objectSubObjectParentName = field(objectTable, "QZSubObjectParentName");
    objectInheritsParentName = field(objectTable, "QZInheritsParentName");
    objectSystemID = field(objectTable, "QZSystemID");
    objectComputerID = field(objectTable, "QZComputerID");
    objectApplicationID = field(objectTable, "QZApplicationID");

    packageTable = db.GetTable("QZPACKAGE");
    packageFileID = field(packageTable, "QZFileID");
    packagePackageID = field(packageTable, "QZPackageID");
    packageContentCounter = field(packageTable, "QZContentCounter");
    packagePackageName = field(packageTable, "QZPackageName");
    packagePackageType = field(packageTable, "QZPackageType");
    packageFileName = field(packageTable, "QZFileName");
    packageObjectIdentifier = field(packageTable, "QZObjectIdentifier");
    packageObjectFileID = field(packageTable, "QZObjectFileID");
    packageObjectID = field(packageTable, "QZObjectID");
}

// The text starts with a space so that it can be appended directly to a condition. Before a file
// context is set, CaseSensitive has its default false and the result is the case-blind marker.
std::string DependencyRun::caseMarker() const {
    return file.CaseSensitive ? " CaseSensitive=-1" : " CaseSensitive=0";
}

// Ignoring 0 lets a caller pass "no file" without a test of its own. The list grows by one or
// stays as it is, and the incoming check compares its size before and after to learn whether the
// file was new.
void DependencyRun::addRecheckFile(std::int32_t id) {
    if (id > 0 && std::find(RecheckFiles.begin(), RecheckFiles.end(), id) == RecheckFiles.end())
        RecheckFiles.push_back(id);
}

// A file hit by several rules gets its state written once, on the first hit. The select moves the
// QZFILE cursor, so a loop over that table cannot rely on its position after this call.
void DependencyRun::addMiddlewareFile(std::int32_t id) {
    if (std::find(MiddlewareFiles.begin(), MiddlewareFiles.end(), id) != MiddlewareFiles.end())
        return;
    MiddlewareFiles.push_back(id);
    // The file goes to N in the transaction of the rule that changed its words:
    // a later pass over words already changed finds nothing to change, so a run
    // stopped between the two would leave those words never resolved.
    if (db.SelectBegin(fileTable, "QZFileID = " + std::to_string(id)))
        db.SetFieldValue(fileTable, fileDependencyChecked, platform::Variant(std::string(kToResolve)));
}

std::string DependencyRun::firstValue(const std::string& Statement) {
    SQL.clear();
    SQL.add(Statement);
    // The smart pointer frees the data set on each way out, also when reading the value throws.
    std::unique_ptr<core::DataSet> result = db.GetQuery(&engine, SQL, true);
    // A null result, no row and no column all give the empty string, so the caller cannot tell a
    // missing row from an empty value.
    if (!result || result->eof() || result->fieldCount() < 1)
        return {};
    return result->value(0).toString();
}

std::string DependencyRun::quoted(std::string_view Value) {
    return platform::quoteSql(Value);
}

// The backslash here and the one in likeEscape() must stay the same character, or the escapes
// would be read as text. A value A_1 becomes A\_1 and then matches only a real underscore.
std::string DependencyRun::likeText(std::string_view Value) {
    return platform::escapeLike(Value, '\\');
}

std::string DependencyRun::likeEscape() {
    return " ESCAPE '\\'";
}

// Event handlers run inside this call, in the middle of the stage that made it, so StopFlag can
// differ before and after it.
void DependencyRun::pump() {
    QCoreApplication::processEvents();
}

// Only reports the flag. Ending the run is left to the code that asks.
bool DependencyRun::stopRequested() const {
    return progress.StopFlag;
}

void DependencyRun::debugLine(const std::string& Text) {
    if (engine.LoadDebug)
        engine.LoadDebugFile.writeLine(Text);
}

void DependencyRun::debugSince(std::chrono::steady_clock::time_point Clock,
                               const std::string& Text) {
    if (engine.LoadDebug)
        engine.LoadDebugFile.writeLine(std::to_string(millisecondsSince(Clock)) + "\t" + Text);
}

void DependencyRun::debugTimed(const std::string& Text) {
    debugSince(engine.DebugClock, Text);
}

// The line is written before the clock is reset, so each marker shows the time since the previous
// reset. Markers reached 40 ms and 100 ms after a reset print 40 and 60.
void DependencyRun::stageMarker(const std::string& Marker, std::int32_t id) {
    debugTimed(Marker + "\t" + std::to_string(id));
    resetDebugClock();
}

void DependencyRun::resetDebugClock() {
    engine.DebugClock = std::chrono::steady_clock::now();
}

// UpperName is looked up as given, so the caller has to pass it in upper case. The map is not
// changed once filled, so the returned reference stays good for the life of the run.
const std::vector<std::int32_t>& DependencyRun::filesNamed(const std::string& UpperName) {
    // The map is created before the select, so a run with an empty QZFILE also counts as read and
    // does not search again.
    if (!m_filesByName) {
        m_filesByName.emplace();
        // Only the call that fills the map moves the QZFILE cursor; later calls leave it where it
        // is.
        if (db.SelectBegin(fileTable, "QZFileID >= 0")) {
            do {
                const std::string name =
                    platform::upperCase(db.GetFieldValue(fileTable, fileFileName).toString());
                // This local hides the member file, the context of the current file.
                const std::int32_t file = db.GetFieldValue(fileTable, fileFileID).toInt32();
                (*m_filesByName)[name].push_back(file);
                // A file Util.Ext.h is listed under UTIL.EXT.H and under UTIL, so an include can
                // name it either way. A name without a dot gets one key, which keeps the file from
                // appearing twice in one list.
                const std::size_t dot = name.find('.');
                if (dot != std::string::npos)
                    (*m_filesByName)[name.substr(0, dot)].push_back(file);
            } while (db.SelectNext(fileTable));
        }
    }
    // The empty list is static because a reference to it is returned and must outlive the call.
    static const std::vector<std::int32_t> kNone;
    // The lookup uses find rather than the index operator, which would add an empty list for each
    // unknown name.
    const auto found = m_filesByName->find(UpperName);
    return found == m_filesByName->end() ? kNone : found->second;
}

// Nothing here tests that the cursor stands on a row, so call it after a select on Table has
// reported one.
std::int32_t RunStage::intOf(std::int32_t Table, std::int32_t Field) {
    return m_db.GetFieldValue(Table, Field).toInt32();
}

std::string RunStage::textOf(std::int32_t Table, std::int32_t Field) {
    return m_db.GetFieldValue(Table, Field).toString();
}

// The values are copied out, so the result stays as it is when the cursor moves on. A stage can
// therefore keep an object and search the same table for its base.
ObjectRow RunStage::objectRow(std::int32_t t) {
    const DependencyRun& r = m_run;
    ObjectRow o;
    o.FileID = intOf(t, r.objectFileID);
    o.ObjectID = intOf(t, r.objectObjectID);
    o.LanguageID = intOf(t, r.objectLanguageID);
    o.ObjectName = textOf(t, r.objectObjectName);
    o.ObjectIdentifier = textOf(t, r.objectObjectIdentifier);
    o.ObjectInherits = textOf(t, r.objectObjectInherits);
    o.ObjectType = textOf(t, r.objectObjectType);
    o.ScopeOrNameSpace = textOf(t, r.objectScopeOrNameSpace);
    o.Icon = intOf(t, r.objectIcon);
    o.SubObjectParentName = textOf(t, r.objectSubObjectParentName);
    o.InheritsParentName = textOf(t, r.objectInheritsParentName);
    o.SystemID = intOf(t, r.objectSystemID);
    o.ComputerID = intOf(t, r.objectComputerID);
    o.ApplicationID = intOf(t, r.objectApplicationID);
    return o;
}

// Takes the cursor as a parameter so that one reader serves both word cursors. As with
// objectRow(), the copy does not follow later moves of the cursor.
WordRow RunStage::wordRow(std::int32_t t) {
    const DependencyRun& r = m_run;
    WordRow w;
    w.FileID = intOf(t, r.wordFileID);
    w.ObjectID = intOf(t, r.wordObjectID);
    w.EntryID = intOf(t, r.wordEntryID);
    w.StatementID = intOf(t, r.wordStatementID);
    w.WordID = intOf(t, r.wordWordID);
    w.LanguageID = intOf(t, r.wordLanguageID);
    w.SectionType = intOf(t, r.wordSectionType);
    w.SectionLevel = intOf(t, r.wordSectionLevel);
    w.Word = textOf(t, r.wordWord);
    w.WordType = intOf(t, r.wordWordType);
    w.ObjectIdentifier = textOf(t, r.wordObjectIdentifier);
    w.SequentialRowID = intOf(t, r.wordSequentialRowID);
    w.SequentialPosID = intOf(t, r.wordSequentialPosID);
    return w;
}

} // namespace engine
