// The animation timer's jobs: following a drag, the glide, the two fades.

#include "motion/animation.h"

#include "gauge/gauge.h"
#include "gauge/renderer.h"
#include "gauge/sampler.h"
#include "motion/alpha.h"
#include "motion/motion_owner.h"
#include "motion/shadows.h"
#include "platform/application.h"
#include "platform/gauge_windows.h"
#include "platform/screen.h"
#include "platform/timers.h"
#include "types/rounding.h"

namespace dialvane {

namespace {

constexpr int32_t GlideTicks = 20;

int OtherShades(int32_t format) {
    return FormatGeometries[format == 0 ? 1 : 0].Shades;
}

}  // namespace

void Animator::StartTicking() {
    p_.timers.StartTimer(TimerId::Animation, interval_);
    ticking_ = true;
}

void Animator::StopTicking() {
    p_.timers.StopTimer(TimerId::Animation);
    ticking_ = false;
}

void Animator::SetMainAlpha(int alpha) {
    mainAlpha_ = alpha;
    p_.windows.SetWindowAlpha(MainWindow, uint8_t(alpha));
}

void Animator::AnimationTick() {
    // A tick that was already on its way when the timer stopped: an ended
    // drag must never follow the pointer again.
    if (!ticking_) return;
    switch (job_) {
        case Job::Follow:
            Follow(p_.screen.CursorPos());
            break;
        case Job::Glide:
            GlideTick();
            break;
        case Job::Format:
            FormatTick();
            break;
        case Job::Transparency:
            TransparencyTick();
            break;
    }
}

void Animator::StartFollow(Point pressedAt) {
    FinishFade();
    // The pointer may have moved on since the press: that move is part of
    // the drag already.
    pressPoint_ = pressedAt;
    pressWindowPos_ = p_.gauge.Pos();
    job_ = Job::Follow;
    StartTicking();
}

void Animator::StopFollow(Point releasedAt) {
    // The pointer may have moved since the last tick: the gauge is dropped
    // where it was let go.
    if (Following()) Follow(releasedAt);
    StopJob();
}

void Animator::StopJob() {
    FinishFade();
    StopTicking();
}

void Animator::Follow(Point pointer) {
    p_.shadows.MoveTogether(pressWindowPos_ - (pressPoint_ - pointer));
}

void Animator::GlideToDefault() {
    FinishJob();
    job_ = Job::Glide;
    glideTicksLeft_ = GlideTicks;
    const Point to = p_.gauge.DefaultLocation();
    const Point from = p_.settings.Location;
    // In doubles: any two 32-bit numbers are exactly apart there.
    glideStep_ = {int32_t(Round((double(to.X) - from.X) / glideTicksLeft_)),
                  int32_t(Round((double(to.Y) - from.Y) / glideTicksLeft_))};
    StartTicking();
}

void Animator::GlideTick() {
    if (glideTicksLeft_ == 1) {
        StopTicking();
        p_.shadows.MoveTogether(p_.gauge.DefaultLocation());
        p_.owner.GlideLanded();
        return;
    }
    // The glide runs on the stored location itself, without the format's offset.
    const Point next = p_.settings.Location + glideStep_;
    p_.owner.GlidedTo(next);
    p_.shadows.MoveTogether(next);
    --glideTicksLeft_;
}

void Animator::FadeToFormat(int32_t format) {
    FinishJob();
    job_ = Job::Format;
    formatStage_ = FormatStage::FadeOut;
    p_.owner.FormatChosen(format);
    mainAlpha_ = MainAlpha(StepInForce());
    p_.timers.StopTimer(TimerId::Sampling);
    StartTicking();
}

void Animator::FormatTick() {
    int i = mainAlpha_;
    const int k = StepInForce();
    const double full = MainAlpha(k);
    switch (formatStage_) {
        case FormatStage::FadeOut: {
            i -= 5 - k;
            const double fraction = i / full;
            if (fraction < 0) {
                formatStage_ = FormatStage::Switch;
                return;
            }
            SetMainAlpha(i);
            for (int j = 0; j < OtherShades(p_.settings.Format); ++j) {
                p_.windows.SetWindowAlpha(ShadowWindow(j),
                                          uint8_t(Round(p_.shadows.Alphas()[j] * fraction)));
            }
            return;
        }
        case FormatStage::Switch:
            // A tick let in by the switch's own message processing waits for it.
            if (!switching_) SwitchFormat();
            return;
        case FormatStage::FadeIn: {
            i += 5 - k;
            const double fraction = i / full;
            if (fraction > 1) {
                formatStage_ = FormatStage::Done;
                return;
            }
            SetMainAlpha(i);
            for (int j = 0; j < p_.shadows.InUse(); ++j) {
                p_.windows.SetWindowAlpha(ShadowWindow(j),
                                          uint8_t(Round(p_.shadows.Alphas()[j] * fraction)));
            }
            return;
        }
        case FormatStage::Done:
            FinishFormat();
            return;
    }
}

void Animator::SwitchFormat() {
    switching_ = true;
    SetMainAlpha(0);
    for (int j = 0; j < OtherShades(p_.settings.Format); ++j) {
        p_.windows.SetWindowAlpha(ShadowWindow(j), 0);
    }
    p_.owner.FormatSwitched(p_.gauge.ApplyFormat());
    p_.shadows.PlaceShadows(p_.owner.GaugeShown());
    p_.windows.BringToForeground(MainWindow);
    formatStage_ = FormatStage::FadeIn;
    switching_ = false;
    p_.renderer.DrawFrame(p_.sampler.Latest());
    p_.application.ProcessMessages();
}

void Animator::FinishFormat() {
    SetMainAlpha(MainAlpha(StepInForce()));
    for (int j = 0; j < p_.shadows.InUse(); ++j) {
        p_.windows.SetWindowAlpha(ShadowWindow(j), p_.shadows.Alphas()[j]);
    }
    formatStage_ = FormatStage::Done;
    StopTicking();
    p_.timers.StartTimer(TimerId::Sampling, SamplingIntervalMs);
    p_.owner.FormatFadeFinished();
}

void Animator::FadeToStep(int32_t step) {
    FinishJob();
    job_ = Job::Transparency;
    fadeTo_ = step;
    fadeFrom_ = StepInForce();
    mainAlpha_ = MainAlpha(fadeFrom_);
    if (fadeTo_ == fadeFrom_) {
        FinishTransparency();
        return;
    }
    transparencyStage_ =
        fadeTo_ > fadeFrom_ ? TransparencyStage::Falling : TransparencyStage::Rising;
    interval_ = FadeIntervalMs;
    StartTicking();
}

void Animator::TransparencyTick() {
    int i = mainAlpha_;
    const double k = MainAlpha(fadeFrom_);
    const double h = MainAlpha(fadeTo_);
    double fraction = 0;
    switch (transparencyStage_) {
        case TransparencyStage::Rising:
            i += fadeFrom_ - fadeTo_;
            fraction = (i - k) / (h - k);
            break;
        case TransparencyStage::Falling:
            i -= fadeTo_ - fadeFrom_;
            fraction = (k - i) / (k - h);
            break;
        case TransparencyStage::Done:
            FinishTransparency();
            return;
    }
    if (fraction > 1) {
        transparencyStage_ = TransparencyStage::Done;
        return;
    }
    SetMainAlpha(i);
    for (int j = 0; j < ShadowCount; ++j) {
        const int from = p_.shadows.Alphas()[j];
        const int to = ShadowAlpha(j, fadeTo_);
        p_.windows.SetWindowAlpha(ShadowWindow(j), uint8_t(from + Round((to - from) * fraction)));
    }
}

void Animator::FinishTransparency() {
    SetMainAlpha(MainAlpha(fadeTo_));
    p_.shadows.ApplyStep(fadeTo_);
    transparencyStage_ = TransparencyStage::Done;
    interval_ = AnimationIntervalMs;
    StopTicking();
    p_.owner.TransparencyFadeFinished(fadeTo_);
}

void Animator::FinishJob() {
    if (ticking_ && job_ == Job::Glide) {
        glideTicksLeft_ = 1;
        GlideTick();
    }
    FinishFade();
}

void Animator::FinishFade() {
    if (!ticking_) return;
    if (job_ == Job::Format) {
        if (formatStage_ <= FormatStage::Switch && !switching_) SwitchFormat();
        FinishFormat();
    } else if (job_ == Job::Transparency) {
        FinishTransparency();
    }
}

}  // namespace dialvane
