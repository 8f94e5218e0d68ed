// The shared effect-object plumbing: every face answers for one count, IObject resolves to
// the primary face, the host's slots hold the methods it calls, and the last Release
// through any face destroys the object.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ComObject.h"

namespace {

const char kCertificate[] = "probe certificate";

// A probe for each order of faces the modules use.
template <class... Faces>
class Probe final : public RTFx::ComObject<Probe<Faces...>, Faces...> {
public:
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() { *destroyed_ = true; }

    RTFx::Code RTFX_CALL Initialize() override { return 41; }
    RTFx::Code RTFX_CALL DefineParameters(RTFx::IParameterList*, RTFx::IParameterFactory*) override { return 0; }
    RTFx::Code RTFX_CALL ForwardInputFormat(void*, RTFx::FrameList*, int32_t, int32_t, RTFx::IFormatSink*) override {
        return 0;
    }
    RTFx::Code RTFX_CALL Render(RTFx::IFrame*, RTFx::FrameList*, RTFx::IParameterSet*, RTFx::IPosition*,
                                int32_t) override {
        return 0;
    }
    RTFx::Code RTFX_CALL Notify(int32_t, int32_t, int32_t, int32_t, int32_t) override { return 0; }
    BOOL RTFX_CALL ShowCustomUI(RTFx::IParameterSet*, RTFx::IPosition*, RTFx::IServices*,
                                RTFx::ICustomUICallback*) override {
        return 42;
    }
    const char* RTFX_CALL GetCertificate() override { return kCertificate; }

private:
    bool* destroyed_;
};

using OverlayOrder = Probe<RTFx::IEffect, RTFx::ICustomUI, RTFx::ICertified>;
using ShowOrder = Probe<RTFx::IEffect, RTFx::ICertified, RTFx::ICustomUI>;

// Calls slot `n` of an interface the way the host does: through the vtable, with only `this`.
template <class Result>
Result CallSlot(void* face, int n) {
    using Method = Result(RTFX_CALL*)(void*);
    void** table = *static_cast<void***>(face);
    return reinterpret_cast<Method>(table[n])(face);
}

template <class T>
class ComObjectTest : public ::testing::Test {};
using Orders = ::testing::Types<OverlayOrder, ShowOrder>;
TYPED_TEST_SUITE(ComObjectTest, Orders);

TYPED_TEST(ComObjectTest, EachIdentifierGivesItsFaceWithOneMoreReference) {
    bool destroyed = false;
    auto* object = new TypeParam(&destroyed);
    RTFx::IEffect* primary = object;
    primary->AddRef();
    struct Case {
        const GUID& iid;
        void* face;
    } cases[] = {
        {RTFx::IID_IEffect, static_cast<RTFx::IEffect*>(object)},
        {RTFx::IID_IObject, static_cast<RTFx::IEffect*>(object)},
        {RTFx::IID_ICustomUI, static_cast<RTFx::ICustomUI*>(object)},
        {RTFx::IID_ICertified, static_cast<RTFx::ICertified*>(object)},
    };
    int32_t count = 1;
    for (const Case& c : cases) {
        void* out = nullptr;
        EXPECT_EQ(primary->QueryInterface(c.iid, &out), RTFx::kOk);
        EXPECT_EQ(out, c.face);
        EXPECT_EQ(primary->GetRefCount(), ++count);
    }
    // The faces are different places in the object, each its own vtable.
    EXPECT_NE(cases[2].face, cases[0].face);
    EXPECT_NE(cases[3].face, cases[2].face);

    void* out = &count;
    EXPECT_EQ(primary->QueryInterface(RTFx::IID_IParameter, &out), RTFx::kNoInterface);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(primary->QueryInterface(RTFx::IID_IEffect, nullptr), RTFx::kNoInterface);
    EXPECT_EQ(primary->GetRefCount(), count);

    while (count > 0) EXPECT_EQ(primary->Release(), --count);
    EXPECT_TRUE(destroyed);
}

TYPED_TEST(ComObjectTest, HostSlotsHoldTheMethodsAndShareOneCount) {
    bool destroyed = false;
    auto* object = new TypeParam(&destroyed);
    void* effect = static_cast<RTFx::IEffect*>(object);
    void* ui = static_cast<RTFx::ICustomUI*>(object);
    void* certified = static_cast<RTFx::ICertified*>(object);

    // Slot 1 AddRef, 3 GetRefCount, 2 Release; each face adjusts to the one object.
    EXPECT_EQ(CallSlot<int32_t>(effect, 1), 1);
    EXPECT_EQ(CallSlot<int32_t>(ui, 1), 2);
    EXPECT_EQ(CallSlot<int32_t>(certified, 1), 3);
    EXPECT_EQ(CallSlot<int32_t>(effect, 3), 3);
    EXPECT_EQ(CallSlot<int32_t>(certified, 3), 3);
    // Slot 4: the first method of each face after the four of IObject.
    EXPECT_EQ(CallSlot<RTFx::Code>(effect, 4), 41);
    EXPECT_STREQ(CallSlot<const char*>(certified, 4), kCertificate);

    EXPECT_EQ(CallSlot<int32_t>(effect, 2), 2);
    EXPECT_EQ(CallSlot<int32_t>(certified, 2), 1);
    EXPECT_FALSE(destroyed);
    // The last Release, through a face that is not the primary one, destroys the object.
    EXPECT_EQ(CallSlot<int32_t>(ui, 2), 0);
    EXPECT_TRUE(destroyed);
}

TEST(ComObject, ReferencesTakenOnSeveralThreadsAddUp) {
    bool destroyed = false;
    auto* object = new OverlayOrder(&destroyed);
    object->AddRef();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([object, t] {
            RTFx::IObject* face = t % 2 ? static_cast<RTFx::ICustomUI*>(object)
                                        : static_cast<RTFx::IObject*>(static_cast<RTFx::ICertified*>(object));
            for (int i = 0; i < 20000; ++i) face->AddRef();
            for (int i = 0; i < 19999; ++i) face->Release();
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(object->GetRefCount(), 5);
    for (int i = 0; i < 4; ++i) object->Release();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(object->Release(), 0);
    EXPECT_TRUE(destroyed);
}

}  // namespace
