// The dials' MSAA object: its answers, read from the dials as they are now.

#include "win32/dials_accessible.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "win32/utf8.h"

namespace dialvane {
namespace {

// Answer of the methods that read `source_` once Disconnect has nulled it; they test for that
// before touching it.
constexpr HRESULT kGone = RPC_E_DISCONNECTED;

void SetChildId(VARIANT* v, LONG id) {
    *v = ChildId(id);
}

// The BSTR handed out belongs to the caller, who frees it. An empty string still yields a non-null
// BSTR, so null here means that the allocation failed.
HRESULT Text(const std::wstring& text, BSTR* out) {
    *out = SysAllocStringLen(text.data(), UINT(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Callers pass 64-bit values because squares outgrow 32 bits quickly: 50,000 squared is
// 2,500,000,000, above the int limit of 2,147,483,647.
int64_t Square(int64_t v) {
    return v * v;
}

}  // namespace

// The count starts at 1 and ComRef takes that reference over without AddRef, so dropping the
// returned owner balances it exactly.
ComRef<DialsAccessible> DialsAccessible::Create(const DialsForReaders& source) {
    return ComRef<DialsAccessible>(new DialsAccessible(source));
}

HRESULT DialsAccessible::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    // __uuidof, not IID_IAccessible: mingw's oleacc import library links
    // that name to an import stub, whose bytes are no GUID.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible*>(this);
        // The pointer handed out carries its own reference, which the caller must release.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG DialsAccessible::AddRef() {
    return ++references_;
}

ULONG DialsAccessible::Release() {
    // The result of the atomic decrement is kept in a local, because the member must not be read
    // once the object may be deleted.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT DialsAccessible::GetTypeInfoCount(UINT* count) {
    if (count) *count = 0;
    return E_NOTIMPL;
}

HRESULT DialsAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT DialsAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT DialsAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                UINT*) {
    return E_NOTIMPL;
}

// Child ids count from 1 while the vector counts from 0: with two dials, id 2 gives index 1 and id
// 3 gives nothing. Any variant type other than VT_I4 is turned down too. `source_` is dereferenced
// here, so callers check it for null first.
std::optional<DialsAccessible::Target> DialsAccessible::TargetOf(const VARIANT& child) const {
    if (child.vt != VT_I4) return std::nullopt;
    // A default Target stands for the client object itself.
    if (child.lVal == CHILDID_SELF) return Target{};
    if (child.lVal < 1 || std::size_t(child.lVal) > source_->dials.size()) return std::nullopt;
    return Target{false, std::size_t(child.lVal) - 1};
}

POINT DialsAccessible::Origin() const {
    POINT origin{0, 0};
    ClientToScreen(source_->window, &origin);
    return origin;
}

// Shifts an area given in client coordinates by the window's current origin: with the origin at
// (300, 200), a left edge of 10 becomes 310.
RECT DialsAccessible::ScreenRect(const Rect& area) const {
    const POINT o = Origin();
    return {o.x + area.Left, o.y + area.Top, o.x + area.Right, o.y + area.Bottom};
}

// IsWindowVisible is also false when a parent window is hidden; being covered by other windows
// does not count as hidden.
bool DialsAccessible::Hidden() const {
    return !IsWindowVisible(source_->window);
}

HRESULT DialsAccessible::get_accParent(IDispatch** parent) {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!source_) return kGone;
    // The parent is the system's standard object for the whole window, which links this client
    // object into the tree that readers walk.
    return CreateStdAccessibleObject(source_->window, OBJID_WINDOW, __uuidof(IDispatch),
                                     reinterpret_cast<void**>(parent));
}

HRESULT DialsAccessible::get_accChildCount(LONG* count) {
    if (!count) return E_POINTER;
    *count = 0;
    if (!source_) return kGone;
    *count = LONG(source_->dials.size());
    return S_OK;
}

HRESULT DialsAccessible::get_accChild(VARIANT child, IDispatch** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!source_) return kGone;
    const auto target = TargetOf(child);
    // CHILDID_SELF is a valid target elsewhere, but it names no child and is refused here.
    if (!target || target->self) return E_INVALIDARG;
    // A dial is a simple element: its parent answers for it.
    return S_FALSE;
}

HRESULT DialsAccessible::get_accName(VARIANT child, BSTR* name) {
    if (!name) return E_POINTER;
    *name = nullptr;
    if (!source_) return kGone;
    const auto target = TargetOf(child);
    if (!target) return E_INVALIDARG;
    if (target->self) return Text(source_->name, name);
    return Text(Widen(source_->dials[target->dial].name), name);
}

