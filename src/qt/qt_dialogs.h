#pragma once
// Message boxes with QMessageBox.

#include "platform/dialogs.h"

namespace dialvane {

class QtDialogs : public Dialogs {
  public:
    void ShowMessage(const std::string& caption, const std::string& text,
                     MessageIcon icon) override;
};

}  // namespace dialvane
