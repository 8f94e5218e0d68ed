/*
 * Runs an effect's modal settings window, with the preview, sliders and placement dragging that go
 * with it. Run fetches a sample frame, loads the record and opens the dialog; Procedure finds the
 * effect object behind the window and Dispatch sorts the messages to the handlers. Handlers change
 * the effect's values and call Repaint, which marks the overlay stale, and OnPaint then rebuilds
 * it and draws the scene. The SettingsState inside the effect object is shared by all of these
 * steps. The record goes back to the host's parameter only when the window ends with OK.
 */
#include "SettingsDialog.h"

#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "ControlsBelowPreview.h"
#include "DialogSeams.h"
#include "PreviewPainter.h"

namespace overlay {

const wchar_t kMakerAddress[] = L"https://www.nodera.example/effects/";

namespace {

constexpr int kClosedHandCursor = 1004;

// Ends a paint message's drawing on every way out.
struct PaintScope {
    HWND window;
    // Must stay declared before dc: members are initialised in this order, and BeginPaint fills ps
    // while dc is being set. The other way round, the braces would wipe what it wrote.
    PAINTSTRUCT ps{};
    HDC dc;
    explicit PaintScope(HWND w) : window(w), dc(BeginPaint(w, &ps)) {}
    ~PaintScope() { EndPaint(window, &ps); }
};

// System cursors load from a null instance, the two hands from this module's resources.
// LoadCursorW returns shared cursors, so none of them is destroyed here.
HCURSOR CursorFor(PreviewCursor c, int openHand) {
    switch (c) {
        case PreviewCursor::SizeNwse: return LoadCursorW(nullptr, IDC_SIZENWSE);
        case PreviewCursor::SizeNesw: return LoadCursorW(nullptr, IDC_SIZENESW);
        case PreviewCursor::SizeNs: return LoadCursorW(nullptr, IDC_SIZENS);
        case PreviewCursor::SizeWe: return LoadCursorW(nullptr, IDC_SIZEWE);
        case PreviewCursor::ClosedHand: return LoadCursorW(ModuleInstance(), MAKEINTRESOURCEW(kClosedHandCursor));
        case PreviewCursor::OpenHand: return LoadCursorW(ModuleInstance(), MAKEINTRESOURCEW(openHand));
        case PreviewCursor::Cross: return LoadCursorW(nullptr, IDC_CROSS);
        default: return LoadCursorW(nullptr, IDC_ARROW);
    }
}

void InitControlClasses() {
    // The static makes this run once however often the window opens. The track bar class has to
    // exist before the dialog is created, or its sliders cannot be.
    static const bool done = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)done;
}

}  // namespace

// The suffixes follow the order of Language, so German (1) with the name "X" ends in "X Help
// de.chm" and English adds nothing. The mask keeps the index inside the four entries.
std::wstring HelpFile(const std::wstring& hostFolder, const wchar_t* name, Language language) {
    static const wchar_t* const suffix[] = {L"", L" de", L" es", L" fr"};
    return hostFolder + L"\\Plugins\\RTFx\\Nodera\\" + name + L" Help" + suffix[static_cast<int>(language) & 3] +
           L".chm";
}

BOOL EffectObject::RunSettingsWindow(RTFx::IParameterSet* parameters, RTFx::IServices* services,
                                     RTFx::ICustomUICallback* callback) {
    return SettingsDialog::Run(*this, parameters, services, callback);
}

// Only the preview's rectangle is invalidated, without erasing it, so the controls do not flicker.
// UpdateWindow paints before it returns, which keeps the preview in step with a drag or slider.
void EffectObject::Repaint(HWND dialog) {
    settings_.dirty = true;
    const RECT area = PreviewRect(PreviewSizeAt(previewScale_));
    InvalidateRect(dialog, &area, FALSE);
    UpdateWindow(dialog);
}

