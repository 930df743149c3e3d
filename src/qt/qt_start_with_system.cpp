// Start at login through the XDG autostart entry and bootlace.

#include "qt_start_with_system.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "child_descriptor_limit.h"
#include "linux/desktop_entry.h"
#include "linux/installed_layout.h"
#include "linux/plain_file.h"
#include "linux/xdg_dirs.h"

namespace dialvane {
namespace {

// The launch results, numbered as the Windows shell numbers them so that
// the core shows the same messages.
constexpr int32_t FileNotFound = 2;
constexpr int32_t AccessDenied = 5;
constexpr int32_t BadFormat = 11;
constexpr int32_t Started = 33;

}  // namespace

std::string RunningProgramPath() {
    // Qt reads /proc/self/exe; canonical also for a program reached through links.
    const QFileInfo self(QCoreApplication::applicationFilePath());
    const QString canonical = self.canonicalFilePath();
    return (canonical.isEmpty() ? self.absoluteFilePath() : canonical).toStdString();
}

QtStartWithSystem::QtStartWithSystem(std::string programPath)
    : programPath_(std::move(programPath)) {}

bool QtStartWithSystem::ReadFromRunKey(const std::string& title) {
    const auto path = AutostartEntryPath(title);
    if (!path) return false;
    // An entry that cannot be read (a folder, no permission) starts nothing,
    // and neither does a FIFO, a device or an oversized file under its name,
    // which must not hold up or swamp the gauge's start.
    const auto entry = ReadRegularFile(*path, MaxAutostartEntrySize);
    return entry && AutostartEntryRegisters(*entry);
}

int32_t QtStartWithSystem::StartSibling(const std::string&, const std::string& argument,
                                        const std::string& title) {
    const QString program = QString::fromStdString(programPath_);
    const QFileInfo sibling(QFileInfo(program).absolutePath() + QStringLiteral("/bootlace"));
    if (!sibling.exists()) return FileNotFound;
    if (!sibling.isFile() || !sibling.isExecutable()) return AccessDenied;
    QStringList arguments{QString::fromStdString(argument), QString::fromStdString(title)};
    // An installed gauge is registered by its public link, not its private folder.
    if (argument == "1") arguments << QString::fromStdString(LaunchPath(programPath_));
    const StartingDescriptorLimit limit;
    return QProcess::startDetached(sibling.absoluteFilePath(), arguments) ? Started : BadFormat;
}

}  // namespace dialvane
