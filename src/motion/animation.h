#pragma once
// The animation timer (Timer2) and its one job slot: following the pointer
// while the dial is dragged, the glide to the default location, the format
// change and the transparency change. It writes no setting: what comes of a
// job goes to its owner (MotionOwner), which keeps the state.
//
// Names kept from the gauge's first form, by what they hold:
//   Timer2Timer      one tick of the animation timer
//   TimerJob         the job the timer runs
//   Jump2DefaultLoc  start the glide to the default location
//   SetSize          start the fade to another format
//   Pop2Select       start the fade to another transparency step
//   AutoDrag/Count   the glide's step and the ticks left
//   FadeSrc/FadeDest the transparency steps a fade runs from and to
//   mousePos/PicPos  pointer and window where a drag took hold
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

#include "types/point.h"
#include "types/settings.h"

namespace dialvane {

class Application;
class Gauge;
class GaugeWindows;
class MotionOwner;
class Renderer;
class Sampler;
class Screen;
class Shadows;
class Timers;

inline constexpr unsigned Timer2IntervalMs = 15;
inline constexpr unsigned FadeIntervalMs = 9;

// The jobs of the animation timer.
enum class Job { Follow, Glide, Format, Transparency };
// The stages of a format change.
enum class FormatStage { FadeOut, Switch, FadeIn, Done };
// The stages of a transparency change: the main window's alpha rises to a
// lower step or falls to a higher one.
enum class TransparencyStage { Rising, Falling, Done };

class Animator {
  public:
    struct Parts {
        const Settings& settings;  // kept by the owner
        MotionOwner& owner;
        Gauge& gauge;
        Shadows& shadows;
        Renderer& renderer;
        const Sampler& sampler;  // latest samples for the repaint of a format switch
        GaugeWindows& windows;
        Timers& timers;
        Screen& screen;
        Application& application;
    };
    explicit Animator(Parts parts) : p_(std::move(parts)) {}

    Job TimerJob = Job::Follow;
    FormatStage formatStage = FormatStage::Done;
    TransparencyStage transparencyStage = TransparencyStage::Done;
    int32_t FadeSrc = 0;
    int32_t FadeDest = 0;
    int32_t AutoCount = 0;
    TPoint AutoDrag;
    TPoint mousePos;  // pointer where the left button went down
    TPoint PicPos;    // main window's top-left at the left press

    // One tick of Timer2: one step of the job in TimerJob; nothing while
    // Timer2 is disabled.
    void Timer2Timer();

    // Glide from the stored location to the default one in 20 ticks.
    void Jump2DefaultLoc();
    // Fade out, switch to format `Pic_size`, fade in.
    void SetSize(int32_t Pic_size);
    // Cross-fade to transparency step `TrPvalue`.
    void Pop2Select(int32_t TrPvalue);

    // Follow: keeps where the button went down (`pressedAt`) and the window's
    // position, and starts following.
    void StartFollow(TPoint pressedAt);
    // While following: a last step to where the button went up
    // (`releasedAt`). Then as StopTimer2.
    void StopFollow(TPoint releasedAt);
    bool Following() const { return timer2Enabled_ && TimerJob == Job::Follow; }
    // Following the pointer or gliding: the gauge is on its way somewhere.
    bool Moving() const {
        return timer2Enabled_ && (TimerJob == Job::Follow || TimerJob == Job::Glide);
    }
    // Ends whatever runs (a fade is finished first) and disables Timer2.
    void StopTimer2();
    // Runs the remaining stages of a running format or transparency fade at once.
    void FinishFade();
    // The same, and a running glide lands on the default location at once.
    void FinishJob();

    unsigned Timer2Interval() const { return interval_; }

  private:
    void EnableTimer2();
    void DisableTimer2();
    int StepInForce() const { return p_.settings.DoorKijk; }
    // The main window's alpha as the fade last set it.
    void SetMainAlpha(int alpha);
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
    // The main window's alpha while a fade runs, held here rather than read
    // back from the window; at rest it is the alpha of the step in force.
    int mainAlpha_ = 0;
};

}  // namespace dialvane
