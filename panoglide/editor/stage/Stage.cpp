// The stage window's life, layout, messages and keyboard. The mouse is in StageMouse.cpp,
// the painting in StageDraw.cpp.
#include "Stage.h"

#include <new>

#include "Doc.h"
#include "Settings.h"

namespace {

StageWindow* gStage = nullptr;

constexpr int kStageSide = 4096;
constexpr int kScrollLine = 60;
constexpr int kStageStyle = kThinBorder | kPopup | kHorizontalScroll | kVerticalScroll;

// The scale of a stored percent, exact for the zoom steps (10 gives 0.1, not 0.1f).
double ScaleFromPercent(int percent) {
    return percent > 0 ? percent * 0.01 : static_cast<double>(StageScaleFromPercent(percent));
}

}  // namespace

StageWindow* TheStageWindow() { return gStage; }

LRESULT CALLBACK StageWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // No exception may leave a window procedure.
    try {
        if (gStage && gStage->Handle() == window) gStage->HandleMessage(message, wparam, lparam);
    } catch (...) {
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

StageWindow::~StageWindow() {
    if (gStageSlot == this) gStageSlot = nullptr;
    if (gStage == this) gStage = nullptr;
}

bool StageWindow::Create(WindowObject& owner) {
    scale_ = ScaleFromPercent(GetSettingInt("StageScale", 50));
    showCameraPath_ = GetSettingInt("ShowCameraPath", 0) != 0;
    centerPicture_ = GetSettingInt("CenterPic", 0) != 0;
    if (!WindowObject::Create(&owner, kStageStyle, StageWindowProcedure)) return false;
    Show(1);
    Layout();
    show_.GetKey(0, 0, &show_.workingKey);
    gStage = this;
    gStageSlot = this;
    return true;
}

void StageWindow::Destroy() {
    if (gStageSlot == this) gStageSlot = nullptr;
    if (gStage == this) gStage = nullptr;
    WindowObject::Destroy();
}

void StageWindow::Layout() {
    // Moving the window sends its own move and size messages, which come back here.
    if (layingOut_) return;
    layingOut_ = true;
    Rect r{0, 0, 640, 480};
    bool place = true;
    if (owner_) {
        Rect ownerRect;
        place = owner_->GetWindowRect(&ownerRect);
        if (place) r = StageLayoutRect(ownerRect, ScrollArrowWidth(), CaptionHeight(), MenuBarHeight());
    }
    if (place) {
        SetScrollRanges(kStageSide, kStageSide, r.right - r.left, r.bottom - r.top, true);
        Move(r, true);
    }
    layingOut_ = false;
}

void StageWindow::SetScale(double scale) {
    // A scale of 0 would divide every drag by zero.
    if (scale > 0) scale_ = scale;
}

StageView StageWindow::View() const {
    StageView v;
    v.scale = static_cast<float>(scale_);
    v.aspect = show_.aspect;
    v.scrollX = GetHorizontalScrollPosition();
    v.scrollY = GetVerticalScrollPosition();
    v.originX = originX_;
    v.originY = originY_;
    return v;
}

void StageWindow::HandleOwnerMessage(unsigned message, uintptr_t wparam, intptr_t lparam) {
    HandleMessage(message, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam));
}

void StageWindow::PostOwnerMessage(unsigned message, uintptr_t wparam, intptr_t lparam) {
    if (window_) PostToWindow(window_, message, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam));
}

int StageWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    const int x = static_cast<short>(LOWORD(lparam)), y = static_cast<short>(HIWORD(lparam));
    switch (message) {
        case WM_MOVE:
        case WM_SIZE: Layout(); return 0;
        case WM_PAINT: Paint(); return 0;
        case WM_CLOSE:
            // The editor ends as by its close box; the quit goes in order behind what is queued.
            PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, 0, 0);
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL:
            HandleScroll(message, wparam, kScrollLine);
            Paint();
            return 0;
        case WM_KEYDOWN:
        case WM_CHAR: KeyDown(message, wparam, lparam); return 0;
        case WM_MOUSEMOVE: MouseMove(x, y, wparam); return 0;
        case WM_LBUTTONDOWN: LeftButtonDown(x, y, wparam); return 0;
        case WM_LBUTTONUP: LeftButtonUp(x, y, wparam, lparam); return 0;
        case WM_RBUTTONUP: RightButtonUp(x, y, wparam); return 0;
        case kEndDragMessage: dragMode_ = kDragNone; return 0;
        default: return 1;
    }
}

void StageWindow::KeyDown(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_KEYDOWN) {
        const StageKeyResult r =
            ApplyStageKey(show_.workingKey, static_cast<int>(wparam), IsKeyDown(VK_CONTROL),
                          show_.workingPicture.Width(), show_.workingPicture.Height(), show_.aspect);
        if (r == kStageKeyApplied) Paint();
        if (r != kStageKeyPassedOn) return;
    }
    // The main window owns the menu shortcuts and the playback keys.
    if (owner_) owner_->HandleMessage(message, wparam, lparam);
}

bool OpenStageWindow(WindowObject& mainWindow, CDoc& show) {
    if (gStage) return false;  // one stage at a time
    StageWindow* stage = new (std::nothrow) StageWindow(show);
    if (!stage) return false;
    if (!stage->Create(mainWindow)) {
        delete stage;
        return false;
    }
    return true;
}

void CloseStageWindow() {
    StageWindow* stage = gStage;
    if (!stage) return;
    stage->Destroy();
    delete stage;
}
