#pragma once
// The sampling tick: reads both loads and paces the frames.

#include <cstdint>
#include <functional>
#include <string>

#include "gauge/renderer.h"

namespace dialvane {

class Application;
class SystemInfo;
class Timers;

// The sampling timer's interval: one memory reading and one frame step.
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

    int32_t ProcessorLoad = 0;  // latest processor reading
    int64_t MemoryLoad = 0;     // latest memory reading
    int32_t UsedCPU = 0;        // readings accepted at the last slow tick that rendered
    int64_t UsedMemory = 0;

    // One tick of the sampling timer.
    void SamplingTick();

  private:
    SystemInfo& system_;
    Timers& timers_;
    Application& application_;
    Renderer& renderer_;
    std::function<std::string()> idleCell_;
    std::string decimalSeparator_;
};

}  // namespace dialvane
