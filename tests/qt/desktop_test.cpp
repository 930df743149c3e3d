// The real dialvane on a desktop of its own: openbox, a tint2 panel with its
// system tray and the picom compositor, driven with xdotool as a user would.

#include "desktop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>

#include "art/faces.h"
#include "core/reference_drawing.h"
#include "gauge/geometry.h"
#include "gauge/scaled_geometry.h"
#include "linux/read_only_folder.h"
#include "program_runner.h"

namespace dialvane::testing {
namespace {

const QString Program = QStringLiteral(DIALVANE_PROGRAM);

constexpr int SmallWidth = 150, SmallHeight = 117;
constexpr int LargeWidth = 205, LargeHeight = 160;
// Where the gauge starts in these tests: clear of every screen edge.
constexpr int StartX = 400, StartY = 300;

// Small, opaque, at (StartX, StartY), smoothing on.
std::string DefaultSettings() {
    return "0\r\n0\r\n0\r\n" + std::to_string(StartX) + "\r\n" + std::to_string(StartY) +
           "\r\nTRUE\r\n";
}

class DesktopTest : public ::testing::Test {
  protected:
    void SetUp() override { StartDesktop(true); }

    void StartDesktop(bool withPanel) {
        if (const QString missing = Desktop::MissingPrograms(); !missing.isEmpty()) {
            GTEST_SKIP() << "needs " << missing.toStdString() << " (scripts/test installs them)";
        }
        desktop_ = std::make_unique<Desktop>(withPanel);
        ASSERT_TRUE(desktop_->Failure().isEmpty()) << desktop_->Failure().toStdString();
        ASSERT_TRUE(home_.isValid());
    }

    X11Probe& X() { return desktop_->X(); }
    QString SettingsPath() const { return home_.path() + "/Dialvane/dialvane.ini"; }
    QString EntryPath() const { return home_.path() + "/autostart/dialvane.desktop"; }

