/*
 * Moves a diagram between memory and its file, with one earlier version kept beside it. create and
 * open give a document its path, which save and undo then work on. save copies the current file
 * aside before replacing it, and undo puts that copy back and uses it up.
 */
#include "DiagramDocument.h"

#include <platform/AtomicFile.h>
#include <platform/Exception.h>

#include <filesystem>
#include <system_error>

namespace office {

namespace {

std::string previousOf(const std::string& Path) { return Path + ".previous"; }

} // namespace

DiagramDocument DiagramDocument::create(const std::string& Folder) {
    std::error_code failed;
    // The error code is tested and not the result, which is also false for a folder that already
    // exists.
    std::filesystem::create_directories(Folder, failed);
    if (failed)
        throw platform::Exception("Cannot make the folder " + Folder + ": " + failed.message());
    DiagramDocument document;
    for (int n = 1;; ++n) {
        const std::string path = Folder + "/Diagram" + std::to_string(n) + ".gv";
        if (!std::filesystem::exists(path)) {
            document.m_path = path;
            break;
        }
    }
    platform::writeFileAtomically(document.m_path, document.graph.toDot());
    return document;
}

DiagramDocument DiagramDocument::open(const std::string& Path) {
    DiagramDocument document;
    try {
        document.graph = DiagramGraph::fromDot(platform::readWholeFile(Path), &document.dropped);
    } catch (const std::exception& failure) {
        throw platform::Exception("The diagram " + Path + " cannot be read: " + failure.what());
    }
    document.m_path = Path;
    return document;
}

void DiagramDocument::save() {
    const std::string text = graph.toDot();
    // The copy has to be made before the write below, or it would hold the new text. Each save
    // replaces the earlier copy, so undo reaches back one save.
    if (std::filesystem::exists(m_path))
        platform::writeFileAtomically(previousOf(m_path), platform::readWholeFile(m_path));
    platform::writeFileAtomically(m_path, text);
}

bool DiagramDocument::canUndo() const { return std::filesystem::exists(previousOf(m_path)); }

bool DiagramDocument::undo() {
    if (!canUndo())
        return false;
    // The old text is parsed before anything is written, so an unreadable copy leaves the file and
    // the graph alone.
    const std::string before = platform::readWholeFile(previousOf(m_path));
    DiagramGraph restored;
    std::vector<std::string> notes;
    try {
        restored = DiagramGraph::fromDot(before, &notes);
    } catch (const std::exception& failure) {
        throw platform::Exception("The previous version " + previousOf(m_path) +
                                  " cannot be read: " + failure.what());
    }
    platform::writeFileAtomically(m_path, before);
    // With the copy gone, canUndo is false until a later save makes another.
    std::filesystem::remove(previousOf(m_path));
    graph = std::move(restored);
    dropped = std::move(notes);
    return true;
}

} // namespace office
