// The render worker's lock on Windows: a slim reader/writer lock with two condition
// variables, held in the state slots. They own no handle and need no destruction, so the
// module's static copy may be left behind in any state.
#include <windows.h>

#include "WorkerSync.h"

namespace {

static_assert(sizeof(SRWLOCK) == sizeof(void*) && sizeof(CONDITION_VARIABLE) == sizeof(void*),
              "each slot holds one lock or condition");

PSRWLOCK LockOf(void** state) { return reinterpret_cast<PSRWLOCK>(&state[0]); }
PCONDITION_VARIABLE ConditionOf(void** state, WorkerSync::Condition c) {
    return reinterpret_cast<PCONDITION_VARIABLE>(&state[1 + c]);
}

}  // namespace

// All-zero slots are SRWLOCK_INIT and CONDITION_VARIABLE_INIT.
WorkerSync::WorkerSync() = default;
WorkerSync::~WorkerSync() = default;

void WorkerSync::Lock() { AcquireSRWLockExclusive(LockOf(state_)); }
void WorkerSync::Unlock() { ReleaseSRWLockExclusive(LockOf(state_)); }

bool WorkerSync::Wait(Condition c, int milliseconds) {
    const DWORD timeout = milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds);
    return SleepConditionVariableSRW(ConditionOf(state_, c), LockOf(state_), timeout, 0) != FALSE;
}

void WorkerSync::Signal(Condition c) { WakeConditionVariable(ConditionOf(state_, c)); }
