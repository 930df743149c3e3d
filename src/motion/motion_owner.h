#pragma once
// What the animator and the drag need of the form that owns them: they
// report what came of a job (a glide step, a format switched, a fade ended,
// a drop) and the owner keeps and saves the state; they never write it.

#include <cstdint>

#include "gauge/gauge.h"
#include "types/point.h"

namespace dialvane {

class MotionOwner {
  public:
    virtual ~MotionOwner() = default;

    // Whether the gauge is shown: a format switch shows the shadows only then.
    virtual bool GaugeShown() const = 0;

    // The glide has reached stored location `stored` (one tick of it).
    virtual void GlidedTo(Point stored) = 0;
    // The glide has landed on the default location.
    virtual void GlideLanded() = 0;
    // A format fade starts toward `format`; from now on it is the format.
    virtual void FormatChosen(int32_t format) = 0;
    // The fade switched the face: where that placed the gauge.
    virtual void FormatSwitched(const Placement& placed) = 0;
    // The format fade has ended.
    virtual void FormatFadeFinished() = 0;
    // The transparency fade has ended at step `step`.
    virtual void TransparencyFadeFinished(int32_t step) = 0;
    // A drag ended with the gauge at stored location `stored`.
    virtual void Dropped(Point stored, bool atDefault) = 0;
};

}  // namespace dialvane
