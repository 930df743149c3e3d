#pragma once
// The name under which the running copy of a gauge is found. Copies that
// would save the same settings file are one gauge: a renamed program (its own
// title, its own file) or another user or configuration folder is another.

#include <string>

namespace dialvane {

// 16 lower-case hexadecimal digits, the 64-bit FNV-1a hash of the settings
// file's path as given (the caller folds what its file system does not tell
// apart). Short and plain enough for any object, file or socket name, and the
// same on every build, so an installed copy and a portable one agree.
std::string InstanceName(const std::string& settingsPath);

}  // namespace dialvane
