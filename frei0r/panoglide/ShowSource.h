// One instance of the source: its parameters, its own show and frame buffer, and the
// frames it makes. The show code keeps process-wide values (the frame rate, the settings
// text, the renderer's thread choice), so every call into a ShowSource holds one lock.
#pragma once

#include <cstdint>
#include <memory>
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
    void SetMotionBlur(bool on) { motionBlur_ = on; }
    void SetDraft(bool on) { draft_ = on; }
    // Frames with red, green, blue in memory (a host told RGBA8888), else blue first.
    void SetRedFirst(bool on) { redFirst_ = on; }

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

    int width_, height_;
    std::unique_ptr<CDoc> show_;
    CDib frame_;
    std::string showPath_;
    std::string rateText_;
    double rate_;
    bool motionBlur_;
    bool draft_;
    bool redFirst_ = false;
    bool showChanged_ = true;
    OneLineReport report_;
};
