#pragma once
// The core speaks UTF-8, the system's wide functions UTF-16.

#include <string>
#include <string_view>

namespace dialvane {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace dialvane
