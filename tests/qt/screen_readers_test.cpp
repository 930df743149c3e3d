// The dials as Qt's accessibility bridge meets them: the dial window with a
// read-only progress bar per dial, values and places as last kept, nothing
// readable while hidden, and events for readers only while one listens. The
// offscreen platform has no bridge: the tests say whether a reader listens
// and take the events themselves.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <array>
#include <vector>

#include "gauge/readers_feed.h"
#include "gauge/scaled_geometry.h"
#include "qt/qt_gauge_windows.h"
#include "qt/qt_screen_readers.h"
#include "recording_events.h"

namespace dialvane {
namespace {

struct SeenEvent {
    QAccessible::Event type;
    QAccessibleInterface* target;
    QVariant value;
};

// What the readers under test sent, and whether a reader listens for them.
std::vector<SeenEvent>& Seen() {
    static std::vector<SeenEvent> seen;
    return seen;
}
bool& ReaderListening() {
    static bool listening = false;
    return listening;
}
bool Listening() {
    return ReaderListening();
}
void Record(QAccessibleEvent* event) {
    QVariant value;
    if (event->type() == QAccessible::ValueChanged) {
        value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    }
    Seen().push_back({event->type(), event->accessibleInterface(), value});
}

std::vector<SeenEvent> ValueChanges() {
    std::vector<SeenEvent> changes;
    for (const SeenEvent& e : Seen()) {
        if (e.type == QAccessible::ValueChanged) changes.push_back(e);
    }
    return changes;
}

QRect OnScreen(QPoint place, const Rect& area) {
    return {place.x() + area.Left, place.y() + area.Top, area.Width(), area.Height()};
}

class ScreenReadersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Seen().clear();
        ReaderListening() = false;
        windows_.MoveWindow(MainWindow, 300, 200);
        windows_.SetWindowVisible(MainWindow, true);
    }

    // Both dials of the small format at scale 1, or as given.
    void Keep(int32_t processor, int32_t memory, int32_t format = 0, int32_t units = ScaleSteps) {
        dials_ = {{{"Processor load", processor, DialArea(ProcessorDial, format, units)},
                   {"Memory load", memory, DialArea(MemoryDial, format, units)}}};
        readers_.SetDials(dials_);
    }
    QAccessibleInterface* Gauge() {
        return QAccessible::queryAccessibleInterface(&windows_.Dial());
    }

    // Made before the windows, as the platform makes them: Qt may want a
    // window's accessible object as soon as the window exists.
    QtScreenReaders readers_{&Listening, &Record};
    testing::RecordingEvents events_;
    EventTarget target_;
    QtGaugeWindows windows_{target_};
    std::array<DialForReaders, 2> dials_{};
};

TEST_F(ScreenReadersTest, TheGaugeWindowHoldsBothDialsAsReadOnlyProgressBars) {
    readers_.Follow(&windows_.Dial());
    Keep(42, 7);

    QAccessibleInterface* gauge = Gauge();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->role(), QAccessible::Window);
    EXPECT_EQ(gauge->text(QAccessible::Name), "Dialvane");
    EXPECT_FALSE(gauge->state().invisible);
    ASSERT_EQ(gauge->childCount(), 2);

    const std::array<QString, 2> names = {"Processor load", "Memory load"};
    const std::array<int, 2> figures = {42, 7};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* dial = gauge->child(i);
        ASSERT_NE(dial, nullptr);
        EXPECT_TRUE(dial->isValid());
        EXPECT_EQ(dial->text(QAccessible::Name), names[std::size_t(i)]);
        EXPECT_EQ(dial->role(), QAccessible::ProgressBar);
        EXPECT_TRUE(dial->state().readOnly);
        EXPECT_FALSE(dial->state().invisible);
        EXPECT_EQ(dial->parent(), gauge);
        EXPECT_EQ(gauge->indexOfChild(dial), i);
        EXPECT_EQ(dial->childCount(), 0);
        // Asked again, the same object: a reader keeps its path.
        EXPECT_EQ(gauge->child(i), dial);
        QAccessibleValueInterface* value = dial->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->minimumValue().toInt(), 0);
        EXPECT_EQ(value->maximumValue().toInt(), 100);
        EXPECT_EQ(value->currentValue().toInt(), figures[std::size_t(i)]);
        EXPECT_EQ(dial->text(QAccessible::Value),
                  QString::number(figures[std::size_t(i)]) + QStringLiteral(" %"));
        // Read-only: a reader cannot move the needle.
        value->setCurrentValue(90);
        EXPECT_EQ(value->currentValue().toInt(), figures[std::size_t(i)]);
    }
    EXPECT_EQ(gauge->child(2), nullptr);
    EXPECT_EQ(gauge->child(-1), nullptr);
}

