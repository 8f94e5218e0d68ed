// Loading a module and driving its effect as the host does, with the test module.
#include "TestPaths.h"

#include <Effect.h>
#include <FrameSource.h>

#include <gtest/gtest.h>

using namespace fexhost;
using fexhost_test::BuildPath;

namespace {

std::shared_ptr<Module> LoadTestModule() {
    std::string error;
    auto module = Module::Load(BuildPath(TEST_MODULE), error);
    EXPECT_TRUE(module) << error;
    return module;
}

TEST(Module, FindsBothExportsByTheirDecoratedNames) {
    auto module = LoadTestModule();
    ASSERT_TRUE(module);
    EXPECT_NE(module->registerEffects, nullptr);
    EXPECT_NE(module->createEffect, nullptr);
}

TEST(Module, ExplainsWhyAFileIsNotAModule) {
    struct Case {
        std::wstring path;
        const char* says;
    } cases[] = {
        {BuildPath(TEST_MODULE) + L".missing", "module not found"},
        {BuildPath(NO_EXPORTS_MODULE), "has no export _registerEffects@8"},
        {BuildPath(TEST_SOURCE_FILE), "cannot load module"},  // not a DLL at all
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Module::Load(c.path, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(Effect, RegistersCreatesDeclaresRendersAndLeavesNoReferenceBehind) {
    SweepReleased();
    ResetCountStats();
    const int before = GetCountStats().live;
    {
        auto module = LoadTestModule();
        ASSERT_TRUE(module);
        Registration r = RegisterModule(*module);
        EXPECT_EQ(r.code, RTFx::kOk);
        EXPECT_EQ(r.descriptor->calls.back(), "RegisterEffect");
        EXPECT_TRUE(r.descriptor->Extension().tripleSet);
        EXPECT_EQ(r.descriptor->Extension().GetRefCount(), 1);  // the module released its extension
        EXPECT_EQ(r.descriptor->pair[1], 4);

        std::string error;
        auto effect = Effect::Create(module, error);
        ASSERT_TRUE(effect) << error;
        EXPECT_TRUE(effect->customUI);
        EXPECT_EQ(effect->effect->GetRefCount(), 3);  // one per face the host holds
        ASSERT_EQ(effect->Initialize(), RTFx::kOk);
        ASSERT_EQ(effect->DefineParameters(), RTFx::kOk);
        ASSERT_EQ(effect->Record().size(), 532u);
        EXPECT_EQ(effect->Record(), effect->DefaultRecord());
        EXPECT_EQ(effect->Parameter()->name, L"Effect data");
        EXPECT_NE(std::string(effect->Certificate()).find("5A1B2C3D-0000-4000-8000-00000000F0F0"), std::string::npos);

        for (bool bottomUp : {true, false}) {
            for (int bits : {24, 32}) {
                auto input = MakeHost<HostFrame>(MakeHost<HostImage>(ImageShape{9, 5, bits, bottomUp, 0}));
                auto target = MakeHost<HostFrame>(MakeHost<HostImage>(ImageShape{9, 5, bits, bottomUp, 0}));
                DrawTestPattern(input->Image());
                auto position = MakeHost<HostPosition>();
                ASSERT_EQ(effect->Render(*target.get(), input.get(), *position.get()), RTFx::kOk);
                EXPECT_EQ(input->Image()->lastCopyMode, 2);
                for (int y = 0; y < 5; ++y)
                    for (int x = 0; x < 9; ++x)
                        for (int c = 0; c < 3; ++c)
                            ASSERT_EQ(target->Image()->At(x, y)[c], 255 - input->Image()->At(x, y)[c]);
            }
        }

        auto sink = MakeHost<HostFormatSink>();
        auto input = MakeHost<HostFrame>(MakeHost<HostImage>(ImageShape{4, 4, 24, true, 0}));
        EXPECT_EQ(effect->ForwardInputFormat(nullptr, *sink.get()), RTFx::kNoInputImage);
        int context = 0;
        ASSERT_EQ(effect->ForwardInputFormat(input.get(), *sink.get(), &context), RTFx::kOk);
        ASSERT_EQ(sink->calls.size(), 1u);
        EXPECT_TRUE(RTFx::SameGuid(sink->calls[0].iid, RTFx::IID_AcceptFormat));
        EXPECT_EQ(sink->calls[0].context, &context);
        EXPECT_NE(sink->calls[0].format, nullptr);
        EXPECT_EQ(sink->calls[0].a, 512);
        EXPECT_EQ(sink->calls[0].b, 64);
    }
    SweepReleased();  // a released holder lets go of what it holds only when freed
    const CountStats after = GetCountStats();
    EXPECT_EQ(after.live, before);
    EXPECT_EQ(after.overReleases, 0);
    EXPECT_EQ(after.resurrections, 0);
}

TEST(Effect, StoredRecordIsWhatTheNextCallReads) {
    auto module = LoadTestModule();
    ASSERT_TRUE(module);
    std::string error;
    auto effect = Effect::Create(module, error);
    ASSERT_TRUE(effect);
    effect->Initialize();
    effect->DefineParameters();
    std::vector<uint8_t> record(532, 7);
    ASSERT_TRUE(effect->SetRecord(record));
    Ref<RTFx::IParameter> parameter;
    ASSERT_EQ(effect->parameters->GetParameter(0, RTFx::IID_IParameter, parameter.out()), RTFx::kOk);
    Ref<RTFx::IBuffer> value;
    ASSERT_EQ(parameter->GetValue(RTFx::IID_IBuffer, value.out()), RTFx::kOk);
    ASSERT_EQ(value->GetSize(), 532);
    EXPECT_EQ(static_cast<uint8_t*>(value->GetData())[531], 7);
    EXPECT_NE(effect->DefaultRecord(), record);
}

}  // namespace
