// Tells the display scale and the process list window's layout as a program
// with the gauge's manifest sees them, for the display-scale tests, which
// start it after setting the dpi that wine reads when a process starts:
//   scale_probe.exe
// prints
//   scale <primary monitor's> <the nearest monitor's to a far-off rectangle>
//   list <client width> <client height> <font height> <list left> <column widths...>

#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <cstdio>

#include "win32/process_list_window.h"
#include "win32/win_screen.h"

int wmain() {
    using namespace dialvane;
    WinScreen screen;
    std::printf("scale %g %g\n", screen.ScaleOf({100, 100, 250, 217}),
                screen.ScaleOf({-90000, 90000, -89850, 90117}));

    WinProcessListView view(GetModuleHandleW(nullptr));
    view.CreateProcessListWindow();
    if (!view.Window() || !view.ListView()) return 1;
    RECT client{};
    GetClientRect(view.Window(), &client);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(view.ListView(), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    RECT list{};
    GetWindowRect(view.ListView(), &list);
    MapWindowPoints(nullptr, view.Window(), reinterpret_cast<POINT*>(&list), 2);
    std::printf("list %ld %ld %ld %ld", client.right, client.bottom, font.lfHeight, list.left);
    for (int i = 0; i < 3; ++i)
        std::printf(" %d", int(SendMessageW(view.ListView(), LVM_GETCOLUMNWIDTH, i, 0)));
    std::printf("\n");
    return 0;
}
