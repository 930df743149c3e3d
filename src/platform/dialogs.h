#pragma once
// Modal message boxes with an OK button. They return when closed; the timers
// keep ticking meanwhile.

#include <string>

namespace dialvane {

enum class MessageIcon {
    None,     // the simple message dialog
    Warning,  // the exclamation icon (the About box)
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual void ShowMessage(const std::string& caption, const std::string& text,
                             MessageIcon icon) = 0;
};

}  // namespace dialvane
