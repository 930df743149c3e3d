// The dial's mouse buttons and the capture from press to release.

#include "win32/dial_mouse.h"

namespace dialvane::win32 {

std::optional<DialButton> DialButtonOf(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
            return DialButton{MouseButton::Left, true};
        case WM_LBUTTONUP:
            return DialButton{MouseButton::Left, false};
        case WM_RBUTTONDOWN:
            return DialButton{MouseButton::Right, true};
        case WM_RBUTTONUP:
            return DialButton{MouseButton::Right, false};
        case WM_MBUTTONDOWN:
            return DialButton{MouseButton::Middle, true};
        case WM_MBUTTONUP:
            return DialButton{MouseButton::Middle, false};
        default:
            return std::nullopt;
    }
}

std::optional<DialButton> DialMouse::Translate(UINT message, bool overPicture) {
    const auto button = DialButtonOf(message);
    if (!button) return std::nullopt;
    const bool captured = GetCapture() == window_;
    if (button->Down) {
        if (!overPicture) return std::nullopt;
        if (!captured) held_ = 0;  // a capture lost meanwhile ended the old presses
        if (held_++ == 0) SetCapture(window_);
        return button;
    }
    if (!overPicture && !captured) return std::nullopt;
    if (held_ > 0 && --held_ == 0 && captured) ReleaseCapture();
    return button;
}

}  // namespace dialvane::win32
