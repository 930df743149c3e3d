#pragma once
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace dialvane::win32 {

// The whole BMP file of a dial face, as carried in the executable's resources.
std::vector<uint8_t> LoadFaceResource(FaceFormat format);

}  // namespace dialvane::win32
