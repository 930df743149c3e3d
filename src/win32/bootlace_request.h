#pragma once
// What Bootlace.exe is asked to do, read from its command line:
//   Bootlace.exe 1 "<title>" "<full path of the program>"   register
//   Bootlace.exe 0 "<title>" "<full path of the program>"   unregister
// Bootlace only writes or removes the registry value; it never starts or
// opens what it is given.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dialvane {

// Bootlace.exe's exit codes, which the program waits for.
enum BootlaceExit : int32_t {
    BootlaceDone = 0,
    BootlaceBadArguments = 2,   // not exactly "1" or "0", a title and a full path
    BootlaceNoProgram = 3,      // "1" for a program file that is not there
    BootlaceRegistryError = 4,  // the value could not be written or removed
};

struct BootlaceRequest {
    bool Register = false;
    std::wstring Title;        // the value's name
    std::wstring ProgramPath;  // the program the value starts
};

// The request of the arguments after the program's own name; nullopt when
// they are not exactly a "1" or "0", a title and a fully qualified path.
std::optional<BootlaceRequest> ParseBootlaceArguments(const std::vector<std::wstring>& arguments);

// The text stored in the Run value: the path in quotes, so that a path with
// blanks starts the program and not a prefix of it.
std::wstring RunValueData(const std::wstring& programPath);

}  // namespace dialvane
