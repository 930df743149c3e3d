// Keeping exceptions out of the system's window procedures.

#include "win32/window_guard.h"

#include "shell/title.h"
#include "win32/module_file.h"
#include "win32/utf8.h"

namespace dialvane {

void ShowEscapedError(const char* what) noexcept {
    try {
        const std::wstring title = Widen(ApplicationTitle(FileNamePart(ModuleFilePath())));
        MessageBoxW(nullptr, Widen(what ? what : "").c_str(), title.c_str(),
                    MB_OK | MB_ICONERROR | MB_TASKMODAL);
    } catch (...) {
        // Building the title or text may throw, for instance when memory runs out. This fallback
        // needs only literals, so nothing leaves the noexcept function; a null caption gives the
        // system's default title.
        MessageBoxW(nullptr, L"An unexpected error occurred.", nullptr, MB_OK | MB_ICONERROR);
    }
}

}  // namespace dialvane
