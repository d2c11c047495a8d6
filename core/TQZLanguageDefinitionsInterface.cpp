#include "TQZLanguageDefinitionsInterface.h"

#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/IniFile.h>
#include <platform/Text.h>

#include <cctype>

namespace {

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The text a character code stands for in a loaded source file.
std::string textOfCode(std::int32_t code) {
    if (code >= 0x80 && code <= 0xFF)
        return platform::decodeSourceBytes(std::string(1, static_cast<char>(code)));
    std::string text;
    appendUtf8(text, static_cast<char32_t>(code));
    return text;
}

// Splits UTF-8 text into its characters (an invalid byte is one character).
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> result;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t next = i + platform::cutToWidth(std::string_view(text).substr(i), 1).size();
        if (next == i)
            next = i + 1;
        result.push_back(text.substr(i, next - i));
        i = next;
    }
    return result;
}

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

} // namespace

TQZLanguageDefinitionsInterface::TQZLanguageDefinitionsInterface(QObject* Owner,
                                                                 const std::string& ProgramFolder)
    : QObject(Owner), ProgramFolder(ProgramFolder) {
    readCharTranslations();
}

TQZLanguageDefinitionsInterface::~TQZLanguageDefinitionsInterface() = default;

void TQZLanguageDefinitionsInterface::readCharTranslations() {
    platform::IniFile settings(ProgramFolder + "VN.ini");
    std::string codes = settings.readString("LOAD", "ISASCII", "");
    // TOBECHAR is read like a source file: Windows-1252 bytes unless it is UTF-8.
    std::vector<std::string> replacements =
        characters(platform::decodeSourceBytes(settings.readString("LOAD", "TOBECHAR", "")));
    if (codes.empty())
        return;
    if (!isDigit(codes.front())) {
        // A malformed setting must not stop every language from loading.
        static std::string warned;
        if (warned != codes) {
            warned = codes;
            platform::dialogs().showMessage(
                "VN.ini [LOAD] ISASCII must begin with a character code; \"" + codes +
                    "\" is ignored and no characters are translated.",
                platform::DialogKind::Warning);
        }
        return;
    }
    std::size_t position = 0;
    std::size_t k = 0;
    while (position < codes.size()) {
        std::size_t start = position;
        while (position < codes.size() && isDigit(codes[position]))
            ++position;
        std::string digits = codes.substr(start, position - start);
        while (position < codes.size() && !isDigit(codes[position]))
            ++position;
        // A code without a replacement character gets no entry.
        if (k < replacements.size() && digits.size() <= 7) {
            std::int32_t code = std::stoi(digits);
            if (code <= 0x10FFFF) {
                CharTranslations.push_back({code, replacements[k], textOfCode(code)});
            }
        }
        ++k;
    }
}

void TQZLanguageDefinitionsInterface::CheckUpdates(std::int32_t) {}

void TQZLanguageDefinitionsInterface::UpdateWordTypesByContext() {}

void TQZLanguageDefinitionsInterface::CheckIdentifier(std::int32_t) {}

void TQZLanguageDefinitionsInterface::OnBeforeSaveToDB(bool, bool) {}

bool TQZLanguageDefinitionsInterface::IsWordBreak(const std::string&, std::int32_t,
                                                  std::int32_t&, TWordType&, std::string&) {
    return false;
}

bool TQZLanguageDefinitionsInterface::GetWordType(const std::string&, TWordType&) {
    return false;
}

void TQZLanguageDefinitionsInterface::SetFBreakWords(const std::string& Text,
                                                     TWordType WordType) {
    FBreakWords.push_back({Text, WordType, static_cast<std::int32_t>(Text.size())});
}

void TQZLanguageDefinitionsInterface::SetFWords(const std::string& Text, std::int32_t Context,
                                                TWordType WordType) {
    TWord word;
    word.Text = Text;
    word.Context = Context;
    word.WordType = WordType;
    FWords.push_back(word);
}

void TQZLanguageDefinitionsInterface::SetFContexts(std::int32_t Offset, TWordType WordType,
                                                   std::int32_t Context,
                                                   TWordType NewWordType) {
    if (Offset < -4 || Offset > 4 || Offset == 0)
        throw platform::Exception("ContextError in LanguageDefinition '" + LanguageName + "'");
    FContexts.push_back({Offset, WordType, Context, NewWordType});
}

void TQZLanguageDefinitionsInterface::SetFSections(TWordType StartWordType, TWordType EndWordType,
                                                   TSectionType SectionType,
                                                   std::int32_t Context, const std::string& Name,
                                                   bool Flag) {
    FSections.push_back({StartWordType, EndWordType, SectionType, Context, Name, Flag});
}

void TQZLanguageDefinitionsInterface::SetFObjectIcons(const std::string& Inheritance,
                                                      const std::string& ObjectType, TIcon Icon) {
    if (!Inheritance.empty() && !ObjectType.empty())
        throw platform::Exception("ObjectIconError in LanguageDefinition '" + LanguageName + "'");
    FObjectIcons.push_back({Inheritance, ObjectType, Icon});
}

std::int32_t
TQZLanguageDefinitionsInterface::GetObjectIconByInheritance(const std::string& BaseName) const {
    std::string base = CaseSensitive ? BaseName : platform::upperCase(BaseName);
    for (const TObjectIcon& row : FObjectIcons) {
        if (row.Inheritance.empty())
            continue;
        std::string inheritance =
            CaseSensitive ? row.Inheritance : platform::upperCase(row.Inheritance);
        if (base == inheritance || base.ends_with("." + inheritance))
            return row.Icon;
    }
    return 0;
}

std::int32_t
TQZLanguageDefinitionsInterface::GetObjectIconByType(const std::string& ObjectType) const {
    std::string type = platform::upperCase(ObjectType);
    for (const TObjectIcon& row : FObjectIcons) {
        if (!row.ObjectType.empty() && type.starts_with(platform::upperCase(row.ObjectType)))
            return row.Icon;
    }
    return 0;
}

std::int32_t TQZLanguageDefinitionsInterface::GetObjectIconDefault() const {
    for (const TObjectIcon& row : FObjectIcons) {
        if (row.Inheritance.empty() && row.ObjectType.empty())
            return row.Icon;
    }
    return 0;
}
