// One long-lived helper thread for the two-thread render. Starting and joining a thread
// for every frame costs milliseconds under some systems, as much as the half frame it
// saves, so the thread is started on the first two-thread render, takes one job at a time
// through a small hand-off, and leaves by itself after an idle time with no job.
//
// Only one caller at a time has the worker: a caller that finds it busy with another
// caller's job (two effect instances rendering on two host threads) is refused at once and
// does the work itself; so is a caller for whom no thread can be started.
#pragma once

#include "WorkerSync.h"
#include "WorkerThread.h"

// How long the worker waits for the next job before it leaves: long enough to stay alive
// between the frames of playback or a host render, short enough that an unloaded module
// is not kept mapped for long by the worker's reference.
constexpr int kRenderWorkerIdleMilliseconds = 1500;

class RenderWorker {
public:
    using Job = void (*)(void* context);
    using ThreadStart = bool (*)(RenderWorker& worker, WorkerThread& thread);

    explicit RenderWorker(int idleMilliseconds, ThreadStart start = StartWorkerThread);
    // Where threads are joined: tells an idle worker to leave and waits for it. On Windows
    // nothing: see WorkerThread.
    ~RenderWorker();
    RenderWorker(const RenderWorker&) = delete;
    RenderWorker& operator=(const RenderWorker&) = delete;

    // Hands job(context) to the worker thread, starting one when none is serving. False
    // when the worker is busy with another caller's job or no thread can be started: the
    // caller then runs the job itself. After true, the caller must call WaitDone.
    bool Post(Job job, void* context);
    // Waits until the posted job has run; then the worker takes the next caller's job.
    void WaitDone();

    // The worker thread's body: runs posted jobs until none came for the idle time (or the
    // worker is being destroyed), then returns with the lock released and the worker no
    // longer counted as serving.
    void Serve();

    // For tests: whether a thread is serving, and how many were started.
    bool Serving();
    int ThreadsStarted();

private:
    WorkerSync sync_;
    const int idleMilliseconds_;
    const ThreadStart start_;
    Job job_ = nullptr;
    void* context_ = nullptr;
    bool owned_ = false;     // a caller has posted and not yet seen its job done
    bool pending_ = false;   // the job is waiting for the thread
    bool done_ = false;      // the job has run
    bool serving_ = false;   // a thread runs Serve and will see the next job
    bool stopping_ = false;  // the destructor asks the thread to leave
    int started_ = 0;
    // Last, so that it goes first on destruction, after the destructor has stopped the thread.
    WorkerThread thread_;
};

// One job on the worker for the length of a scope: the destructor waits for it, so the
// job's data, on the caller's stack, outlives its use on every way out.
class WorkerJob {
public:
    WorkerJob(RenderWorker& worker, RenderWorker::Job job, void* context)
        : worker_(worker), posted_(worker.Post(job, context)) {}
    ~WorkerJob() {
        if (posted_) worker_.WaitDone();
    }
    WorkerJob(const WorkerJob&) = delete;
    WorkerJob& operator=(const WorkerJob&) = delete;
    // False when the caller must run the job itself.
    bool Posted() const { return posted_; }

private:
    RenderWorker& worker_;
    const bool posted_;
};

// The process's (the module's) one worker, used by RenderTransformed.
RenderWorker& TheRenderWorker();
