// The render worker's lock elsewhere: the standard mutex and condition variables, which the
// sanitizers and the thread checker understand.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "WorkerSync.h"

namespace {

struct NativeSync {
    std::mutex mutex;
    // Indexed by Condition: kJobPosted is 0, kJobDone is 1.
    std::condition_variable conditions[2];
};

NativeSync& SyncOf(void* const* state) { return *static_cast<NativeSync*>(state[0]); }

}  // namespace

WorkerSync::WorkerSync() { state_[0] = new NativeSync; }
WorkerSync::~WorkerSync() { delete static_cast<NativeSync*>(state_[0]); }

void WorkerSync::Lock() { SyncOf(state_).mutex.lock(); }
void WorkerSync::Unlock() { SyncOf(state_).mutex.unlock(); }

bool WorkerSync::Wait(Condition c, int milliseconds) {
    NativeSync& sync = SyncOf(state_);
    // The caller already holds the mutex through Lock, so it is adopted, not locked again.
    std::unique_lock<std::mutex> held(sync.mutex, std::adopt_lock);
    bool signalled = true;
    if (milliseconds < 0) {
        sync.conditions[c].wait(held);
    } else {
        // An early wake also counts as no_timeout, so true does not prove a signal.
        signalled =
            sync.conditions[c].wait_for(held, std::chrono::milliseconds(milliseconds)) == std::cv_status::no_timeout;
    }
    // Gives up ownership without unlocking, leaving the mutex held for the caller's own Unlock.
    held.release();
    return signalled;
}

// Wakes one waiter at most; with nobody waiting the signal is not remembered.
void WorkerSync::Signal(Condition c) { SyncOf(state_).conditions[c].notify_one(); }
