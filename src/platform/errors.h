#pragma once
// Errors that the platform raises into the core; the guard shows them.

#include <stdexcept>

namespace dialvane {

// A file operation failed (read-only file, failed write).
class IoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace dialvane
