/*
 * Lets the user export the source held in a database's tables as text files, either pretty printed
 * or translated from Natural to COBOL. The constructor builds the dialog, lists the databases and
 * connects to the one shown; connecting also binds the table and field handles through which later
 * query results are read. A click on Generate picks the run by the chosen language. Both export
 * runs settle the target folder first, read rows through the shared query helpers, give every
 * output a name of its own within the run and commit the collected files at the end. When a run
 * fails, the files gathered so far are still committed and the first failure is shown.
 */
#include "TQZGenerate.h"

#include "CobolLayout.h"
#include "GeneratedFiles.h"
#include "NaturalToCobol.h"
#include "PrettyPrint.h"

#include <core/DataSet.h>
#include <core/TQZDataAccessInterface.h>
#include <core/TQZFormInterface.h>
#include <engine/TQZBaseFunctions.h>
#include <workbench/DialogSupport.h>

#include <platform/ClassRegistry.h>
#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/MemoryTable.h>
#include <platform/ProgramFolder.h>
#include <platform/StringList.h>
#include <platform/Text.h>
#include <platform/WaitCursor.h>

#include <QComboBox>
#include <QFileDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <filesystem>
#include <map>
#include <unistd.h>

namespace measure {

// Turns a name from the database into one path component that is never empty. Separators and NUL
// characters become underscores first, then each pair of dots: "../x" becomes ".._x" and then
// "___x".
std::string SafeFileName(const std::string& Name) {
    std::string safe;
    for (char c : Name)
        safe += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    // The replacement is as long as the pair and holds no dot, so the search can go on at the same
    // position and must end. Three dots become two underscores and a dot.
    for (std::size_t at = safe.find(".."); at != std::string::npos; at = safe.find("..", at))
        safe.replace(at, 2, "__");
    // Joined to a folder, an empty name or a single dot would stand for the folder itself instead
    // of a file in it.
    if (safe.empty() || safe == ".")
        safe = "_";
    return safe;
}

// Gives back Name while it is free in this run, otherwise the first free numbered form: a second
// "A.cob" becomes "A_2.cob" and a third "A_3.cob".
std::string OutputNames::claim(const std::string& Name) {
    std::string name = Name;
    if (m_taken.count(name) != 0) {
        // The number goes before the last extension, so "a.b.c" becomes "a.b_2.c". Without a dot,
        // or with the only dot in front, the whole name is the stem: ".profile" becomes
        // ".profile_2".
        const std::size_t dot = Name.rfind('.');
        const std::string stem = dot == std::string::npos || dot == 0 ? Name : Name.substr(0, dot);
        const std::string extension =
            dot == std::string::npos || dot == 0 ? std::string() : Name.substr(dot);
        // Each candidate is tested too, because a numbered name may already have been claimed as
        // the plain name of another output.
        for (int n = 2; m_taken.count(name) != 0; ++n)
            name = stem + "_" + std::to_string(n) + extension;
        m_renamed.push_back(Name + " -> " + name);
    }
    // The name given out is recorded, not the one asked for. If "A_2.cob" was made up for a second
    // "A.cob", a later output really called "A_2.cob" becomes "A_2_2.cob".
    m_taken.insert(name);
    return name;
}

} // namespace measure

namespace {

using workbench::boldLabel;
using workbench::qt;

std::string text(const QString& value) {
    return value.toStdString();
}

std::string number(std::int32_t value) {
    return std::to_string(value);
}

// The report of a run: the closing text, then what the reader must look at.
std::string report(const std::string& done, const std::vector<std::string>& renamed,
                   const std::vector<std::string>& marked) {
    std::string message = done;
    // A heading is added only when there are lines to put under it, so a run without renamed or
    // marked output reports just its closing text.
    if (!renamed.empty()) {
        message += "\nWritten under another name:";
        for (const std::string& line : renamed)
            message += "\n" + line;
    }
    if (!marked.empty()) {
        message += "\nRows to complete by hand:";
        for (const std::string& line : marked)
            message += "\n" + line;
    }
    return message;
}

// The text of the failure that ends a run, called while it is handled. What the
// run wrote before it stays; a failure of that is passed over, the first one is
// what the user must see.
std::string failureOfRun(measure::GeneratedFiles& written) {
    const std::string reason = platform::currentExceptionText();
    try {
        // If the commit of the run itself was what threw, this is the second call on the same
        // object, so commit has to bear being repeated.
        written.commit();
    } catch (...) {
    }
    return reason;
}

} // namespace

