#include "ShowSource.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <vector>

#include "CrossPlatformMessages.h"
#include "FrameRate.h"
#include "PlainFile.h"
#include "Settings.h"
#include "ShowRecord.h"
#include "StoredPath.h"

namespace {

// The settings store is the process's one: an instance reads it, and makes its show from
// it, while no other instance is reading it. Rendering takes no lock; every instance has its
// own show.
std::mutex& SettingsLock() {
    static std::mutex lock;
    return lock;
}

// Messages the show would put in a box, for the instance's one line on standard error. Each
// render thread collects its own.
thread_local std::string* tMessages = nullptr;
void CollectMessage(const std::string& text) {
    if (tMessages && tMessages->empty()) *tMessages = text;
}

class CollectedMessages {
public:
    explicit CollectedMessages(std::string* into) : previous_(SetThreadMessageBoxFunction(CollectMessage)) {
        tMessages = into;
    }
    ~CollectedMessages() {
        tMessages = nullptr;
        SetThreadMessageBoxFunction(previous_);
    }
    CollectedMessages(const CollectedMessages&) = delete;
    CollectedMessages& operator=(const CollectedMessages&) = delete;

private:
    MessageBoxFunction previous_;
};

// The bytes of a show file or record file, or a text that says why there are none. Only
// regular files are opened: a pipe or a device would wait for data that never comes.
bool ReadShowBytes(const std::string& path, std::vector<uint8_t>* bytes, std::string* why) {
    if (path.empty()) {
        *why = "no show file given";
        return false;
    }
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        *why = "the show file cannot be found";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        *why = "the show is not a file";
        return false;
    }
    // Opened without waiting, and only a file with a size: /proc/kmsg is "regular" too.
    std::string reason;
    if (!ReadPlainFile(path, showrecord::kShowFileReadLimit, *bytes, reason)) {
        *why = "the show file cannot be opened (" + reason + ")";
        return false;
    }
    return true;
}

// The show length saved with the show, or the editor's default length.
int SavedShowLength(const std::vector<uint8_t>& b) {
    int64_t frames = 0;
    if (!showrecord::HasFirstItem(b.data(), b.size()) || !showrecord::SavedShowLength(b.data(), b.size(), &frames))
        return kDefaultShowLength;
    return static_cast<int>(frames);
}

}  // namespace

ShowSource::ShowSource(int width, int height) : width_(width), height_(height) {
    {
        std::lock_guard<std::mutex> lock(SettingsLock());
        // The user's settings as the editor left them, read afresh for every instance.
        SetApplicationName("Panoglide");
        ReadSettingsFile();
        show_ = std::make_unique<CDoc>();
    }
    rateText_ = kDefaultShowRateText;
    rate_ = kDefaultShowRate;
    show_->frameRate = static_cast<int>(rate_ * 100.0);
    motionBlur_ = show_->BlurFrames != 0;
    draft_ = show_->DraftRender;
}

ShowSource::~ShowSource() = default;

void ShowSource::SetShow(const std::string& path) {
    std::lock_guard<std::mutex> hold(lock_);
    if (path == showPath_) return;
    showPath_ = path;
    showChanged_ = true;
}

void ShowSource::SetFrameRate(const std::string& text) {
    std::lock_guard<std::mutex> hold(lock_);
    rateText_ = text;
    const double rate = ParseFrameRate(text);
    if (rate > 0) {
        rate_ = rate;
        show_->frameRate = static_cast<int>(rate_ * 100.0);
    } else {
        rate_ = kDefaultShowRate;
        show_->frameRate = static_cast<int>(rate_ * 100.0);
        Complain("frame rate \"" + text + "\" is no rate; using " + kDefaultShowRateText);
    }
}

void ShowSource::Complain(const std::string& why) {
    report_.Say("panoglide: " + showPath_ + (showPath_.empty() ? "" : ": ") + why);
}

void ShowSource::UsePlaceholder() {
    // The show's own way of standing in for a picture it cannot show: the placeholder
    // bitmap over the whole frame.
    show_->Reset();
    show_->ShowPicError = false;
    show_->loadStatus = kLoadPlaceholder;
}

