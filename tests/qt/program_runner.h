#pragma once
// Starts a program of the build with its own environment and makes sure it is
// gone when the test ends.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>

namespace dialvane::testing {

class RunningProgram {
  public:
    // `errorFile`: where its standard error goes, when not forwarded.
    RunningProgram(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, const QString& errorFile = {});
    ~RunningProgram();  // kills it if it still runs

    QProcess& Process() { return process_; }
    int64_t Pid() const { return process_.processId(); }
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    // True once the program has ended, waiting up to `ms` for it; unlike
    // Running() it needs no event loop to notice the end.
    bool Ended(int ms = 20) { return !Running() || process_.waitForFinished(ms) || !Running(); }

  private:
    QProcess process_;
};

// The environment of this test process with XDG_CONFIG_HOME replaced, and
// without the variables that choose a Qt platform or scale.
QProcessEnvironment EnvironmentWithConfigHome(const QString& configHome);

// Polls `done` every 20 ms until it holds or `timeout` passes.
bool WaitFor(const std::function<bool()>& done,
             std::chrono::milliseconds timeout = std::chrono::seconds(15));

}  // namespace dialvane::testing