    // `program` and `arguments`: what starts the gauge (a shell that execs
    // it keeps its process).
    void Start(const std::string& settings = DefaultSettings(), const QString& program = Program,
               const QStringList& arguments = {}) {
        format_ = settings.rfind("1", 0) == 0 ? 1 : 0;
        ASSERT_TRUE(QDir(home_.path()).mkpath("Dialvane"));
        QFile f(SettingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(settings.data(), qint64(settings.size()));
        f.close();
        QProcessEnvironment env = desktop_->Environment(home_.path());
        env.insert(extraEnvironment_);
        program_ = std::make_unique<RunningProgram>(program, arguments, env);
        ASSERT_TRUE(WaitFor([&] { return Gauge() != XCB_NONE; })) << "no gauge appeared";
        // Managed by the window manager: framed and placed, which the program
        // hears of before a click can reach it.
        ASSERT_TRUE(WaitFor([&] {
            return X().Cardinal(Gauge(), "_NET_FRAME_EXTENTS").has_value();
        })) << "the window manager did not take the gauge";
        // The first frame makes the dial solid where it can be clicked.
        ASSERT_TRUE(WaitFor([&] {
            const Point hub = GeometryAt(format_, scale_).img.dials[ProcessorDial].hub;
            return InShape(X().BoundingShape(Gauge()), hub.X, hub.Y);
        }));
    }

    std::vector<xcb_window_t> Mapped() { return X().AllWindowsOf(program_->Pid(), true); }

    // The mapped gauge window (named as the program shows it).
    xcb_window_t Gauge() {
        for (xcb_window_t w : Mapped()) {
            if (X().Name(w) == "Dialvane") return w;
        }
        return XCB_NONE;
    }
    // The mapped shadow windows "SF0" ... "SF6".
    std::vector<xcb_window_t> Shadows() {
        std::vector<xcb_window_t> shadows;
        for (xcb_window_t w : Mapped()) {
            if (X().Name(w).rfind("SF", 0) == 0) shadows.push_back(w);
        }
        return shadows;
    }
    // The open popup menu: a large override-redirect window (a tooltip is small).
    std::optional<XRect> Menu() {
        for (xcb_window_t w : Mapped()) {
            const XRect g = X().Geometry(w);
            if (X().OverrideRedirect(w) && g.height > 150) return g;
        }
        return std::nullopt;
    }
    // The program's icon in the panel's tray.
    xcb_window_t TrayIcon() {
        for (xcb_window_t w : Mapped()) {
            const XRect g = X().Geometry(w);
            // Square and small; the gauge, its shadows and menus are larger.
            if (g.width == g.height && g.width <= 64) return w;
        }
        return XCB_NONE;
    }

    // The screen point of the processor dial's hub, in the format started
    // with: always solid.
    Point Hub() {
        const XRect g = X().Geometry(Gauge());
        const Point hub = GeometryAt(format_, scale_).img.dials[ProcessorDial].hub;
        return {g.x + hub.X, g.y + hub.Y};
    }
    bool MoveTo(Point p) {
        // No --sync: it would wait forever for a pointer already there.
        // "--": a coordinate left of or above the screen is no option.
        return desktop_->Xdotool({"mousemove", "--", QString::number(p.X), QString::number(p.Y)});
    }
    bool Click(Point p, int button) {
        return MoveTo(p) && desktop_->Xdotool({"click", QString::number(button)});
    }
    bool Keys(const QStringList& keys) {
        return desktop_->Xdotool(QStringList{"key", "--delay", "80"} + keys);
    }
    // Opens the menu with a right click on the dial; true when it shows.
    bool OpenMenu() {
        return Click(Hub(), 3) && WaitFor([&] { return Menu().has_value(); });
    }
    // The keys that choose top-level entry `item` (no disabled entry above it)
    // and, when given, its sub-item in an open menu.
    static QStringList MenuKeys(int item, int subItem) {
        QStringList keys;
        for (int i = 0; i <= item; ++i) keys << "Down";
        if (subItem >= 0) {
            keys << "Right";
            for (int i = 0; i < subItem; ++i) keys << "Down";
        }
        return keys << "Return";
    }
    // Chooses with the keyboard from the menu of a right click on the dial.
    bool Choose(int item, int subItem = -1) { return OpenMenu() && Keys(MenuKeys(item, subItem)); }
    // The same from the menu that a left click on the tray icon opens at `at`.
    bool ChooseFromTray(Point at, int item, int subItem = -1) {
        return Click(at, 1) && WaitFor([&] { return Menu().has_value(); }) &&
               Keys(MenuKeys(item, subItem));
    }
    QStringList SettingsLines() {
        QFile f(SettingsPath());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll()).split("\r\n");
    }
    // Drags the dial with the left button so that the pointer moves by `by`,
    // waiting for the gauge to follow before the release.
    void Drag(Point by, Point expectedTopLeft) {
        const Point from = Hub();
        ASSERT_TRUE(MoveTo(from));
        ASSERT_TRUE(desktop_->Xdotool({"mousedown", "1"}));
        for (int step = 1; step <= 4; ++step) {
            ASSERT_TRUE(MoveTo({from.X + by.X * step / 4, from.Y + by.Y * step / 4}));
        }
        const bool arrived = WaitFor([&] {
            const XRect g = X().Geometry(Gauge());
            return g.x == expectedTopLeft.X && g.y == expectedTopLeft.Y;
        });
        ASSERT_TRUE(desktop_->Xdotool({"mouseup", "1"}));
        const XRect g = X().Geometry(Gauge());
        ASSERT_TRUE(arrived) << "gauge at " << g.x << "," << g.y << ", expected "
                             << expectedTopLeft.X << "," << expectedTopLeft.Y;
    }
    // The first top-level window titled exactly `title`, as xdotool finds it.
    xcb_window_t WindowNamed(const QString& title) {
        QProcess search;
        search.setProcessEnvironment(desktop_->Environment(home_.path()));
        search.start("xdotool", {"search", "--name", "^" + title + "$"});
        if (!search.waitForFinished(5000)) return XCB_NONE;
        const QStringList ids =
            QString::fromLatin1(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        return ids.isEmpty() ? XCB_NONE : xcb_window_t(ids.first().toUInt());
    }
    bool GaugeAboveShadows() {
        const int gauge = X().StackPosition(Gauge());
        const auto shadows = Shadows();
        return gauge >= 0 && std::all_of(shadows.begin(), shadows.end(), [&](xcb_window_t w) {
                   return X().StackPosition(w) < gauge;
               });
    }
    bool HasState(xcb_window_t window, const std::string& state) {
        const auto states = X().NetWmState(window);
        return std::find(states.begin(), states.end(), state) != states.end();
    }
    // A message box of the gauge: titled as the program is named ("dialvane"
    // here, as the tray icon is) and modal.
    xcb_window_t MessageBox() {
        for (xcb_window_t w : Mapped()) {
            if (X().Name(w) == "dialvane" && HasState(w, "_NET_WM_STATE_MODAL")) return w;
        }
        return XCB_NONE;
    }
    // The gauge and its mapped shadows, each taken by the window manager
    // (which sets _NET_WM_DESKTOP on a window it manages and erases it when
    // the window is withdrawn), all with the states that keep a window off
    // the task bar and the pager; `shadows` of them. A window without them
    // is named in `missing`.
    bool OffTheTaskBar(std::size_t shadows, std::string& missing) {
        const std::vector<xcb_window_t> rings = Shadows();
        if (rings.size() != shadows || Gauge() == XCB_NONE) {
            missing = std::to_string(rings.size()) + " shadows mapped";
            return false;
        }
        std::vector<xcb_window_t> windows{Gauge()};
        windows.insert(windows.end(), rings.begin(), rings.end());
        missing.clear();
        for (xcb_window_t w : windows) {
            if (!X().Cardinal(w, "_NET_WM_DESKTOP")) {
                missing += X().Name(w) + " not managed; ";
                continue;
            }
            for (const char* state : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
                if (!HasState(w, state)) missing += X().Name(w) + " lacks " + state + "; ";
            }
        }
        return missing.empty();
    }
    bool ShadowsAt(int count, int x, int y) {
        const auto shadows = Shadows();
        return int(shadows.size()) == count &&
               std::all_of(shadows.begin(), shadows.end(), [&](xcb_window_t w) {
                   const XRect g = X().Geometry(w);
                   return g.x == x && g.y == y;
               });
    }

    // The loads whose needles, drawn by the plain derivation at `scale` over
    // the face of `format`, come nearest to the gauge's pixels, and how many
    // of its solid pixels outside the figures' cells still differ (-1: no
    // picture). The derivation's numbers are worked out from the 100 % table
    // by the rule: a centre c goes to floor((c + 0.5) s), a length v to
    // floor(v s + 0.5); a needle's width counts lines and stays.
    struct ShownNeedles {
        int cpu = 50, mem = 50;
        int differing = -1;
    };
    ShownNeedles MatchNeedles(int format, double s) {
        const auto centre = [s](int v) { return int(std::floor((v + 0.5) * s)); };
        const auto length = [s](int v) { return int(std::floor(v * s + 0.5)); };
        const FormatGeometry& g = FormatGeometries[std::size_t(format)];
        const PixelBuffer face = DrawFace(format, s);
        const int width = face.Width(), height = face.Height();
        const std::vector<uint32_t> pixels = X().Pixels(Gauge(), width, height);
        const std::vector<XRect> shape = X().BoundingShape(Gauge());
        ShownNeedles shown;
        if (pixels.size() != std::size_t(width) * std::size_t(height)) return shown;
        // Cells 30 wide and a font size plus 4 high at the text corners.
        const int cellWidth = length(30), cellHeight = length(g.FontSize + 4);
        const auto inCell = [&](int x, int y) {
            for (const Point corner : {g.dials[ProcessorDial].text, g.dials[MemoryDial].text}) {
                const int left = length(corner.X), top = length(corner.Y);
                if (x >= left && y >= top && x < left + cellWidth && y < top + cellHeight) {
                    return true;
                }
            }
            return false;
        };
        std::vector<std::size_t> compared;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (InShape(shape, x, y) && !inCell(x, y)) {
                    compared.push_back(std::size_t(y) * std::size_t(width) + std::size_t(x));
                }
            }
        }
        const auto differing = [&](int cpu, int mem) {
            PixelBuffer want = face;
            reference::Needle(
                want, width, height,
                {centre(g.dials[ProcessorDial].hub.X), centre(g.dials[ProcessorDial].hub.Y),
                 length(g.dials[ProcessorDial].needleLength), g.dials[ProcessorDial].needleWidth,
                 length(16), length(20)},
                cpu, reference::ProcessorAngle(cpu, format));
            reference::Needle(want, width, height,
                              {centre(g.dials[MemoryDial].hub.X), centre(g.dials[MemoryDial].hub.Y),
                               length(g.dials[MemoryDial].needleLength),
                               g.dials[MemoryDial].needleWidth, length(12), length(18)},
                              mem, reference::MemoryAngle(mem, format));
            int count = 0;
            for (const std::size_t i : compared) {
                const Pixel w = want[int(i / std::size_t(width))][int(i % std::size_t(width))];
                count += pixels[i] != (uint32_t(w.R) << 16 | uint32_t(w.G) << 8 | w.B);
            }
            return count;
        };
        // One load at a time with the other held, twice: the two needles
        // stand apart, so each settles on its own.
        for (int pass = 0; pass < 2; ++pass) {
            for (int* load : {&shown.cpu, &shown.mem}) {
                int fewest = -1, best = *load;
                for (int v = 0; v <= 100; ++v) {
                    *load = v;
                    const int n = differing(shown.cpu, shown.mem);
                    if (fewest < 0 || n < fewest) {
                        fewest = n;
                        best = v;
                    }
                }
                *load = best;
            }
        }
        shown.differing = differing(shown.cpu, shown.mem);
        return shown;
    }
    // The gauge's needles are the derivation's at `scale`, for some loads.
    void ExpectNeedlesAtScale(int format, double scale) {
        ShownNeedles shown;
        const bool matched = WaitFor([&] {
            shown = MatchNeedles(format, scale);
            return shown.differing == 0;
        });
        EXPECT_TRUE(matched) << shown.differing << " pixels differ at best, for loads " << shown.cpu
                             << " and " << shown.mem;
    }
    // Started at `scale` (as the desktop or the environment announces it):
    // the small gauge is `small` in device pixels, the large one `large`
    // once chosen, and each one's needles are drawn at the scale.
    void ExpectGaugeAtScale(double scale, Point small, Point large) {
        scale_ = scale;
        // Smoothing off: the needles stand on whole loads.
        Start("0\r\n0\r\n0\r\n" + std::to_string(StartX) + "\r\n" + std::to_string(StartY) +
              "\r\nFALSE\r\n");
        XRect g = X().Geometry(Gauge());
        EXPECT_EQ(g.width, small.X);
        EXPECT_EQ(g.height, small.Y);
        ExpectNeedlesAtScale(0, scale);

        ASSERT_TRUE(Choose(1, 1));  // Format > Large
        EXPECT_TRUE(WaitFor([&] {
            g = X().Geometry(Gauge());
            return g.width == large.X && g.height == large.Y;
        })) << g.width
            << " x " << g.height;
        ExpectNeedlesAtScale(1, scale);
    }

