// The one owner of a COM interface pointer, for every module that uses COM (header-only, so
// each module compiles its own and none links another).
#pragma once

#include <unknwn.h>

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ComPtr& operator=(ComPtr&& o) noexcept {
        if (this != &o) {
            Reset();
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }

    // Takes over a reference the caller already holds.
    static ComPtr Adopt(T* p) {
        ComPtr c;
        c.p_ = p;
        return c;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For functions that hand out a new reference; drops the current one first.
    T** out() {
        Reset();
        return &p_;
    }
    void** out_void() { return reinterpret_cast<void**>(out()); }
    void Reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    // Asks this object for another of its interfaces.
    template <class U>
    HRESULT As(REFIID iid, ComPtr<U>& other) const {
        if (!p_) return E_POINTER;
        return p_->QueryInterface(iid, other.out_void());
    }

private:
    T* p_ = nullptr;
};
