// The application object on Windows.

#include "win32/win_application.h"

#include <windows.h>

#include "win32/module_file.h"

namespace dialvane {

// Terminate only queues a quit message, so code after it still runs until a loop fetches that
// message.
std::string WinApplication::ExecutableFileName() {
    return FileNamePart(ModuleFilePath());
}

void WinApplication::Terminate() {
    PostQuitMessage(0);
}

void WinApplication::ProcessMessages() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PM_REMOVE has taken the message out, so it is posted again with its exit code.
            PostQuitMessage(int(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace dialvane
