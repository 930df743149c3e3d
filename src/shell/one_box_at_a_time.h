#pragma once
// Message boxes one at a time. A box is modal, and the timers go on ticking
// inside it: an error that recurs on every tick would open a box inside the
// box before it, without end. Here a message that comes while a box is open
// never opens a second one: a repeat of a message already open or waiting is
// counted and dropped, another one waits (a few at most) and is shown when the
// open box has been closed, from the outermost call, never nested.

#include <cstddef>
#include <deque>
#include <string>

#include "platform/dialogs.h"

namespace dialvane {

class OneBoxAtATime : public Dialogs {
  public:
    // The waiting messages beyond this many are dropped (and counted).
    static constexpr std::size_t MaxWaiting = 4;

    explicit OneBoxAtATime(Dialogs& boxes) : boxes_(boxes) {}

    // Shows the box, or counts it, or lets it wait, as said above.
    void ShowMessage(const std::string& caption, const std::string& text,
                     MessageIcon icon) override;

    // Messages that were not shown because a box was open: repeats and those
    // that found the waiting line full.
    std::size_t Dropped() const { return dropped_; }

  private:
    struct Message {
        std::string caption;
        std::string text;
        MessageIcon icon;
        bool operator==(const Message&) const = default;
    };
    bool Known(const Message& message) const;

    Dialogs& boxes_;
    bool open_ = false;
    Message shown_{};
    std::deque<Message> waiting_;
    std::size_t dropped_ = 0;
};

}  // namespace dialvane
