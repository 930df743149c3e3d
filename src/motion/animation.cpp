// The animation timer's jobs: following a drag, the glide, the two fades.

#include "motion/animation.h"

#include "gauge/gauge.h"
#include "gauge/sampler.h"
#include "gauge/scaler.h"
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

int OtherShades(int32_t picSize) {
    return ImgSize[picSize == 0 ? 1 : 0].Shades;
}

}  // namespace

void Animator::EnableTimer2() {
    p_.timers.StartTimer(TimerId::Animation, interval_);
    timer2Enabled_ = true;
}

void Animator::DisableTimer2() {
    p_.timers.StopTimer(TimerId::Animation);
    timer2Enabled_ = false;
}

void Animator::SetMainAlpha(int alpha) {
    mainAlpha_ = alpha;
    p_.windows.SetWindowAlpha(MainWindow, uint8_t(alpha));
}

void Animator::Timer2Timer() {
    // A tick that was already on its way when the timer stopped: an ended
    // drag must never follow the pointer again.
    if (!timer2Enabled_) return;
    switch (TimerJob) {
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

void Animator::StartFollow(TPoint pressedAt) {
    FinishFade();
    // The pointer may have moved on since the press: that move is part of
    // the drag already.
    mousePos = pressedAt;
    PicPos = p_.gauge.Pos();
    TimerJob = Job::Follow;
    EnableTimer2();
}

void Animator::StopFollow(TPoint releasedAt) {
    // The pointer may have moved since the last tick: the gauge is dropped
    // where it was let go.
    if (Following()) Follow(releasedAt);
    StopTimer2();
}

void Animator::StopTimer2() {
    FinishFade();
    DisableTimer2();
}

void Animator::Follow(TPoint Curpos) {
    p_.shadows.MoveTogether(PicPos - (mousePos - Curpos));
}

void Animator::Jump2DefaultLoc() {
    FinishJob();
    TimerJob = Job::Glide;
    AutoCount = GlideTicks;
    const TPoint to = p_.gauge.DefaultLocation();
    const TPoint from = p_.settings.CurrentLocation;
    // In doubles: any two 32-bit numbers are exactly apart there.
    AutoDrag = {int32_t(Round((double(to.X) - from.X) / AutoCount)),
                int32_t(Round((double(to.Y) - from.Y) / AutoCount))};
    EnableTimer2();
}

void Animator::GlideTick() {
    if (AutoCount == 1) {
        DisableTimer2();
        p_.shadows.MoveTogether(p_.gauge.DefaultLocation());
        p_.owner.GlideLanded();
        return;
    }
    // The glide runs on the stored location itself, without the format's offset.
    const TPoint next = p_.settings.CurrentLocation + AutoDrag;
    p_.owner.GlidedTo(next);
    p_.shadows.MoveTogether(next);
    --AutoCount;
}

void Animator::SetSize(int32_t Pic_size) {
    FinishJob();
    TimerJob = Job::Format;
    formatStage = FormatStage::FadeOut;
    p_.owner.FormatChosen(Pic_size);
    mainAlpha_ = MainAlpha(StepInForce());
    p_.timers.StopTimer(TimerId::Sampling);
    EnableTimer2();
}

void Animator::FormatTick() {
    int i = mainAlpha_;
    const int k = StepInForce();
    const double full = MainAlpha(k);
    switch (formatStage) {
        case FormatStage::FadeOut: {
            i -= 5 - k;
            const double Bfactor = i / full;
            if (Bfactor < 0) {
                formatStage = FormatStage::Switch;
                return;
            }
            SetMainAlpha(i);
            for (int j = 0; j < OtherShades(p_.settings.PicSize); ++j) {
                p_.windows.SetWindowAlpha(ShadowWindow(j),
                                          uint8_t(Round(p_.shadows.ABValue[j] * Bfactor)));
            }
            return;
        }
        case FormatStage::Switch:
            // A tick let in by the switch's own message processing waits for it.
            if (!switching_) SwitchFormat();
            return;
        case FormatStage::FadeIn: {
            i += 5 - k;
            const double Bfactor = i / full;
            if (Bfactor > 1) {
                formatStage = FormatStage::Done;
                return;
            }
            SetMainAlpha(i);
            for (int j = 0; j < p_.shadows.InUse(); ++j) {
                p_.windows.SetWindowAlpha(ShadowWindow(j),
                                          uint8_t(Round(p_.shadows.ABValue[j] * Bfactor)));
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
    for (int j = 0; j < OtherShades(p_.settings.PicSize); ++j) {
        p_.windows.SetWindowAlpha(ShadowWindow(j), 0);
    }
    p_.owner.FormatSwitched(p_.gauge.Set_PicSize());
    p_.shadows.SetShade(p_.owner.GaugeShown());
    p_.windows.BringToForeground(MainWindow);
    formatStage = FormatStage::FadeIn;
    switching_ = false;
    p_.renderer.Scaler(p_.sampler.Ctmp, int32_t(p_.sampler.Mtmp));
    p_.application.ProcessMessages();
}

void Animator::FinishFormat() {
    SetMainAlpha(MainAlpha(StepInForce()));
    for (int j = 0; j < p_.shadows.InUse(); ++j) {
        p_.windows.SetWindowAlpha(ShadowWindow(j), p_.shadows.ABValue[j]);
    }
    formatStage = FormatStage::Done;
    DisableTimer2();
    p_.timers.StartTimer(TimerId::Sampling, SamplingIntervalMs);
    p_.owner.FormatFadeFinished();
}

void Animator::Pop2Select(int32_t TrPvalue) {
    FinishJob();
    TimerJob = Job::Transparency;
    FadeDest = TrPvalue;
    FadeSrc = StepInForce();
    mainAlpha_ = MainAlpha(FadeSrc);
    if (FadeDest == FadeSrc) {
        FinishTransparency();
        return;
    }
    transparencyStage = FadeDest > FadeSrc ? TransparencyStage::Falling : TransparencyStage::Rising;
    interval_ = FadeIntervalMs;
    EnableTimer2();
}

void Animator::TransparencyTick() {
    int i = mainAlpha_;
    const double k = MainAlpha(FadeSrc);
    const double h = MainAlpha(FadeDest);
    double Bfactor = 0;
    switch (transparencyStage) {
        case TransparencyStage::Rising:
            i += FadeSrc - FadeDest;
            Bfactor = (i - k) / (h - k);
            break;
        case TransparencyStage::Falling:
            i -= FadeDest - FadeSrc;
            Bfactor = (k - i) / (k - h);
            break;
        case TransparencyStage::Done:
            FinishTransparency();
            return;
    }
    if (Bfactor > 1) {
        transparencyStage = TransparencyStage::Done;
        return;
    }
    SetMainAlpha(i);
    for (int j = 0; j < ShadowCount; ++j) {
        const int from = p_.shadows.ABValue[j];
        const int to = ShadowAlpha(j, FadeDest);
        p_.windows.SetWindowAlpha(ShadowWindow(j), uint8_t(from + Round((to - from) * Bfactor)));
    }
}

void Animator::FinishTransparency() {
    SetMainAlpha(MainAlpha(FadeDest));
    p_.shadows.ApplyStep(FadeDest);
    transparencyStage = TransparencyStage::Done;
    interval_ = Timer2IntervalMs;
    DisableTimer2();
    p_.owner.TransparencyFadeFinished(FadeDest);
}

void Animator::FinishJob() {
    if (timer2Enabled_ && TimerJob == Job::Glide) {
        AutoCount = 1;
        GlideTick();
    }
    FinishFade();
}

void Animator::FinishFade() {
    if (!timer2Enabled_) return;
    if (TimerJob == Job::Format) {
        if (formatStage <= FormatStage::Switch && !switching_) SwitchFormat();
        FinishFormat();
    } else if (TimerJob == Job::Transparency) {
        FinishTransparency();
    }
}

}  // namespace dialvane
