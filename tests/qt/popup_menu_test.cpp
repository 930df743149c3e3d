// The popup menu on QMenu: items by position, marks, submenus rebuilt when
// they open, choices reaching the core after the menu has closed.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "qt/qt_popup_menu.h"
#include "recording_events.h"

namespace dialvane {
namespace {

using testing::RecordingEvents;

// Builds a three-entry menu in which only entry 0 has sub-items, then acts on its QActions
// directly, as a user's click would. A choice passes from the action through the event queue to
// whatever target_ points at, and the recorder logs it as "item N" or "sub N M". Tests that expect
// a choice in the log must therefore let the queue run first. An opening submenu is the exception:
// its event is logged at once.
class PopupMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        target_.Set(&events_);
        menu_.AddMenuItem("Visibility", false);
        menu_.AddSubItem(0, "Show", true, true);
        menu_.AddSubItem(0, "Hide", false, true);
        menu_.AddMenuItem("Start at login", true);
        menu_.AddMenuItem("Exit", false);
    }
    // Looks the action up afresh on each call, so it follows a rebuilt submenu. The item must have
    // a submenu, since menu() is dereferenced unchecked.
    QAction* Sub(int item, int subItem) {
        return menu_.Menu().actions()[item]->menu()->actions()[subItem];
    }
    static void DeliverPosted() { QCoreApplication::processEvents(); }

    RecordingEvents events_;
    EventTarget target_;
    // Takes target_ in its initializer, so it must stay declared after it. Destruction runs in
    // reverse, so the menu goes before the target and the recorder.
    QtPopupMenu menu_{target_};
};

TEST_F(PopupMenuTest, ItemsByPositionWithCaptionsMarksAndState) {
    EXPECT_EQ(menu_.MenuItemCaption(0), "Visibility");
    EXPECT_EQ(menu_.MenuItemCaption(1), "Start at login");
    EXPECT_EQ(menu_.SubItemCount(0), 2);
    EXPECT_EQ(menu_.SubItemCount(1), 0);
    EXPECT_EQ(menu_.SubItemCaption(0, 1), "Hide");
    EXPECT_TRUE(menu_.MenuItemChecked(1));
    EXPECT_FALSE(menu_.MenuItemChecked(2));
    EXPECT_TRUE(Sub(0, 0)->isChecked());
    EXPECT_FALSE(Sub(0, 1)->isChecked());

    menu_.SetMenuItemChecked(1, false);
    menu_.SetMenuItemChecked(2, true);
    EXPECT_FALSE(menu_.MenuItemChecked(1));
    EXPECT_TRUE(menu_.MenuItemChecked(2));
    // Only a checked entry carries a mark, as in a Windows menu.
    EXPECT_FALSE(menu_.Menu().actions()[1]->isCheckable());

    menu_.SetMenuItemEnabled(2, false);
    EXPECT_FALSE(menu_.Menu().actions()[2]->isEnabled());
    menu_.AddSubItem(0, "Greyed", false, false);
    EXPECT_FALSE(Sub(0, 2)->isEnabled());

    // Three entries make 3 the first position past the end. Entry 1 has no sub-items, so even
    // sub-item 0 is out of range there.
    EXPECT_THROW(menu_.MenuItemCaption(3), std::out_of_range);
    EXPECT_THROW(menu_.SubItemCaption(1, 0), std::out_of_range);
}

TEST_F(PopupMenuTest, DeletingSubItemsShiftsTheRest) {
    menu_.AddSubItem(0, "Third", false, true);
    menu_.DeleteSubItem(0, 1);
    ASSERT_EQ(menu_.SubItemCount(0), 2);
    EXPECT_EQ(menu_.SubItemCaption(0, 0), "Show");
    EXPECT_EQ(menu_.SubItemCaption(0, 1), "Third");
    // Position 0 twice: once "Show" is gone, "Third" has moved from 1 to 0.
    menu_.DeleteSubItem(0, 0);
    menu_.DeleteSubItem(0, 0);
    EXPECT_EQ(menu_.SubItemCount(0), 0);
}

