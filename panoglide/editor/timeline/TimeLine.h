// The timeline: a strip along the bottom of the main window with the show's duration as a
// ruler, the picture as a band, a marker per keyframe and the current time as a red line.
// Dragging in it scrubs the time, dragging a marker moves its key (with Shift: every later
// key too), dropping a key on the picture's start deletes it, and a right click on a marker
// opens the key options form.
#pragma once

#include "CrossPlatform.h"
#include "EditorSlots.h"

class CDoc;

class TimelineWindow final : public WindowObject, public TimelineSlot {
public:
    explicit TimelineWindow(CDoc& show) : show_(show) { ObserveShow(show); }
    ~TimelineWindow() override;

    // Creates the bordered pop-up strip owned by the main window, fits the show's length
    // into it and shows it.
    bool Create(WindowObject& mainWindow);

    int HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    // Paints off-screen and copies the result, then lets the main window follow the current key.
    void Paint() override;

    // Frames per 60 pixels for a show of `length` frames, and the layout that follows.
    void Fit(int length);
    // Scrolls the current time into view when it is outside, then repaints.
    void KeepCurrentTimeVisible();

    // TimelineSlot
    void KeepCursorVisible() override { KeepCurrentTimeVisible(); }
    int FramesPer60Pixels() const override { return scale; }
    void SetFramesPer60Pixels(int framesPer60Pixels) override;
    void HandleOwnerMessage(unsigned message, uintptr_t wparam, intptr_t lparam) override;
    void PostOwnerMessage(unsigned message, uintptr_t wparam, intptr_t lparam) override;
    int TimeAtWindowX(int x) const override;
    void* WindowHandle() const override { return window_; }

    // The window is gone (destroyed by its close box): the object lets go of the handle.
    void ForgetWindow() { window_ = nullptr; }

    // --- state, in the plain style of the module ---
    int scale = 5;         // frames per 60 pixels
    int contentWidth = 4;  // the whole timeline in pixels, at most 32700
    int dragKey = -1;      // key being dragged, never key 0
    int downX = -1;        // content x of the last left-button press
    bool scrubbing = false;

private:
    // Places the strip along the owner's bottom edge, against its right side, and sets the
    // scroll range to the content.
    void Layout();
    // Paints now rather than when the queue runs dry: a second Delete right behind the first
    // must find the current key the repaint set.
    void Repaint();
    // The whole timeline on the current surface, whose origin is already shifted by `scroll`.
    void DrawContent(int clientWidth, int clientBottom, int scroll);
    void DrawRuler(int clientBottom);
    void DrawPictureAndKeys(int clientBottom);

    int ContentX(int windowX) const { return windowX + GetHorizontalScrollPosition(); }
    int TimeAtContentX(int x) const;
    int KeyAt(int windowX, int windowY) const;

    void MouseMove(int x, int y);
    void LeftButtonDown(int x, int y);
    void LeftButtonUp(int x, WPARAM wparam, LPARAM lparam);
    void RightButtonUp(int x, int y);
    // Moves the dragged key to t1 (with `shift`: every later key along) or drops it.
    void DropKey(int t0, int t1, bool shift);
    // Draws (or, drawn twice, erases) the drag ellipse at window x.
    void InvertDragMark(int x);
    void EndDrag();

    CDoc& show_;
    // Window x of the drag ellipse on the screen, -1 while none is drawn.
    int dragMarkX_ = -1;
    // Set while the window moves or changes its own scroll bars, whose size and move
    // messages are no reason to lay out again.
    bool movingSelf_ = false;
};

// The window procedure of the timeline: it hands messages to the open timeline, then always
// to the default procedure.
LRESULT CALLBACK TimelineWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Opened by the main window after the stage, closed before it; while open the timeline sits
// in its slot (EditorSlots.h).
bool OpenTimelineWindow(WindowObject& mainWindow, CDoc& show);
void CloseTimelineWindow();
