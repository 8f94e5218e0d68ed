#include "MediaGraph.h"

#include <cwchar>
#include <new>
#include <vector>

#include "RTFx.h"

namespace keyloom {

namespace {

// The sample grabber and null renderer classes of qedit.
const CLSID kSampleGrabber = {0xC1F400A0, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};
const IID kISampleGrabber = {0x6B652FFF, 0x11FE, 0x4FCE, {0x92, 0xAD, 0x02, 0x66, 0xB5, 0xD7, 0xC7, 0x8F}};
const IID kISampleGrabberCB = {0x0579154A, 0x2B53, 0x4994, {0xB0, 0xD0, 0xE7, 0x73, 0x14, 0x8E, 0xFF, 0x85}};
const CLSID kNullRenderer = {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};

constexpr long kEventStepComplete = 0x24;
constexpr long kEventComplete = 1;
constexpr DWORD kStepWaitMs = 100;
constexpr int kStepWaits = 20;

void FreeMediaType(AM_MEDIA_TYPE& mt) {
    if (mt.cbFormat && mt.pbFormat) CoTaskMemFree(mt.pbFormat);
    mt.cbFormat = 0;
    mt.pbFormat = nullptr;
    if (mt.pUnk) mt.pUnk->Release();
    mt.pUnk = nullptr;
}

// The filter's first pin of the direction.
HRESULT FirstPin(IBaseFilter* filter, PIN_DIRECTION direction, ComPtr<IPin>& pin) {
    ComPtr<IEnumPins> pins;
    HRESULT hr = filter->EnumPins(pins.out());
    if (FAILED(hr)) return hr;
    ComPtr<IPin> candidate;
    while (pins->Next(1, candidate.out(), nullptr) == S_OK) {
        PIN_DIRECTION d;
        if (SUCCEEDED(candidate->QueryDirection(&d)) && d == direction) {
            pin = std::move(candidate);
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

}  // namespace

bool EndsWithAvi(const wchar_t* path) {
    const size_t n = path ? wcslen(path) : 0;
    if (n < 3) return false;
    const wchar_t* tail = path + n - 3;
    return (tail[0] | 0x20) == L'a' && (tail[1] | 0x20) == L'v' && (tail[2] | 0x20) == L'i';
}

SampleArrival::SampleArrival()
    : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      want_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      ready_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      release_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}

SampleArrival::~SampleArrival() {
    for (HANDLE h : {event_, want_, ready_, release_})
        if (h) CloseHandle(h);
}

STDMETHODIMP SampleArrival::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, kISampleGrabberCB)) {
        *out = static_cast<ISampleGrabberCB*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) SampleArrival::Release() {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return left;
}

STDMETHODIMP SampleArrival::SampleCB(double, IMediaSample* sample) {
    if (!sample) return S_OK;
    if (!InterlockedExchange(&armed_, 0)) {
        if (!InterlockedCompareExchange(&streaming_, 0, 0) || sample->IsPreroll() == S_OK) return S_OK;
        REFERENCE_TIME start = 0, end = 0;
        if (SUCCEEDED(sample->GetTime(&start, &end)) && start < 0) return S_OK;  // before the stream's start
        // The stream's release comes first when both are set.
        const HANDLE waits[2] = {release_, want_};
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return S_OK;
    }
    BYTE* bytes = nullptr;
    const long size = sample->GetActualDataLength();
    try {
        if (size > 0 && SUCCEEDED(sample->GetPointer(&bytes)) && bytes)
            sample_.assign(bytes, bytes + size);
        else
            sample_.clear();
    } catch (...) {
        sample_.clear();  // no exception leaves a callback of the graph's thread
    }
    if (InterlockedCompareExchange(&streaming_, 0, 0)) {
        streamed_ = InterlockedExchangeAdd(&counted_, 1);
        SetEvent(ready_);
        return S_OK;
    }
    if (event_) SetEvent(event_);
    return S_OK;
}

void SampleArrival::StartStream(int first) {
    ResetEvent(want_);
    ResetEvent(ready_);
    InterlockedExchange(&counted_, first);
    streamed_ = -1;
    ResetEvent(release_);
    InterlockedExchange(&streaming_, 1);
}

void SampleArrival::StopStream() {
    InterlockedExchange(&streaming_, 0);
    if (release_) SetEvent(release_);
}

bool SampleArrival::Next(DWORD ms) {
    if (!want_ || !ready_ || !release_) return false;
    ResetEvent(ready_);
    SetEvent(want_);
    return WaitForSingleObject(ready_, ms) == WAIT_OBJECT_0;
}

void SampleArrival::Arm() {
    if (event_) ResetEvent(event_);
    sample_.clear();
    InterlockedExchange(&armed_, 1);
}

bool SampleArrival::Wait(DWORD ms) const { return event_ && WaitForSingleObject(event_, ms) == WAIT_OBJECT_0; }

HRESULT MediaGraph::Open(const wchar_t* path) {
    Close();
    return Build(path);
}

HRESULT MediaGraph::AddSource(const wchar_t* path) {
    HRESULT hr;
    if (isAvi_) {
        hr = CoCreateInstance(RTFx::CLSID_AsyncFileSource, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              source_.out_void());
        if (FAILED(hr)) return hr;
        hr = graph_->AddFilter(source_.get(), L"File Source");
    } else {
        hr = CoCreateInstance(RTFx::CLSID_HostMpegSource, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              source_.out_void());
        if (SUCCEEDED(hr)) {
            hr = graph_->AddFilter(source_.get(), L"Pinnacle MPEGStreamEdit");
        } else {
            // Outside the host its MPEG filter does not exist: the system's file source
            // reads the file and intelligent connect finds a splitter and decoder for it.
            fileSourceForMpeg_ = true;
            hr = CoCreateInstance(RTFx::CLSID_AsyncFileSource, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                  source_.out_void());
            if (FAILED(hr)) return hr;
            hr = graph_->AddFilter(source_.get(), L"File Source");
        }
    }
    if (FAILED(hr)) return hr;
    ComPtr<IFileSourceFilter> file;
    hr = source_.As(IID_IFileSourceFilter, file);
    if (FAILED(hr)) return hr;
    return file->Load(path, nullptr);
}

HRESULT MediaGraph::Build(const wchar_t* path) {
    isAvi_ = EndsWithAvi(path);
    ComPtr<IBaseFilter> grabberFilter;
    HRESULT hr = CreateGraph(grabberFilter);
    // The source filter with the file loaded, and the grabber beside it.
    if (SUCCEEDED(hr)) hr = AddSource(path);
    if (SUCCEEDED(hr)) hr = graph_->AddFilter(grabberFilter.get(), L"Sample Grabber");
    if (SUCCEEDED(hr)) hr = ConnectGrabber(grabberFilter.get());
    if (SUCCEEDED(hr)) hr = ReadFrameFormat();
    if (SUCCEEDED(hr)) hr = RenderBehindGrabber(grabberFilter.get());
    if (SUCCEEDED(hr)) hr = CountFrames();
    if (SUCCEEDED(hr)) hr = StartPaused();
    return hr;
}

HRESULT MediaGraph::CreateGraph(ComPtr<IBaseFilter>& grabberFilter) {
    HRESULT hr =
        CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, graph_.out_void());
    if (FAILED(hr)) return hr;
    hr = CoCreateInstance(kSampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, grabberFilter.out_void());
    if (FAILED(hr)) return hr;
    return grabberFilter.As(kISampleGrabber, grabber_);
}

