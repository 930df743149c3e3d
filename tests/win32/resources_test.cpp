// The program's resources: faces, icon, version and manifests.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "gauge/bmp.h"
#include "gauge/geometry.h"
#include "win32/module_file.h"
#include "win32/resource_ids.h"
#include "win32/utf8.h"
#include "win32/win_resources.h"

namespace dialvane {
namespace {

// Both formats go through the same loader, and the enum's value doubles as the index into
// FaceSize. The size check must be fatal because the bytes read after it are only there in a long
// enough file: 54 is the 14-byte BMP file header plus the 40-byte info header.
TEST(Resources, FacesAreWholeBmpFilesOfTheFaceSizes) {
    for (FaceFormat format : {FaceFormat::Small, FaceFormat::Large}) {
        const int index = int(format);
        SCOPED_TRACE(index);
        const std::vector<uint8_t> file = WinResources().FaceBitmap(format);
        ASSERT_GE(file.size(), 54u);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        uint32_t declaredSize = 0;
        // The file's own length field sits at offset 2, which is not aligned for a 32-bit read,
        // hence the copy. A truncated or padded resource shows up as a difference from the real
        // size.
        std::memcpy(&declaredSize, file.data() + 2, 4);
        EXPECT_EQ(declaredSize, file.size());
        const PixelBuffer face = DecodeBmp(file);
        EXPECT_EQ(face.Width(), FaceSize[index].X);
        EXPECT_EQ(face.Height(), FaceSize[index].Y);
    }
}

TEST(Resources, MainIconIs32By32) {
    // With zero width and height, LR_DEFAULTSIZE takes the system's icon metric, which is 32 at 96
    // dpi. Without LR_SHARED the icon belongs to the test, which must destroy it.
    HICON icon =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_MAINICON),
                                      IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    // GetIconInfo hands out new bitmaps that the caller must delete, apart from the icon itself. A
    // black-and-white icon would have no colour bitmap.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    ASSERT_TRUE(info.hbmColor);
    GetObjectW(info.hbmColor, sizeof(colour), &colour);
    EXPECT_EQ(colour.bmWidth, 32);
    EXPECT_EQ(colour.bmHeight, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

TEST(Resources, MainIconHoldsTheFiveSmallIconSizes) {
    // The icon group's directory: a header of three words, then one 14-byte
    // entry per image (width, height, colours, reserved, planes, bit count,
    // bytes, id).
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDI_MAINICON), RT_GROUP_ICON);
    ASSERT_NE(found, nullptr);
    const auto* group = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    ASSERT_NE(group, nullptr);
    const DWORD bytes = SizeofResource(module, found);
    ASSERT_GE(bytes, 6u);
    // The third header word is the image count, low byte first: bytes 5 and 0 give 5, so the
    // directory must be 6 + 14 * 5 = 76 bytes. That fatal check keeps the loop inside the
    // resource.
    const int count = group[4] | group[5] << 8;
    ASSERT_EQ(bytes, DWORD(6 + 14 * count));
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = group + 6 + 14 * i;
        EXPECT_EQ(entry[0], entry[1]) << "square";
        EXPECT_EQ(entry[6] | entry[7] << 8, 32) << "bits per pixel";
        sizes.push_back(entry[0]);
    }
    // The comparison covers order too, so the images must be stored from smallest to largest,
    // without duplicates.
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 48}));
}

// The version strings of Dialvane.exe, read the way the About box reads them.
class ProgramVersion : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string folder = ModuleFilePath();
        // Cuts after the last backslash, which stays, so the program is looked for beside the
        // test's own executable.
        folder.erase(folder.find_last_of('\\') + 1);
        const std::wstring exe = Widen(folder + "Dialvane.exe");
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
        ASSERT_GT(size, 0u) << "no version resource in Dialvane.exe";
        data_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, data_.data()));
    }
    std::wstring Value(const std::wstring& name) {
        void* value = nullptr;
        UINT length = 0;
        // The block name is language 0409 followed by code page 04E4, in hex. The pointer returned
        // lies inside data_, so it is not freed; the return copies the text.
        if (!VerQueryValueW(data_.data(), (L"\\StringFileInfo\\040904E4\\" + name).c_str(), &value,
                            &length)) {
            return L"<missing>";
        }
        return static_cast<const wchar_t*>(value);
    }
    std::vector<uint8_t> data_;
};

TEST_F(ProgramVersion, CarriesTranslationStringsAndFixedVersion) {
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data_.data(), L"\\VarFileInfo\\Translation", &value, &length));
    // Four bytes are exactly one pair of language and code page.
    ASSERT_EQ(length, 4u);
    const auto* translation = static_cast<const uint16_t*>(value);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 0x04E4);

    EXPECT_EQ(Value(L"CompanyName"), L"Dialvane");
    EXPECT_EQ(Value(L"FileDescription"), L"Dialvane desktop gauge of processor and memory load");
    EXPECT_EQ(Value(L"FileVersion"), L"2.0.0.0");
    EXPECT_EQ(Value(L"ProductVersion"), L"2.0.0.0");

    ASSERT_TRUE(VerQueryValueW(data_.data(), L"\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    // Each half packs two 16-bit numbers: 0x00020000 is 2 and 0, and with a low half of 0 this
    // reads 2.0.0.0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00020000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00020000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
}

// The manifest carried by a program of the build folder.
std::string ManifestOf(const std::string& exeName) {
    std::string folder = ModuleFilePath();
    folder.erase(folder.find_last_of('\\') + 1);
    // Mapped as data only, the program is not run, so one that demands administrator rights can be
    // read as well.
    HMODULE exe = LoadLibraryExW(Widen(folder + exeName).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!exe) return "<no program>";
    HRSRC found = FindResourceW(exe, MAKEINTRESOURCEW(1), RT_MANIFEST);
    std::string manifest = "<no manifest>";
    if (found) {
        const auto* data = static_cast<const char*>(LockResource(LoadResource(exe, found)));
        // Resource data has no terminating null, so the length is passed, and the copy must be
        // made before FreeLibrary unmaps it.
        manifest.assign(data, SizeofResource(exe, found));
    }
    FreeLibrary(exe);
    return manifest;
}

TEST(Resources, ProgramManifestAsksForCommonControls6AndTheInvokersLevel) {
    const std::string manifest = ManifestOf("Dialvane.exe");
    for (const char* needed :
         {"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0", "level=\"asInvoker\"",
          "{e2011457-1546-43c5-a5fe-008deee3d3f0}",     // Vista
          "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {  // 10
        // This is a plain text search, so the manifest's quotes and spacing must match exactly.
        EXPECT_NE(manifest.find(needed), std::string::npos) << needed;
    }
}

TEST(Resources, BootlaceAsksForAdministratorRights) {
    const std::string manifest = ManifestOf("Bootlace.exe");
    EXPECT_NE(manifest.find("level=\"requireAdministrator\""), std::string::npos) << manifest;
}

}  // namespace
}  // namespace dialvane