TEST_F(ScreenReadersTest, ValuesAreTheFiguresLastKept) {
    readers_.Follow(&windows_.Dial());
    Keep(10, 20);
    QAccessibleInterface* processor = Gauge()->child(0);
    QAccessibleInterface* memory = Gauge()->child(1);
    ASSERT_NE(processor, nullptr);
    ASSERT_NE(memory, nullptr);

    Keep(99, 0);
    EXPECT_EQ(processor->valueInterface()->currentValue().toInt(), 99);
    EXPECT_EQ(memory->valueInterface()->currentValue().toInt(), 0);
    EXPECT_EQ(processor->text(QAccessible::Value), "99 %");
    Keep(100, 63);
    EXPECT_EQ(processor->valueInterface()->currentValue().toInt(), 100);
    EXPECT_EQ(memory->text(QAccessible::Value), "63 %");
}

TEST_F(ScreenReadersTest, EachDialStandsOnItsRectangleOnTheScreen) {
    readers_.Follow(&windows_.Dial());
    Keep(1, 2);
    QAccessibleInterface* gauge = Gauge();
    QAccessibleInterface* processor = gauge->child(0);
    QAccessibleInterface* memory = gauge->child(1);

    // The small format at scale 1, as its dials have always stood.
    EXPECT_EQ(processor->rect(), QRect(QPoint(312, 213), QPoint(392, 293)));
    EXPECT_EQ(memory->rect(), QRect(QPoint(372, 200), QPoint(436, 264)));
    EXPECT_EQ(gauge->childAt(352, 253), processor);
    EXPECT_EQ(gauge->childAt(430, 205), memory);
    EXPECT_EQ(gauge->childAt(301, 201), nullptr);

    // Dragged: the dials go along.
    windows_.MoveWindow(MainWindow, 40, 650);
    EXPECT_EQ(processor->rect(), OnScreen({40, 650}, dials_[0].area));
    EXPECT_EQ(memory->rect(), OnScreen({40, 650}, dials_[1].area));

    // Another format and scale: the areas kept with the figures.
    Keep(1, 2, 1, 2 * ScaleSteps);
    EXPECT_EQ(processor->rect(), OnScreen({40, 650}, DialArea(ProcessorDial, 1, 2 * ScaleSteps)));
    EXPECT_EQ(memory->rect(), OnScreen({40, 650}, DialArea(MemoryDial, 1, 2 * ScaleSteps)));
    EXPECT_NE(processor->rect().size(), QSize(81, 81));

    // Spread over the desktop for a drag, the picture (and so the dials)
    // stays where it stood.
    windows_.Dial().Spread(QRect(0, 0, 1280, 800));
    EXPECT_EQ(processor->rect(), OnScreen({40, 650}, DialArea(ProcessorDial, 1, 2 * ScaleSteps)));
    EXPECT_EQ(gauge->rect().topLeft(), QPoint(40, 650));
    windows_.Dial().Gather();
}

TEST_F(ScreenReadersTest, AHiddenGaugeOffersNothingToRead) {
    readers_.Follow(&windows_.Dial());
    Keep(5, 6);
    QAccessibleInterface* gauge = Gauge();
    QAccessibleInterface* processor = gauge->child(0);
    QAccessibleInterface* memory = gauge->child(1);

    windows_.SetWindowVisible(MainWindow, false);
    EXPECT_TRUE(gauge->state().invisible);
    EXPECT_TRUE(processor->state().invisible);
    EXPECT_TRUE(memory->state().invisible);

    windows_.SetWindowVisible(MainWindow, true);
    EXPECT_FALSE(gauge->state().invisible);
    EXPECT_FALSE(processor->state().invisible);
    EXPECT_FALSE(memory->state().invisible);
}

