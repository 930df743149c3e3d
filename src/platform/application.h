#pragma once
// The application object: its name, its end and its message queue.

#include <string>

namespace dialvane {

class Application {
  public:
    virtual ~Application() = default;
    // The executable's file name without its folder ("Dialvane.exe", "dialvane").
    virtual std::string ExecutableFileName() = 0;
    // Asks the event loop to end (posts the quit message).
    virtual void Terminate() = 0;
    // Runs the window messages that are waiting, then returns.
    virtual void ProcessMessages() = 0;
};

}  // namespace dialvane
