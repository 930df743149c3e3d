// Walks a setup program's pages as a person would who takes each as it
// comes, for the installer test:
//   setup_pages.exe TITLE BOX [untick]
// presses the default button of the setup window whose title starts with
// TITLE (Next, Install, Finish) once on each page, until the window has gone.
// On the page with the check box BOX it prints "BOX: ticked" or
// "BOX: unticked" as the page showed it, and unticks it first when asked.
// Exits 0 once the window has gone after showing the box, 1 when the window
// never showed or stayed for three minutes, 2 when the box never showed, 3
// on a wrong command line.
// Messages, not input: a press that arrives while the button is disabled
// (the files are still being written) counts for nothing and is made again.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
    const std::wstring& text;
    const wchar_t* className;
    HWND found = nullptr;
};

std::wstring TextOf(HWND h) {
    wchar_t text[256] = {};
    GetWindowTextW(h, text, 256);
    return text;
}

bool IsA(HWND h, const wchar_t* className) {
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return std::wstring(name) == className;
}

BOOL CALLBACK FindSetup(HWND h, LPARAM l) {
    auto* s = reinterpret_cast<Search*>(l);
    if (IsWindowVisible(h) && IsA(h, s->className) && TextOf(h).rfind(s->text, 0) == 0) {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}

// Children of every depth: the pages are dialogs inside the setup's window.
BOOL CALLBACK FindChild(HWND h, LPARAM l) {
    auto* s = reinterpret_cast<Search*>(l);
    if (IsWindowVisible(h) && IsA(h, s->className) && (s->text.empty() || TextOf(h) == s->text)) {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}

HWND Child(HWND parent, const wchar_t* className, const std::wstring& text) {
    Search s{text, className};
    EnumChildWindows(parent, &FindChild, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::wstring(argv[3]) != L"untick")) {
        std::fwprintf(stderr, L"usage: setup_pages.exe TITLE BOX [untick]\n");
        return 3;
    }
    const std::wstring title = argv[1], box = argv[2];
    const bool untick = argc == 4;
    bool seen = false, boxSeen = false;
    HWND pressedOn = nullptr;  // the page last pressed on
    DWORD pressedAt = 0, pageSince = 0;
    HWND page = nullptr;
    const DWORD start = GetTickCount();
    DWORD missingSince = 0;
    while (GetTickCount() - start < 180000) {
        Search s{title, L"#32770"};
        EnumWindows(&FindSetup, reinterpret_cast<LPARAM>(&s));
        if (!s.found) {
            // Gone for good only after a while: under load the window may be
            // missed for a moment between two pages.
            if (!missingSince) missingSince = GetTickCount();
            if (seen && GetTickCount() - missingSince > 5000) return boxSeen ? 0 : 2;
            Sleep(200);
            continue;
        }
        missingSince = 0;
        seen = true;
        const HWND current = Child(s.found, L"#32770", L"");
        if (current != page) {
            page = current;
            pageSince = GetTickCount();
        }
        // A page acts once it has stood for a moment: its controls are made
        // by then. A press that came to nothing is made again.
        const bool settled = page && GetTickCount() - pageSince > 700;
        if (settled && (page != pressedOn || GetTickCount() - pressedAt > 5000)) {
            if (HWND check = Child(page, L"Button", box); check && !boxSeen) {
                boxSeen = true;
                const bool ticked = SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED;
                std::wprintf(L"%ls: %ls\n", box.c_str(), ticked ? L"ticked" : L"unticked");
                if (untick) SendMessageW(check, BM_SETCHECK, BST_UNCHECKED, 0);
            }
            HWND next = GetDlgItem(s.found, IDOK);
            if (next && IsWindowEnabled(next)) {
                PostMessageW(s.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                             reinterpret_cast<LPARAM>(next));
                pressedOn = page;
                pressedAt = GetTickCount();
            }
        }
        Sleep(200);
    }
    return 1;
}
