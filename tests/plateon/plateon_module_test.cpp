// Plateon as the host sees it: registration, the effect object's faces and count, the
// declared record, the certificate and the input-format answer.
#include <gtest/gtest.h>

#include <cstring>

#include "HostServices.h"
#include "PlateonHarness.h"

using namespace fexhost;
using namespace plateon_test;

TEST(PlateonModule, RegistersItsEffectInTheHostsOrder) {
    Plateon p;
    Registration r = RegisterModule(*p.module);
    EXPECT_EQ(r.code, RTFx::kOk);
    const CallLog expected = {
        "SetCategory(\"Nodera Effects\")",
        "SetName(\"Plateon\")",
        "SetEffectId({C04E9606-3973-4612-A2C6-272F60605330})",
        "SetVersion(\"1.0\")",
        "QueryInterface({BA0DE517-F4EC-4FD0-A3CE-55CE943059ED})",
        "Ex.SetTriple(1, 0, 0)",
        "SetPair(1, 4)",
        "RegisterEffect",
    };
    // The whole log is compared, so a missing, extra or reordered call fails just as a wrong
    // argument does.
    EXPECT_EQ(r.descriptor->calls, expected);
    ASSERT_EQ(r.registry->registered.size(), 1u);
    EXPECT_EQ(r.registry->registered[0], static_cast<RTFx::IEffectDescriptor*>(r.descriptor.get()));

    // The registry's answer is passed on, and the extension is optional.
    Registration refused;
    // An odd value that can only come back from registerEffects if the registry's own answer is
    // returned unchanged.
    refused.registry->result = 0x1234;
    refused.descriptor->offerExtension = false;
    EXPECT_EQ(p.module->registerEffects(refused.registry.get(), refused.descriptor.get()), 0x1234);
    // The refused query is still logged at index 4, but no Ex.SetTriple follows it, so SetPair
    // moves up from index 6 to 5.
    EXPECT_EQ(refused.descriptor->calls[5], "SetPair(1, 4)");
}

TEST(PlateonModule, ThreeFacesShareOneCount) {
    Plateon p;
    RTFx::IEffect* effect = p.effect->effect.get();
    // Counts are checked relative to this start, because the harness already holds references of
    // its own.
    const int32_t base = effect->GetRefCount();
    const GUID faces[] = {RTFx::IID_IEffect, RTFx::IID_IObject, RTFx::IID_ICustomUI, RTFx::IID_ICertified};
    void* got[4] = {};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(effect->QueryInterface(faces[i], &got[i]), RTFx::kOk);
        // Each successful query adds one reference to the shared count, from base + 1 after the
        // first to base + 4 after the last.
        EXPECT_EQ(effect->GetRefCount(), base + i + 1);
    }
    EXPECT_EQ(got[0], static_cast<void*>(effect));
    EXPECT_EQ(got[1], static_cast<void*>(effect));
    EXPECT_EQ(got[2], static_cast<void*>(p.effect->customUI.get()));
    EXPECT_EQ(got[3], static_cast<void*>(p.effect->certified.get()));
    // A release through any face lowers the same count.
    EXPECT_EQ(static_cast<RTFx::ICustomUI*>(got[2])->Release(), base + 3);
    EXPECT_EQ(static_cast<RTFx::ICertified*>(got[3])->GetRefCount(), base + 3);
    static_cast<RTFx::ICertified*>(got[3])->Release();
    // got[1] was asked for as IObject, but the check above showed it is the same pointer as the
    // IEffect face, so this cast is valid.
    static_cast<RTFx::IEffect*>(got[1])->Release();
    static_cast<RTFx::IEffect*>(got[0])->Release();
    EXPECT_EQ(effect->GetRefCount(), base);

    // Starts non-null so that a pointer cleared by the failed query can be told from one left
    // untouched.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(effect->QueryInterface(RTFx::IID_IBuffer, &none), RTFx::kNoInterface);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(effect->GetRefCount(), base);
}

