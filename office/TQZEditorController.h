#pragma once
// Shows one item of a source database in the user's own editor: starts the
// editor configured for the file's language at the item's line and, on an
// X11 display, finds the editor's window by its title, opens its find dialog
// with the configured keys and pastes the item's source line there. The
// engine makes one for each request, calls RefreshContent once and frees it;
// the controller is never shown and keeps nothing between requests.

#include "EditorRules.h"

#include <core/TQZFormInterface.h>

#include <cstdint>
#include <string>

namespace office {
class EditorDesktop;
}

class TQZEditorController : public TQZFormInterface {
public:
    std::string StartCommand; // the editor's start command (the FileName argument)
    office::EditorHandles Handles;

    TQZEditorController(QWidget* Owner, TQZBaseFunctionsInterface* BaseFunctions,
                        const std::string& FileName, const std::string& SourceDBName,
                        const std::string& WindowName);
    // Releases the engine's shared data-access object of the request.
    ~TQZEditorController() override;

    // Sender is the TQZItem; Command the find key sequence.
    void RefreshContent(TQZDataAccessInterface* DataAccess, QObject* Sender,
                        const std::string& Command) override;
    void AssignDBPointers();
    // Waits while the UI thread goes on handling its events, sleeping between them.
    static void Delay(std::uint32_t Milliseconds);

private:
    // False, with a message, when the editor could not be started.
    bool startEditor(const office::EditorTarget& Target);
    void typeIntoEditor(office::EditorDesktop& Desktop, const office::EditorTarget& Target,
                        const std::string& Command);
};