    std::unique_ptr<Desktop> desktop_;
    QTemporaryDir home_;
    std::unique_ptr<RunningProgram> program_;
    int format_ = 0;  // of the settings the program started with
    // For the display scale: what the program is started with, and the
    // scale that makes, for finding the hub.
    QProcessEnvironment extraEnvironment_;
    double scale_ = 1;
};

TEST_F(DesktopTest, TrayIconOpensTheMenuAndHidesAndShowsTheGauge) {
    ASSERT_TRUE(desktop_->StartCompositor());
    Start();
    xcb_window_t icon = XCB_NONE;
    ASSERT_TRUE(WaitFor([&] { return (icon = TrayIcon()) != XCB_NONE; })) << "no tray icon";
    const XRect at = X().Geometry(icon);
    const Point middle{at.x + at.width / 2, at.y + at.height / 2};
    ASSERT_TRUE(WaitFor([&] { return Shadows().size() == 3; }));

    // Left click: the menu at the pointer.
    ASSERT_TRUE(Click(middle, 1));
    ASSERT_TRUE(WaitFor([&] { return Menu().has_value(); })) << "no menu";
    ASSERT_TRUE(Keys({"Escape"}));
    ASSERT_TRUE(WaitFor([&] { return !Menu(); }));

    // Right click: the gauge and its shadows go, and come back.
    ASSERT_TRUE(Click(middle, 3));
    EXPECT_TRUE(WaitFor([&] { return Gauge() == XCB_NONE && Shadows().empty(); }));
    EXPECT_FALSE(Menu()) << "the panel or Qt opened a menu of its own";
    // Away from the first click: two quick presses on one spot are a double
    // click, whose second press the tray reports as nothing.
    ASSERT_TRUE(Click({at.x + 2, at.y + 2}, 3));
    EXPECT_TRUE(WaitFor([&] { return Gauge() != XCB_NONE && Shadows().size() == 3; }));
}

// Started again while another window covers the gauge: the dial comes to the
// front with its shadows, still just below it, none left under that window.
TEST_F(DesktopTest, StartingAgainBringsTheShadowsToTheFrontWithTheDial) {
    ASSERT_TRUE(desktop_->StartCompositor());
    Start();
    ASSERT_TRUE(WaitFor([&] { return Shadows().size() == 3; }));
    const XRect at = X().Geometry(Gauge());
    const QString geometry =
        QString("%1x%2+%3+%4").arg(at.width + 40).arg(at.height + 40).arg(at.x - 20).arg(at.y - 20);
    RunningProgram cover("xmessage", {"-title", "Over the gauge", "-geometry", geometry, "Over"},
                         desktop_->Environment(home_.path()));
    xcb_window_t over = XCB_NONE;
    ASSERT_TRUE(WaitFor([&] {
        over = WindowNamed("Over the gauge");
        return over != XCB_NONE && X().StackPosition(over) > X().StackPosition(Gauge());
    })) << "no window came over the gauge";

    RunningProgram again(Program, {}, desktop_->Environment(home_.path()));
    ASSERT_TRUE(WaitFor([&] { return again.Ended(); })) << "the second start kept running";
    std::string stacking;
    EXPECT_TRUE(WaitFor([&] {
        const int covering = X().StackPosition(over);
        stacking = "cover " + std::to_string(covering) + ", dial " +
                   std::to_string(X().StackPosition(Gauge())) + ", shadows";
        bool above = X().StackPosition(Gauge()) > covering;
        for (xcb_window_t w : Shadows()) {
            stacking += " " + std::to_string(X().StackPosition(w));
            above = above && X().StackPosition(w) > covering;
        }
        return above && GaugeAboveShadows();
    })) << stacking;
}

TEST_F(DesktopTest, StartingAgainShowsTheHiddenGaugeWithoutASecondGaugeOrIcon) {
    ASSERT_TRUE(desktop_->StartCompositor());
    Start();
    xcb_window_t icon = XCB_NONE;
    ASSERT_TRUE(WaitFor([&] { return (icon = TrayIcon()) != XCB_NONE; })) << "no tray icon";
    ASSERT_TRUE(WaitFor([&] { return Shadows().size() == 3; }));
    const XRect where = X().Geometry(Gauge());
    ASSERT_TRUE(Choose(0, 1));  // Visibility: Hide
    ASSERT_TRUE(WaitFor([&] { return Gauge() == XCB_NONE && Shadows().empty(); }));

    RunningProgram again(Program, {}, desktop_->Environment(home_.path()));
    std::vector<xcb_window_t> made;
    ASSERT_TRUE(WaitFor([&] {
        const auto windows = X().AllWindowsOf(again.Pid(), false);
        made.insert(made.end(), windows.begin(), windows.end());
        return again.Ended();
    })) << "the second start kept running";
    EXPECT_EQ(again.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(again.Process().exitCode(), 0);
    EXPECT_TRUE(made.empty()) << "the second start made a window or a tray icon";

    // The running gauge is back where it was, with its shadows, and is the
    // one the tray icon hides again.
    ASSERT_TRUE(WaitFor([&] { return Gauge() != XCB_NONE && Shadows().size() == 3; }))
        << "the hidden gauge was not shown";
    const XRect shown = X().Geometry(Gauge());
    EXPECT_EQ(shown.x, where.x);
    EXPECT_EQ(shown.y, where.y);
    EXPECT_EQ(TrayIcon(), icon);
    const XRect at = X().Geometry(icon);
    ASSERT_TRUE(Click({at.x + at.width / 2, at.y + at.height / 2}, 3));
    EXPECT_TRUE(WaitFor([&] { return Gauge() == XCB_NONE && Shadows().empty(); }));
}

TEST_F(DesktopTest, RightClickOnTheDialOpensTheMenuFortyPixelsBelowThePointer) {
    Start();
    const Point hub = Hub();
    ASSERT_TRUE(OpenMenu());
    const XRect menu = *Menu();
    EXPECT_EQ(menu.x, hub.X);
    EXPECT_EQ(menu.y, hub.Y + 40);
    ASSERT_TRUE(Keys({"Escape"}));
    EXPECT_TRUE(WaitFor([&] { return !Menu(); }));
    // Nothing moved, nothing was written.
    const XRect g = X().Geometry(Gauge());
    EXPECT_EQ(g.x, StartX);
    EXPECT_EQ(g.y, StartY);
    EXPECT_EQ(SettingsLines().mid(0, 6), (QStringList{"0", "0", "0", QString::number(StartX),
                                                      QString::number(StartY), "TRUE"}));
}

TEST_F(DesktopTest, LargeFormatResizesTheGaugeAfterTheFade) {
    ASSERT_TRUE(desktop_->StartCompositor());
    Start();
    ASSERT_TRUE(Choose(1, 1));  // Format > Large
    EXPECT_TRUE(WaitFor([&] {
        const XRect g = X().Geometry(Gauge());
        return g.width == LargeWidth && g.height == LargeHeight;
    }));
    EXPECT_TRUE(WaitFor([&] { return Shadows().size() == 7; }));
    EXPECT_TRUE(WaitFor([&] { return !SettingsLines().isEmpty() && SettingsLines()[0] == "1"; }));
    // Faded in again to full opacity.
    EXPECT_TRUE(WaitFor([&] {
        const auto opacity = X().Cardinal(Gauge(), "_NET_WM_WINDOW_OPACITY");
        return !opacity || *opacity == 0xFFFFFFFFu;
    }));
}

// Every entry carries a letter: a keyboard user reaches entries and
// submenus by letters alone.
TEST_F(DesktopTest, EntriesAndSubmenusAreChosenByTheirLetters) {
    Start();
    const struct {
        QStringList keys;
        int line;  // settings file line that the choice changes
        const char* value;
    } cases[] = {
        {{"l"}, 2, "1"},       // A&lways on top
        {{"m"}, 5, "FALSE"},   // S&mooth pointing
        {{"t", "8"}, 1, "4"},  // &Transparency > &80%
        {{"f", "l"}, 0, "1"},  // &Format > &Large
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.join(" ").toStdString());
        ASSERT_TRUE(OpenMenu());
        ASSERT_TRUE(Keys(c.keys));
        EXPECT_TRUE(WaitFor([&] { return SettingsLines().value(c.line) == c.value; }))
            << SettingsLines().join("|").toStdString();
        EXPECT_TRUE(WaitFor([&] { return !Menu(); }));
    }
}

TEST_F(DesktopTest, EightyPercentTransparencySetsTheWindowOpacity) {
    Start();
    ASSERT_TRUE(Choose(2, 4));  // Transparency > 80%
    const uint32_t fifth = uint32_t(std::llround(51.0 / 255.0 * 0xFFFFFFFFu));
    std::optional<uint32_t> opacity;
    EXPECT_TRUE(WaitFor([&] {
        opacity = X().Cardinal(Gauge(), "_NET_WM_WINDOW_OPACITY");
        return opacity == fifth;
    })) << (opacity ? *opacity : 0);
    EXPECT_TRUE(WaitFor([&] { return SettingsLines().value(1) == "4"; }));
}

TEST_F(DesktopTest, DragMovesGaugeAndShadowsSnapsToEdgesAndStoresTheLocation) {
    ASSERT_TRUE(desktop_->StartCompositor());
    Start();
    ASSERT_TRUE(WaitFor([&] { return ShadowsAt(3, StartX - 5, StartY - 5); }));
    const XRect area = *X().WorkArea();
    const int bottom = area.y + area.height;

    // A plain move, shadows following.
    Drag({-100, 50}, {StartX - 100, StartY + 50});
    EXPECT_TRUE(WaitFor([&] { return ShadowsAt(3, StartX - 105, StartY + 45); }));
    EXPECT_TRUE(WaitFor([&] {
        return SettingsLines().mid(3, 2) ==
               QStringList{QString::number(StartX - 100), QString::number(StartY + 50)};
    }));

    struct Case {
        const char* what;
        Point target;    // where the pointer would put the top-left
        Point expected;  // where the gauge lands
    } cases[] = {
        {"9 px from the left edge", {area.x + 9, 200}, {area.x, 200}},
        {"10 px from the left edge", {area.x + 10, 200}, {area.x + 10, 200}},
        {"9 px above the panel", {300, bottom - SmallHeight - 9}, {300, bottom - SmallHeight}},
        {"10 px above the panel",
         {300, bottom - SmallHeight - 10},
         {300, bottom - SmallHeight - 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const XRect g = X().Geometry(Gauge());
        Drag({c.target.X - g.x, c.target.Y - g.y}, c.expected);
        EXPECT_TRUE(WaitFor([&] { return ShadowsAt(3, c.expected.X - 5, c.expected.Y - 5); }));
        EXPECT_TRUE(WaitFor([&] {
            return SettingsLines().mid(3, 2) ==
                   QStringList{QString::number(c.expected.X), QString::number(c.expected.Y)};
        }));
    }
}

// The hand runs ahead of the program: the first move comes with the press and
// the release with the last move, before the gauge has followed. The gauge
// keeps the press point under the pointer all the way and is stored where
// it was let go.
TEST_F(DesktopTest, DragKeepsThePressPointUnderThePointerAndStoresWhereItWasLetGo) {
    ASSERT_TRUE(desktop_->StartCompositor());
    struct Case {
        int format;
        Point stored;  // the stored location of a window at (0, 0)
    } cases[] = {{0, {0, 0}}, {1, {15, 28}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string start = std::to_string(StartX) + "\r\n" + std::to_string(StartY);
        Start(std::to_string(c.format) + "\r\n0\r\n0\r\n" + start + "\r\nTRUE\r\n");
        const int shades = c.format ? 7 : 3;
        ASSERT_TRUE(WaitFor([&] { return Shadows().size() == size_t(shades); }));
        const XRect at = X().Geometry(Gauge());
        const Point press = Hub();
        ASSERT_TRUE(MoveTo(press));
        ASSERT_TRUE(WaitFor([&] { return X().Pointer() == std::pair{press.X, press.Y}; }));

        // Where the gauge must stand with the pointer at `p`: the offset of the press.
        const auto under = [&](Point p) {
            return Point{at.x + p.X - press.X, at.y + p.Y - press.Y};
        };
        const auto followed = [&](Point p) {
            const Point want = under(p);
            return WaitFor([&] {
                const XRect g = X().Geometry(Gauge());
                return g.x == want.X && g.y == want.Y && ShadowsAt(shades, want.X - 5, want.Y - 5);
            });
        };
        const auto move = [](Point p) {
            return QStringList{"mousemove", "--", QString::number(p.X), QString::number(p.Y)};
        };
        Point p = press + Point{5, 0};
        ASSERT_TRUE(desktop_->Xdotool(QStringList{"mousedown", "1"} + move(p)));
        EXPECT_TRUE(followed(p)) << "the first 5 px were lost";
        for (Point by : {Point{20, 10}, Point{100, 50}}) {
            p = p + by;
            ASSERT_TRUE(desktop_->Xdotool(move(p)));
            EXPECT_TRUE(followed(p)) << by.X << "," << by.Y;
        }
        p = p + Point{-60, 30};
        ASSERT_TRUE(desktop_->Xdotool(move(p) + QStringList{"mouseup", "1"}));
        const Point dropped = under(p);
        EXPECT_TRUE(followed(p)) << "not dropped where it was let go";
        const Point stored = dropped + c.stored;
        EXPECT_TRUE(WaitFor([&] {
            return SettingsLines().mid(3, 2) ==
                   QStringList{QString::number(stored.X), QString::number(stored.Y)};
        })) << SettingsLines().join(' ').toStdString();
        // Let go, it follows no more.
        ASSERT_TRUE(MoveTo(p + Point{50, 50}));
        QThread::msleep(200);
        const XRect g = X().Geometry(Gauge());
        EXPECT_EQ(g.x, dropped.X);
        EXPECT_EQ(g.y, dropped.Y);

        ASSERT_TRUE(Choose(8));  // Exit, for the next start
        ASSERT_TRUE(program_->Process().waitForFinished(10000));
    }
}

TEST_F(DesktopTest, ShadowsShowOnlyWhileACompositorRuns) {
    Start();
    const XRect g = X().Geometry(Gauge());
    // Without a compositor the rings would be solid dark bands.
    EXPECT_TRUE(Shadows().empty());
    ASSERT_TRUE(desktop_->StartCompositor());
    EXPECT_TRUE(WaitFor([&] { return ShadowsAt(3, g.x - 5, g.y - 5); }));
    const auto shadows = Shadows();
    ASSERT_FALSE(shadows.empty());
    for (xcb_window_t w : shadows) {
        EXPECT_TRUE(HasState(w, "_NET_WM_STATE_SKIP_TASKBAR")) << "a task-bar entry";
        EXPECT_TRUE(HasState(w, "_NET_WM_STATE_SKIP_PAGER"));
    }
    const auto opacity = X().Cardinal(shadows.front(), "_NET_WM_WINDOW_OPACITY");
    ASSERT_TRUE(opacity.has_value());
    EXPECT_LT(*opacity, 0x80000000u) << "a shadow as dark as the dial";
    // Mapped after the gauge, the shadows were put back below it.
    EXPECT_TRUE(WaitFor([&] { return GaugeAboveShadows(); }));
    // Clicks go through a shadow: it takes the pointer nowhere.
    for (xcb_window_t w : shadows) EXPECT_TRUE(X().InputShape(w).empty());
    EXPECT_FALSE(X().InputShape(Gauge()).empty());
    ASSERT_TRUE(desktop_->StopCompositor());
    EXPECT_TRUE(WaitFor([&] { return Shadows().empty(); }));
    EXPECT_NE(Gauge(), xcb_window_t(XCB_NONE)) << "the gauge went with its shadows";
}

// Made while a compositor runs, the gauge and its shadows are 32-bit windows,
// transparent wherever their shape leaves them out and opaque inside: a
// compositor that ignores the shape (wlroots) shows them alike. Made without
// one, they stay the plain windows that only the shape cuts out.
TEST_F(DesktopTest, WindowsMadeWhileACompositorRunsCarryAlphaTransparentOutsideTheShape) {
    ASSERT_TRUE(desktop_->StartCompositor());
    Start();
    ASSERT_TRUE(WaitFor([&] { return Shadows().size() == 3; }));
    std::vector<xcb_window_t> windows{Gauge()};
    for (xcb_window_t w : Shadows()) windows.push_back(w);
    for (xcb_window_t w : windows) {
        SCOPED_TRACE(X().Name(w));
        EXPECT_EQ(X().Depth(w), 32);
        const XRect g = X().Geometry(w);
        int inside = 0, wrongInside = 0, wrongOutside = 0;
        // Shape and contents reach the server separately: wait until both settled.
        const bool settled = WaitFor([&] {
            const std::vector<uint32_t> pixels = X().AlphaPixels(w, g.width, g.height);
            const std::vector<XRect> shape = X().BoundingShape(w);
            if (pixels.size() != std::size_t(g.width * g.height)) return false;
            inside = wrongInside = wrongOutside = 0;
            for (int y = 0; y < g.height; ++y) {
                for (int x = 0; x < g.width; ++x) {
                    const uint32_t p = pixels[std::size_t(y * g.width + x)];
                    if (InShape(shape, x, y)) {
                        ++inside;
                        if (p >> 24 != 0xFF) ++wrongInside;
                    } else if (p != 0) {
                        ++wrongOutside;
                    }
                }
            }
            return inside > 0 && wrongInside == 0 && wrongOutside == 0;
        });
        EXPECT_TRUE(settled) << inside << " pixels inside the shape, " << wrongInside
                             << " of them not opaque; " << wrongOutside
                             << " pixels outside it not transparent";
    }
}

TEST_F(DesktopTest, WindowsMadeWithoutACompositorHaveNoAlpha) {
    Start();
    EXPECT_EQ(X().Depth(Gauge()), 24);
    ASSERT_TRUE(desktop_->StartCompositor());
    ASSERT_TRUE(WaitFor([&] { return Shadows().size() == 3; }));
    // Made later, the shadows still match the dial: a window's visual is
    // fixed when it is made.
    for (xcb_window_t w : Shadows()) EXPECT_EQ(X().Depth(w), 24) << X().Name(w);
}

TEST_F(DesktopTest, AlwaysOnTopRaisesGaugeAndShadowsInPlaceAboveOtherWindows) {
    ASSERT_TRUE(desktop_->StartCompositor());
    Start();
    ASSERT_TRUE(WaitFor([&] { return Shadows().size() == 3; }));
    EXPECT_TRUE(GaugeAboveShadows());
    const xcb_window_t gauge = Gauge();
    const auto shadows = Shadows();

    ASSERT_TRUE(Choose(5));  // Always on top
    EXPECT_TRUE(WaitFor([&] {
        return HasState(gauge, "_NET_WM_STATE_ABOVE") &&
               std::all_of(shadows.begin(), shadows.end(),
                           [&](xcb_window_t w) { return HasState(w, "_NET_WM_STATE_ABOVE"); });
    }));
    EXPECT_TRUE(WaitFor([&] { return SettingsLines().value(2) == "1"; }));
    EXPECT_TRUE(WaitFor([&] { return GaugeAboveShadows(); }));

    ASSERT_TRUE(Choose(5));
    EXPECT_TRUE(WaitFor([&] { return !HasState(gauge, "_NET_WM_STATE_ABOVE"); }));
    EXPECT_TRUE(WaitFor([&] { return SettingsLines().value(2) == "0"; }));
    EXPECT_EQ(Gauge(), gauge) << "the window was made anew";
    EXPECT_TRUE(WaitFor([&] { return GaugeAboveShadows(); }));
}

TEST_F(DesktopTest, GaugeAndShadowsStayOffTheTaskBarThroughOnTopAndHidingAndShowing) {
    ASSERT_TRUE(desktop_->StartCompositor());
    // The large format: the dial and all seven shadows are mapped.
    Start("1\r\n0\r\n0\r\n" + std::to_string(StartX) + "\r\n" + std::to_string(StartY) +
          "\r\nTRUE\r\n");
    constexpr std::size_t Rings = 7;
    xcb_window_t icon = XCB_NONE;
    ASSERT_TRUE(WaitFor([&] { return (icon = TrayIcon()) != XCB_NONE; })) << "no tray icon";
    const XRect at = X().Geometry(icon);
    const Point middle{at.x + at.width / 2, at.y + at.height / 2};
    std::string missing;
    ASSERT_TRUE(WaitFor([&] { return OffTheTaskBar(Rings, missing); })) << "at start: " << missing;

    // Each step, and the windows the gauge then has mapped.
    int trayClicks = 0;
    const auto rightClickTray = [&] {
        // Opposite corners in turn: two quick presses on one spot are a double click.
        const bool first = trayClicks++ % 2 == 0;
        return first ? Click({at.x + 2, at.y + 2}, 3)
                     : Click({at.x + at.width - 3, at.y + at.height - 3}, 3);
    };
    struct Step {
        const char* what;
        std::function<bool()> act;
        bool shown;
    };
    const Step steps[] = {
        {"always on top on", [&] { return Choose(5); }, true},
        {"hidden by the tray", rightClickTray, false},
        {"shown by the tray", rightClickTray, true},
        {"always on top off", [&] { return Choose(5); }, true},
        {"hidden by the menu", [&] { return Choose(0, 1); }, false},
        {"shown by the menu", [&] { return ChooseFromTray(middle, 0, 0); }, true},
        {"always on top on again", [&] { return Choose(5); }, true},
        {"hidden by the menu again", [&] { return Choose(0, 1); }, false},
        {"shown by the tray again", rightClickTray, true},
        {"hidden by the tray again", rightClickTray, false},
        {"shown by the menu again", [&] { return ChooseFromTray(middle, 0, 0); }, true},
    };
    const xcb_window_t gauge = Gauge();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(step.act());
        ASSERT_TRUE(WaitFor([&] { return !Menu(); }));
        if (!step.shown) {
            EXPECT_TRUE(WaitFor([&] { return Gauge() == XCB_NONE && Shadows().empty(); }));
            continue;
        }
        EXPECT_TRUE(WaitFor([&] { return OffTheTaskBar(Rings, missing); })) << missing;
        EXPECT_TRUE(WaitFor([&] { return GaugeAboveShadows(); }));
        EXPECT_EQ(Gauge(), gauge) << "the window was made anew";
    }
    EXPECT_TRUE(HasState(gauge, "_NET_WM_STATE_ABOVE")) << "on top was switched on three times";
}

TEST_F(DesktopTest, GaugeAndShadowsAreUtilityWindowsTransientForNoWindow) {
    ASSERT_TRUE(desktop_->StartCompositor());
    Start();
    ASSERT_TRUE(WaitFor([&] { return Shadows().size() == 3; }));
    std::vector<xcb_window_t> windows = Shadows();
    windows.push_back(Gauge());
    for (const xcb_window_t w : windows) {
        SCOPED_TRACE(X().Name(w));
        // A window manager keeps a utility window undecorated, unfocused and
        // off the task bar; Qt's own types follow it.
        const std::vector<std::string> types = X().AtomNames(w, "_NET_WM_WINDOW_TYPE");
        ASSERT_FALSE(types.empty());
        EXPECT_EQ(types.front(), "_NET_WM_WINDOW_TYPE_UTILITY");
        EXPECT_EQ(types.back(), "_NET_WM_WINDOW_TYPE_NORMAL");
        // Transient for nothing: Mutter logs a complaint for every window
        // transient for one it does not manage (Qt's leader window).
        EXPECT_FALSE(X().HasProperty(w, "WM_TRANSIENT_FOR"));
    }
}

TEST_F(DesktopTest, MessageBoxesStayOffTheTaskBar) {
    Start();
    ASSERT_TRUE(Choose(9));  // About
    // The box as the window manager took it: it rewrites the state property
    // from its own view of the window when it manages it.
    xcb_window_t box = XCB_NONE;
    ASSERT_TRUE(WaitFor([&] {
        for (xcb_window_t w : Mapped()) {
            if (X().Name(w).rfind("Dialvane desktop gauge", 0) == 0 &&
                X().Cardinal(w, "_NET_WM_DESKTOP")) {
                box = w;
            }
        }
        return box != XCB_NONE;
    })) << "no About box";
    EXPECT_TRUE(WaitFor([&] { return HasState(box, "_NET_WM_STATE_SKIP_TASKBAR"); }));
    EXPECT_TRUE(HasState(box, "_NET_WM_STATE_SKIP_PAGER"));
    EXPECT_TRUE(HasState(box, "_NET_WM_STATE_MODAL")) << "Qt's own state was dropped";
    ASSERT_TRUE(Keys({"Return"}));
    EXPECT_TRUE(WaitFor([&] { return !X().Mapped(box); })) << "the box did not close";
}

TEST_F(DesktopTest, AGaugeHiddenThroughTheTrayComesBackWhenTheTrayGoes) {
    ASSERT_TRUE(desktop_->StartCompositor());
    Start();
    for (const bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "the panel is killed" : "the panel ends");
        xcb_window_t icon = XCB_NONE;
        ASSERT_TRUE(WaitFor([&] { return (icon = TrayIcon()) != XCB_NONE; })) << "no tray icon";
        const XRect at = X().Geometry(icon);
        const xcb_window_t gauge = Gauge();
        ASSERT_TRUE(Click({at.x + at.width / 2, at.y + at.height / 2}, 3));
        ASSERT_TRUE(WaitFor([&] { return Gauge() == XCB_NONE && Shadows().empty(); }));

        ASSERT_TRUE(desktop_->StopPanel(kill));
        // Nothing else could bring it back now.
        EXPECT_TRUE(WaitFor([&] { return Gauge() == gauge && Shadows().size() == 3; }))
            << "the gauge stayed hidden";
        std::string missing;
        EXPECT_TRUE(WaitFor([&] { return OffTheTaskBar(3, missing); })) << missing;
        EXPECT_TRUE(WaitFor([&] { return GaugeAboveShadows(); }));
        ASSERT_TRUE(desktop_->StartPanel());
    }
}

class DesktopWithoutTrayTest : public DesktopTest {
  protected:
    void SetUp() override { StartDesktop(false); }
};

TEST_F(DesktopWithoutTrayTest, HideIsOfferedOnlyOnceATrayCanBringTheGaugeBack) {
    Start();
    // Visibility > the second entry. With "Hide" disabled the keys stay on "Show".
    const auto chooseHide = [&] { return Choose(0, 1); };
    ASSERT_TRUE(chooseHide());
    ASSERT_TRUE(WaitFor([&] { return !Menu(); }));
    EXPECT_NE(Gauge(), xcb_window_t(XCB_NONE)) << "hidden with no tray to bring it back";

    ASSERT_TRUE(desktop_->StartPanel());
    ASSERT_TRUE(WaitFor([&] { return TrayIcon() != XCB_NONE; })) << "the icon did not appear";
    ASSERT_TRUE(chooseHide());
    EXPECT_TRUE(WaitFor([&] { return Gauge() == XCB_NONE; }));
}

// After "Start at login" the menu opens again; a right click on the dial then
// closes it and opens it where the click was, as with no menu open (Qt keeps
// the release of a press that closed a menu from the window under it).
TEST_F(DesktopTest, ARightClickOnTheDialWhileTheMenuIsOpenOpensItThere) {
    Start();
    ASSERT_TRUE(Choose(4));  // Start at login
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(EntryPath()); })) << "no autostart entry";
    std::optional<XRect> menu;
    ASSERT_TRUE(WaitFor([&] { return (menu = Menu()).has_value(); })) << "the menu did not reopen";
    for (const int by : {14, -14}) {
        const Point at{Hub().X + by, Hub().Y};
        const int before = menu->x;
        ASSERT_TRUE(Click(at, 3));
        EXPECT_TRUE(WaitFor([&] { return (menu = Menu()) && menu->x != before; }))
            << "no menu at " << at.X << "," << at.Y;
        if (!menu) break;
    }
    ASSERT_TRUE(Keys({"Escape"}));
    EXPECT_TRUE(WaitFor([&] { return !Menu(); }));
}

