#pragma once
// Where the process list's rows are shown.

#include <vector>

#include "types/process_row.h"

namespace dialvane {

class ProcessListView {
  public:
    virtual ~ProcessListView() = default;
    // Creates the hidden process list window ("Process CPU usage").
    virtual void CreateProcessListWindow() = 0;
    // Shows the rows of the process list, row i = rows[i].
    virtual void SetProcessRows(const std::vector<ProcessRow>& rows) = 0;
};

}  // namespace dialvane
