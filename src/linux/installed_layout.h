#pragma once
// The public path of an installed gauge. The package keeps its programs
// together in <prefix>/lib/dialvane/ and links <prefix>/bin/dialvane to the
// gauge; an autostart entry should name that link, which stays valid when a
// later package moves its private folder.

#include <optional>
#include <string>
#include <string_view>

namespace dialvane {

// For `realPath` = <prefix>/lib/<folder>/<name>: <prefix>/bin/<name>.
// nullopt when the path is not absolute or has no such shape.
std::optional<std::string> LauncherLinkCandidate(std::string_view realPath);

// The candidate above when it exists and resolves to the same file as
// `realPath`; `realPath` itself otherwise (a build tree, a copied program).
std::string LaunchPath(const std::string& realPath);

}  // namespace dialvane