TEST_F(DesktopTest, StartAtLoginWritesAndRemovesTheAutostartEntry) {
    Start();
    ASSERT_FALSE(QFile::exists(EntryPath()));
    ASSERT_TRUE(Choose(4));  // Start at login
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(EntryPath()); })) << "no autostart entry";
    QFile entry(EntryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("\nExec=\"" +
                                         QFileInfo(Program).canonicalFilePath().toUtf8() + "\"\n"));
    // The menu opens again to show the new mark.
    ASSERT_TRUE(WaitFor([&] { return Menu().has_value(); }));
    ASSERT_TRUE(Keys({"Escape"}));
    ASSERT_TRUE(WaitFor([&] { return !Menu(); }));

    ASSERT_TRUE(Choose(4));
    EXPECT_TRUE(WaitFor([&] { return !QFile::exists(EntryPath()); })) << "entry not removed";
    ASSERT_TRUE(WaitFor([&] { return Menu().has_value(); }));
    ASSERT_TRUE(Keys({"Escape"}));
}

// File names are bytes: a gauge whose folder's name is no UTF-8 finds its
// sibling and registers itself by that very path.
TEST_F(DesktopTest, StartAtLoginWorksFromAFolderNamedInAnyBytes) {
    const QString folder = home_.path() + "/bin-";
    const QString made = "d=\"$0$(printf '\\377\\376')\"";
    ASSERT_EQ(
        QProcess::execute("/bin/sh", {"-c", made + " && mkdir \"$d\" && cp \"$1\" \"$2\" \"$d/\"",
                                      folder, Program, QStringLiteral(DIALVANE_BOOTLACE)}),
        0);
    Start(DefaultSettings(), "/bin/sh", {"-c", made + " && exec \"$d/dialvane\"", folder});
    ASSERT_TRUE(Choose(4));  // Start at login
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(EntryPath()); })) << "no autostart entry";
    QFile entry(EntryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray path =
        QFile::encodeName(QFileInfo(home_.path()).canonicalFilePath()) + "/bin-\xff\xfe/dialvane";
    const QByteArray text = entry.readAll();
    EXPECT_TRUE(text.contains("\nExec=\"" + path + "\"\n")) << text.toStdString();
    ASSERT_TRUE(WaitFor([&] { return Menu().has_value(); }));
    ASSERT_TRUE(Keys({"Escape"}));
    // Qt cannot name that folder to remove it.
    QProcess::execute("/bin/sh", {"-c", made + " && rm -rf \"$d\"", folder});
}

