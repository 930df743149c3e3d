// Message boxes through MessageBoxW.

#include "win32/win_dialogs.h"

#include "win32/utf8.h"

namespace dialvane {

// ShowMessage blocks until the box is closed, while the box's own loop keeps dispatching this
// thread's messages; an icon other than Warning shows none.
UINT MessageBoxFlags(MessageIcon icon) {
    return MB_OK | (icon == MessageIcon::Warning ? MB_ICONEXCLAMATION : 0);
}

void WinDialogs::ShowMessage(const std::string& caption, const std::string& text,
                             MessageIcon icon) {
    MessageBoxW(owner_, Widen(text).c_str(), Widen(caption).c_str(), MessageBoxFlags(icon));
}

}  // namespace dialvane
