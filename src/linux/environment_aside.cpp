// An environment variable set aside and put back.

#include "linux/environment_aside.h"

#include <cstdlib>

namespace dialvane {

EnvironmentAside::EnvironmentAside(std::string name, const std::optional<std::string>& meanwhile)
    : name_(std::move(name)) {
    if (const char* value = std::getenv(name_.c_str())) kept_ = value;
    Set(name_, meanwhile);
}

void EnvironmentAside::Restore() {
    if (restored_) return;
    restored_ = true;
    Set(name_, kept_);
}

void EnvironmentAside::Set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

}  // namespace dialvane
