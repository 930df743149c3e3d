#pragma once
// Writing and removing the autostart entry file, with POSIX calls only: the
// steps of bootlace. Below them failures travel as errno; here they are put
// into the words bootlace prints, so each step answers false and that line.

#include <string>

namespace dialvane {

// Makes `folder` and any missing parents (mode 0700 for new ones, as the
// XDG rules ask for the configuration home). False with `error` set on failure.
bool MakeFolders(const std::string& folder, std::string& error);

// Saves `contents` as the whole file `path` by the writers' one rule
// (whole_file_save.h); a new file gets mode 0644.
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& error);

// Removes `path`; a file that is already gone, or whose folder is no folder,
// counts as removed.
bool RemoveFile(const std::string& path, std::string& error);

}  // namespace dialvane
