#pragma once
// The parts of a path, as bytes: its folder and its last name. No Qt here.

#include <string>

namespace dialvane {

// The folder that holds `path`, without a final "/": "/" for a name at the
// root, "." for a bare name.
std::string FolderOf(const std::string& path);

// The last part of a path: what follows its last "/".
std::string FileNamePart(const std::string& path);

}  // namespace dialvane
