// The dials for screen readers on Linux: the dial window's accessible object
// with a progress bar per dial, and the value-change events of announcements.

#include "qt/qt_screen_readers.h"

#include <QAccessibleWidget>
#include <algorithm>
#include <optional>

#include "qt/gauge_window.h"

namespace dialvane {
namespace {

// Every live QtScreenReaders; the accessible objects look theirs up at each
// question, as either may go first.
std::vector<const QtScreenReaders*>& Registry() {
    static std::vector<const QtScreenReaders*> registry;
    return registry;
}

// A gauge window as readers meet it: a window named by its title whose
// children are the dials that stand on it.
class GaugeWindowAccessible final : public QAccessibleWidget {
  public:
    explicit GaugeWindowAccessible(GaugeWindow* window)
        : QAccessibleWidget(window, QAccessible::Window) {}
    ~GaugeWindowAccessible() override {
        for (const QAccessible::Id id : ids_) {
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
        }
    }

    std::optional<DialForReaders> Dial(int index) const {
        const std::span<const DialForReaders> dials = Dials();
        if (index < 0 || std::size_t(index) >= dials.size()) return std::nullopt;
        return dials[std::size_t(index)];
    }
    // Where the picture stands: the window covers more while it is spread
    // for a drag. Qt's own scaling is off for the gauge, so Qt's coordinates
    // are the X screen's pixels, as the dials' areas are.
    QPoint Place() const { return Gauge()->Place(); }

    int childCount() const override { return int(Dials().size()); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < ids_.size(); ++i) {
            if (ids_[i] != 0 && QAccessible::accessibleInterface(ids_[i]) == child) {
                return int(i) < childCount() ? int(i) : -1;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* dial = child(i);
            if (dial && dial->rect().contains(x, y)) return dial;
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // A shadow ring is decoration that the pointer passes through:
        // nothing for a reader to stop at.
        if (isValid() && Gauge()->windowFlags().testFlag(Qt::WindowTransparentForInput)) {
            state.invisible = true;
        }
        return state;
    }
    QRect rect() const override { return isValid() ? Gauge()->PlaceAndSize() : QRect(); }

  private:
    GaugeWindow* Gauge() const { return static_cast<GaugeWindow*>(widget()); }
    std::span<const DialForReaders> Dials() const {
        const QtScreenReaders* readers = isValid() ? QtScreenReaders::Of(object()) : nullptr;
        return readers ? readers->Dials() : std::span<const DialForReaders>();
    }

    // Made on a reader's first question and kept, so that each dial keeps
    // its identity (and its AT-SPI path) from one question to the next.
    mutable std::vector<QAccessible::Id> ids_;
};

// One dial: a read-only progress bar from 0 to 100 holding the figure the
// dial shows.
class DialAccessible final : public QAccessibleInterface, public QAccessibleValueInterface {
  public:
    DialAccessible(const GaugeWindowAccessible& window, int index)
        : window_(window), index_(index) {}

    bool isValid() const override { return window_.isValid() && Dial().has_value(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_.window(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return const_cast<GaugeWindowAccessible*>(&window_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        const std::optional<DialForReaders> dial = Dial();
        if (!dial) return {};
        switch (t) {
            case QAccessible::Name:
                return QString::fromUtf8(dial->name.data(), qsizetype(dial->name.size()));
            case QAccessible::Value:
                return QStringLiteral("%1 %").arg(dial->figure);
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const std::optional<DialForReaders> dial = Dial();
        if (!dial) return {};
        const QPoint place = window_.Place();
        return {place.x() + dial->area.Left, place.y() + dial->area.Top, dial->area.Width(),
                dial->area.Height()};
    }
    QAccessible::Role role() const override { return QAccessible::ProgressBar; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        // A hidden gauge is nothing to read.
        state.invisible = window_.state().invisible || !Dial();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : nullptr;
    }

    QVariant currentValue() const override {
        const std::optional<DialForReaders> dial = Dial();
        return dial ? QVariant(int(dial->figure)) : QVariant();
    }
    // Read-only: a reader cannot move a needle.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    // The figures are whole percents.
    QVariant minimumStepSize() const override { return 1; }

  private:
    std::optional<DialForReaders> Dial() const { return window_.Dial(index_); }

    const GaugeWindowAccessible& window_;
    const int index_;
};

QAccessibleInterface* GaugeWindowAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    if (ids_.size() <= std::size_t(index)) ids_.resize(std::size_t(index) + 1, 0);
    QAccessible::Id& id = ids_[std::size_t(index)];
    if (id == 0) id = QAccessible::registerAccessibleInterface(new DialAccessible(*this, index));
    return QAccessible::accessibleInterface(id);
}

// Asked by Qt for each object a reader meets, with its class names from the
// most derived up; a gauge window has no meta-object of its own.
QAccessibleInterface* MakeAccessible(const QString&, QObject* object) {
    auto* window = dynamic_cast<GaugeWindow*>(object);
    return window ? new GaugeWindowAccessible(window) : nullptr;
}

}  // namespace

QtScreenReaders::QtScreenReaders(Listening listening, Deliver deliver)
    : listening_(listening), deliver_(deliver) {
    // Qt asks the factories only when an object's accessible one is wanted.
    QAccessible::installFactory(&MakeAccessible);
    Registry().push_back(this);
}

QtScreenReaders::~QtScreenReaders() {
    auto& registry = Registry();
    registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
}

const QtScreenReaders* QtScreenReaders::Of(const QObject* window) {
    for (const QtScreenReaders* readers : Registry()) {
        if (readers->window_ && readers->window_ == window) return readers;
    }
    return nullptr;
}

void QtScreenReaders::SetDials(std::span<const DialForReaders> dials) {
    const bool newCount = dials.size() != dials_.size();
    // The vector keeps its room: no allocation after the first frame.
    dials_.assign(dials.begin(), dials.end());
    // The first frame brings the dials: a reader that found the window
    // before learns that it has children now.
    if (newCount && window_ && listening_()) {
        QAccessibleEvent event(window_, QAccessible::ObjectReorder);
        deliver_(&event);
    }
}

void QtScreenReaders::AnnounceFigure(int index) {
    if (!window_ || index < 0 || std::size_t(index) >= dials_.size() || !listening_()) return;
    QAccessibleInterface* gauge = QAccessible::queryAccessibleInterface(window_);
    QAccessibleInterface* dial = gauge ? gauge->child(index) : nullptr;
    if (!dial) return;
    QAccessibleValueChangeEvent event(dial, int(dials_[std::size_t(index)].figure));
    deliver_(&event);
}

}  // namespace dialvane
