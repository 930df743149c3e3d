// The start-up of the gauge against the scripted platform: data folder,
// settings file, window placement, transparency and timers.

#include <gtest/gtest.h>

#include "fake/fake_platform.h"
#include "gauge/bmp.h"
#include "motion/alpha.h"
#include "shell/app.h"
#include "shell/gauge_controller.h"
#include "shell/guard.h"
#include "shell/settings_file.h"

namespace dialvane {
namespace {

using testing::FakePlatform;
using testing::FakeWindow;

// A controller with its state, over the platform the test prepared.
struct Controlled {
    // The initializer list hands file to state, and both to form, by reference or value before the
    // body runs. This works because members are built in the order they are declared, so file and
    // state already exist when form is constructed.
    explicit Controlled(FakePlatform& p)
        : file(p), state(file), form(p.Parts(), "Dialvane", file, state, {}) {}
    // Keep this order of members: moving form or state above file would pass an unbuilt object to
    // a constructor. Destruction runs the other way, so form goes first.
    SettingsFile file;
    GaugeState state;
    GaugeController form;
};

// These strings are built from each other at static initialization, which runs from top to bottom
// within a file, so the order of the definitions matters.
const std::string kAppData = "C:\\Users\\u\\AppData\\Local";
const std::string kFolder = kAppData + "\\Dialvane";
const std::string kIni = kFolder + "\\Dialvane.ini";
// One value a line, each ended by CR LF: format, transparency step, on-top text, left, top and
// smooth pointing. The comparison with the written file is exact, so a changed line ending fails
// too.
const std::string kDefaults = "0\r\n0\r\n0\r\n0\r\n0\r\nTRUE\r\n";
// A small gauge 150 wide at the default left of 1762 ends at 1912, which is 8 short of the
// screen's 1920 but 28 short of this area's 1940.
const Rect kWideWorkArea{0, 0, 1940, 1040};

// The platform is a member of the fixture while each App or Controlled is a local of a test, so
// the platform outlives the objects that use it.
class Startup : public ::testing::Test {
  protected:
    Startup() {
        // Plain white faces keep these tests independent of the artwork.
        for (int f = 0; f < 2; ++f) {
            // A filled entry in Faces also keeps FaceBitmap from reading the bitmap from disk.
            PixelBuffer face(FaceSize[f].X, FaceSize[f].Y);
            face.Fill({255, 255, 255, 0});
            p.Faces[f] = EncodeBmp24(face);
        }
        // Each reading of the process list takes one snapshot off the queue, so this one serves
        // the start and a later refresh needs another.
        p.Snapshots.push_back({{"System Idle Process", 0, {}, {}, {}}});
        // Wider than the screen, so the default location is not snapped.
        p.WorkArea = kWideWorkArea;
    }
    const FakeWindow& Main() { return p.Windows[MainWindow]; }

