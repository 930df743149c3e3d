#pragma once
// The gauge's controller: it builds the parts of the gauge at start-up and
// routes the platform's events to them: the popup menu's command table, the
// tray icon, the dial's mouse and the two timers of the gauge. The gauge's
// state (GaugeState) changes only here and in the parts it hands it to
// (visibility, start with system): the menu's commands, the animator's and
// the drag's results end here. Its only public members are its start, its
// end and the events it takes.

#include <functional>
#include <string>

#include "gauge/gauge.h"
#include "gauge/readers_feed.h"
#include "gauge/renderer.h"
#include "gauge/sampler.h"
#include "motion/animation.h"
#include "motion/dragging.h"
#include "motion/motion_owner.h"
#include "motion/shadows.h"
#include "platform/platform.h"
#include "shell/gauge_state.h"
#include "shell/menu.h"
#include "shell/settings_file.h"
#include "shell/visibility.h"

namespace dialvane {

inline constexpr const char* DataFolderMessage =
    " Application closes because a datafolder could not be created.";

inline constexpr const char* NoTaskManagerMessage =
    "No system monitor, and no terminal to run top in, could be started to show the running "
    "processes. Install one (for example GNOME System Monitor or xterm) and try again.";

// What the box says when the started task manager ended with an error at once.
std::string TaskManagerFailedMessage(const ProgramEnd& end);

// The tray tip holds at most this many characters.
inline constexpr size_t TrayTipLength = 127;

class GaugeController : private MotionOwner {
  public:
    // `state` and its `settingsFile` outlive the controller; the controller
    // is the one that changes the state. `idleCell` tells where the sampler
    // reads the process list's idle share (empty text while there is none).
    // `drawFace` draws the faces above 100 % (the program's artwork unless a
    // test brings its own).
    GaugeController(const Platform& platform, std::string title, SettingsFile& settingsFile,
                    GaugeState& state, std::function<std::string()> idleCell,
                    FaceDrawer drawFace = {});

    // The start-up of the main window. Returns false when the program must end
    // (the data folder could not be made; the message has been shown); the
    // caller then ends it.
    bool Start();
    // After the event loop: removes the tray icon.
    void Close();

    // Readers hear of the figures the tick left on the dials.
    void SamplingTick() {
        sampler_.SamplingTick();
        readersFeed_.Tick(renderer_.Shown(), state_.Format(), ScaleUnits(gauge_.Scale()),
                          state_.Shown());
    }
    void AnimationTick() { animator_.AnimationTick(); }
    // `at`: the pointer's screen position when the button went down or up.
    void DialPressed(MouseButton button, Point at);
    void DialReleased(MouseButton button, Point at);
    // Another window took the mouse: a drag ends as a release would.
    void DialMouseLost() { dragging_.MouseLost(); }
    void TrayClicked(TrayMouse mouse) { visibility_.TrayClicked(mouse); }
    // A top-level item was chosen or its submenu is about to open.
    void ItemChosen(int item) { menu_.ItemChosen(item); }
    // Sub-item `subItem` of item `item` was chosen.
    void SubItemChosen(int item, int subItem) { menu_.SubItemChosen(item, subItem); }
    // Monitors, their sizes or their work areas changed: the gauge is placed
    // anew from its stored location, so a gauge on the default location
    // follows it and one that no longer shows a grabbable part is brought
    // into the nearest work area (that place is saved).
    void ScreensChanged();
    // Draws the gauge at the display scale where it stands, keeping the
    // processor hub on its screen pixel.
    void ScaleChanged();
    // The program was started again.
    void AnotherStart() { visibility_.AnotherStart(); }
    // The tray came or went.
    void TrayReachabilityChanged() { visibility_.TrayReachabilityChanged(); }
    // The task manager started from the menu ended with an error at once:
    // said in a box, or a person would see a menu entry that does nothing.
    void TaskManagerFailed(const ProgramEnd& end);

  private:
    // The popup menu's entries, in menu order, with what each does.
    MenuEntries Commands();
    void ToggleAlwaysOnTop();
    void GoToDefaultLocation();
    void ToggleSmoothPointing();
    void ShowTaskManager();
    void ToggleStartWithSystem();

    void ReadSettings();
    // Rewrites the whole settings file from the current values.
    void Save() { state_.Save(); }
    // Where a placement left the gauge: a place brought into reach is kept
    // as the stored location, and the "Default location" mark follows.
    // True when the stored location changed (the caller saves it).
    bool TakePlacement(const Placement& placed);

    // What the animator and the drag report.
    bool GaugeShown() const override { return state_.Shown(); }
    void GlidedTo(Point stored) override { state_.SetLocation(stored); }
    void GlideLanded() override;
    void FormatChosen(int32_t format) override { state_.SetFormat(format); }
    void FormatSwitched(const Placement& placed) override { TakePlacement(placed); }
    void FormatFadeFinished() override { Save(); }
    void TransparencyFadeFinished(int32_t step) override;
    void Dropped(Point stored, bool atDefault) override;

    Platform platform_;
    std::string title_;
    SettingsFile& settingsFile_;
    GaugeState& state_;
    Menu menu_;
    ReadersFeed readersFeed_;
    Gauge gauge_;
    Renderer renderer_;
    Sampler sampler_;
    Shadows shadows_;
    Animator animator_;
    Dragging dragging_;
    Visibility visibility_;
    bool trayAdded_ = false;
    bool scalePending_ = false;  // a scale change met during a drag
};

// The file description cut to the tray tip's length, never inside a
// character of several bytes.
std::string TrayTip(const std::string& description);

}  // namespace dialvane