// The order matters: the widgets must exist before the folder and the databases are filled in, and
// the list needs its selection before ConnectToDB, which works on the database shown.
TQZGenerate::TQZGenerate(QWidget* AOwner, TQZBaseFunctions* BaseFunctions)
    : QDialog(AOwner), BaseFunctions(BaseFunctions) {
    build();
    std::string folder = platform::programFolder() + "ExportedCode";
    GenerateDirectory = folder;
    tbGenerateDirectory->setText(qt(GenerateDirectory));

    // A blank entry holds the first place for the database of the owner window. With owner
    // database B and rows A, B, C the list reads B, A, C; without a match it reads blank, A, B, C.
    ddDATABASE->addItem(QString());
    std::string ownerDatabase;
    // The cast gives null for an owner of another class and for no owner at all; the name then
    // stays empty and the first entry stays blank.
    if (auto* window = qobject_cast<TQZFormInterface*>(AOwner))
        ownerDatabase = window->SourceDBName;
    // Every row counts, whatever look-up filtered the list before.
    BaseFunctions->CDS_DATABASES.forEachRow([&](const platform::MemoryTable::RowView& row) {
        const std::string name = row.value("QZ_DBNAME").toString();
        // The test for a blank first entry lets only the first matching row take that place; a
        // further row of the same name is appended like the others.
        if (!ownerDatabase.empty() && name == ownerDatabase && ddDATABASE->itemText(0).isEmpty()) {
            ddDATABASE->setItemText(0, qt(name));
            LastDatabaseIndex = 0;
        } else {
            ddDATABASE->addItem(qt(name));
        }
        return true;
    });
    ddDATABASE->setCurrentIndex(0);
    // Selecting an entry in code does not emit the activated signal, so the first connection has
    // to be asked for here.
    ConnectToDB();
}

// An exception that left a destructor would end the program, so a failing disconnect is dropped.
// DataAccess is null when no connection was ever made.
TQZGenerate::~TQZGenerate() {
    if (DataAccess != nullptr) {
        try {
            DataAccess->DisConnect(true, false);
        } catch (...) {
        }
    }
}

