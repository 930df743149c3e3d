// Reading the X resource database.

#include "qt/x_resources.h"

#include <cstdlib>
#include <memory>

#include "qt/x11_connection.h"

namespace dialvane {
namespace {

// In 32-bit units: far more than any real database holds.
constexpr uint32_t MaxDatabaseLength = 1u << 22;

}  // namespace

// Only the first screen's root is looked at. The iterator's rem counts the screens still ahead, so
// at 0 its data must not be read and XCB_NONE is returned instead.
xcb_window_t ResourceRoot(xcb_connection_t* c) {
    const auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data->root : xcb_window_t(XCB_NONE);
}

std::string XResourceDatabase() {
    xcb_connection_t* c = X11Connection();
    if (!c) return {};
    const xcb_window_t root = ResourceRoot(c);
    if (root == XCB_NONE) return {};
    // The first 0 is the delete flag: reading leaves the property in place for other programs. The
    // length counts 32-bit units, so 1 << 22 allows 16 MiB.
    const auto cookie = xcb_get_property(c, 0, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0,
                                         MaxDatabaseLength);
    // xcb allocates replies with malloc, hence free as the deleter. A failed request gives a null
    // reply, since no error is asked for.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    // An unset property comes back with format 0, so it ends here too.
    if (!reply || reply->format != 8) return {};
    // The value has no terminating zero; its length must be passed along.
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       std::size_t(xcb_get_property_value_length(reply.get())));
}

}  // namespace dialvane
