#include "TQZLanguageDefinitionsInterface.h"

#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/IniFile.h>
#include <platform/Text.h>

#include <algorithm>
#include <cassert>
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

void TQZLanguageDefinitionsInterface::CheckIdentifier(std::int32_t) {}

void TQZLanguageDefinitionsInterface::OnBeforeSaveToDB(bool, bool) {}

void TQZLanguageDefinitionsInterface::SetFBreakWords(const std::string& Text,
                                                     TWordType WordType) {
    FBreakWords.push_back({Text, WordType, static_cast<std::int32_t>(Text.size())});
    m_index.invalidate();
}

void TQZLanguageDefinitionsInterface::SetFWords(const std::string& Text, std::int32_t Context,
                                                TWordType WordType) {
    TWord word;
    word.Text = Text;
    word.Context = Context;
    word.WordType = WordType;
    FWords.push_back(word);
    m_index.invalidate();
}

void TQZLanguageDefinitionsInterface::SetFContexts(std::int32_t Offset, TWordType WordType,
                                                   std::int32_t Context,
                                                   TWordType NewWordType) {
    if (Offset < -4 || Offset > 4 || Offset == 0)
        throw platform::Exception("ContextError in LanguageDefinition '" + LanguageName + "'");
    FContexts.push_back({Offset, WordType, Context, NewWordType});
    m_index.invalidate();
}

