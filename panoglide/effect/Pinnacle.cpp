/*
 * Connects the host to the module's single show, which DllMain creates at load and deletes at
 * unload. registerEffects describes the effect and createEffect makes the effect objects, which
 * all work on that same show. Rendering and editing therefore both start by bringing the show in
 * line with the record in parameter 0, and then take the frame rate and length from the host.
 * Rendering goes through the show's frame buffer into the host's image, while an applied edit
 * travels back through record_ into the parameter. The effect's larger methods catch exceptions
 * and turn them into return values for the host.
 */
#include "Pinnacle.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Doc.h"
#include "FrameRowCopy.h"
#include "Main.h"
#include "MainCommands.h"
#include "PTime.h"
#include "RTFxHelpers.h"
#include "Platform.h"
#include "ShowRecord.h"

namespace {

// The module's one show, for its one editor: made at load, destroyed at unload. Everything
// below the module is handed this show.
CDoc* gShow = nullptr;

const char kCertificate[] = "<RTFx-Certificate>\"BC1E3122-0FFC-4592-9320-EA6DD491A707\"</RTFx-Certificate>";
const char kPluginFolder[] = "C:\\Program Files\\Pinnacle\\Studio 9\\Plugins\\RTFx\\Tarnwick\\";

// The host's stored record: its bytes stay valid while the host keeps the parameter.
struct StoredRecord {
    // Borrowed from the host and not freed here. Null means there is no usable record.
    uint8_t* data = nullptr;
    int size = 0;
};

// A failed lookup, a null pointer or a size of 0 or less all give the empty record, so callers
// need to test only data.
StoredRecord FetchRecord(RTFx::IParameterSet* parameters) {
    StoredRecord r;
    RTFx::HostRef<RTFx::IBuffer> value;
    if (RTFx::ParameterValue(parameters, 0, value) != RTFx::kOk) return r;
    r.size = value->GetSize();
    r.data = static_cast<uint8_t*>(value->GetData());
    if (!r.data || r.size <= 0) r = StoredRecord{};
    return r;
}

// Call it only with a record that has data: the cast would turn a negative size into a huge one.
int16_t RecordTag(const StoredRecord& r) { return showrecord::ChangeTag(r.data, static_cast<size_t>(r.size)); }

// The frame buffer's rows into the host's image: row 0 of the buffer is the bottom line.
void CopyToHost(const CDib& frame, RTFx::IImage* image, bool twoThreads) {
    uint8_t* pixels = image->GetPixels();
    // The smaller of both sizes is copied, so a mismatch crops instead of running past either
    // buffer.
    const int w = std::min(image->GetWidth(), frame.Width());
    const int h = std::min(image->GetHeight(), frame.Height());
    const int stride = image->GetStride();
    const int bpp = image->GetBitsPerPixel() / 8;
    // Only 24 and 32 bit images are filled. The stride test also turns away negative strides.
    if (!pixels || w <= 0 || h <= 0 || (bpp != 3 && bpp != 4) || stride < w * bpp) return;
    const bool bottomUp = image->IsBottomUp() != FALSE;
    // Points at the line that receives buffer row 0. For a top-down image with 480 lines and a
    // stride of 2560, that is byte 479 × 2560 = 1226240, and the copy then steps by -2560.
    uint8_t* first = bottomUp ? pixels : pixels + static_cast<intptr_t>(h - 1) * stride;
    CopyFrameRows(frame, first, bottomUp ? stride : -static_cast<intptr_t>(stride), w, h, bpp, twoThreads);
}

// Frame rate and show length from the host.
void TakeHostTime(RTFx::IParameterSet* parameters, RTFx::IPosition* position, CDoc* show) {
    if (position) {
        RTFx::TimeValue rate{};
        position->GetFrameRate(&rate);
        // A rate of 0, which a zero denominator also gives, keeps the earlier frame rate.
        // 30000/1001 becomes 2997.
        if (const int r = RateTimes100(rate)) show->frameRate = r;
    }
    if (parameters) {
        RTFx::TimeValue duration{};
        parameters->GetDuration(&duration);
        const int64_t frames = FramesOf(duration);
        // Clamped while still 64 bits wide, so a very long duration cannot wrap to a negative
        // length.
        show->length = static_cast<int>(std::clamp<int64_t>(frames, 0, 0x7FFFFFFF));
    }
}

}  // namespace


// These zeros are what a fresh instance holds when DefineParameters passes record_ on.
RTFx::Code ShowEffect::Initialize() {
    std::memset(record_, 0, sizeof record_);
    return RTFx::kOk;
}

RTFx::Code ShowEffect::DefineParameters(RTFx::IParameterList* list, RTFx::IParameterFactory* factory) {
    try {
        // A failing step leaves the parameter undeclared; the host is told success.
        RTFx::DeclareBytesParameter(list, factory, L"CustomUI-Parm", kShowParameterBytes, record_);
    } catch (...) {
    }
    return RTFx::kOk;
}

// An exception is reported to the host as a missing input image.
RTFx::Code ShowEffect::ForwardInputFormat(void* context, RTFx::FrameList* inputs, int32_t, int32_t,
                                          RTFx::IFormatSink* sink) {
    try {
        return RTFx::ForwardFirstInputFormat(context, inputs, sink);
    } catch (...) {
        return RTFx::kNoInputImage;
    }
}

