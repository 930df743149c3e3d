#pragma once
// The program's three timers as QTimers; their ticks go to the core.

#include <QTimer>
#include <map>
#include <memory>

#include "platform/timers.h"
#include "qt/event_target.h"

namespace dialvane {

class QtTimers : public Timers {
  public:
    explicit QtTimers(const EventTarget& events) : events_(events) {}

    void StartTimer(TimerId timer, unsigned intervalMs) override;
    void StopTimer(TimerId timer) override;

    // For tests: whether the timer runs and at what interval.
    bool Active(TimerId timer) const;
    int Interval(TimerId timer) const;

  private:
    QTimer& Timer(TimerId timer);

    const EventTarget& events_;
    std::map<TimerId, std::unique_ptr<QTimer>> timers_;
};

}  // namespace dialvane
