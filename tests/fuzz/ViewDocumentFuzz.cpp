// Fuzz target: each input is a view document (.vnv). It is read; a document
// that reads is built into a view's tree, shown in a tree widget as the view
// shows it, taken back and written again, as opening and saving a view does.

#include "FuzzInput.h"

#include <viewer/TreeMirror.h>
#include <viewer/ViewDocument.h>
#include <viewer/ViewTree.h>

#include <platform/AtomicFile.h>

#include <QIcon>
#include <QTreeWidget>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace {
fuzz::FuzzEnvironment* environment = nullptr; // never destroyed, see FuzzEnvironment
QTreeWidget* widget = nullptr;                // the same
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    environment = new fuzz::FuzzEnvironment(argc, argv);
    widget = new QTreeWidget;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string path = environment->write("Fuzz.vnv", Data, Size);
    viewer::ViewDocument document;
    try {
        document = viewer::readViewDocument(platform::readWholeFile(path));
    } catch (const std::exception&) {
        return 0; // refused with its reason
    }
    viewer::ViewTree tree;
    viewer::buildTree(document, tree);
    const std::vector<QIcon> icons(56);
    const std::vector<QIcon> states(19);
    {
        viewer::TreeMirror mirror(*widget, tree, icons, states);
        mirror.rebuild();
        mirror.showSelection();
        mirror.clear();
    }
    viewer::ViewDocument again = document;
    viewer::takeTree(tree, again);
    try {
        (void)viewer::readViewDocument(viewer::writeViewDocument(again));
    } catch (const std::exception&) {
        // A text the writer refuses (a line end in a value) is told, not written.
    }
    return 0;
}
