// A look at other programs' windows through the X server.

#include "x11_probe.h"

#include <xcb/shape.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace dialvane::testing {
namespace {

// Asks an X server about windows by blocking round trips: a query sends its request, waits for the
// reply and turns a missing one into an empty, zero, false or -1 answer. Errors are dropped, so a
// window that vanishes between two requests reads as absent. Connect sets connection_ and root_,
// which the queries use without testing them, so a connection must stand before the first query.
// Replies are allocated by xcb and owned here by a unique_ptr that frees them when the query
// returns.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A null reply is fine: the pointer stays empty, free is not called, and callers test for it.
template <typename T>
Reply<T> Own(T* p) {
    return Reply<T>(p, &std::free);
}

}  // namespace

// The shape is the union of its rectangles, so the first hit decides, and an empty list contains
// no point.
bool InShape(const std::vector<XRect>& shape, int x, int y) {
    for (const XRect& r : shape) {
        if (r.Contains(x, y)) return true;
    }
    return false;
}

// Connects on the first call and keeps that one connection until the process exits.
X11Probe& X11Probe::Shared() {
    static X11Probe probe;
    return probe;
}

X11Probe::X11Probe() {
    // The null pointer lets xcb read DISPLAY itself; without the variable no connection is tried.
    if (std::getenv("DISPLAY")) Connect(nullptr);
}

X11Probe::X11Probe(const std::string& display) {
    Connect(display.c_str());
}

// Tries 50 times with 100 ms between, so a server that is still starting gets about five seconds.
// When all tries fail, connection_ and root_ are left as they were.
void X11Probe::Connect(const char* display) {
    int screen = 0;
    xcb_connection_t* c = nullptr;
    for (int attempt = 0; attempt < 50; ++attempt) {
        c = xcb_connect(display, &screen);
        if (!xcb_connection_has_error(c)) break;
        // xcb_connect returns an object even when it fails, and that object has to be released
        // too.
        xcb_disconnect(c);
        // Cleared so that after the last failed try the check below sees no connection.
        c = nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!c) return;
    connection_ = c;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // screen is the number from the display name: 0 stays at the first root, 1 takes one step.
    for (int i = 0; i < screen; ++i) xcb_screen_next(&it);
    root_ = it.data->root;
}

X11Probe::~X11Probe() {
    if (connection_) xcb_disconnect(connection_);
}

// The 0 lets the server create an unknown name, so asking about a property nobody has set gives a
// valid atom and then simply no property.
xcb_atom_t X11Probe::Atom(const std::string& name) {
    auto reply = Own(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, uint16_t(name.size()), name.c_str()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string X11Probe::AtomName(xcb_atom_t atom) {
    auto reply =
        Own(xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr));
    if (!reply) return {};
    // The name in the reply has no terminating zero, so its length must be passed along.
    return std::string(xcb_get_atom_name_name(reply.get()),
                       std::size_t(xcb_get_atom_name_name_length(reply.get())));
}

XRect X11Probe::RootGeometry() {
    return Geometry(root_);
}

// Looks at the root's direct children only, bottom first. Under a window manager that puts windows
// into frames, the program's own windows lie deeper, and AllWindowsOf finds them. Windows without
// _NET_WM_PID are skipped.
std::vector<xcb_window_t> X11Probe::WindowsOf(int64_t pid, bool mappedOnly) {
    std::vector<xcb_window_t> found;
    auto tree = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree) return found;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        const auto owner = Cardinal(children[i], "_NET_WM_PID");
        if (!owner || int64_t(*owner) != pid) continue;
        if (mappedOnly && !Mapped(children[i])) continue;
        found.push_back(children[i]);
    }
    return found;
}

std::vector<xcb_window_t> X11Probe::AllWindowsOf(int64_t pid, bool mappedOnly) {
    std::vector<xcb_window_t> found;
    Collect(root_, pid, mappedOnly, found);
    return found;
}

