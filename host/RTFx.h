// The host's RTFx plug-in interfaces as the effects use them.
//
// Every interface is an abstract class whose virtual methods sit at fixed vtable positions
// (counted from 0, QueryInterface first). Positions no effect uses are held by unnamed
// placeholder slots so the named methods land where the host puts them. There are no virtual
// destructors: one would add vtable entries and shift every method after it.
#pragma once

#include <windows.h>
#include <cstdint>

#define RTFX_CALL __stdcall

namespace RTFx {

using Code = int32_t;

constexpr Code kOk = 0;
constexpr Code kNoInterface = 0x10;
constexpr Code kNoInputImage = 0x4002;
constexpr Code kCannotDeclare = 0x5000;

// A time, a rate or a length: value, rate numerator, rate denominator.
struct TimeValue {
    int64_t value;
    int64_t numerator;
    int64_t denominator;
};

// Methods that return a TimeValue are declared with the hidden result pointer spelled out:
// the Microsoft ABI passes `this` first and the result address second, while GCC would swap
// the two for an aggregate return. Written this way both compilers agree.

#define RTFX_SLOT(n) \
    virtual Code RTFX_CALL slot##n() { return kNoInterface; }

class IObject {
public:
    virtual Code RTFX_CALL QueryInterface(const GUID& iid, void** out) = 0;  // 0
    virtual int32_t RTFX_CALL AddRef() = 0;                                  // 1
    virtual int32_t RTFX_CALL Release() = 0;                                 // 2
    virtual int32_t RTFX_CALL GetRefCount() = 0;                             // 3
};

class IFormat : public IObject {};

class IImage : public IObject {
public:
    virtual int32_t RTFX_CALL GetWidth() = 0;   // 4
    virtual int32_t RTFX_CALL GetHeight() = 0;  // 5
    RTFX_SLOT(6)
    virtual int32_t RTFX_CALL GetStride() = 0;  // 7
    RTFX_SLOT(8)
    RTFX_SLOT(9)
    virtual uint8_t* RTFX_CALL GetPixels() = 0;  // 10
    RTFX_SLOT(11)
    virtual int32_t RTFX_CALL GetBitsPerPixel() = 0;  // 12
    RTFX_SLOT(13)
    virtual BOOL RTFX_CALL IsBottomUp() = 0;  // 14
    RTFX_SLOT(15)
    RTFX_SLOT(16)
    RTFX_SLOT(17)
    RTFX_SLOT(18)
    RTFX_SLOT(19)
    virtual Code RTFX_CALL GetBitmapInfoHeader(BITMAPINFOHEADER* out) = 0;  // 20
    virtual Code RTFX_CALL GetFormat(const GUID& iid, void** out) = 0;      // 21
    virtual Code RTFX_CALL CopyTo(IImage* target, int32_t mode) = 0;        // 22
};

class IFrame : public IObject {
public:
    // The image stays owned by the frame; the caller does not release it.
    virtual IImage* RTFX_CALL GetImage() = 0;  // 4
};

// The input frames of a render call; the effects use the first one.
struct FrameList {
    IFrame** first;
    IFrame** last;
    IFrame* front() const { return first != last ? *first : nullptr; }
};

class IPosition : public IObject {
public:
    RTFX_SLOT(4)
    RTFX_SLOT(5)
    RTFX_SLOT(6)
    virtual TimeValue* RTFX_CALL GetFrameRate(TimeValue* result) = 0;  // 7
    RTFX_SLOT(8)
    virtual int32_t RTFX_CALL GetFrameNumber() = 0;  // 9
    RTFX_SLOT(10)
    // -1 whole frame, 0 first field, 1 second field, 2 both fields
    virtual int32_t RTFX_CALL GetFieldMode() = 0;  // 11
};

class IBuffer : public IObject {
public:
    RTFX_SLOT(4)
    virtual int32_t RTFX_CALL GetSize() = 0;                              // 5
    virtual void* RTFX_CALL GetData() = 0;                                // 6
    virtual Code RTFX_CALL SetData(int32_t size, const void* bytes) = 0;  // 7 (copies)
};

class IParameter : public IObject {
public:
    RTFX_SLOT(4)
    RTFX_SLOT(5)
    virtual Code RTFX_CALL SetName(const wchar_t* name) = 0;  // 6
    RTFX_SLOT(7)
    virtual Code RTFX_CALL SetFlags(int32_t flags) = 0;  // 8
    RTFX_SLOT(9)
    RTFX_SLOT(10)
    virtual Code RTFX_CALL GetValue(const GUID& iid, void** out) = 0;         // 11
    virtual Code RTFX_CALL GetDefaultValue(const GUID& iid, void** out) = 0;  // 12
};

class IParameterSet : public IObject {
public:
    RTFX_SLOT(4)
    RTFX_SLOT(5)
    RTFX_SLOT(6)
    RTFX_SLOT(7)
    RTFX_SLOT(8)
    RTFX_SLOT(9)
    virtual Code RTFX_CALL GetParameter(int32_t index, const GUID& iid, void** out) = 0;  // 10
    RTFX_SLOT(11)
    RTFX_SLOT(12)
    RTFX_SLOT(13)
    RTFX_SLOT(14)
    RTFX_SLOT(15)
    virtual TimeValue* RTFX_CALL GetDuration(TimeValue* result) = 0;  // 16
};

class IParameterFactory : public IObject {
public:
    RTFX_SLOT(4)
    RTFX_SLOT(5)
    virtual Code RTFX_CALL Create(int32_t kind, const GUID& iid, void** out) = 0;  // 6
};

class IParameterList : public IObject {
public:
    RTFX_SLOT(4)
    RTFX_SLOT(5)
    virtual Code RTFX_CALL Add(IParameter* parameter) = 0;  // 6
};

class IEffectDescriptor : public IObject {
public:
    virtual Code RTFX_CALL SetName(const wchar_t* name) = 0;          // 4
    virtual Code RTFX_CALL SetCategory(const wchar_t* category) = 0;  // 5
    RTFX_SLOT(6)
    virtual Code RTFX_CALL SetVersion(const wchar_t* version) = 0;  // 7
    virtual Code RTFX_CALL SetNumber(double value) = 0;             // 8
    virtual Code RTFX_CALL SetEffectId(const GUID& id) = 0;         // 9
    RTFX_SLOT(10)
    RTFX_SLOT(11)
    virtual Code RTFX_CALL SetPair(int32_t a, int32_t b) = 0;  // 12
};

class IEffectDescriptorEx : public IObject {
public:
    RTFX_SLOT(4)
    virtual Code RTFX_CALL SetTriple(int32_t a, int32_t b, int32_t c) = 0;  // 5
};

class IEffectRegistry : public IObject {
public:
    virtual Code RTFX_CALL RegisterEffect(IEffectDescriptor* descriptor) = 0;  // 4
};

class IServices : public IObject {
public:
    RTFX_SLOT(4)
    RTFX_SLOT(5)
    RTFX_SLOT(6)
    RTFX_SLOT(7)
    RTFX_SLOT(8)
    RTFX_SLOT(9)
    virtual Code RTFX_CALL CreateImage(const GUID& iid, void** out, IImage* image, int32_t first, IFormat* format,
                                       int32_t second, int32_t third) = 0;  // 10
    RTFX_SLOT(11)
    virtual Code RTFX_CALL CreateFormat(const GUID& iid, void** out, int32_t width, int32_t height, int32_t a,
                                        int32_t b, int32_t c, int32_t d, float aspect,
                                        int32_t e) = 0;  // 12
};

class IFormatSink : public IObject {
public:
    RTFX_SLOT(4)
    RTFX_SLOT(5)
    virtual Code RTFX_CALL Accept(const GUID& iid, void* context, IFormat* format, int32_t a,
                                  int32_t b) = 0;  // 6
};

// The effect side.

class IEffect : public IObject {
public:
    virtual Code RTFX_CALL Initialize() = 0;                                                        // 4
    virtual Code RTFX_CALL DefineParameters(IParameterList* list, IParameterFactory* factory) = 0;  // 5
    virtual Code RTFX_CALL ForwardInputFormat(void* context, FrameList* inputs, int32_t a, int32_t b,
                                              IFormatSink* sink) = 0;  // 6
    virtual Code RTFX_CALL Render(IFrame* target, FrameList* inputs, IParameterSet* parameters, IPosition* position,
                                  int32_t unused) = 0;                                         // 7
    virtual Code RTFX_CALL Notify(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) = 0;  // 8
};

class ICustomUICallback : public IObject {
public:
    virtual HWND RTFX_CALL GetParentWindow() = 0;  // 4
    virtual BOOL RTFX_CALL GetSampleImage(int32_t zero, TimeValue time, IImage** out, IFormat* format, int32_t* first,
                                          int32_t* second,
                                          int32_t* third) = 0;  // 5
};

class ICustomUI : public IObject {
public:
    virtual BOOL RTFX_CALL ShowCustomUI(IParameterSet* parameters, IPosition* position, IServices* services,
                                        ICustomUICallback* callback) = 0;  // 4
};

class ICertified : public IObject {
public:
    virtual const char* RTFX_CALL GetCertificate() = 0;  // 4
};

#undef RTFX_SLOT

// Interface identifiers.
constexpr GUID IID_IObject = {0xAC5709C0, 0x2B88, 0x4650, {0x96, 0xD6, 0x67, 0x16, 0x29, 0xFC, 0x52, 0x93}};
constexpr GUID IID_IEffect = {0xD0412A67, 0x8488, 0x491F, {0x82, 0x10, 0xD4, 0x3A, 0x96, 0x92, 0x2C, 0x64}};
constexpr GUID IID_ICustomUI = {0x1EDAEE3B, 0x5DC1, 0x486E, {0xA5, 0x48, 0xDC, 0x91, 0x1E, 0xC1, 0xBB, 0xEA}};
constexpr GUID IID_ICertified = {0xE676EAD0, 0xD3A3, 0x4C92, {0xB8, 0xC1, 0x8A, 0xD3, 0xF8, 0xD3, 0x86, 0xA8}};
constexpr GUID IID_IEffectDescriptorEx = {0xBA0DE517, 0xF4EC, 0x4FD0, {0xA3, 0xCE, 0x55, 0xCE, 0x94, 0x30, 0x59, 0xED}};
constexpr GUID IID_IParameter = {0xF8F2B80B, 0xCF77, 0x43A9, {0xB7, 0x94, 0xD5, 0xBE, 0x34, 0xC4, 0xEA, 0xDA}};
constexpr GUID IID_IBuffer = {0x660E9A22, 0xD730, 0x45C7, {0xAA, 0x6D, 0x0E, 0x69, 0x9A, 0x04, 0x15, 0xA9}};
constexpr GUID IID_IFormat = {0xB86BF9A6, 0x9B63, 0x416A, {0xB9, 0x47, 0x4B, 0x5F, 0x42, 0x18, 0xA3, 0xC7}};
// What a format sink is told it receives.
constexpr GUID IID_AcceptFormat = {0x85935AD3, 0x4D52, 0x4B64, {0xB3, 0xCB, 0x1E, 0x43, 0xBF, 0xF0, 0xB4, 0x11}};
// The sample image the services make from a callback frame.
constexpr GUID IID_SampleImage = {0x6C1FA43A, 0x8FEB, 0x4788, {0xB5, 0xFC, 0x92, 0x0E, 0x18, 0x56, 0x9E, 0x32}};

// Effect identities.
constexpr GUID EffectId_Keyloom = {0x766732BB, 0xB2A9, 0x4BB1, {0xB9, 0x5A, 0x8E, 0x4A, 0x2F, 0x44, 0x35, 0x4D}};
constexpr GUID EffectId_Plateon = {0xC04E9606, 0x3973, 0x4612, {0xA2, 0xC6, 0x27, 0x2F, 0x60, 0x60, 0x53, 0x30}};
constexpr GUID EffectId_Panoglide = {0xBC1E3122, 0x0FFC, 0x4592, {0x93, 0x20, 0xEA, 0x6D, 0xD4, 0x91, 0xA7, 0x07}};

// DirectShow filters the movie reader asks for by class.
constexpr GUID CLSID_AsyncFileSource = {0xE436EBB5, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
constexpr GUID CLSID_HostMpegSource = {0xE1C8089D, 0x3BDD, 0x461A, {0xB6, 0x6A, 0xE9, 0x99, 0x75, 0x89, 0x21, 0x1F}};

inline bool SameGuid(const GUID& a, const GUID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

}  // namespace RTFx

// Module exports, as every effect module defines them.
extern "C" {
RTFx::Code __stdcall registerEffects(RTFx::IEffectRegistry* registry, RTFx::IEffectDescriptor* descriptor);
RTFx::IEffect* __stdcall createEffect(void* argument);
}
