#pragma once
// The one rule of the gauge's two writers, the settings file and bootlace's
// autostart entry, with POSIX calls only:
//  - a link is followed and stays a link: the file it names is replaced, or
//    made where a dangling link points;
//  - only a plain file is replaced: a folder, FIFO, device or socket under the
//    name stays as it is and the save fails;
//  - a file whose owner may not write it (mode 0444) is refused, also when
//    root could write it anyway: the user made it read-only;
//  - the permission bits: with NewFileMode::LessUmask a replaced file keeps
//    its own and a new one gets `mode` less the umask (the settings file);
//    with NewFileMode::Exact the file gets `mode` (the autostart entry: 0644).
// The contents arrive whole or not at all (ReplaceFile).

#include <sys/types.h>

#include <string>

#include "linux/replace_file.h"

namespace dialvane {

struct SaveFailure {
    enum class Kind {
        ReadOnly,      // refused: the owner may not write the file
        NotPlainFile,  // refused: a folder, FIFO, device or socket
        System,        // a call failed: `error` says why, at `at`
    };
    Kind kind = Kind::System;
    int error = 0;
    std::string at;  // the path the failing step was about
};

// Saves `contents` as the whole file `path` by the rule above. False with
// `failure` set.
bool SaveWholeFile(const std::string& path, const std::string& contents, mode_t mode,
                   NewFileMode how, SaveFailure& failure);

// "Cannot write <path>: <why>", naming the temporary file where it was the
// one that failed.
std::string SaveFailureText(const std::string& path, const SaveFailure& failure);

}  // namespace dialvane
