// The sampling tick: every dial read and the frames paced.

#include "gauge/sampler.h"

#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/application.h"
#include "platform/system_info.h"
#include "platform/timers.h"
#include "processes/share_text.h"
#include "types/rounding.h"

namespace dialvane {

namespace {

// Blanks and control characters, as the cell may carry either.
std::string Trim(const std::string& s) {
    std::size_t first = 0, last = s.size();
    while (first < last && static_cast<unsigned char>(s[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ') --last;
    return s.substr(first, last - first);
}

constexpr unsigned SlowIntervalMs = 100;
constexpr unsigned FastIntervalMs = 2;

}  // namespace

int32_t CPULoadFromIdleCell(const std::string& cell, const std::string& decimalSeparator) {
    std::string s = Trim(cell);
    if (s.empty()) s = "100";
    const double load = RoundEven(100 - ParseShare(s, decimalSeparator));
    // A wild cell must not wrap into a plausible load.
    if (!(load >= std::numeric_limits<int32_t>::min() &&
          load <= std::numeric_limits<int32_t>::max())) {
        throw std::out_of_range("'" + cell + "' is not a valid idle share");
    }
    return int32_t(load);
}

Sampler::Sampler(SystemInfo& system, Timers& timers, Application& application, Renderer& renderer,
                 std::function<std::string()> idleCell)
    : system_(system),
      timers_(timers),
      application_(application),
      renderer_(renderer),
      idleCell_(std::move(idleCell)),
      decimalSeparator_(system.DecimalSeparator()) {}

void Sampler::Settle(const Readings& readings) {
    accepted_ = readings;
    renderer_.Settle(readings);
}

int64_t Sampler::Read(std::size_t dial) {
    switch (Dials[dial].source) {
        case ReadingSource::IdleShare:
            return CPULoadFromIdleCell(idleCell_(), decimalSeparator_);
        case ReadingSource::MemoryLoad: {
            // A load outside 0-100 is no percentage (32-bit wine gives one
            // past four billion): the dial keeps its last reading rather
            // than show a full or empty memory that nobody measured.
            const int64_t load = system_.GetMemoryLoad();
            return load >= 0 && load <= 100 ? load : latest_[dial];
        }
    }
    return 0;
}

bool Sampler::Gliding() const {
    if (!renderer_.SmoothPointing()) return false;
    for (std::size_t dial = 0; dial < DialCount; ++dial) {
        if (std::llabs(renderer_.Shown(DialId(dial)) - accepted_[dial]) > 2) return true;
    }
    return false;
}

void Sampler::SamplingTick() {
    // Each reading is kept as it comes: one that throws ends the tick and
    // leaves the later ones as they were.
    for (std::size_t dial = 0; dial < DialCount; ++dial) latest_[dial] = Read(dial);
    application_.ProcessMessages();

    // Shown values against the readings accepted at the last slow tick; a
    // nested tick may have changed any of them, so read them fresh here.
    if (Gliding()) {
        // The glide heads for the fresh readings: compared with an older
        // reading the needles could never come to rest while the load stays
        // away from it, and the gauge would render 500 frames a second.
        accepted_ = latest_;
        timers_.StartTimer(TimerId::Sampling, FastIntervalMs);
        renderer_.DrawFrame(latest_);
        return;
    }
    timers_.StartTimer(TimerId::Sampling, SlowIntervalMs);
    if (latest_ == accepted_) return;
    accepted_ = latest_;
    renderer_.DrawFrame(latest_);
}

}  // namespace dialvane
