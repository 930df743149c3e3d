// Borderless layered windows for the gauge and its shadows.

#include "win32/layered_window.h"

#include <stdexcept>

#include "win32/resource_ids.h"
#include "win32/window_guard.h"

namespace dialvane {
namespace {

// Wraps a Win32 popup that uses black as its colour key and one alpha value for the remaining
// pixels. WM_NCCREATE stores the object pointer in the window, and later messages go through it to
// OnMessage, where the hook has the first say. Setting a picture only copies the pixels and
// invalidates the window; the drawing follows when WM_PAINT leads through Paint to PaintTo. Black
// is at once the key, the class background and the fill around the picture, so these have to
// change together.
constexpr COLORREF kColourKey = RGB(0, 0, 0);

// Registering the same class name twice fails, so the second and later windows find the class here
// and return. The procedure given by the first call serves them too.
void RegisterClassOnce(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(instance, LayeredWindowClassName, &existing)) return;
    WNDCLASSEXW c{};
    c.cbSize = sizeof(c);
    c.lpfnWndProc = proc;
    c.hInstance = instance;
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);  // IDC_ARROW
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    c.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_MAINICON));
    c.lpszClassName = LayeredWindowClassName;
    if (!RegisterClassExW(&c)) throw std::runtime_error("Cannot register the gauge window class.");
}

HCURSOR CursorOf(CursorShape shape) {
    return LoadCursorW(nullptr, shape == CursorShape::Drag ? IDC_SIZEALL : IDC_HAND);
}

}  // namespace

LayeredWindow::LayeredWindow(HINSTANCE instance, HWND owner, DWORD exStyle,
                             const std::wstring& caption, MessageHook hook)
    : owner_(owner), hook_(std::move(hook)) {
    RegisterClassOnce(instance, &LayeredWindow::WindowProc);
    // The last argument hands this object to WM_NCCREATE, which arrives before CreateWindowExW
    // returns. The window starts with no size and without WS_VISIBLE, so it needs Resize and
    // SetVisible before anything appears.
    window_ = CreateWindowExW(WS_EX_LAYERED | exStyle, LayeredWindowClassName, caption.c_str(),
                              WS_POPUP, 0, 0, 0, 0, owner, nullptr, instance, this);
    if (!window_) throw std::runtime_error("Cannot create the gauge window.");
    // A layered window does not appear on screen until its attributes have been set once, so this
    // belongs to creation.
    SetLayeredWindowAttributes(window_, kColourKey, 255, LWA_COLORKEY | LWA_ALPHA);
}

