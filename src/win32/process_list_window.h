#pragma once
// The hidden process list window ("Process CPU usage") and its report-style
// list view, which holds one row per process: name, id, share, row colour.
// Its sizes and font are laid out at 96 dpi and drawn at the window's own
// dpi, which follows the monitor it stands on.

#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/process_list_view.h"
#include "types/process_row.h"

namespace dialvane {

class WinProcessListView : public ProcessListView {
  public:
    // The owner keeps the window out of the task bar; without one it is a tool window.
    explicit WinProcessListView(HINSTANCE instance, HWND owner = nullptr);
    ~WinProcessListView() override;
    WinProcessListView(const WinProcessListView&) = delete;
    WinProcessListView& operator=(const WinProcessListView&) = delete;

    void CreateProcessListWindow() override;
    void SetProcessRows(const std::vector<ProcessRow>& rows) override;

    // nullptr before CreateProcessListWindow.
    HWND Window() const { return window_; }
    HWND ListView() const { return listView_; }

    // Read back from the list view itself.
    int RowCount() const;
    // column 0 = "Process", 1 = "PID", 2 = "CPU"; UTF-8.
    std::string CellText(int row, int column) const;
    PackedColor RowColor(int row) const;

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ListView1CustomDrawItem(LPARAM lParam);
    void CreateListView();
    // The list view's font at the window's dpi.
    void SetListFont();
    // Sizes, font and place at a new dpi, in the rectangle the system suggests.
    void OnDpiChanged(UINT dpi, const RECT& suggested);

    struct FontFree {
        void operator()(HFONT font) const { ::DeleteObject(font); }
    };
    using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, FontFree>;

    HINSTANCE instance_;
    HWND owner_;
    HWND window_ = nullptr;
    HWND listView_ = nullptr;
    // The window's dpi, which its sizes and font are drawn at.
    UINT dpi_ = 96;
    FontHandle font_;
};

}  // namespace dialvane