// Creates the widgets at fixed places in a window of fixed size. Each gets the dialog as its
// parent, so Qt deletes them with it and no pointer here needs a delete.
void TQZGenerate::build() {
    setObjectName("Generate");
    setWindowTitle("Generate");
    // With CustomizeWindowHint only the hints listed apply, so the title bar has no close button;
    // the user leaves by the Close button or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(443, 250);

    lblSourceDatabases =
        boldLabel("lblSourceDatabases", "From Source Database:", this, QRect(12, 12, 200, 16));
    ddDATABASE = new QComboBox(this);
    ddDATABASE->setObjectName("ddDATABASE");
    ddDATABASE->setGeometry(12, 30, 419, 22);
    lblFilter = boldLabel("lblFilter", "Filter for table QZFile:", this, QRect(12, 60, 200, 16));
    // This text becomes the second line of the query on QZFILE as it stands, so it must hold the
    // whole clause with its WHERE. An empty field selects every file.
    edtFilter = new QLineEdit("WHERE QZFILEID = 6", this);
    edtFilter->setObjectName("edtFilter");
    edtFilter->setGeometry(12, 78, 419, 22);
    lblLanguage = boldLabel("lblLanguage", "As Language:", this, QRect(12, 108, 200, 16));
    cboLanguage = new QComboBox(this);
    cboLanguage->setObjectName("cboLanguage");
    cboLanguage->setGeometry(12, 126, 419, 22);
    // cbGenerateClick compares these texts literally, so a changed wording must be changed there
    // as well. The preselection below goes by position and depends on their order.
    cboLanguage->addItems({"As is with Pretty Print", "IBMCobol", "CPP"});
    cboLanguage->setCurrentIndex(1);
    lblGenerateDirectory =
        boldLabel("lblGenerateDirectory", "Generate to Directory:", this, QRect(12, 156, 200, 16));
    // The constructor overwrites this text with the ExportedCode folder under the program folder.
    tbGenerateDirectory = new QLineEdit("C:\\MyGeneratedCode", this);
    tbGenerateDirectory->setObjectName("tbGenerateDirectory");
    tbGenerateDirectory->setGeometry(12, 174, 385, 22);
    btnGetGenerateDirectory = new QPushButton("...", this);
    btnGetGenerateDirectory->setObjectName("btnGetGenerateDirectory");
    btnGetGenerateDirectory->setGeometry(403, 174, 28, 22);
    cbGenerate = new QPushButton("Generate", this);
    cbGenerate->setObjectName("cbGenerate");
    cbGenerate->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    cbGenerate->setGeometry(250, 212, 88, 27);
    cbClose = new QPushButton("Close", this);
    cbClose->setObjectName("cbClose");
    cbClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cbClose->setGeometry(343, 212, 88, 27);
    // Enter in the filter or folder field therefore closes the dialog and does not start an
    // export.
    cbClose->setDefault(true);

    // Only a choice of the user reconnects; the dialog's own selections do not.
    connect(ddDATABASE, &QComboBox::activated, this, &TQZGenerate::ddDATABASEChange);
    connect(btnGetGenerateDirectory, &QPushButton::clicked, this,
            &TQZGenerate::btnGetGenerateDirectoryClick);
    connect(cbGenerate, &QPushButton::clicked, this, &TQZGenerate::cbGenerateClick);
    connect(cbClose, &QPushButton::clicked, this, &TQZGenerate::cbCloseClick);
}

void TQZGenerate::ConnectToDB() {
    connectSelected();
}

// A change of database binds the handles again as a first connection does:
// handles are valid only for the object that gave them.
void TQZGenerate::ddDATABASEChange() {
    connectSelected();
}

// Serves both the first connection and a change of database. The inner function binds the handles
// to the connected database; a column that a run is to read by handle needs its field bound here.
void TQZGenerate::connectSelected() {
    workbench::runGuarded([this] {
        workbench::connectShownDatabase(
            *BaseFunctions, *ddDATABASE, DataAccess, LastDatabaseIndex, m_fallingBack, [this] {
                // DataAccess is looked up when this function runs, not when it is made, so the
                // handles come from the object held at that moment.
                TQZDataAccessInterface& db = *DataAccess;
                QZFILE = db.GetTable("QZFILE");
                QZOBJECT = db.GetTable("QZOBJECT");
                QZENTRY = db.GetTable("QZENTRY");
                QZROW = db.GetTable("QZROW");
                QZWORD = db.GetTable("QZWORD");
                FileIDField = db.GetField(QZFILE, "QZFileID");
                FileNameField = db.GetField(QZFILE, "QZFileName");
                ObjectIDField = db.GetField(QZOBJECT, "QZObjectID");
                ObjectNameField = db.GetField(QZOBJECT, "QZObjectName");
                EntryIDField = db.GetField(QZENTRY, "QZEntryID");
                EntryNameField = db.GetField(QZENTRY, "QZEntryName");
                RowField = db.GetField(QZROW, "QZRow");
                RowStatementIDField = db.GetField(QZROW, "QZStatementID");
                // QZWORD repeats id columns of the other tables but has handles of its own,
                // because a field is fetched for a table and a column together. Rows of QZWORD
                // must be read through these.
                WordFileIDField = db.GetField(QZWORD, "QZFileID");
                WordObjectIDField = db.GetField(QZWORD, "QZObjectID");
                WordEntryIDField = db.GetField(QZWORD, "QZEntryID");
                WordStatementIDField = db.GetField(QZWORD, "QZStatementID");
                WordWordIDField = db.GetField(QZWORD, "QZWordID");
                WordLanguageIDField = db.GetField(QZWORD, "QZLanguageID");
                WordSectionTypeField = db.GetField(QZWORD, "QZSectionType");
                WordSectionLevelField = db.GetField(QZWORD, "QZSectionLevel");
                WordWordField = db.GetField(QZWORD, "QZWord");
                WordWordTypeField = db.GetField(QZWORD, "QZWordType");
                WordObjectIdentifierField = db.GetField(QZWORD, "QZObjectIdentifier");
                WordRowIDField = db.GetField(QZWORD, "QZSequentialRowID");
                WordPosIDField = db.GetField(QZWORD, "QZSequentialPosID");
            });
    });
}

