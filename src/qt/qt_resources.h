#pragma once
// What the Linux program carries inside itself: the dial faces (Qt resources)
// and the version strings (generated from the project's one version).

#include "platform/resources.h"

namespace dialvane {

class QtResources : public Resources {
  public:
    std::vector<uint8_t> FaceBitmap(FaceFormat format) override;
    // "FileDescription", "ProductVersion", "FileVersion", "CompanyName"; any
    // other name gives "".
    std::string GetVersionInfo(const std::string& ident) override;
};

// The compiled-in dial face of a format, a 24-bit BMP file.
std::vector<uint8_t> CompiledFace(FaceFormat format);

}  // namespace dialvane
