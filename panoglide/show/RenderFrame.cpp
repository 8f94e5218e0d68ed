// One show frame: the view window at the frame's time (or at both field times), handed to
// the transform renderer, with optional motion blur and letterbox bars.
#include <cstring>
#include <initializer_list>

#include "Doc.h"
#include "Motion.h"
#include "RenderRows.h"

namespace {

// AspectMode of the letterbox frame: a 0.5625 picture inside a 0.75 window.
constexpr int kLetterboxAspectMode = 5626;

// Restores the show's BlurFrames on every way out of the nested render.
class BlurFramesOff {
public:
    explicit BlurFramesOff(int& blurFrames) : blurFrames_(blurFrames), saved_(blurFrames) { blurFrames_ = 0; }
    ~BlurFramesOff() { blurFrames_ = saved_; }
    BlurFramesOff(const BlurFramesOff&) = delete;
    BlurFramesOff& operator=(const BlurFramesOff&) = delete;

private:
    int& blurFrames_;
    int saved_;
};

bool IsFrameSide(int side) { return side >= 1 && side <= kMaxPictureSide; }

void PaintLetterbox(CDib* target, int width, int height) {
    const int bars = TruncToInt(0.5 + 0.5 * (height - 0.5625 * width * (height / (0.75 * width))));
    const uint8_t bar[4] = {kOutsideGrey, kOutsideGrey, kOutsideGrey, 255};
    for (int i = 0; i < bars && i < height; ++i) {
        for (int row : {i, height - 1 - i}) {
            uint8_t* p = target->RowPtr(row);
            for (int x = 0; x < width; ++x) std::memcpy(p + 4 * x, bar, 4);
        }
    }
}

}  // namespace

bool CDoc::RendersStraight() const {
    return loadStatus != kLoadPlaceholder && BlurFrames == 0 && AspectMode != kLetterboxAspectMode;
}

bool CDoc::RenderFrame(int time, FrameMode mode, bool flop, int width, int height, CDib* target, bool holdPrevious,
                       uint8_t* rows, ptrdiff_t rowStep) {
    // A frame size the target does not have is refused before anything is drawn: the rows
    // written below are the target's own.
    if (!IsFrameSide(width) || !IsFrameSide(height) || !target || target->Width() != width ||
        target->Height() != height || target->BitCount() != 32) {
        return false;
    }
    if (rows && !RendersStraight()) return false;
    if (loadStatus == kLoadPlaceholder && !ShowPicError) {
        CDib placeholder(16, 16, 8);
        if (!placeholder.LoadResourceBitmap(kPlaceholderBitmapId)) return false;
        return placeholder.ConvertInto(target, 0, 0);
    }
    const int picture = PictureAt(time);
    if (!MakePictureCurrent(picture, true)) return false;
    bool second = mode == FrameMode::kSecondField;
    if (FieldSwap) second = !second;
    if (time < 1) time = 0;

    const int quality = DraftRender ? 0 : 100;
    const double windowAspect = AspectMode == kLetterboxAspectMode ? 0.75 : aspect;
    const double pictureHeight = workingPicture.Height();
    RenderSettings settings = Rendering();
    settings.rows = rows;
    settings.rowStep = rowStep;
    auto render = [&](const KeyFrame& s, FieldChoice field) {
        // y of a state counts from the top; the picture's rows count from the bottom.
        const double w = s.width;
        const double h = w * windowAspect;
        const ViewWindow window{static_cast<float>(s.x - 0.5 * w),
                                static_cast<float>((pictureHeight - s.y) - 0.5 * h),
                                static_cast<float>(w),
                                static_cast<float>(h),
                                s.rotZ,
                                s.rotX,
                                s.rotY};
        RenderTransformed(workingPicture, target, window, quality, field, settings);
    };
    if (mode == FrameMode::kBothFields) {
        render(StateAt(picture, time, second), FieldChoice::OneField(0));
        render(StateAt(picture, time, !second), FieldChoice::OneField(1));
    } else {
        const bool effectiveFlop = FlopTopField ? !flop : flop;
        render(StateAt(picture, time, second),
               FieldChoice::WholeFrame(mode != FrameMode::kWholeFrame && !effectiveFlop));
    }

    if (BlurFrames != 0) {
        // Average with the sample one field earlier.
        BlurFramesOff noNestedBlur(BlurFrames);
        CDib earlier(16, 16, 8);
        if (!earlier.Create(width, height, 32)) return false;
        int earlierTime = time;
        FrameMode earlierMode = FrameMode::kBothFields;
        if (mode == FrameMode::kWholeFrame || mode == FrameMode::kFirstField) {
            earlierTime = time - 1;
            earlierMode = FrameMode::kSecondField;
        } else if (mode == FrameMode::kSecondField) {
            earlierMode = FrameMode::kFirstField;
        }
        if (earlierTime < 1) earlierTime = 0;
        if (!RenderFrame(earlierTime, earlierMode, flop, width, height, &earlier, holdPrevious)) return false;
        target->BlendWith(earlier, 0.5);
    }

    if (AspectMode == kLetterboxAspectMode) PaintLetterbox(target, width, height);
    return true;
}
