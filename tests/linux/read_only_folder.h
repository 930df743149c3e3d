#pragma once
// A folder made read-only for one test by a read-only bind mount of itself,
// which holds for root too; unmounted afterwards. Where no mount can be made
// (not root), Made() is false and the test skips.

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>

namespace dialvane::testing {

class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const std::filesystem::path& folder) : folder_(folder) {
        if (::geteuid() != 0) return;
        if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0) return;
        mounted_ = true;
        made_ = ::mount(nullptr, folder_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                        nullptr) == 0;
    }
    ~ReadOnlyFolder() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Made() const { return made_; }

  private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    bool made_ = false;
};

}  // namespace dialvane::testing
