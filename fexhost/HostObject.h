// Reference counting shared by every object the host stand-in hands to an effect.
//
// An object is not freed when its count reaches zero: it stays in a process-wide pool until
// `SweepReleased` runs. So a module that releases once too often hits a live object, and
// the stand-in can report the fault instead of crashing on freed memory.
#pragma once

#include <RTFx.h>

#include <atomic>
#include <cstdint>
#include <utility>

namespace fexhost {

// What the pool has seen since start (or since `ResetCountStats`). An object keeps what it
// holds until it is freed, so call `SweepReleased` before counting live objects.
struct CountStats {
    int live;           // objects whose count is above zero
    int overReleases;   // Release calls on an object whose count was already zero
    int resurrections;  // AddRef calls on an object whose count was already zero
};

CountStats GetCountStats();
void ResetCountStats();
// Frees the objects whose count is zero (or below). Repeats until nothing more is freed,
// since freeing one object can release those it held.
void SweepReleased();

class Pooled {
public:
    Pooled();
    virtual ~Pooled() = default;
    Pooled(const Pooled&) = delete;
    Pooled& operator=(const Pooled&) = delete;

    int32_t CountAddRef();
    int32_t CountRelease();
    int32_t Count() const { return refs_.load(); }

private:
    std::atomic<int32_t> refs_{1};
};

// Implements the four IObject methods of Interface over the pool's count. A new object
// starts with one reference, held by whoever created it.
template <class Interface>
class HostObject : public Interface, public Pooled {
public:
    RTFx::Code RTFX_CALL QueryInterface(const GUID& iid, void** out) override {
        if (out == nullptr) return RTFx::kNoInterface;
        if (RTFx::SameGuid(iid, RTFx::IID_IObject) || Answers(iid)) {
            *out = static_cast<Interface*>(this);
            CountAddRef();
            return RTFx::kOk;
        }
        *out = nullptr;
        return RTFx::kNoInterface;
    }
    int32_t RTFX_CALL AddRef() override { return CountAddRef(); }
    int32_t RTFX_CALL Release() override { return CountRelease(); }
    int32_t RTFX_CALL GetRefCount() override { return Count(); }

protected:
    // The interface identifiers, besides IObject's, that this object answers with itself.
    virtual bool Answers(const GUID& iid) const { return false; }
};

// Holds one reference of a host-side or effect-side object.
template <class T>
class Ref {
public:
    Ref() = default;
    // Takes over a reference the caller already holds.
    static Ref Adopt(T* p) {
        Ref r;
        r.p_ = p;
        return r;
    }
    // Adds a reference of its own.
    static Ref Share(T* p) {
        if (p) p->AddRef();
        return Adopt(p);
    }
    Ref(const Ref& o) : p_(o.p_) {
        if (p_) p_->AddRef();
    }
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Ref() { reset(); }
    void reset() {
        if (p_) {
            T* p = p_;
            p_ = nullptr;
            p->Release();
        }
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For out parameters: releases what is held and gives the slot.
    void** out() {
        reset();
        return reinterpret_cast<void**>(&p_);
    }

private:
    T* p_ = nullptr;
};

template <class T, class... Args>
Ref<T> MakeHost(Args&&... args) {
    return Ref<T>::Adopt(new T(std::forward<Args>(args)...));
}

}  // namespace fexhost