void SettingsDialog::FetchSample(SettingsState& state, RTFx::IServices* services, RTFx::ICustomUICallback* callback) {
    // Without these the sample stays empty and the window opens with no background frame.
    if (!services || !callback) return;
    RTFx::HostRef<RTFx::IFormat> format;
    services->CreateFormat(RTFx::IID_IFormat, format.Out(), 720, 480, 4, 0, 1, 1, 1.0f, 0);
    RTFx::IImage* image = nullptr;  // the host's; not ours to release
    int32_t first = 0, second = 0, third = 0;
    const RTFx::TimeValue time{0, 29970, 1000};
    if (callback->GetSampleImage(0, time, &image, format.get(), &first, &second, &third) && image) {
        // The lent image is turned into one that the state holds a reference to, since the preview
        // needs it for as long as the window is open. A failed call may leave something in the
        // reference, so it is cleared.
        if (services->CreateImage(RTFx::IID_SampleImage, state.sample.Out(), image, first, format.get(), second,
                                  third) != RTFx::kOk)
            state.sample.Reset();
    }
}

BOOL SettingsDialog::Run(EffectObject& e, RTFx::IParameterSet* parameters, RTFx::IServices* services,
                         RTFx::ICustomUICallback* callback) {
    SettingsState& state = e.settings_;
    // Whatever ends the window, its bitmaps and the host's objects go with it.
    struct Closing {
        EffectObject& e;
        // Runs on each way out of Run, also when OpenSettings declines or something throws. The
        // lock and TV-safe settings are not touched and carry over to the next window; Cancel only
        // ends a drag that was still going.
        ~Closing() {
            SettingsState& s = e.settings_;
            s.sampleBitmap.reset();
            s.overlay.reset();
            e.ClosePreview();
            s.sample.Reset();
            s.callback = nullptr;
            s.editor.Cancel();
        }
    } closing{e};

    state.callback = callback;
    FetchSample(state, services, callback);
    e.LoadSettingsRecord(parameters);
    if (!e.OpenSettings()) return FALSE;

    InitControlClasses();
    // One template per language, in the order of the Language values.
    const int id = e.Layout().templates[static_cast<int>(e.language()) & 3];
    HWND owner = callback ? callback->GetParentWindow() : nullptr;
    // Blocks until EndDialog. The effect object travels as the last argument and arrives in
    // WM_INITDIALOG's lParam.
    const INT_PTR result =
        DialogBoxParamW(ModuleInstance(), MAKEINTRESOURCEW(id), owner, Procedure, reinterpret_cast<LPARAM>(&e));
    // Cancel, the close button and a dialog that could not be created all end here, leaving the
    // host's parameter as it was.
    if (result != IDOK) return FALSE;
    e.WriteStoredRecord(parameters);
    return TRUE;
}

INT_PTR CALLBACK SettingsDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_INITDIALOG) {
            // Stored before OnInit so that messages sent to the dialog during its set-up already
            // find the object.
            SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
            OnInit(*reinterpret_cast<EffectObject*>(lParam), dialog);
            return TRUE;
        }
        // Still null for messages that come before WM_INITDIALOG, such as WM_SETFONT; those go to
        // the default handling.
        auto* e = reinterpret_cast<EffectObject*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
        return e ? Dispatch(*e, dialog, message, wParam, lParam) : FALSE;
    } catch (...) {
        return FALSE;  // nothing may unwind into the dialog manager
    }
}

