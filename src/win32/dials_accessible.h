#pragma once
// The gauge's main window as screen readers meet it through MSAA: a client
// object named as the application with one simple element per dial, a
// read-only progress bar carrying the dial's figure ("42 %") and standing on
// the dial's rectangle on the screen. Everything is read at the moment of the
// question, so a drag or a format change needs no news. Once disconnected
// (the window goes) it answers every question with RPC_E_DISCONNECTED.

#include <oleacc.h>
#include <windows.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen_readers.h"
#include "win32/com_ref.h"

namespace dialvane {

// What the object reads; its owner keeps it alive until it disconnects the object.
struct DialsForReaders {
    HWND window = nullptr;
    std::wstring name;
    std::vector<DialForReaders> dials;
};

class DialsAccessible final : public IAccessible {
  public:
    // A new object holding the one reference it returns.
    static ComRef<DialsAccessible> Create(const DialsForReaders& source);
    // From now on nothing of `source` is touched again.
    void Disconnect() { source_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: readers call the methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selected) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* found) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

  private:
    // The client object itself, or the dial at an index.
    struct Target {
        bool self = true;
        std::size_t dial = 0;
    };

    explicit DialsAccessible(const DialsForReaders& source) : source_(&source) {}
    ~DialsAccessible() = default;

    // The target a child id names; nothing for an id of no child.
    std::optional<Target> TargetOf(const VARIANT& child) const;
    // The client area's top-left corner on the screen, in physical pixels.
    POINT Origin() const;
    RECT ScreenRect(const Rect& area) const;
    bool Hidden() const;
    // A text the gauge and its dials do not have.
    HRESULT NoText(const VARIANT& child, BSTR* text) const;

    std::atomic<ULONG> references_{1};
    const DialsForReaders* source_;
};

}  // namespace dialvane