HRESULT MediaGraph::ConnectGrabber(IBaseFilter* grabberFilter) {
    // Only uncompressed 24-bit video reaches the grabber.
    AM_MEDIA_TYPE wanted{};
    wanted.majortype = MEDIATYPE_Video;
    wanted.subtype = MEDIASUBTYPE_RGB24;
    HRESULT hr = grabber_->SetMediaType(&wanted);
    if (FAILED(hr)) return hr;

    // Source to grabber, with whatever splitter and decoder it takes.
    ComPtr<IPin> sourceOut, grabberIn;
    hr = FirstPin(source_.get(), PINDIR_OUTPUT, sourceOut);
    if (FAILED(hr)) return hr;
    hr = FirstPin(grabberFilter, PINDIR_INPUT, grabberIn);
    if (FAILED(hr)) return hr;
    return graph_->Connect(sourceOut.get(), grabberIn.get());
}

HRESULT MediaGraph::ReadFrameFormat() {
    // Frame size and duration from the type the grabber accepted.
    AM_MEDIA_TYPE connected{};
    const HRESULT hr = grabber_->GetConnectedMediaType(&connected);
    if (FAILED(hr)) return hr;
    bool usable =
        connected.formattype == FORMAT_VideoInfo && connected.pbFormat && connected.cbFormat >= sizeof(VIDEOINFOHEADER);
    if (usable) {
        const auto* vih = reinterpret_cast<const VIDEOINFOHEADER*>(connected.pbFormat);
        width_ = vih->bmiHeader.biWidth;
        height_ = vih->bmiHeader.biHeight < 0 ? -vih->bmiHeader.biHeight : vih->bmiHeader.biHeight;
        bottomUp_ = vih->bmiHeader.biHeight > 0;
        frameDuration_ = vih->AvgTimePerFrame;
    }
    FreeMediaType(connected);
    // Without a frame size and a frame duration no frame can be found or copied.
    if (!usable || width_ <= 0 || height_ <= 0 || width_ > kMaxFrameSide || height_ > kMaxFrameSide ||
        frameDuration_ <= 0)
        return VFW_E_INVALIDMEDIATYPE;
    return S_OK;
}

