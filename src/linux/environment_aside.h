#pragma once
// Sets an environment variable aside for a while (while Qt starts, which
// reads some variables only then) and puts back what the user had, so that
// the programs the gauge starts get the user's environment.

#include <optional>
#include <string>

namespace dialvane {

class EnvironmentAside {
  public:
    // Sets `name` to `meanwhile`, or removes it when that is nullopt,
    // keeping what it was.
    EnvironmentAside(std::string name, const std::optional<std::string>& meanwhile);
    // Puts it back, if Restore has not.
    ~EnvironmentAside() { Restore(); }
    EnvironmentAside(const EnvironmentAside&) = delete;
    EnvironmentAside& operator=(const EnvironmentAside&) = delete;

    // Puts the user's value back; once only.
    void Restore();

  private:
    static void Set(const std::string& name, const std::optional<std::string>& value);

    std::string name_;
    std::optional<std::string> kept_;
    bool restored_ = false;
};

}  // namespace dialvane
