#pragma once
// The engine as every other part of the system sees it. The main program
// creates the one implementation by the class name "TQZBaseFunctions" and holds
// it only as this class; windows, dialogs and plug-ins call nothing else of it.
// Every operation has a body that does nothing and answers 0, false, null or an
// empty text. The declaration order is the slot order that separately built
// packages rely on: never reorder or insert.

#include <platform/Variant.h>

#include <QObject>

#include <cstdint>
#include <string>

class TQZDataAccessInterface;

class TQZBaseFunctionsInterface : public QObject {
public:
    std::string WindowFontName;      // font of the document windows; empty in the base
    std::int32_t WindowFontSize = 0; // 0 in the base

    // 1. The virtual constructor; the owner is the main form. Reads nothing.
    explicit TQZBaseFunctionsInterface(QObject* Owner);
    ~TQZBaseFunctionsInterface() override;

    // 2. Once per loaded package, with its description; empty names are ignored.
    virtual void RegisterFunctionClass(const std::string& Name);
    // 3. Once, after the registrations; a failure ends the program.
    virtual void InitializeFunctions();
    // 4. Shows Source + ": " + Message as an error, then ends the program.
    virtual void QZError(const std::string& Source, const std::string& Message);
    // 5. Opens a document window or runs a batch job; answers an error text,
    // empty on success. Sender (a TQZItems hand-over list or null) stays the
    // caller's.
    virtual std::string NewWindow(const std::string& Kind, const std::string& FileName,
                                  const std::string& SourceDBName, QObject* Sender,
                                  const std::string& Mode);
    // 6. A document window became active.
    virtual void WindowActivated(QObject* Sender);
    // 7. Click on a Window-menu item (the Sender).
    virtual void ActivateWindow(QObject* Sender);
    // 8.
    virtual void WindowNameChanged(QObject* Sender, const std::string& NewName);
    // 9. Takes effect in every open window at once.
    virtual void WindowFontChanged(const std::string& FontName, std::int32_t FontSize);
    // 10. Forgets the window; after the last one the program ends.
    virtual void WindowClosed(QObject* Sender);
    // 11.
    virtual void TileWindows(QObject* Sender);
    // 12. A command applied to every document window.
    virtual void HandleAllWindows(const std::string& Command);
    // 13. A modal tool dialog by name; an unknown name does nothing.
    virtual void OpenToolWindow(const std::string& Name);
    // 14. FileID and ObjectID may be 0: look-up by name.
    virtual void ShowObjectInformation(const std::string& SourceDBName,
                                       const std::string& ObjectName, std::int32_t FileID,
                                       std::int32_t ObjectID);
    // 15., 16. Typed values of a document file in INI form; unassigned by default.
    virtual platform::Variant ReadDocParameter(const std::string& FileName,
                                               const std::string& Section, const std::string& Key,
                                               std::uint16_t VarType);
    virtual void WriteDocParameter(const std::string& FileName, const std::string& Section,
                                   const std::string& Key, std::uint16_t VarType,
                                   const platform::Variant& Value);
    // 17. The plug-in object of a function class name, null when not known; the
    // engine keeps it.
    virtual QObject* GetFunction(const std::string& Name, const std::string& Param);
    // 18. A connected data-access object for the named (empty: the default)
    // source database. The shared object stays the engine's; with NewConnection
    // the fresh object is the caller's, to delete when done. Fails with
    // "ConnectDB: " + message.
    virtual TQZDataAccessInterface* ConnectDB(const std::string& DBName, bool NewConnection);
    // 19.
    virtual void LoadDB(QObject* Progress, const std::string& DBName, bool Folders, bool RepScripts,
                        const std::string& FromDB, const std::string& Option);
    // 20.
    virtual void DeleteFilesInDB(const std::string& DBName, bool Flag1, bool Flag2,
                                 const std::string& Folder);
    // 21. to 27. Look-ups; they raise nothing (27 answers an error text).
    virtual std::string GetLanguageName(std::int32_t LanguageID);
    // Leaves the three texts unchanged and answers false by default.
    virtual bool GetEditorSettings(std::int32_t LanguageID, std::string& StartCommand,
                                   std::string& EditorName, std::string& FindShortcutKey);
    virtual std::string GetSourceDBName(bool First, bool Next, bool Default);
    virtual std::int32_t GetSourceDBLastLoaded(const std::string& DBName);
    virtual std::int32_t GetSourceDBLastChanged(const std::string& DBName);
    virtual std::string GetSourceDBDescription(const std::string& DBName);
    virtual std::string SetSourceDBDescription(const std::string& DBName, const std::string& Text);
    // 28. Closes every document window and ends the program unless the search
    // bar is shown.
    virtual void ExitApplication();
    // 29. One line to the use log when it is on; never raises.
    virtual void LogUse(const std::string& Time, const std::string& Source,
                        const std::string& Detail);
    // 30. Forwards a macro to the current window; answers its error text.
    virtual std::string DoMakro(const std::string& Name, const std::string& Param1,
                                const std::string& Param2);
};
