/*
 * Copies a dial face's raw-data resource into a vector the caller owns; finding, loading and
 * locking form a chain in which a failed step leaves null, so one check covers them all.
 */
#include "win32/face_resources.h"

#include <windows.h>

#include <stdexcept>

#include "win32/resource_ids.h"

namespace dialvane::win32 {

std::vector<uint8_t> LoadFaceResource(FaceFormat format) {
    const int id = format == FaceFormat::Small ? IDR_FACE_SMALL : IDR_FACE_LARGE;
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) throw std::runtime_error("The dial face picture is missing from the program.");
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The locked memory belongs to the module and needs no freeing.
    return {bytes, bytes + SizeofResource(module, found)};
}

}  // namespace dialvane::win32
