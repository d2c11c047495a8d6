#pragma once
// What the scanning tests of the language plug-ins share: rows scanned as one
// file through the language object its package registers, the words they give
// looked up by text, and table cases that say what some of those words must be.

#include <core/TQZLanguageDefinitionsInterface.h>
#include <core/tests/ScanDriver.h>

#include <platform/Text.h>

#include <tests/support/LanguageTables.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// What one word must be; what is not said is not checked.
struct WordExpect {
    explicit WordExpect(std::string text, int nth = 1) : text(std::move(text)), nth(nth) {}
    WordExpect& type(TWordType value) { m_type = value; return *this; }
    WordExpect& statement(std::int32_t value) { m_statement = value; return *this; }
    WordExpect& entry(std::int32_t value) { m_entry = value; return *this; }
    WordExpect& identifier(std::string value) { m_identifier = std::move(value); return *this; }
    WordExpect& context(std::int32_t value) { m_context = value; return *this; }
    // The word starts a statement: the word before it belongs to another one.
    WordExpect& starts() { m_starts = true; return *this; }
    // The word continues the statement of the word before it on the next row.
    WordExpect& continues() { m_starts = false; return *this; }

    std::string text;
    int nth;
    std::optional<TWordType> m_type;
    std::optional<std::int32_t> m_statement;
    std::optional<std::int32_t> m_entry;
    std::optional<std::string> m_identifier;
    std::optional<std::int32_t> m_context;
    std::optional<bool> m_starts;
};

struct ScanCase {
    ScanCase(const char* name, std::vector<std::string> rows, std::vector<WordExpect> words,
             std::vector<std::string> absent = {})
        : name(name), rows(std::move(rows)), words(std::move(words)), absent(std::move(absent)) {}
    const char* name;
    std::vector<std::string> rows;
    std::vector<WordExpect> words;
    std::vector<std::string> absent; // texts that must give no word
};

class LanguageScanTest : public LanguageTablesTest {
protected:
    using LanguageTablesTest::LanguageTablesTest;

    // Scans the rows as they stand as one file; the checks still due at the end
    // of the file run as a save runs them.
    void scanRows(const std::vector<std::string>& rows, const std::string& file) {
        coretests::ScanDriver driver(*lang);
        driver.start(file);
        for (const std::string& row : rows)
            driver.row(row);
        const std::size_t count = lang->Words.size();
        for (std::size_t k = count >= 3 ? count - 3 : 0; k < count; ++k)
            lang->CheckIdentifier(static_cast<std::int32_t>(k));
    }

    // The nth word (from 1) with this text, compared without regard to case.
    const TWordTable* find(const std::string& text, int nth = 1) const {
        for (const TWordTable& w : lang->Words) {
            if (platform::equalsIgnoreCase(w.Word, text) && --nth == 0)
                return &w;
        }
        return nullptr;
    }

    std::string words() const {
        std::string all;
        for (const TWordTable& w : lang->Words)
            all += w.Word + "/" + std::to_string(w.WordType) + "/" +
                   std::to_string(w.StatementID) + "/" + std::to_string(w.EntryID) + " ";
        return all;
    }

    // The words of the last scan against what the case says of them.
    void expectWords(const ScanCase& c) const {
        const std::string all = words();
        for (const WordExpect& e : c.words) {
            SCOPED_TRACE(e.text + " #" + std::to_string(e.nth));
            const TWordTable* w = find(e.text, e.nth);
            ASSERT_NE(w, nullptr) << all;
            if (e.m_type) {
                EXPECT_EQ(w->WordType, *e.m_type) << all;
            }
            if (e.m_statement) {
                EXPECT_EQ(w->StatementID, *e.m_statement) << all;
            }
            if (e.m_entry) {
                EXPECT_EQ(w->EntryID, *e.m_entry) << all;
            }
            if (e.m_context) {
                EXPECT_EQ(w->Context, *e.m_context) << all;
            }
            if (e.m_identifier) {
                EXPECT_EQ(w->ObjectIdentifier, *e.m_identifier) << all;
            }
            if (e.m_starts) {
                ASSERT_GT(w, &lang->Words.front());
                const TWordTable& before = *(w - 1);
                if (*e.m_starts) {
                    EXPECT_EQ(w->StatementID % 1000, 0) << all;
                    EXPECT_NE(w->StatementID, before.StatementID) << all;
                } else {
                    EXPECT_EQ(w->StatementID, before.StatementID + 1) << all;
                }
            }
        }
        for (const std::string& text : c.absent)
            EXPECT_EQ(find(text), nullptr) << text << ": " << all;
    }

    // A failure inside the plug-in's GetWordType and CheckIdentifier carries the
    // operation's name, "ClassName.Operation: ", before what went wrong.
    void expectFailuresNameTheOperation(const std::string& ClassName, const std::string& file) {
        coretests::ScanDriver driver(*lang);
        driver.start(file);
        TWordType type = 0;
        try {
            lang->GetWordType("MOVE", type);
            ADD_FAILURE() << "no word is scanned, yet the look-up went through";
        } catch (const std::exception& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(ClassName + ".GetWordType: "))
                << e.what();
        }
        try {
            lang->CheckIdentifier(5);
            ADD_FAILURE() << "a word that does not exist was checked";
        } catch (const std::exception& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(ClassName + ".CheckIdentifier: "))
                << e.what();
        }
    }
};

} // namespace testsupport
