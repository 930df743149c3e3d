// Reading and saving the gauge's state through the settings file.

#include "shell/gauge_state.h"

#include "shell/settings_file.h"

namespace dialvane {

bool GaugeState::Load() {
    values_ = Settings{};
    const bool read = file_.Read(values_);
    MarksChanged();
    return read;
}

void GaugeState::Save() {
    refused_ = true;
    file_.Save(values_);
    refused_ = false;
}

void GaugeState::SaveOwnChange() {
    if (!refused_) Save();
}

}  // namespace dialvane
