#pragma once
// Start with Windows: reads the registration in the Run key and starts the
// sibling Bootlace.exe, which writes or removes it.

#include <windows.h>

#include <string>

#include "platform/start_with_system.h"

namespace dialvane::win32 {

// The parameters that Bootlace.exe gets: the argument, then the title and
// the program's full path, each quoted so that blanks survive.
std::wstring SiblingParameters(const std::string& argument, const std::string& title,
                               const std::string& programPath);

class WinStartWithSystem : public StartWithSystem {
  public:
    // `window` owns the elevation prompt; Bootlace.exe is looked for in the
    // folder of `programPath`, the running program's full path.
    WinStartWithSystem(HWND window, std::string programPath);

    std::string MenuCaption() override { return "Start with windows"; }
    bool ReadFromRunKey(const std::string& title) override;
    std::optional<int32_t> SystemVersion() override;
    int32_t StartSibling(const std::string& verb, const std::string& argument,
                         const std::string& title) override;

    const std::wstring& RunKey() const { return TheKey; }

  private:
    HWND window_;
    std::string programPath_;
    std::wstring TheKey;
};

}  // namespace dialvane::win32
