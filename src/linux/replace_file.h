#pragma once
// Replacing a file's whole contents in one step, with POSIX calls only: the
// one writer of the settings file and of the autostart entry.

#include <sys/types.h>

#include <string>

namespace dialvane {

// Writes all of `contents` to `fd`, again after interruptions and short
// writes. False with errno set on failure.
bool WriteAll(int fd, const std::string& contents);

// How the new file's permission bits come from ReplaceFile's `mode`.
enum class NewFileMode {
    LessUmask,  // as a newly created file gets them: `mode` less the umask
    Exact,      // `mode` as it is
};

// Replaces the file `path` by one that holds `contents`, so that a failure or
// a kill at any moment leaves either the old file or the new one, whole. The
// new file is written without a name in the same folder and flushed to disk;
// only then is it named `path` + ".tmp" and renamed over `path`. Where the
// file system cannot make a file without a name, it is written under that
// fixed name, made afresh and never through a link planted there. A save
// killed after naming its file leaves that name, which the next replacement
// of `path` takes over: strays never pile up. Where that name is taken by
// what cannot be taken over (a folder of that name), a name of its own is
// made beside it instead. `path` itself is replaced, a link under that name
// included; the caller resolves links it wants kept. False with errno set on
// failure; a failed replacement leaves no temporary. `failedAt`, when given,
// is set to the path that the failing step was about: `path`, its folder or
// the temporary.
bool ReplaceFile(const std::string& path, const std::string& contents, mode_t mode, NewFileMode how,
                 std::string* failedAt = nullptr);

}  // namespace dialvane
