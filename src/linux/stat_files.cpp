// Reading the stat files of /proc through descriptors kept between snapshots.

#include "linux/stat_files.h"

#include <errno.h>
#include <fcntl.h>

#include <charconv>
#include <cstring>

namespace dialvane {

namespace {

// Kept files given up at once when the process runs out of descriptors.
constexpr size_t kGiveBack = 16;

}  // namespace

StatFiles::StatFiles(size_t keepLimit, int lowest) : keepLimit_(keepLimit), lowest_(lowest) {}

UniqueFd StatFiles::OpenStat(int procFd, uint32_t pid) {
    char path[24];
    char* end = std::to_chars(path, path + 10, pid).ptr;
    std::memcpy(end, "/stat", 6);
    return UniqueFd(openat(procFd, path, O_RDONLY | O_CLOEXEC));
}

void StatFiles::Keep(uint32_t pid, UniqueFd fd) {
    if (files_.size() >= keepLimit_) return;
    if (lowest_ > 0 && fd.get() < lowest_) {
        int high = fcntl(fd.get(), F_DUPFD_CLOEXEC, lowest_);
        if (high < 0) return;  // no room up there: read it afresh next time
        fd.reset(high);
    }
    files_[pid] = File{std::move(fd), pass_};
}

ssize_t StatFiles::Read(int procFd, uint32_t pid, char* buf, size_t size) {
    if (auto it = files_.find(pid); it != files_.end()) {
        ssize_t n = pread(it->second.fd.get(), buf, size, 0);
        if (n > 0) {
            it->second.pass = pass_;
            return n;
        }
        // ESRCH: the process we kept the file of has ended, and a listed id
        // means a new process has it now. Any other failure: start afresh too.
        files_.erase(it);
    }
    UniqueFd fd = OpenStat(procFd, pid);
    if (!fd && (errno == EMFILE || errno == ENFILE) && !files_.empty()) {
        // Out of descriptors: give some kept ones back for good and retry.
        for (size_t i = 0; i < kGiveBack && !files_.empty(); ++i) files_.erase(files_.begin());
        keepLimit_ = files_.size();
        fd = OpenStat(procFd, pid);
    }
    if (!fd) return -1;  // ended since the listing, or not ours to read
    ssize_t n = read(fd.get(), buf, size);
    if (n <= 0) return -1;
    Keep(pid, std::move(fd));
    return n;
}

void StatFiles::EndPass() {
    std::erase_if(files_, [this](const auto& entry) { return entry.second.pass != pass_; });
}

}  // namespace dialvane