TEST_F(PopupMenuTest, ChoicesReachTheCoreFromTheEventLoopWithTheirPositions) {
    menu_.Menu().actions()[2]->trigger();
    Sub(0, 1)->trigger();
    EXPECT_TRUE(events_.log.empty()) << "delivered while the menu was still open";
    DeliverPosted();
    EXPECT_EQ(events_.log, (std::vector<std::string>{"item 2", "sub 0 1"}));
}

TEST_F(PopupMenuTest, QtsOwnToggleOfAMarkIsUndone) {
    // The core inverts the mark itself when the entry is chosen.
    menu_.Menu().actions()[1]->trigger();
    // Triggering a checkable QAction flips its mark at once, so this must hold before any posted
    // event has run.
    EXPECT_TRUE(menu_.MenuItemChecked(1));
    Sub(0, 0)->trigger();
    EXPECT_TRUE(Sub(0, 0)->isChecked());
    DeliverPosted();
    EXPECT_EQ(events_.log, (std::vector<std::string>{"item 1", "sub 0 0"}));
}

TEST_F(PopupMenuTest, AChoiceKeepsThePositionItHadWhenChosen) {
    Sub(0, 1)->trigger();
    // The core rebuilds the submenu before the choice arrives.
    menu_.AddSubItem(0, "Show", false, true);
    menu_.AddSubItem(0, "Hide", true, true);
    // The list is now Show, Hide, Show, Hide. Two deletions at 0 remove the old pair, including
    // the action whose choice is still pending.
    menu_.DeleteSubItem(0, 0);
    menu_.DeleteSubItem(0, 0);
    DeliverPosted();
    EXPECT_EQ(events_.log, (std::vector<std::string>{"sub 0 1"}));
    // The old "Hide" was unmarked, so the mark shows that the new one remains.
    EXPECT_TRUE(Sub(0, 1)->isChecked());
}

TEST_F(PopupMenuTest, ASubmenuAboutToOpenIsRebuiltByTheCoreFirst) {
    events_.onMenuItem = [this](int item) {
        // As the core does: keep one, append the table's items, drop the old first.
        while (menu_.SubItemCount(item) > 1)
            menu_.DeleteSubItem(item, menu_.SubItemCount(item) - 1);
        // The list goes from Show, Hide to the old Show alone, then to three entries, then to the
        // new two, so the submenu is never empty on the way.
        menu_.AddSubItem(item, "Show", false, true);
        menu_.AddSubItem(item, "Hide", true, true);
        menu_.DeleteSubItem(item, 0);
    };
    QMenu* sub = menu_.Menu().actions()[0]->menu();
    emit sub->aboutToShow();
    // Checked without running the queue: the rebuild has to finish inside aboutToShow, before the
    // submenu is drawn.
    EXPECT_EQ(events_.log, (std::vector<std::string>{"item 0"}));
    ASSERT_EQ(menu_.SubItemCount(0), 2);
    EXPECT_FALSE(Sub(0, 0)->isChecked());
    EXPECT_TRUE(Sub(0, 1)->isChecked());
    // The new sub-items report their choices as the old ones did.
    Sub(0, 0)->trigger();
    DeliverPosted();
    EXPECT_EQ(events_.log.back(), "sub 0 0");
}

TEST_F(PopupMenuTest, PopupReturnsWhenTheMenuCloses) {
    // Set before the call below, which blocks until the menu closes; the timer fires from the
    // event loop that runs inside it.
    QTimer::singleShot(50, [this] { menu_.Menu().close(); });
    menu_.PopupMenuAt({100, 140});
    EXPECT_FALSE(menu_.Menu().isVisible());
}

TEST_F(PopupMenuTest, NothingReachesACoreThatIsNotThere) {
    target_.Set(nullptr);
    menu_.Menu().actions()[2]->trigger();
    DeliverPosted();
    EXPECT_TRUE(events_.log.empty());
}

TEST(PopupMenuLifeTest, AChoiceStillPendingWhenTheMenuGoesIsDropped) {
    RecordingEvents events;
    EventTarget target;
    target.Set(&events);
    {
        QtPopupMenu menu(target);
        menu.AddMenuItem("Exit", false);
        menu.Menu().actions()[0]->trigger();
    }
    // The target and recorder outlive the menu, so an empty log means the choice went with the
    // menu and not that nobody was listening.
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.log.empty());
}

}  // namespace
}  // namespace dialvane
