// The program's timers.

#include "qt/qt_timers.h"

namespace dialvane {

QTimer& QtTimers::Timer(TimerId timer) {
    auto& slot = timers_[timer];
    if (!slot) {
        slot = std::make_unique<QTimer>();
        // Coarse: the 100 ms and 1 s ticks may then share one wake-up. Qt keeps
        // coarse timers of 20 ms or less precise, so 2 and 9 ms fade and glide
        // steps, which are counted in ticks, stay near their interval.
        slot->setTimerType(Qt::CoarseTimer);
        QObject::connect(slot.get(), &QTimer::timeout,
                         [this, timer] { events_.Send([timer](Events& e) { e.OnTimer(timer); }); });
    }
    return *slot;
}

void QtTimers::StartTimer(TimerId timer, unsigned intervalMs) {
    Timer(timer).start(int(intervalMs));
}

void QtTimers::StopTimer(TimerId timer) {
    if (auto it = timers_.find(timer); it != timers_.end()) it->second->stop();
}

bool QtTimers::Active(TimerId timer) const {
    auto it = timers_.find(timer);
    return it != timers_.end() && it->second->isActive();
}

int QtTimers::Interval(TimerId timer) const {
    auto it = timers_.find(timer);
    return it != timers_.end() ? it->second->interval() : 0;
}

}  // namespace dialvane