// Goes depth first and adds a window before its children. It descends into windows that do not
// match as well, because a window manager's frame belongs to another process than the window
// inside it. An unmapped window is left out of found under mappedOnly, but its children are still
// visited.
void X11Probe::Collect(xcb_window_t parent, int64_t pid, bool mappedOnly,
                       std::vector<xcb_window_t>& found) {
    auto tree =
        Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, parent), nullptr));
    if (!tree) return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        const auto owner = Cardinal(children[i], "_NET_WM_PID");
        if (owner && int64_t(*owner) == pid && (!mappedOnly || Mapped(children[i]))) {
            found.push_back(children[i]);
        }
        Collect(children[i], pid, mappedOnly, found);
    }
}

// The property holds four numbers for each desktop; reading four words takes those of the first
// one, as x, y, width and height.
std::optional<XRect> X11Probe::WorkArea() {
    auto reply = Own(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, root_, Atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // Four values of 32 bits make 16 bytes. A missing property comes with format 0 and ends here
    // too.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16) {
        return std::nullopt;
    }
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return XRect{int(v[0]), int(v[1]), int(v[2]), int(v[3])};
}

bool X11Probe::SelectionOwned(const std::string& selection) {
    auto reply = Own(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, Atom(selection)), nullptr));
    return reply && reply->owner != XCB_NONE;
}

// Gives the place among the root's children, where a higher number is nearer the top. A window
// inside a frame gets the frame's place, so windows of different programs can be compared. The
// result is -1 when the window is gone.
int X11Probe::StackPosition(xcb_window_t window) {
    // Up to the root's child that holds the window.
    for (;;) {
        auto up =
            Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
        if (!up) return -1;
        if (up->parent == root_) break;
        window = up->parent;
    }
    auto tree = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree) return -1;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        if (children[i] == window) return i;  // children come bottom first
    }
    return -1;
}

bool X11Probe::Mapped(xcb_window_t window) {
    auto attrs = Own(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    // Viewable means that the window and all its ancestors are mapped, so a window mapped inside a
    // hidden frame does not count.
    return attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool X11Probe::OverrideRedirect(xcb_window_t window) {
    auto attrs = Own(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return attrs && attrs->override_redirect;
}

XRect X11Probe::Geometry(xcb_window_t window) {
    auto geo =
        Own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    if (!geo) return {};
    // The position in this reply is relative to the parent, often a frame, so it is not used; the
    // window's origin is translated to root coordinates instead. If that fails, the size is still
    // returned, at 0,0.
    XRect r{0, 0, geo->width, geo->height};
    auto tr = Own(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (tr) {
        r.x = tr->dst_x;
        r.y = tr->dst_y;
    }
    return r;
}

std::string X11Probe::Name(xcb_window_t window) {
    // The UTF-8 name comes first; WM_NAME is asked only when that one is missing or empty. The
    // length 256 counts words of four bytes, so a name is cut at 1024 bytes.
    for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
        auto reply = Own(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr));
        if (reply && reply->format == 8 && xcb_get_property_value_length(reply.get()) > 0) {
            return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               std::size_t(xcb_get_property_value_length(reply.get())));
        }
    }
    return {};
}

std::vector<std::string> X11Probe::NetWmState(xcb_window_t window) {
    std::vector<std::string> names;
    auto reply = Own(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
        nullptr));
    if (!reply || reply->format != 32) return names;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four, so 12 bytes are three atoms. Each name then
    // costs a round trip of its own.
    const int n = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < n; ++i) names.push_back(AtomName(atoms[i]));
    return names;
}

// Reads like NetWmState but for a property of choice, and also insists on the atom type.
std::vector<std::string> X11Probe::AtomNames(xcb_window_t window, const std::string& property) {
    std::vector<std::string> names;
    auto reply = Own(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, Atom(property), XCB_ATOM_ATOM, 0, 64),
        nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM) return names;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int n = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < n; ++i) names.push_back(AtomName(atoms[i]));
    return names;
}

// Asks for zero bytes of data, since the type alone tells: it is None only for a missing property.
// One that is set but empty still counts as present.
bool X11Probe::HasProperty(xcb_window_t window, const std::string& property) {
    auto reply = Own(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, Atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
        nullptr));
    return reply && reply->type != XCB_ATOM_NONE;
}

