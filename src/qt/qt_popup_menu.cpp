// The popup menu on QMenu.

#include "qt/qt_popup_menu.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace dialvane {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A mark is shown only on a checked entry, as a Windows menu shows it.
void SetMark(QAction& action, bool checked) {
    action.setCheckable(checked);
    action.setChecked(checked);
}

// `send` runs from the event loop after the menu has closed, unless the menu
// is gone by then.
template <typename Send>
void Post(QMenu& menu, const EventTarget& events, Send send) {
    QMetaObject::invokeMethod(
        &menu, [&events, send] { events.Send(send); }, Qt::QueuedConnection);
}

}  // namespace

QtPopupMenu::QtPopupMenu(const EventTarget& events) : events_(events) {
    menu_.setToolTipsVisible(true);
    pressWatch_.SetHandler([this](const QMouseEvent& event) {
        const QPoint at = event.globalPosition().toPoint();
        if (event.button() == Qt::RightButton && !menu_.geometry().contains(at) && onDial_ &&
            onDial_(at)) {
            closedOnDial_ = at;
        }
    });
    menu_.installEventFilter(&pressWatch_);
}

QAction& QtPopupMenu::Item(int item) const {
    const QList<QAction*> items = menu_.actions();
    if (item < 0 || item >= items.size()) {
        throw std::out_of_range("no menu item " + std::to_string(item));
    }
    return *items[item];
}

QAction& QtPopupMenu::SubCaptions(int item, int subItem) const {
    QMenu* sub = Item(item).menu();
    const QList<QAction*> items = sub ? sub->actions() : QList<QAction*>();
    if (subItem < 0 || subItem >= items.size()) {
        throw std::out_of_range("no sub-item " + std::to_string(subItem) + " of menu item " +
                                std::to_string(item));
    }
    return *items[subItem];
}

QMenu& QtPopupMenu::SubMenu(int item) {
    QAction& parent = Item(item);
    if (QMenu* sub = parent.menu()) return *sub;
    auto* sub = new QMenu(&menu_);  // owned by the menu
    sub->setTitle(parent.text());
    QObject::connect(sub, &QMenu::aboutToShow, [this, sub] {
        // Synchronous: the core rebuilds the sub-items before they show.
        const int item = int(menu_.actions().indexOf(sub->menuAction()));
        if (item >= 0) events_.Send([item](Events& e) { e.OnMenuItemClick(item); });
    });
    parent.setMenu(sub);
    return *sub;
}

void QtPopupMenu::UndoAutoToggle(QAction& action) {
    if (action.isCheckable()) action.setChecked(!action.isChecked());
}

void QtPopupMenu::AddMenuItem(const std::string& caption, bool checked) {
    QAction* action = menu_.addAction(Q(caption));
    SetMark(*action, checked);
    QObject::connect(action, &QAction::triggered, [this, action] {
        UndoAutoToggle(*action);
        const int item = int(menu_.actions().indexOf(action));
        if (item >= 0) Post(menu_, events_, [item](Events& e) { e.OnMenuItemClick(item); });
    });
}

void QtPopupMenu::AddSubItem(int item, const std::string& caption, bool checked, bool enabled) {
    QMenu& sub = SubMenu(item);
    QAction* action = sub.addAction(Q(caption));
    SetMark(*action, checked);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, [this, action, &sub] {
        UndoAutoToggle(*action);
        // Positions now: the core may rebuild the sub-items before the post arrives.
        const int parent = int(menu_.actions().indexOf(sub.menuAction()));
        const int subItem = int(sub.actions().indexOf(action));
        if (parent >= 0 && subItem >= 0) {
            Post(menu_, events_,
                 [parent, subItem](Events& e) { e.OnSubItemClick(parent, subItem); });
        }
    });
}

int QtPopupMenu::SubItemCount(int item) {
    QMenu* sub = Item(item).menu();
    return sub ? int(sub->actions().size()) : 0;
}

void QtPopupMenu::DeleteSubItem(int item, int subItem) {
    QAction& action = SubCaptions(item, subItem);
    Item(item).menu()->removeAction(&action);
    // Later: the sub-item may be the one whose signal is being delivered.
    action.deleteLater();
}

std::string QtPopupMenu::MenuItemCaption(int item) {
    return Item(item).text().toStdString();
}

std::string QtPopupMenu::SubItemCaption(int item, int subItem) {
    return SubCaptions(item, subItem).text().toStdString();
}

bool QtPopupMenu::MenuItemChecked(int item) {
    return Item(item).isChecked();
}

void QtPopupMenu::SetMenuItemChecked(int item, bool checked) {
    SetMark(Item(item), checked);
}

void QtPopupMenu::SetMenuItemEnabled(int item, bool enabled) {
    Item(item).setEnabled(enabled);
}

void QtPopupMenu::SetMenuItemTip(int item, const std::string& tip) {
    QAction& action = Item(item);
    action.setToolTip(Q(tip));
    action.setStatusTip(Q(tip));
}

QPoint InsideWorkArea(QPoint at, QSize size, const Rect& area) {
    if (area.Width() <= 0 || area.Height() <= 0) return at;
    int x = at.x(), y = at.y();
    if (x + size.width() > area.Right) x = area.Right - size.width();
    if (y + size.height() > area.Bottom) y = area.Bottom - size.height();
    return {std::max(x, int(area.Left)), std::max(y, int(area.Top))};
}

void QtPopupMenu::PopupMenuAt(Point screen) {
    if (before_) before_();
    QPoint place(screen.X, screen.Y);
    if (workAreaOf_) place = InsideWorkArea(place, menu_.sizeHint(), workAreaOf_(place));
    menu_.exec(place);
    // Closed by a right press on the dial: the person asked for the menu
    // there. Qt keeps the release from the dial, and the button's state may
    // never hear of it: the menu opens anew at once, from the event loop,
    // below the pointer where that release cannot choose an entry.
    if (const auto at = std::exchange(closedOnDial_, std::nullopt)) {
        Post(menu_, events_, [at = *at](Events& e) {
            e.OnDialMouseUp(MouseButton::Right, {at.x(), at.y()});
        });
    }
}

}  // namespace dialvane
