// Reference counting and parameter storage of the host stand-in.
#include <HostImage.h>
#include <HostParameters.h>
#include <HostPosition.h>
#include <HostRegistry.h>
#include <HostServices.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace fexhost;

namespace {

class Counting : public ::testing::Test {
protected:
    void SetUp() override {
        SweepReleased();
        ResetCountStats();
        baseline_ = GetCountStats().live;
    }
    int Live() const { return GetCountStats().live - baseline_; }
    int baseline_ = 0;
};

TEST_F(Counting, ObjectIsLiveUntilItsLastReleaseAndAnExtraReleaseIsFlagged) {
    auto* buffer = new HostBuffer;  // one reference, ours
    EXPECT_EQ(Live(), 1);
    EXPECT_EQ(buffer->AddRef(), 2);
    EXPECT_EQ(buffer->Release(), 1);
    EXPECT_EQ(Live(), 1);
    EXPECT_EQ(buffer->Release(), 0);
    EXPECT_EQ(Live(), 0);
    EXPECT_EQ(GetCountStats().overReleases, 0);
    // Still in the pool until swept, so a second release is seen, not a crash.
    buffer->Release();
    EXPECT_EQ(GetCountStats().overReleases, 1);
    SweepReleased();
    EXPECT_EQ(Live(), 0);
}

TEST_F(Counting, QueryInterfaceAddsAReferenceOnlyOnSuccess) {
    auto parameter = MakeHost<HostParameter>(3);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(parameter->QueryInterface(RTFx::IID_IBuffer, &out), RTFx::kNoInterface);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(parameter->GetRefCount(), 1);
    EXPECT_EQ(parameter->QueryInterface(RTFx::IID_IParameter, &out), RTFx::kOk);
    EXPECT_EQ(out, static_cast<RTFx::IParameter*>(parameter.get()));
    EXPECT_EQ(parameter->GetRefCount(), 2);
    static_cast<RTFx::IParameter*>(out)->Release();
    EXPECT_EQ(parameter->GetRefCount(), 1);
}

TEST_F(Counting, ObjectsHeldByOthersAreFreedWithTheirHolder) {
    {
        auto frame = MakeHost<HostFrame>(MakeHost<HostImage>(ImageShape{4, 4, 24, true, 0}));
        auto parameter = MakeHost<HostParameter>(3);  // holds two buffers
        EXPECT_EQ(Live(), 5);
    }
    EXPECT_EQ(Live(), 3);  // the held image and buffers are released by their holders' destructors
    SweepReleased();
    EXPECT_EQ(Live(), 0);
    EXPECT_EQ(GetCountStats().overReleases, 0);
}

TEST(Buffer, KeepsACopyOfTheBytesItWasGiven) {
    auto buffer = MakeHost<HostBuffer>();
    EXPECT_EQ(buffer->GetSize(), 0);
    EXPECT_EQ(buffer->GetData(), nullptr);
    uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(buffer->SetData(6, bytes), RTFx::kOk);
    std::memset(bytes, 0, sizeof bytes);
    ASSERT_EQ(buffer->GetSize(), 6);
    EXPECT_EQ(std::memcmp(buffer->GetData(), "\1\2\3\4\5\6", 6), 0);
    // A refused value leaves the stored one.
    EXPECT_NE(buffer->SetData(-1, bytes), RTFx::kOk);
    EXPECT_NE(buffer->SetData(4, nullptr), RTFx::kOk);
    EXPECT_EQ(buffer->GetSize(), 6);
    EXPECT_EQ(buffer->SetData(0, nullptr), RTFx::kOk);
    EXPECT_EQ(buffer->GetData(), nullptr);
}

TEST(Parameter, ValueAndDefaultValueAreSeparateBuffersThatLastWithTheParameter) {
    auto factory = MakeHost<HostParameterFactory>();
    Ref<RTFx::IParameter> parameter;
    ASSERT_EQ(factory->Create(3, RTFx::IID_IParameter, parameter.out()), RTFx::kOk);
    EXPECT_EQ(factory->createdKinds, std::vector<int32_t>{3});
    parameter->SetName(L"Effect data");
    parameter->SetFlags(0);
    Ref<RTFx::IBuffer> value, fallback;
    ASSERT_EQ(parameter->GetValue(RTFx::IID_IBuffer, value.out()), RTFx::kOk);
    ASSERT_EQ(parameter->GetDefaultValue(RTFx::IID_IBuffer, fallback.out()), RTFx::kOk);
    ASSERT_NE(value.get(), fallback.get());
    value->SetData(3, "abc");
    fallback->SetData(2, "xy");
    value.reset();
    fallback.reset();

    auto list = MakeHost<HostParameterList>();
    ASSERT_EQ(list->Add(parameter.get()), RTFx::kOk);
    parameter.reset();
    auto set = MakeHost<HostParameterSet>();
    set->parameters = list->parameters;
    Ref<RTFx::IParameter> again;
    ASSERT_EQ(set->GetParameter(0, RTFx::IID_IParameter, again.out()), RTFx::kOk);
    ASSERT_EQ(again->GetValue(RTFx::IID_IBuffer, value.out()), RTFx::kOk);
    ASSERT_EQ(value->GetSize(), 3);
    EXPECT_EQ(std::memcmp(value->GetData(), "abc", 3), 0);
    EXPECT_EQ(list->parameters[0]->DefaultValue().bytes, (std::vector<uint8_t>{'x', 'y'}));
    EXPECT_EQ(list->parameters[0]->name, L"Effect data");
    EXPECT_EQ(list->parameters[0]->flags, 0);

    Ref<RTFx::IParameter> missing;
    EXPECT_EQ(set->GetParameter(1, RTFx::IID_IParameter, missing.out()), RTFx::kNoInterface);
    EXPECT_FALSE(missing);
}

TEST(Parameter, FactoryCanBeToldToFail) {
    auto factory = MakeHost<HostParameterFactory>();
    factory->failCreate = true;
    Ref<RTFx::IParameter> parameter;
    EXPECT_NE(factory->Create(3, RTFx::IID_IParameter, parameter.out()), RTFx::kOk);
    EXPECT_FALSE(parameter);
}

TEST(Descriptor, RecordsEveryCallInOrderIncludingTheExtension) {
    auto d = MakeHost<HostDescriptor>();
    d->SetCategory(L"Nodera Effects");
    d->SetName(L"Plateon");
    d->SetEffectId(RTFx::EffectId_Plateon);
    d->SetVersion(L"1.0");
    Ref<RTFx::IEffectDescriptorEx> ex;
    ASSERT_EQ(d->QueryInterface(RTFx::IID_IEffectDescriptorEx, ex.out()), RTFx::kOk);
    ex->SetTriple(1, 0, 0);
    d->SetNumber(1.0);
    d->SetPair(1, 4);
    auto registry = MakeHost<HostRegistry>();
    registry->RegisterEffect(d.get());
    const CallLog expected = {"SetCategory(\"Nodera Effects\")",
                              "SetName(\"Plateon\")",
                              "SetEffectId({C04E9606-3973-4612-A2C6-272F60605330})",
                              "SetVersion(\"1.0\")",
                              "QueryInterface({BA0DE517-F4EC-4FD0-A3CE-55CE943059ED})",
                              "Ex.SetTriple(1, 0, 0)",
                              "SetNumber(1)",
                              "SetPair(1, 4)",
                              "RegisterEffect"};
    EXPECT_EQ(d->calls, expected);
    EXPECT_EQ(registry->registered, std::vector<RTFx::IEffectDescriptor*>{d.get()});

    d->offerExtension = false;
    Ref<RTFx::IEffectDescriptorEx> none;
    EXPECT_EQ(d->QueryInterface(RTFx::IID_IEffectDescriptorEx, none.out()), RTFx::kNoInterface);
    EXPECT_FALSE(none);
}

}  // namespace

