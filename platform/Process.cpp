#include "Process.h"

#include "Exception.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

ProcessResult runAndWait(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options) {
    QProcess process;
    QStringList args;
    for (const std::string& argument : arguments)
        args << QString::fromStdString(argument);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    if (!options.workingFolder.empty())
        process.setWorkingDirectory(QString::fromStdString(options.workingFolder));
    process.start(QString::fromStdString(program), args);
    if (!process.waitForStarted(-1))
        throw Exception("Cannot start \"" + program + "\": " + process.errorString().toStdString());

    ProcessResult result;
    while (!process.waitForFinished(10)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::processEvents();
        if (options.stopRequested && options.stopRequested()) {
            process.kill();
            process.waitForFinished(-1);
            result.stopped = true;
            break;
        }
    }
    result.crashed = !result.stopped && process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    return result;
}

ScriptCheck checkScript(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {false, true, "it does not exist"};
        return {false, false, std::string("it cannot be examined: ") + std::strerror(errno)};
    }
    // Links are refused, not followed, so the file checked is the file that runs.
    if (!S_ISREG(st.st_mode))
        return {false, false, "it is not a regular file"};
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return {false, false, "it belongs to another user"};
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {false, false, "other users may change it"};
    if ((st.st_mode & S_IXUSR) == 0)
        return {false, false, "it is not executable"};
    return {true, false, ""};
}

bool openWithDesktop(const std::string& pathOrAddress) {
    return QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(pathOrAddress)));
}

} // namespace platform
