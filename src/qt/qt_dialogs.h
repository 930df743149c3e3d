#pragma once
// Message boxes with QMessageBox.

#include <functional>

#include "platform/dialogs.h"

namespace dialvane {

class QtDialogs : public Dialogs {
  public:
    void ShowMessage(const std::string& caption, const std::string& text,
                     MessageIcon icon) override;
    // Runs before each box is made: it brings Qt's look to the gauge's scale.
    void SetBeforeShowing(std::function<void()> before) { before_ = std::move(before); }

  private:
    std::function<void()> before_;
};

}  // namespace dialvane
