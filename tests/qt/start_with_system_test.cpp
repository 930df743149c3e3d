// Start at login: the autostart entry read back, and bootlace started from
// the program's folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "linux/desktop_entry.h"
#include "linux/env_guard.h"
#include "program_runner.h"
#include "qt_start_with_system.h"

namespace dialvane {
namespace {

using testing::EnvGuard;
using testing::WaitFor;

class StartWithSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        config_.Set(Path("config").toStdString());
        ASSERT_TRUE(QDir(dir_.path()).mkpath("program folder"));
    }
    QString Path(const QString& name) const { return dir_.path() + "/" + name; }
    void Write(const QString& name, const QByteArray& contents,
               QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner) {
        QDir().mkpath(QFileInfo(Path(name)).absolutePath());
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
        f.close();
        f.setPermissions(permissions);
    }
    QString Read(const QString& name) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir_;
    EnvGuard config_{"XDG_CONFIG_HOME"};
    QtStartWithSystem start_{Path("program folder/dialvane").toStdString()};
};

TEST_F(StartWithSystemTest, CaptionAndNoElevation) {
    EXPECT_EQ(start_.MenuCaption(), "Start at login");
    EXPECT_EQ(start_.SystemVersion(), std::nullopt);
}

TEST_F(StartWithSystemTest, RegisteredExactlyWhenTheEntryStartsSomething) {
    EXPECT_FALSE(start_.ReadFromRunKey("dialvane"));
    Write("config/autostart/dialvane.desktop", "[Desktop Entry]\r\nExec=\"/x/dialvane\"\r\n");
    EXPECT_TRUE(start_.ReadFromRunKey("dialvane"));
    EXPECT_FALSE(start_.ReadFromRunKey("other")) << "another title has its own entry";
    Write("config/autostart/dialvane.desktop", "[Desktop Entry]\nExec=x\nHidden=true\n");
    EXPECT_FALSE(start_.ReadFromRunKey("dialvane"));
    Write("config/autostart/dialvane.desktop", "[Desktop Entry]\nExec=\n");
    EXPECT_FALSE(start_.ReadFromRunKey("dialvane"));
    QDir().mkpath(Path("config/autostart/folder.desktop"));
    EXPECT_FALSE(start_.ReadFromRunKey("folder"));
    EXPECT_FALSE(start_.ReadFromRunKey("../autostart/dialvane"));
}

// A FIFO would hold the gauge's start forever and /dev/zero would fill its
// memory: neither is read, and an oversized entry is not either.
TEST_F(StartWithSystemTest, OnlyAPlainEntryOfSensibleSizeIsRead) {
    ASSERT_TRUE(QDir().mkpath(Path("config/autostart")));
    const std::string entry = Path("config/autostart/dialvane.desktop").toStdString();
    ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
    EXPECT_FALSE(start_.ReadFromRunKey("dialvane"));
    ASSERT_EQ(::unlink(entry.c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", entry.c_str()), 0);
    EXPECT_FALSE(start_.ReadFromRunKey("dialvane"));
    ASSERT_EQ(::unlink(entry.c_str()), 0);
    QByteArray large = "[Desktop Entry]\nExec=\"/x/dialvane\"\n";
    large.append(QByteArray(int(MaxAutostartEntrySize), '#'));
    Write("config/autostart/dialvane.desktop", large);
    EXPECT_FALSE(start_.ReadFromRunKey("dialvane"));
}

TEST_F(StartWithSystemTest, LaunchErrorsAsTheShellNumbersThem) {
    EXPECT_EQ(start_.StartSibling("open", "1", "dialvane"), 2) << "no bootlace";
    Write("program folder/bootlace", "#!/bin/sh\n");
    EXPECT_EQ(start_.StartSibling("open", "1", "dialvane"), 5) << "not executable";
    QFile::remove(Path("program folder/bootlace"));
    QDir().mkpath(Path("program folder/bootlace"));
    EXPECT_EQ(start_.StartSibling("open", "1", "dialvane"), 5) << "a folder";
}

TEST_F(StartWithSystemTest, StartsBootlaceWithoutAShellWithTitleAndPath) {
    // A stand-in that writes down its arguments, one per line.
    Write("program folder/bootlace",
          "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n",
          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString args = "program folder/bootlace.args";
    EXPECT_GT(start_.StartSibling("runas", "1", "it's $(id)"), 32);
    ASSERT_TRUE(WaitFor([&] { return Read(args).endsWith("dialvane\n"); }))
        << Read(args).toStdString();
    EXPECT_EQ(Read(args).toStdString(),
              ("1\nit's $(id)\n" + Path("program folder/dialvane") + "\n").toStdString());

    QFile::remove(Path(args));
    EXPECT_GT(start_.StartSibling("open", "0", "dialvane"), 32);
    ASSERT_TRUE(WaitFor([&] { return Read(args).endsWith("dialvane\n"); }));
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
    const QString real = QFileInfo(Path("prefix/lib/dialvane/dialvane")).canonicalFilePath();
    QtStartWithSystem installed(real.toStdString());
    const QString args = "prefix/lib/dialvane/bootlace.args";
    EXPECT_GT(installed.StartSibling("open", "1", "dialvane"), 32);
    ASSERT_TRUE(WaitFor([&] { return Read(args).endsWith("dialvane\n"); }));
    const QString link = QFileInfo(real).absolutePath() + "/../../bin/dialvane";
    EXPECT_EQ(Read(args), "1\ndialvane\n" + QDir::cleanPath(link) + "\n");
}

TEST_F(StartWithSystemTest, WithTheRealBootlaceTheEntryComesAndGoes) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(DIALVANE_BOOTLACE), Path("program folder/bootlace")));
    ASSERT_GT(start_.StartSibling("open", "1", "dialvane"), 32);
    ASSERT_TRUE(WaitFor([&] { return start_.ReadFromRunKey("dialvane"); }));
    EXPECT_TRUE(Read("config/autostart/dialvane.desktop")
                    .contains("\nExec=\"" + Path("program folder/dialvane") + "\"\n"));
    ASSERT_GT(start_.StartSibling("open", "0", "dialvane"), 32);
    EXPECT_TRUE(WaitFor([&] { return !QFile::exists(Path("config/autostart/dialvane.desktop")); }));
}

}  // namespace
}  // namespace dialvane
