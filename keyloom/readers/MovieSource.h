// A movie source hands out the frames of one clip as 32-bit ARGB bitmaps, top row first,
// with the loop and hold rule for positions past the end. The AVI file reader reads AVI
// files through Video for Windows, the media graph reader builds a DirectShow graph with a
// sample grabber.
#pragma once

#include <memory>

#include "ClipFrame.h"
#include "GdiPlusObjects.h"
#include "OverlayRecord.h"

namespace keyloom {

// The record's reader kinds, by their names here too.
using overlay::kAviFileReader;
using overlay::kMediaGraphReader;
using overlay::kNoSource;
using overlay::MovieSourceKind;

// The failure code of an `Open` that the system's libraries did not answer in time. The
// source behind it is abandoned, and opening the same file again would wait as long again.
constexpr long kSourceTimedOut = static_cast<long>(0x800705B4);

class MovieSource {
public:
    virtual ~MovieSource() = default;
    MovieSource(const MovieSource&) = delete;
    MovieSource& operator=(const MovieSource&) = delete;

    // 0, or a negative failure code.
    virtual long Open(const wchar_t* path) { return 0; }
    virtual void Close() {}
    virtual void SetLoop(bool loop) { loop_ = loop; }
    virtual void SetHold(bool hold) { hold_ = hold; }
    // Frame n as a new bitmap the caller owns, or null when it cannot be had.
    virtual overlay::BitmapPtr GetFrame(int n);
    virtual int GetWidth() const { return width_; }
    virtual int GetHeight() const { return height_; }
    virtual int GetFrameCount() const { return count_; }
    virtual overlay::BitmapPtr GetFrameDirect(int n) { return GetFrame(n); }
    // Frame n with the loop and hold rule.
    virtual overlay::BitmapPtr GetFrameAt(int n);

    // Frame n as decoded rows, before it becomes a bitmap; false when it cannot be had.
    virtual bool DecodeFrame(int n, ClipFrame& out) { return false; }
    // Frame n with the loop and hold rule, as decoded rows at the clip's own size (the
    // render scales them itself; no bitmap is made).
    bool DecodeFrameAt(int n, ClipFrame& out);

protected:
    MovieSource() = default;
    // The bitmap GetFrame hands out for decoded rows, `scale` times their size.
    static overlay::BitmapPtr BitmapOf(const ClipFrame& frame, int scale);

    int width_ = 0;
    int height_ = 0;
    int count_ = 0;
    bool loop_ = false;
    bool hold_ = false;
};

// A new, unopened source of the kind, or null for any other kind (or without memory).
std::unique_ptr<MovieSource> CreateMovieSource(int kind);

}  // namespace keyloom