namespace {

TEST(Services, CreateImageCopiesTheFrameIntoANewImageOwnedByTheCaller) {
    auto services = MakeHost<HostServices>();
    Ref<RTFx::IFormat> format;
    ASSERT_EQ(services->CreateFormat(RTFx::IID_IFormat, format.out(), 720, 480, 4, 0, 1, 1, 1.0f, 0), RTFx::kOk);
    ASSERT_EQ(services->formatCalls.size(), 1u);
    EXPECT_EQ(services->formatCalls[0].width, 720);
    EXPECT_EQ(services->formatCalls[0].aspect, 1.0f);

    auto callback = MakeHost<HostCustomUICallback>();
    RTFx::IImage* frame = nullptr;
    int32_t first = 0, second = 0, third = 0;
    const RTFx::TimeValue time{0, 29970, 1000};
    EXPECT_FALSE(callback->GetSampleImage(0, time, &frame, format.get(), &first, &second, &third));
    EXPECT_EQ(frame, nullptr);
    callback->sample = MakeHost<HostImage>(ImageShape{4, 3, 32, true, 0});
    callback->sample->At(1, 2)[0] = 99;
    ASSERT_TRUE(callback->GetSampleImage(0, time, &frame, format.get(), &first, &second, &third));
    EXPECT_EQ(frame, callback->sample.get());
    EXPECT_EQ(frame->GetRefCount(), 1);  // given without a reference
    EXPECT_EQ(callback->sampleCalls.back().time.numerator, 29970);

    Ref<RTFx::IImage> sample;
    ASSERT_EQ(services->CreateImage(RTFx::IID_SampleImage, sample.out(), frame, first, format.get(), second, third),
              RTFx::kOk);
    ASSERT_TRUE(sample);
    EXPECT_NE(sample.get(), frame);
    EXPECT_EQ(sample->GetRefCount(), 1);
    EXPECT_EQ(PixelAddress(sample.get(), 1, 2)[0], 99);
    EXPECT_EQ(services->imageCalls.back().first, first);
}

TEST(Position, AnswersThroughTheInterfaceWithTheResultPointer) {
    auto position = MakeHost<HostPosition>();
    position->rateNumerator = 25;
    position->rateDenominator = 1;
    position->frameNumber = 42;
    position->fieldMode = 2;
    RTFx::IPosition* face = position.get();
    RTFx::TimeValue rate{};
    EXPECT_EQ(face->GetFrameRate(&rate), &rate);
    EXPECT_EQ(rate.numerator, 25);
    EXPECT_EQ(rate.denominator, 1);
    EXPECT_EQ(face->GetFrameNumber(), 42);
    EXPECT_EQ(face->GetFieldMode(), 2);

    auto set = MakeHost<HostParameterSet>();
    set->duration = FramesDuration(150, 30000, 1001);
    RTFx::TimeValue duration{};
    static_cast<RTFx::IParameterSet*>(set.get())->GetDuration(&duration);
    EXPECT_EQ(duration.value / duration.denominator, 150);
}

}  // namespace
