#include "RenderWorker.h"

namespace {

// Static storage: the module's worker lives as long as the module is mapped, which on
// Windows the worker thread's own reference guarantees while it serves.
RenderWorker gRenderWorker(kRenderWorkerIdleMilliseconds);

void RunGuarded(RenderWorker::Job job, void* context) {
    // Nothing may leave a thread's entry; a failed job still counts as done, so the
    // caller never waits forever.
    try {
        job(context);
    } catch (...) {
    }
}

}  // namespace

RenderWorker& TheRenderWorker() { return gRenderWorker; }

RenderWorker::RenderWorker(int idleMilliseconds, ThreadStart start)
    : idleMilliseconds_(idleMilliseconds), start_(start) {}

RenderWorker::~RenderWorker() {
    // At unload or process exit on Windows the thread is gone, is leaving by itself, or has
    // been killed (perhaps holding the lock): neither the lock nor the thread is touched.
    if (WorkerThread::kLeavesByItself) return;
    {
        WorkerSyncHold hold(sync_);
        stopping_ = true;
        sync_.Signal(WorkerSync::kJobPosted);
    }
    thread_.Join();
}

bool RenderWorker::Post(Job job, void* context) {
    WorkerSyncHold hold(sync_);
    if (owned_ || stopping_) return false;
    if (!serving_) {
        // Started under the lock, so there is never more than one thread serving; the new
        // thread waits for the lock and then finds the job below.
        if (!start_(*this, thread_)) return false;
        serving_ = true;
        ++started_;
    }
    owned_ = true;
    job_ = job;
    context_ = context;
    pending_ = true;
    done_ = false;
    sync_.Signal(WorkerSync::kJobPosted);
    return true;
}

void RenderWorker::WaitDone() {
    WorkerSyncHold hold(sync_);
    while (!done_) sync_.Wait(WorkerSync::kJobDone);
    done_ = false;
    owned_ = false;
}

void RenderWorker::Serve() {
    WorkerSyncHold hold(sync_);
    for (;;) {
        while (!pending_) {
            // The decision to leave and the end of serving_ happen under the lock: a
            // caller either posted before (and the job is run) or finds serving_ false
            // after (and starts a new thread). A wait cut short only restarts the idle time.
            if (stopping_ || (!sync_.Wait(WorkerSync::kJobPosted, idleMilliseconds_) && !pending_)) {
                serving_ = false;
                return;
            }
        }
        const Job job = job_;
        void* const context = context_;
        pending_ = false;
        sync_.Unlock();
        RunGuarded(job, context);
        sync_.Lock();
        done_ = true;
        sync_.Signal(WorkerSync::kJobDone);
    }
}

bool RenderWorker::Serving() {
    WorkerSyncHold hold(sync_);
    return serving_;
}

int RenderWorker::ThreadsStarted() {
    WorkerSyncHold hold(sync_);
    return started_;
}
