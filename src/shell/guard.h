#pragma once
// Where the platform calls into the core: an error raised inside a handler is
// shown in a message box titled with the application title, the rest of that
// handler is skipped, and the program goes on.

#include <exception>
#include <string>

#include "platform/dialogs.h"

namespace dialvane {

template <class Handler>
void Guarded(Dialogs& dialogs, const std::string& title, Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        dialogs.ShowMessage(title, e.what(), MessageIcon::None);
    } catch (...) {
        dialogs.ShowMessage(title, "An unexpected error occurred.", MessageIcon::None);
    }
}

}  // namespace dialvane
