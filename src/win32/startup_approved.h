#pragma once
// The switch that Task Manager's Startup tab (and the Settings app's Startup
// page) keeps beside a Run value: turning an entry off there leaves the Run
// value in place and writes a REG_BINARY value of the same name below
//   HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved
// in the 64-bit view: in "Run32" for the Run key's 32-bit view on 64-bit
// Windows, in "Run" on 32-bit Windows. Windows then skips the entry at logon.
//
// Reading of the value: its first byte is even while the entry is on (02,
// 06) and odd while it is off (03, 07, followed by the time it was turned
// off). A missing, empty or non-binary value leaves the entry on, as a Run
// value that was never switched is.

#include <cstdint>
#include <string>
#include <vector>

namespace dialvane {

// The key below HKEY_LOCAL_MACHINE that holds the switches of the Run key's
// 32-bit view, to be opened in the 64-bit view.
std::wstring StartupApprovedPath(bool windows64);

// True when a StartupApproved value of these bytes turns its entry off.
bool StartupApprovedDisables(const std::vector<uint8_t>& data);

// True when the switch of the Run value `name` in `path` turns it off;
// false also when the key or the value cannot be read.
bool StartupDisabled(const std::wstring& path, const std::wstring& name);

// Removes the switch of `name`, so that the entry is on (a missing one
// counts as removed). The system's error code, 0 on success.
long DeleteStartupApproved(const std::wstring& path, const std::wstring& name);

}  // namespace dialvane
