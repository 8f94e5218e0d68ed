// A minimal effect module for testing the host stand-in: it registers like the real
// modules, declares a 532-byte record, and renders the inverted input frame.
// Built with TEST_MODULE_MESSAGE_BOX it asks, in a message box on every Render, whether to
// invert; the box's default button is Cancel, which leaves the frame as its input.
#include <ComObject.h>
#include <RTFx.h>

#include <cstring>
#include <new>

namespace {

// The certificate frames the effect's GUID like the real modules' texts do.
const char kCertificate[] = "TESTMODULE-CERT-BEGIN 5A1B2C3D-0000-4000-8000-00000000F0F0 TESTMODULE-CERT-END";
constexpr GUID kEffectId = {0x5A1B2C3D, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0xF0}};
constexpr int kRecordSize = 532;

class Inverter final : public RTFx::ComObject<Inverter, RTFx::IEffect, RTFx::ICustomUI, RTFx::ICertified> {
public:
    Inverter() {
        std::memset(record_, 0, sizeof record_);
        // Bytes 529 to 531 stay zero, so the last four bytes read as a little-endian 32-bit number
        // give 100.
        record_[528] = 100;  // the opacity field's default, as Plateon's
    }

    RTFx::Code RTFX_CALL Initialize() override { return RTFx::kOk; }

    // Creates one parameter, fills its value and its default with the same record, and adds it to
    // the list. A missing list or factory, or a failed Create, still returns kOk, and then no
    // parameter is declared.
    RTFx::Code RTFX_CALL DefineParameters(RTFx::IParameterList* list, RTFx::IParameterFactory* factory) override {
        if (list == nullptr || factory == nullptr) return RTFx::kOk;
        RTFx::IParameter* parameter = nullptr;
        if (factory->Create(3, RTFx::IID_IParameter, reinterpret_cast<void**>(&parameter)) != 0 || !parameter)
            return RTFx::kOk;
        parameter->SetName(L"Effect data");
        parameter->SetFlags(0);
        RTFx::IBuffer* buffer = nullptr;
        if (parameter->GetValue(RTFx::IID_IBuffer, reinterpret_cast<void**>(&buffer)) == 0 && buffer) {
            buffer->SetData(kRecordSize, record_);
            buffer->Release();
        }
        // The pointer from the first call has been released. Clearing it keeps a failed second
        // call from leaving a stale buffer that passes the null check.
        buffer = nullptr;
        if (parameter->GetDefaultValue(RTFx::IID_IBuffer, reinterpret_cast<void**>(&buffer)) == 0 && buffer) {
            buffer->SetData(kRecordSize, record_);
            buffer->Release();
        }
        list->Add(parameter);
        // Gives up the reference obtained from Create; from here on the list's own hold on the
        // parameter has to keep it alive.
        parameter->Release();
        return RTFx::kOk;
    }

    // Offers the first input's format to the sink and returns the sink's answer. A missing list,
    // frame or image ends in kNoInputImage before the sink is called.
    RTFx::Code RTFX_CALL ForwardInputFormat(void* context, RTFx::FrameList* inputs, int32_t, int32_t,
                                            RTFx::IFormatSink* sink) override {
        RTFx::IFrame* frame = inputs ? inputs->front() : nullptr;
        RTFx::IImage* image = frame ? frame->GetImage() : nullptr;
        if (image == nullptr) return RTFx::kNoInputImage;
        RTFx::IFormat* format = nullptr;
        image->GetFormat(RTFx::IID_IFormat, reinterpret_cast<void**>(&format));
        const RTFx::Code code = sink->Accept(RTFx::IID_AcceptFormat, context, format, 512, 64);
        // Released only after Accept has returned, because the sink is given this pointer.
        if (format) format->Release();
        return code;
    }

    // Copies the input into the target first and then inverts the target in place, so the input
    // frame is not changed. Without an input frame the inversion works on whatever the target
    // already holds.
    RTFx::Code RTFX_CALL Render(RTFx::IFrame* target, RTFx::FrameList* inputs, RTFx::IParameterSet*, RTFx::IPosition*,
                                int32_t) override {
        RTFx::IImage* out = target->GetImage();
        RTFx::IFrame* frame = inputs->front();
        if (frame) frame->GetImage()->CopyTo(out, 2);
#ifdef TEST_MODULE_MESSAGE_BOX
        // Anything but OK leaves here, after the copy, so the target shows the plain input.
        if (MessageBoxW(nullptr, L"Can't open graphics file  [ 3 ]\nInvert anyway?", L"Inverter",
                        MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) != IDOK)
            return RTFx::kOk;
#endif
        // Bytes per pixel: 24 bits give 3 and 32 bits give 4.
        const int32_t bpp = out->GetBitsPerPixel() / 8;
        for (int32_t y = 0; y < out->GetHeight(); ++y) {
            // Each row start is computed from the stride, so padding at the end of a row is
            // stepped over and left alone.
            uint8_t* p = out->GetPixels() + y * out->GetStride();
            for (int32_t x = 0; x < out->GetWidth(); ++x, p += bpp) {
                // Only the first three bytes are inverted; at 32 bits the fourth keeps its copied
                // value.
                p[0] = uint8_t(255 - p[0]);
                p[1] = uint8_t(255 - p[1]);
                p[2] = uint8_t(255 - p[2]);
            }
        }
        return RTFx::kOk;
    }

    RTFx::Code RTFX_CALL Notify(int32_t, int32_t, int32_t, int32_t, int32_t) override { return RTFx::kOk; }

    BOOL RTFX_CALL ShowCustomUI(RTFx::IParameterSet*, RTFx::IPosition*, RTFx::IServices*,
                                RTFx::ICustomUICallback*) override {
        return FALSE;
    }

    const char* RTFX_CALL GetCertificate() override { return kCertificate; }

private:
    uint8_t record_[kRecordSize];
};

}  // namespace

// Fills in the descriptor before passing it to RegisterEffect, whose code is the result. The
// extended descriptor is optional; a host without it still gets the effect registered.
extern "C" RTFx::Code __stdcall registerEffects(RTFx::IEffectRegistry* registry, RTFx::IEffectDescriptor* d) {
    d->SetCategory(L"Nodera Tests");
    d->SetName(L"Inverter");
    d->SetEffectId(kEffectId);
    d->SetVersion(L"0.1");
    RTFx::IEffectDescriptorEx* ex = nullptr;
    if (d->QueryInterface(RTFx::IID_IEffectDescriptorEx, reinterpret_cast<void**>(&ex)) == 0 && ex) {
        ex->SetTriple(1, 0, 0);
    }
    d->SetPair(1, 4);
    const RTFx::Code code = registry->RegisterEffect(d);
    if (ex) ex->Release();
    return code;
}

// nothrow makes a failed allocation return null instead of throwing through the C interface. The
// new object has no references yet, so the caller must take the first one.
extern "C" RTFx::IEffect* __stdcall createEffect(void*) { return new (std::nothrow) Inverter; }
