// Message boxes one at a time: what comes while a box is open.

#include "shell/one_box_at_a_time.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dialvane {
namespace {

// Boxes that record what they showed and how many were open at once, and run
// `whileOpen` inside the first box, as a modal loop runs the timers.
struct Boxes : Dialogs {
    void ShowMessage(const std::string&, const std::string& text, MessageIcon) override {
        shown.push_back(text);
        ++open;
        mostOpen = std::max(mostOpen, open);
        if (whileOpen) std::exchange(whileOpen, {})();
        --open;
        if (text == "throws") throw std::runtime_error("box failed");
    }
    std::vector<std::string> shown;
    int open = 0;
    int mostOpen = 0;
    std::function<void()> whileOpen;
};

TEST(OneBoxAtATime, WhatComesWhileABoxIsOpenWaitsOrIsDropped) {
    struct Case {
        const char* name;
        std::vector<std::string> meanwhile;  // messages while the first is open
        std::vector<std::string> shown;      // in order
        size_t dropped;
    } const cases[] = {
        {"nothing", {}, {"a"}, 0},
        {"repeats of the open one", {"a", "a", "a"}, {"a"}, 3},
        {"another waits, then shows", {"b"}, {"a", "b"}, 0},
        {"repeats of a waiting one", {"b", "a", "b", "c", "b"}, {"a", "b", "c"}, 3},
        {"a full line drops the rest",
         {"b", "c", "d", "e", "f", "g"},
         {"a", "b", "c", "d", "e"},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes boxes;
        OneBoxAtATime gate(boxes);
        boxes.whileOpen = [&] {
            for (const auto& text : c.meanwhile)
                gate.ShowMessage("Dialvane", text, MessageIcon::None);
        };
        gate.ShowMessage("Dialvane", "a", MessageIcon::None);
        EXPECT_EQ(boxes.shown, c.shown);
        EXPECT_EQ(boxes.mostOpen, 1);
        EXPECT_EQ(gate.Dropped(), c.dropped);

        // Closed, the same message opens a box again.
        gate.ShowMessage("Dialvane", "a", MessageIcon::None);
        EXPECT_EQ(boxes.shown.back(), "a");
        EXPECT_EQ(boxes.shown.size(), c.shown.size() + 1);
    }
}

TEST(OneBoxAtATime, AMessageWithAnotherCaptionOrIconIsAnotherMessage) {
    Boxes boxes;
    OneBoxAtATime gate(boxes);
    boxes.whileOpen = [&] {
        gate.ShowMessage("Other", "a", MessageIcon::None);
        gate.ShowMessage("Dialvane", "a", MessageIcon::Warning);
    };
    gate.ShowMessage("Dialvane", "a", MessageIcon::None);
    EXPECT_EQ(boxes.shown, (std::vector<std::string>{"a", "a", "a"}));
    EXPECT_EQ(boxes.mostOpen, 1);
}

TEST(OneBoxAtATime, ABoxThatFailsLeavesTheWayOpen) {
    Boxes boxes;
    OneBoxAtATime gate(boxes);
    EXPECT_THROW(gate.ShowMessage("Dialvane", "throws", MessageIcon::None), std::runtime_error);
    gate.ShowMessage("Dialvane", "a", MessageIcon::None);
    EXPECT_EQ(boxes.shown, (std::vector<std::string>{"throws", "a"}));
}

}  // namespace
}  // namespace dialvane