std::optional<uint32_t> X11Probe::Cardinal(xcb_window_t window, const std::string& property) {
    auto reply = Own(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, Atom(property), XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    // A property of another type comes back with no data, so the length check refuses it as well.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
        return std::nullopt;
    }
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

// Up to 64 values; a missing property and an empty one both give an empty list.
std::vector<uint32_t> X11Probe::Cardinals(xcb_window_t window, const std::string& property) {
    auto reply = Own(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, Atom(property), XCB_ATOM_CARDINAL, 0, 64),
        nullptr));
    if (!reply || reply->format != 32) return {};
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(v, v + xcb_get_property_value_length(reply.get()) / 4);
}

std::vector<XRect> X11Probe::BoundingShape(xcb_window_t window) {
    return Shape(window, XCB_SHAPE_SK_BOUNDING);
}

std::vector<XRect> X11Probe::InputShape(xcb_window_t window) {
    return Shape(window, XCB_SHAPE_SK_INPUT);
}

// A window that has no shape set is answered with its default rectangle, so an empty list means an
// empty shape or no reply.
std::vector<XRect> X11Probe::Shape(xcb_window_t window, uint8_t kind) {
    std::vector<XRect> rects;
    auto reply = Own(xcb_shape_get_rectangles_reply(
        connection_, xcb_shape_get_rectangles(connection_, window, kind), nullptr));
    if (!reply) return rects;
    const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(reply.get());
    const int n = xcb_shape_get_rectangles_rectangles_length(reply.get());
    for (int i = 0; i < n; ++i) rects.push_back({r[i].x, r[i].y, r[i].width, r[i].height});
    return rects;
}

std::vector<uint32_t> X11Probe::Pixels(xcb_window_t window, int width, int height) {
    std::vector<uint32_t> pixels = Words(window, width, height, 24);
    // The top byte is padding at depth 24 and alpha at depth 32. Clearing it makes both
    // comparable: 0xFF285078 becomes 0x285078.
    for (uint32_t& p : pixels) p &= 0xFFFFFFu;
    return pixels;
}

// Wants depth 32, because at depth 24 the top byte holds no alpha; such a window gives an empty
// list.
std::vector<uint32_t> X11Probe::AlphaPixels(xcb_window_t window, int width, int height) {
    return Words(window, width, height, 32);
}

// Returns all width * height pixels row by row, or none. The server refuses a window that is not
// viewable or an area reaching off the screen, which ends as an empty list.
std::vector<uint32_t> X11Probe::Words(xcb_window_t window, int width, int height, int minDepth) {
    std::vector<uint32_t> pixels;
    auto reply =
        Own(xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              uint16_t(width), uint16_t(height), ~0u),
                                nullptr));
    // A 24-bit display with 32 bits per pixel: one little-endian word per pixel.
    if (!reply || reply->depth < minDepth ||
        xcb_get_image_data_length(reply.get()) < width * height * 4) {
        return pixels;
    }
    const uint8_t* data = xcb_get_image_data(reply.get());
    pixels.resize(std::size_t(width) * std::size_t(height));
    // Rows of four-byte pixels need no padding, so pixel i begins at byte i * 4 across row ends
    // too.
    for (std::size_t i = 0; i < pixels.size(); ++i) std::memcpy(&pixels[i], data + i * 4, 4);
    return pixels;
}

int X11Probe::Depth(xcb_window_t window) {
    auto geo =
        Own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    return geo ? geo->depth : 0;
}

// Besides a window this can be None or PointerRoot, the value 1, when no single window holds the
// focus.
xcb_window_t X11Probe::InputFocus() {
    auto reply =
        Own(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    return reply ? reply->focus : xcb_window_t(XCB_NONE);
}

void X11Probe::SetRootText(const std::string& property, const std::string& text) {
    const xcb_atom_t atom = Atom(property);
    // Empty text removes the property instead of storing an empty one, which HasProperty would
    // still report as present.
    if (text.empty()) {
        xcb_delete_property(connection_, root_, atom);
    } else {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom, XCB_ATOM_STRING, 8,
                            uint32_t(text.size()), text.data());
    }
    // Done once the server has answered a later request.
    Own(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

// Root coordinates; -1,-1 stands for no reply.
std::pair<int, int> X11Probe::Pointer() {
    auto reply =
        Own(xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr));
    return reply ? std::pair<int, int>{reply->root_x, reply->root_y} : std::pair<int, int>{-1, -1};
}

}  // namespace dialvane::testing