// The picker opens at GenerateDirectory, the folder last picked or last accepted by a run. A path
// merely typed into the field reaches that member only through targetFolder.
void TQZGenerate::btnGetGenerateDirectoryClick() {
    const QString picked = QFileDialog::getExistingDirectory(this, QString(), qt(GenerateDirectory));
    // A cancelled picker gives an empty string, and the folder stays as it was.
    if (picked.isEmpty())
        return;
    GenerateDirectory = text(picked);
    tbGenerateDirectory->setText(picked);
}

void TQZGenerate::cbCloseClick() {
    close();
}

void TQZGenerate::cbGenerateClick() {
    workbench::runGuarded([this] {
        const std::string language = text(cboLanguage->currentText());
        // Declared inside the guarded function, so it lives until the chosen run has returned,
        // including the run's closing message.
        platform::WaitCursor hourglass;
        if (language == "As is with Pretty Print")
            DoPrettyPrint();
        else if (language == "IBMCobol")
            DoIBMCobol();
        else if (language == "CPP")
            DoCPP();
        else
            platform::dialogs().showMessage("Language " + language + " not supported");
    });
}

void TQZGenerate::DoCPP() {
    platform::dialogs().showMessage("Export CPP not supported yet");
}

// Runs one statement, given as its lines, on the connected database. Having no connection and
// getting no data set both throw, so callers can loop over the result without testing it for null.
std::unique_ptr<core::DataSet> TQZGenerate::query(const std::vector<std::string>& lines) {
    if (DataAccess == nullptr)
        throw platform::Exception("No source database connected");
    platform::StringList sql;
    for (const std::string& line : lines)
        sql.add(line);
    std::unique_ptr<core::DataSet> rows = DataAccess->GetQuery(nullptr, sql, false);
    if (!rows)
        throw platform::Exception("The source database answers no free query");
    return rows;
}

// Reads the columns through the QZWORD handles, so the statement must select from that table with
// all its columns. The words keep the order of the rows, which makes the ORDER BY of the caller
// part of the result: pretty printing asks for source position, the COBOL export for statement and
// word number.
measure::GenerateWords TQZGenerate::words(const std::vector<std::string>& lines) {
    measure::GenerateWords found;
    // The data set belongs to the loop and is released when the loop ends, before the caller sends
    // its next query.
    for (std::unique_ptr<core::DataSet> rows = query(lines); !rows->eof(); rows->next()) {
        measure::GenerateWord word;
        word.StatementID = platform::parseDecimal(rows->value(WordStatementIDField).toString());
        word.WordID = platform::parseDecimal(rows->value(WordWordIDField).toString());
        word.LanguageID = platform::parseDecimal(rows->value(WordLanguageIDField).toString());
        word.SectionLevel = platform::parseDecimal(rows->value(WordSectionLevelField).toString());
        word.Word = rows->value(WordWordField).toString();
        word.WordType = platform::parseDecimal(rows->value(WordWordTypeField).toString());
        word.RowID = platform::parseDecimal(rows->value(WordRowIDField).toString());
        word.PosID = platform::parseDecimal(rows->value(WordPosIDField).toString());
        found.push_back(std::move(word));
    }
    return found;
}

