/*
 * Turns a path saved on another machine into one that can be opened here. FindStoredFile builds a
 * short, ordered list of candidates, using NativePath for the spelling and StoredFileName for the
 * bare name, and returns the first one the caller's test accepts. The functions keep no state
 * between calls.
 */
#include "StoredPath.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

bool IsDrivePath(const std::string& p) {
    return p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
}

}  // namespace

std::string NativePath(const std::string& storedPath) {
    std::string path = storedPath;
    // The separator stays as the new root: "Z:\clips\a.avi" becomes "/clips/a.avi". "Z:a.avi" has
    // none, so it is left alone and IsDrivePath rejects it later.
    if (path.size() >= 3 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':' && (path[2] == '\\' || path[2] == '/'))
        path = path.substr(2);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string StoredFileName(const std::string& storedPath) {
    const size_t at = storedPath.find_last_of("\\:/");
    return at == std::string::npos ? storedPath : storedPath.substr(at + 1);
}

std::string FolderOf(const std::string& path) {
    const size_t at = path.find_last_of('/');
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

bool IsRegularFile(const std::string& path) {
    std::error_code error;
    if (path.empty()) return false;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) return false;
    const auto size = std::filesystem::file_size(path, error);
    return !error && size > 0;
}

std::string FindStoredFile(const std::string& storedPath, const std::string& folder, const std::string& altFolder,
                           const std::function<bool(const std::string&)>& exists, std::string* tried) {
    std::vector<std::string> candidates;
    const std::string native = NativePath(storedPath);
    // With folder "/show/", the stored "clips\a.avi" is tried as "/show/clips/a.avi".
    if (!native.empty() && !IsDrivePath(native)) candidates.push_back(native[0] == '/' ? native : folder + native);
    const std::string name = StoredFileName(storedPath);
    if (!name.empty()) {
        candidates.push_back(folder + name);
        if (!altFolder.empty()) {
            std::string alt = NativePath(altFolder);
            // back() needs a non-empty string, which holds here: NativePath drops two characters
            // only from a path of three or more.
            if (alt.back() != '/') alt += '/';
            candidates.push_back(alt + name);
        }
    }
    std::string looked;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (exists(candidates[i])) return candidates[i];
        // A bare name gives the same path twice in a row, as folder + native and folder + name;
        // the message lists it once.
        if (i > 0 && candidates[i] == candidates[i - 1]) continue;
        looked += (looked.empty() ? "'" : " or '") + candidates[i] + "'";
        // Something by that name that is no plain file: a pipe, a device, a file of the system's.
        std::error_code error;
        if (std::filesystem::exists(candidates[i], error)) looked += " (not a plain file)";
    }
    if (tried) *tried = looked.empty() ? "no file" : looked;
    return std::string();
}