HRESULT MediaGraph::RenderBehindGrabber(IBaseFilter* grabberFilter) {
    // The rest of the graph behind the grabber, which keeps a copy of each sample. A null
    // renderer waits in the graph, so rendering ends there: the frames are only ever read
    // from the grabber, and a video renderer needs a display (without one, the system's
    // renderer fails and the graph's fallback faults).
    ComPtr<IBaseFilter> renderer;
    HRESULT hr = CoCreateInstance(kNullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, renderer.out_void());
    if (FAILED(hr)) return hr;
    hr = graph_->AddFilter(renderer.get(), L"Null Renderer");
    if (FAILED(hr)) return hr;
    ComPtr<IPin> grabberOut;
    hr = FirstPin(grabberFilter, PINDIR_OUTPUT, grabberOut);
    if (FAILED(hr)) return hr;
    hr = graph_->Render(grabberOut.get());
    if (FAILED(hr)) return hr;
    hr = grabber_->SetBufferSamples(TRUE);
    if (FAILED(hr)) return hr;
    arrival_ = ComPtr<SampleArrival>::Adopt(new (std::nothrow) SampleArrival());
    if (!arrival_) return E_OUTOFMEMORY;
    hr = grabber_->SetCallback(arrival_.get(), 0);
    if (FAILED(hr)) return hr;
    // Should rendering still have found a video window, it never shows.
    ComPtr<IVideoWindow> window;
    if (SUCCEEDED(graph_.As(IID_IVideoWindow, window))) window->put_AutoShow(OAFALSE);
    return S_OK;
}

HRESULT MediaGraph::CountFrames() {
    ComPtr<IMediaSeeking> seeking;
    HRESULT hr = graph_.As(IID_IMediaSeeking, seeking);
    if (FAILED(hr)) return hr;
    if (isAvi_) {
        hr = seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
        if (FAILED(hr)) return hr;
    }
    LONGLONG duration = 0;
    hr = seeking->GetDuration(&duration);
    if (FAILED(hr)) return hr;
    const LONGLONG count = duration / frameDuration_;
    count_ = count < 0 ? 0 : count > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(count);
    return S_OK;
}

HRESULT MediaGraph::StartPaused() {
    // An AVI file read forward runs the graph without a reference clock: as fast as the
    // callback takes the samples, never waiting for their presentation times.
    bool streams = false;
    if (isAvi_ && readForward_) {
        ComPtr<IMediaFilter> timing;
        streams = SUCCEEDED(graph_.As(IID_IMediaFilter, timing)) && SUCCEEDED(timing->SetSyncSource(nullptr));
    }
    // Every mode starts from a paused graph.
    ComPtr<IMediaControl> control;
    HRESULT hr = graph_.As(IID_IMediaControl, control);
    if (FAILED(hr)) return hr;
    hr = control->Pause();
    if (FAILED(hr)) return hr;
    // Let the first frame settle in the renderer before frames are asked for. A graph
    // still paused half-way has no frame to give: its parser or decoder is stuck on the file.
    OAFilterState state;
    if (control->GetState(kFirstFrameWaitMs, &state) != S_OK) {
        stalled_ = true;
        return VFW_E_TIMEOUT;
    }
    mode_ = streams ? Mode::Stream : Mode::Seek;
    if (isAvi_) return S_OK;
    ComPtr<IVideoFrameStep> step;
    // A graph that cannot step frames is read like an AVI file, one seek per frame.
    if (SUCCEEDED(graph_.As(IID_IVideoFrameStep, step)) && step->CanStep(0, nullptr) == S_OK) mode_ = Mode::Step;
    return S_OK;
}

void MediaGraph::Close() {
    if (arrival_) arrival_->StopStream();  // or stopping would wait for the callback
    if (graph_) {
        ComPtr<IMediaControl> control;
        if (SUCCEEDED(graph_.As(IID_IMediaControl, control))) control->Stop();
    }
    if (grabber_) grabber_->SetCallback(nullptr, 0);
    grabber_.Reset();
    arrival_.Reset();
    source_.Reset();
    graph_.Reset();
    mode_ = Mode::Seek;
    stalled_ = false;
    delivered_ = false;
    running_ = false;
    last_ = ClipFrame{};
    lastFrame_ = -1;
}

bool MediaGraph::SeekTo(int n) {
    ComPtr<IMediaSeeking> seeking;
    if (FAILED(graph_.As(IID_IMediaSeeking, seeking))) return false;
    LONGLONG at = static_cast<LONGLONG>(n) * frameDuration_;
    ++seeks_;
    return SUCCEEDED(seeking->SetPositions(&at, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning));
}

