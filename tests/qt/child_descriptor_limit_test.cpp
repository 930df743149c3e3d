// Programs the gauge starts get the descriptor limit it was started with, not
// the one it raised for itself.

#include "qt/child_descriptor_limit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "linux/env_guard.h"
#include "program_runner.h"
#include "qt/qt_launcher.h"
#include "qt/qt_start_with_system.h"

namespace dialvane {
namespace {

rlim_t SoftLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_cur;
}

// Starts the soft limit lower than it is, as a user's login might, and puts
// it back afterwards.
class SoftLimitGuard {
  public:
    SoftLimitGuard() { getrlimit(RLIMIT_NOFILE, &saved_); }
    ~SoftLimitGuard() { setrlimit(RLIMIT_NOFILE, &saved_); }
    bool Lower() {
        if (saved_.rlim_cur == RLIM_INFINITY || saved_.rlim_cur < 64) return false;
        rlimit lower = saved_;
        lower.rlim_cur = saved_.rlim_cur / 2;
        return setrlimit(RLIMIT_NOFILE, &lower) == 0;
    }
    bool Restore() { return setrlimit(RLIMIT_NOFILE, &saved_) == 0; }

  private:
    rlimit saved_{};
};

TEST(ChildDescriptorLimitTest, StartedProgramsGetTheLimitTheGaugeStartedWith) {
    SoftLimitGuard guard;
    if (!guard.Lower()) GTEST_SKIP() << "no finite soft limit to start lower";
    RememberStartingDescriptorLimit();
    const rlim_t starting = SoftLimit();
    // Raised, as the system reader raises it for its kept /proc files.
    ASSERT_TRUE(guard.Restore());
    const rlim_t raised = SoftLimit();
    ASSERT_GT(raised, starting);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each stand-in writes down the limit it was started with.
    auto writeStandIn = [&](const QString& name) {
        QFile script(dir.filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nulimit -n > \"$0.limit\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    writeStandIn("xfce4-taskmanager");
    writeStandIn("bootlace");
    // Only the stand-ins: a real system monitor installed on this machine
    // would be found first.
    testing::EnvGuard path("PATH");
    path.Set(dir.path().toStdString());

    EventTarget target;
    QtLauncher launcher(target);
    QtStartWithSystem start(dir.filePath("dialvane").toStdString());
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"xfce4-taskmanager", [&] { launcher.ShowTaskManager(); }},
        {"bootlace", [&] { start.StartSibling("open", "0", "dialvane"); }},
    };
    for (const auto& [name, startIt] : cases) {
        startIt();
        QFile written(dir.filePath(QString(name) + ".limit"));
        ASSERT_TRUE(testing::WaitFor([&] { return written.exists() && written.size() > 0; }))
            << name;
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll().trimmed().toULongLong(), starting) << name;
        EXPECT_EQ(SoftLimit(), raised) << name << ": the gauge keeps its own limit";
    }
}

}  // namespace
}  // namespace dialvane
