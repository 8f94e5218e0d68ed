// The viewer: a small floating window that shows the video image of the show at the
// current time (the part of the picture under the stage's camera frame), with a bar of
// transport buttons, the timecode and an add-key button below it. It plays the show in
// real time, renders quickly while the user drags and can overlay the TV-safe areas.
#pragma once

#include <cstdint>

#include "CDib.h"
#include "CrossPlatform.h"
#include "EditorSlots.h"
#include "ViewerGeometry.h"

class CDoc;

// The bitmaps of the bar's buttons: normal, pressed, active (0 none).
constexpr int kPlayBackwardsBitmaps[3] = {105, 106, 107};
constexpr int kStopBitmaps[3] = {102, 109, 110};
constexpr int kPlayBitmaps[3] = {108, 103, 104};
constexpr int kAddKeyBitmaps[3] = {111, 112, 0};

class ViewerWindow final : public WindowObject, public ViewerSlot {
public:
    explicit ViewerWindow(CDoc& show);
    ~ViewerWindow() override;

    // Reads its settings, places itself beside the main window, stays on top, registers in
    // the viewer slot and shows itself laid out at the show's aspect.
    bool Create(WindowObject& mainWindow);

    int HandleMessage(MessageId message, MessageWord wparam, MessageLong lparam) override;
    void Paint() override;

    // Renders the picture under the working key into the picture area and draws it; quick
    // renders on this thread at the lowest quality when the frame is not rotated.
    void Render(bool full);
    // Height from the width at the show's aspect; the place is saved in the settings.
    void Layout();

    // ViewerSlot
    void RenderCurrentFrame() override { Render(true); }
    void UpdateTimeCode() override;
    void Play(int direction) override;
    void Show(bool show) override;
    bool ClientSize(int* width, int* height) const override;
    void DrawPicture(const CDib& picture) override;
    bool ShowTvSafe() const override { return showTvSafe_; }
    void SetShowTvSafe(bool on) override { showTvSafe_ = on; }
    void RenderFull() override { Render(true); }
    void Relayout() override { Layout(); }
    void RenderQuick() override { Render(false); }
    void ShowTimecode(int time) override;
    bool DualScreen() const override { return dualScreen_; }
    void SetDualScreen(bool on) override { dualScreen_ = on; }
    void* WindowHandle() const override { return window_; }

    // Posted to itself after a move or a size change: lay out again.
    static constexpr MessageId kRelayoutMessage = kMsgApp + 0x1A7;

    int PlayDirection() const { return playDirection_; }
    const ImageButton& Button(ViewerButton button) const { return buttons_[button]; }
    std::int64_t TicksPerFrameValue() const { return ticksPerFrame_; }

private:
    // Drawing on the current surface.
    void DrawBackground(const Rect& client);
    void DrawButtons(int clientBottom);
    void DrawTimecode(int time, int clientBottom);
    void DrawFrame(const Rect& area);

    void LeftButtonDown(int x, int y);
    void LeftButtonUp(MessageWord wparam, MessageLong lparam);
    void DoubleClick(int x, int y);
    // All transport buttons normal, the one of the direction active.
    void ShowTransport();
    // The playback loop (ViewPlayback.cpp) and what one message taken from the queue does.
    void RunPlayback();
    void HandlePlaybackMessage(const LayerMessage& message);
    int ClientBottom() const;

    CDoc& show_;
    int playDirection_ = 0;
    std::int64_t startCounter_ = 0;
    std::int64_t ticksPerFrame_ = 1;
    int startTime_ = 0;
    int endTime_ = 0;
    bool showTvSafe_ = false;
    bool dualScreen_ = false;
    bool placed_ = false;
    bool layingOut_ = false;
    CDib frameBuffer_{1, 1, 32};
    ImageButton buttons_[4];
    Rect timecodeRect_;
};

// The window procedure of the viewer: it hands messages to the open viewer, then always
// to the default procedure.
void ViewerWindowProcedure(WindowHandle window, MessageId message, MessageWord wparam, MessageLong lparam);

// The open viewer, or null.
ViewerWindow* TheViewerWindow();

// Opened by the main window after the timeline, closed first; while open the viewer sits in
// its slot (EditorSlots.h).
bool OpenViewerWindow(WindowObject& mainWindow, CDoc& show);
void CloseViewerWindow();
