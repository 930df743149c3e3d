#pragma once
// The animation timer and its one job slot: following the pointer
// while the dial is dragged, the glide to the default location, the format
// change and the transparency change. It writes no setting: what comes of a
// job goes to its owner (MotionOwner), which keeps the state.
//
// A job that a new one would cut short: a running format or transparency
// fade is finished at once (its remaining stages run to the end state:
// new format shown, sampling timer running, alpha values of the step in
// force, the timer back at 15 ms) before the press or command goes on. A glide
// is finished at once by a command (the gauge lands on the default location,
// as asked) and replaced by a press (the person has taken hold of the
// gauge). The follow job is replaced. Choosing the transparency step already
// in force finishes at once as well, so no fraction over a zero distance is
// ever taken and the timer stops.

#include <cstdint>

#include "motion/motion_parts.h"
#include "types/point.h"

namespace dialvane {

class Application;
class Renderer;
class Sampler;
class Screen;
class Timers;

inline constexpr unsigned AnimationIntervalMs = 15;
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
    struct Parts : MotionParts {
        Renderer& renderer;
        const Sampler& sampler;  // latest samples for the repaint of a format switch
        Timers& timers;
        Screen& screen;
        Application& application;
    };
    explicit Animator(Parts parts) : p_(std::move(parts)) {}

    // One tick of the animation timer: one step of the job it runs;
    // nothing while the timer is stopped.
    void AnimationTick();

    // Glide from the stored location to the default one in 20 ticks.
    void GlideToDefault();
    // Fade out, switch to format `format`, fade in.
    void FadeToFormat(int32_t format);
    // Cross-fade to transparency step `step`.
    void FadeToStep(int32_t step);

    // Follow: keeps where the button went down (`pressedAt`) and the window's
    // position, and starts following.
    void StartFollow(Point pressedAt);
    // While following: a last step to where the button went up
    // (`releasedAt`). Then as StopJob.
    void StopFollow(Point releasedAt);
    bool Following() const { return ticking_ && job_ == Job::Follow; }
    // Following the pointer or gliding: the gauge is on its way somewhere.
    bool Moving() const { return ticking_ && (job_ == Job::Follow || job_ == Job::Glide); }
    // Ends whatever runs (a fade is finished first) and stops the timer.
    void StopJob();
    // Runs the remaining stages of a running format or transparency fade at once.
    void FinishFade();
    // The same, and a running glide lands on the default location at once.
    void FinishJob();

    unsigned AnimationInterval() const { return interval_; }

  private:
    void StartTicking();
    void StopTicking();
    int StepInForce() const { return p_.settings.Step; }
    // The main window's alpha as the fade last set it.
    void SetMainAlpha(int alpha);
    void Follow(Point pointer);
    void GlideTick();
    void FormatTick();
    void SwitchFormat();
    void FinishFormat();
    void TransparencyTick();
    void FinishTransparency();

    Parts p_;
    Job job_ = Job::Follow;
    FormatStage formatStage_ = FormatStage::Done;
    TransparencyStage transparencyStage_ = TransparencyStage::Done;
    int32_t fadeFrom_ = 0;
    int32_t fadeTo_ = 0;
    int32_t glideTicksLeft_ = 0;
    Point glideStep_;
    Point pressPoint_;  // pointer where the left button went down
    Point pressWindowPos_;
    bool ticking_ = false;
    unsigned interval_ = AnimationIntervalMs;
    bool switching_ = false;  // inside the switch stage of a format change
    // The main window's alpha while a fade runs, held here rather than read
    // back from the window; at rest it is the alpha of the step in force.
    int mainAlpha_ = 0;
};

}  // namespace dialvane
