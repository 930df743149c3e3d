// Start at login: the autostart entry read back, and bootlace started from
// the program's folder.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "linux/bootlace_exit.h"
#include "linux/desktop_entry.h"
#include "linux/env_guard.h"
#include "qt/qt_start_with_system.h"

namespace dialvane {
namespace {

using testing::EnvGuard;

// Checks that login start is read from an autostart entry and switched by running a sibling
// program, bootlace. The fixture gives each test a temporary folder, points XDG_CONFIG_HOME at its
// config subfolder and hands start_ a program path in "program folder", so the entries and scripts
// a test writes are what start_ finds. Several launch tests put a shell script in bootlace's place
// and compare the SiblingRun that comes back. The last two copy in the built bootlace and follow a
// real entry through writing, reading back, removal and failure.
class StartWithSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test's body from running, so no test works on a
        // folder that could not be made.
        ASSERT_TRUE(dir_.isValid());
        config_.Set(Path("config").toStdString());
        // The space in this name goes into the program path, so a path split at blanks would show
        // in the arguments and in the Exec line.
        ASSERT_TRUE(QDir(dir_.path()).mkpath("program folder"));
    }
    QString Path(const QString& name) const { return dir_.path() + "/" + name; }
    // Makes missing parent folders and replaces what the file held. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void Write(const QString& name, const QByteArray& contents,
               QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner) {
        QDir().mkpath(QFileInfo(Path(name)).absolutePath());
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
        // Closed before anything runs it: Linux refuses to execute a file that is still open for
        // writing.
        f.close();
        f.setPermissions(permissions);
    }
    // A missing file and an empty one both read as an empty string; where that matters, a test
    // asks QFile::exists.
    QString Read(const QString& name) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Declared first because start_'s initializer calls Path, which reads dir_, and members are
    // built in the order of their declaration.
    QTemporaryDir dir_;
    EnvGuard config_{"XDG_CONFIG_HOME"};
    QtStartWithSystem start_{Path("program folder/dialvane").toStdString()};
};

TEST_F(StartWithSystemTest, CaptionAndNoElevation) {
    EXPECT_EQ(start_.MenuCaption(), "Start at login");
    EXPECT_EQ(start_.SystemVersion(), std::nullopt);
}

TEST_F(StartWithSystemTest, RegisteredExactlyWhenTheEntryStartsSomething) {
    EXPECT_FALSE(start_.IsRegistered("dialvane"));
    // Windows line ends and a quoted path still make a valid entry.
    Write("config/autostart/dialvane.desktop", "[Desktop Entry]\r\nExec=\"/x/dialvane\"\r\n");
    EXPECT_TRUE(start_.IsRegistered("dialvane"));
    EXPECT_FALSE(start_.IsRegistered("other")) << "another title has its own entry";
    // Hidden=true outweighs the Exec line: the desktop entry standard treats such an entry as
    // deleted.
    Write("config/autostart/dialvane.desktop", "[Desktop Entry]\nExec=x\nHidden=true\n");
    EXPECT_FALSE(start_.IsRegistered("dialvane"));
    Write("config/autostart/dialvane.desktop", "[Desktop Entry]\nExec=\n");
    EXPECT_FALSE(start_.IsRegistered("dialvane"));
    QDir().mkpath(Path("config/autostart/folder.desktop"));
    EXPECT_FALSE(start_.IsRegistered("folder"));
    EXPECT_FALSE(start_.IsRegistered("../autostart/dialvane"));
}

// A FIFO would hold the gauge's start forever and /dev/zero would fill its
// memory: neither is read, and an oversized entry is not either.
TEST_F(StartWithSystemTest, OnlyAPlainEntryOfSensibleSizeIsRead) {
    ASSERT_TRUE(QDir().mkpath(Path("config/autostart")));
    const std::string entry = Path("config/autostart/dialvane.desktop").toStdString();
    ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
    // Opening a FIFO for reading blocks until a writer comes, and none does here, so a reader that
    // opened it plainly would hang the test at this point.
    EXPECT_FALSE(start_.IsRegistered("dialvane"));
    ASSERT_EQ(::unlink(entry.c_str()), 0);
    // The device reports a size of 0, so a limit on the reported size alone would let it through.
    ASSERT_EQ(::symlink("/dev/zero", entry.c_str()), 0);
    EXPECT_FALSE(start_.IsRegistered("dialvane"));
    // Without this the Write below would follow the link into /dev/zero and leave no oversized
    // file to test.
    ASSERT_EQ(::unlink(entry.c_str()), 0);
    QByteArray large = "[Desktop Entry]\nExec=\"/x/dialvane\"\n";
    // The text above is 35 bytes, so the file ends up 35 bytes over the limit. The padding is one
    // long comment line, which leaves size as the only reason to refuse the entry.
    large.append(QByteArray(int(MaxAutostartEntrySize), '#'));
    Write("config/autostart/dialvane.desktop", large);
    EXPECT_FALSE(start_.IsRegistered("dialvane"));
}

