// The hidden process list window and its table.

#include "qt_process_list_view.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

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

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window_->move(area.x() + area.width() / 2 - ClientWidth / 2,
                      area.y() + area.height() / 2 - ClientHeight / 2);
    }
}

void QtProcessListView::SetProcessRows(const std::vector<ProcessRow>& rows) {
    model_.SetRows(rows);
}

}  // namespace dialvane
