// Where a file that a show or a record names is on this machine. The Windows modules store
// the path the file had where the show was made, usually a Windows path ("C:\...", or
// "Z:\..." under Wine).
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

// Whether `path` names a regular file with a size: a pipe or a device would make a reader
// wait, and so may a file of the system's (/proc reports its files as regular, of size 0).
bool IsRegularFile(const std::string& path);

// The first of these that exists: the native path (a relative one taken from `folder`; a
// drive other than Z: names nothing here); the file name in `folder` (the folder of the show
// or record, with its closing slash, "" for the working folder); the file name in
// `altFolder` (which may or may not end in its separator, and may itself be a Windows path).
// Empty when none exists; `tried`, when given, then names what was looked for (and what of it
// is there but no plain file).
std::string FindStoredFile(const std::string& storedPath, const std::string& folder, const std::string& altFolder,
                           const std::function<bool(const std::string&)>& exists = IsRegularFile,
                           std::string* tried = nullptr);
