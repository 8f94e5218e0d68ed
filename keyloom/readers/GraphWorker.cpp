#include "GraphWorker.h"

#include <objbase.h>

#include <new>

namespace keyloom {

// Owned by the caller and the thread together; the last one to let go deletes it, so an
// abandoned thread never touches freed memory.
struct GraphWorker::Shared {
    volatile LONG refs = 2;
    HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::function<void()> job;
    volatile LONG quit = 0;
    HMODULE module = nullptr;

    ~Shared() {
        if (wake) CloseHandle(wake);
        if (done) CloseHandle(done);
    }
    void Release() {
        if (InterlockedDecrement(&refs) == 0) delete this;
    }
};

DWORD WINAPI GraphWorker::Main(void* p) {
    auto* shared = static_cast<Shared*>(p);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    for (;;) {
        WaitForSingleObject(shared->wake, INFINITE);
        if (InterlockedCompareExchange(&shared->quit, 0, 0)) break;
        try {
            shared->job();
        } catch (...) {
            // no exception leaves the thread; the job's result says it failed
        }
        shared->job = nullptr;
        SetEvent(shared->done);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    HMODULE module = shared->module;
    shared->Release();
    if (module) FreeLibraryAndExitThread(module, 0);
    return 0;
}

bool GraphWorker::Start() {
    if (thread_) return true;
    shared_ = new (std::nothrow) Shared;
    if (!shared_) return false;
    if (!shared_->wake || !shared_->done) {
        delete shared_;
        shared_ = nullptr;
        return false;
    }
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&GraphWorker::Main),
                       &shared_->module);
    thread_ = CreateThread(nullptr, 0, &GraphWorker::Main, shared_, 0, nullptr);
    if (!thread_) {
        if (shared_->module) FreeLibrary(shared_->module);
        delete shared_;
        shared_ = nullptr;
        return false;
    }
    return true;
}

bool GraphWorker::Run(std::function<void()> job, DWORD ms) {
    if (abandoned_ || !Start()) return false;
    shared_->job = std::move(job);
    SetEvent(shared_->wake);
    if (WaitForSingleObject(shared_->done, ms) == WAIT_OBJECT_0) return true;
    Abandon();
    return false;
}

void GraphWorker::Abandon() {
    if (abandoned_) return;
    abandoned_ = true;
    if (!thread_) return;
    // Should the job ever finish, the thread ends instead of waiting for another.
    InterlockedExchange(&shared_->quit, 1);
    SetEvent(shared_->wake);
}

GraphWorker::~GraphWorker() {
    if (!thread_) return;
    if (!abandoned_) {
        // Idle: it ends as soon as it wakes.
        InterlockedExchange(&shared_->quit, 1);
        SetEvent(shared_->wake);
        WaitForSingleObject(thread_, INFINITE);
    }
    CloseHandle(thread_);
    shared_->Release();
}

}  // namespace keyloom
