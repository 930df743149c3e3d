#pragma once
// The owner of an open registry key: closed when it goes; and removing one
// value of a machine-wide key.

#include <windows.h>

#include <string>

namespace dialvane {

class RegistryKey {
  public:
    RegistryKey() = default;
    ~RegistryKey() {
        if (key_) RegCloseKey(key_);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    // For the functions that open a key into an HKEY.
    HKEY* Out() { return &key_; }
    HKEY Get() const { return key_; }

  private:
    HKEY key_ = nullptr;
};

// Removes the value `name` of the key `path` below HKEY_LOCAL_MACHINE, opened
// in the registry view `view`; a missing key or value counts as removed. The
// system's error code, 0 on success.
inline long DeleteMachineValue(const std::wstring& path, const std::wstring& name, REGSAM view) {
    RegistryKey key;
    LONG status =
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_SET_VALUE | view, key.Out());
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    status = RegDeleteValueW(key.Get(), name.c_str());
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

}  // namespace dialvane
