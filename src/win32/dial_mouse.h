#pragma once
// The mouse buttons on the dial. From a press over the picture to the release
// of the last button held, the window keeps the mouse captured, so the
// release arrives wherever the pointer is.

#include <windows.h>

#include <optional>

#include "platform/events.h"

namespace dialvane::win32 {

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

  private:
    HWND window_;
    int held_ = 0;  // buttons pressed on the dial and not yet released
};

}  // namespace dialvane::win32
