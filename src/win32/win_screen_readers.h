#pragma once
// The dials for screen readers on Windows: kept for WM_GETOBJECT.

#include <vector>

#include "platform/screen_readers.h"

namespace dialvane {

class WinScreenReaders : public ScreenReaders {
  public:
    void SetDials(std::span<const DialForReaders> dials) override;
    void AnnounceFigure(int index) override;

  private:
    std::vector<DialForReaders> dials_;
};

}  // namespace dialvane
