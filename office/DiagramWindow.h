#pragma once
// The diagram window: the active diagram drawn as SVG, with the commands to
// take back the last track and to export the drawing. It shows what it is
// given and asks its controller for everything else; the controller owns it
// (its Qt parent), and it is a top-level window of its own.

#include <QMainWindow>

#include <functional>
#include <string>

class QAction;
class QScrollArea;
class QSvgWidget;

namespace office {

class DiagramWindow : public QMainWindow {
public:
    explicit DiagramWindow(QWidget* Owner);

    QSvgWidget* svgDiagram;
    QScrollArea* sbDiagram;
    QAction* actUndoTrack;
    QAction* actExport;

    std::function<void()> onUndo;
    // Given the path the user chose.
    std::function<void(const std::string&)> onExport;

    // Shows Svg as the drawing of the document at Path.
    void showDiagram(const std::string& Path, const std::string& Svg, bool CanUndo);
};

} // namespace office
