#pragma once
// Message boxes owned by the gauge, so that they stay above it also when it
// is on top.

#include <windows.h>

#include "platform/dialogs.h"

namespace dialvane {

// MB_OK, with the exclamation icon for a warning.
UINT MessageBoxFlags(MessageIcon icon);

class WinDialogs : public Dialogs {
  public:
    explicit WinDialogs(HWND owner) : owner_(owner) {}
    void ShowMessage(const std::string& caption, const std::string& text,
                     MessageIcon icon) override;

  private:
    HWND owner_;
};

}  // namespace dialvane