LayeredWindow::~LayeredWindow() {
    if (window_) {
        // Destruction sends more messages. With the pointer cleared first they get the default
        // handling and do not reach the hook or the members of an object that is going away.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void LayeredWindow::SetVisible(bool visible) {
    ShowWindow(window_, visible ? SW_SHOWNOACTIVATE : SW_HIDE);
}

bool LayeredWindow::Visible() const {
    return IsWindowVisible(window_);
}

Point LayeredWindow::Pos() const {
    RECT r{};
    GetWindowRect(window_, &r);
    return {r.left, r.top};
}

void LayeredWindow::Move(int left, int top) {
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LayeredWindow::Resize(int width, int height) {
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

uint8_t LayeredWindow::Alpha() const {
    BYTE alpha = 255;
    DWORD flags = 0;
    // The value is read back from the window, with no copy kept in the object. A failed read or a
    // window without an alpha flag counts as fully opaque, 255.
    if (!GetLayeredWindowAttributes(window_, nullptr, &alpha, &flags) || !(flags & LWA_ALPHA))
        return 255;
    return alpha;
}

void LayeredWindow::SetAlpha(uint8_t alpha) {
    // The colour key goes along with each alpha change, so black stays see-through at every alpha
    // value.
    SetLayeredWindowAttributes(window_, kColourKey, alpha, LWA_COLORKEY | LWA_ALPHA);
}

void LayeredWindow::SetTopmost(bool topmost) {
    constexpr UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(window_, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, keep);
    // Entering the band ends here, and so does leaving it when the style bit is really gone. Only
    // a window that is still topmost goes through the owner steps below.
    if (topmost || !(GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_TOPMOST)) return;
    // Some systems (wine) keep an owned window on top; without its owner for
    // a moment it leaves the topmost band, then gets its owner back.
    SetWindowLongPtrW(window_, GWLP_HWNDPARENT, 0);
    SetWindowPos(window_, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
    // For a top-level window this index sets the owner, not a parent. Without this step the window
    // would stay unowned and lose what keeps it off the task bar.
    SetWindowLongPtrW(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner_));
}

bool LayeredWindow::Topmost() const {
    return GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_TOPMOST;
}

void LayeredWindow::SetPicture(const PixelBuffer& picture) {
    pictureWidth_ = picture.Width();
    pictureHeight_ = picture.Height();
    // The copy lets PaintTo run at any later time without the caller's buffer. Rows are taken as
    // tightly packed, and the product is computed as size_t so that it does not overflow int.
    pixels_.assign(picture.Data(), picture.Data() + std::size_t(pictureWidth_) * pictureHeight_);
    // No erase is requested, because painting covers the whole client area itself.
    InvalidateRect(window_, nullptr, FALSE);
}

void LayeredWindow::SetPictureVisible(bool visible) {
    if (pictureVisible_ == visible) return;
    pictureVisible_ = visible;
    InvalidateRect(window_, nullptr, FALSE);
}

void LayeredWindow::SetPictureCursor(CursorShape cursor) {
    cursor_ = cursor;
    // The system asks for a cursor only when the mouse moves, so a pointer resting on the picture
    // gets the new shape at once. Elsewhere the stored value waits for WM_SETCURSOR.
    if (PointerOverPicture()) SetCursor(CursorOf(cursor_));
}

bool LayeredWindow::PictureContains(POINT client) const {
    // The right and bottom edges are exclusive: in a picture 200 wide, x = 199 is inside and x =
    // 200 is not. See-through pixels within the rectangle count as inside.
    return pictureVisible_ && client.x >= 0 && client.y >= 0 && client.x < pictureWidth_ &&
           client.y < pictureHeight_;
}

bool LayeredWindow::PointerOverPicture() const {
    POINT p{};
    // Comparing the window under the pointer rules out spots covered by another window, which the
    // rectangle test alone would accept.
    if (!GetCursorPos(&p) || WindowFromPoint(p) != window_) return false;
    ScreenToClient(window_, &p);
    return PictureContains(p);
}

void LayeredWindow::Paint() {
    PAINTSTRUCT ps{};
    // BeginPaint also validates the update region; without it the system would keep sending
    // WM_PAINT.
    HDC dc = BeginPaint(window_, &ps);
    RECT client{};
    GetClientRect(window_, &client);
    PaintTo(dc, client);
    EndPaint(window_, &ps);
}

void LayeredWindow::PaintTo(HDC dc, const RECT& client) const {
    const bool picture = pictureVisible_ && pictureWidth_ > 0 && pictureHeight_ > 0;
    if (picture) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = pictureWidth_;
        info.bmiHeader.biHeight = -pictureHeight_;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // The pixels are copied one to one, without scaling. BI_RGB leaves the high byte of each
        // 32-bit pixel unused, so translucency comes from the window's alpha alone.
        SetDIBitsToDevice(dc, 0, 0, DWORD(pictureWidth_), DWORD(pictureHeight_), 0, 0, 0,
                          UINT(pictureHeight_), pixels_.data(), &info, DIB_RGB_COLORS);
        // The margin right of and below the picture stays black: see-through.
        auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        // With a 200 x 150 picture in a 260 x 180 client, this strip covers x 200 to 259 at full
        // height and the next one x 0 to 199, y 150 to 179. Together with the picture they leave
        // no client pixel undrawn, which the skipped background erase relies on.
        RECT right{pictureWidth_, 0, client.right, client.bottom};
        RECT below{0, pictureHeight_, pictureWidth_, client.bottom};
        FillRect(dc, &right, black);
        FillRect(dc, &below, black);
    } else {
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
}

LRESULT LayeredWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (hook_) {
        if (const auto answer = hook_(message, wParam, lParam)) return *answer;
    }
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT covers every pixel
        case WM_PAINT:
            Paint();
            return 0;
        case WM_SETCURSOR:
            // The low word is the hit-test code; anything outside the client area keeps the
            // system's own cursor.
            if (LOWORD(lParam) == HTCLIENT) {
                SetCursor(PointerOverPicture() ? CursorOf(cursor_)
                                               : LoadCursorW(nullptr, IDC_ARROW));
                return TRUE;
            }
            break;
        case WM_DPICHANGED:
            // The core sizes and places the gauge's windows at a new scale;
            // none takes the rectangle that the system suggests.
            return 0;
        case WM_SHOWWINDOW:
        case WM_ACTIVATE:
            // The owner window stays hidden whenever this one shows or
            // activates, so no task-bar button appears.
            if (owner_) ShowWindow(owner_, SW_HIDE);
            break;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK LayeredWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<LayeredWindow*>(create->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<LayeredWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages that come before WM_NCCREATE, or after the destructor has cleared the pointer, have
    // no object to go to.
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    return GuardedMessage(window, message, wParam, lParam,
                          [&] { return self->OnMessage(message, wParam, lParam); });
}

}  // namespace dialvane
