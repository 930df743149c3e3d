#pragma once
// The dials for screen readers on Linux: kept for Qt's accessibility bridge.

#include <vector>

#include "platform/screen_readers.h"

namespace dialvane {

class QtScreenReaders : public ScreenReaders {
  public:
    void SetDials(std::span<const DialForReaders> dials) override;
    void AnnounceFigure(int index) override;

  private:
    std::vector<DialForReaders> dials_;
};

}  // namespace dialvane
