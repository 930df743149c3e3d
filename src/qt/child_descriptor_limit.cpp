// Handing started programs the descriptor limit the gauge was started with.

#include "qt/child_descriptor_limit.h"

#include <sys/resource.h>

#include <optional>

namespace dialvane {
namespace {

// Keeps the soft descriptor limit noted at start in one function-local static and puts it in force
// for the lifetime of a StartingDescriptorLimit. While nothing is noted, or the noted limit is
// already in force, the guard changes nothing.
std::optional<rlim_t>& Remembered() {
    static std::optional<rlim_t> soft;
    return soft;
}

}  // namespace

void RememberStartingDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) Remembered() = limit.rlim_cur;
}

StartingDescriptorLimit::StartingDescriptorLimit() {
    rlimit limit{};
    const auto& wanted = Remembered();
    if (!wanted || getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == *wanted) return;
    restore_ = limit.rlim_cur;
    limit.rlim_cur = *wanted;
    lowered_ = setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

StartingDescriptorLimit::~StartingDescriptorLimit() {
    if (!lowered_) return;
    // Read afresh, so that the hard limit is written back as it stands now and only the soft one
    // is replaced.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = rlim_t(restore_);
    setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace dialvane
