// Starting the programs of the build from the tests.

#include "program_runner.h"

#include <QCoreApplication>
#include <thread>

namespace dialvane::testing {

RunningProgram::RunningProgram(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& environment, const QString& errorFile) {
    // Forwarded, so that a chatty program never blocks on a full pipe.
    process_.setProcessChannelMode(errorFile.isEmpty() ? QProcess::ForwardedChannels
                                                       : QProcess::ForwardedOutputChannel);
    if (!errorFile.isEmpty()) process_.setStandardErrorFile(errorFile);
    process_.setProcessEnvironment(environment);
    process_.setProgram(program);
    process_.setArguments(arguments);
    process_.start();
    process_.waitForStarted(10000);
}

RunningProgram::~RunningProgram() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QProcessEnvironment EnvironmentWithConfigHome(const QString& configHome) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // At the display's own scale, whatever the test's own runs at.
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    return env;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace dialvane::testing
