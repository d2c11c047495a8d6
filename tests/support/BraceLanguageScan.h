#pragma once
// What the scanning tests of the brace languages (C# and Java) share: source
// scanned as one file through the language object its package registers and
// finished as the save finishes it, the words looked up by text, a dump of the
// rows the scanning rules make, and the table case for one word.

#include <core/TQZLanguageDefinitionsInterface.h>
#include <core/tests/ScanDriver.h>

#include <tests/support/LanguageTables.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// What one word of a scanned source must be.
struct BraceWordCase {
    const char* rule;
    std::string source;
    const char* word; // the text of the word checked
    int occurrence;   // which of the words with that text, from 0
    TWordType type;
    const char* identifier; // its ObjectIdentifier; nullptr: not checked
};

class BraceLanguageScanTest : public LanguageTablesTest {
protected:
    BraceLanguageScanTest(std::string packageFile, std::string className,
                          std::string defaultFileName)
        : LanguageTablesTest(std::move(packageFile), std::move(className)),
          m_defaultFileName(std::move(defaultFileName)) {}

    void scan(const std::string& source) { scan(source, m_defaultFileName); }

    // Scans the rows as the loader does and finishes the file as its save does.
    void scan(const std::string& source, const std::string& fileName) {
        coretests::ScanDriver driver(*lang);
        driver.start(fileName);
        driver.rows(source);
        // The save at the end of the file checks the newest words once more.
        const std::size_t count = lang->Words.size();
        for (std::size_t k = count >= 4 ? count - 4 : 0; k < count; ++k)
            lang->CheckIdentifier(static_cast<std::int32_t>(k));
        lang->OnBeforeSaveToDB(true, false);
    }

    // The occurrence-th word with this text, null when there is none.
    const TWordTable* word(const std::string& text, int occurrence) const {
        for (const TWordTable& w : lang->Words) {
            if (w.Word == text && occurrence-- == 0)
                return &w;
        }
        return nullptr;
    }

    std::string dump() const {
        std::string out;
        for (const TWordTable& w : lang->Words)
            out += std::to_string(w.StatementID) + "/" + std::to_string(w.WordID) + " ctx" +
                   std::to_string(w.Context) + " st" + std::to_string(w.SectionType) + " [" +
                   w.Word + "] " + std::to_string(w.WordType) + " " + w.ObjectIdentifier + "\n";
        for (const TObjectTable& o : lang->Objects)
            out += "O " + std::to_string(o.ObjectID) + " " + o.ObjectName + " | " +
                   o.ObjectIdentifier + " | " + o.ObjectInherits + " | " + o.ObjectType + " | " +
                   std::to_string(o.Icon) + " | " + o.SubObjectParentName + "\n";
        for (const TEntryTable& e : lang->Entries)
            out += "E " + std::to_string(e.ObjectID) + ":" + std::to_string(e.EntryID) + " " +
                   e.EntryName + " | " + e.ObjectIdentifier + " | " + e.EntryResultType + " | " +
                   e.ParameterTypes + "\n";
        for (const TPackageTable& p : lang->Packages)
            out += "P " + p.PackageName + " | " + p.PackageType + " | " + p.FileName + "\n";
        for (const TVariable& v : lang->Variables)
            out += "V " + v.Name + " : " + v.Type + "\n";
        return out;
    }

    // The objects as "name|identifier|parent|icon", in table order.
    std::vector<std::string> objectRows() const {
        std::vector<std::string> rows;
        for (const TObjectTable& o : lang->Objects)
            rows.push_back(o.ObjectName + "|" + o.ObjectIdentifier + "|" + o.SubObjectParentName +
                           "|" + std::to_string(o.Icon));
        return rows;
    }

    // The entries as "object identifier.name object:entry", in table order.
    std::vector<std::string> entryRows() const {
        std::vector<std::string> rows;
        for (const TEntryTable& e : lang->Entries)
            rows.push_back(e.ObjectIdentifier + "." + e.EntryName + " " +
                           std::to_string(e.ObjectID) + ":" + std::to_string(e.EntryID));
        return rows;
    }

    // Scans each case's source alone and checks its word.
    void expectWords(std::span<const BraceWordCase> cases) {
        for (const BraceWordCase& c : cases) {
            SCOPED_TRACE(c.rule);
            scan(c.source);
            const TWordTable* w = word(c.word, c.occurrence);
            ASSERT_NE(w, nullptr) << dump();
            EXPECT_EQ(w->WordType, c.type) << dump();
            if (c.identifier) {
                EXPECT_EQ(w->ObjectIdentifier, c.identifier) << dump();
            }
        }
    }

private:
    std::string m_defaultFileName;
};


} // namespace testsupport