// A failed bootlace is told, not taken for success: with a plain file where
// the autostart folder should be (root writes past mode bits, not past
// that), a message box titled as the program comes up, nothing is written,
// and the menu opens again once it is closed.
TEST_F(DesktopTest, StartAtLoginThatCannotWriteTheEntrySaysSo) {
    const QString folder = home_.path() + "/autostart";
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    Start();
    ASSERT_TRUE(Choose(4));  // Start at login
    xcb_window_t box = XCB_NONE;
    ASSERT_TRUE(WaitFor([&] { return (box = MessageBox()) != XCB_NONE; })) << "no message";
    EXPECT_TRUE(QFileInfo(folder).isFile());
    ASSERT_TRUE(desktop_->Focus(box));
    ASSERT_TRUE(Keys({"Return"}));
    ASSERT_TRUE(WaitFor([&] { return Menu().has_value(); })) << "the menu did not open again";
    ASSERT_TRUE(Keys({"Escape"}));
    ASSERT_TRUE(WaitFor([&] { return !Menu(); }));

    // Once the folder can be made, the same choice registers: nothing was
    // taken as registered before.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(Choose(4));
    EXPECT_TRUE(WaitFor([&] { return QFile::exists(EntryPath()); })) << "no autostart entry";
    ASSERT_TRUE(WaitFor([&] { return Menu().has_value(); }));
    ASSERT_TRUE(Keys({"Escape"}));
}

