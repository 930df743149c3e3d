#pragma once
// Holds this process's file size limit low while it lives, so that a write
// fails part-way (for root too) with EFBIG instead of ending the process
// with SIGXFSZ. The old limit and signal handling come back with its end.

#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

namespace dialvane::testing {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        if (::getrlimit(RLIMIT_FSIZE, &old_) != 0) throw std::runtime_error("no file size limit");
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = old_;
        tiny.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &tiny) != 0) {
            std::signal(SIGXFSZ, oldHandler_);
            throw std::runtime_error("cannot lower the file size limit");
        }
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace dialvane::testing
