// The plumbing every effect object shares: several RTFx interfaces (faces) on one object
// with one reference count, QueryInterface answering each face's identifier. Header-only,
// so each module compiles its own copy and none links another.
//
//     class MyEffect final : public RTFx::ComObject<MyEffect, RTFx::IEffect, RTFx::ICustomUI> { ... };
//
// The faces are the object's bases in the order given, so each keeps the host's method
// order; the template adds no virtual method and no virtual destructor. The first face is
// the primary one: an IObject request resolves to it. The last Release deletes the object as
// `Derived`, which must therefore be the most derived class or have a virtual destructor.
#pragma once

#include "RTFx.h"

namespace RTFx {

// The identifier a face answers to.
template <class Face>
struct FaceId;
template <>
struct FaceId<IEffect> {
    static bool Is(const GUID& iid) { return SameGuid(iid, IID_IEffect); }
};
template <>
struct FaceId<ICustomUI> {
    static bool Is(const GUID& iid) { return SameGuid(iid, IID_ICustomUI); }
};
template <>
struct FaceId<ICertified> {
    static bool Is(const GUID& iid) { return SameGuid(iid, IID_ICertified); }
};

template <class Derived, class Primary, class... Others>
class ComObject : public Primary, public Others... {
public:
    Code RTFX_CALL QueryInterface(const GUID& iid, void** out) override {
        if (!out) return kNoInterface;
        *out = Find(iid);
        if (!*out) return kNoInterface;
        AddRef();
        return kOk;
    }
    // The count changes with interlocked operations: the host may take and drop references
    // from another thread than the one that renders.
    int32_t RTFX_CALL AddRef() override { return InterlockedIncrement(&refs_); }
    int32_t RTFX_CALL Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }
    int32_t RTFX_CALL GetRefCount() override { return refs_; }

protected:
    // Made with a count of 0: the host takes the first reference.
    ComObject() = default;
    ~ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

private:
    // The face that answers to `iid`, adjusted to its place in the object; null for none.
    void* Find(const GUID& iid) {
        if (SameGuid(iid, IID_IObject)) return static_cast<Primary*>(this);
        void* face = nullptr;
        (void)(Take<Primary>(iid, face) || ... || Take<Others>(iid, face));
        return face;
    }
    template <class Face>
    bool Take(const GUID& iid, void*& face) {
        if (!FaceId<Face>::Is(iid)) return false;
        face = static_cast<Face*>(this);
        return true;
    }

    volatile LONG refs_ = 0;
};

}  // namespace RTFx
