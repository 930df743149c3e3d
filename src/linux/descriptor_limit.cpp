// Raising the soft limit on open descriptors, which a user may do up to the hard one.

#include "linux/descriptor_limit.h"

#include <sys/resource.h>

#include <algorithm>

namespace dialvane {

uint64_t RaiseDescriptorLimit(uint64_t cap) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    auto finite = [cap](rlim_t value) {
        return value == RLIM_INFINITY ? cap : std::min<uint64_t>(value, cap);
    };
    const uint64_t wanted = finite(limit.rlim_max);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        rlimit raised = limit;
        raised.rlim_cur = rlim_t(wanted);
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) return wanted;
    }
    return finite(limit.rlim_cur);
}

}  // namespace dialvane
