/*
 * Draws a movie clip, keyed by colour, over the output image and keeps its source open from one
 * render to the next. A render first takes the stored record, because its path decides whether the
 * open source still fits, then gets the source, decodes one frame and blends it at the placement.
 * The settings preview runs the same KeyRule over a scaled copy.
 */
#include "KeyloomEffect.h"

#include <algorithm>
#include <cstring>

#include "ClipBlend.h"
#include "PixelRules.h"

namespace keyloom {

const overlay::EffectIdentity kIdentity = {
    L"Keyloom",
    RTFx::EffectId_Keyloom,
    "<RTFx-Certificate>766732BB-B2A9-4BB1-B95A-8E4A2F44354D</RTFx-Certificate>",
};

KeySettings KeySettingsOf(const overlay::KeyloomRecord& r) {
    KeySettings k;
    k.keySet = r.keySet != 0;
    k.red = r.keyRed;
    k.green = r.keyGreen;
    k.blue = r.keyBlue;
    k.toleranceAbove = r.toleranceAbove;
    k.toleranceBelow = r.toleranceBelow;
    k.transparency = r.transparency;
    k.smoothing = r.smoothing;
    return k;
}

overlay::BitmapPtr KeyedPreview(const overlay::Bitmap& clip, int width, int height, const KeySettings& key) {
    overlay::BitmapPtr copy = overlay::ScaledCopy(&clip, width, height);
    if (!copy || !*copy) return copy;
    const KeyRule rule(key);
    Gdiplus::BitmapData data{};
    const Gdiplus::GpRect all(0, 0, width, height);
    if (overlay::gp::GdipBitmapLockBits(copy->get(), &all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite,
                                        PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return copy;
    for (int y = 0; y < height; ++y) {
        // Stride counts bytes and can be negative, so the row offset is signed and widened before
        // it is multiplied.
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(data.Scan0) + static_cast<intptr_t>(y) * data.Stride);
        for (int x = 0; x < width; ++x) {
            // Each pixel is packed as ARGB: 0x80FF4000 splits into alpha 128, red 255, green 64
            // and blue 0.
            const uint32_t p = row[x];
            const KeyedPixel k = rule.Apply(static_cast<uint8_t>(p >> 24), static_cast<uint8_t>(p >> 16),
                                            static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
            row[x] = static_cast<uint32_t>(k.alpha) << 24 | static_cast<uint32_t>(k.red) << 16 |
                     static_cast<uint32_t>(k.green) << 8 | k.blue;
        }
    }
    overlay::gp::GdipBitmapUnlockBits(copy->get(), &data);
    return copy;
}

// The base is constructed before record_, so its constructor may keep this address but not read
// the record through it.
KeyloomEffect::KeyloomEffect() : EffectObject(kIdentity, &record_, sizeof record_) {}

KeyloomEffect::~KeyloomEffect() {
    if (source_) source_->Close();
}

void KeyloomEffect::ResetToDefaults() {
    if (source_) source_->Close();
    source_.reset();
    record_ = overlay::KeyloomRecord{};
}

MovieSource* KeyloomEffect::Source() {
    if (source_) return source_.get();
    const std::u16string path = overlay::PathText(record_.path);
    if (path.empty()) return nullptr;
    // Path and kind must both match, so the same file under another kind is still tried.
    if (!timedOutPath_.empty() && path == timedOutPath_ && record_.kind == timedOutKind_) return nullptr;
    source_ = CreateMovieSource(record_.kind);
    if (!source_) return nullptr;
    const long opened = source_->Open(reinterpret_cast<const wchar_t*>(path.c_str()));
    if (opened != 0) {
        // Tried again on the next render: the file may appear or become readable. Not
        // after the system did not answer in time: each try would wait as long again.
        if (opened == kSourceTimedOut) {
            timedOutPath_ = path;
            timedOutKind_ = record_.kind;
        }
        source_->Close();
        source_.reset();
    }
    return source_.get();
}

void KeyloomEffect::TakeStoredRecord(RTFx::IParameterSet* parameters) {
    // Starts from the current values, so a field the read leaves alone keeps its value. record_
    // itself must stay unchanged until the paths are compared.
    overlay::KeyloomRecord stored = record_;
    ReadStoredRecord(parameters, &stored);
    if (!overlay::SamePath(stored.path, record_.path)) DropSource();  // made for another movie
    record_ = stored;
}

void KeyloomEffect::DropSource() {
    if (source_) source_->Close();
    source_.reset();
}

// Neither record_ nor the timed-out path is read or changed here; storing the new path and kind is
// up to the caller.
bool KeyloomEffect::OpenMovie(int kind, const wchar_t* path) {
    DropSource();
    source_ = CreateMovieSource(kind);
    if (!source_ || source_->Open(path) != 0) {
        DropSource();
        return false;
    }
    return true;
}

void KeyloomEffect::RenderOverlay(const overlay::ImageView& out, RTFx::IParameterSet* parameters,
                                  RTFx::IPosition* position) {
    TakeStoredRecord(parameters);

    MovieSource* source = Source();
    if (!source) return;
    // Set on each render, before decoding, since an open source outlives changes to these two
    // record fields.
    source->SetHold(record_.hold != 0);
    source->SetLoop(record_.loop != 0);

    // Clip frame n for position frame n: the two frame rates are not converted.
    const int n = position ? position->GetFrameNumber() : 0;
    // Without a position, clip frame 0 is used. Position frame 50 takes clip frame 50, which is 2
    // s into a 25 fps clip but 1 s into a 50 fps one.
    ClipFrame frame;
    if (!source->DecodeFrameAt(n, frame)) return;
    // Any stored numbers map to edges inside 64 bits; only their part in the frame is scaled.
    const overlay::PlacedRect at = overlay::MapPlacementWide(record_.placement, out.width, out.height, previewScale_);
    if (overlay::VisiblePart(at, out.width, out.height).Empty()) return;

    BlendKeyedClip(out, frame, at, KeyRule(KeySettingsOf(record_)));
}

}  // namespace keyloom