TEST(PlateonModule, LastReleaseDestroysTheObjectAndEveryHostObjectIsGivenBack) {
    // Both readings of the live count directly follow a sweep, so they can be compared.
    SweepReleased();
    const int liveBefore = GetCountStats().live;
    {
        // The inner scope destroys the module, the input and the rendered frame before the second
        // reading.
        Plateon p;
        p.Store(Record(Fixture("opaque.png"), {10, 10, 100, 100}, 60));
        auto input = PatternImage({64, 48, 24, true});
        p.Render(*input);
    }
    SweepReleased();
    const CountStats after = GetCountStats();
    EXPECT_EQ(after.live, liveBefore);
    EXPECT_EQ(after.overReleases, 0);
}

TEST(PlateonModule, DeclaresTheDefaultRecordAsValueAndDefault) {
    Plateon p;
    ASSERT_EQ(p.effect->list->parameters.size(), 1u);
    HostParameter* parameter = p.effect->Parameter();
    EXPECT_EQ(parameter->name, L"Effect data");
    EXPECT_EQ(parameter->flags, 0);
    EXPECT_EQ(parameter->kind, 3);
    // The record is 512 bytes of path, four 4-byte placement edges up to byte 528, then a 4-byte
    // opacity. Little-endian order puts 100 in the first opacity byte.
    std::vector<uint8_t> expected(532, 0);
    expected[528] = 100;  // opacity 100
    EXPECT_EQ(p.effect->Record(), expected);
    EXPECT_EQ(p.effect->DefaultRecord(), expected);
}

TEST(PlateonModule, DefineParametersWithoutListOrFactoryDeclaresNothingAndSucceeds) {
    Plateon p;
    // A fresh list, since the harness's own list already holds the declared parameter; addCalls
    // then counts only the three attempts below.
    auto list = MakeHost<HostParameterList>();
    auto factory = MakeHost<HostParameterFactory>();
    EXPECT_EQ(p.effect->effect->DefineParameters(nullptr, factory.get()), RTFx::kOk);
    EXPECT_EQ(p.effect->effect->DefineParameters(list.get(), nullptr), RTFx::kOk);
    factory->failCreate = true;
    EXPECT_EQ(p.effect->effect->DefineParameters(list.get(), factory.get()), RTFx::kOk);
    EXPECT_EQ(list->addCalls, 0);
}

TEST(PlateonModule, CertificateIsOneStaticTextHoldingTheEffectId) {
    Plateon p;
    const char* first = p.effect->Certificate();
    ASSERT_NE(first, nullptr);
    // Compares addresses, not text: repeated calls must hand out the same storage.
    EXPECT_EQ(p.effect->Certificate(), first);
    EXPECT_NE(std::strstr(first, "C04E9606-3973-4612-A2C6-272F60605330"), nullptr);
}

TEST(PlateonModule, ForwardsTheInputFormatToTheSink) {
    Plateon p;
    auto sink = MakeHost<HostFormatSink>();
    // Without a frame the answer comes before the sink is touched, so its log stays empty.
    EXPECT_EQ(p.effect->ForwardInputFormat(nullptr, *sink), RTFx::kNoInputImage);
    EXPECT_TRUE(sink->calls.empty());

    auto image = PatternImage({32, 16, 24, true});
    auto frame = MakeHost<HostFrame>(image);
    int context = 0;
    // A result other than kOk shows that the sink's own answer is returned.
    sink->result = 0x77;
    EXPECT_EQ(p.effect->ForwardInputFormat(frame.get(), *sink, &context), 0x77);
    ASSERT_EQ(sink->calls.size(), 1u);
    const auto& call = sink->calls[0];
    EXPECT_TRUE(RTFx::SameGuid(call.iid, RTFx::IID_AcceptFormat));
    // The context pointer must reach the sink as given; only its address matters here.
    EXPECT_EQ(call.context, &context);
    EXPECT_NE(call.format, nullptr);
    EXPECT_EQ(call.a, 512);
    EXPECT_EQ(call.b, 64);
    EXPECT_EQ(image->formatCalls, 1);
}
