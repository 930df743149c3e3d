// The dials for screen readers on Windows.

#include "win32/win_screen_readers.h"

namespace dialvane {

void WinScreenReaders::SetDials(std::span<const DialForReaders> dials) {
    dials_.assign(dials.begin(), dials.end());
}

void WinScreenReaders::AnnounceFigure(int) {}

}  // namespace dialvane