// "Show the Taskmanager" with a terminal that cannot open a window here: it
// ends at once, and a box says so rather than nothing happening.
TEST_F(DesktopTest, ATaskManagerThatEndsAtOnceWithAnErrorIsSaidInABox) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QFile terminal(bin.filePath("xterm"));
    ASSERT_TRUE(terminal.open(QIODevice::WriteOnly));
    terminal.write("#!/bin/sh\necho \"cannot open display\" >&2\nexit 1\n");
    terminal.close();
    terminal.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    extraEnvironment_.insert("PATH", bin.path());
    Start();
    const auto box = [&] { return MessageBox(); };
    ASSERT_TRUE(Choose(3));  // Show the Taskmanager
    ASSERT_TRUE(WaitFor([&] { return box() != XCB_NONE; })) << "no message";
    ASSERT_TRUE(desktop_->Focus(box()));
    ASSERT_TRUE(Keys({"Return"}));
    EXPECT_TRUE(WaitFor([&] { return box() == XCB_NONE; })) << "the box did not close";

    // A terminal that opens and stays: no box.
    ASSERT_TRUE(terminal.open(QIODevice::WriteOnly | QIODevice::Truncate));
    terminal.write("#!/bin/sh\nexec /bin/sleep 3\n");
    terminal.close();
    ASSERT_TRUE(Choose(3));
    QElapsedTimer clock;
    clock.start();
    WaitFor([&] { return clock.elapsed() > 2000; });
    EXPECT_EQ(box(), xcb_window_t(XCB_NONE)) << "a box for a terminal that runs";
}

