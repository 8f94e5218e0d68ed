// The DirectShow filter graph behind kind 2: AVI and MPEG files through a graph whose sample
// grabber keeps a copy of each RGB24 frame that passes through it. Every call runs on the
// reader's graph thread (MediaGraphReader), which has COM started.
//
// AVI files are read forward in stream mode: the graph runs without a reference clock, as
// fast as its decoder goes, and the grabber's callback hands over consecutive samples one
// at a time; only a jump or a loop back seeks. Seek mode is the fallback (and the reading of
// AVI files where the graph cannot run so): seek to the frame, pause until the one-shot
// grabber has a sample. MPEG files are read in step mode with the graph paused: the next
// frame is one step away, any other frame a seek and a step.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <vector>

#include "ComPtr.h"
#include "ClipFrame.h"

// The sample grabber's interfaces, as documented for qedit.
#include <qedit.h>

namespace keyloom {

// Told by the grabber of every sample that passes it; keeps a copy of the first one after
// it was armed. The grabber's own buffer holds the latest sample, which a paused graph may
// already have replaced with the next frame by the time the reader looks.
//
// While streaming, the graph's thread waits in the callback with each sample until the
// reader asks for it (or the stream is stopped): the decoder works one frame ahead of the
// reader and no frame is passed over. Samples are counted from the position the stream
// started at; preroll samples and those before that position are not frames of it.
class SampleArrival final : public ISampleGrabberCB {
public:
    SampleArrival();
    ~SampleArrival();
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&refs_); }
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP SampleCB(double, IMediaSample*) override;
    STDMETHODIMP BufferCB(double, BYTE*, long) override { return S_OK; }

    void Arm();
    void Disarm() { InterlockedExchange(&armed_, 0); }
    // True when a sample came within `ms` milliseconds of arming; its bytes are then in
    // `sample` (valid until the next Arm).
    bool Wait(DWORD ms) const;
    const std::vector<uint8_t>& sample() const { return sample_; }

    // Streaming: samples from now on are frames `first`, first + 1, ...
    void StartStream(int first);
    // Lets a waiting callback go and makes later ones pass their samples by, until the next
    // StartStream; before the graph is stopped, or stopping would wait for the callback.
    void StopStream();
    // Asks for the next frame of the stream and waits at most `ms` for it; its bytes are then
    // in sample() and its number in streamed() (until the next call).
    bool Next(DWORD ms);
    int streamed() const { return streamed_; }

private:
    volatile LONG refs_ = 1;
    volatile LONG armed_ = 0;
    HANDLE event_;
    std::vector<uint8_t> sample_;
    volatile LONG streaming_ = 0;
    volatile LONG counted_ = 0;  // the frame number of the stream's next sample
    int streamed_ = -1;
    HANDLE want_;     // the reader asks for the next sample
    HANDLE ready_;    // the callback has copied it
    HANDLE release_;  // the stream is stopping: no callback waits
};

class MediaGraph {
public:
    enum class Mode { Seek, Step, Stream };

    // `readForward` false reads AVI files in seek mode.
    explicit MediaGraph(bool readForward = true) : readForward_(readForward) {}
    ~MediaGraph() { Close(); }
    MediaGraph(const MediaGraph&) = delete;
    MediaGraph& operator=(const MediaGraph&) = delete;

    HRESULT Open(const wchar_t* path);
    void Close();
    bool DecodeFrame(int n, ClipFrame& out);

    int width() const { return width_; }
    int height() const { return height_; }
    int count() const { return count_; }
    Mode mode() const { return mode_; }
    bool isAvi() const { return isAvi_; }
    int seekCount() const { return seeks_; }
    bool usedFileSourceForMpeg() const { return fileSourceForMpeg_; }
    // Whether a frame did not come within its bounded wait, the first one while opening
    // included: the graph is then stuck, and stopping it would hang too.
    bool stalled() const { return stalled_; }

    // Longest wait for the graph to deliver one frame in seek mode.
    static constexpr DWORD kSeekWaitMs = 3000;
    // Longest wait for the first frame, when the graph is paused while it opens and for the
    // first frame asked for: a sound clip's comes within a fraction of that, even on a busy
    // machine, and a graph that has not delivered one yet may never deliver any.
    static constexpr DWORD kFirstFrameWaitMs = 2000;

private:
    // Open's steps, each ending with the first call that fails: the graph and the grabber;
    // the source filter with the file; only RGB24 video connected to the grabber; the frame
    // size and duration; the renderer behind it and the grabber's callback; the frame count;
    // the paused graph and the mode its frames are read in.
    HRESULT Build(const wchar_t* path);
    HRESULT CreateGraph(ComPtr<IBaseFilter>& grabberFilter);
    HRESULT AddSource(const wchar_t* path);
    HRESULT ConnectGrabber(IBaseFilter* grabberFilter);
    HRESULT ReadFrameFormat();
    HRESULT RenderBehindGrabber(IBaseFilter* grabberFilter);
    HRESULT CountFrames();
    HRESULT StartPaused();
    bool SeekTo(int n);
    bool StepOne();
    bool DecodeBySeeking(int n, ClipFrame& out);
    bool DecodeStreamed(int n, ClipFrame& out);
    bool StartStream(int n);
    bool Grab(ClipFrame& out);
    bool CopySample(const uint8_t* bytes, size_t size, ClipFrame& out) const;

    ComPtr<IGraphBuilder> graph_;
    ComPtr<ISampleGrabber> grabber_;
    ComPtr<SampleArrival> arrival_;
    ComPtr<IBaseFilter> source_;
    int width_ = 0;
    int height_ = 0;
    int count_ = 0;
    LONGLONG frameDuration_ = 0;  // 100-nanosecond units
    bool isAvi_ = false;
    bool bottomUp_ = true;
    Mode mode_ = Mode::Seek;
    int seeks_ = 0;
    bool fileSourceForMpeg_ = false;
    bool stalled_ = false;
    bool delivered_ = false;  // whether a frame was asked for and came
    bool readForward_ = true;
    bool running_ = false;  // stream mode: the graph runs, its next sample is frame next_
    int next_ = 0;
    ClipFrame last_;  // stream mode: the latest frame, for a hold on it
    int lastFrame_ = -1;
};

// Whether a path names an AVI file for the graph reader: its last three characters are
// "avi" in any case.
bool EndsWithAvi(const wchar_t* path);

}  // namespace keyloom
