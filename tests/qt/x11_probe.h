#pragma once
// Looks at the windows of another program through the X server: what a
// window manager or the user would see.

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dialvane::testing {

struct XRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

class X11Probe {
  public:
    // One connection for the whole test run: an Xvfb without -noreset starts
    // over whenever its last client leaves, and refuses connections meanwhile.
    static X11Probe& Shared();

    X11Probe();  // connects to $DISPLAY, retrying for a few seconds
    explicit X11Probe(const std::string& display);
    ~X11Probe();
    X11Probe(const X11Probe&) = delete;
    X11Probe& operator=(const X11Probe&) = delete;

    bool Connected() const { return connection_ != nullptr; }
    xcb_window_t Root() const { return root_; }
    XRect RootGeometry();

    // Top-level windows whose _NET_WM_PID is `pid`; only mapped ones when asked.
    std::vector<xcb_window_t> WindowsOf(int64_t pid, bool mappedOnly);
    // The same at any depth: below a window manager's frames, inside a tray.
    std::vector<xcb_window_t> AllWindowsOf(int64_t pid, bool mappedOnly);
    // The root's _NET_WORKAREA of the first desktop, if a window manager set it.
    std::optional<XRect> WorkArea();
    bool SelectionOwned(const std::string& selection);
    // Place in the stacking order of the root's child that holds `window`
    // (a window manager's frame, or the window itself); higher is on top.
    int StackPosition(xcb_window_t window);
    bool Mapped(xcb_window_t window);
    bool OverrideRedirect(xcb_window_t window);
    // Position relative to the root window, and size.
    XRect Geometry(xcb_window_t window);
    std::string Name(xcb_window_t window);  // WM_NAME or _NET_WM_NAME
    std::vector<std::string> NetWmState(xcb_window_t window);
    // The atoms of an ATOM property by name (_NET_WM_WINDOW_TYPE,
    // WM_PROTOCOLS); empty when it is not set.
    std::vector<std::string> AtomNames(xcb_window_t window, const std::string& property);
    // The property is set, whatever its type.
    bool HasProperty(xcb_window_t window, const std::string& property);
    std::optional<uint32_t> Cardinal(xcb_window_t window, const std::string& property);
    // Every value of a CARDINAL property; empty when it is not set.
    std::vector<uint32_t> Cardinals(xcb_window_t window, const std::string& property);
    // The bounding shape in window coordinates; the whole window when unshaped.
    std::vector<XRect> BoundingShape(xcb_window_t window);
    // Where the window takes the pointer; empty when every click goes through.
    std::vector<XRect> InputShape(xcb_window_t window);
    // The window's pixels as 0xRRGGBB, row by row.
    std::vector<uint32_t> Pixels(xcb_window_t window, int width, int height);
    // The same as 0xAARRGGBB, of a 32-bit window; empty for any other.
    std::vector<uint32_t> AlphaPixels(xcb_window_t window, int width, int height);
    // Bits per pixel of the window's visual (24, or 32 with alpha).
    int Depth(xcb_window_t window);
    xcb_window_t InputFocus();
    // Sets a text property of the root window as a desktop tool would (xrdb
    // sets RESOURCE_MANAGER); removes it when `text` is empty.
    void SetRootText(const std::string& property, const std::string& text);
    // Where the pointer is, relative to the root window.
    std::pair<int, int> Pointer();

  private:
    void Connect(const char* display);
    std::vector<XRect> Shape(xcb_window_t window, uint8_t kind);
    // The window's pixel words, if its depth is at least `minDepth`.
    std::vector<uint32_t> Words(xcb_window_t window, int width, int height, int minDepth);
    void Collect(xcb_window_t parent, int64_t pid, bool mappedOnly,
                 std::vector<xcb_window_t>& found);
    xcb_atom_t Atom(const std::string& name);
    std::string AtomName(xcb_atom_t atom);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

bool InShape(const std::vector<XRect>& shape, int x, int y);

}  // namespace dialvane::testing