// Queries the rows of one statement and cuts the first one at Position; a statement without rows
// gives an empty text. DoIBMCobol follows the same rule on rows it has read ahead for a whole
// file.
std::string TQZGenerate::GetRow(std::int32_t FileID, std::int32_t StatementID,
                                std::int32_t Position) {
    std::unique_ptr<core::DataSet> rows =
        query({"SELECT * FROM QZROW", "WHERE QZFILEID = " + number(FileID),
               "AND QZSTATEMENTID = " + number(StatementID), "ORDER BY QZFILEID, QZSTATEMENTID"});
    if (rows->eof())
        return {};
    return measure::textFromPosition(rows->value(RowField).toString(), Position);
}

// Gives the folder of the field without trailing separators, once it exists and can be written;
// otherwise it throws with a text meant for the user. Both exports call it before their first
// query, so a bad folder ends a run before any reading.
std::string TQZGenerate::targetFolder() {
    std::string folder = text(tbGenerateDirectory->text().trimmed());
    // "/tmp/out//" becomes "/tmp/out". The size test keeps a lone "/", which would otherwise end
    // up empty and be refused as no folder.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    if (folder.empty())
        throw platform::Exception("No folder to generate to");
    // With an error code the file system calls report trouble without throwing, so the messages
    // below can name the folder and what to do.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        // A missing last folder is made, as for the default folder of a new
        // program folder; a missing parent points at a mistyped path instead.
        std::filesystem::path parent = std::filesystem::path(folder).parent_path();
        // A relative name of one part, such as "out", has an empty parent path; its parent is the
        // current directory.
        if (parent.empty())
            parent = ".";
        const std::string choose = "; choose an existing folder with \"...\"";
        // Something that exists but is no directory, such as a plain file, gets its own message
        // before the parent is looked at.
        if (std::filesystem::exists(folder, error))
            throw platform::Exception(folder + " is not a folder" + choose);
        if (!std::filesystem::is_directory(parent, error))
            throw platform::Exception("Folder " + folder + " does not exist, nor does its parent " +
                                      parent.string() + choose);
        // This makes one level only, which is enough because the parent was found to be a
        // directory just above.
        std::filesystem::create_directory(folder, error);
        if (error)
            throw platform::Exception("Folder " + folder + " cannot be made: " + error.message() +
                                      choose);
    }
    // Creating a file in a directory takes both write and search permission on it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        throw platform::Exception("Folder " + folder + " cannot be written");
    // Reached only when every check has passed, so a refused path never becomes the folder where
    // the picker opens.
    GenerateDirectory = folder;
    return folder;
}

