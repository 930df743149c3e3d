#pragma once
// The rows of the process list as a table model: "Process", "PID", "CPU",
// each row on the background of its own colour.

#include <QAbstractTableModel>
#include <vector>

#include "types/process_row.h"

namespace dialvane {

class ProcessRowModel : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;

    enum Column { ProcessColumn = 0, PidColumn = 1, CpuColumn = 2, ColumnCount = 3 };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Replaces the rows. Views hear of it in at most three signals: the rows
    // that changed, then those added or removed at the end.
    void SetRows(const std::vector<ProcessRow>& rows);
    const std::vector<ProcessRow>& Rows() const { return rows_; }

  private:
    std::vector<ProcessRow> rows_;
};

// $00BBGGRR -> QColor.
QColor ColorOf(PackedColor color);

}  // namespace dialvane
