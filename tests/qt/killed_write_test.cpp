// A writer killed at random moments while it saves the settings again and
// again: the file must always read back as one whole version, and killed
// saves must not pile temporary files up beside it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "killed_write_versions.h"
#include "qt/qt_files.h"

namespace dialvane {
namespace {

using testing::WholeVersion;

constexpr int Kills = 300;
// Kills land up to this long after the writer has read the file: across
// several saves, and so in every step of one.
constexpr int LongestDelayUs = 12000;

const QString Writer = QStringLiteral(DIALVANE_KILLED_WRITE_CHILD);

// Everything in the folder but the settings file.
QStringList Strays(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("Dialvane.ini"));
    return names;
}

TEST(KilledWrite, SettingsFileIsAlwaysOneWholeVersion) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString() + "/Dialvane.ini";
    QtFiles files;

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, LongestDelayUs);

    int32_t last = 0;  // the version read after the previous kill; 0 before any
    int leftStray = 0;
    for (int kill = 1; kill <= Kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        QProcess writer;
        writer.start(Writer, {QString::fromStdString(path)});
        ASSERT_TRUE(writer.waitForReadyRead(10000)) << writer.errorString().toStdString();
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_EQ(writer.state(), QProcess::Running)
            << "the writer stopped by itself: " << writer.readAllStandardError().toStdString();
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(10000));

        const auto contents = files.ReadFile(path);
        if (!contents) {
            ASSERT_EQ(last, 0) << "the file is gone after version " << last;
            continue;
        }
        const auto version = WholeVersion(*contents);
        ASSERT_TRUE(version) << contents->size() << " bytes that are no whole version, from \""
                             << contents->substr(0, 40) << "\"";
        ASSERT_GE(*version, last) << "an older version came back";
        last = *version;

        // The killed save may leave its own temporary file, but the next
        // save must clear or reuse it: never two.
        const QStringList strays = Strays(dir.path());
        ASSERT_LE(strays.size(), 1) << strays.join(QStringLiteral(", ")).toStdString();
        leftStray += int(strays.size());
    }
    EXPECT_GT(last, 0) << "no save ever finished: the kills came too early";

    // One save that runs to its end leaves the folder with the file alone.
    QProcess writer;
    writer.start(Writer, {QString::fromStdString(path), QStringLiteral("1")});
    ASSERT_TRUE(writer.waitForFinished(10000));
    EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(writer.exitCode(), 0);
    EXPECT_EQ(WholeVersion(files.ReadFile(path).value_or("")), last + 1);
    EXPECT_EQ(Strays(dir.path()), QStringList());

    std::cout << "[          ] " << Kills << " kills, " << last << " versions saved, " << leftStray
              << " kills left a temporary file\n";
}

// The name that a save killed after it was whole may leave behind.
TEST(KilledWrite, NextSaveTakesOverTheTemporaryNameOfAKilledOne) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/Dialvane.ini";
    std::ofstream(path + ".tmp", std::ios::binary) << "left by a killed save";
    QtFiles().SaveFile(path, "0\r\n");
    EXPECT_EQ(QtFiles().ReadFile(path), "0\r\n");
    EXPECT_EQ(Strays(dir.path()), QStringList());
}

TEST(KilledWrite, SaveThroughALinkReplacesTheFileItNamesAndKeepsTheLink) {
    QTemporaryDir dir;
    const std::string real = dir.path().toStdString() + "/real.ini";
    const std::string link = dir.path().toStdString() + "/Dialvane.ini";
    std::ofstream(real, std::ios::binary) << "old\r\n";
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    QtFiles().SaveFile(link, "new\r\n");
    EXPECT_EQ(QFileInfo(QString::fromStdString(link)).symLinkTarget().toStdString(), real);
    EXPECT_EQ(QtFiles().ReadFile(real), "new\r\n");
    EXPECT_EQ(Strays(dir.path()), QStringList{QStringLiteral("real.ini")});
}

}  // namespace
}  // namespace dialvane
