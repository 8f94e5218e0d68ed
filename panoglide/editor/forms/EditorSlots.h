// The editor's windows as the editor's code finds them. Each slot holds its window while the
// window exists and is null otherwise, so commands work the same with and without a window
// open. The show reaches them only as its observer (EditorWindows below).
#pragma once

#include <cstdint>

#include "KeyFrame.h"
#include "ShowObserver.h"

class CDib;
class CDoc;

// The main window's private message that ends a drag in the stage or the timeline when the
// button is released over the main window.
constexpr unsigned kEndDragMessage = 1234532;

// Results of the editor's loop; any editor window may end it with one.
enum EditorResult { kEditorApply = 0, kEditorDiscard = 1 };

// Besides what the show's changes need, the slots carry what the main window's commands ask of the
// other windows. Those calls have harmless defaults so that a window implements only what
// it has.
class StageSlot {
public:
    virtual void Repaint() = 0;
    // Stage zoom: 1.0, 0.5, 0.25 or 0.1.
    virtual double Scale() const { return 1.0; }
    virtual void SetScale(double) {}
    virtual bool ShowCameraPath() const { return false; }
    virtual void SetShowCameraPath(bool) {}
    virtual bool CenterPicture() const { return false; }
    virtual void SetCenterPicture(bool) {}
    // A message handed straight to the window's own handler (the end-drag message).
    virtual void HandleOwnerMessage(unsigned, uintptr_t, intptr_t) {}
    // The main window moved or changed size: the same message posted on.
    virtual void PostOwnerMessage(unsigned, uintptr_t, intptr_t) {}
    // The window's handle (an HWND), for the forms drawn on the stage; null without one.
    virtual void* WindowHandle() const { return nullptr; }

protected:
    ~StageSlot() = default;
};

class ViewerSlot {
public:
    virtual void RenderCurrentFrame() = 0;
    virtual void UpdateTimeCode() = 0;
    // 1 forward, -1 backward, 0 stop.
    virtual void Play(int) {}
    virtual void Show(bool) {}
    // Client area size; false while the window has none.
    virtual bool ClientSize(int*, int*) const { return false; }
    // Draws a picture at the top-left of the client area at its own size.
    virtual void DrawPicture(const CDib&) {}
    virtual bool ShowTvSafe() const { return false; }
    virtual void SetShowTvSafe(bool) {}
    // Redraws everything, frame and overlays.
    virtual void RenderFull() {}
    // Lays itself out again as after a move.
    virtual void Relayout() {}
    // The fast render used while the frame or the time is being dragged.
    virtual void RenderQuick() {}
    // Draws the timecode field for time t.
    virtual void ShowTimecode(int) {}
    // Whether the viewer may sit outside the main window (a second screen).
    virtual bool DualScreen() const { return false; }
    virtual void SetDualScreen(bool) {}
    virtual void* WindowHandle() const { return nullptr; }

protected:
    ~ViewerSlot() = default;
};

class TimelineSlot {
public:
    virtual void KeepCursorVisible() = 0;
    // Timeline scale: frames per 60 pixels.
    virtual int FramesPer60Pixels() const = 0;
    virtual void SetFramesPer60Pixels(int) {}
    virtual void HandleOwnerMessage(unsigned, uintptr_t, intptr_t) {}
    virtual void PostOwnerMessage(unsigned, uintptr_t, intptr_t) {}
    // The time (frames from the show start, at least 0) at a window x, without the scroll
    // position: where a click during playback jumps to.
    virtual int TimeAtWindowX(int) const { return 0; }
    virtual void* WindowHandle() const { return nullptr; }

protected:
    ~TimelineSlot() = default;
};

class MainWindowSlot {
public:
    // The title names the show file.
    virtual void SetTitle() = 0;
    // The Edit items follow the current key, the clipboard and the undo ring.
    virtual void UpdateEditMenu() {}
    // Redraws the status panel with the camera values of a key.
    virtual void DrawStatus(const KeyFrame&) {}

protected:
    ~MainWindowSlot() = default;
};

extern MainWindowSlot* gMainWindowSlot;
extern StageSlot* gStageSlot;
extern ViewerSlot* gViewerSlot;
extern TimelineSlot* gTimelineSlot;

// The show's observer in the editor: a time change repaints the stage, renders the viewer,
// keeps the timeline cursor in view and updates the viewer's time code; a new show file
// retitles the main window. It reaches the windows through the slots, so it is one object
// for the process and harmless while no window is open.
class EditorWindows final : public ShowObserver {
public:
    void TimeShown() override;
    void ShowFileChanged() override;
};
// Makes the editor's windows the show's observer; every window and the commands do so for
// the show they are given.
void ObserveShow(CDoc& show);

// "Add key" as the editor does it: the replace tolerance shrinks to half the timeline's
// frames per 60 pixels when that is smaller.
int KeyReplaceTolerance();
bool AddKeyAtCurrentTime(CDoc& show);
