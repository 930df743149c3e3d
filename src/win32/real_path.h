#pragma once
// The one spelling of a file's path that every way to it agrees on.

#include <optional>
#include <string>

namespace dialvane {

// `path` with its folder as the system finally opens it: links and junctions
// followed, another drive or spelling of the same folder made one, the
// letter case as stored, without the "\\?\" prefix; then the file's own name
// as given. nullopt when the folder cannot be opened.
std::optional<std::wstring> RealFilePath(const std::wstring& path);

}  // namespace dialvane
