#pragma once
// Where the platform's windows, timers, menu and tray icon send what happens.
// Nothing is sent before the core is ready to take it.

#include "platform/events.h"

namespace dialvane {

class EventTarget {
  public:
    void Set(Events* events) { events_ = events; }
    // Calls `send` with the core's events, or does nothing before Set.
    template <typename Call>
    void Send(Call&& call) const {
        if (events_) call(*events_);
    }

  private:
    Events* events_ = nullptr;
};

}  // namespace dialvane
