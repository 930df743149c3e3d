// dialvane-facegen OUTDIR [SCALE...]: writes face-small.bmp, face-large.bmp
// and dialvane.ico into OUTDIR, and for each SCALE given (such as 1.5) the
// faces at that scale as face-small-150.bmp and face-large-150.bmp.

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "art/faces.h"
#include "gauge/bmp.h"
#include "ico.h"

namespace {

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [SCALE...]\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        Write(dir / "face-small.bmp", dialvane::EncodeBmp24(dialvane::DrawFace(0)));
        Write(dir / "face-large.bmp", dialvane::EncodeBmp24(dialvane::DrawFace(1)));
        // Drawn at each size the system asks for at scales of 100 % to 300 %
        // (small icons), so that it never scales a picture up.
        std::vector<dialvane::PixelBuffer> icons;
        for (const int size : {16, 20, 24, 32, 48}) icons.push_back(dialvane::DrawIcon(size));
        Write(dir / "dialvane.ico", facegen::EncodeIco32(icons));
        for (int i = 2; i < argc; ++i) {
            const double scale = std::stod(argv[i]);
            const std::string percent = std::to_string(std::lround(scale * 100)) + ".bmp";
            Write(dir / ("face-small-" + percent),
                  dialvane::EncodeBmp24(dialvane::DrawFace(0, scale)));
            Write(dir / ("face-large-" + percent),
                  dialvane::EncodeBmp24(dialvane::DrawFace(1, scale)));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dialvane-facegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
