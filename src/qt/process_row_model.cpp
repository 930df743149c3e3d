// The process list's rows as a Qt table model.

#include "qt/process_row_model.h"

#include <QColor>
#include <QString>
#include <algorithm>

namespace dialvane {

// Serves a vector of process rows to Qt views as a read-only table and swaps in new rows with few
// signals. Views ask for the row count, then for each cell's text, colours and alignment by role,
// all answered from rows_. SetRows compares old and new rows by position, then trims, overwrites
// and appends, so that rows_ has the size the views were told of at each step.
QColor ColorOf(PackedColor color) {
    // Red sits in the lowest byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

int ProcessRowModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a table have no child rows.
    return parent.isValid() ? 0 : int(rows_.size());
}

int ProcessRowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProcessRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const ProcessRow& row = rows_[std::size_t(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case ProcessColumn:
                    return QString::fromStdString(row.Caption);
                case PidColumn:
                    return QString::fromStdString(row.PID);
                case CpuColumn:
                    return QString::fromStdString(row.CPU);
                default:
                    return {};
            }
        case Qt::BackgroundRole:
            return ColorOf(row.Color);
        case Qt::ForegroundRole:
            return QColor(Qt::black);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                Qt::AlignVCenter |
                (index.column() == ProcessColumn ? Qt::AlignLeft : Qt::AlignRight));
        default:
            return {};
    }
}

QVariant ProcessRowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
            case ProcessColumn:
                return QStringLiteral("Process");
            case PidColumn:
                return QStringLiteral("PID");
            case CpuColumn:
                return QStringLiteral("CPU");
            default:
                return {};
        }
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (section == ProcessColumn ? Qt::AlignLeft : Qt::AlignRight));
    }
    return {};
}

Qt::ItemFlags ProcessRowModel::flags(const QModelIndex& index) const {
    // Read-only: rows can be selected, never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ProcessRowModel::SetRows(const std::vector<ProcessRow>& rows) {
    const int oldCount = int(rows_.size());
    const int newCount = int(rows.size());
    const int common = std::min(oldCount, newCount);

    int first = 0;
    while (first < common && rows_[std::size_t(first)] == rows[std::size_t(first)]) ++first;
    // Narrows the change from the end: with five common rows of which 1 and 3 differ, first is 1
    // and last is 3, so row 2 is reported too. When no common row differs, first ends at common,
    // past last, and dataChanged is not sent.
    int last = common - 1;
    while (last >= first && rows_[std::size_t(last)] == rows[std::size_t(last)]) --last;

    if (newCount < oldCount) {
        // Both bounds are inclusive: going from 5 rows to 3 removes rows 3 to 4. The views must
        // hear of it before the vector shrinks.
        beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
        rows_.resize(std::size_t(newCount));
        endRemoveRows();
    }
    // Stops at the common count, since rows_ has no room for more yet; added rows go in below,
    // between the insert calls.
    std::copy(rows.begin(), rows.begin() + common, rows_.begin());
    if (first <= last) {
        emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
    }
    if (newCount > oldCount) {
        beginInsertRows(QModelIndex(), oldCount, newCount - 1);
        rows_.insert(rows_.end(), rows.begin() + common, rows.end());
        endInsertRows();
    }
}

}  // namespace dialvane
