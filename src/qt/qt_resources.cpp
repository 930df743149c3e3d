// The compiled-in dial faces and version strings.

#include "qt/qt_resources.h"

#include <QFile>
#include <string_view>

#include "dialvane_version.h"

namespace dialvane {
namespace {

// Reads the dial faces from the Qt resources built into the program and looks up version strings
// in a small constant table. Nothing is cached, so each call stands alone and calls need no order.
struct VersionString {
    std::string_view ident;
    std::string_view text;
};

// clang-format off
constexpr VersionString VersionStrings[] = {
    {"CompanyName",     DIALVANE_COMPANY_NAME},
    {"FileDescription", DIALVANE_FILE_DESCRIPTION},
    {"FileVersion",     DIALVANE_VERSION_STRING},
    {"ProductVersion",  DIALVANE_VERSION_STRING},
};
// clang-format on

}  // namespace

std::vector<uint8_t> CompiledFace(FaceFormat format) {
    QFile file(format == FaceFormat::Small ? QStringLiteral(":/faces/face-small.bmp")
                                           : QStringLiteral(":/faces/face-large.bmp"));
    // A resource that cannot be opened gives an empty vector, the only sign of failure a caller
    // gets.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    return std::vector<uint8_t>(data.begin(), data.end());
}

std::vector<uint8_t> QtResources::FaceBitmap(FaceFormat format) {
    return CompiledFace(format);
}

std::string QtResources::GetVersionInfo(const std::string& ident) {
    for (const VersionString& s : VersionStrings) {
        // The match is exact, case included: "fileversion" finds nothing.
        if (s.ident == ident) return std::string(s.text);
    }
    return {};
}

}  // namespace dialvane
