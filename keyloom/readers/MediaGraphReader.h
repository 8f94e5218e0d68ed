// Kind 2: AVI and MPEG files through a DirectShow filter graph (MediaGraph), built and driven
// on a graph thread of its own so that no graph call can hold the host's render for longer
// than a bounded wait. A file that fails the movie file check never reaches the graph; a
// graph that does not answer in time makes the source fail for good: every later frame is
// missing at once, never waited for again.
#pragma once

#include <memory>

#include "GraphWorker.h"
#include "MediaGraph.h"
#include "MovieFileBytes.h"
#include "MovieSource.h"

namespace keyloom {

class MediaGraphReader final : public MovieSource {
public:
    using Mode = MediaGraph::Mode;

    // The check a file must pass before a graph is built for it: the movie file check;
    // tests replace it to drive the graph with a file the check refuses.
    using FileCheck = const char* (*)(const wchar_t* path, bool avi);
    // `readForward` false reads AVI files in seek mode, one seek per frame.
    explicit MediaGraphReader(FileCheck check = &CheckMovieFileAt, bool readForward = true)
        : check_(check), readForward_(readForward) {}
    ~MediaGraphReader() override { Close(); }

    long Open(const wchar_t* path) override;
    void Close() override;
    overlay::BitmapPtr GetFrame(int n) override;
    bool DecodeFrame(int n, ClipFrame& out) override;

    Mode mode() const { return mode_; }
    bool isAvi() const { return isAvi_; }
    // How often the reader has sought since it opened; stepping to the next frame does not.
    int seekCount() const { return seeks_; }
    // Whether the host's MPEG source filter was missing and the system's file source with
    // intelligent connect took its place.
    bool usedFileSourceForMpeg() const { return fileSourceForMpeg_; }
    // Whether the graph stopped answering in time, or a frame did not come within its
    // bounded wait; the source then gives no frames.
    bool timedOut() const { return stalled_ || (worker_ && worker_->abandoned()); }

    // Longest wait for the graph to deliver one frame in seek mode.
    static constexpr DWORD kSeekWaitMs = MediaGraph::kSeekWaitMs;
    // Longest waits for the graph thread: building the graph up to its first paused frame
    // (the first use of the system's splitters and decoders in a process loads them; a
    // sound clip's graph opens within a few tenths of a second), the first frame asked for
    // and any later one (a seek and a step, each bounded inside), and closing. Each bound
    // runs out at most once: a graph that let one pass is given up.
    static constexpr DWORD kOpenWaitMs = 4000;
    static constexpr DWORD kFirstFrameWaitMs = MediaGraph::kFirstFrameWaitMs + 1500;
    static constexpr DWORD kFrameWaitMs = kSeekWaitMs + 3000;
    static constexpr DWORD kCloseWaitMs = 2000;

private:
    // Called when the graph did not answer in time: the graph is left to its thread, which
    // is never given another job nor waited for.
    void Abandon();

    FileCheck check_;
    bool readForward_;
    std::unique_ptr<GraphWorker> worker_;
    std::shared_ptr<MediaGraph> graph_;
    Mode mode_ = Mode::Seek;
    bool isAvi_ = false;
    int seeks_ = 0;
    bool fileSourceForMpeg_ = false;
    bool stalled_ = false;
    bool delivered_ = false;  // whether a frame came
};

}  // namespace keyloom