TEST_F(ScreenReadersTest, ShadowsAreNothingToRead) {
    readers_.Follow(&windows_.Dial());
    windows_.CreateShadowWindow(ShadowWindow(0), "SF0");
    windows_.SetCompositorRunning(true);
    windows_.SetWindowVisible(ShadowWindow(0), true);
    ASSERT_TRUE(windows_.Window(ShadowWindow(0))->isVisible());
    QAccessibleInterface* shadow =
        QAccessible::queryAccessibleInterface(windows_.Window(ShadowWindow(0)));
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->state().invisible);
    EXPECT_EQ(shadow->childCount(), 0);
    EXPECT_FALSE(Gauge()->state().invisible);
}

TEST_F(ScreenReadersTest, AWindowWithoutDialsHasNoChildren) {
    Keep(5, 6);
    // Not followed: the dials stand on no window.
    EXPECT_EQ(Gauge()->childCount(), 0);
    readers_.Follow(&windows_.Dial());
    EXPECT_EQ(Gauge()->childCount(), 2);
    readers_.Follow(nullptr);
    EXPECT_EQ(Gauge()->childCount(), 0);
}

TEST_F(ScreenReadersTest, TheWindowOutlivesItsReaders) {
    QAccessibleInterface* dial = nullptr;
    {
        QtScreenReaders readers(&Listening, &Record);
        readers.Follow(&windows_.Dial());
        Keep(5, 6);
        readers.SetDials(dials_);
        dial = Gauge()->child(1);
        ASSERT_NE(dial, nullptr);
        EXPECT_TRUE(dial->isValid());
    }
    // The readers went first: the window stays, with nothing on it.
    EXPECT_EQ(Gauge()->childCount(), 0);
    EXPECT_FALSE(dial->isValid());
    EXPECT_TRUE(dial->text(QAccessible::Name).isEmpty());
}

TEST_F(ScreenReadersTest, AnAnnouncementIsAValueChangeOfThatDialWhileAReaderListens) {
    ReaderListening() = true;
    readers_.Follow(&windows_.Dial());
    Keep(42, 77);
    readers_.AnnounceFigure(1);
    Keep(43, 77);
    readers_.AnnounceFigure(0);

    const std::vector<SeenEvent> changes = ValueChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].target, Gauge()->child(1));
    EXPECT_EQ(changes[0].value.toInt(), 77);
    EXPECT_EQ(changes[1].target, Gauge()->child(0));
    EXPECT_EQ(changes[1].value.toInt(), 43);

    // A dial that is not there is not announced.
    readers_.AnnounceFigure(2);
    readers_.AnnounceFigure(-1);
    EXPECT_EQ(ValueChanges().size(), 2u);
}

TEST_F(ScreenReadersTest, TheFirstDialsAreToldToAListeningReaderOnce) {
    ReaderListening() = true;
    readers_.Follow(&windows_.Dial());
    QAccessibleInterface* gauge = Gauge();
    EXPECT_EQ(gauge->childCount(), 0) << "no dials before the first frame";
    Keep(1, 2);
    Keep(3, 4);
    int reorders = 0;
    for (const SeenEvent& e : Seen()) {
        if (e.type != QAccessible::ObjectReorder) continue;
        ++reorders;
        EXPECT_EQ(e.target, gauge);
    }
    EXPECT_EQ(reorders, 1);
    EXPECT_EQ(gauge->childCount(), 2);
}

TEST_F(ScreenReadersTest, NoAnnouncementWhileNoReaderListens) {
    readers_.Follow(&windows_.Dial());
    Keep(42, 77);
    Keep(43, 77);
    readers_.AnnounceFigure(0);
    readers_.AnnounceFigure(1);
    EXPECT_TRUE(Seen().empty()) << "nothing at all goes to Qt";
}

}  // namespace
}  // namespace dialvane
