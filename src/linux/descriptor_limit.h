#pragma once
// The process's limit on open file descriptors.

#include <cstdint>

namespace dialvane {

// Raises the soft limit towards the hard one, to at most `cap`; never lowers
// it. Returns the soft limit in force afterwards, counted up to `cap`.
uint64_t RaiseDescriptorLimit(uint64_t cap);

}  // namespace dialvane
