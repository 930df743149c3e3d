// Start at login through the XDG autostart entry and bootlace.

#include "qt/qt_start_with_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <memory>
#include <vector>

#include "linux/bootlace_exit.h"
#include "linux/desktop_entry.h"
#include "linux/installed_layout.h"
#include "linux/own_program.h"
#include "linux/path_parts.h"
#include "linux/plain_file.h"
#include "linux/xdg_dirs.h"
#include "qt/child_descriptor_limit.h"

namespace dialvane {
namespace {

// The launch results, numbered as the Windows shell numbers them so that
// the core shows the same messages.
constexpr int32_t FileNotFound = 2;
constexpr int32_t AccessDenied = 5;
constexpr int32_t BadFormat = 11;

}  // namespace

std::string RunningProgramPath() {
    return OwnProgramPath();
}

QtStartWithSystem::QtStartWithSystem(std::string programPath, std::chrono::milliseconds wait)
    : programPath_(std::move(programPath)), wait_(wait) {}

bool QtStartWithSystem::IsRegistered(const std::string& title) {
    const auto path = AutostartEntryPath(title);
    if (!path) return false;
    // An entry that cannot be read (a folder, no permission) starts nothing,
    // and neither does a FIFO, a device or an oversized file under its name,
    // which must not hold up or swamp the gauge's start.
    const auto entry = ReadRegularFile(*path, MaxAutostartEntrySize);
    return entry && AutostartEntryRegisters(*entry);
}

SiblingRun QtStartWithSystem::StartSibling(const std::string&, const std::string& argument,
                                           const std::string& title) {
    using Result = SiblingRun::Result;
    // Paths are bytes: the sibling and its arguments reach it as they are,
    // never through a QString.
    const std::string sibling = FolderOf(programPath_) + "/bootlace";
    struct stat st {};
    if (::stat(sibling.c_str(), &st) != 0) return {Result::NotStarted, FileNotFound};
    if (!S_ISREG(st.st_mode) || ::access(sibling.c_str(), X_OK) != 0) {
        return {Result::NotStarted, AccessDenied};
    }
    std::vector<std::string> arguments{argument, title};
    // An installed gauge is registered by its public link, not its private folder.
    if (argument == "1") arguments.push_back(LaunchPath(programPath_));
    const auto command = std::make_shared<const ExactCommand>(sibling, arguments);

    QProcess bootlace;
    bootlace.setProgram(QFile::decodeName(QByteArray::fromStdString(sibling)));
    QStringList shown;
    for (const auto& a : arguments) shown << QFile::decodeName(QByteArray::fromStdString(a));
    bootlace.setArguments(shown);
    // Where Qt's own start would run the names as decoded above.
    bootlace.setChildProcessModifier([command] { command->Exec(); });
    // Its complaints go where the gauge's own go.
    bootlace.setProcessChannelMode(QProcess::ForwardedChannels);
    bootlace.setStandardInputFile(QProcess::nullDevice());
    const QDeadlineTimer deadline(wait_);
    QEventLoop loop;
    QObject::connect(&bootlace, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&bootlace, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    {
        const StartingDescriptorLimit limit;
        bootlace.start();
    }
    if (bootlace.state() != QProcess::NotRunning) {
        QTimer::singleShot(wait_, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The loop also ends when the gauge is asked to quit meanwhile: the rest
    // of the wait is then spent without events.
    if (bootlace.state() != QProcess::NotRunning &&
        !bootlace.waitForFinished(int(deadline.remainingTime()))) {
        // Stuck (a hung file system): ended, so that it cannot change the
        // entry behind the mark read back next.
        bootlace.kill();
        bootlace.waitForFinished(1000);
        return {Result::Unfinished, 0};
    }
    if (bootlace.error() == QProcess::FailedToStart) return {Result::NotStarted, BadFormat};
    if (bootlace.exitStatus() == QProcess::CrashExit) return {Result::Unfinished, 0};
    return {Result::Ended, bootlace.exitCode()};
}

std::string QtStartWithSystem::SiblingMessage(std::optional<int32_t> exitCode) {
    return BootlaceMessage(exitCode, AutostartFolder().value_or(std::string()));
}

}  // namespace dialvane