HRESULT DialsAccessible::get_accValue(VARIANT child, BSTR* value) {
    if (!value) return E_POINTER;
    *value = nullptr;
    if (!source_) return kGone;
    const auto target = TargetOf(child);
    if (!target) return E_INVALIDARG;
    // Only the dials have a value; the client object reports that it lacks the property.
    if (target->self) return DISP_E_MEMBERNOTFOUND;
    return Text(std::to_wstring(source_->dials[target->dial].figure) + L" %", value);
}

HRESULT DialsAccessible::get_accRole(VARIANT child, VARIANT* role) {
    if (!role) return E_POINTER;
    // VariantInit rather than VariantClear: the caller's variant may be uninitialised, and
    // clearing it could free garbage. It also leaves VT_EMPTY behind for the failure returns
    // below.
    VariantInit(role);
    if (!source_) return kGone;
    const auto target = TargetOf(child);
    if (!target) return E_INVALIDARG;
    SetChildId(role, target->self ? ROLE_SYSTEM_CLIENT : ROLE_SYSTEM_PROGRESSBAR);
    return S_OK;
}

HRESULT DialsAccessible::get_accState(VARIANT child, VARIANT* state) {
    if (!state) return E_POINTER;
    VariantInit(state);
    if (!source_) return kGone;
    const auto target = TargetOf(child);
    if (!target) return E_INVALIDARG;
    LONG flags = target->self ? 0 : STATE_SYSTEM_READONLY;
    // A hidden gauge is not offered to readers.
    if (Hidden()) flags |= STATE_SYSTEM_INVISIBLE;
    // The flags travel as a VT_I4 variant, the same form as a child id.
    SetChildId(state, flags);
    return S_OK;
}

// Shared answer for the text properties that no element has. A valid child gets
// DISP_E_MEMBERNOTFOUND and an unknown one E_INVALIDARG, so a caller can tell a missing property
// from a wrong id.
HRESULT DialsAccessible::NoText(const VARIANT& child, BSTR* text) const {
    if (!text) return E_POINTER;
    *text = nullptr;
    if (!source_) return kGone;
    return TargetOf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

HRESULT DialsAccessible::get_accDescription(VARIANT child, BSTR* description) {
    return NoText(child, description);
}

HRESULT DialsAccessible::get_accHelp(VARIANT child, BSTR* help) {
    return NoText(child, help);
}

HRESULT DialsAccessible::get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) {
    if (!file || !topic) return E_POINTER;
    *file = nullptr;
    *topic = 0;
    if (!source_) return kGone;
    return TargetOf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

HRESULT DialsAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return NoText(child, shortcut);
}

HRESULT DialsAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    return NoText(child, action);
}

// GetFocus sees only the focus of the calling thread's message queue, so the answer depends on
// being called on the window's thread.
HRESULT DialsAccessible::get_accFocus(VARIANT* focused) {
    if (!focused) return E_POINTER;
    VariantInit(focused);
    if (!source_) return kGone;
    // The gauge never takes the keyboard (a click leaves it where it was),
    // but a window that was given it says so; a dial never has it.
    if (GetFocus() != source_->window) return S_FALSE;
    SetChildId(focused, CHILDID_SELF);
    return S_OK;
}

