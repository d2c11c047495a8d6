// The program: the main form runs the whole start; the program ends when the
// main form is released, with the status it reports.

#include "TQZMain.h"

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Veltrane");
    QApplication::setQuitOnLastWindowClosed(false);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    auto* main = new TQZMain(arguments);
    // Released during the start (a failure, a batch job) the form goes once the loop runs.
    QObject::connect(main, &QObject::destroyed, &app, &QCoreApplication::quit);
    int loop = QApplication::exec();
    return TQZMain::finalExitStatus() != 0 ? TQZMain::finalExitStatus() : loop;
}
