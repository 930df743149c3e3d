#pragma once
// The one popup menu as a QMenu. Items are QActions addressed by position;
// a submenu about to open and a chosen item go to the core.

#include <QMenu>
#include <QMouseEvent>
#include <functional>
#include <optional>
#include <vector>

#include "platform/popup_menu.h"
#include "qt/event_target.h"

namespace dialvane {

// Where a menu of `size` asked for at `at` goes to lie inside `area`: moved
// in from an edge it would cross, as Qt moves it in from the screen's.
QPoint InsideWorkArea(QPoint at, QSize size, const Rect& area);

class QtPopupMenu : public PopupMenu {
  public:
    explicit QtPopupMenu(const EventTarget& events);

    void AddMenuItem(const std::string& caption, bool checked) override;
    void AddSubItem(int item, const std::string& caption, bool checked, bool enabled) override;
    int SubItemCount(int item) override;
    void DeleteSubItem(int item, int subItem) override;
    std::string MenuItemCaption(int item) override;
    std::string SubItemCaption(int item, int subItem) override;
    // What the menu shows, for checking it from outside; the core draws the
    // marks from its state and never reads them back.
    bool MenuItemChecked(int item);
    void SetMenuItemChecked(int item, bool checked) override;
    void SetMenuItemEnabled(int item, bool enabled) override;
    // As tooltip and status tip; the menu shows its items' tooltips.
    void SetMenuItemTip(int item, const std::string& tip) override;
    // QMenu::exec: returns when the menu has closed. The chosen item reaches
    // the core afterwards, from the event loop, as a posted command would.
    void PopupMenuAt(Point screen) override;

    QMenu& Menu() { return menu_; }

    // Where the dial takes the mouse. A right press there closes the open
    // menu, and Qt keeps its release from the dial: the menu then opens anew
    // there, as a right click on the dial opens it.
    void SetDialShape(std::function<bool(QPoint)> onDial) { onDial_ = std::move(onDial); }
    // Runs before each opening: it brings Qt's look to the gauge's scale.
    void SetBeforeShowing(std::function<void()> before) { before_ = std::move(before); }
    // The work area of the screen at a point: the menu opens inside it, not
    // under a panel (on sway panels stay above every X window).
    void SetWorkAreaOf(std::function<Rect(QPoint)> workAreaOf) {
        workAreaOf_ = std::move(workAreaOf);
    }

  private:
    QAction& Item(int item) const;
    QAction& SubCaptions(int item, int subItem) const;
    QMenu& SubMenu(int item);
    // Qt flips a checkable action's mark itself when it is chosen; the core
    // keeps the marks, so the flip is undone before the core hears of it.
    void UndoAutoToggle(QAction& action);

    // Sees the mouse presses that reach the open menu, its closing one too.
    class PressWatch : public QObject {
      public:
        void SetHandler(std::function<void(const QMouseEvent&)> handler) {
            handler_ = std::move(handler);
        }
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress && handler_) {
                handler_(static_cast<const QMouseEvent&>(*event));
            }
            return QObject::eventFilter(watched, event);
        }

      private:
        std::function<void(const QMouseEvent&)> handler_;
    };

    const EventTarget& events_;
    QMenu menu_;
    std::function<bool(QPoint)> onDial_;
    std::function<void()> before_;
    std::function<Rect(QPoint)> workAreaOf_;
    PressWatch pressWatch_;
    std::optional<QPoint> closedOnDial_;  // where a right press on the dial closed it
};

}  // namespace dialvane
