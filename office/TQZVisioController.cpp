/*
 * Turns command strings into work on one active diagram document. A request enters through
 * RefreshContent, which makes the renderer on demand, turns away commands that need a document
 * while there is none, and picks New, Open or a track from the command's text. A track goes on to
 * PopulateDiagram, which changes the document's graph, then saves and shows it. Showing renders
 * the graph as SVG for the window, whose undo and export callbacks lead back into this class.
 * Standard exceptions caught on these paths end as messages to the user.
 */
#include "TQZVisioController.h"

#include "DiagramRender.h"
#include "DiagramStyles.h"
#include "DiagramTrack.h"
#include "DiagramWindow.h"

#include <core/TQZBaseFunctionsInterface.h>
#include <core/TQZItems.h>

#include <platform/Clock.h>
#include <platform/DialogService.h>
#include <platform/DosDateTime.h>
#include <platform/Exception.h>
#include <platform/ProgramFolder.h>

#include <chrono>
#include <filesystem>

namespace {

constexpr const char* kNoDocument =
    "Can not find any open document in the diagram window\r"
    "Choose File/New/Diagram in Veltrane or Open a saved Veltrane Document in the diagram window";
// Told when the style file cannot be loaded for a track, before anything is drawn.
constexpr const char* kNoStencil =
    "Can not identify Active Document Stencil in the diagram window\r"
    "Choose File/New/Diagram in Veltrane or Open a saved Veltrane Diagram Document in the "
    "diagram window";

std::string nowText() {
    return platform::formatLocalTime(std::chrono::system_clock::to_time_t(platform::Clock::now()));
}

void tell(const std::string& Text) { platform::dialogs().showMessage(Text); }

} // namespace

TQZVisioController::TQZVisioController(QWidget* Owner, TQZBaseFunctionsInterface* BaseFunctions,
                                       const std::string& FileName,
                                       const std::string& SourceDBName,
                                       const std::string& WindowName)
    : TQZFormInterface(Owner, BaseFunctions, FileName, SourceDBName, WindowName) {
    setObjectName("QZVisioController");
}

// Defaulted here and not in the header, because unique_ptr needs the complete DiagramRenderer to
// delete it and the header only declares that class.
TQZVisioController::~TQZVisioController() = default;

std::string TQZVisioController::styleFile() { return platform::programFile("Veltrane_Template.ini"); }

std::string TQZVisioController::diagramFolder() { return platform::programFile("Diagrams"); }

const office::DiagramDocument* TQZVisioController::activeDocument() const {
    return m_document ? &*m_document : nullptr;
}

void TQZVisioController::RefreshContent(TQZDataAccessInterface* /*DataAccess*/, QObject* Sender,
                                        const std::string& Command) {
    try {
        if (!m_renderer) {
            try {
                // m_renderer is assigned only after construction succeeds, so a failure leaves it
                // null and the next request tries again.
                m_renderer = std::make_unique<office::DiagramRenderer>();
            } catch (const std::exception&) {
                tell("Can not start the diagram window, check your Graphviz installation");
                return;
            }
        }
        // New and Open bring their own document, so only they may run while none is active; an
        // Open without a file name does not count.
        const bool opens = Command == "New" || (Command == "Open" && !FileName.empty());
        if (!m_document && !opens) {
            tell(kNoDocument);
            return;
        }
        // Null for a null Sender and for one that is not a TQZItems; PopulateDiagram then draws
        // nothing.
        const auto* items = dynamic_cast<const TQZItems*>(Sender);
        // The track words may stand anywhere in the command: "DistributionBottomUp" gives TopDown
        // false and Distribution true. EntryInSequence is looked for only with TopDown, and a
        // command that matches no branch changes no document.
        if (Command == "New")
            newDocument();
        else if (Command == "Open")
            openDocument(FileName);
        else if (Command.find("TopDown") != std::string::npos)
            PopulateDiagram(items, true, Command.find("Distribution") != std::string::npos,
                            Command.find("EntryInSequence") != std::string::npos);
        else if (Command.find("BottomUp") != std::string::npos)
            PopulateDiagram(items, false, Command.find("Distribution") != std::string::npos, false);
        // Reached when no exception came out of the branch, so a New that ended in its own message
        // is logged too.
        BaseFunctions->LogUse(nowText(), "VisioController", Command);
    } catch (const std::exception& failure) {
        tell(failure.what());
    }
}

void TQZVisioController::newDocument() {
    try {
        // Loaded only to learn whether the file can be read; the result is dropped. Returning on
        // failure keeps the previous document active.
        office::DiagramStyles::load(styleFile());
    } catch (const std::exception&) {
        tell("Could not open template " + styleFile());
        return;
    }
    m_document = office::DiagramDocument::create(diagramFolder());
    show();
}

void TQZVisioController::openDocument(const std::string& Path) {
    // A document that cannot be read leaves the active one as it was.
    m_document = office::DiagramDocument::open(Path);
    show();
}

// Needs an active document, which RefreshContent checks before calling. The styles are loaded
// afresh for each track, so an edited style file takes effect with the next one.
void TQZVisioController::PopulateDiagram(const TQZItems* Items, bool TopDown, bool Distribution,
                                         bool EntryInSequence) {
    std::optional<office::DiagramStyles> styles;
    try {
        styles = office::DiagramStyles::load(styleFile());
    } catch (const std::exception&) {
        tell(kNoStencil);
        return;
    }
    if (Items == nullptr)
        return;
    std::string failed;
    try {
        office::populateDiagram(m_document->graph, *styles, *Items,
                                {TopDown, Distribution, EntryInSequence});
    } catch (const std::exception& failure) {
        // What was drawn before the failure stays, saved like a whole track.
        failed = failure.what();
    }
    // Saves and shows before telling the failure, so the partial drawing is already in the window
    // when the message appears.
    saveAndShow();
    if (!failed.empty())
        tell(failed);
}

void TQZVisioController::saveAndShow() {
    try {
        m_document->save();
    } catch (const std::exception& failure) {
        // The drawing stays in the window; the file keeps its last version.
        tell("Could not save the diagram " + m_document->path() + ": " + failure.what());
    }
    show();
}

void TQZVisioController::show() {
    // The QPointer turns null if the window is destroyed, so the next call builds a new one and
    // wires its callbacks again.
    if (!m_window) {
        m_window = new office::DiagramWindow(this);
        m_window->onUndo = [this] { UndoTrack(); };
        m_window->onExport = [this](const std::string& Path) { ExportDiagram(Path); };
    }
    m_window->showDiagram(m_document->path(), m_renderer->render(m_document->graph.toDot(), "svg"),
                          m_document->canUndo());
    m_window->show();
    m_window->raise();
}

// Called from the window, outside RefreshContent's try block, so it has to catch for itself. When
// undo() returns false, nothing is redrawn.
void TQZVisioController::UndoTrack() {
    try {
        if (!m_document || !m_document->undo())
            return;
        show();
    } catch (const std::exception& failure) {
        tell(failure.what());
    }
}

void TQZVisioController::ExportDiagram(const std::string& Path) {
    try {
        if (!m_document)
            return;
        m_renderer->exportTo(m_document->graph.toDot(), Path);
        // Nothing opens the exported file, so say where it went.
        tell("Diagram exported to " + std::filesystem::absolute(Path).lexically_normal().string());
    } catch (const std::exception& failure) {
        tell(failure.what());
    }
}
