// Version strings out of a VERSIONINFO block.

#include "win32/version_info.h"

#include <windows.h>

#include <cstdio>

#include "win32/utf8.h"

namespace dialvane {

std::string GetVersionInfo(const std::vector<uint8_t>& block, const std::string& AIdent) {
    if (block.empty()) return {};
    // VerQueryValueW may write into the block it reads: it gets its own copy.
    std::vector<uint8_t> buffer = block;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(buffer.data(), L"\\VarFileInfo\\Translation", &value, &length)) return {};
    if (length / 4 == 0) return {};
    const auto* first = static_cast<const WORD*>(value);  // TLang: Lng, Page
    wchar_t language[9] = {};
    swprintf(language, 9, L"%04X%04X", first[0], first[1]);
    const std::wstring path =
        L"\\StringFileInfo\\" + std::wstring(language) + L"\\" + Widen(AIdent);
    if (!VerQueryValueW(buffer.data(), path.c_str(), &value, &length) || !value) return {};
    // The length counts characters and may take in the terminating zero.
    const auto* text = static_cast<const wchar_t*>(value);
    std::wstring result(text, length);
    result.resize(std::wcslen(result.c_str()));
    return Narrow(result);
}

std::vector<uint8_t> VersionBlock(int id) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(16));  // RT_VERSION
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* data = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    if (!data) return {};
    return {data, data + SizeofResource(module, found)};
}

}  // namespace dialvane
