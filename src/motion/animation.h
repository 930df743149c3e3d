#pragma once
// The animation timer (Timer2) and its one job slot: following the pointer
// while the dial is dragged (0), the glide to the default location (1), the
// format change (2) and the transparency change (3).
//
// A job that a new one would cut short: a running format or transparency
// fade is finished at once (its remaining stages run to the end state:
// new format shown, sampling timer running, alpha values of the step in
// force, Timer2 back at 15 ms) before the press or command goes on. A glide
// is finished at once by a command (the gauge lands on the default location,
// as asked) and replaced by a press (the person has taken hold of the
// gauge). The follow job is replaced. Choosing the transparency step already
// in force finishes at once as well, so no fraction over a zero distance is
// ever taken and Timer2 stops.

#include <cstdint>
#include <functional>

#include "types/menu_parts.h"
#include "types/point.h"
#include "types/settings.h"

namespace dialvane {

class Application;
class Gauge;
class GaugeWindows;
class Renderer;
class Sampler;
class Screen;
class Shadows;
class Timers;

inline constexpr unsigned Timer2IntervalMs = 15;
inline constexpr unsigned FadeIntervalMs = 9;

class Animator {
  public:
    struct Parts {
        Settings& settings;
        MenuTable& menu;  // row 6 marks where the window went to the default
        Gauge& gauge;
        Shadows& shadows;
        Renderer& renderer;
        const Sampler& sampler;  // latest samples for the repaint of a format switch
        GaugeWindows& windows;
        Timers& timers;
        Screen& screen;
        Application& application;
        std::function<void()> saveSettings;
    };
    explicit Animator(Parts parts) : p_(std::move(parts)) {}

    int32_t TimerJob = 0;
    int32_t FadePic = 0;
    int32_t FadeSrc = 0;
    int32_t FadeDest = 0;
    int32_t AutoCount = 0;
    TPoint AutoDrag;
    TPoint mousePos;  // pointer where the left button went down
    TPoint PicPos;    // main window's top-left at the left press

    // One tick of Timer2: one step of the job in TimerJob; nothing while
    // Timer2 is disabled.
    void Timer2Timer();

    // Job 1: glide from the stored location to the default one in 20 ticks.
    void Jump2DefaultLoc();
    // Job 2: fade out, switch to format `Pic_size`, fade in.
    void SetSize(int32_t Pic_size);
    // Job 3: cross-fade to transparency step `TrPvalue`.
    void Pop2Select(int32_t TrPvalue);

    // Job 0: keeps where the button went down (`pressedAt`) and the window's
    // position, and starts following.
    void StartFollow(TPoint pressedAt);
    // While job 0 runs: a last step to where the button went up
    // (`releasedAt`). Then as StopTimer2.
    void StopFollow(TPoint releasedAt);
    bool Following() const { return timer2Enabled_ && TimerJob == 0; }
    // Ends whatever runs (a fade is finished first) and disables Timer2.
    void StopTimer2();
    // Runs the remaining stages of a running format or transparency fade at once.
    void FinishFade();
    // The same, and a running glide lands on the default location at once.
    void FinishJob();

    bool Timer2Enabled() const { return timer2Enabled_; }
    unsigned Timer2Interval() const { return interval_; }

  private:
    void EnableTimer2();
    void DisableTimer2();
    int StepInForce() const;
    void Follow(TPoint Curpos);
    void GlideTick();
    void FormatTick();
    void SwitchFormat();
    void FinishFormat();
    void TransparencyTick();
    void FinishTransparency();

    Parts p_;
    bool timer2Enabled_ = false;
    unsigned interval_ = Timer2IntervalMs;
    bool switching_ = false;  // inside the switch stage of a format change
};

}  // namespace dialvane
