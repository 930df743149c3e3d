// The dial's mouse buttons and the capture from press to release.

#include "win32/dial_mouse.h"

namespace dialvane {
namespace {

// Each button gets its own bit, so `held_` can track several presses at once.
unsigned Bit(MouseButton button) {
    return 1u << unsigned(button);
}

// The physical state, with the buttons swapped as the user set them.
bool Down(MouseButton button) {
    // GetAsyncKeyState reports physical buttons while messages carry swapped ones: with the swap
    // on, a Left press is looked up as VK_RBUTTON.
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    int key = VK_MBUTTON;
    if (button == MouseButton::Left) key = swapped ? VK_RBUTTON : VK_LBUTTON;
    if (button == MouseButton::Right) key = swapped ? VK_LBUTTON : VK_RBUTTON;
    // The high bit means down right now; the other bits are ignored.
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

}  // namespace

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
        // Only the first press takes the capture. Left then right sets two bits; releasing left
        // keeps the capture, releasing right gives it back.
        if (held_ == 0) SetCapture(window_);
        held_ |= Bit(button->Button);
        return button;
    }
    if (!overPicture && !captured) return std::nullopt;
    // A release over the picture is reported even when its press began elsewhere; Forget then
    // changes nothing.
    Forget(button->Button);
    return button;
}

void DialMouse::Forget(MouseButton button) {
    if (!(held_ & Bit(button))) return;
    // Cleared first: the WM_CAPTURECHANGED that ReleaseCapture sends then
    // finds nothing held.
    held_ &= ~Bit(button);
    // ReleaseCapture would also end a capture held by another window of this thread, hence the
    // check.
    if (held_ == 0 && GetCapture() == window_) ReleaseCapture();
}

bool DialMouse::CaptureLost(UINT message, LPARAM lParam) {
    if (message != WM_CAPTURECHANGED || held_ == 0) return false;
    // lParam names the window gaining the capture; if that is this window, nothing is lost.
    if (reinterpret_cast<HWND>(lParam) == window_) return false;
    held_ = 0;
    return true;
}

// Forget runs before each return, so repeated calls report the remaining buttons one by one until
// nullopt.
std::optional<DialButton> DialMouse::ReleasedUnseen() {
    for (MouseButton button : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
        if ((held_ & Bit(button)) && !Down(button)) {
            Forget(button);
            return DialButton{button, false};
        }
    }
    return std::nullopt;
}

}  // namespace dialvane