bool MediaGraph::StepOne() {
    ComPtr<IVideoFrameStep> step;
    ComPtr<IMediaEvent> events;
    if (FAILED(graph_.As(IID_IVideoFrameStep, step)) || FAILED(graph_.As(IID_IMediaEvent, events))) return false;
    if (FAILED(step->Step(1, nullptr))) return false;
    int timeouts = 0;
    for (;;) {
        long code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        const HRESULT hr = events->GetEvent(&code, &p1, &p2, kStepWaitMs);
        if (hr == E_ABORT) {
            if (++timeouts >= kStepWaits) {
                stalled_ = true;
                return false;
            }
            continue;
        }
        if (FAILED(hr)) return false;
        events->FreeEventParams(code, p1, p2);
        if (code == kEventStepComplete || code == kEventComplete) return true;
    }
}

bool MediaGraph::Grab(ClipFrame& out) {
    long size = 0;
    if (FAILED(grabber_->GetCurrentBuffer(&size, nullptr)) || size <= 0) return false;
    std::vector<uint8_t> sample(static_cast<size_t>(size));
    if (FAILED(grabber_->GetCurrentBuffer(&size, reinterpret_cast<long*>(sample.data())))) return false;
    return CopySample(sample.data(), static_cast<size_t>(size), out);
}

bool MediaGraph::CopySample(const uint8_t* bytes, size_t size, ClipFrame& out) const {
    // A sample shorter than the frame's rows is not read past its end.
    return CopyRows24(bytes, size, width_, height_, bottomUp_, out);
}

bool MediaGraph::StartStream(int n) {
    ComPtr<IMediaControl> control;
    if (FAILED(graph_.As(IID_IMediaControl, control))) return false;
    arrival_->StopStream();
    control->Stop();
    running_ = false;
    if (!SeekTo(n)) return false;
    arrival_->StartStream(n);
    if (FAILED(control->Run())) {
        arrival_->StopStream();
        control->Stop();
        return false;
    }
    running_ = true;
    next_ = n;
    return true;
}

bool MediaGraph::DecodeStreamed(int n, ClipFrame& out) {
    if (n == lastFrame_) {
        out = last_;  // held: the same frame again
        return true;
    }
    if ((!running_ || n != next_) && !StartStream(n)) {
        mode_ = Mode::Seek;  // a graph that cannot run so is read by seeking
        return DecodeBySeeking(n, out);
    }
    // A frame that does not come in time is missing, and the graph stuck, as in seek mode.
    if (!arrival_->Next(delivered_ ? kSeekWaitMs : kFirstFrameWaitMs)) {
        arrival_->StopStream();
        running_ = false;
        stalled_ = true;
        return false;
    }
    if (arrival_->streamed() != n) {
        running_ = false;
        return DecodeBySeeking(n, out);
    }
    next_ = n + 1;
    if (!CopySample(arrival_->sample().data(), arrival_->sample().size(), out)) return false;
    delivered_ = true;
    last_ = out;
    lastFrame_ = n;
    return true;
}

bool MediaGraph::DecodeBySeeking(int n, ClipFrame& out) {
    // Stopped, the graph holds no sample of an earlier position; the seek takes effect
    // and the pause sends the frame at the new position through the grabber first,
    // which keeps it. The wait is bounded, so a graph that never delivers cannot hold
    // the host's render call: a frame that does not come in time is missing.
    ComPtr<IMediaControl> control;
    if (FAILED(graph_.As(IID_IMediaControl, control))) return false;
    arrival_->StopStream();
    control->Stop();
    running_ = false;
    arrival_->Arm();
    if (!SeekTo(n) || FAILED(control->Pause())) {
        arrival_->Disarm();
        return false;
    }
    if (!arrival_->Wait(delivered_ ? kSeekWaitMs : kFirstFrameWaitMs)) {
        arrival_->Disarm();
        stalled_ = true;
        return false;
    }
    if (!CopySample(arrival_->sample().data(), arrival_->sample().size(), out)) return false;
    delivered_ = true;
    return true;
}

bool MediaGraph::DecodeFrame(int n, ClipFrame& out) {
    if (!graph_ || n < 0 || n >= count_) return false;
    if (mode_ == Mode::Stream) return DecodeStreamed(n, out);
    if (mode_ == Mode::Seek) return DecodeBySeeking(n, out);
    ComPtr<IMediaSeeking> seeking;
    if (FAILED(graph_.As(IID_IMediaSeeking, seeking))) return false;
    LONGLONG position = 0;
    if (FAILED(seeking->GetCurrentPosition(&position))) return false;
    const LONGLONG current = position / frameDuration_;
    if (n - current != 1 && !SeekTo(n)) return false;
    // A step that never completes leaves the buffer holding an earlier frame: no frame.
    if (!StepOne() || !Grab(out)) return false;
    delivered_ = true;
    return true;
}

}  // namespace keyloom
