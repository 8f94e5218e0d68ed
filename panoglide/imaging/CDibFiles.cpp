// Moving pictures between files and memory: Load, ReadFrom, Save, WriteTo.
#include <cstdio>
#include <cstring>

#include "StreamBytes.h"
#include "CDib.h"
#include "CrossPlatformFiles.h"
#include "CrossPlatformMessages.h"
#include "JpegDll.h"
#include "PictureReaders.h"
#include "PictureWriters.h"
#include "SystemDecoder.h"

namespace {

// The file name of a path: the text after the last backslash or colon.
const char* FileNamePart(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == ':') {
            name = p + 1;
        }
    }
    return name;
}

// The path of a reference as a terminated string: references read from records need not
// carry their NUL within the 256 characters.
struct PathText {
    explicit PathText(const FileRef& ref) {
        std::memcpy(text, ref.path, sizeof ref.path);
        text[sizeof ref.path] = '\0';
    }
    char text[sizeof(FileRef::path) + 1];
};

// The name a message gives a file: its path after the last folder separator of any system.
const char* DisplayName(const char* path) {
    const char* name = FileNamePart(path);
    const char* slash = std::strrchr(name, '/');
    return slash ? slash + 1 : name;
}

bool NamesJpeg(const char* path) { return path && (std::strstr(path, ".jp") || std::strstr(path, ".JP")); }

bool NamesTarga(const char* path) { return std::strstr(path, ".TGA") || std::strstr(path, ".tga"); }

// A file the built-in readers refused gets a second chance: run-length Targa and CMYK
// Photoshop files have readers of their own (the system's imaging component reads neither
// on Windows), PNG, GIF, TIFF and BMP files go to that component.
// The refusal stands for everything else; a decoder's own failure reads as unreadable.
int ReadRefused(CDib& picture, ByteCursor& file, int code, bool targa, bool photoshop, const TiffFindings& tiff) {
    if (photoshop) {
        return code == kReadUnreadable ? ReadPhotoshopCmyk(picture, file) : code;
    }
    // PNG and GIF files reach the Targa reader too, the catch-all; none passes for run-length.
    if (targa && code == kReadCompressed && !SystemDecoderKnows(file)) {
        return ReadTargaRunLength(picture, file);
    }
    if (!SystemDecoderKnows(file)) {
        return code;
    }
    SystemDecodeHints hints;
    hints.associatedAlpha = tiff.associatedAlpha;
    hints.tiffCompression = tiff.compression;
    return ReadWithSystemDecoder(picture, file, hints);
}

}  // namespace

int CDib::ReadFrom(Stream& stream) {
    if (!header_) {
        return kReadNoHeader;
    }
    StreamBytes streamBytes(stream);
    ByteCursor file(streamBytes);
    uint8_t start[14] = {};
    file.Read(start, sizeof start);
    TiffFindings tiff;
    bool targa = false, photoshop = false;
    int code;
    if (std::memcmp(start, "8BPS", 4) == 0 || std::memcmp(start, "SPB8", 4) == 0) {
        code = ReadPhotoshop(*this, file);
        photoshop = true;
    } else if ((start[0] == 'I' && start[1] == 'I') || (start[0] == 'M' && start[1] == 'M')) {
        code = ReadTiff(*this, file, &tiff);
    } else if ((start[0] == 'B' && start[1] == 'M') || (start[0] == 'M' && start[1] == 'B')) {
        code = ReadBmp(*this, file);
    } else if (std::memcmp(start + 6, "JFIF", 4) == 0 || NamesJpeg(stream.Path())) {
        code = JpegLibraryAvailable() ? ReadJpeg(*this, stream.Path()) : kReadUnreadable;
    } else {
        code = ReadTarga(*this, file);
        targa = true;
    }
    // Pictures read, and pictures too large for the buffer, stay as the readers left them.
    if (code == kReadOk || code == kReadTooLarge) {
        return code;
    }
    return ReadRefused(*this, file, code, targa, photoshop, tiff);
}

int CDib::Load(const FileRef& picture, const FileRef* altFolder, bool showErrors) {
    if (!header_) {
        return kLoadFailed;
    }
    FileStream file;
    bool opened = file.OpenFile(picture, kFileRead);
    if (!opened && altFolder && altFolder->path[0] != '\0') {
        FileRef other = *altFolder;
        PathText folder(*altFolder), original(picture);
        char joined[2 * sizeof(PathText::text)];
        std::snprintf(joined, sizeof joined, "%s%s", folder.text, FileNamePart(original.text));
        // A joined path too long for a reference cannot be opened.
        if (std::strlen(joined) < sizeof other.path) {
            std::memcpy(other.path, joined, std::strlen(joined) + 1);
            opened = file.OpenFile(other, kFileRead);
        }
    }
    if (!opened) {
        if (showErrors) {
            ShowMessage("Can't open graphics file", kNoMessageCode);
            return kLoadFailed;
        }
        LoadResourceBitmap(kPlaceholderBitmapId);
        return kLoadPlaceholder;
    }
    int code = ReadFrom(file);
    const PathText openedPath(file.Ref());
    file.Close();
    if (code == kReadOk) {
        return kLoadDone;
    }
    if (!showErrors) {
        LoadResourceBitmap(kPlaceholderBitmapId);
        return kLoadPlaceholder;
    }
    ShowReadResultMessage(code, DisplayName(openedPath.text));
    return kLoadFailed;
}

bool CDib::Save(const FileRef& fileRef, int kind) {
    if (NamesTarga(PathText(fileRef).text)) {
        kind = kPictureTarga;
    }
    FileStream file;
    if (!file.OpenFile(fileRef, kFileWrite)) {
        ShowMessage("Error opening graphics file", kNoMessageCode);
        return false;
    }
    bool written = WriteTo(file, kind);
    file.Close();
    return written;
}

bool CDib::WriteTo(Stream& stream, int kind) {
    if (kind == kPictureNothing) {
        return true;
    }
    if (!header_ || !pixels_) {
        return false;
    }
    return kind == kPictureTarga ? WriteTarga(*this, stream) : WriteBmp(*this, stream);
}
