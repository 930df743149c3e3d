#pragma once
// One entry of the popup menu, as the command table describes it: its
// caption, its kind, how its mark is drawn from the gauge's state and what
// choosing it does. The table's order is the menu's order.

#include <functional>
#include <string>
#include <vector>

namespace dialvane {

class GaugeState;

enum class EntryKind {
    Action,  // does something when chosen
    Toggle,  // carries a check mark drawn from the state; choosing it runs `run`
    Choice,  // opens a submenu of `choices`, one of them marked from the state
};

struct MenuEntry {
    std::string caption;
    EntryKind kind = EntryKind::Action;
    // Toggle: the entry's check mark as the state has it.
    std::function<bool(const GaugeState&)> checked;
    // Toggle: the entry can be chosen only while it is unchecked.
    bool onlyWhileUnchecked = false;
    // Choice: the submenu's captions, in order, and which one the state marks.
    std::vector<std::string> choices;
    std::function<int(const GaugeState&)> chosen;
    // Choice: whether sub-item k can be chosen now; all can when empty.
    std::function<bool(int k)> choiceEnabled;
    // The entry's tip, asked anew each time the menu opens; none when empty.
    std::function<std::string()> tip;
    // What choosing the entry does (Action, Toggle), or choosing sub-item k (Choice).
    std::function<void()> run;
    std::function<void(int k)> choose;
};

using MenuEntries = std::vector<MenuEntry>;

// `tip`, when given, is asked each time the menu opens.
inline MenuEntry ActionEntry(std::string caption, std::function<void()> run,
                             std::function<std::string()> tip = {}) {
    MenuEntry entry;
    entry.caption = std::move(caption);
    entry.run = std::move(run);
    entry.tip = std::move(tip);
    return entry;
}

inline MenuEntry ToggleEntry(std::string caption, std::function<bool(const GaugeState&)> checked,
                             std::function<void()> run, bool onlyWhileUnchecked = false) {
    MenuEntry entry = ActionEntry(std::move(caption), std::move(run));
    entry.kind = EntryKind::Toggle;
    entry.checked = std::move(checked);
    entry.onlyWhileUnchecked = onlyWhileUnchecked;
    return entry;
}

inline MenuEntry ChoiceEntry(std::string caption, std::vector<std::string> choices,
                             std::function<int(const GaugeState&)> chosen,
                             std::function<void(int k)> choose,
                             std::function<bool(int k)> choiceEnabled = {}) {
    MenuEntry entry;
    entry.caption = std::move(caption);
    entry.kind = EntryKind::Choice;
    entry.choices = std::move(choices);
    entry.chosen = std::move(chosen);
    entry.choose = std::move(choose);
    entry.choiceEnabled = std::move(choiceEnabled);
    return entry;
}

}  // namespace dialvane
