#pragma once
// Named strings of a version block (the VERSIONINFO resource), read under the
// block's first translation.

#include <cstdint>
#include <string>
#include <vector>

namespace dialvane {

// The string `AIdent` of the block under its first translation; empty when
// the block has no translation, or no such string under the first one.
std::string GetVersionInfo(const std::vector<uint8_t>& block, const std::string& AIdent);

// A copy of the version resource `id` of the running program; empty when it
// has none.
std::vector<uint8_t> VersionBlock(int id = 1);

}  // namespace dialvane
