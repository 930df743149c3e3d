// The hidden process list window and its list view rows.

#include "win32/process_list_window.h"

#include <commctrl.h>

#include <algorithm>

#include "win32/dpi_scale.h"
#include "win32/monitor_dpi.h"
#include "win32/utf8.h"

namespace dialvane {
namespace {

// Keeps a list view of processes in a window that is created hidden and that only hides when
// closed. CreateProcessListWindow has to succeed first; until then updates do nothing and the
// readers return defaults. SetProcessRows matches the number of rows to its input, then compares
// each cell and colour with what the control holds and writes only the differences. A row's colour
// is stored as the item's lParam and is picked up from there during custom drawing. Sizes start as
// 96-dpi constants and are scaled by dpi_, which WM_DPICHANGED updates.
constexpr wchar_t ClassName[] = L"ProcessAccounting";
// Sizes at 96 dpi.
constexpr int ClientWidth = 369;
constexpr int ClientHeight = 463;
constexpr int Margin = 3;
constexpr int ListViewId = 1;

struct Column {
    const wchar_t* Caption;
    int Width;
    int Format;
};
// The position in this array is the subitem number, so the order has to match the texts array in
// SetProcessRows.
constexpr Column Columns[] = {
    {L"Process", 148, LVCFMT_LEFT},
    {L"PID", 59, LVCFMT_RIGHT},
    {L"CPU", 59, LVCFMT_RIGHT},
};

// Returns a cell's whole text, whatever its length. A text of 300 characters fills the first
// buffer of 256 with 255 and a terminator; 255 + 1 is not below 256, so the buffer doubles to 512,
// and then 301 < 512 ends the loop.
std::wstring ItemText(HWND listView, int row, int column) {
    std::wstring buffer(256, L'\0');
    for (;;) {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        const auto length = static_cast<size_t>(
            ::SendMessageW(listView, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
        // A full buffer may mean a cut text: ask again with more room.
        if (length + 1 < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Redrawing stays off while the rows change, and comes back on however the
// update ends.
class RedrawPause {
  public:
    explicit RedrawPause(HWND window) : window_(window) {
        ::SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
    }
    // Turning redraw back on does not repaint what changed meanwhile, so the whole list is
    // invalidated as well.
    ~RedrawPause() {
        ::SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(window_, nullptr, TRUE);
    }
    RedrawPause(const RedrawPause&) = delete;
    RedrawPause& operator=(const RedrawPause&) = delete;

  private:
    HWND window_;
};

// The result of the registration is not checked here; a failure shows up as a failed
// CreateWindowExW, which leaves window_ null.
void RegisterWindowClass(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (::GetClassInfoExW(instance, ClassName, &existing)) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = proc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // A class background may be a system colour index plus one, which keeps index 0 distinct from
    // a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = ClassName;
    ::RegisterClassExW(&windowClass);
}

}  // namespace

WinProcessListView::WinProcessListView(HINSTANCE instance, HWND owner)
    : instance_(instance), owner_(owner) {}

WinProcessListView::~WinProcessListView() {
    // The list view lets go of the font before the font goes.
    if (window_) ::DestroyWindow(window_);
}

void WinProcessListView::CreateProcessListWindow() {
    // A second call changes nothing. After a failed creation window_ is still null, so a later
    // call tries again.
    if (window_) return;
    // No debug privilege: the native process snapshot lists every process
    // without it, and an unelevated program is never granted it anyway.

    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    RegisterWindowClass(instance_, &WindowProc);

    const DWORD style = WS_OVERLAPPEDWINDOW;
    // Never in the task bar: an owned window stays out of it, a tool window too.
    const DWORD exStyle = WS_EX_TOPMOST | (owner_ ? 0 : WS_EX_TOOLWINDOW);
    // Centred on the primary monitor, at its dpi.
    const UINT dpi = MonitorDpi(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
    RECT frame{0, 0, PixelsAtDpi(ClientWidth, dpi), PixelsAtDpi(ClientHeight, dpi)};
    AdjustWindowRectForDpi(&frame, style, exStyle, dpi);
    // The adjusted rectangle grows outwards from the client area, so its left and top are usually
    // negative and the size has to come from the differences.
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // With a screen 1920 wide and a window 385 wide this gives 960 - 192 = 768.
    const int left = ::GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
    const int top = ::GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;

    // window_ is assigned only when this call returns. Messages sent during creation therefore
    // work with the handle passed to OnMessage, and WM_SIZE finds no list view to place yet.
    window_ = ::CreateWindowExW(exStyle, ClassName, L"Process CPU usage", style, left, top, width,
                                height, owner_, nullptr, instance_, this);
    if (!window_) return;
    // The window's own dpi replaces the monitor's from here on. It has to be known before
    // CreateListView, which scales the margin, the font and the columns by it.
    dpi_ = WindowDpi(window_);
    CreateListView();
}

void WinProcessListView::CreateListView() {
    RECT client{};
    ::GetClientRect(window_, &client);
    const int margin = PixelsAtDpi(Margin, dpi_);
    listView_ = ::CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, margin, margin,
        client.right - 2 * margin, client.bottom - 2 * margin, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ListViewId)), instance_, nullptr);
    if (!listView_) return;
    // The same bits serve as mask and as value in the message, so other extended styles stay as
    // they are.
    const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;
    ::SendMessageW(listView_, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);

    SetListFont();

    for (int i = 0; i < int(std::size(Columns)); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = Columns[i].Format;
        column.cx = PixelsAtDpi(Columns[i].Width, dpi_);
        // Inserting a column only reads the text; the cast is there because the structure's field
        // is not const.
        column.pszText = const_cast<wchar_t*>(Columns[i].Caption);
        column.iSubItem = i;
        ::SendMessageW(listView_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
}

// The negative height asks for a character height instead of a cell height. MulDiv rounds to the
// nearest pixel: 8 points are 11 pixels at 96 dpi and 16 at 144.
void WinProcessListView::SetListFont() {
    // 8 points at the window's dpi.
    FontHandle font(::CreateFontW(-::MulDiv(8, int(dpi_), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                  FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                  L"Microsoft Sans Serif"));
    // When the font cannot be made, the list view keeps the one it has, and font_ must go on
    // owning it.
    if (!font) return;
    ::SendMessageW(listView_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    // The list view holds the new font now; the old one may go.
    font_ = std::move(font);
}

void WinProcessListView::OnDpiChanged(UINT dpi, const RECT& suggested) {
    // The old dpi is needed for the column ratio below, while SetListFont reads the new one from
    // dpi_, so the order of these two lines matters.
    const UINT old = dpi_;
    dpi_ = dpi;
    if (listView_) {
        SetListFont();
        // The columns keep their widths, the person's too, at the new dpi.
        for (int i = 0; i < int(std::size(Columns)); ++i) {
            // Widths are read from the control, not from Columns, so a dragged column scales too:
            // 148 pixels at 96 dpi become 222 at 144.
            const int width = int(::SendMessageW(listView_, LVM_GETCOLUMNWIDTH, i, 0));
            ::SendMessageW(listView_, LVM_SETCOLUMNWIDTH, i, ::MulDiv(width, int(dpi), int(old)));
        }
    }
    // WM_SIZE places the list view with the margin at the new dpi.
    ::SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// Rows are matched by position, not by process. Existing items are reused, and only the surplus or
// the shortage at the end is deleted or inserted, which avoids rebuilding the list on each update.
void WinProcessListView::SetProcessRows(const std::vector<ProcessRow>& rows) {
    if (!listView_) return;
    RedrawPause pause(listView_);

    int count = RowCount();
    const int wanted = static_cast<int>(rows.size());
    while (count < wanted) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        // The new item goes after the last one, so existing rows keep their indexes. Its empty
        // text and default colour are placeholders that the loop below replaces where they differ.
        item.iItem = count;
        item.pszText = const_cast<wchar_t*>(L"");
        item.lParam = RunningProcessColor;
        if (::SendMessageW(listView_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) < 0)
            break;
        ++count;
    }
    while (count > wanted && ::SendMessageW(listView_, LVM_DELETEITEM, count - 1, 0)) --count;

    // count differs from wanted when an insertion or a deletion failed. The smaller of the two
    // keeps the index within both the list view and the vector.
    for (int i = 0; i < std::min(count, wanted); ++i) {
        const ProcessRow& row = rows[i];
        const std::string* texts[] = {&row.Caption, &row.PID, &row.CPU};
        for (int column = 0; column < int(std::size(texts)); ++column) {
            std::wstring text = Widen(*texts[column]);
            // Unchanged cells are skipped, so an update sends the control only the texts that
            // differ.
            if (ItemText(listView_, i, column) == text) continue;
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = text.data();
            ::SendMessageW(listView_, LVM_SETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
        }
        if (RowColor(i) != row.Color) {
            LVITEMW item{};
            // Only the item data is named in the mask, so the texts written above stay untouched.
            item.mask = LVIF_PARAM;
            item.iItem = i;
            item.lParam = static_cast<LPARAM>(row.Color);
            ::SendMessageW(listView_, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
}

int WinProcessListView::RowCount() const {
    if (!listView_) return 0;
    return static_cast<int>(::SendMessageW(listView_, LVM_GETITEMCOUNT, 0, 0));
}

std::string WinProcessListView::CellText(int row, int column) const {
    if (!listView_) return {};
    return Narrow(ItemText(listView_, row, column));
}

PackedColor WinProcessListView::RowColor(int row) const {
    if (!listView_) return RunningProcessColor;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    // A row that the list view does not have makes the message fail and gets the default colour.
    if (!::SendMessageW(listView_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return RunningProcessColor;
    return static_cast<PackedColor>(item.lParam);
}

LRESULT CALLBACK WinProcessListView::WindowProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<WinProcessListView*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // This is the last message a window gets, and its child is already destroyed. Clearing both
    // handles keeps the destructor from destroying the window again when its owner took it along,
    // and lets CreateProcessListWindow make a new one. The message itself still gets the default
    // handling.
    if (message == WM_NCDESTROY && self) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        self->listView_ = nullptr;
        self = nullptr;
    }
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    return self->OnMessage(window, message, wParam, lParam);
}

LRESULT WinProcessListView::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            // The list view is anchored to all four sides.
            if (listView_) {
                // The lower bound of zero matters for tiny or minimised windows: with a margin of
                // 3, a client 4 pixels wide would give the list view a width of -2.
                const int margin = PixelsAtDpi(Margin, dpi_);
                ::MoveWindow(listView_, margin, margin, std::max(LOWORD(lParam) - 2 * margin, 0),
                             std::max(HIWORD(lParam) - 2 * margin, 0), TRUE);
            }
            return 0;
        case WM_DPICHANGED:
            // The low word holds the new horizontal dpi, which equals the vertical one. The
            // rectangle belongs to the system and is used only during this message.
            OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (listView_ && header->hwndFrom == listView_ && header->code == UINT(NM_CUSTOMDRAW))
                return ListView1CustomDrawItem(lParam);
            break;
        }
        case WM_CLOSE:
            // Closing hides it: the rows must outlive the window's appearance.
            ::ShowWindow(window, SW_HIDE);
            return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT WinProcessListView::ListView1CustomDrawItem(LPARAM lParam) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
    switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            // Without this answer the list view would not send the per-item stage, and the row
            // colours would not be applied.
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            // The row's colour rides in its item data; the list view draws the rest.
            draw->clrTextBk = static_cast<COLORREF>(draw->nmcd.lItemlParam);
            // Tells the control that the draw attributes were changed, so that it draws the item
            // with them.
            return CDRF_NEWFONT;
        default:
            return CDRF_DODEFAULT;
    }
}

}  // namespace dialvane
