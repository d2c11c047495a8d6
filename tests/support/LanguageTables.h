#pragma once
// What the table tests of every language share: the language's package loaded
// from the build and its class created by name, as the engine does, and
// look-ups over its tables that answer the way the scanner takes the rows.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <platform/ClassRegistry.h>
#include <platform/Package.h>
#include <platform/Text.h>

#include <tests/support/TempFolder.h>

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using KeywordRows = std::vector<std::pair<std::int32_t, TWordType>>;

// The type of the first keyword row for the text that applies in the context; a
// negative context stands for a string in context -n. nullopt when none applies.
inline std::optional<TWordType> keywordType(const std::vector<TWord>& rows, bool caseSensitive,
                                            const std::string& text, std::int32_t context) {
    for (const TWord& row : rows) {
        const bool same = caseSensitive
                              ? row.Text == text
                              : platform::upperCase(row.Text) == platform::upperCase(text);
        const bool applies = row.Context == context || (context >= 0 && row.Context == -1);
        if (same && applies)
            return row.WordType;
    }
    return std::nullopt;
}

// (context, word type) of every keyword row for exactly this text, in table order.
inline KeywordRows keywordRows(const std::vector<TWord>& rows, const std::string& text) {
    KeywordRows found;
    for (const TWord& row : rows) {
        if (row.Text == text)
            found.emplace_back(row.Context, row.WordType);
    }
    return found;
}

// The texts of the keyword rows with this context and type, in table order.
inline std::vector<std::string> keywordTexts(const std::vector<TWord>& rows, std::int32_t context,
                                             TWordType type) {
    std::vector<std::string> texts;
    for (const TWord& row : rows) {
        if (row.Context == context && row.WordType == type)
            texts.push_back(row.Text);
    }
    return texts;
}

// The neighbour types of the context rules with this offset, context and new
// type, in table order.
inline std::vector<TWordType> contextNeighbours(const std::vector<TWordContext>& rows,
                                                std::int32_t offset, std::int32_t context,
                                                TWordType newType) {
    std::vector<TWordType> types;
    for (const TWordContext& row : rows) {
        if (row.Offset == offset && row.Context == context && row.NewWordType == newType)
            types.push_back(row.WordType);
    }
    return types;
}

// A language created from its package; the look-ups work on its own tables.
class LanguageTablesTest : public ::testing::Test {
protected:
    LanguageTablesTest(std::string packageFile, std::string className)
        : m_packageFile(std::move(packageFile)), className(std::move(className)) {}

    void SetUp() override {
        try {
            package.emplace(platform::Package::open(std::string(VN_BIN_DIR) + "/" + m_packageFile));
            // A setter that refuses a row throws out of the constructor.
            lang = platform::ClassRegistry::instance()
                       .create<TQZLanguageDefinitionsInterface, QObject*, std::string>(
                           className, nullptr, folder.path() + "/");
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        ASSERT_NE(lang, nullptr);
    }

    std::optional<TWordType> keywordType(const std::string& text, std::int32_t context) const {
        return testsupport::keywordType(lang->FWords, lang->CaseSensitive, text, context);
    }
    KeywordRows keywordRows(const std::string& text) const {
        return testsupport::keywordRows(lang->FWords, text);
    }
    std::vector<std::string> keywords(std::int32_t context, TWordType type) const {
        return keywordTexts(lang->FWords, context, type);
    }
    std::vector<TWordType> neighbours(std::int32_t offset, std::int32_t context,
                                      TWordType newType) const {
        return contextNeighbours(lang->FContexts, offset, context, newType);
    }

private:
    std::string m_packageFile;

protected:
    const std::string className;
    TempFolder folder;
    std::optional<platform::Package> package;
    // Declared after the package: destroyed before the code it runs is unloaded.
    std::unique_ptr<TQZLanguageDefinitionsInterface> lang;
};

} // namespace testsupport
