#pragma once
// Dragging the gauge with the left mouse button: the press lifts the gauge
// and its shadows into the topmost band and starts the follow job; the
// release reports where the gauge was dropped; its owner keeps and saves that.
//
// The gauge keeps the offset to the pointer that it had where the button
// went down, not where the pointer is by the time the press is handled; and
// it is dropped where the button went up, not where the last tick left it.

#include "motion/motion_parts.h"
#include "types/point.h"

namespace dialvane {

class Animator;

class Dragging {
  public:
    struct Parts : MotionParts {
        Animator& animator;
    };
    explicit Dragging(Parts parts) : p_(std::move(parts)) {}

    // Left press on the dial, the pointer at `at` on the screen.
    void Press(Point at);
    // Left release on the dial, the pointer at `at`: a running drag takes its
    // last step to there. Then reports the drop.
    void Release(Point at);
    // The dial lost the mouse to another window: a running drag ends where
    // the gauge stands, as a release there would. Nothing else is touched.
    void MouseLost();

  private:
    // The end of every drag: the band the settings ask for, the hand cursor,
    // the stored location of where the gauge stands reported.
    void Drop();

    Parts p_;
};

}  // namespace dialvane
