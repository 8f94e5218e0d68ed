// A lock with two conditions: the render worker's whole hand-off state is guarded by it.
// On Windows it is a slim reader/writer lock with two condition variables. They own no
// handle and need no destruction, so the module's static copy may be left behind in any
// state: at unload (which can run on the worker's own thread, inside its last FreeLibrary)
// and at process exit (when the worker has been killed, possibly holding the lock), nothing
// of it is touched again. Elsewhere it is the standard mutex and condition variables, which
// the sanitizers and the thread checker understand.
#pragma once

class WorkerSync {
public:
    enum Condition { kJobPosted, kJobDone };

    WorkerSync();
    ~WorkerSync();
    WorkerSync(const WorkerSync&) = delete;
    WorkerSync& operator=(const WorkerSync&) = delete;

    void Lock();
    void Unlock();
    // Waits with the lock held (released while waiting); may return early, so callers test
    // their state again. False when the time ran out.
    bool Wait(Condition c, int milliseconds = -1);
    void Signal(Condition c);

private:
    // The platform's state (WorkerSyncWin32.cpp, WorkerSyncNative.cpp): on Windows the lock
    // and the two conditions themselves, each one pointer wide and all zero when new;
    // elsewhere the first slot points to the standard ones.
    void* state_[3] = {};
};

// Holds the lock for one scope.
class WorkerSyncHold {
public:
    explicit WorkerSyncHold(WorkerSync& sync) : sync_(sync) { sync_.Lock(); }
    ~WorkerSyncHold() { sync_.Unlock(); }
    WorkerSyncHold(const WorkerSyncHold&) = delete;
    WorkerSyncHold& operator=(const WorkerSyncHold&) = delete;

private:
    WorkerSync& sync_;
};
