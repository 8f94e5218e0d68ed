// <string> before the DirectShow headers, whose strsafe.h renames the C library's printf family.
#include <new>
#include <string>

#include "MediaGraphReader.h"

#include "MovieFileBytes.h"

namespace keyloom {

long MediaGraphReader::Open(const wchar_t* path) {
    Close();
    isAvi_ = EndsWithAvi(path);
    // The system's splitters and decoders take a file's sizes and counts on trust, and
    // fault, fail assertions or hang on damaged ones: only a sound file reaches them.
    if (!path || check_(path, isAvi_)) return VFW_E_INVALID_FILE_FORMAT;
    try {
        worker_.reset(new GraphWorker);
        graph_ = std::make_shared<MediaGraph>(readForward_);
        auto graph = graph_;
        auto result = std::make_shared<HRESULT>(E_FAIL);
        const std::wstring file(path);
        if (!worker_->Run([graph, result, file] { *result = graph->Open(file.c_str()); }, kOpenWaitMs)) {
            Abandon();
            return kSourceTimedOut;
        }
        if (FAILED(*result)) {
            // Stuck before its first frame: torn down, it would hang; opened again, it
            // would make the next render wait as long.
            if (!graph_->stalled()) return *result;
            Abandon();
            return kSourceTimedOut;
        }
        width_ = graph_->width();
        height_ = graph_->height();
        count_ = graph_->count();
        mode_ = graph_->mode();
        seeks_ = graph_->seekCount();
        fileSourceForMpeg_ = graph_->usedFileSourceForMpeg();
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

void MediaGraphReader::Abandon() {
    // Released here, the graph would be stopped and torn down on this thread, inside the
    // calls that just hung: it is leaked on purpose, with the thread that holds it.
    if (graph_) new (std::nothrow) std::shared_ptr<MediaGraph>(std::move(graph_));
    graph_.reset();
    if (worker_) worker_->Abandon();
}

void MediaGraphReader::Close() {
    if (graph_ && worker_ && !worker_->abandoned()) {
        // Stopped and released on its own thread; the job holds the only reference, or
        // this thread would release it last and stop the graph here, unbounded.
        try {
            worker_->Run([graph = std::move(graph_)]() mutable { graph.reset(); }, kCloseWaitMs);
        } catch (...) {
            // without memory for the job the graph goes with this reference
        }
    }
    graph_.reset();
    worker_.reset();
    width_ = height_ = count_ = 0;
    mode_ = Mode::Seek;
    stalled_ = false;
    delivered_ = false;
}

bool MediaGraphReader::DecodeFrame(int n, ClipFrame& out) {
    if (!graph_ || timedOut() || n < 0 || n >= count_) return false;
    try {
        auto graph = graph_;
        auto frame = std::make_shared<ClipFrame>();
        auto ok = std::make_shared<bool>(false);
        if (!worker_->Run([graph, frame, ok, n] { *ok = graph->DecodeFrame(n, *frame); },
                          delivered_ ? kFrameWaitMs : kFirstFrameWaitMs)) {
            Abandon();
            return false;
        }
        seeks_ = graph_->seekCount();
        mode_ = graph_->mode();  // reading forward may have fallen back to seeking
        // A graph that let one frame's wait run out is not waited for again: every later
        // frame would cost the same wait inside the host's render, and stopping it at the
        // end could hang.
        if (graph_->stalled()) {
            stalled_ = true;
            Abandon();
            return false;
        }
        if (!*ok) return false;
        delivered_ = true;
        out = std::move(*frame);
        return true;
    } catch (...) {
        return false;
    }
}

overlay::BitmapPtr MediaGraphReader::GetFrame(int n) {
    ClipFrame frame;
    if (!DecodeFrame(n, frame)) return nullptr;
    // Frames of the MPEG path come out at twice their size.
    return BitmapOf(frame, isAvi_ ? 1 : 2);
}

}  // namespace keyloom