// Writes one output for each selected row of QZFILE: the words of the file in source order go to
// PrettyPrintLines, which can ask for the original source lines by row number.
void TQZGenerate::DoPrettyPrint() {
    // Declared outside the try block so that the handler can still commit what was gathered before
    // a failure.
    measure::GeneratedFiles written;
    try {
        const std::string folder = targetFolder();
        // The list is read to its end first, so the result of this query is released before the
        // queries for the single files begin.
        std::vector<std::pair<std::int32_t, std::string>> files;
        for (std::unique_ptr<core::DataSet> rows =
                 query({"SELECT * FROM QZFILE", text(edtFilter->text()), "ORDER BY QZFILEID"});
             !rows->eof(); rows->next())
            files.emplace_back(platform::parseDecimal(rows->value(FileIDField).toString()),
                               rows->value(FileNameField).toString());
        // One object serves the whole run, so files of the same name from different folders get
        // different outputs: "a/X.src" and "b/X.src" become "X.src" and "X_2.src".
        measure::OutputNames names;
        for (const auto& [fileID, fileName] : files) {
            const measure::GenerateWords found =
                words({"SELECT * FROM QZWORD", "WHERE QZFILEID = " + number(fileID),
                       "ORDER BY QZFILEID, QZSEQUENTIALROWID, QZSEQUENTIALPOSID"});
            // The file's source lines in one read, instead of one query per line.
            std::map<std::int32_t, std::string> source;
            // This query names its two columns, so they are read by position, row number first,
            // and not through the handles. Should a row number repeat, emplace keeps the line met
            // first.
            for (std::unique_ptr<core::DataSet> rows =
                     query({"SELECT QZSEQUENTIALROWID, QZROW FROM QZROW  WHERE QZFILEID = " +
                            number(fileID)});
                 !rows->eof(); rows->next())
                source.emplace(platform::parseDecimal(rows->value(0).toString()),
                               rows->value(1).toString());
            // A row number without a stored line gives an empty text. The function refers to the
            // map of this file and must not outlive the loop pass.
            const auto line = [&source](std::int32_t rowID) {
                const auto found = source.find(rowID);
                return found == source.end() ? std::string() : found->second;
            };
            // Every line ends in CR LF, the last one too. A file without any lines still yields an
            // output, an empty one.
            std::string bytes;
            for (const std::string& out : measure::PrettyPrintLines(found, line))
                bytes += out + "\r\n";
            // Only the last component of the stored path is used. On a POSIX system a backslash
            // does not separate components, so "C:\src\A" is taken whole and becomes "C:_src_A".
            const std::string name =
                names.claim(measure::SafeFileName(std::filesystem::path(fileName).filename().string()));
            written.add(folder + "/" + name, bytes);
        }
        // The commit comes before the message, so completion is reported only after it has
        // succeeded; if it throws, the handler reports the failure instead.
        written.commit();
        platform::dialogs().showMessage(report("Export complete", names.renamed(), {}));
    } catch (...) {
        platform::dialogs().showMessage("Could not Export: " + failureOfRun(written));
    }
}

