// The writer that the killed-write test kills: saves numbered versions of the
// settings through the Windows file layer, one after another, until it is
// ended from outside.
//
//   killed_write_child.exe FILE READY-EVENT [SAVES]
//
// It goes on from the version that FILE holds, sets the named event once it
// has read it, and stops by itself only after SAVES saves when that is given.

#include <windows.h>

#include <cwchar>

#include "killed_write_versions.h"
#include "shell/settings_file.h"
#include "win32/utf8.h"
#include "win32/win_files.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    dialvane::WinFiles files;
    dialvane::Settings settings;
    dialvane::SettingsFile file(files, dialvane::Narrow(argv[1]));
    const long saves = argc > 3 ? std::wcstol(argv[3], nullptr, 10) : -1;

    int32_t n = file.Read(settings) ? settings.Location.X : 0;
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    if (!ready || !SetEvent(ready)) return 3;
    CloseHandle(ready);
    for (long done = 0; saves < 0 || done < saves; ++done) {
        settings = dialvane::testing::SettingsVersion(++n);
        file.Save(settings);
    }
    return 0;
}
