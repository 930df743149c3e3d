#pragma once
// The sampling tick: reads every dial and paces the frames.

#include <cstdint>
#include <functional>
#include <string>

#include "gauge/renderer.h"

namespace dialvane {

class Application;
class SystemInfo;
class Timers;

// The sampling timer's interval: one reading of each dial and one frame step.
inline constexpr unsigned SamplingIntervalMs = 100;

// Processor load from the idle process's share cell: 100 minus the share,
// halves to the even neighbour; an empty cell counts as an idle share of 100.
// Throws std::invalid_argument when the cell is not a number of the locale
// and std::out_of_range when the load does not fit 32 bits.
int32_t CPULoadFromIdleCell(const std::string& cell, const std::string& decimalSeparator);

class Sampler {
  public:
    // `idleCell` reads the share cell of the process list's first row.
    Sampler(SystemInfo& system, Timers& timers, Application& application, Renderer& renderer,
            std::function<std::string()> idleCell);

    // The latest reading of every dial.
    const Readings& Latest() const { return latest_; }
    // The readings accepted at the last slow tick that rendered: the ones
    // the needles head for.
    const Readings& Accepted() const { return accepted_; }
    // The gauge at rest on `readings`, as after a long steady run: accepted,
    // and the needles showing them (Renderer::Settle). Draws nothing.
    void Settle(const Readings& readings);

    // One tick of the sampling timer.
    void SamplingTick();

  private:
    // A fresh reading of dial number `dial`; a memory load outside 0-100
    // leaves the dial's latest reading as it was.
    int64_t Read(std::size_t dial);
    // Whether a needle shows more than two away from its accepted reading.
    bool Gliding() const;

    SystemInfo& system_;
    Timers& timers_;
    Application& application_;
    Renderer& renderer_;
    std::function<std::string()> idleCell_;
    std::string decimalSeparator_;
    Readings latest_{};
    Readings accepted_{};
};

}  // namespace dialvane
