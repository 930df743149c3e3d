// Reading Bootlace.exe's command line.

#include "win32/bootlace_request.h"

#include <algorithm>
#include <cwctype>

namespace dialvane {
namespace {

bool HasControlOrQuote(const std::wstring& text) {
    // Codes below 32 are control characters such as tab and line feed; a quote would end
    // RunValueData's quoted path early.
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c < 32 || c == L'"'; });
}

// "C:\..." or "\\server\share\...".
bool FullyQualified(const std::wstring& path) {
    const bool drive =
        path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\';
    // A third backslash is refused, as no server name would follow the first two.
    const bool unc = path.size() >= 3 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'\\';
    return drive || unc;
}

}  // namespace

std::optional<BootlaceRequest> ParseBootlaceArguments(const std::vector<std::wstring>& arguments) {
    // An unquoted path with blanks arrives as several arguments and so fails this count.
    if (arguments.size() != 3) return std::nullopt;
    BootlaceRequest request;
    if (arguments[0] == L"1") {
        request.Register = true;
    } else if (arguments[0] != L"0") {
        return std::nullopt;
    }
    request.Title = arguments[1];
    request.ProgramPath = arguments[2];
    if (request.Title.empty() || HasControlOrQuote(request.Title)) return std::nullopt;
    // FullyQualified runs first: it requires three characters, so back() never meets an empty
    // path. "C:\Tools\" is refused because it ends as a folder.
    if (!FullyQualified(request.ProgramPath) || HasControlOrQuote(request.ProgramPath) ||
        request.ProgramPath.back() == L'\\') {
        return std::nullopt;
    }
    return request;
}

std::wstring RunValueData(const std::wstring& programPath) {
    // Nothing is escaped: a request's path has already passed the check for quotes.
    return L"\"" + programPath + L"\"";
}

}  // namespace dialvane
