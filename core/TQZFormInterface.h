#pragma once
// The base form of every document window (the view and query windows, and the
// invisible office and diagram controllers): the one main menu, the keys, the
// caption "Veltrane - " + window name + " on " + source database, and the Window
// menu that the engine keeps in step across all windows. The engine drives a
// window only through the virtual operations below, whose declaration order is
// the slot order that separately built packages rely on: never reorder or
// insert. Each has a body that does nothing.
//
// The engine creates a window by the class name "TQZ" + window kind. Every
// window class registers with the one factory signature of the virtual
// constructor (owner, engine, file name, source database name, window name):
//
//     r.add<TQZFormInterface, TQZView, QWidget*, TQZBaseFunctionsInterface*,
//           std::string, std::string, std::string>("TQZView");
//
// A window belongs to its owner, the main form (its Qt parent; a QMainWindow
// stays a top-level window), and borrows the engine.

#include <QIcon>
#include <QMainWindow>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QPrinter;
class TQZBaseFunctionsInterface;
class TQZDataAccessInterface;

class TQZFormInterface : public QMainWindow {
    Q_OBJECT
public:
    QMenuBar* mnuMain;
    QMenu* File1;
    QMenu* New1;
    QAction* View2;
    QAction* Query2;
    QAction* Report2;
    QAction* WorkList2;
    QAction* BizAnalysis2;
    QAction* Diagram2;
    QMenu* Open1;
    QAction* View3;
    QAction* Query3;
    QAction* Report3;
    QAction* WorkList3;
    QAction* BizAnalysis3;
    QAction* Diagram3;
    QAction* Save1;
    QAction* SaveAs1;
    QAction* SourceDB1;
    QAction* PrintSetup1;
    QAction* Print1;
    QAction* Close1;
    QAction* Exit1;
    QMenu* Edit1;
    QAction* Cut1;
    QAction* Copy1;
    QAction* Paste1;
    QAction* SelectAll1;
    QAction* ClearSelection1;
    QAction* Find1;
    QMenu* Tools1;
    QMenu* Settings1;
    QAction* SourceDBs1;
    QAction* Languages1;
    QAction* Editors1;
    QAction* Middleware1;
    QAction* Other1;
    QAction* Load1;
    QAction* Generate1;
    QMenu* Window1;
    QAction* TileWindows1;
    QAction* WN8;
    QMenu* Help1;
    QAction* OmDravik1;
    QAction* Manual1;
    QAction* Lathund1;
    QAction* About1;
    // The pictures the derived windows show: item icons by icon number (56) and
    // the state pictures of the kinds of data use (19), all 16 x 16.
    std::vector<QIcon> imgIcons;
    // The same strip for dialogs that show items but are not document windows.
    static std::vector<QIcon> ItemIcons();
    std::vector<QIcon> imgCRUD;

    bool CaptionLocked = false; // set while the window is sized very small
    std::string WindowName;     // shown in the caption and the Window menu
    std::string SourceDBName;
    TQZBaseFunctionsInterface* BaseFunctions;     // borrowed; the main form owns the engine
    std::string FileName;                         // the window's document; empty for a new one
    TQZDataAccessInterface* DataAccess = nullptr; // set by windows that connect; the engine's
    bool KeyHandled = false;        // OnKeyDown handled the key, so OnKeyPress swallows it
    bool ShowPossibleCalls = false; // toggled by Ctrl+D; the viewer reads it

    // 12. The virtual constructor (see the registration above).
    TQZFormInterface(QWidget* Owner, TQZBaseFunctionsInterface* BaseFunctions,
                     const std::string& FileName, const std::string& SourceDBName,
                     const std::string& WindowName);
    ~TQZFormInterface() override;

    // 1. File > Open by the clicked item: the chosen document opens in a new window.
    virtual void Open1Click(QObject* Sender);
    // 2. to 11.
    virtual void Save1Click(QObject* Sender);
    virtual void SaveAs1Click(QObject* Sender);
    virtual void Print1Click(QObject* Sender);
    virtual void Edit1Click(QObject* Sender); // the windows enable their Edit items here
    virtual void Copy1Click(QObject* Sender);
    virtual void SelectAll1Click(QObject* Sender);
    virtual void ClearSelection1Click(QObject* Sender);
    virtual void Find1Click(QObject* Sender);
    virtual void FindDialog1Find(QObject* Sender);
    virtual void FindDialog1Close(QObject* Sender);
    // 13. The view and query windows connect their DataAccess here.
    virtual void ConnectToDB();
    // 14. DataAccess and Sender may be null; Sender stays the caller's.
    virtual void RefreshContent(TQZDataAccessInterface* DataAccess, QObject* Sender,
                                const std::string& Command);
    // 15.
    virtual void SetFont(const std::string& FontName, std::int32_t FontSize);
    // 16. Answers an error text, empty on success.
    virtual std::string DoMakro(const std::string& Name, const std::string& Param1,
                                const std::string& Param2);

    // The Window menu, as the engine keeps it. An item's click asks the engine's
    // ActivateWindow with the item as sender.
    void AddWindowMenuItem(const std::string& ItemName, const std::string& Caption);
    void DeleteWindowMenuItem(const std::string& ItemName);
    void ChangeWindowMenuItem(const std::string& ItemName, const std::string& Caption);

    // The handlers the derived windows bind to their own controls (bindKeys).
    void OnKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void OnKeyPress(QObject* Sender, QChar& Key);
    // Virtual, after every operation the engine calls, so the slot order above
    // stays: a window that must not become current on activation replaces it.
    virtual void FormActivated(QObject* Sender);
    void FormClose(QObject* Sender);
    void FormCanResize(QObject* Sender, int NewWidth, int NewHeight, bool& Resize);
    void FormDeactivate(QObject* Sender);
    // The menu handlers.
    void SourceDB1Click(QObject* Sender);
    // The chooser's close handler: switches to the chosen database.
    void SourceDB1Close(QObject* Sender);
    void PrintSetup1Click(QObject* Sender);
    void TileWindows1Click(QObject* Sender);
    void OmDravik1Click(QObject* Sender);
    void Manual1Click(QObject* Sender);
    void Lathund1Click(QObject* Sender);

    // The address "About Zorbel" opens.
    static const char* const kMakerAddress;

protected:
    // Routes the key events of a control (or of the form itself) to OnKeyDown
    // and OnKeyPress.
    void bindKeys(QWidget* control);
    // The printer chosen in this window's Print Setup.
    QPrinter& printer();
    // File > Open's dialog for the clicked item; the chosen document goes to the
    // engine's NewWindow, whose answer (an error text, or empty) comes back.
    std::string openChosenDocument(QObject* Sender);
    // Runs a handler body: a failure is shown as a message and goes no further,
    // since no exception may cross into the event loop.
    template <class Body> static void runHandler(Body&& body) {
        try {
            body();
        } catch (...) {
            showFailure(std::current_exception());
        }
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override;
    bool event(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    static void showFailure(std::exception_ptr failure);
    void newWindowClick(QAction* Item, const std::string& Kind, const std::string& Mode);
    void openDocumentInShell(const std::string& PathOrAddress);
    bool isBoundControl(const QWidget* control) const;

    std::unique_ptr<QPrinter> m_printer; // made at the first Print Setup
};
