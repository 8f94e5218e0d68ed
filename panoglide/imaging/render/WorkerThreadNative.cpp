// The render worker's thread where no module can be unloaded under it: a standard thread,
// joined before the next one starts and when its worker is destroyed.
#include "RenderWorker.h"

const bool WorkerThread::kLeavesByItself = false;

bool WorkerThread::Start(RenderWorker& worker) {
    // An earlier thread has left Serve, released the lock for the last time and is ending:
    // joining it here, with the lock held, cannot wait on this caller.
    Join();
    try {
        thread_ = std::thread([&worker] { worker.Serve(); });
    } catch (...) {
        return false;
    }
    return true;
}

void WorkerThread::Join() {
    if (thread_.joinable()) thread_.join();
}

bool StartWorkerThread(RenderWorker& worker, WorkerThread& thread) { return thread.Start(worker); }
