#pragma once
// An X server of a test's own (Xvfb), for what only a display shows: keys typed
// into another program, boxes that would wait for a click. Started when made,
// stopped when it goes; where Xvfb is missing no server runs and name() is empty.

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>

#include <string>

namespace testsupport {

// An X server for one test, on a display it picks itself, so tests running
// side by side never share one.
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            return;
        // "-displayfd 1": the server writes the number it took to its output.
        m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
        if (!m_server.waitForStarted(5000))
            return;
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (number.trimmed().isEmpty())
            return;
        m_name = ":" + number.trimmed().toStdString();
    }
    ~VirtualDisplay() {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    // ":N", empty when no server runs.
    const std::string& name() const { return m_name; }

private:
    QProcess m_server;
    std::string m_name;
};

} // namespace testsupport
