// Message boxes one at a time: repeats dropped, others shown in turn.

#include "shell/one_box_at_a_time.h"

#include <algorithm>

namespace dialvane {

bool OneBoxAtATime::Known(const Message& message) const {
    return message == shown_ ||
           std::find(waiting_.begin(), waiting_.end(), message) != waiting_.end();
}

void OneBoxAtATime::ShowMessage(const std::string& caption, const std::string& text,
                                MessageIcon icon) {
    Message message{caption, text, icon};
    if (open_) {
        if (Known(message) || waiting_.size() >= MaxWaiting) {
            ++dropped_;
        } else {
            waiting_.push_back(std::move(message));
        }
        return;
    }
    open_ = true;
    waiting_.push_back(std::move(message));
    // Whatever a box throws, the next message may open a box again.
    struct Closed {
        OneBoxAtATime& gate;
        ~Closed() {
            gate.open_ = false;
            gate.shown_ = {};
            gate.waiting_.clear();
        }
    } closed{*this};
    while (!waiting_.empty()) {
        shown_ = std::move(waiting_.front());
        waiting_.pop_front();
        boxes_.ShowMessage(shown_.caption, shown_.text, shown_.icon);
    }
}

}  // namespace dialvane
