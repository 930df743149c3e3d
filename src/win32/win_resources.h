#pragma once
// What Dialvane.exe carries in its resources: the dial faces and its version
// strings.

#include "platform/resources.h"

namespace dialvane {

class WinResources : public Resources {
  public:
    // The whole BMP file of a dial face; throws when the program lacks it.
    std::vector<uint8_t> FaceBitmap(FaceFormat format) override;
    // From the program's own version resource, id 1.
    std::string GetVersionInfo(const std::string& ident) override;
};

}  // namespace dialvane
