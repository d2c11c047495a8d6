/*
 * Holds the window rules as functions of plain values. The only state is the caller's
 * captionLocked flag, which captionAfterResize reads and changes; the File > Open choices are a
 * constant table. The two switcher functions work on the same caption list, one choosing the next
 * name and the other turning a name into a menu position.
 */
#include "WindowRules.h"

#include <platform/DosDateTime.h>
#include <platform/Exception.h>

#include <QtCore/qnamespace.h>

#include <cstdio>

namespace core {

std::string fullCaption(const std::string& windowName, const std::string& sourceDBName) {
    return "Veltrane - " + windowName + " on " + sourceDBName;
}

// Example: 200 x 50 gives the window name and locks; the next resize, whatever its size, returns
// nothing and unlocks; 800 x 600 after that gives the full caption. A size of 250 x 400 shortens
// the caption without locking it.
std::optional<std::string> captionAfterResize(bool& captionLocked, int width, int height,
                                              const std::string& windowName,
                                              const std::string& sourceDBName) {
    if (captionLocked) {
        captionLocked = false;
        return std::nullopt;
    }
    if (width < 300) {
        if (height < 100)
            captionLocked = true;
        return windowName;
    }
    return fullCaption(windowName, sourceDBName);
}

CtrlKeyAction ctrlKeyAction(int key) {
    switch (key) {
    case Qt::Key_A:
        return CtrlKeyAction::SelectAll;
    case Qt::Key_N:
        return CtrlKeyAction::ClearSelection;
    case Qt::Key_C:
        return CtrlKeyAction::Copy;
    case Qt::Key_F:
        return CtrlKeyAction::Find;
    case Qt::Key_Tab:
        return CtrlKeyAction::SwitchWindow;
    case Qt::Key_D:
        return CtrlKeyAction::TogglePossibleCalls;
    default:
        return CtrlKeyAction::None;
    }
}

std::string switcherStep(const std::vector<std::string>& captions, const std::string& caption) {
    if (captions.size() <= kFirstWindowItem)
        return {};
    // Starting at the first window item covers both the wrap and an unknown caption. With "Tile
    // Windows", a separator, "A" and "B", the step from "A" gives "B", and from "B" or "X" gives
    // "A".
    std::size_t next = kFirstWindowItem;
    for (std::size_t i = kFirstWindowItem; i < captions.size(); ++i) {
        if (captions[i] == caption) {
            if (i + 1 < captions.size())
                next = i + 1;
            break;
        }
    }
    return captions[next];
}

std::optional<std::size_t> switcherTarget(const std::vector<std::string>& captions,
                                          const std::string& caption) {
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (captions[i] == caption)
            return i;
    }
    return std::nullopt;
}

namespace {

// Items may share a pattern or folder: Query3 and Report3 differ in folder, WorkList3 and
// BizAnalysis3 in kind. The item name is the key and must stay unique, as the first match wins.
constexpr OpenChoice kOpenChoices[] = {
    {"View3", "Veltrane View files (*.vnv)|*.vnv", "Views", "View", "Open"},
    {"Query3", "Veltrane Query files (*.vnq)|*.vnq", "QueryForStatements", "Query", ""},
    {"Report3", "Veltrane Report files (*.vnq)|*.vnq", "QuerySQLReports", "Query", ""},
    {"WorkList3", "Veltrane WorkList files (*.xlsx)|*.xlsx", "WorkLists-BizAnalysis", "WorkList",
     "Open"},
    {"BizAnalysis3", "Veltrane BizAnalysis files (*.xlsx)|*.xlsx", "WorkLists-BizAnalysis",
     "BizAnalysis", "Open"},
    {"Diagram3", "Veltrane Diagram files (*.gv)|*.gv", "Diagrams", "Diagram", "Open"},
};

} // namespace

// The name must match exactly, case included. The result points into the constant table, so it
// stays valid and is not to be freed.
const OpenChoice* openChoiceOf(std::string_view itemName) {
    for (const OpenChoice& choice : kOpenChoices) {
        if (itemName == choice.item)
            return &choice;
    }
    return nullptr;
}

// Without a "|", find gives npos and the whole filter comes back.
std::string dialogFilterOf(std::string_view filter) {
    return std::string(filter.substr(0, filter.find('|')));
}

std::string fileDateText(std::int32_t packed) {
    platform::DateTimeParts parts = platform::decodeDosDateTime(packed);
    // Decoding alone does not show a bad value, so the parts are packed again: either that throws,
    // or the result differs from the input.
    try {
        // A value that does not pack back to itself names no real moment.
        if (platform::encodeDosDateTime(parts) != packed)
            return {};
    } catch (const platform::Exception&) {
        return {};
    }
    // The usual text takes 19 characters and the ending null; snprintf cuts off anything beyond
    // the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.year, parts.month,
                  parts.day, parts.hour, parts.minute, parts.second);
    return text;
}

} // namespace core