INT_PTR SettingsDialog::Dispatch(EffectObject& e, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: OnPaint(e, dialog); return TRUE;
        case WM_CLOSE: EndDialog(dialog, IDCANCEL); return TRUE;
        case WM_COMMAND:
            // The high word is the notification code. Button clicks have 0; notices from other
            // controls, such as a change in an edit field, are left alone.
            if (HIWORD(wParam) != 0) return FALSE;
            return OnCommand(e, dialog, LOWORD(wParam));
        case WM_HSCROLL:
            // A zero lParam means the window's own scroll bar rather than a slider control.
            if (!lParam) return FALSE;
            OnSlider(e, dialog, reinterpret_cast<HWND>(lParam), LOWORD(wParam));
            return TRUE;
        case WM_TIMER: e.OnTimer(dialog, wParam); return TRUE;
        // The coordinates are read as signed values, because during a captured drag the mouse can
        // be left of or above the window.
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: OnMouse(e, dialog, message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam); return TRUE;
        case WM_CAPTURECHANGED:
            // lParam names the window that gets the mouse; if that is the dialog itself, the drag
            // goes on.
            if (reinterpret_cast<HWND>(lParam) != dialog) OnCaptureLost(e, dialog);
            return TRUE;
        case WM_SETCURSOR:
            // Over the dialog itself the preview's cursor stays; the class arrow would replace it.
            if (reinterpret_cast<HWND>(wParam) == dialog && LOWORD(lParam) == HTCLIENT && e.settings_.cursor) {
                SetCursor(e.settings_.cursor);
                // A dialog procedure's return value only says that the message was handled. The
                // answer to WM_SETCURSOR has to be stored here, and TRUE stops the default from
                // setting another cursor.
                SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

void SettingsDialog::OnInit(EffectObject& e, HWND dialog) {
    RECT client{};
    GetClientRect(dialog, &client);
    // The scale comes first: the preview's size, and so how far down the controls must move,
    // follows from it.
    e.previewScale_ = PreviewScaleFor(client.right - client.left);
    KeepControlsBelow(dialog, PreviewRect(PreviewSizeAt(e.previewScale_)).bottom);
    const DialogLayout& layout = e.Layout();
    CheckDlgButton(dialog, layout.lockAspect, e.settings_.editor.lockAspect ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, layout.showTvSafe, e.settings_.showTvSafe ? BST_CHECKED : BST_UNCHECKED);
    // With no cursor chosen yet, WM_SETCURSOR keeps its default handling until the first mouse
    // message picks one.
    e.settings_.cursor = nullptr;
    e.InitControls(dialog);
}

void SettingsDialog::OnPaint(EffectObject& e, HWND dialog) {
    PaintScope paint(dialog);
    SettingsState& s = e.settings_;
    // Converted at the first paint, which has a window to work with. FromDib returns a wrapper
    // even on failure, so a bad conversion is not tried again at each paint.
    if (!s.sampleBitmap && s.sample) {
        BITMAPINFOHEADER header{};
        if (s.sample->GetBitmapInfoHeader(&header) == RTFx::kOk && s.sample->GetPixels())
            s.sampleBitmap = FromDib(dialog, header, s.sample->GetPixels());
    }
    e.PreparePreview(dialog);
    const Placement r = e.EditedPlacement();
    if (s.dirty) {
        // A null result keeps the previous overlay and leaves dirty set, so the next paint tries
        // again. The overlay is made at the placement's size, so resizing needs a new one.
        if (BitmapPtr overlay = e.ProcessedOverlay(r.right - r.left, r.bottom - r.top)) {
            s.overlay = std::move(overlay);
            s.dirty = false;
        }
    }
    // The scene only borrows the two bitmaps; they stay owned by the settings state while it is
    // painted.
    PreviewScene scene;
    scene.size = PreviewSizeAt(e.previewScale_);
    scene.sample = s.sampleBitmap.get();
    scene.overlay = s.overlay.get();
    scene.placement = r;
    scene.frame = e.FrameShown();
    scene.tvSafe = s.showTvSafe;
    // The whole picture is composed off screen and drawn in one go, so half-finished stages are
    // not seen.
    const BitmapPtr preview = PaintPreviewBitmap(scene);
    DrawPreview(paint.dc, *preview);
}

// Ids that every effect's dialog has are handled here, and the rest are offered to the effect. The
// button's id becomes the dialog's result, which is how Run learns of OK.
BOOL SettingsDialog::OnCommand(EffectObject& e, HWND dialog, int id) {
    const DialogLayout& layout = e.Layout();
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id);
    } else if (id == layout.help) {
        ShowHelp(e);
    } else if (id == layout.about) {
        Seams().openWebPage(kMakerAddress);
    } else if (id == layout.lockAspect) {
        // No repaint here: the lock steers later drags and is not part of the painted scene.
        e.settings_.editor.lockAspect = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
    } else if (id == layout.showTvSafe) {
        e.settings_.showTvSafe = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
        e.Repaint(dialog);
    } else {
        return e.OnCommand(dialog, id) ? TRUE : FALSE;
    }
    return TRUE;
}

