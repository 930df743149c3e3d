#pragma once
// An out-of-context hook on the value-change events of one process, as a
// screen reader sets it; unhooked when it goes.

#include <windows.h>

namespace dialvane::testing {

class ValueChangeHook {
  public:
    ValueChangeHook(DWORD process, WINEVENTPROC handler)
        : hook_(SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr,
                                handler, process, 0, WINEVENT_OUTOFCONTEXT)) {}
    ~ValueChangeHook() {
        if (hook_) UnhookWinEvent(hook_);
    }
    ValueChangeHook(const ValueChangeHook&) = delete;
    ValueChangeHook& operator=(const ValueChangeHook&) = delete;
    bool Set() const { return hook_ != nullptr; }

  private:
    HWINEVENTHOOK hook_;
};

}  // namespace dialvane::testing
