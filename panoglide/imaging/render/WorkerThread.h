// The platform's half of the render worker: starting its thread and, where that is safe,
// waiting for it to end.
#pragma once

#include <thread>

class RenderWorker;

class WorkerThread {
public:
    // A Windows worker holds its own reference on the module and leaves by itself after its
    // idle time (FreeLibraryAndExitThread); nobody ever waits for it, least of all the
    // module's unload, which runs under the loader lock and may run on the worker itself.
    // Elsewhere the thread is joined: before the next one starts, and when its worker is
    // destroyed at static destruction (threads are still running then).
    static const bool kLeavesByItself;

    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts a thread that runs worker.Serve() and ends when it returns; false when no
    // thread can be had. Called with the worker's lock held, and only while no thread of
    // this worker is serving (an earlier one may still be on its way out).
    bool Start(RenderWorker& worker);
    // Waits for the thread last started, which has left Serve or been told to; nothing on
    // Windows.
    void Join();

private:
    // The joined thread; unused on Windows.
    std::thread thread_;
};

// The default way a RenderWorker starts its thread.
bool StartWorkerThread(RenderWorker& worker, WorkerThread& thread);
