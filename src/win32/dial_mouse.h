#pragma once
// The mouse buttons on the dial. From a press over the picture to the release
// of the last button held, the window keeps the mouse captured, so the
// release arrives wherever the pointer is. When another window takes the
// capture meanwhile, no release comes: the presses are lost. Where the system
// does not carry a release to the dial although the button went up (wine
// honours a capture only for the foreground thread), it is made up.

#include <windows.h>

#include <optional>

#include "platform/events.h"

namespace dialvane {

struct DialButton {
    MouseButton Button;
    bool Down;
};

// The button and direction of a button message; nullopt for other messages.
std::optional<DialButton> DialButtonOf(UINT message);

class DialMouse {
  public:
    explicit DialMouse(HWND window) : window_(window) {}

    // What a button message means for the dial: a press counts over the
    // picture only, a release over the picture or while the dial holds the
    // mouse. Takes and gives back the capture.
    std::optional<DialButton> Translate(UINT message, bool overPicture);
    // True when `message` (WM_CAPTURECHANGED) takes the capture from presses
    // still held; they are forgotten. Giving it back at the release is no loss.
    bool CaptureLost(UINT message, LPARAM lParam);
    // The release of a button pressed on the dial that is up now although
    // no release message came; one at a time.
    std::optional<DialButton> ReleasedUnseen();

  private:
    // The button is up: forgotten, and the capture given back after the last.
    void Forget(MouseButton button);

    HWND window_;
    unsigned held_ = 0;  // a bit per button pressed on the dial and not yet released
};

}  // namespace dialvane
