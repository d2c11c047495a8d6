/*
 * Scans source text word by word, guided by a language's tables of break words, keywords, context
 * rules and sections, and builds the packages, objects, entries, words, rows and data flow links
 * that go to the source database. InitializeForNewFile comes first; then IsWordBreak finds the
 * breaks in a line, AppendWord takes each word, AppendRow closes each row and SaveToDB writes what
 * is finished. The stack in Sections gives a word its section, context and owner. Later words can
 * still re-type, join or move earlier ones in Words, so the newest words are held back until the
 * end of the file.
 */
#include "TQZLanguageDefinitionsInterface.h"

#include "TQZDataAccessInterface.h"

#include <platform/DialogService.h>
#include <platform/Exception.h>
#include <platform/IniFile.h>
#include <platform/Text.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <fstream>

namespace {

// Encodes a code point in one to four bytes: the lead byte's high bits give the length, each
// following byte carries six bits. 0x20AC gives 0xE2 0x82 0xAC. The range is not checked here;
// readCharTranslations lets nothing above 0x10FFFF through.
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
    // Codes 128 to 255 are bytes of the source's code page, so they are decoded as a loaded file
    // is and not taken as code points: 0x80 is the euro sign in Windows-1252, but a control
    // character as a code point.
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
        // Without a step of at least one byte an empty cut would keep i in place and the loop
        // would never end.
        if (next == i)
            next = i + 1;
        result.push_back(text.substr(i, next - i));
        i = next;
    }
    return result;
}

// std::isdigit is undefined for negative values, which bytes from 0x80 can have as plain char;
// hence the cast.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

} // namespace

TQZLanguageDefinitionsInterface::TQZLanguageDefinitionsInterface(QObject* Owner,
                                                                 const std::string& ProgramFolder)
    : QObject(Owner), ProgramFolder(ProgramFolder) {
    // ProgramFolder is put directly in front of file names, here and in DumpAtError, so it must
    // end with its separator.
    readCharTranslations();
}

TQZLanguageDefinitionsInterface::~TQZLanguageDefinitionsInterface() = default;

// Pairs the n-th number of ISASCII with the n-th character of TOBECHAR; any run of non-digits
// separates two numbers. "65,66" with "xy" turns 65 into x and 66 into y. Each entry also keeps
// the text its code has in a loaded source, which is what translateAt compares.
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
        // The static text is shared by the interfaces of the process, so one bad setting is
        // reported once and not again for each language; a different bad value is reported anew.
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
        // The text begins with a digit and this loop stops in front of the next one, so each round
        // reads at least one digit and position moves on.
        while (position < codes.size() && !isDigit(codes[position]))
            ++position;
        // A code without a replacement character gets no entry.
        if (k < replacements.size() && digits.size() <= 7) {
            // At most seven digits keep std::stoi within 32 bits, and the highest code allowed,
            // 0x10FFFF or 1114111, has seven itself.
            std::int32_t code = std::stoi(digits);
            if (code <= 0x10FFFF) {
                CharTranslations.push_back({code, replacements[k], textOfCode(code)});
            }
        }
        // Counted even when the pair was dropped, so that the codes after it keep their own
        // replacement.
        ++k;
    }
}

// Empty here. SaveToDB calls it after the last delayed checks and before it writes anything, when
// the tables can still be changed.
void TQZLanguageDefinitionsInterface::OnBeforeSaveToDB(bool, bool) {}

void TQZLanguageDefinitionsInterface::SetFBreakWords(const std::string& Text,
                                                     TWordType WordType) {
    // The length is in bytes, not in characters, as positions in a line are byte positions
    // throughout.
    FBreakWords.push_back({Text, WordType, static_cast<std::int32_t>(Text.size())});
    // The index is derived from the tables. Without this a look-up after the change could still
    // answer from the old rows, so every setter of an indexed table does the same.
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
    // Rules reach at most four words back or ahead, the range that UpdateWordTypesByContext walks,
    // and never the word itself. A row outside that range could not take effect, so it is refused.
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
    // A row names a base or an object type, not both. A row with neither is allowed: it is the
    // default that GetObjectIconDefault looks for.
    if (!Inheritance.empty() && !ObjectType.empty())
        throw platform::Exception("ObjectIconError in LanguageDefinition '" + LanguageName + "'");
    // The icon rows are not indexed: the three look-ups below read them in the order of adding,
    // and the first row that fits wins.
    FObjectIcons.push_back({Inheritance, ObjectType, Icon});
}

// Finds the first row whose base name equals BaseName or its end after a dot: a row "Form" fits
// "Form" and "Windows.Form", but not "MyForm". 0 means that no row fits.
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

// Compares by prefix and without regard to case, whatever CaseSensitive says: a row "CLASS" fits
// "class module". As the first fit wins, a longer type has to be added before a shorter one that
// it begins with.
std::int32_t
TQZLanguageDefinitionsInterface::GetObjectIconByType(const std::string& ObjectType) const {
    std::string type = platform::upperCase(ObjectType);
    for (const TObjectIcon& row : FObjectIcons) {
        if (!row.ObjectType.empty() && type.starts_with(platform::upperCase(row.ObjectType)))
            return row.Icon;
    }
    return 0;
}

// Returns 0 without a default row, which saveObjects then stores as the icon.
std::int32_t TQZLanguageDefinitionsInterface::GetObjectIconDefault() const {
    for (const TObjectIcon& row : FObjectIcons) {
        if (row.Inheritance.empty() && row.ObjectType.empty())
            return row.Icon;
    }
    return 0;
}

// For code that changes the definition tables directly; the setters invalidate the index
// themselves.
void TQZLanguageDefinitionsInterface::definitionTablesChanged() { m_index.invalidate(); }

// ---- Scanning ------------------------------------------------------------------

