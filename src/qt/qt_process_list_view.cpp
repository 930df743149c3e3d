// The hidden process list window and its table.

#include "qt/qt_process_list_view.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "qt/x11_window_state.h"

namespace dialvane {
namespace {

constexpr int ClientWidth = 369;
constexpr int ClientHeight = 463;
constexpr int Margin = 3;

}  // namespace

QtProcessListView::QtProcessListView() = default;
QtProcessListView::~QtProcessListView() = default;

void QtProcessListView::CreateProcessListWindow() {
    if (window_) return;
    window_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    window_->setWindowTitle(QStringLiteral("Process CPU usage"));
    window_->resize(ClientWidth, ClientHeight);

    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setPixelSize(11);
    window_->setFont(font);

    table_ = new QTableView(window_.get());
    table_->setModel(&model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setShowGrid(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->setColumnWidth(ProcessRowModel::ProcessColumn, 148);
    table_->setColumnWidth(ProcessRowModel::PidColumn, 59);
    table_->setColumnWidth(ProcessRowModel::CpuColumn, 59);

    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(Margin, Margin, Margin, Margin);
    layout->addWidget(table_);

    // Centred by its outer size, frame included, as the window manager will
    // frame it; the position is that of the frame's top-left corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window_->winId();  // the frame is asked for, and set, on the native window
        const QMargins frame = FrameExtents(*window_);
        const int outerWidth = ClientWidth + frame.left() + frame.right();
        const int outerHeight = ClientHeight + frame.top() + frame.bottom();
        const QPoint frameAt(area.x() + area.width() / 2 - outerWidth / 2,
                             area.y() + area.height() / 2 - outerHeight / 2);
        // The widget keeps the place; the native window is told that it is
        // the frame's, so a window manager puts the frame there.
        window_->move(frameAt);
        window_->windowHandle()->setFramePosition(frameAt);
    }
}

void QtProcessListView::SetProcessRows(const std::vector<ProcessRow>& rows) {
    model_.SetRows(rows);
}

}  // namespace dialvane
