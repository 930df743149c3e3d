#pragma once
// The application object on Qt: the program's file name, its end and the
// pending events.

#include "platform/application.h"

namespace dialvane {

class QtApplication : public Application {
  public:
    std::string ExecutableFileName() override;
    void Terminate() override;
    void ProcessMessages() override;

    // True once Terminate was called, also before the event loop ran (when
    // QCoreApplication::quit does nothing).
    bool Terminated() const { return terminated_; }

  private:
    bool terminated_ = false;
};

}  // namespace dialvane
