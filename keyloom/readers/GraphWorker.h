// One thread that makes a media graph's calls in turn, each waited for a bounded time.
//
// The system's media graph can hang inside a call (building, pausing, seeking) on a file
// its parsers misread, and a hung call on the host's thread would hang the host's render.
// Here the caller waits for each job only so long; a job that does not finish in time
// abandons the worker: it is never given another job nor waited for again, and the thread
// with the graph it holds is left to finish or hang on its own. Stopping or releasing a
// graph that hangs would hang too, so the leak is deliberate. The thread holds a reference
// to this module so that its code stays loaded while it runs.
#pragma once

#include <windows.h>

#include <functional>

namespace keyloom {

class GraphWorker {
public:
    GraphWorker() = default;
    ~GraphWorker();
    GraphWorker(const GraphWorker&) = delete;
    GraphWorker& operator=(const GraphWorker&) = delete;

    // Runs `job` on the worker thread (started on the first job, with COM in the
    // multithreaded apartment) and waits at most `ms` milliseconds. False when the job did
    // not finish in time (the worker is then abandoned) or the worker could not start; a
    // job's exceptions do not leave it.
    bool Run(std::function<void()> job, DWORD ms);
    // Gives the worker up as a time-out does: for a graph that stopped answering inside a
    // job that did return (a frame that never came), whose teardown would hang as well.
    void Abandon();
    bool abandoned() const { return abandoned_; }

private:
    struct Shared;
    static DWORD WINAPI Main(void* shared);
    bool Start();

    Shared* shared_ = nullptr;
    HANDLE thread_ = nullptr;
    bool abandoned_ = false;
};

}  // namespace keyloom
