#pragma once
// Where the platform calls into the core: an error raised inside a handler is
// shown in a message box titled with the application title, the rest of that
// handler is skipped, and the program goes on.

#include <exception>
#include <string>

#include "platform/platform.h"

namespace dialvane {

template <class Handler>
void Guarded(Platform& platform, const std::string& title, Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        platform.ShowMessage(title, e.what());
    } catch (...) {
        platform.ShowMessage(title, "An unexpected error occurred.");
    }
}

}  // namespace dialvane