TEST_F(DesktopTest, HiddenProcessListIsCentredByItsFramedSize) {
    Start();
    xcb_window_t list = XCB_NONE;
    ASSERT_TRUE(WaitFor([&] {
        for (xcb_window_t w : X().AllWindowsOf(program_->Pid(), false)) {
            if (X().Name(w) == "Process CPU usage") list = w;
        }
        return list != XCB_NONE;
    }));
    EXPECT_FALSE(X().Mapped(list));
    // The frame openbox announced for it: left, right, top, bottom.
    const std::vector<uint32_t> frame = X().Cardinals(list, "_NET_FRAME_EXTENTS");
    ASSERT_EQ(frame.size(), 4u);
    ASSERT_GT(frame[2], 0u) << "openbox frames a normal window with a title bar";
    const int outerWidth = 369 + int(frame[0] + frame[1]);
    const int outerHeight = 463 + int(frame[2] + frame[3]);
    const XRect screen = X().RootGeometry();
    const XRect g = X().Geometry(list);
    EXPECT_EQ(g.x, screen.width / 2 - outerWidth / 2);
    EXPECT_EQ(g.y, screen.height / 2 - outerHeight / 2);
}

std::string SettingsAt(int64_t x, int64_t y) {
    return "0\r\n0\r\n0\r\n" + std::to_string(x) + "\r\n" + std::to_string(y) + "\r\nTRUE\r\n";
}