namespace {

// Section end types and closing words that the section stack treats specially.
constexpr TWordType kReplacedBySameContext = 99003;
// Closing word that ends the top section and the one below it, each with its own CheckSectionEnd;
// kCloseThrice ends three in the same way.
constexpr TWordType kCloseTwice = 99004;
// End type of a section that lasts one statement: appendWord pops it at the first word of a later
// statement.
constexpr TWordType kEndsAtNextStatement = 99006;
// End type that depends on the opening statement: a further word in that statement makes the
// section end with it; otherwise the section stays until a word of type 173 or 147.
constexpr TWordType kEndsAfterOpeningStatement = 99007;
// The end types named after "when" all close at such a word. They differ in what else ends them
// and in whether the section below goes too; the chain in CheckSectionChange settles both.
constexpr TWordType kEndsAtWhen9 = 99009;
constexpr TWordType kEndsAtWhen10 = 99010;
constexpr TWordType kEndsAt179 = 99013;
constexpr TWordType kEndsAtIf = 99014;
// As an end type it lets one word open two sections: CheckSectionChange runs a second time for the
// word as if its type were 99015.
constexpr TWordType kOpensSecondSection = 99015;
constexpr TWordType kCloseTop = 99016;
// The closing words with "Pop" in their name drop one or more sections without CheckSectionEnd and
// close only the next one with it.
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
    // The colon covers a drive without a folder: C:a.txt gives a.txt. A path that ends with a
    // separator gives an empty text.
    const std::size_t cut = path.find_last_of(":\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Gives the next multiple above id, even when id is a multiple itself: with a step of 100, both
// 100 and 103 give 200. The numbers in between belong to the continued rows of a statement.
std::int32_t nextMultipleOfStep(std::int32_t id) {
    return (id / kIdentifierStep + 1) * kIdentifierStep;
}

// Rules for string text have their context written negative: -350 applies in strings of context
// 350. -1 is left out because it means any context outside strings. The negation is done in 64
// bits, as the smallest 32-bit value has no positive counterpart.
bool isStringContext(std::int32_t ruleContext, std::int32_t context) {
    return ruleContext < -1 && -static_cast<std::int64_t>(ruleContext) == context;
}

// -1 fits every context; any other value has to match exactly.
bool isPlainContext(std::int32_t ruleContext, std::int32_t context) {
    return ruleContext == -1 || ruleContext == context;
}

} // namespace

// Builds the bottom of the section stack. popSection and CheckSectionChange never remove it, so
// once a file is started Sections.back() can be read without a test.
TSectionLevel TQZLanguageDefinitionsInterface::fileLevel() const {
    TSectionLevel level;
    level.SectionType = kFileSection;
    level.EndWordType = wtEndOfFile;
    level.Name = LanguageName;
    return level;
}

// Drops the top level without ending what it stands for. Where an object or entry ends,
// CheckSectionEnd has to run before it.
void TQZLanguageDefinitionsInterface::popSection() {
    if (Sections.size() > 1)
        Sections.pop_back();
}

// A statement that ended was the one statement of the brace-less "if", "else"
// or loop around it, and so the last of every such statement it stands in.
void TQZLanguageDefinitionsInterface::popBracelessStatements() {
    while (Sections.size() > 1 && (Sections.back().EndWordType == kEndsAt146 ||
                                   Sections.back().EndWordType == kEndsAt146OrIf))
        popSection();
}

// With only the file level left this is the file level itself, so there is always something to
// refer to. The reference may dangle once Sections grows.
TSectionLevel& TQZLanguageDefinitionsInterface::levelBelow() {
    return Sections.size() >= 2 ? Sections[Sections.size() - 2] : Sections.back();
}

// Clears what the scan of the file before left behind, then sends a pseudo word for the start of
// the file through CheckSectionChange, so that a language can open an object or entry before the
// first real word. The definition tables and character translations are kept.
void TQZLanguageDefinitionsInterface::InitializeForNewFile(TQZDataAccessInterface* DataAccess,
                                                           const std::string& FileName,
                                                           std::int32_t FileID,
                                                           std::int32_t SystemID,
                                                           std::int32_t ComputerID,
                                                           std::int32_t ApplicationID) {
    // Stored under the first file's number, a folder's files would take each
    // other's rows away on every reload of one of them.
    if (ObjectPerDirectory)
        throw platform::Exception("TQZLanguageDefinitionsInterface.InitializeForNewFile: the "
                                  "language '" + LanguageName + "' sets ObjectPerDirectory, "
                                  "which is not supported: each file is its own object");
    this->DataAccess = DataAccess;
    this->FileID = FileID;
    // Counted across all interfaces of the process, so two scans never share a FileNumber, not
    // even two of the same FileID.
    static std::uint64_t filesStarted = 0;
    FileNumber = ++filesStarted;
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
    Words.clear();
    this->SystemID = SystemID;
    this->ComputerID = ComputerID;
    this->ApplicationID = ApplicationID;
    this->FileName = FileName;
    // Numbering starts at one step and not at 0, because CheckDataFlow reads a WordID of 0 as the
    // side of a link that is still missing.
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
    m_openLiteral = OpenLiteral::Plain;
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
    // Statement 0 lies below the first real statement, so a section opened here that lasts one
    // statement is gone when the first word arrives.
    start.StatementID = 0;
    start.LanguageID = LanguageID;
    start.SectionType = Sections.back().SectionType;
    start.WordType = wtStartOfFile;
    Words.push_back(start);
    std::string newLanguage;
    CheckSectionChange(0, newLanguage);

    // An object or entry opened by the start of the file has had no name word yet. It gets the
    // file name with its extension, which a name word may still replace.
    const std::string name = lastComponent(FileName);
    if (Sections.back().SectionType == stObject && !Objects.empty()) {
        Objects.back().ObjectName = name;
        Objects.back().ObjectIdentifier = name;
    } else if (Sections.back().SectionType == stEntry && !Entries.empty()) {
        Entries.back().EntryName = name;
        Entries.back().ObjectIdentifier = Objects.empty() ? "" : Objects.back().ObjectIdentifier;
    }
    // The pseudo word must neither be saved nor serve as the word before the first real one.
    Words.clear();
    FileObjectType.clear();
}

// Pos counts bytes from 1. BreakLength and WordType are set only when the result is true.
// ReplaceChar can be set with either result, since a character to be translated need not be a
// break, so the caller has to look at it both times.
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
    // The single byte at Pos settles most cases: no break, or the row of the break word that fits.
    // Only kCompareBreak needs the text after it compared as well.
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

// The slow path of IsWordBreak. The translation is noted before any return, and the return marker
// of an embedded language is tested before the break words; otherwise a break word that begins
// like the marker would cut it apart.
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

// The first translation whose text stands at index wins. When none fits, replacement stays as it
// was; literalBreakAt relies on that when it tests for an empty text.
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

// Decides about quotes and backslashes that plain break words would misread. True means that
// BreakLength and WordType are settled; false leaves the place to the ordinary look-up. It tracks
// the kind of the open literal in m_openLiteral, so the positions of a line have to come in order,
// and an opening quote has to come here before AppendWord sets InString for it.
bool TQZLanguageDefinitionsInterface::literalBreakAt(const std::string& Line, std::int32_t Pos,
                                                     const LiteralSyntax& Syntax,
                                                     std::int32_t& BreakLength,
                                                     TWordType& WordType) {
    if (Pos < 1 || static_cast<std::size_t>(Pos) > Line.size() || InComment)
        return false;
    const std::size_t index = static_cast<std::size_t>(Pos) - 1;
    const std::string_view rest = std::string_view(Line).substr(index);
    auto decide = [&](std::size_t length, TWordType type) {
        BreakLength = static_cast<std::int32_t>(length);
        WordType = type;
        return true;
    };
    if (!InString && !InAltString) {
        // Outside a string each position starts again as Plain, so the kind of one literal does
        // not carry over to the next.
        m_openLiteral = OpenLiteral::Plain;
        if (rest.front() != '"')
            return false;
        // A text block's opening quotes end their row.
        if (Syntax.textBlocks && rest.starts_with("\"\"\"") &&
            rest.find_first_not_of(' ', 3) == std::string_view::npos) {
            // The three quotes become one delimiter word, so that InString is switched on once
            // instead of on, off and on again.
            m_openLiteral = OpenLiteral::TextBlock;
            return decide(3, wtStringDelimiter);
        }
        // "@" stands right before the quote, or before the "$" of an
        // interpolated verbatim string.
        const std::string_view before = std::string_view(Line).substr(0, index);
        // In a verbatim string a backslash escapes nothing: @"C:\dir\" ends at the quote right
        // after the last backslash, which the rule for ordinary strings would take for an escaped
        // quote.
        if (Syntax.verbatimStrings && (before.ends_with('@') || before.ends_with("@$")))
            m_openLiteral = OpenLiteral::Verbatim;
        return false;
    }
    const char c = rest.front();
    if (m_openLiteral == OpenLiteral::Verbatim) {
        // A doubled quote stands for one quote in the text. Both are taken as one word without the
        // delimiter type, so the string stays open.
        if (c == '"' && rest.starts_with("\"\""))
            return decide(2, wtUndefined);
        if (c == '"')
            m_openLiteral = OpenLiteral::Plain; // the closing quote
        return false;
    }
    // Taken as one word of two bytes, the escaped character can neither close the string nor begin
    // another escape. In "a\\" the two backslashes use each other up and the last quote closes the
    // string.
    if (c == '\\' && Syntax.backslashEscapes && rest.size() > 1 &&
        (rest[1] == '"' || rest[1] == '\'' || rest[1] == '\\')) {
        // A backslash that the site's translation turns into a letter escapes nothing.
        std::string replacement;
        if (!CharTranslations.empty())
            translateAt(Line, index, replacement);
        if (replacement.empty())
            return decide(2, wtUndefined);
        return false;
    }
    if (m_openLiteral == OpenLiteral::TextBlock && c == '"') {
        // Three quotes end the block wherever they stand in the row, unlike the opening ones,
        // which only blanks may follow.
        if (rest.starts_with("\"\"\"")) {
            m_openLiteral = OpenLiteral::Plain;
            return decide(3, wtStringDelimiter);
        }
        // One or two quotes are text, and one word, so that no two quote
        // words stand side by side as an empty string's do.
        return decide(rest.starts_with("\"\"") ? 2 : 1, wtUndefined);
    }
    return false;
}

// Ends the open string when the two newest words are quotes side by side in one row, since an
// empty string has no text between its delimiters. Quotes at positions 10 and 11 match, those at
// 10 and 12 do not.
void TQZLanguageDefinitionsInterface::closeEmptyString() {
    const std::size_t n = Words.size();
    if (!InString || n < 2)
        return;
    const TWordTable& first = Words[n - 2];
    const TWordTable& second = Words[n - 1];
    if (first.Word == "\"" && second.Word == "\"" &&
        first.SequentialRowID == second.SequentialRowID &&
        first.SequentialPosID + 1 == second.SequentialPosID)
        InString = false;
}

// Looks up the keyword type of the newest word and returns true when a row fits. WordType is input
// as well: wtStringDelimiter asks for the rules of string text. The word may first be joined to
// the ones before it, so Words can be shorter afterwards and callers have to take the newest index
// again.
bool TQZLanguageDefinitionsInterface::GetWordType(const std::string& Word, TWordType& WordType) {
    try {
        const bool inString = WordType == wtStringDelimiter;
        std::string_view word = Word;
        std::string ownText;
        if (Words.size() >= 2 && Words[Words.size() - 2].WordType == kJoiner) {
            // Word may be the newest word's own text, which the gluing removes.
            ownText = Word;
            word = ownText;
            // When the 5 of "12.5" arrives, the newest words are 12, the joiner "." and 5. The
            // first round makes ".5" of the last two, the second makes "12.5", and one word is
            // left.
            for (int glued = 0; glued < 2 && Words.size() >= 2; ++glued) {
                Words[Words.size() - 2].Word += Words.back().Word;
                Words.pop_back();
                // The number of the removed word is given back, so that the next word follows
                // without a gap.
                NextWordID -= kIdentifierStep;
            }
            TWordTable& merged = Words.back();
            // Only a known type replaces the one the first part had; without one, "12.5" keeps the
            // value type of its 12.
            if (WordType != kNotTyped)
                merged.WordType = WordType;
            // Emptied so that the following CheckUpdates registers the merged text.
            if (merged.WordType == wtVariableDeclaration && !Variables.empty()) {
                Variables.back().Name.clear();
            } else if (merged.WordType == kVariableType && !Variables.empty()) {
                Variables.back().Type.clear();
                UpdateLatestVariableDefinition(static_cast<std::int32_t>(Words.size() - 1), true);
            }
        } else if (!inString && separatorBeginsNumber()) {
            // The digits join the separator now, as those after "12." join it:
            // ".5" is one word, and the word after it stays its own. CheckValue
            // types the number.
            ownText = Word;
            word = ownText;
            TWordTable& separator = Words[Words.size() - 2];
            separator.Word += Words.back().Word;
            // Untyped again, because CheckValue passes over words that already have another type
            // and would not recognise the joined number.
            separator.WordType = kNotTyped;
            Words.pop_back();
            NextWordID -= kIdentifierStep;
        }
        const std::int32_t context = Sections.empty() ? 0 : Sections.back().Context;
        // One text can have several rows that differ in context. The first row from the index
        // whose context fits decides, and the rest are not looked at.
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

// True when the newest word is all digits and touches a separator at which a value can start. In
// "x = .5" the separator begins a number; in "a.5" it follows a name and stays a qualifier.
bool TQZLanguageDefinitionsInterface::separatorBeginsNumber() const {
    if (Words.size() < 2 || NumberSeparators.empty())
        return false;
    const TWordTable& digits = Words.back();
    const TWordTable& separator = Words[Words.size() - 2];
    if (digits.Word.empty() ||
        !std::all_of(digits.Word.begin(), digits.Word.end(),
                     [](char c) { return c >= '0' && c <= '9'; }) ||
        separator.Word.size() != 1 || NumberSeparators.find(separator.Word[0]) == std::string::npos)
        return false;
    auto adjacent = [](const TWordTable& a, const TWordTable& b) {
        // Two words touch when position plus length of the first is the position of the second: a
        // "." at 7 and digits at 8 do, digits at 9 do not.
        return a.SequentialRowID == b.SequentialRowID &&
               a.SequentialPosID + static_cast<std::int32_t>(a.Word.size()) == b.SequentialPosID;
    };
    if (!adjacent(separator, digits))
        return false;
    if (Words.size() < 3)
        return true;
    // Right after a name, a number, a closing bracket or a string the separator
    // is a qualifier; anywhere else a value may start at it.
    const TWordTable& before = Words[Words.size() - 3];
    // With a blank or a row change in between, the word before cannot be what the separator
    // qualifies.
    if (before.Word.empty() || !adjacent(before, separator))
        return true;
    // Bytes from 0x80 are parts of non-ASCII characters in UTF-8, so a name that ends with such a
    // letter counts as a name too.
    const unsigned char last = static_cast<unsigned char>(before.Word.back());
    return !(std::isalnum(last) || last == '_' || last == '$' || last == ')' || last == ']' ||
             last == '"' || last == '\'' || last >= 0x80);
}

// Gives the type that a neighbour makes of the target. A positive offset means that the neighbour
// stands before the target, a negative one that it stands after. The context tested is the
// target's own. Without a fitting rule the result is the type an undecided word has, a delimiter
// in strings and untyped elsewhere, so callers can assign it as it is.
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
        // at() throws for an index outside Words; contextType itself reads without such a test.
        Words.at(target);
        Words.at(neighbour);
        return contextType(Offset, target, neighbour, InString);
    } catch (...) {
        platform::reraise("TQZLanguageDefinitionsInterface.GetWordTypeByContext");
    }
}

// Works both ways from the newest word: if it is untyped, one of the four words before it may give
// it a type; if it is typed, it may give one to undecided words before it. In strings the
// delimiter type plays the part of untyped. CheckUpdates runs for an earlier word as soon as it
// gets a type.
void TQZLanguageDefinitionsInterface::UpdateWordTypesByContext() {
    try {
        if (Words.empty())
            return;
        const auto n = static_cast<std::int32_t>(Words.size() - 1);
        if (!InString && !InAltString) {
            if (Words[n].WordType == kNotTyped) {
                // Runs from four words away down to one, so a rule about a farther word comes
                // before a rule about a nearer one.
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
                // appendWord passed this word by while it had no type, so what it means for
                // objects, entries and variables is carried out now.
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

// Recognises numbers. A lone separator right after a number becomes a joiner, which tells
// GetWordType to glue the next word on; a "." after 12 does so, a "." after a name does not. The
// number has to stand in the same statement.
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
        // Types from keywords and context rules take precedence; only an untyped word or a use of
        // a variable can still turn out to be a number.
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
        // Digits after a separator that begins a number were joined to it by
        // GetWordType; after any other lone separator they are a number of their own.
        TWordTable& previous = Words[i - 1];
        if (previous.WordType == wtHardcodedValue &&
            previous.Word.find_first_of(separators) != std::string::npos)
            w.WordType = kJoiner;
    } catch (...) {
        platform::reraise("TQZLanguageDefinitionsInterface.CheckValue");
    }
}

// Runs appendWord and, when that fails, dumps the tables and throws an error that names the word
// and its statement. Returns true when the word ended an object. NewLanguage and IncludeFile are
// left as they were when the word changes no section and names no include.
bool TQZLanguageDefinitionsInterface::AppendWord(std::int32_t Row, std::int32_t Pos,
                                                 const std::string& Word, TWordType WordType,
                                                 std::string& NewLanguage,
                                                 std::string& IncludeFile) {
    try {
        // While this is set, CheckSectionEnd only notes the ended entries in m_endedEntries; their
        // variables are still needed by the delayed checks at the end of appendWord.
        m_inAppendWord = true;
        m_endedEntries.clear();
        const bool objectEnded = appendWord(Row, Pos, Word, WordType, NewLanguage, IncludeFile);
        m_inAppendWord = false;
        return objectEnded;
    } catch (...) {
        // Reset after a failure too: outside AppendWord nobody works off m_endedEntries, so
        // CheckSectionEnd has to remove the variables by itself.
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

// The steps build on each other: one-statement sections that are over go first, then string and
// comment state changes, the word is appended and typed, and its type opens or closes sections.
// Context rules, updates and number checks follow. Last come the delayed checks of earlier words
// and the removal of variables whose entries ended.
bool TQZLanguageDefinitionsInterface::appendWord(std::int32_t Row, std::int32_t Pos,
                                                 const std::string& Word, TWordType WordType,
                                                 std::string& NewLanguage,
                                                 std::string& IncludeFile) {
    assert(!Sections.empty() && "InitializeForNewFile comes first");
    if (LoadIncludedFiles)
        IncludeFound.clear();
    const std::size_t wordsBefore = Words.size();

    // A new statement ends a section that lasts one statement.
    if (Sections.back().StartStatementID < CurrentStatementID) {
        if (EndSectionAtNextStatement || Sections.back().EndWordType == kEndsAtNextStatement) {
            EndSectionAtNextStatement = false;
            popSection();
        }
        // From its second statement on, such a section takes type and context from the level
        // below, so its own rules count only in the statement that opened it.
        TSectionLevel& top = Sections.back();
        if ((top.EndWordType == kEndsAtWhen10 || top.EndWordType == kEndsAt179) &&
            Sections.size() >= 2) {
            top.SectionType = levelBelow().SectionType;
            top.Context = levelBelow().Context;
        }
    }

    // The closing delimiter still belongs to the string: it is typed under the string rules below,
    // and only then is the state switched off.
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
    // The two kinds of delimiter do not end each other: in "it's" the apostrophe is text. Within a
    // comment neither opens a string.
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
            // A line comment sets both flags: InComment types its words, and InLineComment makes
            // closing words count for nothing until AppendRow ends the comment with the row.
            InComment = true;
            InLineComment = true;
        }
        break;
    default:
        break;
    }

    // With no word before it, a kept object or entry is the current one.
    const bool hasPrevious = !Words.empty();
    // After the end of an object or entry, the rest of the row, such as a semicolon behind a
    // closing brace, still goes to the item of the word before. AppendRow lifts this.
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
        // String text takes section and context from the word before it; only without such a word
        // does the top section supply them.
        w.SectionType = index > 0 ? Words[index - 1].SectionType : top.SectionType;
        w.Context = index > 0 ? Words[index - 1].Context : top.Context;
        w.SectionLevel = static_cast<std::int32_t>(Sections.size());
        // Passed in as the sign that GetWordType is to use the rules for string text.
        TWordType type = wtStringDelimiter;
        if (GetWordType(Word, type))
            Words.back().WordType = type;
        UpdateWordTypesByContext();
        // GetWordType may have joined words, so the newest index is taken again.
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
        // One above the level of a plain word at the same depth. CheckPendingIdentifier therefore
        // finds a different level and leaves the pending name alone, so a comment between a name
        // and its qualifier does not lose the name.
        w.SectionLevel = static_cast<std::int32_t>(Sections.size());
        // The closing word itself keeps the comment type; only the words after it are read as code
        // again.
        if (!InLineComment && WordType == wtCommentClose)
            InComment = false;
    } else {
        {
            TWordTable& w = Words[index];
            const TSectionLevel& top = Sections.back();
            // In a comment section words start as comment text, but a keyword row below can still
            // give one a type, and with it the power to close the section.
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
        // Comes after the look-up, because the type found there is what opens or closes a section.
        objectEnded = CheckSectionChange(static_cast<std::int32_t>(index), NewLanguage);
        TWordTable& w = Words[index];
        // A word that opens a section counts as inside it, while one that closes a section keeps
        // the section it closed.
        if (Sections.size() > depth) {
            w.SectionType = Sections.back().SectionType;
            w.Context = Sections.back().Context;
            w.SectionLevel = static_cast<std::int32_t>(Sections.size()) - 1;
        }
        moveStatementIntoCurrentObject(index);
        // A continued row gets a statement number one higher. Moving the start of the section
        // along, say from 300 to 301, keeps a one-statement section from ending at the row change.
        if (w.WordType == kContinuationMark)
            Sections.back().StartStatementID += 1;
        else if (w.WordType == wtStatementEnd)
            NextWordID += 10;
        if (objectEnded)
            RowsSinceFlush = 0;
        // Context rules need the context set by the section change above, CheckUpdates needs the
        // final type, and CheckValue may only take what no rule has claimed; hence this order.
        UpdateWordTypesByContext();
        if (Words[index].WordType != kNotTyped)
            CheckUpdates(static_cast<std::int32_t>(index));
        CheckValue(static_cast<std::int32_t>(index));
    }

    // Comment words do not count, so for "x = 1; // done" AppendRow still sees the end of the
    // statement.
    if (index < Words.size() && Words[index].WordType != wtWordInComment)
        LastWordType = Words[index].WordType;

    // A word is identified three words after it was appended, when the words that
    // follow it are known; right after an object or entry end the last four again.
    // A word joined to the one before it adds none, and the word three before
    // the newest was checked already.
    const std::size_t count = Words.size();
    // With ten words the plain case checks the one at index 6, which has three words after it;
    // after an object or entry end, indexes 6 to 9 are checked.
    if (KeepObjectOfPreviousWord || KeepEntryOfPreviousWord)
        runDelayedChecks(count >= 4 ? count - 4 : 0, count);
    else if (count >= 4 && count > wordsBefore)
        runDelayedChecks(count - 4, count - 3);
    // Only now, after those checks have seen them, the ended entries' variables go.
    for (std::int32_t entry : m_endedEntries) {
        // Variables stands in the order of declaration, so everything from the first variable of
        // the entry on was added during it and goes too. An entry without variables removes
        // nothing.
        auto first = std::find_if(Variables.begin(), Variables.end(),
                                  [entry](const TVariable& v) { return v.EntryID == entry; });
        Variables.erase(first, Variables.end());
    }
    m_endedEntries.clear();

    // The name is handed to the caller and also kept in IncludedFiles, where
    // CheckObjectDeclarationInOtherFile looks for declarations.
    if (LoadIncludedFiles && !IncludeFound.empty()) {
        IncludeFile = IncludeFound;
        IncludedFiles.push_back(IncludeFound);
    }
    return objectEnded;
}

// Checks the words from first up to, but not including, end. A word can pass CheckIdentifier more
// than once, but CheckDataFlow only once, and only when three words follow it or the file is at
// its end.
void TQZLanguageDefinitionsInterface::runDelayedChecks(std::size_t first, std::size_t end,
                                                       bool atFileEnd) {
    for (std::size_t i = first; i < end && i < Words.size(); ++i) {
        try {
            CheckIdentifier(static_cast<std::int32_t>(i));
        } catch (...) {
            // An identifier that cannot be bound stays as it is; the scan goes on.
        }
        // The words after an object or entry end are checked again for their
        // identifiers; a link is made once, when the word's type is settled.
        if (i < Words.size() && !Words[i].DataFlowChecked && (atFileEnd || i + 4 <= Words.size())) {
            Words[i].DataFlowChecked = true;
            CheckDataFlow(static_cast<std::int32_t>(i));
        }
    }
}

void TQZLanguageDefinitionsInterface::moveStatementIntoCurrentObject(std::size_t wordIndex) {
    const TWordTable& w = Words[wordIndex];
    // Numbers grow as objects and entries are opened, so a word that already has the current ones
    // or higher needs no move.
    if (w.ObjectID >= CurrentObjectID && w.EntryID >= CurrentEntryID)
        return;
    // The object or entry started after the words of its opening statement were
    // made; they, and the comments and annotations directly above them, belong to it.
    auto moveWord = [this](TWordTable& word) {
        word.ObjectID = CurrentObjectID;
        word.EntryID = CurrentEntryID;
    };
    const std::int32_t statement = w.StatementID;
    std::size_t k = wordIndex + 1;
    while (k > 0 && Words[k - 1].StatementID == statement)
        moveWord(Words[--k]);
    // Walks back statement by statement while each holds nothing but comments and annotations.
    // With a comment in 100, an annotation in 200 and the opening statement 300, all three move;
    // one plain word in 200 stops the walk, and 100 stays as well.
    std::int32_t earliest = statement;
    while (k > 0) {
        const std::int32_t previous = Words[k - 1].StatementID;
        std::size_t start = k;
        bool onlyComments = true;
        while (start > 0 && Words[start - 1].StatementID == previous) {
            --start;
            onlyComments = onlyComments && (Words[start].WordType == wtWordInComment ||
                                            Words[start].Annotation);
        }
        if (!onlyComments)
            break;
        for (std::size_t j = start; j < k; ++j)
            moveWord(Words[j]);
        earliest = previous;
        k = start;
    }
    // The rows follow their words. They stand in statement order, so the walk can stop at the
    // first row before the earliest moved statement.
    for (std::size_t r = Rows.size(); r > 0 && Rows[r - 1].StatementID >= earliest; --r) {
        Rows[r - 1].ObjectID = CurrentObjectID;
        Rows[r - 1].EntryID = CurrentEntryID;
    }
}

// Lets the type of a word close the top section, open the section that starts with it, or do both
// at once. NewLanguage then gets the name of the section on top; without a change it is left
// alone. Returns true only when closing ended an object.
bool TQZLanguageDefinitionsInterface::CheckSectionChange(std::int32_t WordIndex,
                                                         std::string& NewLanguage) {
    try {
        const auto wordIndex = static_cast<std::size_t>(WordIndex);
        const TWordType t = Words.at(wordIndex).WordType;
        const std::int32_t statement = Words[wordIndex].StatementID;

        // The embedded language is over. Its sections without a name are set aside in
        // SavedSections, the top one first, then the levels under its own name go, so that the
        // language around it goes on at the level it had.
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
        // Leaves a whole run of nested sections of one context: all but the lowest are dropped
        // here, and that one is closed below through CheckSectionEnd.
        if (t == kCloseContext) {
            // The file level is of no context: it stays whatever its context is.
            while (Sections.size() > 2 && levelBelow().Context == Sections.back().Context)
                popSection();
            close = true;
        } else if (end == kEndsAfterOpeningStatement && statement == top.StartStatementID) {
            // A further word in the opening statement limits the section to that statement;
            // appendWord drops it when the next one begins.
            EndSectionAtNextStatement = true;
        } else if (end == kEndsAfterOpeningStatement && (t == kClosing173 || t == kClosing147)) {
            close = true;
        } else if (end == kEndsAtWhen18 && t == wtWhen) {
            close = true;
        } else if (end == kEndsAtWhen18 && t == kClosing147) {
            // Here the word ends two levels: the top one is dropped, and the one below it is
            // closed through CheckSectionEnd.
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
            // Only the top level is dropped. Whether the word also ends the section that is now on
            // top is decided by the test after this chain.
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
            // The end of the statement is also the end of a section that holds a single statement,
            // and of each such section directly around it.
            popSection();
            popBracelessStatements();
        } else if (end == kEndsAt146OrIf && (t == kClosing146 || t == wtIf)) {
            close = true;
        } else if (end == kEndsAt146OrIf && t == wtStatementEnd) {
            popSection();
            popBracelessStatements();
        }

        // Reads the stack again instead of using end, since the chain above may have popped a
        // level: a word that dropped a branch can be the regular end of the section around it.
        // 99015 is left out because as an end type it asks for a second section.
        if (Sections.back().EndWordType == t && t != kOpensSecondSection) {
            close = true;
        } else if (t == kCloseTop) {
            close = true;
        } else if (t == kPopOnceAndClose17 || t == kPopOnceAndClose20) {
            // Dropped without CheckSectionEnd, unlike the section that is closed afterwards.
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

        // One word can both close a section and start the next; the section found here then takes
        // over the level of the closed one.
        const TSection* found =
            close || t != kNotTyped ? m_index.sectionStartingWith(FSections, t) : nullptr;
        if (found) {
            const TSection& section = *found;
            if (section.SectionType == stObject || section.SectionType == kObjectAndEntrySection) {
                // LastObjectID counts on through the whole file, while CurrentObjectID can return
                // to an enclosing object; taking the next number from CurrentObjectID would give
                // one out twice.
                LastObjectID += kIdentifierStep;
                CurrentObjectID = LastObjectID;
                TObjectTable object;
                object.ObjectID = CurrentObjectID;
                // A single blank, not an empty text, stands for "no parent". nameObject and
                // saveObjects test for it by comparing with that blank.
                object.SubObjectParentName = " ";
                object.InheritsParentName = " ";
                object.ScopeOrNameSpace = CurrentNamespace;
                if (PackagePerFile) {
                    // Each object brings a package row named after the file up to its first dot:
                    // Invoice.v2.cls gives Invoice. When the object's name word arrives,
                    // CheckUpdates puts that name into FileName.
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
                // Entry numbers restart after each object unless objects nest; there they go on,
                // so that returning to an outer object cannot repeat a number.
                LastEntryID += kIdentifierStep;
                CurrentEntryID = LastEntryID;
                TEntryTable entry;
                entry.ObjectID = CurrentObjectID;
                entry.EntryID = CurrentEntryID;
                Entries.push_back(std::move(entry));
            }
            // A section with this end type is over where the next one of the same context starts,
            // so the two stand one after the other and not inside each other.
            if (Sections.back().EndWordType == kReplacedBySameContext &&
                Sections.back().Context == section.Context)
                close = true;
            // The new section takes the place of the one it closes; the file level
            // is never replaced.
            if (!close || Sections.size() == 1)
                Sections.emplace_back();
            TSectionLevel& opened = Sections.back();
            // There are at least two levels here: either one was just added, or the replaced
            // section already had one below it.
            const TSectionLevel& below = Sections[Sections.size() - 2];
            // A section of inherited type takes on the type of the level below, so its words count
            // as part of that section. The flag keeps CheckSectionEnd from ending the object or
            // entry when only this inner level goes.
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
                // The word gets its own type back afterwards. The test for 99015 above keeps the
                // second run from starting a third.
                Words[wordIndex].WordType = kOpensSecondSection;
                CheckSectionChange(WordIndex, NewLanguage);
                Words[wordIndex].WordType = t;
            }
            return false;
        }
        if (!close)
            return false;
        // CheckSectionEnd reads the top level and the one below it, so it has to run before the
        // pop. The file level is never closed.
        auto closeTop = [this]() {
            if (Sections.size() == 1)
                return false;
            const bool objectEnded = CheckSectionEnd();
            popSection();
            return objectEnded;
        };
        bool objectEnded = closeTop();
        // What this word closed can itself be the one statement of a brace-less section around it,
        // which is then over as well.
        if (t == kClosing147)
            popBracelessStatements();
        if (t == kCloseTwice || t == kCloseThrice) {
            // closeTop stands first in the expression, so the section is closed even when an
            // object has ended already.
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

// Takes back the current object or entry when the top section is one of the two; the caller pops
// the level afterwards. Returns true only for an object.
bool TQZLanguageDefinitionsInterface::CheckSectionEnd() {
    const TSectionLevel& top = Sections.back();
    // A section whose type was inherited ends nothing.
    if (top.InheritedType)
        return false;
    const TSectionLevel& below = levelBelow();
    if (top.SectionType == stObject) {
        if (!NestedObjects) {
            // Nothing encloses this object, so words go to no object until the next one starts,
            // entry numbers begin again and no variable is needed any longer.
            CurrentObjectID = 0;
            LastEntryID = 0;
            Variables.clear();
        } else if (top.ScopeName.empty()) {
            // Without a scope name the file's first object is taken as the one around it, or none
            // if there is no object.
            CurrentObjectID = Objects.empty() ? 0 : Objects.front().ObjectID;
        } else {
            // Back in the object it stands in, whose entries and fields go on: the
            // entry numbers keep counting, so that no two entries of that object
            // share one, and only the nested object's own variables go.
            CurrentObjectID = below.ObjectID;
            const std::int32_t ended = top.ObjectID;
            std::erase_if(Variables, [ended](const TVariable& v) { return v.ObjectID == ended; });
        }
        CurrentEntryID = 0;
        KeepObjectOfPreviousWord = true;
        KeepEntryOfPreviousWord = true;
        PendingIdentifiers.clear();
        return true;
    }
    if (top.SectionType == stEntry) {
        // An entry inside another gives way to the outer one; 0 means that the level below stands
        // in no entry.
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

// Stores the row, fixes the number of the next statement and returns true when it is time to save:
// more than 50 rows since the last time and no declaration still open. It has to follow the words
// of the row, as the row takes its object, entry and language from the newest word.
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
        // Taken before the number moves on below, so that the row has the number its words were
        // given.
        row.StatementID = CurrentStatementID;
        row.Row = Text;
        row.SequentialRowID = Row;
        Rows.push_back(std::move(row));

        if (LastWordType == wtStatementEnd || LastWordType == kCloseContext ||
            LastWordType == wtConditionSeparator) {
            // With a step of 100, a statement over three rows gets the numbers 100, 101 and 102,
            // and the one after it 200.
            CurrentStatementID = nextMultipleOfStep(CurrentStatementID);
            NextWordID = kIdentifierStep;
            // Forgotten, so that a following row without words does not count as the end of
            // another statement.
            LastWordType = -1;
        } else if (!Sections.back().Flag && LastWordType != kContinuationMark) {
            // Without the section's Flag a statement ends with its row, unless a continuation mark
            // stands last in it.
            CurrentStatementID = nextMultipleOfStep(CurrentStatementID);
            NextWordID = kIdentifierStep;
        } else {
            // The statement goes on in the next row.
            CurrentStatementID += 1;
            // Word numbers begin at one step again, but keep the part between two steps, to which
            // appendWord adds 10 at each statement end. With a step of 100, 710 becomes 110.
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
                // The statement is still to go on after a blank row: the type is put back so that
                // the next row counts one up again, and the start of the section moves along with
                // the number.
                Sections.back().StartStatementID += 1;
                LastWordType = kContinuationMark;
            }
            // The mark is removed, so that the words on both sides of the row change are
            // neighbours for the context rules and are saved without it.
            Words.pop_back();
        }

        RowsSinceFlush += 1;
        if (RowsSinceFlush <= 50)
            return false;
        if (!Variables.empty()) {
            TVariable& newest = Variables.back();
            // From 51 to 100 rows an unfinished declaration holds off the save. Beyond that the
            // gaps are filled with an error text; otherwise a declaration that never gets its
            // other half would keep the tables growing to the end of the file.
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

namespace {

constexpr TWordType kNamespaceEnd = 103;
constexpr TWordType kEntryNameCall117 = 117;
constexpr TWordType kEntryNameCall118 = 118;
constexpr TWordType kFirstQualifierKeyword = 167;
constexpr TWordType kInherited168 = 168;
constexpr TWordType kInherited169 = 169;
constexpr TWordType kGivesTo = 158;
constexpr TWordType kAssignsNextFromSecond = 159;
constexpr TWordType kNamespace = 405;
constexpr TWordType kObjectName408 = 408;
constexpr TWordType kObjectTypePart409 = 409;
constexpr TWordType kObjectInherits410 = 410;
constexpr TWordType kObjectNameVariable411 = 411;
constexpr TWordType kObjectNameEntry412 = 412;
constexpr TWordType kObjectInheritsType413 = 413;
constexpr TWordType kObjectTypePart414 = 414;
constexpr TWordType kObjectTypePart418 = 418;
constexpr TWordType kObjectIdentifierMore = 419;
constexpr TWordType kDeclaredObject = 420;
constexpr TWordType kSubObjectName = 423;
constexpr TWordType kObjectNameScope = 424;
constexpr TWordType kObjectType = 425;
constexpr TWordType kParentName = 426;
constexpr TWordType kScopeName = 427;
constexpr TWordType kInheritsParent = 428;
constexpr TWordType kEntryName430 = 430;
constexpr TWordType kEntryName431 = 431;
constexpr TWordType kEntryName432 = 432;
constexpr TWordType kEntryNameOfObject433 = 433;
constexpr TWordType kEntryNameObject434 = 434;
constexpr TWordType kOwnEntryName = 435;
constexpr TWordType kResultType = 436;
constexpr TWordType kTypeSuffix440 = 440;
constexpr TWordType kTypeSize = 441;
constexpr TWordType kTypeSuffix442 = 442;
constexpr TWordType kConstantType = 443;
constexpr TWordType kConstantName = 444;
constexpr TWordType kTypeAttribute = 445;
constexpr TWordType kObjectIdentifier447 = 447;
constexpr TWordType kQualifierName = 450;
constexpr TWordType kPendingStart = 457;
constexpr TWordType kEntryRename = 459;
constexpr TWordType kPackageName = 3001;
constexpr TWordType kPackageType = 3002;
constexpr TWordType kPackageFile = 3003;
// Icon of rows that are not an object's main row, such as further identifiers or declarations that
// were joined to a later one. nameObject and nameEntry pass over them when they search by name.
constexpr std::int32_t kMarked = -1;

const std::string kParseError = " PARSE ERROR IN FILE!";
// As ObjectIdentifier it makes saveObjects leave the row out when objects nest; nameObject sets
// it.
const std::string kDoNotSave = " DO NOT SAVE";

// The file name without folder, up to its first ".".
std::string baseName(const std::string& path) {
    const std::string name = lastComponent(path);
    return name.substr(0, name.find('.'));
}

// Writes the rows in order and empties the table; after a failure the table
// keeps the rows that were not written.
template <class Row, class Write>
void writeAll(std::vector<Row>& rows, Write write) {
    std::size_t done = 0;
    try {
        for (; done < rows.size(); ++done)
            write(rows[done]);
    } catch (...) {
        rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(done));
        throw;
    }
    rows.clear();
}

std::string text(const platform::Variant& value) { return value.toString(); }

} // namespace

// Carries out what a typed word means for the tables being built. The rules act on the newest
// package, object, entry and variable and on the top section, so a word has to come here as soon
// as its type is known. The blocks run in order and one word can act in several: type 412 names an
// object in block 4 and an entry in block 6.
void TQZLanguageDefinitionsInterface::CheckUpdates(std::int32_t WordIndex) {
    try {
        TWordTable& w = Words.at(static_cast<std::size_t>(WordIndex));
        const TWordType t = w.WordType;
        const std::string word = w.Word;
        TObjectTable* o = Objects.empty() ? nullptr : &Objects.back();
        TEntryTable* e = Entries.empty() ? nullptr : &Entries.back();
        TSectionLevel& top = Sections.back();

        // Block 1: includes.
        if (LoadIncludedFiles && t == wtIncludeName)
            IncludeFound = word;

        // Block 2: qualifiers and scopes.
        if (t == kQualifierName)
            w.ObjectIdentifier = PendingQualifier;
        else if (t == kResultType)
            PendingQualifier = word;
        else if (t == kScopeName || t == kObjectNameScope)
            top.ScopeName = word;

        // Block 3: packages.
        if (PackagePerFile) {
            // The package row came with the object in CheckSectionChange, filled from the file
            // name. The object's own name now replaces FileName, while PackageName stays.
            if ((t == kObjectName408 || t == kObjectNameEntry412 || t == kObjectNameVariable411) &&
                !Packages.empty()) {
                Packages.back().FileName = word;
                Packages.back().ObjectIdentifier = word;
            }
        } else if (t == kPackageType) {
            // Type and name can come in either order: a new row starts only when the newest one
            // already has the part that arrives.
            if (Packages.empty() || !Packages.back().PackageType.empty())
                Packages.emplace_back();
            Packages.back().PackageType = word;
        } else if (t == kPackageName) {
            // A name with a dot goes into the newest row and replaces the name there; only a name
            // without one can begin a new package.
            if (word.find('.') != std::string::npos) {
                if (Packages.empty())
                    Packages.emplace_back();
            } else if (Packages.empty() || !Packages.back().PackageName.empty()) {
                Packages.emplace_back();
            }
            Packages.back().PackageName = word;
        } else if (t == kPackageFile && !Packages.empty()) {
            // A package with several files gets one row per file: name and type are copied, and
            // the file name is replaced in the copy.
            if (!Packages.back().FileName.empty()) {
                TPackageTable copy;
                copy.PackageName = Packages.back().PackageName;
                copy.PackageType = Packages.back().PackageType;
                copy.FileName = Packages.back().FileName;
                Packages.push_back(std::move(copy));
            }
            Packages.back().FileName = word;
        }

        // Block 4: objects. A rule on the newest object ignores the word while
        // there is none.
        if (t == kObjectName408 || t == kObjectNameScope || t == kObjectNameEntry412 ||
            t == kObjectNameVariable411) {
            if (o)
                nameObject(word);
        } else if (t == kSubObjectName) {
            if (o) {
                // In the scope Outer the name Inner gives the object name Outer.Inner and the
                // identifier Inner. Inner then becomes the scope for what nests deeper.
                o->ObjectName = top.ScopeName + "." + word;
                o->SubObjectParentName = top.ScopeName;
                o->Icon = 50;
                top.ScopeName = word;
                o->ObjectIdentifier = word;
            }
        } else if (t == kObjectType) {
            if (o)
                o->ObjectType = word;
        } else if (t == kParentName) {
            if (o && !o->ObjectName.empty()) {
                // The parent is known only after the object was named, so it is put in front of
                // the name: Outer arriving after Inner gives Outer.Inner.
                o->ObjectName = word + "." + o->ObjectName;
                o->SubObjectParentName = word;
                o->Icon = 50;
            }
        } else if (t == kObjectIdentifier447) {
            if (o)
                o->ObjectIdentifier = word;
        } else if (t == kObjectInherits410 || t == kObjectInheritsType413) {
            if (o)
                o->ObjectInherits = word;
        } else if (t == kInheritsParent) {
            if (o) {
                // The base taken so far proves to be the qualifier of the real one: for A.B, A
                // moves to InheritsParentName and B becomes the base.
                o->InheritsParentName = o->ObjectInherits;
                o->ObjectInherits = word;
            }
        } else if (t == kDeclaredObject) {
            if (o && !o->ObjectName.empty()) {
                // The declared object gets a row and a number of its own and becomes the current
                // one, so the words that follow belong to it. The mark keeps nameObject from
                // joining a later object of the same name to it.
                LastObjectID += kIdentifierStep;
                TObjectTable declared;
                declared.ObjectID = LastObjectID;
                declared.ObjectType = word;
                declared.Icon = kMarked;
                declared.SubObjectParentName = " ";
                declared.InheritsParentName = " ";
                declared.ScopeOrNameSpace = CurrentNamespace;
                Objects.push_back(std::move(declared));
                Objects.back().ObjectName = word;
                CurrentObjectID = Objects.back().ObjectID;
            }
        } else if (t == kObjectIdentifierMore) {
            addObjectIdentifier(word);
        }
        // Block 4 may have added a row, which can move the table in memory, so the pointer is
        // taken again.
        o = Objects.empty() ? nullptr : &Objects.back();

        // Block 5: object types and namespaces.
        if ((t == kObjectTypePart409 || (t >= kObjectTypePart414 && t <= kObjectTypePart418) ||
             t == kObjectInheritsType413)) {
            if (o)
                o->ObjectType = o->ObjectType.empty() ? word : o->ObjectType + " " + word;
        } else if (t == kNamespace) {
            CurrentNamespace = word;
        } else if (t == kNamespaceEnd) {
            CurrentNamespace.clear();
        }

        // Block 6: entries.
        if (e) {
            if (t == kEntryName431 || t == kEntryName432 || t == kEntryName430 ||
                t == kObjectNameEntry412 || t == kEntryNameObject434 || t == kEntryNameCall117 ||
                t == kEntryNameCall118) {
                nameEntry(WordIndex);
            } else if (t == kEntryNameOfObject433) {
                e->EntryName = word;
                e->ObjectIdentifier = o ? o->ObjectIdentifier : std::string();
            } else if (t == kEntryRename) {
                if (e->EntryName != e->ObjectIdentifier) {
                    e->EntryName = word;
                    e->ObjectIdentifier = word;
                }
            } else if (t == kResultType) {
                e->EntryResultType = word;
            } else if (t == kOwnEntryName) {
                e->EntryName = word;
                e->ObjectIdentifier = word;
            }
        }

        // Block 7: variables.
        updateVariables(WordIndex);

        // Block 8: tables.
        if (t == wtTableIdentifier)
            Words[static_cast<std::size_t>(WordIndex)].ObjectIdentifier = word;
    } catch (...) {
        const std::string message = platform::currentExceptionText();
        const std::size_t index = static_cast<std::size_t>(WordIndex);
        // The index may itself be the reason for the error, so it is tested before Words is read.
        const TWordType type = WordIndex >= 0 && index < Words.size() ? Words[index].WordType : 0;
        throw platform::Exception("TQZLanguageDefinitionsInterface.CheckUpdates: " + message +
                                  " CurrentObjectID: " + std::to_string(CurrentObjectID) +
                                  " WordType: " + std::to_string(type));
    }
}

// Names the newest object. Where objects nest it then looks for an earlier declaration of the same
// name, first in this file and then, if includes are loaded, in other files, so that parts
// declared apart share one ObjectID.
void TQZLanguageDefinitionsInterface::nameObject(const std::string& word) {
    TObjectTable& o = Objects.back();
    o.ObjectName = ObjectNameFromFileName ? baseName(FileName) : word;
    o.ObjectIdentifier = o.ObjectName;
    // Anything greater than the single blank is a real parent: Outer and Inner give Outer.Inner. A
    // name that has a dot already is taken as complete.
    if (o.SubObjectParentName > " " && o.ObjectName.find('.') == std::string::npos)
        o.ObjectName = o.SubObjectParentName + "." + o.ObjectName;
    if (!NestedObjects)
        return;
    bool joined = false;
    // A second declaration of an object in the file joins the first.
    for (std::size_t k = Objects.size() - 1; k > 0; --k) {
        TObjectTable& earlier = Objects[k - 1];
        if (earlier.Icon != kMarked && earlier.ObjectIdentifier == o.ObjectIdentifier &&
            earlier.ObjectName == o.ObjectName) {
            // The newest row takes over the earlier number, so the words of both parts belong to
            // one object. The earlier row gets a negated number, which no search for the current
            // object meets, and the text that keeps it from being saved.
            o.ObjectID = earlier.ObjectID;
            earlier.ObjectIdentifier = kDoNotSave;
            earlier.Icon = kMarked;
            earlier.ObjectID = -earlier.ObjectID;
            joined = true;
            break;
        }
    }
    CurrentObjectID = o.ObjectID;
    if (LoadIncludedFiles && !joined) {
        std::int32_t index = 0;
        // A copy, because the call can overwrite the row this name stands in or move the whole
        // table.
        const std::string identifier = o.ObjectIdentifier;
        if (CheckObjectDeclarationInOtherFile(identifier, o.ObjectID, index))
            CurrentObjectID = Objects.back().ObjectID;
    }
}

// Gives the current object a further identifier. The first one fills the empty field of the newest
// row; each later one adds a marked copy whose number is one higher: object 200 is followed by 201
// and 202. The object's name in a copy is the identifier of the row it was made from.
void TQZLanguageDefinitionsInterface::addObjectIdentifier(const std::string& word) {
    std::size_t r = Objects.size();
    while (r > 0 && Objects[r - 1].ObjectID != CurrentObjectID)
        --r;
    if (r == 0)
        return;
    const TObjectTable found = Objects[r - 1];
    if (found.ObjectIdentifier.empty()) {
        Objects.back().ObjectIdentifier = word;
        return;
    }
    TObjectTable more;
    more.ObjectID =
        (Objects.back().Icon == kMarked ? Objects.back().ObjectID : found.ObjectID) + 1;
    more.ObjectName = found.ObjectIdentifier;
    more.ObjectType = found.ObjectType;
    more.ObjectInherits = found.ObjectInherits;
    more.InPackage = found.InPackage;
    more.SubObjectParentName = found.SubObjectParentName;
    more.InheritsParentName = found.InheritsParentName;
    more.ScopeOrNameSpace = found.ScopeOrNameSpace;
    more.Icon = kMarked;
    more.ObjectIdentifier = word;
    Objects.push_back(std::move(more));
}

// Falls back to the file's first object when no row has the current number; the result is null
// only for an empty table. The pointer holds until Objects changes.
const TObjectTable* TQZLanguageDefinitionsInterface::currentObjectRow() const {
    for (std::size_t r = Objects.size(); r > 0; --r) {
        if (Objects[r - 1].ObjectID == CurrentObjectID)
            return &Objects[r - 1];
    }
    return Objects.empty() ? nullptr : &Objects.front();
}

// Gives the newest entry its name and its owner. Without nested objects the owner is the newest
// object. Otherwise it comes from a qualifier, from an enclosing entry or from the file's first
// object, and the words of the statement move to that owner with it.
void TQZLanguageDefinitionsInterface::nameEntry(std::int32_t wordIndex) {
    const TWordTable& w = Words[static_cast<std::size_t>(wordIndex)];
    const TWordType t = w.WordType;
    TEntryTable& e = Entries.back();
    const std::string ownerIdentifier =
        Objects.empty() ? std::string() : Objects.back().ObjectIdentifier;
    if (!NestedObjects) {
        e.EntryName = w.Word;
        e.ObjectIdentifier = ownerIdentifier;
    } else {
        // The name before this one was of type 430 and proves to be the owner: for Foo::bar, Foo
        // is first stored as the entry's name; when bar arrives, Foo becomes the object identifier
        // and bar the name.
        if (e.Qualified) {
            e.ObjectIdentifier = e.EntryName;
            e.EntryName = w.Word;
            // row is one more than the index, so 0 means "not found".
            std::size_t row = Objects.size();
            while (row > 0 && (Objects[row - 1].Icon == kMarked ||
                               Objects[row - 1].ObjectIdentifier != e.ObjectIdentifier))
                --row;
            if (row == 0 && LoadIncludedFiles) {
                std::int32_t index = 0;
                const std::string identifier = e.ObjectIdentifier;
                if (CheckObjectDeclarationInOtherFile(identifier, 0, index))
                    row = index > 0 ? static_cast<std::size_t>(index) + 1 : Objects.size();
            }
            // An owner that is found nowhere is replaced by the file's first object.
            if (row == 0 && !Objects.empty())
                row = 1;
            if (row > 0 && row <= Objects.size())
                CurrentObjectID = Objects[row - 1].ObjectID;
        } else {
            bool enclosed = false;
            // Another entry on the stack means that this one stands inside it; its owner is then
            // the current object and not the file's first.
            for (std::size_t s = Sections.size(); s > 0 && !enclosed; --s) {
                const std::int32_t entry = Sections[s - 1].EntryID;
                enclosed = entry > 0 && entry != CurrentEntryID;
            }
            TEntryTable& entry = Entries.back();
            entry.EntryName = w.Word;
            if (t == kEntryName432 || enclosed) {
                const TObjectTable* owner = currentObjectRow();
                entry.ObjectIdentifier = owner ? owner->ObjectIdentifier : std::string();
            } else if (!Objects.empty()) {
                entry.ObjectIdentifier = Objects.front().ObjectIdentifier;
                CurrentObjectID = Objects.front().ObjectID;
            }
        }
        TEntryTable& entry = Entries.back();
        entry.ObjectID = CurrentObjectID;
        // The words of this statement were made before the owner was known, so they are moved to
        // it now.
        const std::int32_t statement = Words.back().StatementID;
        for (std::size_t k = Words.size(); k > 0 && Words[k - 1].StatementID == statement; --k)
            Words[k - 1].ObjectID = CurrentObjectID;
        // Remembered for the next name word, which then takes the branch for a qualified name.
        entry.Qualified = t == kEntryName430;
    }
    TEntryTable& entry = Entries.back();
    // Comes after the rest, as it replaces whatever name the word gave.
    if (EntryNameFromFileName) {
        entry.EntryName = baseName(FileName);
        entry.ObjectIdentifier =
            Objects.empty() ? std::string() : Objects.back().ObjectIdentifier;
    } else if (t == kEntryNameObject434) {
        const TObjectTable* owner = currentObjectRow();
        entry.EntryName = owner ? owner->ObjectName : std::string();
        entry.ObjectIdentifier = entry.EntryName;
    }
}

// Collects name and type of a declaration in the newest row of Variables, in whichever order they
// arrive. Once both are there, UpdateLatestVariableDefinition writes the type to the declared
// words. A new row starts only when the newest one already has the part that arrives.
void TQZLanguageDefinitionsInterface::updateVariables(std::int32_t wordIndex) {
    TWordTable& w = Words[static_cast<std::size_t>(wordIndex)];
    const std::string word = w.Word;
    auto append = [this, &w]() { Variables.push_back({w.ObjectID, "", "", w.EntryID}); };
    auto complete = [this]() {
        return !Variables.empty() && !Variables.back().Name.empty() &&
               !Variables.back().Type.empty();
    };
    switch (w.WordType) {
    case kObjectNameVariable411:
    case wtVariableDeclaration: {
        // Type 411 has done its part for the object in block 4. As a plain declaration the word is
        // found by later searches for declared variables.
        w.WordType = wtVariableDeclaration;
        if (Variables.empty() || !Variables.back().Name.empty())
            append();
        Variables.back().Name = word;
        // In "int a, b" the second name has no type word of its own and takes the type of the
        // first, unless the language rules this out.
        if (!NoSharedDeclarationType && Variables.size() >= 2 && Variables.back().Type.empty())
            Variables.back().Type = Variables[Variables.size() - 2].Type;
        if (complete())
            UpdateLatestVariableDefinition(wordIndex, false);
        break;
    }
    case kVariableType: {
        if (Variables.empty() || !Variables.back().Type.empty())
            append();
        Variables.back().Type = word;
        // In "a, b: Integer" the names come first, so the type is filled in backwards until a row
        // that already has one.
        for (std::size_t k = Variables.size() - 1; k > 0 && Variables[k - 1].Type.empty(); --k)
            Variables[k - 1].Type = word;
        if (complete())
            UpdateLatestVariableDefinition(wordIndex, false);
        break;
    }
    case kTypeSuffix440:
    case kTypeSuffix442:
    case kTypeSize:
        if (!Variables.empty() && !Variables.back().Type.empty()) {
            std::string& type = Variables.back().Type;
            // A size goes in brackets and a suffix after a blank: CHAR with the size 10 becomes
            // CHAR(10). The declared words already have the shorter type, hence the call with
            // Extend.
            type += w.WordType == kTypeSize ? "(" + word + ")" : " " + word;
            if (complete())
                UpdateLatestVariableDefinition(wordIndex, true);
        }
        break;
    case kConstantType:
        append();
        // The real name follows in a word of type 444. Until then "unknown" makes the row
        // complete, so that AppendRow does not hold off a save because of it.
        Variables.back().Type = "CONSTANT " + word;
        Variables.back().Name = "unknown";
        break;
    case kConstantName:
        if (!Variables.empty())
            Variables.back().Name = word;
        break;
    case kTypeAttribute:
        // An attribute whose text already occurs somewhere in the type is not added a second time.
        if (!Variables.empty() && Variables.back().Type.find(word) == std::string::npos) {
            Variables.back().Type += " " + word;
            UpdateLatestVariableDefinition(wordIndex, false);
        }
        break;
    default:
        break;
    }
}

// Looks for the object in the database, first among the files this one includes, then among those
// that include it. A hit in an included file is copied into Objects with its fields and gives
// true. For one in an including file nothing is copied: with an ObjectID the newest row is only
// marked and the result is false; without one, Index gets the row of that name in Objects, if
// there is one.
bool TQZLanguageDefinitionsInterface::CheckObjectDeclarationInOtherFile(const std::string& Name,
                                                                        std::int32_t ObjectID,
                                                                        std::int32_t& Index) {
    try {
        if (!DataAccess)
            throw platform::Exception("no source database is connected");
        TQZDataAccessInterface& db = *DataAccess;
        const std::int32_t files = db.GetTable("QZFILE");
        const std::int32_t objects = db.GetTable("QZOBJECT2");
        const std::int32_t words = db.GetTable("QZWORD2");
        auto field = [&db](std::int32_t table, const char* name) {
            return db.GetField(table, name);
        };
        // Object names and words are stored upper case.
        const std::string name = platform::quoteSql(platform::upperCase(Name));
        auto objectWhere = [&name](const std::string& fileID) {
            return "QZFileID = " + fileID + " AND QZObjectName = " + name +
                   " AND QZObjectIdentifier = " + name;
        };
        bool found = false;
        for (const std::string& included : IncludedFiles) {
            if (!db.SelectBegin(files, "QZFileName = " + platform::quoteSql(included)))
                continue;
            const std::string fileID =
                std::to_string(db.GetFieldValue(files, field(files, "QZFileID")).toInt32());
            if (!db.SelectBegin(objects, objectWhere(fileID)))
                continue;
            // Without an object of its own the caller gets a new row with the next number;
            // otherwise the newest row is filled in place.
            if (ObjectID <= 0 || Objects.empty()) {
                LastObjectID += kIdentifierStep;
                TObjectTable added;
                added.ObjectID = LastObjectID;
                Objects.push_back(std::move(added));
            } else {
                Objects.back().ObjectID = ObjectID;
            }
            TObjectTable& o = Objects.back();
            o.InPackage = db.GetFieldValue(objects, field(objects, "QZInPackage")).toBool();
            o.ObjectName = text(db.GetFieldValue(objects, field(objects, "QZObjectName")));
            o.ObjectIdentifier =
                text(db.GetFieldValue(objects, field(objects, "QZObjectIdentifier")));
            o.ObjectInherits = text(db.GetFieldValue(objects, field(objects, "QZObjectInherits")));
            o.ObjectType = text(db.GetFieldValue(objects, field(objects, "QZObjectType")));
            o.SubObjectParentName =
                text(db.GetFieldValue(objects, field(objects, "QZSubObjectParentName")));
            o.InheritsParentName =
                text(db.GetFieldValue(objects, field(objects, "QZInheritsParentName")));
            o.ScopeOrNameSpace =
                text(db.GetFieldValue(objects, field(objects, "QZScopeOrNameSpace")));
            // 0 lets saveObjects choose the icon from the type again.
            o.Icon = 0;
            const std::int32_t foundObject =
                db.GetFieldValue(objects, field(objects, "QZObjectID")).toInt32();
            // The queries need the number the object has in the other file, but its fields are
            // kept under the number used here, so that IsVariableDeclaredAs finds them.
            const std::int32_t objectID = o.ObjectID;
            // The object's declared fields.
            if (db.SelectBegin(words, "QZFileID = " + fileID +
                                          " AND QZObjectID = " + std::to_string(foundObject) +
                                          " AND QZEntryID = 0 AND QZWordType = " +
                                          std::to_string(wtVariableDeclaration))) {
                // UpdateLatestVariableDefinition put the type of a declared word into its
                // ObjectIdentifier before it was saved, so these two columns give name and type
                // back. Entry 0 makes them fields of the object.
                do {
                    Variables.push_back(
                        {objectID, text(db.GetFieldValue(words, field(words, "QZWord"))),
                         text(db.GetFieldValue(words, field(words, "QZObjectIdentifier"))), 0});
                } while (db.SelectNext(words));
            }
            // Selected once more by its number, so that the mark goes to exactly the row that was
            // copied.
            db.SelectBegin(objects, objectWhere(fileID) +
                                        " AND QZObjectID = " + std::to_string(foundObject));
            db.SetFieldValue(objects, field(objects, "QZIcon"), platform::Variant(kMarked));
            found = true;
            break;
        }
        // Include words that hold this file's name without its folder show which files include it.
        // They are searched only when no included file had the object.
        if (!found && db.SelectBegin(words, "QZWordType = " + std::to_string(wtIncludeName) +
                                                " AND QZWord = " +
                                                platform::quoteSql(platform::upperCase(
                                                    lastComponent(FileName))))) {
            // Files that include this one.
            std::vector<std::string> including;
            do {
                including.push_back(
                    std::to_string(db.GetFieldValue(words, field(words, "QZFileID")).toInt32()));
            } while (db.SelectNext(words));
            for (const std::string& fileID : including) {
                if (!db.SelectBegin(objects, objectWhere(fileID)))
                    continue;
                if (ObjectID > 0) {
                    if (!Objects.empty())
                        Objects.back().Icon = kMarked;
                } else {
                    for (std::size_t r = Objects.size(); r > 0; --r) {
                        if (platform::upperCase(Objects[r - 1].ObjectIdentifier) ==
                            platform::upperCase(Name)) {
                            Index = static_cast<std::int32_t>(r - 1);
                            found = true;
                            break;
                        }
                    }
                }
                break;
            }
        }
        // The searches moved the position in QZFILE; the row of the file being loaded is selected
        // again for the caller.
        db.SelectBegin(files, "QZFileID = " + std::to_string(FileID));
        return found;
    } catch (...) {
        platform::reraise("TQZLanguageDefinitionsInterface.CheckObjectDeclarationInOtherFile");
    }
}

// Settles what an identifier is once the words after it are known: a qualifier, a use of a
// variable or the target of a call, with the type or object it belongs to in ObjectIdentifier.
// PendingIdentifiers carries the type reached so far along a chain like a.b.c; "?" stands for a
// type that is not known.
void TQZLanguageDefinitionsInterface::CheckIdentifier(std::int32_t WordIndex) {
    try {
        const auto i = static_cast<std::size_t>(WordIndex);
        TWordTable& w = Words.at(i);
        // Has to come first: it sets PendingIdentifierActive for this word, which the branches
        // below rely on.
        CheckPendingIdentifier(WordIndex);
        auto typeAt = [this](std::size_t k, std::ptrdiff_t offset) {
            return wordTypeNear(static_cast<std::int32_t>(k), offset);
        };
        auto qualifiedBefore = [&]() {
            return typeAt(i, -1) == wtQualifier && typeAt(i, -2) != kFirstQualifierKeyword;
        };
        // A cast's type goes to the word after the cast, unless that word
        // qualifies a member: "(T) a.b()" casts what a.b() gives, and a keeps
        // its own type.
        if (typeAt(i, -2) == kPendingStart && typeAt(i, +1) != wtQualifier) {
            const TWordTable& start = Words[i - 2];
            PendingIdentifiers.push_back({start.Word, start.SectionLevel});
            w.ObjectIdentifier = start.Word;
            w.WordType = kQualifiedIdentifier;
        }
        const TWordType t = w.WordType;
        const bool inherited = t == kInherited168 || t == kInherited169;
        if (t == wtVariableIdentifier || inherited) {
            const bool active = PendingIdentifierActive && !PendingIdentifiers.empty();
            w.ObjectIdentifier =
                inherited ? "inherited" : active ? PendingIdentifiers.back().Name : w.Word;
            if (!active || PendingIdentifiers.back().SectionLevel < w.SectionLevel) {
                // A deeper level gets a pending entry of its own. In a.b(c.d).e, where the bracket
                // opens a section, the chain inside it leaves the outer one untouched, which goes
                // on after the bracket.
                if (PendingIdentifiers.empty() ||
                    PendingIdentifiers.back().SectionLevel < w.SectionLevel)
                    PendingIdentifiers.emplace_back();
                TPendingIdentifiers& p = PendingIdentifiers.back();
                p.SectionLevel = w.SectionLevel;
                if (inherited) {
                    p.Name = w.ObjectIdentifier;
                } else {
                    // With x declared as Customer, Customer becomes the pending name and the next
                    // member gets it as its object. An undeclared x stands for itself, or for "?"
                    // where the language marks unknown identifiers.
                    p.Name = IsVariableDeclaredAs(WordIndex);
                    if (!p.Name.empty()) {
                        w.ObjectIdentifier = p.Name;
                    } else {
                        p.Name = UnknownIdentifierMark ? "?" : w.Word;
                        w.ObjectIdentifier = p.Name;
                    }
                }
                w.WordType = kQualifiedIdentifier;
            } else {
                PendingIdentifiers.back().Name = inherited ? w.ObjectIdentifier : "?";
            }
        } else if (t == kCallTarget && w.ObjectIdentifier.empty()) {
            if (!QualifiedCalls) {
                w.ObjectIdentifier = w.Word;
            } else if (PendingIdentifierActive && !PendingIdentifiers.empty()) {
                // In x.Save() the word Save gets the type of x. What Save returns is not known, so
                // a member after it gets "?".
                w.ObjectIdentifier = PendingIdentifiers.back().Name;
                PendingIdentifiers.back().Name = "?";
            } else if (qualifiedBefore()) {
                w.ObjectIdentifier = "?";
            }
        }
        // Only words inside an entry are judged; elsewhere an untyped word stays untyped. A
        // declared variable comes first, then a member of the pending type, then a name that is
        // assigned to, and what is left counts as a call.
        if (w.EntryID > 0 && w.WordType == kNotTyped) {
            if (!IsVariableDeclaredAs(WordIndex).empty()) {
                w.WordType = wtVariableUse;
            } else if (PendingIdentifierActive && !PendingIdentifiers.empty()) {
                w.ObjectIdentifier = PendingIdentifiers.back().Name;
                w.WordType = kCallTarget;
                PendingIdentifiers.back().Name = "?";
            } else if (!IdentifiersAlwaysCalls &&
                       (typeAt(i, 1) == wtAssign || typeAt(i, -1) == kGivesTo)) {
                w.WordType = wtVariableUse;
            } else {
                w.WordType = kCallTarget;
                if (qualifiedBefore())
                    w.ObjectIdentifier = "?";
            }
        }
    } catch (...) {
        platform::reraise("TQZLanguageDefinitionsInterface.CheckIdentifier");
    }
}

// Decides whether the pending name applies to this word. It lives on across qualifiers, untyped
// words, continuation marks and names that directly follow one of these; another word on the same
// level clears it, so that it does not reach into the next expression.
void TQZLanguageDefinitionsInterface::CheckPendingIdentifier(std::int32_t WordIndex) {
    try {
        const auto i = static_cast<std::size_t>(WordIndex);
        const TWordTable& w = Words.at(i);
        PendingIdentifierActive = false;
        if (PendingIdentifiers.empty())
            return;
        // Going back to an outer level drops what was pending in the inner one. One entry is kept
        // even then, so back() below has something to refer to.
        while (PendingIdentifiers.size() > 1 &&
               w.SectionLevel < PendingIdentifiers.back().SectionLevel)
            PendingIdentifiers.pop_back();
        TPendingIdentifiers& p = PendingIdentifiers.back();
        if (p.SectionLevel != w.SectionLevel || p.Name.empty())
            return;
        switch (w.WordType) {
        case wtVariableIdentifier:
        case kCallTarget: {
            // -2 marks a missing word, as in wordTypeNear.
            const TWordType before = i > 0 ? Words[i - 1].WordType : -2;
            if (before == kQualifiedIdentifier || before == wtQualifier ||
                before == kContinuationMark)
                PendingIdentifierActive = true;
            else
                p.Name.clear();
            break;
        }
        case wtQualifier:
        case kInherited168:
        case kInherited169:
        case kNotTyped:
        case kContinuationMark:
            PendingIdentifierActive = true;
            break;
        default:
            p.Name.clear();
            break;
        }
    } catch (...) {
        platform::reraise("TQZLanguageDefinitionsInterface.CheckPendingIdentifier");
    }
}

// Returns the declared type, or an empty text when there is no declaration or its type is still
// missing. The search runs from the newest variable back, so a local one hides a field of the same
// name. The entry is not compared: variables of ended entries have been removed by then.
std::string TQZLanguageDefinitionsInterface::IsVariableDeclaredAs(std::int32_t WordIndex) {
    try {
        const TWordTable& w = Words.at(static_cast<std::size_t>(WordIndex));
        const std::string name = CaseSensitive ? w.Word : platform::upperCase(w.Word);
        for (std::size_t k = Variables.size(); k > 0; --k) {
            const TVariable& v = Variables[k - 1];
            if (v.ObjectID == w.ObjectID &&
                (CaseSensitive ? v.Name : platform::upperCase(v.Name)) == name)
                return v.Type;
        }
        return {};
    } catch (...) {
        platform::reraise("TQZLanguageDefinitionsInterface.IsVariableDeclaredAs");
    }
}

// Walks back from WordIndex and writes the type of the newest variable into the declared words
// that have none. It stops at a word that has a type already, since that belongs to an earlier
// step; with Extend that word gets the new, longer type first.
void TQZLanguageDefinitionsInterface::UpdateLatestVariableDefinition(std::int32_t WordIndex,
                                                                     bool Extend) {
    try {
        if (Variables.empty())
            return;
        const TVariable& v = Variables.back();
        auto addParameterType = [this, &v]() {
            if (Entries.empty())
                return;
            std::string& types = Entries.back().ParameterTypes;
            // The types of an entry's parameters are collected with commas between them: int and
            // then long give "int,long".
            types += types.empty() ? v.Type : "," + v.Type;
        };
        for (std::size_t k = static_cast<std::size_t>(WordIndex) + 1; k > 0; --k) {
            TWordTable& word = Words.at(k - 1);
            // Words of another object or entry cannot belong to this declaration.
            if (word.EntryID != v.EntryID || word.ObjectID != v.ObjectID)
                break;
            const bool inParameters = word.SectionType == kParameterListSection;
            if (word.WordType == wtVariableDeclaration && !word.ObjectIdentifier.empty()) {
                if (Extend) {
                    word.ObjectIdentifier = v.Type;
                    if (inParameters && !Entries.empty()) {
                        std::string& types = Entries.back().ParameterTypes;
                        // What follows the last comma is the type of the newest parameter. When
                        // CHAR has grown to CHAR(10), "INT,CHAR" becomes "INT,CHAR(10)".
                        const std::size_t comma = types.rfind(',');
                        types = (comma == std::string::npos ? "" : types.substr(0, comma + 1)) +
                                v.Type;
                    }
                }
                break;
            }
            if (word.WordType == wtVariableDeclaration) {
                word.ObjectIdentifier = v.Type;
                if (inParameters)
                    addParameterType();
            } else if (word.WordType == kConstantName) {
                word.ObjectIdentifier = v.Type;
                if (inParameters)
                    addParameterType();
                break;
            }
        }
    } catch (...) {
        platform::reraise("TQZLanguageDefinitionsInterface.UpdateLatestVariableDefinition");
    }
}

// Links the word that gives a value with the word that takes it. In "x = y" the assign word starts
// a link with x as the receiver, and y completes it as the source; type 158 starts with the source
// instead. A half link waits at the end of DataFlowLinks, with 0 as the number of its missing
// word, so there is at most one.
void TQZLanguageDefinitionsInterface::CheckDataFlow(std::int32_t WordIndex) {
    try {
        const auto i = static_cast<std::size_t>(WordIndex);
        const TWordTable& w = Words.at(i);
        const bool open = !DataFlowLinks.empty() && (DataFlowLinks.back().WordID == 0 ||
                                                     DataFlowLinks.back().FromWordID == 0);
        // A value flows within one statement: a statement without an end word
        // (COBOL's) ends where the next one starts, and the half link with it.
        const auto sameStatement = [&w](std::int32_t statementID) {
            return statementID == w.StatementID;
        };
        if (open) {
            TDataFlowLink& link = DataFlowLinks.back();
            const TWordType t = w.WordType;
            // The statement is over before the other word came, so the half link is given up.
            if (t == wtStatementEnd) {
                DataFlowLinks.pop_back();
                return;
            }
            if (sameStatement(link.FromWordID != 0 ? link.FromStatementID : link.StatementID)) {
                if (t == wtVariableUse || t == wtHardcodedValue || t == wtConstant ||
                    t == wtStringDelimiter || t == kCallTarget) {
                    if (link.FromWordID == 0) {
                        link.FromStatementID = w.StatementID;
                        link.FromWordID = w.WordID;
                    } else if (t == wtVariableUse) {
                        // Only a variable can take a value, while constants, strings and calls can
                        // also give one.
                        link.StatementID = w.StatementID;
                        link.WordID = w.WordID;
                    }
                }
                return;
            }
            // The half link belongs to an earlier statement. It goes, and the word is still tested
            // below as the start of a new link.
            DataFlowLinks.pop_back();
        }
        TDataFlowLink link;
        if (w.WordType == wtAssign && i > 0 && sameStatement(Words[i - 1].StatementID)) {
            link.StatementID = Words[i - 1].StatementID;
            link.WordID = Words[i - 1].WordID;
        } else if (w.WordType == kGivesTo && i > 0 && sameStatement(Words[i - 1].StatementID)) {
            // A statement that starts with such a word (COBOL's SET) takes
            // nothing from the statement before.
            link.FromStatementID = Words[i - 1].StatementID;
            link.FromWordID = Words[i - 1].WordID;
        } else if (w.WordType == kAssignsNextFromSecond && i + 2 < Words.size() &&
                   sameStatement(Words[i + 1].StatementID) &&
                   sameStatement(Words[i + 2].StatementID)) {
            // Both words come after this one, the receiver first and the source second, so the
            // link is complete at once. They are there because runDelayedChecks waits until three
            // words follow.
            link.StatementID = Words[i + 1].StatementID;
            link.WordID = Words[i + 1].WordID;
            link.FromStatementID = Words[i + 2].StatementID;
            link.FromWordID = Words[i + 2].WordID;
        } else {
            return;
        }
        DataFlowLinks.push_back(link);
    } catch (...) {
        platform::reraise("TQZLanguageDefinitionsInterface.CheckDataFlow");
    }
}

// Fills the gaps in the objects and entries, writes both tables and leaves them empty. When
// objects nest, marked rows keep type and icon as they are, rows joined to a later declaration are
// left out, and an error names the row it came from.
void TQZLanguageDefinitionsInterface::saveObjects(bool nested) {
    TQZDataAccessInterface& db = *DataAccess;
    writeAll(Objects, [&](TObjectTable& o) {
        if (!nested || o.Icon != kMarked) {
            // Without a type of its own an object shows its base: the parent System and the base
            // Form give System.Form, or just Form when objects nest.
            if (o.ObjectType.empty())
                o.ObjectType = !nested && o.InheritsParentName > " "
                                   ? o.InheritsParentName + "." + o.ObjectInherits
                                   : o.ObjectInherits;
        }
        if (o.ObjectIdentifier.empty()) {
            // An object without an identifier is saved under an error text instead of being
            // skipped, so that its entries and words still have an object to belong to.
            o.ObjectIdentifier = kParseError;
            if (o.ObjectName.empty())
                o.ObjectName = kParseError;
        }
        // Only 0 means that no icon was chosen. One set during the scan, such as the 50 of a
        // sub-object or the mark, is kept.
        if ((!nested || o.Icon != kMarked) && !ObjectInheritance && o.Icon == 0) {
            o.Icon = GetObjectIconByType(o.ObjectType);
            if (o.Icon == 0)
                o.Icon = GetObjectIconDefault();
        }
        // Returning counts as written, so writeAll removes the row together with the others.
        if (nested && o.ObjectIdentifier == kDoNotSave)
            return;
        try {
            db.QZOBJECT_Append(FileID, o.ObjectID, LanguageID, o.InPackage, o.ObjectName,
                               o.ObjectIdentifier, o.ObjectInherits, o.ObjectType, o.Icon,
                               o.SubObjectParentName, o.InheritsParentName, o.ScopeOrNameSpace,
                               SystemID, ComputerID, ApplicationID);
        } catch (...) {
            if (!nested)
                throw;
            throw platform::Exception(platform::currentExceptionText() +
                                      " for ObjectID: " + std::to_string(o.ObjectID));
        }
    });
    writeAll(Entries, [&](TEntryTable& e) {
        if (e.EntryName.empty() || e.ObjectIdentifier.empty())
            e.EntryName = kParseError;
        try {
            db.QZENTRY_Append(FileID, e.ObjectID, e.EntryID, LanguageID, e.EntryName,
                              e.ObjectIdentifier, e.EntryResultType, e.Scope, e.ParameterTypes);
        } catch (...) {
            if (!nested)
                throw;
            throw platform::Exception(platform::currentExceptionText() +
                                      " for ObjectID:EntryID: " + std::to_string(e.ObjectID) +
                                      ":" + std::to_string(e.EntryID));
        }
    });
}

// Writes the first count words and removes them. After a failure only those already written go, so
// that none is written twice. On the way the rows that contain calls are marked, which is why the
// words have to be saved before their rows.
void TQZLanguageDefinitionsInterface::saveWords(std::size_t count) {
    TQZDataAccessInterface& db = *DataAccess;
    std::size_t row = 0;
    std::size_t done = 0;
    try {
        for (; done < count; ++done) {
            const TWordTable& w = Words[done];
            db.QZWORD_Append(FileID, w.ObjectID, w.EntryID, w.StatementID, w.WordID,
                             w.LanguageID, w.SectionType, w.SectionLevel, w.Word, w.WordType,
                             w.ObjectIdentifier, w.SequentialRowID, w.SequentialPosID);
            if (w.WordType == kCallTarget || w.WordType == kObjectReference) {
                // Words and rows both stand in statement order, so row only ever moves forward.
                // The mark goes to the first row whose statement is not before that of the word.
                while (row < Rows.size() && Rows[row].StatementID < w.StatementID)
                    ++row;
                if (row < Rows.size())
                    Rows[row].Call = true;
            }
        }
    } catch (...) {
        Words.erase(Words.begin(), Words.begin() + static_cast<std::ptrdiff_t>(done));
        throw;
    }
    Words.erase(Words.begin(), Words.begin() + static_cast<std::ptrdiff_t>(count));
}

// Has to follow saveWords for the same statements, which sets Call in the rows.
void TQZLanguageDefinitionsInterface::saveRows(std::size_t count) {
    TQZDataAccessInterface& db = *DataAccess;
    std::size_t done = 0;
    try {
        for (; done < count; ++done) {
            const TRowTable& r = Rows[done];
            db.QZROW_Append(FileID, r.ObjectID, r.EntryID, r.StatementID, r.LanguageID, r.Row,
                            r.Call, r.SequentialRowID);
        }
    } catch (...) {
        Rows.erase(Rows.begin(), Rows.begin() + static_cast<std::ptrdiff_t>(done));
        throw;
    }
    Rows.erase(Rows.begin(), Rows.begin() + static_cast<std::ptrdiff_t>(count));
}

// Saves at three occasions. With both flags false only older words, their rows and the finished
// links are written. At the end of an object its objects and entries go too, unless objects nest.
// At the end of the file everything is written, packages included. A failure leaves a dump of the
// tables.
void TQZLanguageDefinitionsInterface::SaveToDB(bool FileComplete, bool ObjectsComplete) {
    try {
        if (!DataAccess)
            throw platform::Exception("no source database is connected");
        TQZDataAccessInterface& db = *DataAccess;
        if (FileComplete) {
            // The last words never got three successors, so they are checked now with what there
            // is.
            const std::size_t count = Words.size();
            runDelayedChecks(count >= 4 ? count - 4 : 0, count, true);
        }
        OnBeforeSaveToDB(FileComplete, ObjectsComplete);
        if (FileComplete) {
            try {
                if (Sections.back().EndWordType == wtEndOfFile && !Words.empty() &&
                    Sections.back().Context == Words.back().Context)
                    popSection();
            } catch (...) {
                // The file ends here whatever its sections say.
            }
        }
        // Nested objects wait for the end of the file, since a later declaration can still join an
        // earlier one and change its row.
        if ((FileComplete || ObjectsComplete) && !NestedObjects)
            saveObjects(false);
        if (FileComplete) {
            writeAll(Packages, [&](const TPackageTable& p) {
                db.QZPACKAGE_Append(FileID, -1, p.PackageName, p.PackageType, p.FileName,
                                    p.ObjectIdentifier, p.ObjectFileID, p.ObjectID);
            });
            if (NestedObjects)
                saveObjects(true);
            saveWords(Words.size());
            saveRows(Rows.size());
            ReturnMarker.clear();
            ReturnLanguage.clear();
        } else if (Words.size() > 51) {
            // The newest words may still move into a new object or entry, and the
            // words of a row go together: a row belongs to the item of its first
            // word.
            std::size_t cut = Words.size() - 50;
            // Moves the cut back to the start of a row: if words 95 to 99 share a row and the cut
            // falls on 97, it goes back to 95. When all words up to the cut share one row, it
            // reaches 0 and nothing is written.
            while (cut > 0 && Words[cut - 1].SequentialRowID == Words[cut].SequentialRowID)
                --cut;
            saveWords(cut);
            // At least 50 words are still there, so front() exists. Only rows before its statement
            // are saved; the others can still get their call mark.
            const std::int32_t kept = Words.front().StatementID;
            std::size_t rows = 0;
            while (rows < Rows.size() && Rows[rows].StatementID < kept)
                ++rows;
            saveRows(rows);
        }
        // A link still waiting for its other word is completed by the next words;
        // at the end of the file it never will be.
        std::vector<TDataFlowLink> open;
        if (!DataFlowLinks.empty() &&
            (DataFlowLinks.back().WordID == 0 || DataFlowLinks.back().FromWordID == 0)) {
            if (!FileComplete)
                open.push_back(DataFlowLinks.back());
            // Taken out so that writeAll does not write half a link; it is put back afterwards for
            // the words to come.
            DataFlowLinks.pop_back();
        }
        writeAll(DataFlowLinks, [&](const TDataFlowLink& l) {
            db.QZDATAFLOW_Append(FileID, l.StatementID, l.WordID, FileID, l.FromStatementID,
                                 l.FromWordID);
        });
        DataFlowLinks = std::move(open);
        // A file is committed whole: a commit per intermediate save would rewrite
        // the word indexes' pages hundreds of times per file, and a file broken
        // off half-way (a crash, a kill) leaves nothing for the next load to undo.
        db.Commit(true, !FileComplete);
        db.SelectBegin(db.GetTable("QZFILE"), "QZFileID = " + std::to_string(FileID));
    } catch (...) {
        const std::string message = platform::currentExceptionText();
        DumpAtError(FileComplete, ObjectsComplete);
        throw platform::Exception("TQZLanguageDefinitionsInterface.SaveToDB: " + message);
    }
}

// Writes the tables as text into the program folder and replaces an earlier dump of the same file.
// Rows that were saved before are no longer in the tables, so the dump shows only what had not
// been written. Without either flag its heading says that neither the file nor an object was
// complete.
void TQZLanguageDefinitionsInterface::DumpAtError(bool FileComplete, bool ObjectsComplete) {
    const std::string path = ProgramFolder + "ErrorDump_" + lastComponent(FileName) + "_" +
                             std::to_string(FileID) + ".txt";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw platform::Exception("Cannot create the file \"" + path + "\"");
    auto n = [](std::int32_t value) { return std::to_string(value); };
    out << "Dump for File: " << FileName << "\n";
    if (FileComplete)
        out << "At EOF\n";
    if (ObjectsComplete)
        out << "At ObjectEnd\n";
    if (!FileComplete && !ObjectsComplete)
        out << "At TransactionsLimit\n";
    out << "Language: " << LanguageID << " " << LanguageName << "\n";
    out << "Packages:\n";
    for (const TPackageTable& p : Packages)
        out << FileID << ":" << p.PackageName << ":" << p.PackageType << ":" << p.FileName << ":"
            << p.ObjectIdentifier << ":" << n(p.ObjectFileID) << ":" << n(p.ObjectID) << "\n";
    out << "Objects:\n";
    for (const TObjectTable& o : Objects)
        out << FileID << ":" << n(o.ObjectID) << ":" << o.ObjectName << ":" << o.ObjectIdentifier
            << ":" << o.ObjectInherits << ":" << o.ObjectType << ":" << o.SubObjectParentName
            << ":" << o.InheritsParentName << ":" << o.ScopeOrNameSpace << "\n";
    out << "Entrys:\n";
    for (const TEntryTable& e : Entries)
        out << FileID << ":" << n(e.ObjectID) << ":" << n(e.EntryID) << ":" << e.EntryName << ":"
            << e.ObjectIdentifier << ":" << e.EntryResultType << ":" << e.ParameterTypes << "\n";
    out << "Rows:\n";
    for (const TRowTable& r : Rows)
        out << FileID << ":" << n(r.ObjectID) << ":" << n(r.EntryID) << ":" << n(r.StatementID)
            << ":" << r.Row << ":" << (r.Call ? "-1" : "0") << "\n";
    out << "Words:\n";
    for (const TWordTable& w : Words)
        out << FileID << ":" << n(w.ObjectID) << ":" << n(w.EntryID) << ":" << n(w.StatementID)
            << ":" << n(w.WordID) << ":" << n(w.SectionType) << ":" << n(w.SectionLevel) << ":"
            << n(w.Context) << ":" << w.Word << ":" << n(w.WordType) << ":"
            << w.ObjectIdentifier << "\n";
    // Flushed before the test, so that a full disk is noticed here and not in the close, whose
    // result is ignored.
    out.flush();
    if (!out)
        throw platform::Exception("Cannot write the file \"" + path + "\"");
    out.close(); // a failure of the close is ignored
}

// The sum is signed, so offset -2 at index 1 gives -1 and with it null, not a huge index. The
// pointer holds until Words changes.
TWordTable* TQZLanguageDefinitionsInterface::wordNear(std::int32_t WordIndex,
                                                      std::ptrdiff_t Offset) {
    const std::ptrdiff_t k = static_cast<std::ptrdiff_t>(WordIndex) + Offset;
    return k >= 0 && k < static_cast<std::ptrdiff_t>(Words.size())
               ? &Words[static_cast<std::size_t>(k)]
               : nullptr;
}

// -2 stands for a missing word, so callers can compare types near the ends of the list without a
// test of their own.
TWordType TQZLanguageDefinitionsInterface::wordTypeNear(std::int32_t WordIndex,
                                                        std::ptrdiff_t Offset) {
    const TWordTable* word = wordNear(WordIndex, Offset);
    return word ? word->WordType : TWordType(-2);
}

// Puts the types of qualified names right in contexts 350, 351 and 352. In SCHEMA.TABLE the first
// name has been typed as the table; when the dot is reached, that type moves to the name after it
// and the first becomes a qualifier. The words after WordIndex must already be there.
void TQZLanguageDefinitionsInterface::checkEmbeddedSqlNames(std::int32_t WordIndex) {
    constexpr TWordType kQualifierOfTable = 451;
    constexpr TWordType kQualifierOfUse = 452;
    constexpr TWordType kSelectFrom = 193;
    TWordTable& w = Words.at(static_cast<std::size_t>(WordIndex));
    if (w.Context != 350 && w.Context != 351 && w.Context != 352)
        return;
    auto at = [this, WordIndex](std::ptrdiff_t offset) { return wordNear(WordIndex, offset); };
    auto typeAt = [this, WordIndex](std::ptrdiff_t offset) {
        return wordTypeNear(WordIndex, offset);
    };
    auto isQuote = [](TWordType type) {
        return type == wtStringDelimiter || type == wtAltStringDelimiter;
    };
    if (w.Word == ".") {
        // The dot behind END-EXEC ends the statement and qualifies nothing.
        if (at(-1) && platform::upperCase(at(-1)->Word) == "END-EXEC")
            return;
        // With quoted names the neighbours of the dot are quote words, as in "S"."T", so the names
        // themselves stand two words away on either side.
        const bool quoted = isQuote(typeAt(1));
        TWordTable* qualifier = quoted ? at(-2) : at(-1);
        TWordTable* name = quoted ? at(2) : at(1);
        if (!qualifier || !name)
            return;
        // The comparison relies on the CRUD types being numbered without foreign types between
        // insert and delete.
        if (qualifier->WordType >= wtCrudInsert && qualifier->WordType <= wtCrudDelete) {
            name->WordType = qualifier->WordType;
            qualifier->WordType = kQualifierOfTable;
        } else if (qualifier->WordType == wtVariableUse) {
            name->WordType = wtVariableUse;
            qualifier->WordType = kQualifierOfUse;
        }
    } else if (w.Context == 351 && w.WordType == wtCrudSelect && at(1) && at(1)->Word == ".") {
        // Here the first name is reached before its dot, so the change is made ahead: the name
        // behind the dot becomes the table that is read, and this one its qualifier.
        if (TWordTable* name = at(2)) {
            name->WordType = wtCrudSelect;
            w.WordType = kQualifierOfTable;
        }
    } else if (w.Context == 350 && typeAt(-1) == kSelectFrom) {
        // The bracket takes over the type of the word before it, so the next word is handled as if
        // it followed directly; several brackets pass the type on in turn.
        if (w.Word == "(") {
            w.WordType = kSelectFrom; // the table follows later
        } else if (isQuote(w.WordType)) {
            // The word at hand is the opening quote; the name of the table is the word after it.
            if (TWordTable* name = at(1))
                name->WordType = wtCrudSelect;
        } else {
            w.WordType = wtCrudSelect;
        }
    }
}
