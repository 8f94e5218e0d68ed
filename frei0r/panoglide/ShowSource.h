// One instance of the source: its parameters, its own show (with its frame rate, render
// choices and frame buffer), and the frames it makes. Instances render side by side on any
// threads; only reading the settings at construction waits for another instance. A host
// that hands one instance to several threads at once (MLT's slices) is taken one call at
// a time by the instance's own lock, which nothing else ever waits for.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "CDib.h"
#include "Doc.h"
#include "OneLineReport.h"

class ShowSource {
public:
    ShowSource(int width, int height);
    ~ShowSource();
    ShowSource(const ShowSource&) = delete;
    ShowSource& operator=(const ShowSource&) = delete;

    // A new show file is read at the next frame.
    void SetShow(const std::string& path);
    void SetFrameRate(const std::string& text);
    void SetMotionBlur(bool on) {
        std::lock_guard<std::mutex> hold(lock_);
        motionBlur_ = on;
    }
    void SetDraft(bool on) {
        std::lock_guard<std::mutex> hold(lock_);
        draft_ = on;
    }
    // Frames with red, green, blue in memory (a host told RGBA8888), else blue first.
    void SetRedFirst(bool on) {
        std::lock_guard<std::mutex> hold(lock_);
        redFirst_ = on;
    }

    const std::string& Show() const { return showPath_; }
    const std::string& FrameRateText() const { return rateText_; }
    bool MotionBlur() const { return motionBlur_; }
    bool Draft() const { return draft_; }

    // The frame at `seconds` of host time as width × height BGRA (or RGBA) pixels, top line first.
    void Render(double seconds, uint32_t* out);

private:
    void LoadShow();
    void UsePlaceholder();
    // One line on standard error for the instance's first problem; later ones stay quiet.
    void Complain(const std::string& why);

    std::mutex lock_;
    int width_, height_;
    std::unique_ptr<CDoc> show_;
    std::string showPath_;
    std::string rateText_;
    double rate_;
    bool motionBlur_;
    bool draft_;
    bool redFirst_ = false;
    bool showChanged_ = true;
    // The last frame, when it was rendered straight into the host's frame and not into the
    // show's buffer: its time and draft choice.
    struct Straight {
        bool valid = false;
        int time = 0;
        bool draft = false;
    } straight_;
    OneLineReport report_;
};
