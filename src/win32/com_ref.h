#pragma once
// Owners for COM: a reference released when its owner goes, a BSTR freed
// when its owner goes, a VARIANT cleared when its owner goes, and the
// thread's COM apartment entered for as long as its owner lives.

#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

#include <utility>

namespace dialvane {

template <class Interface>
class ComRef {
  public:
    ComRef() = default;
    // Takes over a reference that the caller owns.
    explicit ComRef(Interface* owned) : p_(owned) {}
    ~ComRef() { Reset(); }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ComRef(ComRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComRef& operator=(ComRef&& other) noexcept {
        if (this != &other) {
            Reset();
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }

    Interface* Get() const { return p_; }
    Interface* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For the functions that hand out a reference; anything held goes first.
    Interface** Out() {
        Reset();
        return &p_;
    }
    // For the functions that hand out a reference through void**.
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }
    void Reset() {
        if (p_) std::exchange(p_, nullptr)->Release();
    }

  private:
    Interface* p_ = nullptr;
};

class Bstr {
  public:
    Bstr() = default;
    ~Bstr() { SysFreeString(s_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    BSTR Get() const { return s_; }
    BSTR* Out() {
        SysFreeString(std::exchange(s_, nullptr));
        return &s_;
    }

  private:
    BSTR s_ = nullptr;
};

// A VARIANT that names child `id` (CHILDID_SELF for the object itself), or
// carries a role or state: a plain 32-bit integer.
inline VARIANT ChildId(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

class Variant {
  public:
    Variant() { VariantInit(&v_); }
    ~Variant() { VariantClear(&v_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    const VARIANT& Get() const { return v_; }
    VARIANT* Out() {
        VariantClear(&v_);
        return &v_;
    }

  private:
    VARIANT v_;
};

// A single-threaded apartment for this thread, left again when the owner
// goes; a thread already in another apartment keeps it (COM works there too).
class ComApartment {
  public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // True when COM can be used on this thread.
    bool Entered() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

  private:
    HRESULT result_;
};

}  // namespace dialvane