using Result = SiblingRun::Result;

// The numbers are Windows' own: 2 for a file not found, 5 for access denied. With NotStarted they
// are launch errors, not exit codes.
TEST_F(StartWithSystemTest, LaunchErrorsAsTheShellNumbersThem) {
    EXPECT_EQ(start_.StartSibling("open", "1", "dialvane"), (SiblingRun{Result::NotStarted, 2}))
        << "no bootlace";
    Write("program folder/bootlace", "#!/bin/sh\n");
    EXPECT_EQ(start_.StartSibling("open", "1", "dialvane"), (SiblingRun{Result::NotStarted, 5}))
        << "not executable";
    // The file goes first, since mkpath cannot make a folder where a file stands.
    QFile::remove(Path("program folder/bootlace"));
    // Folders carry execute bits too, so a check of the permission alone would take this one for a
    // program.
    QDir().mkpath(Path("program folder/bootlace"));
    EXPECT_EQ(start_.StartSibling("open", "1", "dialvane"), (SiblingRun{Result::NotStarted, 5}))
        << "a folder";
}

// The run is over when StartSibling returns: what the stand-in wrote is
// there at once.
TEST_F(StartWithSystemTest, StartsBootlaceWithoutAShellWithTitleAndPath) {
    // A stand-in that writes down its arguments, one per line.
    Write("program folder/bootlace",
          "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n",
          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString args = "program folder/bootlace.args";
    // A shell in between would trip over the apostrophe or run the $(id); passed directly, the
    // title arrives as one unchanged argument.
    EXPECT_EQ(start_.StartSibling("runas", "1", "it's $(id)"), (SiblingRun{Result::Ended, 0}));
    EXPECT_EQ(Read(args).toStdString(),
              ("1\nit's $(id)\n" + Path("program folder/dialvane") + "\n").toStdString());

    // Removed so that the next check cannot read what the first run left behind.
    QFile::remove(Path(args));
    // Switching off passes only the flag and the title; the program's path is needed just for
    // registering.
    EXPECT_EQ(start_.StartSibling("open", "0", "dialvane"), (SiblingRun{Result::Ended, 0}));
    EXPECT_EQ(Read(args).toStdString(), "0\ndialvane\n");
}

TEST_F(StartWithSystemTest, AnInstalledGaugeIsRegisteredByItsPublicLink) {
    // <prefix>/lib/dialvane/dialvane with <prefix>/bin/dialvane linking to it.
    Write("prefix/lib/dialvane/dialvane", "", QFile::ReadOwner | QFile::ExeOwner);
    Write("prefix/lib/dialvane/bootlace",
          "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n",
          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QDir().mkpath(Path("prefix/bin")));
    ASSERT_TRUE(QFile::link("../lib/dialvane/dialvane", Path("prefix/bin/dialvane")));
    // Links in the temporary folder's own path are resolved here, so the expected text below
    // starts from the same real path. The file must exist by now, or the result would be empty.
    const QString real = QFileInfo(Path("prefix/lib/dialvane/dialvane")).canonicalFilePath();
    QtStartWithSystem installed(real.toStdString());
    const QString args = "prefix/lib/dialvane/bootlace.args";
    EXPECT_EQ(installed.StartSibling("open", "1", "dialvane"), (SiblingRun{Result::Ended, 0}));
    // Two folders up from <prefix>/lib/dialvane is <prefix>, so the cleaned path is
    // <prefix>/bin/dialvane.
    const QString link = QFileInfo(real).absolutePath() + "/../../bin/dialvane";
    EXPECT_EQ(Read(args), "1\ndialvane\n" + QDir::cleanPath(link) + "\n");
}

// Whatever bootlace ends with comes back: its exit code, or that it did not
// end (killed by a signal, or still running when the wait is over, when it
// is ended).
TEST_F(StartWithSystemTest, TheSiblingsEndComesBack) {
    struct Case {
        const char* script;
        SiblingRun run;
    } cases[] = {
        {"exit 0", {Result::Ended, 0}},
        {"exit 1", {Result::Ended, 1}},
        {"exit 3", {Result::Ended, 3}},
        {"exit 4", {Result::Ended, 4}},
        {"exit 200", {Result::Ended, 200}},
        {"kill -KILL $$", {Result::Unfinished, 0}},
        {"sleep 0.2; exit 4", {Result::Ended, 4}},
        {"echo $$ > \"$0.pid\"; exec sleep 30", {Result::Unfinished, 0}},
    };
    // Long enough for the script that sleeps 0.2 s, far too short for the one that sleeps 30.
    QtStartWithSystem shortWait(Path("program folder/dialvane").toStdString(),
                                std::chrono::milliseconds(1500));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Write("program folder/bootlace", QByteArray("#!/bin/sh\n") + c.script + "\n",
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(shortWait.StartSibling("open", "1", "dialvane"), c.run);
        // Waiting out the 30 s sleep would break this bound; the 1.5 s wait stays well below it.
        EXPECT_LT(took.elapsed(), 10000);
    }
    // The one that outlived the wait was ended.
    const pid_t late = pid_t(Read("program folder/bootlace.pid").trimmed().toInt());
    // A missing or unreadable number gives 0, and kill would then ask about the test's own process
    // group.
    ASSERT_GT(late, 0);
    // Signal 0 only asks whether the process exists. exec keeps the shell's pid, so this is the
    // sleep itself, and it must be reaped as well, since a zombie still counts as existing.
    EXPECT_NE(::kill(late, 0), 0) << "left running";
}

// The wait runs the event loop: timers tick and windows paint meanwhile.
TEST_F(StartWithSystemTest, EventsGoOnWhileItWaits) {
    Write("program folder/bootlace", "#!/bin/sh\nsleep 0.5\n",
          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    EXPECT_EQ(start_.StartSibling("open", "1", "dialvane"), (SiblingRun{Result::Ended, 0}));
    // Half a second holds about 25 ticks of 20 ms; asking for 5 leaves room for a slow machine.
    EXPECT_GE(ticks, 5);
}

TEST_F(StartWithSystemTest, WithTheRealBootlaceTheEntryComesAndGoes) {
    // QFile::copy takes the permissions along, so the copy can be executed.
    ASSERT_TRUE(QFile::copy(QStringLiteral(DIALVANE_BOOTLACE), Path("program folder/bootlace")));
    ASSERT_EQ(start_.StartSibling("open", "1", "dialvane"), (SiblingRun{Result::Ended, 0}));
    EXPECT_TRUE(start_.IsRegistered("dialvane"));
    EXPECT_TRUE(Read("config/autostart/dialvane.desktop")
                    .contains("\nExec=\"" + Path("program folder/dialvane") + "\"\n"));
    ASSERT_EQ(start_.StartSibling("open", "0", "dialvane"), (SiblingRun{Result::Ended, 0}));
    // Checked apart from IsRegistered, which would also be false for an entry that was kept but
    // marked hidden.
    EXPECT_FALSE(QFile::exists(Path("config/autostart/dialvane.desktop")));
    EXPECT_FALSE(start_.IsRegistered("dialvane"));
}

// What made "Start at login" look done while nothing was written: each now
// comes back as bootlace's exit code, with a message that says why, and the
// entry read back shows nothing registered. Root ignores mode bits, so the
// folder is blocked by what stands in its place.
TEST_F(StartWithSystemTest, WithTheRealBootlaceAFailureComesBackWithItsMessage) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(DIALVANE_BOOTLACE), Path("program folder/bootlace")));
    const QString folder = Path("config/autostart");
    // block puts the obstacle in place, and code is the exit code bootlace must then give for
    // title.
    struct Case {
        const char* name;
        std::function<void()> block;
        const char* title;
        int32_t code;
    } cases[] = {
        {"a file where the folder should be", [&] { Write("config/autostart", "x"); }, "dialvane",
         BootlaceWriteFailed},
        {"a folder named like the entry",
         [&] { QDir().mkpath(Path("config/autostart/dialvane.desktop/inside")); }, "dialvane",
         BootlaceWriteFailed},
        {"an empty title (a program renamed .dv)", [] {}, "", BootlaceBadTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.block();
        EXPECT_EQ(start_.StartSibling("open", "1", c.title), (SiblingRun{Result::Ended, c.code}));
        EXPECT_FALSE(start_.IsRegistered(c.title));
        EXPECT_EQ(start_.SiblingMessage(c.code), BootlaceMessage(c.code, folder.toStdString()));
        // Clears the place for the next case: a file left at config/autostart would keep the
        // second case from making its folders. The void casts give both branches one type.
        QFileInfo(folder).isDir() ? void(QDir(folder).removeRecursively())
                                  : void(QFile::remove(folder));
    }
    EXPECT_NE(start_.SiblingMessage(BootlaceWriteFailed).find(folder.toStdString()),
              std::string::npos);
}

}  // namespace
}  // namespace dialvane
