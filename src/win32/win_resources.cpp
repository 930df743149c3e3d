// The dial faces and version strings in Dialvane.exe's resources.

#include "win32/win_resources.h"

#include <windows.h>

#include <stdexcept>

#include "win32/resource_ids.h"
#include "win32/version_info.h"

namespace dialvane {

// Reads the dial faces and version strings from the running program's own module. A null from any
// step of the resource lookup is carried on to one check, and the bytes are copied, so the caller
// owns the result.
std::vector<uint8_t> WinResources::FaceBitmap(FaceFormat format) {
    const int id = format == FaceFormat::Small ? IDR_FACE_SMALL : IDR_FACE_LARGE;
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) throw std::runtime_error("The dial face picture is missing from the program.");
    const auto* bytes = static_cast<const uint8_t*>(data);
    return {bytes, bytes + SizeofResource(module, found)};
}

std::string WinResources::GetVersionInfo(const std::string& ident) {
    // Qualified, because the plain name would find this one-argument member instead of the
    // namespace's function.
    return dialvane::GetVersionInfo(VersionBlock(), ident);
}

}  // namespace dialvane
