// The stage: the show picture at the stage scale on a 4096 × 4096 scrolled surface, with the
// camera frame of the working key on it. The mouse moves, resizes, rotates and tilts the
// frame, the arrow and page keys nudge it; the working key lives in the show.
#pragma once

#include "CrossPlatform.h"
#include "EditorSlots.h"
#include "StageGeometry.h"

class CDoc;

class StageWindow final : public WindowObject, public StageSlot {
public:
    explicit StageWindow(CDoc& show) : show_(show) { ObserveShow(show); }
    ~StageWindow() override;

    // Reads the stage settings, creates the window owned by `owner`, shows and lays it out,
    // loads key 0 into the working key and registers in the stage slot.
    bool Create(WindowObject& owner);
    // Leaves the slot, then destroys the window.
    void Destroy();

    int HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    void Paint() override;

    // StageSlot
    void Repaint() override { Paint(); }
    double Scale() const override { return scale_; }
    void SetScale(double scale) override;
    bool ShowCameraPath() const override { return showCameraPath_; }
    void SetShowCameraPath(bool on) override { showCameraPath_ = on; }
    bool CenterPicture() const override { return centerPicture_; }
    void SetCenterPicture(bool on) override { centerPicture_ = on; }
    void HandleOwnerMessage(unsigned message, uintptr_t wparam, intptr_t lparam) override;
    void PostOwnerMessage(unsigned message, uintptr_t wparam, intptr_t lparam) override;
    void* WindowHandle() const override { return window_; }

    // What the last paint used: the picture's origin on the stage, the scroll position.
    StageView View() const;
    StageDragMode DragMode() const { return dragMode_; }

private:
    // Places the window between the main window's menu bar and the timeline's band.
    void Layout();
    void KeyDown(UINT message, WPARAM wparam, LPARAM lparam);
    void MouseMove(int x, int y, WPARAM flags);
    void LeftButtonDown(int x, int y, WPARAM flags);
    void LeftButtonUp(int x, int y, WPARAM wparam, LPARAM lparam);
    void RightButtonUp(int x, int y, WPARAM flags);
    // The cursor for the pointer at (x, y) while no drag runs.
    int HoverCursor(int x, int y, WPARAM flags) const;

    // Drawing (StageDraw.cpp), each on the current surface.
    void DrawBackground(const Rect& visibleStage) const;
    void DrawPicture() const;
    // The frame of the working key, yellow under black, in window pixels.
    void DrawSolidFrame(const CameraFrame& frame) const;
    // The XOR outline of the working key's frame on the window itself: drawn twice it is gone.
    void DrawRubberBand() const;

    CDoc& show_;
    // Kept as the exact zoom step (0.1 stays 0.1 for the zoom rules); the geometry gets it
    // as the float it has always been.
    double scale_ = 0.5;
    int originX_ = 0, originY_ = 0;
    StageDragMode dragMode_ = kDragNone;
    DragStart drag_;
    bool showCameraPath_ = false;
    bool centerPicture_ = false;
    bool layingOut_ = false;
};

// The window procedure of the stage: it hands messages to the open stage, then always to
// the default procedure.
LRESULT CALLBACK StageWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The open stage, or null.
StageWindow* TheStageWindow();

// Opened by the main window when the editor opens, closed before it; while open the stage
// sits in its slot (EditorSlots.h).
bool OpenStageWindow(WindowObject& mainWindow, CDoc& show);
void CloseStageWindow();
