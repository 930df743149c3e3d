#pragma once
// The display's dpi as wine takes it: the per-user "LogPixels" value, read
// by each process when it starts. A test sets it for the programs it starts
// and puts the value back as it was, so that later tests see the prefix's
// own dpi again.

#include <windows.h>

#include <optional>

#include "win32/registry_key.h"

namespace dialvane::testing {

class DisplayDpi {
  public:
    explicit DisplayDpi(DWORD dpi) {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, Path, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                            nullptr, key_.Out(), nullptr) != ERROR_SUCCESS)
            return;
        DWORD old = 0;
        DWORD size = sizeof old;
        DWORD type = 0;
        if (RegQueryValueExW(key_.Get(), Name, nullptr, &type, reinterpret_cast<BYTE*>(&old),
                             &size) == ERROR_SUCCESS &&
            type == REG_DWORD)
            old_ = old;
        set_ = RegSetValueExW(key_.Get(), Name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                              sizeof dpi) == ERROR_SUCCESS;
    }
    ~DisplayDpi() {
        if (!set_) return;
        if (old_) {
            RegSetValueExW(key_.Get(), Name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*old_),
                           sizeof *old_);
        } else {
            RegDeleteValueW(key_.Get(), Name);
        }
    }
    DisplayDpi(const DisplayDpi&) = delete;
    DisplayDpi& operator=(const DisplayDpi&) = delete;

    bool Set() const { return set_; }

  private:
    // Wine also reads the machine-wide Hardware Profiles\Current\Software\Fonts
    // value; the user's one comes first.
    static constexpr wchar_t Path[] = L"Control Panel\\Desktop";
    static constexpr wchar_t Name[] = L"LogPixels";

    RegistryKey key_;
    std::optional<DWORD> old_;
    bool set_ = false;
};

}  // namespace dialvane::testing