void SettingsDialog::OnSlider(EffectObject& e, HWND dialog, HWND bar, int code) {
    const int id = GetDlgCtrlID(bar);
    int stored = 0;
    // Not one of the effect's sliders, so there is no value to follow.
    if (!e.SliderValue(id, stored)) return;
    if (code == TB_PAGEUP || code == TB_PAGEDOWN) {
        // A click beside the thumb moves no value: every slider goes back to its own.
        int count = 0;
        const int* ids = e.SliderIds(count);
        for (int i = 0; i < count; ++i) {
            int v = 0;
            if (e.SliderValue(ids[i], v)) SendDlgItemMessageW(dialog, ids[i], TBM_SETPOS, TRUE, v);
        }
        return;
    }
    // The track bar has moved its thumb before it tells us, by a line, to either end (Home,
    // End), by a wheel's several lines or under the mouse; the value follows the thumb
    // whatever the code. The message's own position has only 16 bits.
    const int lo = static_cast<int>(SendMessageW(bar, TBM_GETRANGEMIN, 0, 0));
    const int hi = static_cast<int>(SendMessageW(bar, TBM_GETRANGEMAX, 0, 0));
    // std::clamp is undefined when the upper bound is below the lower; taking the larger of the
    // two turns a range of 0 to -1 into 0 to 0.
    const int value = std::clamp(static_cast<int>(SendMessageW(bar, TBM_GETPOS, 0, 0)), lo, std::max(lo, hi));
    // Messages that leave the value as it was, such as the one ending a drag, cost no repaint.
    if (value == stored) return;
    SendMessageW(bar, TBM_SETPOS, TRUE, value);
    e.StoreSliderValue(dialog, id, value);
    e.Repaint(dialog);
}

// Feeds the mouse to the placement editor, then to the effect, and last picks the cursor. The
// order matters, because the cursor depends on the drag state and mode that the first two steps
// leave behind.
void SettingsDialog::OnMouse(EffectObject& e, HWND dialog, UINT message, int x, int y, WPARAM keys) {
    SettingsState& s = e.settings_;
    // The editor works in the preview's coordinates, whose origin lies kPreviewInset in from the
    // client corner on both axes.
    const int px = x - kPreviewInset, py = y - kPreviewInset;
    const PreviewMode mode = e.MouseMode();
    const bool pressed = message == WM_LBUTTONDOWN || (message == WM_MOUSEMOVE && (keys & MK_LBUTTON));
    // A reference, so the editor changes the effect's placement itself and the cursor choice below
    // sees the new position.
    Placement& r = e.EditedPlacement();
    // Moves with no button down do not reach the editor; a release does even though it does not
    // count as pressed.
    if (mode == PreviewMode::Editing && (message != WM_MOUSEMOVE || pressed)) {
        const PlacementEditor::Event event = message == WM_LBUTTONDOWN ? PlacementEditor::Event::Press
                                             : message == WM_LBUTTONUP ? PlacementEditor::Event::Release
                                                                       : PlacementEditor::Event::Move;
        s.editor.Handle(event, px, py, r, PreviewSizeAt(e.previewScale_));
        s.dirty = true;
        if (event != PlacementEditor::Event::Press) e.Repaint(dialog);
        // A drag follows the mouse beyond the preview and the window, so that its release
        // reaches the dialog wherever the button comes up.
        if (event == PlacementEditor::Event::Press && (s.editor.moving() || s.editor.handleDrag())) SetCapture(dialog);
    }
    if (message == WM_LBUTTONUP) {
        // The drag is over; releasing the capture ends it in OnCaptureLost as well, should the
        // mode have changed under it.
        if (GetCapture() == dialog) ReleaseCapture();
        e.OnPreviewButtonUp(dialog, px, py);
    }
    // The mode is asked for again because the effect's button-up handler may have changed it.
    const PreviewCursor c =
        ChooseCursor(e.MouseMode(), s.editor.CursorHandle(r, px, py), s.editor.moving(), Inside(r, px, py), pressed);
    s.cursor = CursorFor(c, e.Layout().openHandCursor);
    // Set directly because Windows sends no WM_SETCURSOR while the mouse is captured; the stored
    // copy serves that message at other times.
    SetCursor(s.cursor);
}

void SettingsDialog::OnCaptureLost(EffectObject& e, HWND dialog) {
    // Another window took the mouse (a message box, the task switcher) or the button came up
    // and the capture went: the drag ends where its last move left the placement.
    SettingsState& s = e.settings_;
    // Losing the capture with no drag under way needs no repaint.
    if (!s.editor.moving() && !s.editor.handleDrag()) return;
    s.editor.Cancel();
    e.Repaint(dialog);
}

void SettingsDialog::ShowHelp(const EffectObject& e) {
    std::wstring folder;
    // If the host's folder cannot be found, the Help button does nothing.
    if (!HostFolder(folder)) return;
    Seams().showHelp(HelpFile(folder, e.Layout().helpName, e.language()));
}

}  // namespace overlay
