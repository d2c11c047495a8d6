/*
 * Builds a window with an SVG widget inside a scroll area and a menu of two actions. The actions
 * do no work themselves but call onUndo and onExport when these are set, while showDiagram
 * replaces the drawing, the title and the state of the undo action.
 */
#include "DiagramWindow.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QSvgWidget>

namespace office {

DiagramWindow::DiagramWindow(QWidget* Owner) : QMainWindow(Owner, Qt::Window) {
    setObjectName("DiagramWindow");
    setWindowTitle("Veltrane - Diagram");
    resize(900, 700);
    svgDiagram = new QSvgWidget;
    svgDiagram->setObjectName("svgDiagram");
    sbDiagram = new QScrollArea(this);
    sbDiagram->setObjectName("sbDiagram");
    sbDiagram->setBackgroundRole(QPalette::Base);
    sbDiagram->setWidget(svgDiagram);
    setCentralWidget(sbDiagram);

    QMenu* diagram = menuBar()->addMenu("Diagram");
    actUndoTrack = diagram->addAction("Undo Track");
    actUndoTrack->setObjectName("actUndoTrack");
    actExport = diagram->addAction("Export...");
    actExport->setObjectName("actExport");
    connect(actUndoTrack, &QAction::triggered, this, [this] {
        if (onUndo)
            onUndo();
    });
    connect(actExport, &QAction::triggered, this, [this] {
        const QString path = QFileDialog::getSaveFileName(
            this, "Export Diagram", QString(), "SVG (*.svg);;PDF (*.pdf);;PNG (*.png)");
        // A cancelled dialog gives an empty path, and then nothing is exported.
        if (!path.isEmpty() && onExport)
            onExport(path.toStdString());
    });
}

void DiagramWindow::showDiagram(const std::string& Path, const std::string& Svg, bool CanUndo) {
    setWindowTitle("Veltrane - Diagram " + QFileInfo(QString::fromStdString(Path)).fileName());
    svgDiagram->load(QByteArray::fromStdString(Svg));
    // The scroll area does not size its widget by default, so this sets the drawing's own size. It
    // must follow load, since the size comes from the loaded SVG.
    svgDiagram->resize(svgDiagram->renderer()->defaultSize());
    actUndoTrack->setEnabled(CanUndo);
}

} // namespace office
