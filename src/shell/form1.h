#pragma once
// The main window's state and handlers: start-up, settings, sampling tick.

#include <functional>
#include <string>

#include "gauge/gauge.h"
#include "gauge/sampler.h"
#include "gauge/scaler.h"
#include "platform/platform.h"
#include "shell/settings.h"

namespace dialvane {

inline constexpr const char* DataFolderMessage =
    " Application closes because a datafolder could not be created.";

class TForm1 {
  public:
    TForm1(const Platform& platform, std::string title);

    // The start-up of the main window. Returns false when the program must end
    // (the data folder could not be made; the message has been shown); the
    // caller then ends it.
    bool FormCreate();
    // Rewrites the whole settings file from the current values.
    void SaveSettings();
    void Timer1Timer() { sampler.Timer1Timer(); }

    // Where the sampler reads the idle row's share cell; empty until the
    // process list exists.
    void SetIdleCell(std::function<std::string()> idleCell) { idleCell_ = std::move(idleCell); }

    std::string IniFile;
    std::string DoorKijk = "0";
    std::string OnTop = "0";
    Gauge gauge;
    Renderer renderer;
    Sampler sampler;

  private:
    bool MakeDataFolder();
    void ReadSettings();
    void ApplyTransparency();

    Platform platform_;
    std::string title_;
    std::function<std::string()> idleCell_;
};

// Main window alpha of transparency step s: 255 - 51 s.
uint8_t MainAlpha(int step);

}  // namespace dialvane
