// A stand-in for Bootlace.exe that does what its title says, for the tests of
// the wait for the sibling:
//   Bootlace.exe ARG "exit N" PATH     ends with exit code N
//   Bootlace.exe ARG "sleep MS" PATH   sleeps MS milliseconds, then ends with 0

#include <windows.h>

#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 99;
    const std::wstring what = argv[2];
    if (what.rfind(L"exit ", 0) == 0) return int(std::wcstol(what.c_str() + 5, nullptr, 10));
    if (what.rfind(L"sleep ", 0) == 0) {
        Sleep(DWORD(std::wcstol(what.c_str() + 6, nullptr, 10)));
        return 0;
    }
    return 98;
}
