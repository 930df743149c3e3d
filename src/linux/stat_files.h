#pragma once
// The /proc/<pid>/stat files of the running processes, kept open between
// snapshots: a refresh reads each again from offset 0 instead of opening it
// anew, and opens only the files of processes new in the listing. A kept
// descriptor belongs to one process, not to its id: once that process has
// ended, reads fail with ESRCH, so a later process that reuses the id is
// never read through it. When descriptors run short, the files of further
// processes are opened, read and closed as before.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "linux/unique_fd.h"

namespace dialvane {

class StatFiles {
  public:
    // Keeps at most `keepLimit` descriptors open, each numbered `lowest` or
    // above, so that the low numbers stay free for code that still uses
    // select(). A `lowest` of 0 keeps them where open() puts them.
    StatFiles(size_t keepLimit, int lowest);

    // A pass reads the processes of one listing of /proc: BeginPass, Read for
    // each listed id, EndPass.
    void BeginPass() { ++pass_; }
    // The start of the stat text of `pid` into buf[0, size): the byte count,
    // or -1 when the process has ended or its file cannot be read. `procFd`
    // is an open descriptor of the /proc directory.
    ssize_t Read(int procFd, uint32_t pid, char* buf, size_t size);
    // Closes the files of processes that the pass did not list: they ended.
    void EndPass();

    size_t KeptOpen() const { return files_.size(); }
    size_t KeepLimit() const { return keepLimit_; }

  private:
    struct File {
        UniqueFd fd;
        uint64_t pass = 0;
    };

    UniqueFd OpenStat(int procFd, uint32_t pid);
    void Keep(uint32_t pid, UniqueFd fd);

    std::unordered_map<uint32_t, File> files_;
    size_t keepLimit_;
    int lowest_;
    uint64_t pass_ = 0;
};

}  // namespace dialvane
