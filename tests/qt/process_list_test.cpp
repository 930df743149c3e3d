// The process list window and its rows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QTableView>
#include <QWidget>
#include <string>
#include <vector>

#include "qt/qt_process_list_view.h"

namespace dialvane {
namespace {

// Checks the row model by itself, then the window that shows it in a table. Rows() makes numbered
// rows, so Rows(2) gives proc0 with PID 100 and proc1 with PID 101, and two calls with the same
// arguments compare equal. The model tests fill a model, attach a Signals recorder, set a second
// list and compare the signals heard with the smallest update that explains the difference. The
// view test sets rows both before and after the window exists.
std::vector<ProcessRow> Rows(int n, const std::string& cpu = "1.00") {
    std::vector<ProcessRow> rows;
    for (int i = 0; i < n; ++i) {
        rows.push_back(
            {"proc" + std::to_string(i), std::to_string(100 + i), cpu, RunningProcessColor});
    }
    return rows;
}

// Every signal by which a view learns of new rows.
struct Signals {
    // The lambdas hold `this` and the connections are not cut when this object dies. Don't copy or
    // move it, and change no rows after it is gone.
    explicit Signals(ProcessRowModel& model) {
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& a, const QModelIndex& b) {
                             // Stored as top row, left column, bottom row, right column, both
                             // corners inclusive.
                             changed.push_back({a.row(), a.column(), b.row(), b.column()});
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex&, int first, int last) {
                             // Both ends are inclusive: {3, 4} stands for two rows.
                             inserted.push_back({first, last});
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex&, int first, int last) {
                             removed.push_back({first, last});
                         });
        // Counted because a reset makes a view drop its selection and current row, which a regular
        // refresh must not do.
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { ++resets; });
    }
    std::vector<std::array<int, 4>> changed;
    std::vector<std::pair<int, int>> inserted, removed;
    int resets = 0;
};

TEST(ProcessRowModelTest, ShowsTheRowsTextsColoursAndAlignment) {
    ProcessRowModel model;
    model.SetRows({{"System Idle Process", "0", "97.50", RunningProcessColor},
                   {"bash", "4242", "", NewProcessColor},
                   {"gone", "17", "0.00", EndedProcessColor}});
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 3);

    const char* texts[3][3] = {
        {"System Idle Process", "0", "97.50"}, {"bash", "4242", ""}, {"gone", "17", "0.00"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(model.data(model.index(r, c), Qt::DisplayRole).toString(),
                      QString::fromUtf8(texts[r][c]));
        }
    }
    const QColor colours[3] = {QColor(255, 255, 255), QColor(0, 255, 0), QColor(255, 0, 0)};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(model.data(model.index(r, c), Qt::BackgroundRole).value<QColor>(),
                      colours[r]);
        }
    }
    // $00BBGGRR: the lowest byte is red.
    EXPECT_EQ(ColorOf(0x00336699), QColor(0x99, 0x66, 0x33));

    const Qt::Alignment align[3] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight};
    for (int c = 0; c < 3; ++c) {
        const auto a = model.data(model.index(0, c), Qt::TextAlignmentRole).value<Qt::Alignment>();
        // The mask leaves out the vertical flags, so a vertically centred cell still passes.
        EXPECT_EQ(a & Qt::AlignHorizontal_Mask, align[c]) << c;
        EXPECT_EQ(
            model.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignHorizontal_Mask,
            align[c]);
    }
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Process");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "PID");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "CPU");
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    // Row 3 is one past the end, so index() gives an invalid index, and data() must answer it with
    // an empty QVariant.
    EXPECT_FALSE(model.data(model.index(3, 0), Qt::DisplayRole).isValid());
}

