#include "JpegDll.h"

#include <memory>
#include <new>

namespace {

JpegLibraryLoader g_loader = nullptr;
JpegLibraryUnloader g_unloader = nullptr;

// Holds the library for the length of one read.
class LoadedJpegLibrary {
public:
    LoadedJpegLibrary() { loaded_ = g_loader ? g_loader(&library_) : LoadPlatformJpegLibrary(&library_); }
    ~LoadedJpegLibrary() {
        if (loaded_) {
            if (g_unloader) {
                g_unloader(&library_);
            } else if (!g_loader) {
                UnloadPlatformJpegLibrary(&library_);
            }
        }
    }
    LoadedJpegLibrary(const LoadedJpegLibrary&) = delete;
    LoadedJpegLibrary& operator=(const LoadedJpegLibrary&) = delete;

    bool Loaded() const { return loaded_; }
    const JpegLibrary& Calls() const { return library_; }

private:
    JpegLibrary library_;
    bool loaded_ = false;
};

}  // namespace

void SetJpegLibraryFunctions(JpegLibraryLoader loader, JpegLibraryUnloader unloader) {
    g_loader = loader;
    g_unloader = loader ? unloader : nullptr;
}

bool JpegLibraryAvailable() {
    LoadedJpegLibrary library;
    return library.Loaded();
}

int ReadJpeg(CDib& picture, const char* path) {
    LoadedJpegLibrary library;
    const JpegLibrary& ijl = library.Calls();
    // A library without all three calls cannot be driven at all.
    if (!library.Loaded() || !ijl.ijlInit || !ijl.ijlRead || !ijl.ijlFree) {
        return kReadCompressed;
    }
    std::unique_ptr<JPEG_CORE_PROPERTIES> properties(new (std::nothrow) JPEG_CORE_PROPERTIES());
    if (!properties) {
        return kReadNoMemory;
    }
    JPEG_CORE_PROPERTIES* jcp = properties.get();
    if (ijl.ijlInit(jcp) != IJL_OK) {
        ijl.ijlFree(jcp);
        return kReadCompressed;
    }
    jcp->JPGFile = path;
    if (ijl.ijlRead(jcp, IJL_JFILE_READPARAMS) != IJL_OK) {
        ijl.ijlFree(jcp);
        return kReadUnreadable;
    }
    if (jcp->JPGHeight > kMaxPictureSide || jcp->JPGWidth > kMaxPictureSide) {
        ijl.ijlFree(jcp);
        return kReadTooLarge;
    }
    if (!picture.Create(jcp->JPGWidth, jcp->JPGHeight, 24)) {
        ijl.ijlFree(jcp);
        return kReadNoMemory;
    }
    // The library fills the rows top-down from storage row 0; the flip below turns the
    // picture the right way up.
    jcp->DIBWidth = picture.Width();
    jcp->DIBHeight = picture.Height();
    jcp->DIBBytes = picture.RowPtr(0);
    jcp->DIBColor = IJL_BGR;
    jcp->DIBChannels = 3;
    jcp->DIBPadBytes = picture.RowBytes() - 3 * picture.Width();
    jcp->JPGColor = jcp->JPGChannels == 1 ? IJL_G : IJL_YCBCR;
    // A damaged stream still leaves what could be decoded: the result does not matter.
    ijl.ijlRead(jcp, IJL_JFILE_READWHOLEIMAGE);
    ijl.ijlFree(jcp);
    picture.FlipVertical();
    return kReadOk;
}
