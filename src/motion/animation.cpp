// The animation timer's jobs: following a drag, the glide home and the fades.

#include "motion/animation.h"

#include <cstdlib>
#include <string>

#include "gauge/gauge.h"
#include "gauge/sampler.h"
#include "gauge/scaler.h"
#include "motion/alpha.h"
#include "motion/shadows.h"
#include "platform/application.h"
#include "platform/gauge_windows.h"
#include "platform/screen.h"
#include "platform/timers.h"
#include "types/rounding.h"

namespace dialvane {

namespace {

constexpr int32_t GlideTicks = 20;
constexpr unsigned SamplingIntervalMs = 100;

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

int Animator::StepInForce() const {
    // The settings reader lets only the steps 0 to 4 through.
    return int(std::strtol(p_.settings.DoorKijk.c_str(), nullptr, 10));
}

void Animator::Timer2Timer() {
    // A tick that was already on its way when the timer stopped: an ended
    // drag must never follow the pointer again.
    if (!timer2Enabled_) return;
    switch (TimerJob) {
        case 0:
            Follow(p_.screen.CursorPos());
            break;
        case 1:
            GlideTick();
            break;
        case 2:
            FormatTick();
            break;
        case 3:
            TransparencyTick();
            break;
        default:
            break;
    }
}

void Animator::StartFollow(TPoint pressedAt) {
    FinishFade();
    // The pointer may have moved on since the press: that move is part of
    // the drag already.
    mousePos = pressedAt;
    PicPos = p_.gauge.Pos();
    TimerJob = 0;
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
    TimerJob = 1;
    AutoCount = GlideTicks;
    const TPoint to = p_.gauge.DefaultLocation();
    const TPoint& from = p_.settings.CurrentLocation;
    // In doubles: any two 32-bit numbers are exactly apart there.
    AutoDrag = {int32_t(Round((double(to.X) - from.X) / AutoCount)),
                int32_t(Round((double(to.Y) - from.Y) / AutoCount))};
    EnableTimer2();
}

void Animator::GlideTick() {
    if (AutoCount == 1) {
        DisableTimer2();
        p_.settings.CurrentLocation = {0, 0};
        p_.shadows.MoveTogether(p_.gauge.DefaultLocation());
        p_.saveSettings();
        return;
    }
    // The glide runs on the stored location itself, without the format's offset.
    p_.settings.CurrentLocation = p_.settings.CurrentLocation + AutoDrag;
    p_.shadows.MoveTogether(p_.settings.CurrentLocation);
    --AutoCount;
}

void Animator::SetSize(int32_t Pic_size) {
    FinishJob();
    TimerJob = 2;
    FadePic = 0;
    p_.settings.PicSize = Pic_size;
    p_.timers.StopTimer(TimerId::Sampling);
    EnableTimer2();
}

void Animator::FormatTick() {
    int i = p_.windows.WindowAlpha(MainWindow);
    const int k = StepInForce();
    const double full = MainAlpha(k);
    switch (FadePic) {
        case 0: {
            i -= 5 - k;
            const double Bfactor = i / full;
            if (Bfactor < 0) {
                FadePic = 1;
                return;
            }
            p_.windows.SetWindowAlpha(MainWindow, uint8_t(i));
            for (int j = 0; j < OtherShades(p_.settings.PicSize); ++j) {
                p_.windows.SetWindowAlpha(ShadowWindow(j),
                                          uint8_t(Round(p_.shadows.ABValue[j] * Bfactor)));
            }
            return;
        }
        case 1:
            // A tick let in by the switch's own message processing waits for it.
            if (!switching_) SwitchFormat();
            return;
        case 2: {
            i += 5 - k;
            const double Bfactor = i / full;
            if (Bfactor > 1) {
                FadePic = 3;
                return;
            }
            p_.windows.SetWindowAlpha(MainWindow, uint8_t(i));
            for (int j = 0; j < p_.shadows.InUse(); ++j) {
                p_.windows.SetWindowAlpha(ShadowWindow(j),
                                          uint8_t(Round(p_.shadows.ABValue[j] * Bfactor)));
            }
            return;
        }
        case 3:
            FinishFormat();
            return;
        default:
            return;
    }
}

void Animator::SwitchFormat() {
    switching_ = true;
    p_.windows.SetWindowAlpha(MainWindow, 0);
    for (int j = 0; j < OtherShades(p_.settings.PicSize); ++j) {
        p_.windows.SetWindowAlpha(ShadowWindow(j), 0);
    }
    p_.menu[RowDefaultLocation].Flag = p_.gauge.Set_PicSize();
    p_.shadows.SetShade(p_.menu[RowVisibility].SubFlags[0]);
    p_.windows.BringToForeground(MainWindow);
    FadePic = 2;
    switching_ = false;
    p_.renderer.Scaler(p_.sampler.Ctmp, int32_t(p_.sampler.Mtmp));
    p_.application.ProcessMessages();
}

void Animator::FinishFormat() {
    const int k = StepInForce();
    p_.windows.SetWindowAlpha(MainWindow, MainAlpha(k));
    for (int j = 0; j < p_.shadows.InUse(); ++j) {
        p_.windows.SetWindowAlpha(ShadowWindow(j), p_.shadows.ABValue[j]);
    }
    FadePic = 3;
    DisableTimer2();
    p_.timers.StartTimer(TimerId::Sampling, SamplingIntervalMs);
    p_.saveSettings();
}

void Animator::Pop2Select(int32_t TrPvalue) {
    FinishJob();
    TimerJob = 3;
    FadeDest = TrPvalue;
    FadeSrc = StepInForce();
    if (FadeDest == FadeSrc) {
        FinishTransparency();
        return;
    }
    FadePic = FadeDest > FadeSrc ? 1 : 0;
    interval_ = FadeIntervalMs;
    EnableTimer2();
}

void Animator::TransparencyTick() {
    int i = p_.windows.WindowAlpha(MainWindow);
    const double k = MainAlpha(FadeSrc);
    const double h = MainAlpha(FadeDest);
    double Bfactor = 0;
    switch (FadePic) {
        case 0:
            i += FadeSrc - FadeDest;
            Bfactor = (i - k) / (h - k);
            break;
        case 1:
            i -= FadeDest - FadeSrc;
            Bfactor = (k - i) / (k - h);
            break;
        case 2:
            FinishTransparency();
            return;
        default:
            return;
    }
    if (Bfactor > 1) {
        FadePic = 2;
        return;
    }
    p_.windows.SetWindowAlpha(MainWindow, uint8_t(i));
    for (int j = 0; j < ShadowCount; ++j) {
        const int from = p_.shadows.ABValue[j];
        const int to = ShadowAlpha(j, FadeDest);
        p_.windows.SetWindowAlpha(ShadowWindow(j), uint8_t(from + Round((to - from) * Bfactor)));
    }
}

void Animator::FinishTransparency() {
    p_.windows.SetWindowAlpha(MainWindow, MainAlpha(FadeDest));
    p_.shadows.ApplyStep(FadeDest);
    p_.settings.DoorKijk = std::to_string(FadeDest);
    FadePic = 2;
    interval_ = Timer2IntervalMs;
    DisableTimer2();
    p_.saveSettings();
}

void Animator::FinishJob() {
    if (timer2Enabled_ && TimerJob == 1) {
        AutoCount = 1;
        GlideTick();
    }
    FinishFade();
}

void Animator::FinishFade() {
    if (!timer2Enabled_) return;
    if (TimerJob == 2) {
        if (FadePic <= 1 && !switching_) SwitchFormat();
        FinishFormat();
    } else if (TimerJob == 3) {
        FinishTransparency();
    }
}

}  // namespace dialvane
