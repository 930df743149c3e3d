// The dials for screen readers on Windows: WM_GETOBJECT and value-change events.

#include "win32/win_screen_readers.h"

#include <oleacc.h>

namespace dialvane {

WinScreenReaders::WinScreenReaders(HWND window, std::wstring name) {
    dials_.window = window;
    dials_.name = std::move(name);
}

WinScreenReaders::~WinScreenReaders() {
    Disconnect();
}

void WinScreenReaders::SetDials(std::span<const DialForReaders> dials) {
    // Called for every frame: after the first call this copies into the
    // room already there.
    dials_.dials.assign(dials.begin(), dials.end());
}

void WinScreenReaders::AnnounceFigure(int index) {
    if (!dials_.window || index < 0 || std::size_t(index) >= dials_.dials.size()) return;
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, dials_.window, OBJID_CLIENT, index + 1);
}

std::optional<LRESULT> WinScreenReaders::OnGetObject(WPARAM wParam, LPARAM lParam) {
    // The object id is a 32-bit value: a 64-bit lParam may carry it sign
    // extended or not.
    if (DWORD(lParam) != DWORD(OBJID_CLIENT) || !dials_.window) return std::nullopt;
    if (!accessible_) {
        if (!apartment_) apartment_.emplace();
        if (!apartment_->Entered()) return std::nullopt;
        accessible_ = DialsAccessible::Create(dials_);
    }
    return LresultFromObject(__uuidof(IAccessible), wParam, accessible_.Get());
}

void WinScreenReaders::Disconnect() {
    dials_.window = nullptr;
    if (!accessible_) return;
    accessible_->Disconnect();
    // Readers in other processes lose their hold at once; the object goes
    // with the last reference.
    CoDisconnectObject(static_cast<IAccessible*>(accessible_.Get()), 0);
    accessible_.Reset();
}

}  // namespace dialvane
