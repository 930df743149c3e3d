#pragma once
// Functions looked up at run time: the owner of a loaded library and the
// typed lookup of a function in it.

#include <windows.h>

#include <memory>
#include <type_traits>

namespace dialvane {

struct LibraryFree {
    void operator()(HMODULE module) const { ::FreeLibrary(module); }
};
// A library loaded with LoadLibrary, freed when its owner goes.
using LibraryHandle = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFree>;

// The function `name` of `module` as `Fn`; null when either is missing.
// GetProcAddress hands out a generic function pointer; going through void*
// keeps the compiler from comparing the two signatures.
template <typename Fn>
Fn ProcAs(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace dialvane
