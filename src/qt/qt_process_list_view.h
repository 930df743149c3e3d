#pragma once
// The process list window "Process CPU usage": hidden, never shown by the
// program, a table of the rows over a model that is kept up to date.

#include <memory>
#include <vector>

#include "platform/platform.h"
#include "qt/process_row_model.h"

class QTableView;
class QWidget;

namespace dialvane {

class QtProcessListView : public ProcessListView {
  public:
    QtProcessListView();
    ~QtProcessListView() override;

    void CreateProcessListWindow() override;
    void SetProcessRows(const std::vector<ProcessRow>& rows) override;

    ProcessRowModel& Model() { return model_; }
    // Null until CreateProcessListWindow.
    QWidget* Window() const { return window_.get(); }
    QTableView* Table() const { return table_; }

  private:
    ProcessRowModel model_;
    std::unique_ptr<QWidget> window_;
    QTableView* table_ = nullptr;
};

}  // namespace dialvane