void ShowSource::LoadShow() {
    straight_.valid = false;
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadShowBytes(showPath_, &bytes, &why)) {
        UsePlaceholder();
        Complain(why);
        return;
    }
    // Never a box: a picture that cannot be read gives the placeholder.
    show_->Reset();
    show_->ShowPicError = false;
    bool pictureMissing = false;
    constexpr size_t kPathBytes = showrecord::kFirstItemPathBytes;
    // A first item without keys is a sound track, which is never played.
    if (showrecord::HasFirstItem(bytes.data(), bytes.size()) &&
        showrecord::FirstItemKeyCount(bytes.data(), bytes.size()) != 0) {
        // The picture is looked for where a show copied here with it would have it.
        char* stored = reinterpret_cast<char*>(bytes.data() + showrecord::kFirstItemPathAt);
        const std::string storedPath(stored, strnlen(stored, kPathBytes));
        if (storedPath.size() >= 3) {
            const std::string found = FindStoredFile(storedPath, FolderOf(showPath_), show_->AltImageFolder.path);
            if (found.empty() || found.size() >= kPathBytes) {
                // Nothing to open: an empty path loads nothing, and the placeholder shows.
                pictureMissing = true;
                why = "the picture " + storedPath + " cannot be found";
                std::memset(stored, 0, kPathBytes);
            } else {
                std::memset(stored, 0, kPathBytes);
                std::memcpy(stored, found.data(), found.size());
            }
        }
    }
    // The show runs for the length it was saved with, as the host runs it.
    show_->length = SavedShowLength(bytes);
    std::string message;
    {
        CollectedMessages collect(&message);
        if (!show_->ReadShowRecord(bytes.data(), static_cast<int>(bytes.size()), false)) {
            UsePlaceholder();
            Complain("the file is no show");
            return;
        }
    }
    if (pictureMissing) {
        show_->loadStatus = kLoadPlaceholder;
        Complain(why);
    } else if (show_->loadStatus == kLoadPlaceholder) {
        Complain("the picture " + std::string(show_->pictureFile.path, strnlen(show_->pictureFile.path, kPathBytes)) +
                 " cannot be read");
    } else if (!message.empty()) {
        Complain(message);
    }
}

void ShowSource::Render(double seconds, uint32_t* out) {
    std::lock_guard<std::mutex> hold(lock_);
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    if (showChanged_) {
        showChanged_ = false;
        LoadShow();
    }
    CDib& frame = show_->frameBuffer;
    if (!frame.Create(width_, height_, 32)) {
        std::memset(out, 0, rowBytes * static_cast<size_t>(height_));
        Complain("a frame of " + std::to_string(width_) + " x " + std::to_string(height_) +
                 " pixels cannot be rendered (at most " + std::to_string(kMaxPictureSide) + " on a side)");
        return;
    }
    show_->BlurFrames = motionBlur_ ? 1 : 0;
    show_->DraftRender = draft_;
    uint8_t* to = reinterpret_cast<uint8_t*>(out);
    // A progressive frame, as the host asks for one when it renders whole frames.
    const int time = ShowFrameAt(seconds, rate_);
    bool inHostFrame = false;
    if (!redFirst_ && show_->RendersStraight()) {
        // Straight into the host's frame, whose top line comes first: the buffer's rows
        // would only be copied there.
        uint8_t* bottom = to + static_cast<size_t>(height_ - 1) * rowBytes;
        if (show_->RenderFrame(time, FrameMode::kWholeFrame, true, width_, height_, &frame, false, bottom,
                               -static_cast<ptrdiff_t>(rowBytes))) {
            straight_ = Straight{true, time, draft_};
            inHostFrame = true;
        }
    } else if (show_->RenderFrame(time, FrameMode::kWholeFrame, true, width_, height_, &frame, false)) {
        straight_.valid = false;
    }
    if (!inHostFrame && straight_.valid) {
        // A frame that fails shows what the buffer would hold, the last frame rendered,
        // which went straight to the host: it is rendered into the buffer again.
        show_->BlurFrames = 0;
        show_->DraftRender = straight_.draft;
        show_->RenderFrame(straight_.time, FrameMode::kWholeFrame, true, width_, height_, &frame, false);
        straight_.valid = false;
    }
    // The buffer's row 0 is the bottom line.
    for (int y = 0; y < height_ && !inHostFrame; ++y) {
        uint8_t* row = to + static_cast<size_t>(y) * rowBytes;
        const uint8_t* from = frame.RowPtr(height_ - 1 - y);
        if (!redFirst_) {
            std::memcpy(row, from, rowBytes);
            continue;
        }
        // Red and blue change places in the copy, which costs what the copy costs, rather
        // than in a pass of the host's own over the frame.
        for (size_t x = 0; x < rowBytes; x += 4) {
            uint32_t p;
            std::memcpy(&p, from + x, 4);
            p = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
            std::memcpy(row + x, &p, 4);
        }
    }
    // The placeholder is drawn without alpha; a source's frame is opaque, or an editor
    // would lay nothing over the tracks below.
    if (show_->loadStatus == kLoadPlaceholder) {
        for (size_t i = 3; i < rowBytes * static_cast<size_t>(height_); i += 4) to[i] = 255;
    }
}
