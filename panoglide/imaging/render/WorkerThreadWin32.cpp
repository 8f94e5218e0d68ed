// The render worker's thread on Windows. The module may be unloaded by the host at any
// time after a render returns, while the worker idles; the thread must never run code of
// an unmapped module, and the unload (DllMain, under the loader lock) must never wait for
// it. So the thread holds a reference on its own module from before it exists until the
// call that ends it: Start takes the reference for it (taken inside the thread it would
// come too late: the host could unload between CreateThread and the thread's first
// instruction), and the thread gives it back with FreeLibraryAndExitThread, which lives in
// the system and never returns into this module. A host's FreeLibrary while the worker
// idles therefore only drops the count; the module is unmapped when the worker leaves,
// after its idle time, and its unload then runs on the worker thread.
#include <windows.h>

#include "RenderWorker.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

DWORD WINAPI ServeThenLeave(void* worker) {
    static_cast<RenderWorker*>(worker)->Serve();
    FreeLibraryAndExitThread(reinterpret_cast<HMODULE>(&__ImageBase), 0);
    return 0;
}

}  // namespace

const bool WorkerThread::kLeavesByItself = true;

bool WorkerThread::Start(RenderWorker& worker) {
    HMODULE self = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&ServeThenLeave),
                            &self)) {
        return false;
    }
    HANDLE thread = CreateThread(nullptr, 0, ServeThenLeave, &worker, 0, nullptr);
    if (!thread) {
        FreeLibrary(self);
        return false;
    }
    // Nobody waits for the thread: it leaves by itself.
    CloseHandle(thread);
    return true;
}

void WorkerThread::Join() {}

bool StartWorkerThread(RenderWorker& worker, WorkerThread& thread) { return thread.Start(worker); }
