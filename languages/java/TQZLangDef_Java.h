#pragma once
// The Java language definition: its identity, option bytes and definition
// tables, which serve Java source, the Java blocks of JSP pages and project
// description files, and the scanning rules the tables cannot say (type
// arguments inside one word, enum constants, class literals, qualified types,
// the Java files of a project). The tables are filled once, in the constructor,
// and never change; the engine owns the one object per language. Its own fields
// belong to the file being scanned and start cleared for every file.

#include <core/TQZLanguageDefinitionsInterface.h>

#include <languages/shared/BraceScanSteps.h>

#include <cstdint>
#include <string>
#include <vector>

class TQZLangDef_Java : public TQZLanguageDefinitionsInterface {
public:
    // Word types of this language's own.
    static constexpr TWordType kBaseTypeName = 99401; // a base-type name after "extends", ":", "."
    static constexpr TWordType kAfterNewMark = 99409; // the word after it is constructed

    TQZLangDef_Java(QObject* Owner, const std::string& ProgramFolder);

    void CheckIdentifier(std::int32_t WordIndex) override;
    void OnBeforeSaveToDB(bool FileComplete, bool ObjectsComplete) override;
    bool IsWordBreak(const std::string& Line, std::int32_t Pos, std::int32_t& BreakLength,
                     TWordType& WordType, std::string& ReplaceChar) override;
    bool GetWordType(const std::string& Word, TWordType& WordType) override;

    // Makes every file with Extension in Folder and below a member of the package of
    // the first package row, the files of a folder before those of its sub-folders;
    // answers Count plus the members added. Symbolic links to folders are not
    // followed, and a folder that cannot be listed adds nothing.
    std::int32_t PopulateQZPackageTable(const std::string& Folder, const std::string& Extension,
                                        std::int32_t Count);

    // Set by "=" and cleared by ";" and a new statement: while it is set "(" opens
    // no method and "{" no property.
    bool InAssignment = false;
    // Set by the word after "new", cleared by ";" and a new statement: the next "("
    // makes the word before it a constructor call.
    bool AfterNew = false;
    // Set at a "<" that opens type arguments: up to the ">" no position breaks.
    bool InTypeArguments = false;
    // Set at the ">" that ends them: the word so formed loses its blanks.
    bool TypeArgumentsClosed = false;

private:
    // Clears the fields above when a new file began since they were last used.
    void startFileIfNew();
    // In GetWordType, before the look-up: the ";" of a package statement ends its
    // passed-over line, and the word after it on the row begins a new statement.
    void endPackageStatement(bool stringWord);
    // In GetWordType, before the look-up: true for a word of an annotation, which
    // becomes a code word of no category (a string word in its arguments stays one).
    bool passOverAnnotation(const std::string& Word, TWordType& WordType, bool stringWord);

    std::uint64_t m_fileNumber = 0; // FileNumber of the file the fields belong to
    // The "<" of the type arguments open while InTypeArguments is set: the ">"
    // that closes the first ends them.
    int m_typeArgumentDepth = 0;
    shared::CheckedWords m_checked; // the words CheckIdentifier has seen in this file
    // The package statement's passed-over line is open; its ";" ends it.
    bool m_inPackageStatement = false;
    // Where in an annotation ("@" name ["(" arguments ")"]) the scan stands: its
    // words are passed over, and what follows on its row is read as code.
    enum class Annotation { None, Name, AfterName, Arguments };
    Annotation m_annotation = Annotation::None;
    int m_annotationDepth = 0; // open parentheses of its arguments
    // In GetWordType, before the look-up: a static initializer's block (or the
    // block of a field's initial value), once opened, takes the section type of
    // a method body, and its variables go after its end.
    void followInitializers(bool stringWord);
    // The brace of a static initializer or of a field's initial value was the
    // newest word.
    bool m_openingInitializer = false;
    // The open static initializers, innermost last.
    struct Initializer {
        std::size_t depth;            // the section count while its block is open
        std::size_t variablesAtOpen;  // the variables declared before it
        std::size_t closedAt;         // the word count after its "}"; 0 while open
        std::size_t variablesAtClose; // the variables declared up to its "}"
    };
    std::vector<Initializer> m_initializers;
    // The statement that a package statement's ";" ended, 0 when none: a word that
    // follows on its row begins the next statement.
    std::int32_t m_endedPackageStatement = 0;
    // In GetWordType, at a "(" in a block: true when it opens the parameters of
    // a method declared there (in the body of an anonymous class).
    bool opensMethodInBlock() const;
    // In GetWordType, at a "{" in an enum body: true when it opens the body of
    // the constant named before it.
    bool opensEnumConstantBody() const;
    // The parentheses open in the parameter list of a method declared in a
    // block, 0 outside one: a parameter there is declared as in a header.
    int m_blockParameterDepth = 0;
    // The object whose enum body is open: before its "{" a name and a brace are
    // the header's last base type and the body's brace, not a constant's body.
    std::int32_t m_enumBodyObject = 0;
    // The parentheses open in the header of the newest "for": the ")" that
    // closes the first ends the header.
    int m_forHeaderDepth = 0;
};
