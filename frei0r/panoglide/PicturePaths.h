// Where a show's picture is on this machine. Shows name their picture by the path it had
// where the show was made, usually a Windows path ("C:\...", or "Z:\..." under Wine).
#pragma once

#include <functional>
#include <string>

// The path as this system spells it: "Z:\" (Wine's view of the whole file system) is the
// root, and every backslash is a slash.
std::string NativePath(const std::string& storedPath);

// The file name of a stored path: the part after the last "\", ":" or "/".
std::string StoredFileName(const std::string& storedPath);

// The folder part of a path with its closing slash ("" for a bare name).
std::string FolderOf(const std::string& path);

// The first of these that exists: the native path; the file name beside the show file;
// the file name in the alternative picture folder (which may or may not end in its
// separator, and may itself be a Windows path). When none exists, the native path.
std::string FindPicture(const std::string& storedPath, const std::string& showFolder, const std::string& altFolder,
                        const std::function<bool(const std::string&)>& exists);
