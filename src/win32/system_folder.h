#pragma once
// Files of the system folder, named by their full path so that no file of the
// current or the program's folder is ever taken for them.

#include <string>

namespace dialvane {

// The system folder's file `name`, UTF-16; empty when the folder is unknown.
std::wstring SystemFilePath(const wchar_t* name);

}  // namespace dialvane