HRESULT DialsAccessible::get_accSelection(VARIANT* selected) {
    if (!selected) return E_POINTER;
    VariantInit(selected);
    if (!source_) return kGone;
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT DialsAccessible::accSelect(LONG, VARIANT child) {
    if (!source_) return kGone;
    return TargetOf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

HRESULT DialsAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                     VARIANT child) {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    if (!source_) return kGone;
    const auto target = TargetOf(child);
    if (!target) return E_INVALIDARG;
    RECT r{};
    if (target->self) {
        RECT client{};
        GetClientRect(source_->window, &client);
        // A client rectangle starts at (0, 0), so its right and bottom are already the width and
        // height.
        r = ScreenRect({0, 0, client.right, client.bottom});
    } else {
        r = ScreenRect(source_->dials[target->dial].area);
    }
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
}

// Handles child, sequential and spatial moves in turn. S_FALSE with an empty `end` means that
// nothing lies that way; E_INVALIDARG means a bad start or direction.
HRESULT DialsAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
    if (!end) return E_POINTER;
    VariantInit(end);
    if (!source_) return kGone;
    const auto target = TargetOf(start);
    if (!target) return E_INVALIDARG;
    const LONG count = LONG(source_->dials.size());
    if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
        // A dial is a simple element and has no children of its own.
        if (!target->self || count == 0) return S_FALSE;
        SetChildId(end, direction == NAVDIR_FIRSTCHILD ? 1 : count);
        return S_OK;
    }
    // The range test relies on the six remaining directions having consecutive values from
    // NAVDIR_UP to NAVDIR_PREVIOUS; the two child directions were dealt with above.
    if (direction < NAVDIR_UP || direction > NAVDIR_PREVIOUS) return E_INVALIDARG;
    // The client's own neighbours are the window's to tell.
    if (target->self) return S_FALSE;
    // Back to a 1-based id, the form compared with `count` and handed to the caller.
    const LONG from = LONG(target->dial) + 1;
    if (direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS) {
        const LONG to = from + (direction == NAVDIR_NEXT ? 1 : -1);
        // The order does not wrap: with three dials, next from 3 gives 4 and previous from 1 gives
        // 0, both S_FALSE.
        if (to < 1 || to > count) return S_FALSE;
        SetChildId(end, to);
        return S_OK;
    }
    // On the screen: the nearest dial whose centre lies that way.
    const Rect& a = source_->dials[target->dial].area;
    // Left plus right is twice the centre, which avoids halves. All distances below are doubled
    // alike, so comparing them stays valid.
    const int64_t ax = int64_t(a.Left) + a.Right, ay = int64_t(a.Top) + a.Bottom;
    LONG best = 0;
    int64_t bestDistance = INT64_MAX;
    for (LONG i = 0; i < count; ++i) {
        if (i + 1 == from) continue;
        const Rect& b = source_->dials[i].area;
        const int64_t dx = int64_t(b.Left) + b.Right - ax, dy = int64_t(b.Top) + b.Bottom - ay;
        // Only the sign along the asked axis matters: a dial far below but one pixel to the right
        // still counts as right.
        const bool thatWay =
            (direction == NAVDIR_LEFT && dx < 0) || (direction == NAVDIR_RIGHT && dx > 0) ||
            (direction == NAVDIR_UP && dy < 0) || (direction == NAVDIR_DOWN && dy > 0);
        const int64_t distance = Square(dx) + Square(dy);
        // The strict comparison lets the lower id win between equally near dials.
        if (thatWay && distance < bestDistance) {
            best = i + 1;
            bestDistance = distance;
        }
    }
    // Ids start at 1, so 0 can mark that no dial was found.
    if (best == 0) return S_FALSE;
    SetChildId(end, best);
    return S_OK;
}

HRESULT DialsAccessible::accHitTest(LONG x, LONG y, VARIANT* found) {
    if (!found) return E_POINTER;
    VariantInit(found);
    if (!source_) return kGone;
    if (Hidden()) return S_FALSE;
    const POINT o = Origin();
    // Doubled, so that the centre of an even square is a whole number.
    const int64_t px = 2 * (int64_t(x) - o.x) + 1, py = 2 * (int64_t(y) - o.y) + 1;
    // The dials are round and may overlap at their squares' corners: the
    // point is on the dial whose face holds it, the nearest centre first.
    LONG best = 0;
    int64_t bestDistance = INT64_MAX;
    for (std::size_t i = 0; i < source_->dials.size(); ++i) {
        const Rect& a = source_->dials[i].area;
        const int64_t distance =
            Square(px - (int64_t(a.Left) + a.Right)) + Square(py - (int64_t(a.Top) + a.Bottom));
        // The shorter side is the diameter, which is the radius in doubled units. For a face
        // spanning 0 to 100, the pixel (50, 0) has offsets 1 and -99, so 9,802 is within 10,000;
        // the corner pixel (0, 0) gives 19,602 and misses.
        const int64_t radius = std::min(a.Width(), a.Height());
        if (distance <= Square(radius) && distance < bestDistance) {
            best = LONG(i) + 1;
            bestDistance = distance;
        }
    }
    if (best != 0) {
        SetChildId(found, best);
        return S_OK;
    }
    RECT client{};
    GetClientRect(source_->window, &client);
    // Right and bottom edges are exclusive: in a client 200 wide, offset 199 is inside and 200 is
    // not. A point inside but on no dial belongs to the client object.
    if (x < o.x || y < o.y || x >= o.x + client.right || y >= o.y + client.bottom) return S_FALSE;
    SetChildId(found, CHILDID_SELF);
    return S_OK;
}

// No element has a default action, so a valid child is told so and nothing is carried out.
HRESULT DialsAccessible::accDoDefaultAction(VARIANT child) {
    if (!source_) return kGone;
    return TargetOf(child) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
}

HRESULT DialsAccessible::put_accName(VARIANT, BSTR) {
    return E_NOTIMPL;
}

HRESULT DialsAccessible::put_accValue(VARIANT, BSTR) {
    return E_NOTIMPL;
}

}  // namespace dialvane
