#pragma once
// The running executable's path and file name.

#include <string>

namespace dialvane {

// Full path of the running executable, UTF-8.
std::string ModuleFilePath();
// The part after the last folder separator.
std::string FileNamePart(const std::string& path);

}  // namespace dialvane
