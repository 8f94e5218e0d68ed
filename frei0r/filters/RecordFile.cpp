#include "RecordFile.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace frei0r_filters {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool IsFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsWindowsDrivePath(const std::string& p) {
    return p.size() >= 3 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' &&
           (p[2] == '\\' || p[2] == '/');
}

}  // namespace

bool ReadRecordBytes(const std::string& file, void* record, size_t size, std::string& why) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "rb"));
    if (!f) {
        why = "cannot open the record '" + file + "': " + std::strerror(errno);
        return false;
    }
    // One byte more than a record tells a longer file from a record.
    std::vector<unsigned char> bytes(size + 1);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f.get());
    if (got != size) {
        why = "the record '" + file + "' is not a record of " + std::to_string(size) + " bytes";
        return false;
    }
    overlay::OverlayStoredBytes(record, size, bytes.data(), got);
    return true;
}

std::string Utf8Path(const std::u16string& stored) {
    std::string out;
    for (size_t i = 0; i < stored.size(); ++i) {
        uint32_t c = stored[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < stored.size() && stored[i + 1] >= 0xDC00 && stored[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (stored[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone surrogate names no file; keep the text readable
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string FolderOf(const std::string& file) {
    const size_t slash = file.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

std::string FindNamedFile(const std::string& path, const std::string& baseFolder, std::string& tried) {
    std::string direct;
    if (path.empty()) {
        tried = "no file";
        return std::string();
    }
    if ((path[0] == 'Z' || path[0] == 'z') && IsWindowsDrivePath(path)) {
        direct = path.substr(2);  // Wine's drive Z: is the Unix root
    } else if (!IsWindowsDrivePath(path)) {
        direct = path;
    }
    for (char& c : direct)
        if (c == '\\') c = '/';
    if (!direct.empty() && direct[0] != '/') direct = baseFolder + "/" + direct;
    if (IsFile(direct)) return direct;

    const size_t cut = path.find_last_of("\\/:");
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    const std::string beside = name.empty() ? std::string() : baseFolder + "/" + name;
    if (IsFile(beside)) return beside;
    tried = direct.empty() ? "'" + beside + "'" : "'" + direct + "'" + (beside != direct ? " or '" + beside + "'" : "");
    return std::string();
}

}  // namespace frei0r_filters