// An exception abandons the frame, but the host still gets kOk.
RTFx::Code ShowEffect::Render(RTFx::IFrame* target, RTFx::FrameList*, RTFx::IParameterSet* parameters,
                              RTFx::IPosition* position, int32_t) {
    try {
        RenderShow(target, parameters, position);
    } catch (...) {
    }
    return RTFx::kOk;
}

void ShowEffect::RenderShow(RTFx::IFrame* target, RTFx::IParameterSet* parameters, RTFx::IPosition* position) {
    CDoc* show = gShow;
    if (!show) return;
    const StoredRecord record = FetchRecord(parameters);
    if (record.data) {
        // All effect objects share the show, so the tag tells whether it already holds this
        // record; parsing is skipped when tag and length both match. TakeHostTime runs further
        // down, so the length compared here is the one from before this call.
        const bool same =
            RecordTag(record) == show->changeTag && static_cast<int>(show->keys[0].showLength) == show->length;
        if (!same) show->ReadShowRecord(record.data, record.size, false);
    }
    RTFx::IImage* image = target ? target->GetImage() : nullptr;
    if (!image || !image->GetPixels()) return;
    const int w = image->GetWidth(), h = image->GetHeight();
    CDib& frame = show->frameBuffer;
    frame.Create(w, h, 32);
    // Comes after the record is read, so the host's rate and length have the last word.
    TakeHostTime(parameters, position, show);
    const int t = position ? position->GetFrameNumber() : 0;
    const int field = position ? position->GetFieldMode() : -1;
    // Shifts the host's field mode up by one and limits it: -1, also used without a position,
    // gives 0, 1 gives 2, and 5 is held at 3.
    const auto mode = static_cast<FrameMode>(std::clamp(field + 1, 0, 3));
    show->RenderFrame(t, mode, mode != FrameMode::kSecondField, w, h, &frame, false);
    // The copy goes ahead only if the buffer really has the requested size and depth, since the
    // result of Create is not looked at above.
    if (frame.Width() == w && frame.Height() == h && frame.BitCount() == 32)
        CopyToHost(frame, image, show->MultiProcess);
}

const char* ShowEffect::GetCertificate() { return kCertificate; }

// TRUE is returned only after an applied edit; cancelling and an exception both give FALSE.
BOOL ShowEffect::ShowCustomUI(RTFx::IParameterSet* parameters, RTFx::IPosition* position, RTFx::IServices*,
                              RTFx::ICustomUICallback*) {
    try {
        return EditShow(parameters, position) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

bool ShowEffect::EditShow(RTFx::IParameterSet* parameters, RTFx::IPosition* position) {
    CDoc* show = gShow;
    if (!show) return false;
    const StoredRecord record = FetchRecord(parameters);
    // A record that is no show record (a fresh instance's zeros) leaves the show as it is.
    if (record.data)
        show->ReadShowRecord(record.data, record.size, false);
    else
        show->Reset();
    TakeHostTime(parameters, position, show);

    // The editor stands on the left of the test, so it runs even without a record, but then
    // nothing is written back.
    if (RunShowEditor(*show) != kEditorApply || !record.data) return false;

    // The show goes into the effect's own 4096 bytes (a show too long for them leaves out
    // its sound-track item), and the host gets those bytes as the parameter's new value.
    std::memset(record_, 0, sizeof record_);
    // The bytes were cleared first, so a shorter show leaves zeros behind it and no remains of an
    // earlier one.
    show->WriteShowRecord(record_, kShowParameterBytes);
    RTFx::HostRef<RTFx::IBuffer> value;
    if (RTFx::ParameterValue(parameters, 0, value) == RTFx::kOk) value->SetData(kShowParameterBytes, record_);
    return true;
}

// The platform starts before the show is made and stops after the show is deleted; keep that
// nesting.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    try {
        if (reason == DLL_PROCESS_ATTACH) {
            // Only process attach and detach are handled, so Windows need not call in for each
            // thread.
            DisableThreadLibraryCalls(instance);
            StartPlatform(instance, "Panoglide", 101);
            gShow = new CDoc;
            std::strncpy(gShow->pluginFolder, kPluginFolder, sizeof gShow->pluginFolder - 1);
        } else if (reason == DLL_PROCESS_DETACH) {
            delete gShow;
            // RenderShow and EditShow test this pointer and do nothing when it is null.
            gShow = nullptr;
            StopPlatform();
        }
    } catch (...) {
        // FALSE on attach makes Windows fail the load; on detach the value is ignored.
        return reason == DLL_PROCESS_ATTACH ? FALSE : TRUE;
    }
    return TRUE;
}

// The descriptor is filled in completely before it is handed to the registry. A null argument or
// an exception gives kNoInterface.
extern "C" RTFx::Code __stdcall registerEffects(RTFx::IEffectRegistry* registry, RTFx::IEffectDescriptor* descriptor) {
    if (!registry || !descriptor) return RTFx::kNoInterface;
    try {
        descriptor->SetCategory(L"Tarnwick");
        descriptor->SetName(L"Panoglide");
        descriptor->SetEffectId(RTFx::EffectId_Panoglide);
        descriptor->SetVersion(L"1.0");
        descriptor->SetNumber(1.0);
        descriptor->SetPair(1, 4);
        return registry->RegisterEffect(descriptor);
    } catch (...) {
        return RTFx::kNoInterface;
    }
}

// When memory runs out the host receives null, and the allocation throws nothing across the C
// interface.
extern "C" RTFx::IEffect* __stdcall createEffect(void*) { return new (std::nothrow) ShowEffect(); }