void TQZLanguageDefinitionsInterface::SetFSections(TWordType StartWordType, TWordType EndWordType,
                                                   TSectionType SectionType,
                                                   std::int32_t Context, const std::string& Name,
                                                   bool Flag) {
    FSections.push_back({StartWordType, EndWordType, SectionType, Context, Name, Flag});
    m_index.invalidate();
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

void TQZLanguageDefinitionsInterface::definitionTablesChanged() { m_index.invalidate(); }

// ---- Scanning ------------------------------------------------------------------

namespace {

// Section end types and closing words that the section stack treats specially.
constexpr TWordType kReplacedBySameContext = 99003;
constexpr TWordType kCloseTwice = 99004;
constexpr TWordType kEndsAtNextStatement = 99006;
constexpr TWordType kEndsAfterOpeningStatement = 99007;
constexpr TWordType kEndsAtWhen9 = 99009;
constexpr TWordType kEndsAtWhen10 = 99010;
constexpr TWordType kEndsAt179 = 99013;
constexpr TWordType kEndsAtIf = 99014;
constexpr TWordType kOpensSecondSection = 99015;
constexpr TWordType kCloseTop = 99016;
constexpr TWordType kPopOnceAndClose17 = 99017;
constexpr TWordType kEndsAtWhen18 = 99018;
constexpr TWordType kPopOnceAndClose20 = 99020;
constexpr TWordType kCloseThrice = 99021;
constexpr TWordType kPopTwiceAndClose = 99030;
constexpr TWordType kEndsAt146 = 99031;
constexpr TWordType kEndsAt146OrIf = 99032;
constexpr TWordType kPopThriceAndClose = 99033;
constexpr TWordType kEndsAtWhen34 = 99034;

constexpr TWordType kClosing146 = 146;
constexpr TWordType kClosing147 = 147;
constexpr TWordType kClosing173 = 173;
constexpr TWordType kClosing179 = 179;
constexpr TWordType kVariableType = 439;

// The text after the last ":", "\" or "/".
std::string lastComponent(const std::string& path) {
    const std::size_t cut = path.find_last_of(":\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The path before its last "\" or "/"; empty for a bare name.
std::string folderOf(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::int32_t nextMultipleOfStep(std::int32_t id) {
    return (id / kIdentifierStep + 1) * kIdentifierStep;
}

bool isStringContext(std::int32_t ruleContext, std::int32_t context) {
    return ruleContext < -1 && -static_cast<std::int64_t>(ruleContext) == context;
}

bool isPlainContext(std::int32_t ruleContext, std::int32_t context) {
    return ruleContext == -1 || ruleContext == context;
}

} // namespace

TSectionLevel TQZLanguageDefinitionsInterface::fileLevel() const {
    TSectionLevel level;
    level.SectionType = kFileSection;
    level.EndWordType = wtEndOfFile;
    level.Name = LanguageName;
    return level;
}

void TQZLanguageDefinitionsInterface::popSection() {
    if (Sections.size() > 1)
        Sections.pop_back();
}

TSectionLevel& TQZLanguageDefinitionsInterface::levelBelow() {
    return Sections.size() >= 2 ? Sections[Sections.size() - 2] : Sections.back();
}

void TQZLanguageDefinitionsInterface::InitializeForNewFile(TQZDataAccessInterface* DataAccess,
                                                           const std::string& FileName,
                                                           std::int32_t FileID,
                                                           std::int32_t SystemID,
                                                           std::int32_t ComputerID,
                                                           std::int32_t ApplicationID) {
    this->DataAccess = DataAccess;
    if (ObjectPerDirectory) {
        // Every further file of a folder continues the folder's object.
        const std::string folder = folderOf(FileName);
        if (Sections.empty() || folder != folderOf(this->FileName)) {
            this->FileID = FileID;
            CurrentStatementID = kIdentifierStep;
            Sections.assign(1, fileLevel());
            SavedSections.clear();
            LastObjectID = kIdentifierStep;
            CurrentObjectID = kIdentifierStep;
            TSectionLevel objectLevel = fileLevel();
            objectLevel.SectionType = stObject;
            objectLevel.ObjectID = kIdentifierStep;
            Sections.push_back(objectLevel);
            TObjectTable object;
            object.ObjectID = kIdentifierStep;
            object.SubObjectParentName = " ";
            object.InheritsParentName = " ";
            object.ObjectName = lastComponent(folder);
            object.ObjectIdentifier = object.ObjectName;
            Objects.assign(1, object);
            LastEntryID = 0;
            CurrentEntryID = 0;
        }
    } else {
        this->FileID = FileID;
        CurrentStatementID = kIdentifierStep;
        LastObjectID = 0;
        CurrentObjectID = 0;
        LastEntryID = 0;
        CurrentEntryID = 0;
        Sections.assign(1, fileLevel());
        SavedSections.clear();
        // A file set aside for an include, or one that failed, leaves its objects
        // unsaved; they must not be saved under the next file.
        Objects.clear();
    }
    Words.clear();
    this->SystemID = SystemID;
    this->ComputerID = ComputerID;
    this->ApplicationID = ApplicationID;
    this->FileName = FileName;
    NextWordID = kIdentifierStep;
    Packages.clear();
    Entries.clear();
    Rows.clear();
    DataFlowLinks.clear();
    Variables.clear();
    PendingIdentifiers.clear();
    IncludedFiles.clear();
    PendingIdentifierActive = false;
    CurrentNamespace.clear();
    PendingQualifier.clear();
    InString = false;
    InAltString = false;
    InComment = false;
    InLineComment = false;
    LastWordType = -1;
    KeepObjectOfPreviousWord = false;
    KeepEntryOfPreviousWord = false;
    RowsSinceFlush = 0;
    EndSectionAtNextStatement = false;
    IncludeFound.clear();
    ReturnMarker.clear();
    ReturnLanguage.clear();

    // The language's first section starts with the pseudo word of the file start.
    TWordTable start;
    start.ObjectID = CurrentObjectID;
    start.EntryID = CurrentEntryID;
    start.StatementID = 0;
    start.LanguageID = LanguageID;
    start.SectionType = Sections.back().SectionType;
    start.WordType = wtStartOfFile;
    Words.push_back(start);
    std::string newLanguage;
    CheckSectionChange(0, newLanguage);

    const std::string name = lastComponent(FileName);
    if (Sections.back().SectionType == stObject && !Objects.empty()) {
        Objects.back().ObjectName = name;
        Objects.back().ObjectIdentifier = name;
    } else if (Sections.back().SectionType == stEntry && !Entries.empty()) {
        Entries.back().EntryName = name;
        Entries.back().ObjectIdentifier = Objects.empty() ? "" : Objects.back().ObjectIdentifier;
    }
    Words.clear();
    FileObjectType.clear();
}

bool TQZLanguageDefinitionsInterface::IsWordBreak(const std::string& Line, std::int32_t Pos,
                                                  std::int32_t& BreakLength, TWordType& WordType,
                                                  std::string& ReplaceChar) {
    if (Pos < 1 || static_cast<std::size_t>(Pos) > Line.size())
        return false;
    const std::size_t index = static_cast<std::size_t>(Pos) - 1;
    // Called for every byte of a load: the common case makes no call, and the
    // rest goes to wordBreakAt.
    if (((InComment || InString || InAltString) && !CharTranslations.empty()) ||
        !ReturnMarker.empty() || !m_index.breakWordsCurrent(FBreakWords, CaseSensitive))
        [[unlikely]]
        return wordBreakAt(Line, index, BreakLength, WordType, ReplaceChar);
    const std::int32_t row = m_index.quickBreakRow(static_cast<unsigned char>(Line[index]));
    if (row == core::DefinitionTableIndex::kNoBreak)
        return false;
    if (row == core::DefinitionTableIndex::kCompareBreak)
        return wordBreakAt(Line, index, BreakLength, WordType, ReplaceChar);
    const TBreakWord& found = FBreakWords[static_cast<std::size_t>(row)];
    BreakLength = static_cast<std::int32_t>(found.Text.size());
    WordType = found.WordType;
    return true;
}

bool TQZLanguageDefinitionsInterface::wordBreakAt(const std::string& line, std::size_t index,
                                                  std::int32_t& breakLength, TWordType& wordType,
                                                  std::string& replacement) {
    if ((InComment || InString || InAltString) && !CharTranslations.empty())
        translateAt(line, index, replacement);
    if (!ReturnMarker.empty() && line.compare(index, ReturnMarker.size(), ReturnMarker) == 0) {
        breakLength = static_cast<std::int32_t>(ReturnMarker.size());
        wordType = kEmbeddedEnd;
        return true;
    }
    if (const TBreakWord* found = m_index.breakWordAt(FBreakWords, CaseSensitive, line, index)) {
        breakLength = static_cast<std::int32_t>(found->Text.size());
        wordType = found->WordType;
        return true;
    }
    return false;
}

void TQZLanguageDefinitionsInterface::translateAt(const std::string& line, std::size_t index,
                                                  std::string& replacement) const {
    const std::string_view rest = std::string_view(line).substr(index);
    for (const TCharTranslation& translation : CharTranslations) {
        if (!translation.CodeText.empty() && rest.starts_with(translation.CodeText)) {
            replacement = translation.Replacement;
            return;
        }
    }
}

bool TQZLanguageDefinitionsInterface::GetWordType(const std::string& Word, TWordType& WordType) {
    try {
        const bool inString = WordType == wtStringDelimiter;
        std::string_view word = Word;
        std::string ownText;
        if (Words.size() >= 2 && Words[Words.size() - 2].WordType == kJoiner) {
            // Word may be the newest word's own text, which the gluing removes.
            ownText = Word;
            word = ownText;
            for (int glued = 0; glued < 2 && Words.size() >= 2; ++glued) {
                Words[Words.size() - 2].Word += Words.back().Word;
                Words.pop_back();
                NextWordID -= kIdentifierStep;
            }
            TWordTable& merged = Words.back();
            if (WordType != kNotTyped)
                merged.WordType = WordType;
            // Emptied so that the following CheckUpdates registers the merged text.
            if (merged.WordType == wtVariableDeclaration && !Variables.empty()) {
                Variables.back().Name.clear();
            } else if (merged.WordType == kVariableType && !Variables.empty()) {
                Variables.back().Type.clear();
                UpdateLatestVariableDefinition(static_cast<std::int32_t>(Words.size() - 1), true);
            }
        }
        const std::int32_t context = Sections.empty() ? 0 : Sections.back().Context;
        for (std::uint32_t row : m_index.keywordRows(FWords, CaseSensitive, word)) {
            const TWord& keyword = FWords[row];
            if (inString ? isStringContext(keyword.Context, context)
                         : isPlainContext(keyword.Context, context)) {
                WordType = keyword.WordType;
                return true;
            }
        }
        return false;
    } catch (...) {
        platform::reraise("TQZLanguageDefinitionsInterface.GetWordType");
    }
}

TWordType TQZLanguageDefinitionsInterface::contextType(std::int32_t offset, std::size_t target,
                                                       std::size_t neighbour, bool inString) {
    const std::int32_t context = Words[target].Context;
    for (std::uint32_t row : m_index.contextRows(FContexts, offset, Words[neighbour].WordType)) {
        const TWordContext& rule = FContexts[row];
        if (inString ? isStringContext(rule.Context, context)
                     : isPlainContext(rule.Context, context))
            return rule.NewWordType;
    }
    return inString ? wtStringDelimiter : kNotTyped;
}

TWordType TQZLanguageDefinitionsInterface::GetWordTypeByContext(std::int32_t Offset,
                                                                std::int32_t TargetIndex,
                                                                std::int32_t NeighbourIndex,
                                                                bool InString) {
    try {
        const auto target = static_cast<std::size_t>(TargetIndex);
        const auto neighbour = static_cast<std::size_t>(NeighbourIndex);
        Words.at(target);
        Words.at(neighbour);
        return contextType(Offset, target, neighbour, InString);
    } catch (...) {
        platform::reraise("TQZLanguageDefinitionsInterface.GetWordTypeByContext");
    }
}

void TQZLanguageDefinitionsInterface::UpdateWordTypesByContext() {
    try {
        if (Words.empty())
            return;
        const auto n = static_cast<std::int32_t>(Words.size() - 1);
        if (!InString && !InAltString) {
            if (Words[n].WordType == kNotTyped) {
                for (std::int32_t d = 4; d >= 1; --d) {
                    if (n - d < 0)
                        continue;
                    Words[n].WordType = contextType(d, n, n - d, false);
                    if (Words[n].WordType != kNotTyped)
                        break;
                }
                return;
            }
            // Most typed words re-type nothing: no rule has them as a neighbour after.
            if (!m_index.hasContextRules(FContexts, true, Words[n].WordType))
                return;
            // The four words before the newest, comment words not counted.
            std::int32_t before[5] = {-1, -1, -1, -1, -1};
            std::int32_t found = 0;
            for (std::int32_t k = n - 1; k >= 0 && found < 4; --k) {
                if (Words[k].WordType != wtWordInComment)
                    before[++found] = k;
            }
            for (std::int32_t d = 4; d >= 1; --d) {
                const std::int32_t target = before[d];
                if (target < 0 || Words[target].WordType != kNotTyped)
                    continue;
                Words[target].WordType = contextType(-d, target, n, false);
                if (Words[target].WordType != kNotTyped)
                    CheckUpdates(target);
            }
            return;
        }
        if (Words[n].WordType == wtStringDelimiter) {
            for (std::int32_t d = 4; d >= 1; --d) {
                if (n - d < 0)
                    continue;
                Words[n].WordType = contextType(d, n, n - d, true);
                if (Words[n].WordType != wtStringDelimiter)
                    break;
            }
        } else if (Words[n].WordType != kNotTyped) {
            for (std::int32_t d = 4; d >= 1; --d) {
                if (n - d < 0 || Words[n - d].WordType != wtStringDelimiter)
                    continue;
                Words[n - d].WordType = contextType(-d, n - d, n, true);
                if (Words[n - d].WordType != wtStringDelimiter)
                    CheckUpdates(n - d);
            }
        }
    } catch (...) {
        platform::reraise("TQZLanguageDefinitionsInterface.UpdateWordTypesByContext");
    }
}

void TQZLanguageDefinitionsInterface::CheckValue(std::int32_t WordIndex) {
    try {
        const auto i = static_cast<std::size_t>(WordIndex);
        TWordTable& w = Words.at(i);
        const std::string& separators = NumberSeparators;
        if (w.Word.size() == 1 && separators.find(w.Word[0]) != std::string::npos) {
            if (i > 0 && Words[i - 1].WordType == wtHardcodedValue &&
                Words[i - 1].StatementID == w.StatementID)
                w.WordType = kJoiner;
            return;
        }
        if (w.WordType != kNotTyped && w.WordType != wtVariableUse)
            return;
        // Digits and at most once a separator; a language without separators has
        // numbers of digits only, and a word needs at least one character.
        if (w.Word.empty())
            return;
        int separatorCount = 0;
        for (char c : w.Word) {
            if (c >= '0' && c <= '9')
                continue;
            if (separators.empty())
                return;
            for (char separator : separators) {
                if (c != separator)
                    return;
            }
            if (++separatorCount > 1)
                return;
        }
        w.WordType = wtHardcodedValue;
        if (separatorCount > 0 || i == 0)
            return;
        TWordTable& previous = Words[i - 1];
        if (previous.WordType == wtHardcodedValue) {
            if (previous.Word.find_first_of(separators) != std::string::npos)
                w.WordType = kJoiner;
        } else if (previous.Word.size() == 1 &&
                   separators.find(previous.Word[0]) != std::string::npos) {
            previous.WordType = wtHardcodedValue;
            w.WordType = kJoiner;
        }
    } catch (...) {
        platform::reraise("TQZLanguageDefinitionsInterface.CheckValue");
    }
}

bool TQZLanguageDefinitionsInterface::AppendWord(std::int32_t Row, std::int32_t Pos,
                                                 const std::string& Word, TWordType WordType,
                                                 std::string& NewLanguage,
                                                 std::string& IncludeFile) {
    try {
        m_inAppendWord = true;
        m_endedEntries.clear();
        const bool objectEnded = appendWord(Row, Pos, Word, WordType, NewLanguage, IncludeFile);
        m_inAppendWord = false;
        return objectEnded;
    } catch (...) {
        m_inAppendWord = false;
        const std::string message = platform::currentExceptionText();
        DumpAtError(false, false);
        throw platform::Exception(
            "TQZLanguageDefinitionsInterface.AppendWord: Word: " + Word +
            " NoW: " + std::to_string(static_cast<std::int64_t>(Words.size()) - 1) +
            " at StatementID: " + std::to_string(CurrentStatementID) +
            " at SL: " + std::to_string(static_cast<std::int64_t>(Sections.size()) - 1) +
            " FoWStatementID: " + std::to_string(Words.empty() ? 0 : Words.front().StatementID) +
            " " + message);
    }
}

bool TQZLanguageDefinitionsInterface::appendWord(std::int32_t Row, std::int32_t Pos,
                                                 const std::string& Word, TWordType WordType,
                                                 std::string& NewLanguage,
                                                 std::string& IncludeFile) {
    assert(!Sections.empty() && "InitializeForNewFile comes first");
    if (LoadIncludedFiles)
        IncludeFound.clear();

    // A new statement ends a section that lasts one statement.
    if (Sections.back().StartStatementID < CurrentStatementID) {
        if (EndSectionAtNextStatement || Sections.back().EndWordType == kEndsAtNextStatement) {
            EndSectionAtNextStatement = false;
            popSection();
        }
        TSectionLevel& top = Sections.back();
        if ((top.EndWordType == kEndsAtWhen10 || top.EndWordType == kEndsAt179) &&
            Sections.size() >= 2) {
            top.SectionType = levelBelow().SectionType;
            top.Context = levelBelow().Context;
        }
    }

    bool closesString = false;
    switch (WordType) {
    case wtStringDelimiter:
        if (!InComment) {
            if (!InString && !InAltString)
                InString = true;
            else if (InString)
                closesString = true;
        }
        break;
    case wtAltStringDelimiter:
        if (!InComment) {
            if (!InString && !InAltString)
                InAltString = true;
            else if (InAltString)
                closesString = true;
        }
        break;
    case wtCommentOpen:
        if (!InString && !InAltString && !InComment)
            InComment = true;
        break;
    case wtLineComment:
        if (!InString && !InAltString && !InComment) {
            InComment = true;
            InLineComment = true;
        }
        break;
    default:
        break;
    }

    // With no word before it, a kept object or entry is the current one.
    const bool hasPrevious = !Words.empty();
    const std::int32_t objectID =
        KeepObjectOfPreviousWord && hasPrevious ? Words.back().ObjectID : CurrentObjectID;
    const std::int32_t entryID =
        KeepEntryOfPreviousWord && hasPrevious ? Words.back().EntryID : CurrentEntryID;
    {
        TWordTable& word = Words.emplace_back();
        word.ObjectID = objectID;
        word.EntryID = entryID;
        word.StatementID = CurrentStatementID;
        word.WordID = NextWordID;
        word.LanguageID = LanguageID;
        word.Word = Word;
        word.SequentialRowID = Row;
        word.SequentialPosID = Pos;
    }
    NextWordID += kIdentifierStep;
    std::size_t index = Words.size() - 1;

    bool objectEnded = false;
    if (InString || InAltString) {
        TWordTable& w = Words[index];
        const TSectionLevel& top = Sections.back();
        w.WordType = wtStringDelimiter;
        w.SectionType = index > 0 ? Words[index - 1].SectionType : top.SectionType;
        w.Context = index > 0 ? Words[index - 1].Context : top.Context;
        w.SectionLevel = static_cast<std::int32_t>(Sections.size());
        TWordType type = wtStringDelimiter;
        if (GetWordType(Word, type))
            Words.back().WordType = type;
        UpdateWordTypesByContext();
        index = Words.size() - 1;
        if (Words[index].WordType != kNotTyped && Words[index].WordType != wtStringDelimiter)
            CheckUpdates(static_cast<std::int32_t>(index));
        if (closesString) {
            InString = false;
            InAltString = false;
        }
    } else if (InComment) {
        TWordTable& w = Words[index];
        w.WordType = wtWordInComment;
        w.SectionType = index > 0 ? Words[index - 1].SectionType : Sections.back().SectionType;
        w.SectionLevel = static_cast<std::int32_t>(Sections.size());
        if (!InLineComment && WordType == wtCommentClose)
            InComment = false;
    } else {
        {
            TWordTable& w = Words[index];
            const TSectionLevel& top = Sections.back();
            w.WordType = top.SectionType == kCommentSection ? wtWordInComment : WordType;
            w.SectionType = top.SectionType;
            w.Context = top.Context;
            w.SectionLevel = static_cast<std::int32_t>(Sections.size()) - 1;
        }
        TWordType type = kNotTyped;
        if (GetWordType(Word, type))
            Words.back().WordType = type;
        index = Words.size() - 1;
        const std::size_t depth = Sections.size();
        objectEnded = CheckSectionChange(static_cast<std::int32_t>(index), NewLanguage);
        TWordTable& w = Words[index];
        if (Sections.size() > depth) {
            w.SectionType = Sections.back().SectionType;
            w.Context = Sections.back().Context;
            w.SectionLevel = static_cast<std::int32_t>(Sections.size()) - 1;
        }
        moveStatementIntoCurrentObject(index);
        if (w.WordType == kContinuationMark)
            Sections.back().StartStatementID += 1;
        else if (w.WordType == wtStatementEnd)
            NextWordID += 10;
        if (objectEnded)
            RowsSinceFlush = 0;
        UpdateWordTypesByContext();
        if (Words[index].WordType != kNotTyped)
            CheckUpdates(static_cast<std::int32_t>(index));
        CheckValue(static_cast<std::int32_t>(index));
    }

    if (index < Words.size() && Words[index].WordType != wtWordInComment)
        LastWordType = Words[index].WordType;

    // A word is identified three words after it was appended, when the words that
    // follow it are known; right after an object or entry end the last four again.
    const std::size_t count = Words.size();
    if (KeepObjectOfPreviousWord || KeepEntryOfPreviousWord)
        runDelayedChecks(count >= 4 ? count - 4 : 0, count);
    else if (count >= 4)
        runDelayedChecks(count - 4, count - 3);
    // Only now, after those checks have seen them, the ended entries' variables go.
    for (std::int32_t entry : m_endedEntries) {
        auto first = std::find_if(Variables.begin(), Variables.end(),
                                  [entry](const TVariable& v) { return v.EntryID == entry; });
        Variables.erase(first, Variables.end());
    }
    m_endedEntries.clear();

    if (LoadIncludedFiles && !IncludeFound.empty()) {
        IncludeFile = IncludeFound;
        IncludedFiles.push_back(IncludeFound);
    }
    return objectEnded;
}

void TQZLanguageDefinitionsInterface::runDelayedChecks(std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end && i < Words.size(); ++i) {
        try {
            CheckIdentifier(static_cast<std::int32_t>(i));
        } catch (...) {
            // An identifier that cannot be bound stays as it is; the scan goes on.
        }
        CheckDataFlow(static_cast<std::int32_t>(i));
    }
}

void TQZLanguageDefinitionsInterface::moveStatementIntoCurrentObject(std::size_t wordIndex) {
    const TWordTable& w = Words[wordIndex];
    if (w.ObjectID >= CurrentObjectID && w.EntryID >= CurrentEntryID)
        return;
    // The object or entry started after the words of its opening statement were
    // made; they, and the comments directly above them, belong to it.
    auto moveWord = [this](TWordTable& word) {
        word.ObjectID = CurrentObjectID;
        word.EntryID = CurrentEntryID;
    };
    const std::int32_t statement = w.StatementID;
    std::size_t k = wordIndex + 1;
    while (k > 0 && Words[k - 1].StatementID == statement)
        moveWord(Words[--k]);
    std::int32_t earliest = statement;
    while (k > 0) {
        const std::int32_t previous = Words[k - 1].StatementID;
        std::size_t start = k;
        bool onlyComments = true;
        while (start > 0 && Words[start - 1].StatementID == previous) {
            --start;
            onlyComments = onlyComments && Words[start].WordType == wtWordInComment;
        }
        if (!onlyComments)
            break;
        for (std::size_t j = start; j < k; ++j)
            moveWord(Words[j]);
        earliest = previous;
        k = start;
    }
    for (std::size_t r = Rows.size(); r > 0 && Rows[r - 1].StatementID >= earliest; --r) {
        Rows[r - 1].ObjectID = CurrentObjectID;
        Rows[r - 1].EntryID = CurrentEntryID;
    }
}

bool TQZLanguageDefinitionsInterface::CheckSectionChange(std::int32_t WordIndex,
                                                         std::string& NewLanguage) {
    try {
        const auto wordIndex = static_cast<std::size_t>(WordIndex);
        const TWordType t = Words.at(wordIndex).WordType;
        const std::int32_t statement = Words[wordIndex].StatementID;

        if (t == kEmbeddedEnd) {
            NewLanguage = ReturnLanguage;
            ReturnMarker.clear();
            while (Sections.size() > 1 && Sections.back().Name.empty()) {
                SavedSections.push_back(Sections.back());
                popSection();
            }
            while (Sections.size() > 1 && Sections.back().Name == LanguageName)
                popSection();
            return false;
        }

        bool close = false;
        const TSectionLevel& top = Sections.back();
        const TWordType end = top.EndWordType;
        if (t == kCloseContext) {
            // The file level is of no context: it stays whatever its context is.
            while (Sections.size() > 2 && levelBelow().Context == Sections.back().Context)
                popSection();
            close = true;
        } else if (end == kEndsAfterOpeningStatement && statement == top.StartStatementID) {
            EndSectionAtNextStatement = true;
        } else if (end == kEndsAfterOpeningStatement && (t == kClosing173 || t == kClosing147)) {
            close = true;
        } else if (end == kEndsAtWhen18 && t == wtWhen) {
            close = true;
        } else if (end == kEndsAtWhen18 && t == kClosing147) {
            popSection();
            close = true;
        } else if (end == kEndsAtWhen34 && t == wtWhen) {
            close = true;
        } else if (end == kEndsAtWhen34 && t == wtStatementEnd) {
            popSection();
            close = true;
        } else if (end == kEndsAtWhen9 && t == wtWhen) {
            close = true;
        } else if (end == kEndsAtWhen9 && t == kClosing147) {
            popSection();
        } else if (end == kEndsAtIf && t == wtIf) {
            close = true;
        } else if (end == kEndsAtIf && t == wtStatementEnd) {
            popSection();
        } else if (end == kEndsAtWhen10 && t == wtWhen) {
            close = true;
        } else if (end == kEndsAtWhen10 && t == kClosing147) {
            popSection();
        } else if (end == kEndsAt179 && t == kClosing179) {
            close = true;
        } else if (end == kEndsAt146 && t == kClosing146) {
            close = true;
        } else if (end == kEndsAt146 && t == wtStatementEnd) {
            popSection();
        } else if (end == kEndsAt146OrIf && (t == kClosing146 || t == wtIf)) {
            close = true;
        } else if (end == kEndsAt146OrIf && t == wtStatementEnd) {
            popSection();
        }

        if (Sections.back().EndWordType == t && t != kOpensSecondSection) {
            close = true;
        } else if (t == kCloseTop) {
            close = true;
        } else if (t == kPopOnceAndClose17 || t == kPopOnceAndClose20) {
            popSection();
            close = true;
        } else if (t == kPopTwiceAndClose) {
            popSection();
            popSection();
            close = true;
        } else if (t == kPopThriceAndClose) {
            popSection();
            popSection();
            popSection();
            close = true;
        }

        const TSection* found =
            close || t != kNotTyped ? m_index.sectionStartingWith(FSections, t) : nullptr;
        if (found) {
            const TSection& section = *found;
            if (section.SectionType == stObject || section.SectionType == kObjectAndEntrySection) {
                LastObjectID += kIdentifierStep;
                CurrentObjectID = LastObjectID;
                TObjectTable object;
                object.ObjectID = CurrentObjectID;
                object.SubObjectParentName = " ";
                object.InheritsParentName = " ";
                object.ScopeOrNameSpace = CurrentNamespace;
                if (PackagePerFile) {
                    const std::string name = lastComponent(FileName);
                    TPackageTable package;
                    package.PackageName = name.substr(0, name.find('.'));
                    package.FileName = package.PackageName;
                    package.ObjectFileID = FileID;
                    package.ObjectID = CurrentObjectID;
                    Packages.push_back(std::move(package));
                    object.InPackage = true;
                }
                Objects.push_back(std::move(object));
            }
            if (section.SectionType == stEntry || section.SectionType == kObjectAndEntrySection) {
                LastEntryID += kIdentifierStep;
                CurrentEntryID = LastEntryID;
                TEntryTable entry;
                entry.ObjectID = CurrentObjectID;
                entry.EntryID = CurrentEntryID;
                Entries.push_back(std::move(entry));
            }
            if (Sections.back().EndWordType == kReplacedBySameContext &&
                Sections.back().Context == section.Context)
                close = true;
            // The new section takes the place of the one it closes; the file level
            // is never replaced.
            if (!close || Sections.size() == 1)
                Sections.emplace_back();
            TSectionLevel& opened = Sections.back();
            const TSectionLevel& below = Sections[Sections.size() - 2];
            opened.InheritedType = section.SectionType == kInheritedSection;
            opened.SectionType = opened.InheritedType ? below.SectionType : section.SectionType;
            opened.StartStatementID = statement;
            opened.ObjectID = CurrentObjectID;
            opened.EntryID = CurrentEntryID;
            opened.EndWordType = section.EndWordType;
            opened.Context = section.Context;
            opened.Name = section.Name;
            opened.Flag = section.Flag;
            opened.ScopeName = below.ScopeName;
            // Such a row only starts an object or entry.
            if (section.EndWordType == section.StartWordType)
                popSection();
            NewLanguage = Sections.back().Name;
            // Run once more as 99015, which opens the section that starts with it.
            if (Sections.back().EndWordType == kOpensSecondSection && t != kOpensSecondSection) {
                Words[wordIndex].WordType = kOpensSecondSection;
                CheckSectionChange(WordIndex, NewLanguage);
                Words[wordIndex].WordType = t;
            }
            return false;
        }
        if (!close)
            return false;
        auto closeTop = [this]() {
            if (Sections.size() == 1)
                return false;
            const bool objectEnded = CheckSectionEnd();
            popSection();
            return objectEnded;
        };
        bool objectEnded = closeTop();
        if (t == kCloseTwice || t == kCloseThrice) {
            objectEnded = closeTop() || objectEnded;
            if (t == kCloseThrice)
                objectEnded = closeTop() || objectEnded;
        }
        NewLanguage = Sections.back().Name;
        return objectEnded;
    } catch (...) {
        platform::reraise("TQZLanguageDefinitionsInterface.CheckSectionChange");
    }
}

bool TQZLanguageDefinitionsInterface::CheckSectionEnd() {
    const TSectionLevel& top = Sections.back();
    // A section whose type was inherited ends nothing.
    if (top.InheritedType)
        return false;
    const TSectionLevel& below = levelBelow();
    if (top.SectionType == stObject) {
        if (!NestedObjects) {
            CurrentObjectID = 0;
            LastEntryID = 0;
            Variables.clear();
        } else if (top.ScopeName.empty()) {
            CurrentObjectID = Objects.empty() ? 0 : Objects.front().ObjectID;
        } else {
            CurrentObjectID = below.ObjectID;
            LastEntryID = 0;
            Variables.clear();
        }
        CurrentEntryID = 0;
        KeepObjectOfPreviousWord = true;
        KeepEntryOfPreviousWord = true;
        PendingIdentifiers.clear();
        return true;
    }
    if (top.SectionType == stEntry) {
        CurrentEntryID = below.EntryID > 0 ? below.EntryID : 0;
        PendingQualifier.clear();
        if (m_inAppendWord) {
            m_endedEntries.push_back(top.EntryID);
        } else {
            const std::int32_t entry = top.EntryID;
            auto first = std::find_if(Variables.begin(), Variables.end(),
                                      [entry](const TVariable& v) { return v.EntryID == entry; });
            Variables.erase(first, Variables.end());
        }
        KeepEntryOfPreviousWord = true;
        PendingIdentifiers.clear();
        return false;
    }
    return false;
}

bool TQZLanguageDefinitionsInterface::AppendRow(std::int32_t Row, const std::string& Text) {
    try {
        TRowTable row;
        if (Words.empty()) {
            row.LanguageID = LanguageID;
        } else {
            row.ObjectID = Words.back().ObjectID;
            row.EntryID = Words.back().EntryID;
            row.LanguageID = Words.back().LanguageID;
        }
        row.StatementID = CurrentStatementID;
        row.Row = Text;
        row.SequentialRowID = Row;
        Rows.push_back(std::move(row));

        if (LastWordType == wtStatementEnd || LastWordType == kCloseContext ||
            LastWordType == wtConditionSeparator) {
            CurrentStatementID = nextMultipleOfStep(CurrentStatementID);
            NextWordID = kIdentifierStep;
            LastWordType = -1;
        } else if (!Sections.back().Flag && LastWordType != kContinuationMark) {
            CurrentStatementID = nextMultipleOfStep(CurrentStatementID);
            NextWordID = kIdentifierStep;
        } else {
            // The statement goes on in the next row.
            CurrentStatementID += 1;
            NextWordID = NextWordID % kIdentifierStep + kIdentifierStep;
            LastWordType = -1;
        }

        KeepObjectOfPreviousWord = false;
        KeepEntryOfPreviousWord = false;
        if (InLineComment) {
            InLineComment = false;
            InComment = false;
        }
        if (!Words.empty() && Words.back().WordType == kContinuationMark) {
            if (platform::trim(Text).empty()) {
                Sections.back().StartStatementID += 1;
                LastWordType = kContinuationMark;
            }
            Words.pop_back();
        }

        RowsSinceFlush += 1;
        if (RowsSinceFlush <= 50)
            return false;
        if (!Variables.empty()) {
            TVariable& newest = Variables.back();
            if (RowsSinceFlush > 100) {
                if (newest.Name.empty())
                    newest.Name = "<error: unmatched name>";
                if (newest.Type.empty())
                    newest.Type = "<error: unmatched type>";
            }
            // A declaration is still open: its words must stay together.
            if (newest.Name.empty() || newest.Type.empty())
                return false;
        }
        RowsSinceFlush = 0;
        return true;
    } catch (...) {
        const std::string message = platform::currentExceptionText();
        DumpAtError(false, false);
        throw platform::Exception("TQZLanguageDefinitionsInterface.AppendRow: " + message);
    }
}

// ---- Objects, identifiers and saving ------------------------------------------

bool TQZLanguageDefinitionsInterface::CheckObjectDeclarationInOtherFile(const std::string&,
                                                                        std::int32_t,
                                                                        std::int32_t&) {
    return false;
}

std::string TQZLanguageDefinitionsInterface::IsVariableDeclaredAs(std::int32_t) { return {}; }

void TQZLanguageDefinitionsInterface::UpdateLatestVariableDefinition(std::int32_t, bool) {}

void TQZLanguageDefinitionsInterface::CheckPendingIdentifier(std::int32_t) {}

void TQZLanguageDefinitionsInterface::CheckDataFlow(std::int32_t) {}

void TQZLanguageDefinitionsInterface::SaveToDB(bool, bool) {}

void TQZLanguageDefinitionsInterface::DumpAtError(bool, bool) {}