    FakePlatform p;
};

TEST_F(Startup, FirstStartMakesTheFolderAndWritesTheDefaults) {
    App app(p.Parts());
    ASSERT_TRUE(app.Start());

    EXPECT_TRUE(p.Dirs.count(kFolder));
    EXPECT_EQ(p.Files[kIni], kDefaults);
    EXPECT_TRUE(p.Messages.empty());
    // The default place leaves 20 pixels beside a picture 138 wide: 1920 - 138 - 20 = 1762. The
    // window itself is wider, at 150.
    EXPECT_EQ(Main().Pos, (Point{1920 - 138 - 20, 20}));
    EXPECT_EQ(Main().Width, 150);
    EXPECT_EQ(Main().Height, 117);
    EXPECT_EQ(Main().Alpha, 255);
    EXPECT_FALSE(Main().Topmost);
    EXPECT_TRUE(p.DialVisible);
    EXPECT_EQ(p.DialCursor, CursorShape::HandPoint);
    EXPECT_TRUE(p.Timers[TimerId::Sampling].Enabled);
    EXPECT_EQ(p.Timers[TimerId::Sampling].Interval, 100u);
    EXPECT_TRUE(p.ProcessListCreated);
    EXPECT_TRUE(p.Timers[TimerId::Refresh].Enabled);
    EXPECT_EQ(p.Timers[TimerId::Refresh].Interval, 1000u);
    EXPECT_FALSE(p.Terminated);
}

// With the folder present and only the file missing, the start still counts as a first one and
// writes the same six defaults.
TEST_F(Startup, MissingFileInAnExistingFolderIsWrittenWithoutAMessage) {
    p.Dirs.insert(kFolder);
    App app(p.Parts());
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(p.Files[kIni], kDefaults);
    EXPECT_TRUE(p.Messages.empty());
}

TEST_F(Startup, NoDataFolderEndsTheProgramWithTheMessage) {
    for (bool queryFails : {false, true}) {
        // A new platform for each pass, so that messages and flags of the first failure cannot
        // satisfy the checks of the second. Only the faces are taken over from the fixture.
        FakePlatform q;
        q.Faces[0] = p.Faces[0];
        q.Faces[1] = p.Faces[1];
        if (queryFails) {
            q.AppData.reset();
        } else {
            q.Uncreatable.insert(kFolder);
        }
        App app(q.Parts());
        EXPECT_FALSE(app.Start());
        ASSERT_EQ(q.Messages.size(), 1u);
        EXPECT_EQ(q.Messages[0].first, "Dialvane");
        EXPECT_EQ(q.Messages[0].second,
                  " Application closes because a datafolder could not be created.");
        EXPECT_TRUE(q.Terminated);
        // From here on the checks show that the start stopped before any lasting effect: no file,
        // no timer, no process list, no tray icon and a window neither drawn nor sized.
        EXPECT_TRUE(q.Files.empty());
        EXPECT_TRUE(q.Timers.empty());
        EXPECT_FALSE(q.ProcessListCreated);
        EXPECT_FALSE(q.Tray.has_value()) << "a tray icon would outlive the ended program";
        EXPECT_EQ(q.Windows[MainWindow].PictureCount, 0);
        EXPECT_EQ(q.Windows[MainWindow].Width, 0);
    }
}

TEST_F(Startup, StoredSettingsPlaceAndShadeTheGauge) {
    p.Dirs.insert(kFolder);
    // The on-top text is "yes" rather than "1" on purpose: it must count as on top and still
    // survive a save unchanged.
    const std::string stored = "1\r\n4\r\nyes\r\n1015\r\n528\r\nFALSE\r\n";
    p.Files[kIni] = stored;
    Controlled gauge(p);
    GaugeController& form = gauge.form;
    ASSERT_TRUE(form.Start());

    // In the large format the window stands 15 left of and 28 above the stored location: 1015 - 15
    // = 1000 and 528 - 28 = 500.
    EXPECT_EQ(Main().Pos, (Point{1000, 500}));
    EXPECT_EQ(Main().Width, 205);
    EXPECT_EQ(Main().Height, 160);
    EXPECT_EQ(Main().Alpha, 51);
    EXPECT_TRUE(Main().Topmost);
    EXPECT_FALSE(gauge.state.Values().SmoothPointing);
    EXPECT_FALSE(gauge.state.AtDefault());
    EXPECT_EQ(gauge.state.Values().OnTopText, "yes");
    // Files was filled directly, which leaves no trace in Writes, so an empty list means that the
    // start itself saved nothing.
    EXPECT_TRUE(p.Writes.empty());
    // Written back as read until a setting is changed.
    gauge.state.Save();
    EXPECT_EQ(p.Files[kIni], stored);
}

TEST_F(Startup, TransparencyStepsGiveTheMainAlpha) {
    const int alphas[] = {255, 204, 153, 102, 51};
    // Each step takes 51 off full opacity, for instance 255 - 3 * 51 = 102 for step 3.
    for (int step = 0; step <= 4; ++step) EXPECT_EQ(MainAlpha(step), alphas[step]);
}

TEST_F(Startup, LocationsSummingToZeroStandForTheDefault) {
    p.Dirs.insert(kFolder);
    // The sum decides, not each coordinate: -300 + 300 = 0 selects the default place, which for
    // the large picture is 1920 - 193 - 20 = 1707.
    p.Files[kIni] = "1\r\n0\r\n0\r\n-300\r\n300\r\nTRUE\r\n";
    Controlled gauge(p);
    GaugeController& form = gauge.form;
    ASSERT_TRUE(form.Start());
    // No offset on the default location, also in the large format.
    EXPECT_EQ(Main().Pos, (Point{1920 - 193 - 20, 20}));
    EXPECT_TRUE(gauge.state.AtDefault());
    // The stored pair is kept as read, although the window stands elsewhere.
    EXPECT_EQ(gauge.state.Values().Location, (Point{-300, 300}));
}

TEST_F(Startup, BrokenFilesStartWithDefaultsAndAreNotRewritten) {
    // An empty file, a short one with format and step out of range, and one with words in place of
    // numbers. All three exist, which separates them from a first start, where defaults are
    // written.
    const char* files[] = {"", "7\r\n9\r\n", "x\r\ny\r\n0\r\na\r\nb\r\n"};
    for (const char* contents : files) {
        FakePlatform q;
        q.Faces[0] = p.Faces[0];
        q.Faces[1] = p.Faces[1];
        q.WorkArea = kWideWorkArea;
        q.Dirs.insert(kFolder);
        q.Files[kIni] = contents;
        Controlled gauge(q);
        GaugeController& form = gauge.form;
        ASSERT_TRUE(form.Start()) << contents;
        EXPECT_EQ(gauge.state.Values().Format, 0);
        EXPECT_EQ(gauge.state.Values().Step, 0);
        EXPECT_EQ(q.Windows[MainWindow].Pos, (Point{1762, 20}));
        EXPECT_TRUE(q.Writes.empty());
        EXPECT_EQ(q.Files[kIni], contents);
        EXPECT_TRUE(q.Timers[TimerId::Sampling].Enabled);
    }
}

TEST_F(Startup, UnreadableFileStartsWithDefaultsAndIsLeftAlone) {
    p.Dirs.insert(kFolder);
    // Format 1 and step 2 would give a large gauge with alpha 153, so format 0 and alpha 255 below
    // prove that these contents were not used.
    p.Files[kIni] = "1\r\n2\r\n0\r\n5\r\n5\r\n";
    p.Unreadable.insert(kIni);
    Controlled gauge(p);
    GaugeController& form = gauge.form;
    ASSERT_TRUE(form.Start());
    EXPECT_EQ(gauge.state.Values().Format, 0);
    EXPECT_EQ(Main().Alpha, 255);
    EXPECT_TRUE(p.Writes.empty());
}

TEST_F(Startup, ReadOnlyFileIsReadAndRefusesTheNextChange) {
    p.Dirs.insert(kFolder);
    const std::string stored = "0\r\n1\r\n0\r\n100\r\n200\r\nTRUE\r\n";
    p.Files[kIni] = stored;
    // Reading still works for such a path; only SaveFile throws.
    p.ReadOnly.insert(kIni);
    Controlled gauge(p);
    GaugeController& form = gauge.form;
    ASSERT_TRUE(form.Start());
    EXPECT_EQ(Main().Pos, (Point{100, 200}));
    EXPECT_EQ(Main().Alpha, 204);

    bool after = false;
    // The save throws out of ItemChosen, so the rest of the lambda is skipped and Guarded turns
    // the error into one message.
    Guarded(p, "Dialvane", [&] {
        form.ItemChosen(5);  // "Always on top"  // a change made in memory, then saved
        after = true;
    });
    EXPECT_FALSE(after);
    ASSERT_EQ(p.Messages.size(), 1u);
    EXPECT_EQ(p.Messages[0].first, "Dialvane");
    EXPECT_EQ(p.Files[kIni], stored);
    // The new value stays in memory after the failed save; only the file keeps the old one.
    EXPECT_EQ(gauge.state.Values().OnTopText, "1");
}

// A refused write of the defaults costs one message but not the start: the gauge is sized and its
// timer runs.
TEST_F(Startup, FirstStartThatCannotWriteStillComesUp) {
    p.Dirs.insert(kFolder);
    p.ReadOnly.insert(kIni);
    App app(p.Parts());
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(p.Messages.size(), 1u);
    EXPECT_TRUE(p.Timers[TimerId::Sampling].Enabled);
    EXPECT_EQ(Main().Width, 150);
}

TEST_F(Startup, TitleAndPathsFollowTheExecutable) {
    struct Case {
        std::string exe, appData;
        char delimiter;
        std::string ini;
    } cases[] = {
        {"GAUGE.EXE", kAppData, '\\', kFolder + "\\Gauge.ini"},
        {"dialvane", "/home/u/.config", '/', "/home/u/.config/Dialvane/dialvane.ini"},
    };
    for (const auto& c : cases) {
        FakePlatform q;
        q.Faces[0] = p.Faces[0];
        q.Faces[1] = p.Faces[1];
        q.ExeName = c.exe;
        q.AppData = c.appData;
        q.Delimiter = c.delimiter;
        App app(q.Parts());
        ASSERT_TRUE(app.Start());
        EXPECT_TRUE(q.Files.count(c.ini)) << c.ini;
        // The running copy is found by the very file the start writes.
        EXPECT_EQ(SettingsPathFor(q, app.Title()), c.ini);
    }
    FakePlatform none;
    none.AppData.reset();
    EXPECT_EQ(SettingsPathFor(none, "Dialvane"), std::nullopt);
}

TEST_F(Startup, TimersReachTheSamplerAndTheProcessList) {
    App app(p.Parts());
    ASSERT_TRUE(app.Start());
    // The start has already filled the list, so the refresh is measured against this count instead
    // of a fixed number.
    const int rowUpdates = p.RowUpdates;
    EXPECT_GE(rowUpdates, 1);
    ASSERT_FALSE(p.Rows.empty());
    EXPECT_EQ(p.Rows[0].Caption, "System Idle Process");

    p.MemoryLoad = 40;
    app.OnTimer(TimerId::Sampling);
    EXPECT_GE(Main().PictureCount, 1);
    EXPECT_EQ(Main().Picture.Width(), 138);

    p.Ticks += 1000;
    // Without this the queue would be empty, and GetProcesses would answer 0 with no processes.
    p.Snapshots.push_back({{"System Idle Process", 0, {}, {}, {}}});
    app.OnTimer(TimerId::Refresh);
    EXPECT_EQ(p.RowUpdates, rowUpdates + 1);
    EXPECT_TRUE(p.Messages.empty());
}

TEST(Guard, ShowsTheErrorUnderTheTitleAndGoesOn) {
    FakePlatform p;
    bool rest = false;
    Guarded(p, "Dialvane", [&] {
        throw IoError("I/O error 5");
        // Reached only if the throw above did not leave the lambda, which is what the flag checks.
        rest = true;
    });
    EXPECT_FALSE(rest);
    ASSERT_EQ(p.Messages.size(), 1u);
    EXPECT_EQ(p.Messages[0], (std::pair<std::string, std::string>{"Dialvane", "I/O error 5"}));
}

}  // namespace
}  // namespace dialvane