TEST_F(DesktopTest, AStoredLocationOffEveryScreenComesIntoTheWorkAreaAndIsKept) {
    struct Case {
        int64_t x, y;
        bool right, bottom;  // against that edge of the work area, else the other
    } cases[] = {
        {5000, 5000, true, true},
        {INT32_MIN, INT32_MAX, false, true},
        {INT32_MAX, INT32_MIN, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        if (program_) {
            program_.reset();
            QFile::remove(SettingsPath());
        }
        ASSERT_NO_FATAL_FAILURE(Start(SettingsAt(c.x, c.y)));
        const XRect area = *X().WorkArea();
        const int left = c.right ? area.x + area.width - SmallWidth : area.x;
        const int top = c.bottom ? area.y + area.height - SmallHeight : area.y;
        XRect g{};
        EXPECT_TRUE(WaitFor([&] {
            g = X().Geometry(Gauge());
            return g.x == left && g.y == top;
        })) << "gauge at "
            << g.x << "," << g.y;
        // The place shown is the one kept.
        EXPECT_TRUE(WaitFor([&] {
            return SettingsLines().mid(3, 2) ==
                   QStringList{QString::number(left), QString::number(top)};
        }));
        // "Default location" is offered (a disabled entry is passed over by
        // the keys): the gauge glides to the top right and stores 0, 0.
        ASSERT_TRUE(Choose(6));
        EXPECT_TRUE(WaitFor([&] { return SettingsLines().mid(3, 2) == QStringList{"0", "0"}; }));
        EXPECT_TRUE(WaitFor([&] { return X().Geometry(Gauge()).y == area.y + 20; }));
    }
}

TEST_F(DesktopWithoutTrayTest, AGaugeThatAPanelCoversIsBroughtAboveIt) {
    // 40 rows of the dial show at the bottom of the screen: it can be taken hold of.
    const int bottom = X().RootGeometry().height;
    ASSERT_NO_FATAL_FAILURE(Start(SettingsAt(400, bottom - 40)));
    ASSERT_TRUE(WaitFor([&] { return X().Geometry(Gauge()).y == bottom - 40; }));
    // The panel takes the bottom of the work area: too little would show.
    ASSERT_TRUE(desktop_->StartPanel());
    const XRect area = *X().WorkArea();
    ASSERT_GT(bottom - (area.y + area.height), 18) << "a panel too low to cover the dial";
    const int top = area.y + area.height - SmallHeight;
    XRect g{};
    EXPECT_TRUE(WaitFor([&] {
        g = X().Geometry(Gauge());
        return g.x == 400 && g.y == top;
    })) << "gauge at "
        << g.x << "," << g.y;
    EXPECT_TRUE(WaitFor([&] {
        return SettingsLines().mid(3, 2) == QStringList{"400", QString::number(top)};
    }));
}

TEST_F(DesktopTest, ExitEndsTheProgramAndTakesTheTrayIcon) {
    Start();
    xcb_window_t icon = XCB_NONE;
    ASSERT_TRUE(WaitFor([&] { return (icon = TrayIcon()) != XCB_NONE; }));
    const xcb_window_t gauge = Gauge();
    ASSERT_TRUE(Choose(8));  // Exit
    ASSERT_TRUE(program_->Process().waitForFinished(10000)) << "still running";
    EXPECT_EQ(program_->Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_->Process().exitCode(), 0);
    EXPECT_FALSE(X().Mapped(icon)) << "the icon stayed in the tray";
    EXPECT_FALSE(X().Mapped(gauge));
}

// The display scale the desktop announces, by Xft.dpi in its resource
// database or by QT_SCALE_FACTOR: the gauge is drawn at that many device
// pixels per pixel of its 100 % size (small 150 x 117, large 205 x 160).
TEST_F(DesktopTest, AtXftDpi192TheGaugeIsTwiceItsSizeWithItsNeedlesAtThatScale) {
    X().SetRootText("RESOURCE_MANAGER", "Xft.dpi:\t192\n");
    ExpectGaugeAtScale(2, {300, 234}, {410, 320});
}

TEST_F(DesktopTest, AtQtScaleFactorTwoTheGaugeIsTwiceItsSizeWithItsNeedlesAtThatScale) {
    extraEnvironment_.insert("QT_SCALE_FACTOR", "2");
    ExpectGaugeAtScale(2, {300, 234}, {410, 320});
}

TEST_F(DesktopTest, AtXftDpi144TheGaugeIsOneAndAHalfItsSizeWithItsNeedlesAtThatScale) {
    X().SetRootText("RESOURCE_MANAGER", "Xft.dpi:\t144\n");
    ExpectGaugeAtScale(1.5, {225, 176}, {308, 240});
}

TEST_F(DesktopTest, AtQtScaleFactorOneAndAHalfTheGaugeIsOneAndAHalfItsSize) {
    extraEnvironment_.insert("QT_SCALE_FACTOR", "1.5");
    ExpectGaugeAtScale(1.5, {225, 176}, {308, 240});
}

// Someone runs `xrdb -merge` with "Xft.dpi: 192" while the gauge runs: it is
// drawn anew at twice its size with the processor hub on the same pixel, and
// back at 100 % once the setting goes.
TEST_F(DesktopTest, AChangedXftDpiRedrawsTheGaugeAroundItsProcessorHub) {
    Start();
    const Point hub = Hub();
    X().SetRootText("RESOURCE_MANAGER", "Xcursor.size:\t24\nXft.dpi:\t192\n");
    scale_ = 2;
    XRect g;
    EXPECT_TRUE(WaitFor([&] {
        g = X().Geometry(Gauge());
        return g.width == 300 && g.height == 234 && Hub() == hub;
    })) << g.width
        << " x " << g.height << " at " << g.x << "," << g.y;
    X().SetRootText("RESOURCE_MANAGER", "Xcursor.size:\t24\n");
    scale_ = 1;
    EXPECT_TRUE(WaitFor([&] {
        g = X().Geometry(Gauge());
        return g.width == SmallWidth && g.height == SmallHeight && Hub() == hub;
    })) << g.width
        << " x " << g.height << " at " << g.x << "," << g.y;
    EXPECT_EQ(g.x, StartX);
    EXPECT_EQ(g.y, StartY);
}

// The menu and the About box are drawn at the gauge's scale: after a live
// change of Xft.dpi, with QT_SCALE_FACTOR, and the box's warning sign too at
// a start with a high Xft.dpi (its only picture is small).
TEST_F(DesktopTest, MenuAndAboutBoxFollowTheScaleTheGaugeIsDrawnAt) {
    struct Look {
        XRect menu, about;
        int yellow = 0;  // pixels of the About box's warning sign
    };
    const auto measure = [&](Look& look) {
        ASSERT_TRUE(OpenMenu());
        look.menu = *Menu();
        ASSERT_TRUE(Keys({"Escape"}));
        ASSERT_TRUE(WaitFor([&] { return !Menu(); }));
        ASSERT_TRUE(Choose(9));  // About
        xcb_window_t box = XCB_NONE;
        ASSERT_TRUE(WaitFor([&] {
            for (xcb_window_t w : Mapped()) {
                if (X().Name(w).rfind("Dialvane desktop gauge", 0) == 0) box = w;
            }
            return box != XCB_NONE;
        })) << "no About box";
        // Drawn once it has been mapped a moment.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        look.about = X().Geometry(box);
        for (uint32_t p : X().Pixels(box, look.about.width, look.about.height)) {
            const int r = int(p >> 16 & 0xff), g = int(p >> 8 & 0xff), b = int(p & 0xff);
            if (r > 200 && g > 170 && b < 100) ++look.yellow;
        }
        ASSERT_TRUE(desktop_->Focus(box));
        ASSERT_TRUE(Keys({"Return"}));
        ASSERT_TRUE(WaitFor([&] { return !X().Mapped(box); }));
    };
    const auto near = [](int got, double want) { return std::abs(got - want) <= want * 0.05; };
    const auto twice = [&](const Look& big, const Look& plain, const char* how) {
        EXPECT_TRUE(near(big.menu.width, 2.0 * plain.menu.width) &&
                    near(big.menu.height, 2.0 * plain.menu.height))
            << how << ": menu " << big.menu.width << "x" << big.menu.height << " against "
            << plain.menu.width << "x" << plain.menu.height << " at 100 %";
        EXPECT_GT(big.about.height, 1.8 * plain.about.height) << how;
        EXPECT_GT(big.yellow, 3 * plain.yellow) << how << ": the warning sign";
    };

    Look plain, changed, back;
    Start();
    ASSERT_NO_FATAL_FAILURE(measure(plain));
    ASSERT_GT(plain.yellow, 100) << "no warning sign found";
    // The gauge grows about its hub: the click that opens the menu waits
    // until it has also moved there, not only grown.
    const Point hub = Hub();
    X().SetRootText("RESOURCE_MANAGER", "Xft.dpi:\t192\n");
    scale_ = 2;
    ASSERT_TRUE(WaitFor([&] { return X().Geometry(Gauge()).width == 300 && Hub() == hub; }));
    ASSERT_NO_FATAL_FAILURE(measure(changed));
    twice(changed, plain, "Xft.dpi 192 while running");
    X().SetRootText("RESOURCE_MANAGER", "Xft.dpi:\t96\n");
    scale_ = 1;
    ASSERT_TRUE(WaitFor([&] { return X().Geometry(Gauge()).width == 150 && Hub() == hub; }));
    ASSERT_NO_FATAL_FAILURE(measure(back));
    EXPECT_TRUE(near(back.menu.width, plain.menu.width) &&
                near(back.menu.height, plain.menu.height))
        << "back at 100 %: menu " << back.menu.width << "x" << back.menu.height;
    EXPECT_TRUE(near(back.about.height, plain.about.height)) << back.about.height;

    program_.reset();
    Look factor;
    extraEnvironment_.insert("QT_SCALE_FACTOR", "2");
    scale_ = 2;
    Start();
    ASSERT_NO_FATAL_FAILURE(measure(factor));
    twice(factor, plain, "QT_SCALE_FACTOR 2");

    // At a start with Xft.dpi 192, Qt sizes the menu and the text itself.
    program_.reset();
    Look started;
    extraEnvironment_.remove("QT_SCALE_FACTOR");
    X().SetRootText("RESOURCE_MANAGER", "Xft.dpi:\t192\n");
    Start();
    ASSERT_NO_FATAL_FAILURE(measure(started));
    EXPECT_GT(started.yellow, 3 * plain.yellow) << "the warning sign at a start at 192 dpi";
}

// The settings folder on a read-only mount, and the display scale switched
// between 144 and 96 dpi every 25 ms: the save that fails is said in one
// box, however long the storm lasts, and the gauge goes on.
TEST_F(DesktopTest, AStormOfScaleChangesOverAReadOnlySettingsFolderOpensOneBox) {
    Start();
    ReadOnlyFolder readOnly(std::filesystem::path(home_.path().toStdString()) / "Dialvane");
    if (!readOnly.Made()) GTEST_SKIP() << "no read-only mount can be made here (needs root)";
    // Titled as the program; the tray icon's window is too, at icon size.
    const auto isBox = [&](xcb_window_t w) {
        return X().Name(w) == "dialvane" && X().Geometry(w).width > 100;
    };
    const auto boxes = [&] {
        const auto mapped = Mapped();
        return int(std::count_if(mapped.begin(), mapped.end(), isBox));
    };
    int most = 0;
    for (int i = 0; i < 200; ++i) {
        X().SetRootText("RESOURCE_MANAGER", i % 2 ? "Xft.dpi:\t96\n" : "Xft.dpi:\t144\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        if (i % 10 == 0) most = std::max(most, boxes());
    }
    ASSERT_TRUE(WaitFor([&] { return boxes() == 1; })) << boxes() << " boxes";
    // Let what is queued arrive: still one box.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    most = std::max(most, boxes());
    EXPECT_EQ(most, 1);
    EXPECT_TRUE(program_->Running());

    xcb_window_t box = XCB_NONE;
    for (xcb_window_t w : Mapped()) {
        if (isBox(w)) box = w;
    }
    ASSERT_TRUE(desktop_->Focus(box));
    ASSERT_TRUE(Keys({"Return"}));
    EXPECT_TRUE(WaitFor([&] { return boxes() == 0; })) << "a box followed the first";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(boxes(), 0);
    EXPECT_TRUE(program_->Running());
    EXPECT_NE(Gauge(), xcb_window_t(XCB_NONE));
}

// Two screens, the right one at 200 % by QT_SCREEN_SCALE_FACTORS: the gauge
// dragged across follows the pointer at its old size, and where it is let go
// it is drawn anew at 200 % with its processor hub on the same pixel.
TEST_F(DesktopTest, AGaugeDraggedOntoAScreenOfAnotherScaleIsRedrawnThereAroundItsHub) {
    if (!desktop_->SplitScreen()) GTEST_SKIP() << "needs xrandr (scripts/test installs it)";
    extraEnvironment_.insert("QT_SCREEN_SCALE_FACTORS", "right=2");
    Start();
    const int right = X().RootGeometry().width / 2;
    ASSERT_LT(StartX + SmallWidth, right) << "the gauge must start on the left screen";
    const Point by{right + 100 - StartX, 0};
    Drag(by, {StartX + by.X, StartY});
    const Point hub = Hub();
    scale_ = 2;
    XRect g;
    EXPECT_TRUE(WaitFor([&] {
        g = X().Geometry(Gauge());
        return g.width == 300 && g.height == 234 && Hub() == hub;
    })) << g.width
        << " x " << g.height << " at " << g.x << "," << g.y;
    ExpectNeedlesAtScale(0, 2);
}

}  // namespace
}  // namespace dialvane::testing
