/*
 * Turns requested positions into clip frames, decoded rows into bitmaps, and a kind number into a
 * reader. Both position lookups apply the loop and hold flags first, then call the virtual
 * GetFrame or DecodeFrame, so a reader overrides just those.
 */
#include "MovieSource.h"

#include <new>

#include "AviFileReader.h"
#include "FrameSelection.h"
#include "MediaGraphReader.h"

namespace keyloom {

overlay::BitmapPtr MovieSource::GetFrame(int) { return nullptr; }

overlay::BitmapPtr MovieSource::GetFrameAt(int n) {
    const int frame = SelectClipFrame(n, GetFrameCount(), loop_, hold_);
    if (frame == kNoFrame) return nullptr;
    return GetFrame(frame);
}

bool MovieSource::DecodeFrameAt(int n, ClipFrame& out) {
    const int frame = SelectClipFrame(n, GetFrameCount(), loop_, hold_);
    // With no frame selected, the decoder is not called and `out` stays as it was.
    return frame != kNoFrame && DecodeFrame(frame, out);
}

overlay::BitmapPtr MovieSource::BitmapOf(const ClipFrame& frame, int scale) {
    // A 24-bit bitmap over the rows, then its ARGB copy at the size asked for.
    Gdiplus::GpBitmap* raw = nullptr;
    // GDI+ does not copy these rows: `frame` must outlive `raw`, which is why a separate copy is
    // returned.
    const Gdiplus::GpStatus s = overlay::gp::GdipCreateBitmapFromScan0(
        frame.width, frame.height, frame.stride, PixelFormat24bppRGB, const_cast<BYTE*>(frame.rows.data()), &raw);
    const overlay::Bitmap rgb(raw, s);
    if (!rgb) return nullptr;
    // With scale 2, a 320 by 240 frame becomes 640 by 480.
    overlay::BitmapPtr copy = overlay::ScaledCopy(&rgb, frame.width * scale, frame.height * scale);
    if (!copy || !*copy || copy->status() != Gdiplus::Ok) return nullptr;
    return copy;
}

std::unique_ptr<MovieSource> CreateMovieSource(int kind) {
    switch (kind) {
        case kAviFileReader: return std::unique_ptr<MovieSource>(new (std::nothrow) AviFileReader());
        case kMediaGraphReader: return std::unique_ptr<MovieSource>(new (std::nothrow) MediaGraphReader());
        default: return nullptr;
    }
}

}  // namespace keyloom
