// Stand-ins for the editor windows in their slots, for tests of what the show and the main
// window's commands ask of them. Each keeps what it was asked in plain fields; given a log,
// the calls the show makes on every time change also append their word to it, so a test
// can see their order across the three.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CDib.h"
#include "Doc.h"
#include "EditorSlots.h"

class FakeStage : public StageSlot {
public:
    void Repaint() override { ++repaints; }
    double Scale() const override { return scale; }
    void SetScale(double s) override { scale = s; }
    bool ShowCameraPath() const override { return cameraPath; }
    void SetShowCameraPath(bool on) override { cameraPath = on; }
    bool CenterPicture() const override { return center; }
    void SetCenterPicture(bool on) override { center = on; }
    void HandleOwnerMessage(unsigned message, uintptr_t, intptr_t) override { endDrags += message == kEndDragMessage; }

    double scale = 0.5;
    bool cameraPath = false, center = false;
    int repaints = 0, endDrags = 0;
};

class FakeViewer : public ViewerSlot {
public:
    explicit FakeViewer(std::string* log = nullptr) : log_(log) {}
    void RenderCurrentFrame() override { Note("viewer "); }
    void UpdateTimeCode() override {
        ++timecodes;
        Note("timecode ");
    }
    void Play(int direction) override { plays.push_back(direction); }
    void Show(bool on) override {
        visible = on;
        calls += on ? "show;" : "hide;";
    }
    bool ClientSize(int* w, int* h) const override {
        *w = 64;
        *h = 73;
        return true;
    }
    void DrawPicture(const CDib& picture) override {
        drawnWidth = picture.Width();
        drawnHeight = picture.Height();
    }
    bool ShowTvSafe() const override { return tvSafe; }
    void SetShowTvSafe(bool on) override { tvSafe = on; }
    void RenderFull() override { calls += "full;"; }
    void Relayout() override {
        ++relayouts;
        calls += "layout;";
    }
    bool DualScreen() const override { return dualScreen; }
    void SetDualScreen(bool on) override { dualScreen = on; }

    std::vector<int> plays;
    std::string calls;  // show, hide, full and layout, in order
    bool visible = true, tvSafe = false, dualScreen = false;
    int timecodes = 0, relayouts = 0, drawnWidth = 0, drawnHeight = 0;

private:
    void Note(const char* word) {
        if (log_) *log_ += word;
    }
    std::string* log_;
};

// Like the real timeline, with a show it finds the key under the time cursor whenever it is
// asked to keep the cursor in view.
class FakeTimeline : public TimelineSlot {
public:
    explicit FakeTimeline(int framesPer60Pixels = 30, CDoc* show = nullptr, std::string* log = nullptr)
        : scale(framesPer60Pixels), show_(show), log_(log) {}
    void KeepCursorVisible() override {
        if (log_) *log_ += "timeline ";
        if (show_) show_->currentKey = show_->KeyNear(show_->currentTime);
    }
    int FramesPer60Pixels() const override { return scale; }
    void SetFramesPer60Pixels(int s) override { scale = s; }

    int scale;

private:
    CDoc* show_;
    std::string* log_;
};