// Writes one output for each object, not for each file. For every object it gathers the object's
// own words and those of its entries, hands them to a translator and notes the rows that need a
// look by hand.
void TQZGenerate::DoIBMCobol() {
    measure::GeneratedFiles written;
    try {
        const std::string folder = targetFolder();
        std::vector<std::int32_t> files;
        for (std::unique_ptr<core::DataSet> rows =
                 query({"SELECT * FROM QZFILE", text(edtFilter->text()), "ORDER BY QZFILEID"});
             !rows->eof(); rows->next())
            files.push_back(platform::parseDecimal(rows->value(FileIDField).toString()));
        measure::OutputNames names;
        std::vector<std::string> marked;
        for (const std::int32_t fileID : files) {
            // The first source line of each statement of the file, read once
            // for all of its objects instead of one query per cut.
            std::map<std::int32_t, std::string> lines;
            // A statement may have several rows; the order keeps them together, and emplace takes
            // the first and ignores the rest.
            for (std::unique_ptr<core::DataSet> rows =
                     query({"SELECT * FROM QZROW", "WHERE QZFILEID = " + number(fileID),
                            "ORDER BY QZFILEID, QZSTATEMENTID"});
                 !rows->eof(); rows->next())
                lines.emplace(platform::parseDecimal(rows->value(RowStatementIDField).toString()),
                              rows->value(RowField).toString());
            std::vector<std::pair<std::int32_t, std::string>> objects;
            for (std::unique_ptr<core::DataSet> rows =
                     query({"SELECT * FROM QZOBJECT WHERE QZFILEID = " + number(fileID),
                            "ORDER BY QZFILEID, QZOBJECTID"});
                 !rows->eof(); rows->next())
                objects.emplace_back(platform::parseDecimal(rows->value(ObjectIDField).toString()),
                                     rows->value(ObjectNameField).toString());
            for (const auto& [objectID, objectName] : objects) {
                // Object numbers are used together with the file number throughout, so this
                // condition is always put after one on QZFILEID.
                const std::string ofObject = "AND QZOBJECTID = " + number(objectID);
                measure::NaturalObject object;
                object.ObjectName = objectName;
                // Entry number 0 stands for the object itself. The query for entries below asks
                // for numbers above 0, so these words are not handed over twice.
                object.OwnWords = words({"SELECT * FROM QZWORD", "WHERE QZFILEID = " + number(fileID),
                                         ofObject, "AND QZENTRYID = 0",
                                         "ORDER BY QZSTATEMENTID, QZWORDID"});
                std::vector<std::pair<std::int32_t, std::string>> entries;
                for (std::unique_ptr<core::DataSet> rows =
                         query({"SELECT * FROM QZENTRY WHERE QZFILEID = " + number(fileID), ofObject,
                                "AND QZENTRYID > 0", "ORDER BY QZFILEID, QZOBJECTID, QZENTRYID"});
                     !rows->eof(); rows->next())
                    entries.emplace_back(platform::parseDecimal(rows->value(EntryIDField).toString()),
                                         rows->value(EntryNameField).toString());
                for (const auto& [entryID, entryName] : entries) {
                    measure::NaturalEntry entry;
                    entry.EntryID = entryID;
                    entry.EntryName = entryName;
                    entry.Words = words({"SELECT * FROM QZWORD", "WHERE QZFILEID = " + number(fileID),
                                         ofObject, "AND QZENTRYID = " + number(entryID),
                                         "ORDER BY QZSTATEMENTID, QZWORDID"});
                    object.Entries.push_back(std::move(entry));
                }
                // Each object gets a new translator, so its warnings concern this object alone.
                // The callback refers to the lines of the current file, which outlive the
                // translator; a statement without a line gives an empty text.
                measure::NaturalToCobol translator(
                    [&lines](std::int32_t statement, std::int32_t position) {
                        const auto found = lines.find(statement);
                        return found == lines.end()
                                   ? std::string()
                                   : measure::textFromPosition(found->second, position);
                    });
                const measure::CobolRows rows = translator.Translate(object);
                // The extension is added before the name is claimed, so the number of a repeated
                // name lands in front of it: a second object MENU, even from another file, becomes
                // "MENU_2.cob".
                const std::string name =
                    names.claim(measure::SafeFileName(objectName + ".cob"));
                written.add(folder + "/" + name, measure::CobolFileText(rows));
                for (const std::string& row : rows) {
                    // Lists each row that holds a question mark, unless an asterisk in its first
                    // column marks it as a comment. A question mark inside a literal counts as
                    // well. The test for an empty row must come first, as the next one reads its
                    // first character.
                    if (!row.empty() && row[0] != '*' && row.find('?') != std::string::npos)
                        marked.push_back(name + ": " + std::string(platform::trim(row)));
                }
                // The warnings follow the marked rows of the same output, so the report stays
                // grouped by output name. They are read only after Translate has run.
                for (const std::string& warning : translator.Warnings())
                    marked.push_back(name + ": " + warning);
            }
        }
        written.commit();
        platform::dialogs().showMessage(
            report("Export into IBMCobol complete", names.renamed(), marked));
    } catch (...) {
        platform::dialogs().showMessage("Could not Export: " + failureOfRun(written));
    }
}

namespace {

// The constructor of this object runs during static initialisation and registers the dialog under
// its class name with its two constructor arguments, so it can be created by name. A change to
// those arguments must be repeated here.
const platform::ClassRegistrar registrar([](platform::ClassRegistrar& r) {
    r.add<QDialog, TQZGenerate, QWidget*, TQZBaseFunctions*>("TQZGenerate");
});

} // namespace
