/*
 * Bytes for an output file go to a hidden temporary name, and only a successful Commit gives them
 * the final one. Create must come first, then any number of Put calls, then Commit; at any other
 * end Discard, which the destructor also runs, closes and deletes the temporary file. Standard
 * output has no such protection, as its bytes are gone once written. A console handler sets one
 * shared flag, which callers poll through Interrupted.
 */
#include "OutputFile.h"

#include "HostPath.h"
#include "Module.h"

#include <atomic>

namespace fexhost {

namespace {

// Writes of a few megabytes at a time: WriteFile takes a 32-bit count.
constexpr size_t kMaxWrite = 8u << 20;

// Atomic because Windows runs the console handler on a thread of its own while the render loop
// reads the flag.
std::atomic<bool> g_interrupted{false};

// TRUE keeps the default handler from ending the process at once, which would skip the destructors
// that remove partial files.
BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    g_interrupted = true;
    return TRUE;
}

}  // namespace

bool OutputFile::Create(const std::wstring& path, std::string& error) {
    // A reused object drops its earlier temporary file before the new names overwrite the old
    // ones.
    Discard();
    shown_ = Utf8(path);
    final_ = WindowsPath(path);
    // Beside the final file, so the rename stays on one volume; hidden by its leading dot
    // from listings, and named after the process so two renders never share one.
    const size_t slash = final_.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"" : final_.substr(0, slash + 1);
    const std::wstring name = slash == std::wstring::npos ? final_ : final_.substr(slash + 1);
    // In process 42, out\a.avi is written as out\.a.avi.42.part.
    temporary_ = folder + L"." + name + L"." + std::to_wstring(GetCurrentProcessId()) + L".part";
    file_ = CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE) {
        error = "cannot write " + shown_ + ": " + SystemMessage(GetLastError());
        return false;
    }
    return true;
}

bool OutputFile::Put(const void* bytes, size_t size, std::string& error) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    while (size > 0) {
        const DWORD chunk = DWORD(size < kMaxWrite ? size : kMaxWrite);
        DWORD put = 0;
        if (!WriteFile(file_, p, chunk, &put, nullptr) || put != chunk) {
            // A short write without an error code is a full disk.
            const DWORD code = GetLastError();
            error = "cannot write " + shown_ + ": " + SystemMessage(code ? code : ERROR_DISK_FULL);
            return false;
        }
        p += chunk;
        size -= chunk;
    }
    return true;
}

bool OutputFile::Commit(std::string& error) {
    if (file_ == INVALID_HANDLE_VALUE) {
        error = "cannot write " + shown_ + ": the file is not open";
        return false;
    }
    const bool flushed = FlushFileBuffers(file_) != 0;
    // Read before CloseHandle, which may replace the last error code.
    const DWORD flushCode = GetLastError();
    const bool closed = CloseHandle(file_) != 0;
    file_ = INVALID_HANDLE_VALUE;
    if (!flushed || !closed) {
        error = "cannot write " + shown_ + ": " + SystemMessage(flushed ? GetLastError() : flushCode);
        DeleteFileW(temporary_.c_str());
        return false;
    }
    // The rename has to follow the close, because the file was opened without sharing.
    if (!MoveFileExW(temporary_.c_str(), final_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        error = "cannot write " + shown_ + ": " + SystemMessage(GetLastError());
        DeleteFileW(temporary_.c_str());
        return false;
    }
    temporary_.clear();
    return true;
}

void OutputFile::Discard() {
    if (file_ != INVALID_HANDLE_VALUE) {
        CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
    }
    if (!temporary_.empty()) DeleteFileW(temporary_.c_str());
    temporary_.clear();
}

bool StandardOutput::Put(const void* bytes, size_t size, std::string& error) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    while (size > 0) {
        const DWORD chunk = DWORD(size < kMaxWrite ? size : kMaxWrite);
        DWORD put = 0;
        // A pipe may take fewer bytes than offered, so the loop goes on from what was taken; no
        // progress counts as failure.
        if (!WriteFile(out, p, chunk, &put, nullptr) || put == 0) {
            error = "cannot write to standard output: " + SystemMessage(GetLastError());
            return false;
        }
        p += put;
        size -= put;
    }
    return true;
}

void WatchForInterrupt() { SetConsoleCtrlHandler(&OnConsoleControl, TRUE); }

bool Interrupted() { return g_interrupted; }

}  // namespace fexhost
