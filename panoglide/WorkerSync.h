// A lock with two conditions: the render worker's whole hand-off state is guarded by it.
// On Windows it is a slim reader/writer lock with two condition variables. They own no
// handle and need no destruction, so the module's static copy may be left behind in any
// state: at unload (which can run on the worker's own thread, inside its last FreeLibrary)
// and at process exit (when the worker has been killed, possibly holding the lock), nothing
// of it is touched again. Elsewhere it is the standard mutex and condition variables, which
// the sanitizers and the thread checker understand.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <chrono>
#include <condition_variable>
#include <mutex>
#endif

class WorkerSync {
public:
    enum Condition { kJobPosted, kJobDone };

    WorkerSync() = default;
    WorkerSync(const WorkerSync&) = delete;
    WorkerSync& operator=(const WorkerSync&) = delete;

#ifdef _WIN32
    void Lock() { AcquireSRWLockExclusive(&lock_); }
    void Unlock() { ReleaseSRWLockExclusive(&lock_); }
    // Waits with the lock held (released while waiting); may return early, so callers test
    // their state again. False when the time ran out.
    bool Wait(Condition c, int milliseconds = -1) {
        const DWORD timeout = milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds);
        return SleepConditionVariableSRW(&conditions_[c], &lock_, timeout, 0) != FALSE;
    }
    void Signal(Condition c) { WakeConditionVariable(&conditions_[c]); }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE conditions_[2] = {CONDITION_VARIABLE_INIT, CONDITION_VARIABLE_INIT};
#else
    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }
    bool Wait(Condition c, int milliseconds = -1) {
        std::unique_lock<std::mutex> held(mutex_, std::adopt_lock);
        bool signalled = true;
        if (milliseconds < 0) {
            conditions_[c].wait(held);
        } else {
            signalled = conditions_[c].wait_for(held, std::chrono::milliseconds(milliseconds)) ==
                        std::cv_status::no_timeout;
        }
        held.release();
        return signalled;
    }
    void Signal(Condition c) { conditions_[c].notify_one(); }

private:
    std::mutex mutex_;
    std::condition_variable conditions_[2];
#endif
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
