// The dials for screen readers on Linux.

#include "qt/qt_screen_readers.h"

namespace dialvane {

void QtScreenReaders::SetDials(std::span<const DialForReaders> dials) {
    dials_.assign(dials.begin(), dials.end());
}

void QtScreenReaders::AnnounceFigure(int) {}

}  // namespace dialvane
