#pragma once
// The application object on Windows: the executable's name, the quit message
// and the messages waiting in the queue.

#include "platform/application.h"

namespace dialvane {

class WinApplication : public Application {
  public:
    std::string ExecutableFileName() override;
    void Terminate() override;
    // Leaves a quit message found in the queue for the loop that runs the program.
    void ProcessMessages() override;
};

}  // namespace dialvane
