#pragma once
// What the program carries inside itself: the dial faces and its version strings.

#include <cstdint>
#include <string>
#include <vector>

namespace dialvane {

enum class FaceFormat { Small = 0, Large = 1 };

class Resources {
  public:
    virtual ~Resources() = default;
    // The dial face of a format: a 24-bit BMP file.
    virtual std::vector<uint8_t> FaceBitmap(FaceFormat format) = 0;
    // A string of the version block under its first translation
    // ("FileDescription", "ProductVersion", ...); empty when not found.
    virtual std::string GetVersionInfo(const std::string& ident) = 0;
};

}  // namespace dialvane
