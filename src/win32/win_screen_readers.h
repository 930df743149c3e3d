#pragma once
// The dials for screen readers on Windows. The main window answers a
// reader's WM_GETOBJECT for its client area with the dials' MSAA object,
// made (and COM entered) at the first question, so that a gauge nobody reads
// pays nothing; a figure's change goes out as a value-change event, which
// costs nothing while no reader listens.

#include <windows.h>

#include <optional>
#include <string>

#include "platform/screen_readers.h"
#include "win32/com_ref.h"
#include "win32/dials_accessible.h"

namespace dialvane {

class WinScreenReaders : public ScreenReaders {
  public:
    // The dials of `window`, which readers know by `name`.
    WinScreenReaders(HWND window, std::wstring name);
    ~WinScreenReaders() override;
    WinScreenReaders(const WinScreenReaders&) = delete;
    WinScreenReaders& operator=(const WinScreenReaders&) = delete;

    void SetDials(std::span<const DialForReaders> dials) override;
    void AnnounceFigure(int index) override;

    // The main window's answer to WM_GETOBJECT: the dials for its client
    // area, nothing for any other object.
    std::optional<LRESULT> OnGetObject(WPARAM wParam, LPARAM lParam);
    // The window goes: readers that still hold the object get an error from
    // now on, and nothing more is answered or announced.
    void Disconnect();

  private:
    DialsForReaders dials_;
    std::optional<ComApartment> apartment_;
    ComRef<DialsAccessible> accessible_;
};

}  // namespace dialvane
