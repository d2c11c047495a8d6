#pragma once
// The Generate dialog: writes the source held in a source database back out as
// files in a target folder, either as loaded with a uniform layout (pretty
// print) or translated from NATURAL to IBM COBOL, one file per object. It only
// reads the source database, through the engine's shared data-access object,
// which it borrows. Every file is written whole or not at all, under a name
// that stays inside the target folder and that no other file of the run took.
//
// The engine opens it by the tool name "Generate" with the current document
// window as owner, shows it modally and frees it.

#include "GenerateWords.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TQZBaseFunctions;
class TQZDataAccessInterface;

namespace core {
class DataSet;
}

namespace measure {

// A file name made of database text that stays a plain name in the target
// folder: separators and ".." are replaced, an empty name becomes "_".
std::string SafeFileName(const std::string& Name);

// Names given out in one run; a taken name gets "_2", "_3" ... before its
// extension (the part from the last "."), so no file of the run replaces
// another.
class OutputNames {
public:
    // Answers the name to write; Renamed lists "NAME -> NAME_2" for the report.
    std::string claim(const std::string& Name);
    const std::vector<std::string>& renamed() const { return m_renamed; }

private:
    std::set<std::string> m_taken;
    std::vector<std::string> m_renamed;
};

} // namespace measure

class TQZGenerate : public QDialog {
    Q_OBJECT
public:
    QLabel* lblSourceDatabases;
    QComboBox* ddDATABASE;
    QLabel* lblFilter;
    QLineEdit* edtFilter;
    QLabel* lblLanguage;
    QComboBox* cboLanguage;
    QLabel* lblGenerateDirectory;
    QLineEdit* tbGenerateDirectory;
    QPushButton* btnGetGenerateDirectory;
    QPushButton* cbGenerate;
    QPushButton* cbClose;

    TQZBaseFunctions* BaseFunctions;              // borrowed; the main form owns the engine
    TQZDataAccessInterface* DataAccess = nullptr; // the engine's; null until connected
    std::int32_t LastDatabaseIndex = 0;           // position in ddDATABASE last connected
    std::string GenerateDirectory;                // without a trailing separator

    // Handles in DataAccess, bound again by every connection.
    std::int32_t QZFILE = 0, QZOBJECT = 0, QZENTRY = 0, QZROW = 0, QZWORD = 0;
    std::int32_t FileIDField = 0, FileNameField = 0, ObjectIDField = 0, ObjectNameField = 0;
    std::int32_t EntryIDField = 0, EntryNameField = 0, RowField = 0, RowStatementIDField = 0;
    std::int32_t WordFileIDField = 0, WordObjectIDField = 0, WordEntryIDField = 0,
                 WordStatementIDField = 0, WordWordIDField = 0, WordLanguageIDField = 0,
                 WordSectionTypeField = 0, WordSectionLevelField = 0, WordWordField = 0,
                 WordWordTypeField = 0, WordObjectIdentifierField = 0, WordRowIDField = 0,
                 WordPosIDField = 0;

    // Owner: the requesting document window, whose source database comes first.
    TQZGenerate(QWidget* AOwner, TQZBaseFunctions* BaseFunctions);
    ~TQZGenerate() override;

    void ConnectToDB();
    void ddDATABASEChange();
    void btnGetGenerateDirectoryClick();
    void cbCloseClick();
    void cbGenerateClick();

    void DoPrettyPrint();
    void DoIBMCobol();
    void DoCPP();

    // The source line of a statement from Position (from 1) on; empty when the
    // statement has no line or the line is shorter.
    std::string GetRow(std::int32_t FileID, std::int32_t StatementID, std::int32_t Position);

private:
    void build();
    void connectSelected();
    std::unique_ptr<core::DataSet> query(const std::vector<std::string>& lines);
    measure::GenerateWords words(const std::vector<std::string>& lines);
    // The typed folder, checked before anything is written.
    std::string targetFolder();

    bool m_fallingBack = false;
};
