#pragma once
// Plain files only: reading a whole regular file without blocking on whatever
// else may stand under its name, and making a temporary file that no planted
// link can redirect. POSIX calls only.

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

namespace dialvane {

// The whole of the regular file `path` (links followed), at most `limit`
// bytes. nullopt with errno set when it cannot be read: ENOENT when missing,
// EINVAL when it is a FIFO, device, socket or folder (never opened, so never
// waited on), EFBIG when larger than `limit`.
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit);

// Opens `path` for writing as a new, empty file of `mode`, never through a
// link. A file or link left under that name (by a save that was killed) is
// removed first, the link itself and never what it names. -1 with errno set
// on failure.
int CreateFreshFile(const std::string& path, mode_t mode);

}  // namespace dialvane
