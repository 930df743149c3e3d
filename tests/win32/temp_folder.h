#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the test.

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace dialvane::testing {

class TempFolder {
  public:
    TempFolder() {
        wchar_t base[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, base);
        path_ = std::filesystem::path(base) /
                (L"dialvane-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(counter_++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        // Read-only files would stop the removal.
        for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // UTF-8 path of a name inside the folder.
    std::string operator/(const std::wstring& name) const {
        const auto p = (path_ / name).u8string();
        return std::string(p.begin(), p.end());
    }
    // Names of the entries, sorted.
    std::vector<std::wstring> Entries() const {
        std::vector<std::wstring> names;
        for (auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().wstring());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

}  // namespace dialvane::testing