TEST(ProcessRowModelTest, ReplacingRowsSignalsOnlyWhatChanged) {
    // The expected signals for one replacement. Edits are merged into a single range: with rows 1
    // and 3 edited, {1, 0, 3, 2} also covers the unchanged row 2. Added rows are announced only as
    // inserted, so growing from 3 to 5 with row 0 edited gives a change for row 0 and an insertion
    // of 3 to 4.
    struct Case {
        const char* name;
        int before, after;
        std::vector<int> edited;  // rows of `after` whose share differs
        std::vector<std::array<int, 4>> changed;
        std::vector<std::pair<int, int>> inserted, removed;
    } cases[] = {
        {"identical", 5, 5, {}, {}, {}, {}},
        {"one row", 5, 5, {2}, {{2, 0, 2, 2}}, {}, {}},
        {"a span", 5, 5, {1, 3}, {{1, 0, 3, 2}}, {}, {}},
        {"grown", 3, 5, {0}, {{0, 0, 0, 2}}, {{3, 4}}, {}},
        {"shrunk", 5, 2, {}, {}, {}, {{2, 4}}},
        {"from nothing", 0, 4, {}, {}, {{0, 3}}, {}},
        {"to nothing", 4, 0, {}, {}, {}, {{0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessRowModel model;
        model.SetRows(Rows(c.before));
        // Attached after the first SetRows, so the initial fill is not recorded.
        Signals heard(model);
        std::vector<ProcessRow> next = Rows(c.after);
        // Differs from the "1.00" that Rows() fills in. Each edited row must be below `after`, as
        // the subscript is unchecked.
        for (int r : c.edited) next[std::size_t(r)].CPU = "9.99";
        model.SetRows(next);

        EXPECT_EQ(model.Rows(), next);
        EXPECT_EQ(heard.changed, c.changed);
        EXPECT_EQ(heard.inserted, c.inserted);
        EXPECT_EQ(heard.removed, c.removed);
        EXPECT_EQ(heard.resets, 0);
    }
}

TEST(ProcessRowModelTest, AColourChangeAloneIsAChange) {
    ProcessRowModel model;
    model.SetRows(Rows(3));
    Signals heard(model);
    auto next = Rows(3);
    next[1].Color = EndedProcessColor;
    model.SetRows(next);
    // The signal spans columns 0 to 2, since the background colour belongs to each cell of the
    // row.
    EXPECT_EQ(heard.changed, (std::vector<std::array<int, 4>>{{1, 0, 1, 2}}));
    EXPECT_EQ(model.data(model.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
}

TEST(QtProcessListViewTest, HiddenCentredWindowWithTheTableInside) {
    QtProcessListView view;
    view.SetProcessRows(Rows(2));  // rows can come before the window
    EXPECT_EQ(view.Window(), nullptr);
    view.CreateProcessListWindow();
    QWidget* window = view.Window();
    ASSERT_NE(window, nullptr);

    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Process CPU usage");
    EXPECT_EQ(window->size(), QSize(369, 463));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Each half is rounded down by itself. On an 800 x 600 screen this gives 400 - 184 = 216 and
    // 300 - 231 = 69, while (800 - 369) / 2 would give 215.
    EXPECT_EQ(window->pos(), QPoint(screen.width() / 2 - 369 / 2, screen.height() / 2 - 463 / 2));

    // A hidden window has not been laid out yet, so the layout is run by hand before the table's
    // geometry is read.
    window->layout()->activate();
    // A margin of 3 pixels on every side leaves 363 x 457 for the table.
    EXPECT_EQ(view.Table()->geometry(), QRect(3, 3, 369 - 6, 463 - 6));
    // The table shares the view's own model, which is how rows set before the window existed get
    // into it.
    EXPECT_EQ(view.Table()->model(), &view.Model());
    EXPECT_EQ(view.Table()->columnWidth(0), 148);
    EXPECT_EQ(view.Table()->columnWidth(1), 59);
    EXPECT_EQ(view.Table()->columnWidth(2), 59);
    EXPECT_EQ(view.Table()->selectionBehavior(), QAbstractItemView::SelectRows);

    // Goes from two rows to four with a new share in each, so this update both changes and inserts
    // rows while a table is attached.
    view.SetProcessRows(Rows(4, "12.50"));
    EXPECT_EQ(view.Table()->model()->rowCount(), 4);
    EXPECT_EQ(view.Table()->model()->index(0, 2).data().toString(), "12.50");
    // New rows must not bring up a window that is hidden.
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace dialvane
