#pragma once
// Draws the viewer's dependency and distribution tracks as diagrams: New makes
// a fresh document, Open makes a saved one the active document, and a track
// adds its items as shapes and its parent and child pairs as connectors to the
// active document, which is saved after every track (the version before kept
// for one step back) and shown in the diagram window. The engine makes one on
// the first diagram request and keeps it until it is itself destroyed; the
// controller owns its document, its Graphviz context and its window.

#include "DiagramDocument.h"
#include "DiagramWindow.h"

#include <core/TQZFormInterface.h>

#include <QPointer>

#include <memory>
#include <optional>
#include <string>

class TQZItems;

namespace office {
class DiagramRenderer;
}


class TQZVisioController : public TQZFormInterface {
public:
    TQZVisioController(QWidget* Owner, TQZBaseFunctionsInterface* BaseFunctions,
                       const std::string& FileName, const std::string& SourceDBName,
                       const std::string& WindowName);
    ~TQZVisioController() override;

    // Sender is the hand-over list of a track, null for "New" and "Open"; the
    // file that "Open" opens is FileName, which the engine sets. Never throws:
    // every failure ends in a message.
    void RefreshContent(TQZDataAccessInterface* DataAccess, QObject* Sender,
                        const std::string& Command) override;
    void PopulateDiagram(const TQZItems* Items, bool TopDown, bool Distribution,
                         bool EntryInSequence);
    // The diagram window's commands.
    void UndoTrack();
    void ExportDiagram(const std::string& Path);

    // The active document, null before New or Open.
    const office::DiagramDocument* activeDocument() const;
    // The diagram window, null until a document was shown.
    office::DiagramWindow* diagramWindow() const { return m_window; }

    // The style file of the masters, in the program folder.
    static std::string styleFile();
    // Where New puts its documents.
    static std::string diagramFolder();

private:
    void newDocument();
    void openDocument(const std::string& Path);
    void saveAndShow();
    void show();

    std::unique_ptr<office::DiagramRenderer> m_renderer; // made by the first request
    std::optional<office::DiagramDocument> m_document;
    QPointer<office::DiagramWindow> m_window; // a child of this controller
};
