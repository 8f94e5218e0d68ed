/*
 * Rewrites the picture path stored in a show for this system and tries up to three places for the
 * file, asking the caller's function whether each exists.
 */
#include "PicturePaths.h"

#include <cctype>

std::string NativePath(const std::string& storedPath) {
    std::string path = storedPath;
    // Only the two characters "Z:" go, so "Z:\pics\a.bmp" ends as "/pics/a.bmp"; "C:\a.bmp" keeps
    // its drive and becomes "C:/a.bmp".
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

std::string FindPicture(const std::string& storedPath, const std::string& showFolder, const std::string& altFolder,
                        const std::function<bool(const std::string&)>& exists) {
    const std::string native = NativePath(storedPath);
    if (native.empty()) return native;
    if (exists(native)) return native;
    const std::string name = StoredFileName(storedPath);
    if (name.empty()) return native;
    std::string beside = showFolder.empty() ? name : showFolder + name;
    if (exists(beside)) return beside;
    if (!altFolder.empty()) {
        std::string folder = NativePath(altFolder);
        // NativePath shortens only paths of three or more characters, by two, so a non-empty
        // folder stays non-empty and back() is valid.
        if (folder.back() != '/') folder += '/';
        if (exists(folder + name)) return folder + name;
    }
    return native;
}
