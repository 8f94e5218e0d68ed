/*
 * Runs the modal settings window of an effect, leaving what differs between effects to a
 * SettingsPage. Run loads the record into the page, shows the dialog and writes the record back
 * only on OK. Procedure finds the SettingsWindow stored in the dialog and Dispatch hands each
 * message to its handler. Handlers change the page's values or the shared SettingsState, then call
 * RepaintPreview, which marks the overlay dirty and paints at once; OnPaint rebuilds the overlay
 * only when it is dirty.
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
    // while dc is being initialised.
    PAINTSTRUCT ps{};
    HDC dc;
    explicit PaintScope(HWND w) : window(w), dc(BeginPaint(w, &ps)) {}
    ~PaintScope() { EndPaint(window, &ps); }
};

// The closed hand is one resource for all pages, while the open hand's id comes from the page's
// layout. Cursors from LoadCursorW are shared, so nobody destroys them.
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

// Has to run before the dialog is created, because a template holding a track bar cannot be
// created until that class is registered. The static makes it happen once.
void InitControlClasses() {
    static const bool done = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)done;
}

}  // namespace

std::wstring HelpFile(const std::wstring& hostFolder, const wchar_t* name, Language language) {
    static const wchar_t* const suffix[] = {L"", L" de", L" es", L" fr"};
    // The mask keeps the index within the four suffixes; index 1, for example, gives a file name
    // ending in " Help de.chm".
    return hostFolder + L"\\Plugins\\RTFx\\Nodera\\" + name + L" Help" + suffix[static_cast<int>(language) & 3] +
           L".chm";
}

void RepaintPreview(EffectObject& effect, HWND dialog) {
    // Set before UpdateWindow, which sends WM_PAINT straight away; set afterwards, this paint
    // would still show the old overlay.
    effect.settings().dirty = true;
    const RECT area = PreviewRect(PreviewSizeAt(effect.previewScale()));
    // No background erase is asked for, since the preview bitmap covers the whole rectangle and
    // erasing first would flicker.
    InvalidateRect(dialog, &area, FALSE);
    UpdateWindow(dialog);
}

void SettingsDialog::FetchSample(SettingsState& state, RTFx::IServices* services, RTFx::ICustomUICallback* callback) {
    // Without a sample the dialog still works: the preview shows the message text in its place.
    if (!services || !callback) return;
    RTFx::HostRef<RTFx::IFormat> format;
    services->CreateFormat(RTFx::IID_IFormat, format.Out(), 720, 480, 4, 0, 1, 1, 1.0f, 0);
    RTFx::IImage* image = nullptr;  // the host's; not ours to release
    int32_t first = 0, second = 0, third = 0;
    const RTFx::TimeValue time{0, 29970, 1000};
    if (callback->GetSampleImage(0, time, &image, format.get(), &first, &second, &third) && image) {
        if (services->CreateImage(RTFx::IID_SampleImage, state.sample.Out(), image, first, format.get(), second,
                                  third) != RTFx::kOk)
            state.sample.Reset();
    }
}

BOOL SettingsDialog::Run(EffectObject& effect, SettingsPage& page, RTFx::IParameterSet* parameters,
                         RTFx::IServices* services, RTFx::ICustomUICallback* callback) {
    // Lives on this stack frame while the dialog keeps a pointer to it. That holds because
    // DialogBoxParamW does not return until the window is gone.
    SettingsWindow w{effect, page};
    SettingsState& state = effect.settings();
    // Whatever ends the window, its bitmaps and the host's objects go with it.
    struct Closing {
        // Declared after `w`, so it is destroyed first and may still use it. It runs on every
        // return, which means page.Close() is also called when Open() gave false. The sample
        // bitmap goes before the host image it was made from.
        SettingsWindow& w;
        ~Closing() {
            SettingsState& s = w.effect.settings();
            s.sampleBitmap.reset();
            s.overlay.reset();
            w.page.Close();
            s.sample.Reset();
            s.callback = nullptr;
            s.editor.Cancel();
        }
    } closing{w};

    state.callback = callback;
    FetchSample(state, services, callback);
    page.LoadRecord(parameters);
    if (!page.Open()) return FALSE;

    InitControlClasses();
    const int id = page.Layout().templates[static_cast<int>(effect.language()) & 3];
    HWND owner = callback ? callback->GetParentWindow() : nullptr;
    const INT_PTR result =
        DialogBoxParamW(ModuleInstance(), MAKEINTRESOURCEW(id), owner, Procedure, reinterpret_cast<LPARAM>(&w));
    // Cancel, closing the window and a dialog that could not be created all end here, with the
    // host's parameters left unwritten.
    if (result != IDOK) return FALSE;
    effect.WriteStoredRecord(parameters);
    return TRUE;
}

INT_PTR CALLBACK SettingsDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
            OnInit(*reinterpret_cast<SettingsWindow*>(lParam), dialog);
            return TRUE;
        }
        // Some messages, WM_SETFONT among them, arrive before WM_INITDIALOG; the pointer is still
        // null then and they get the default handling.
        auto* w = reinterpret_cast<SettingsWindow*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
        return w ? Dispatch(*w, dialog, message, wParam, lParam) : FALSE;
    } catch (...) {
        return FALSE;  // nothing may unwind into the dialog manager
    }
}

INT_PTR SettingsDialog::Dispatch(SettingsWindow& w, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: OnPaint(w, dialog); return TRUE;
        case WM_CLOSE: EndDialog(dialog, IDCANCEL); return TRUE;
        case WM_COMMAND:
            // A button click, and Enter or Esc turned into IDOK or IDCANCEL, carry 0 here; other
            // notifications, such as focus changes, are left alone.
            if (HIWORD(wParam) != 0) return FALSE;
            return OnCommand(w, dialog, LOWORD(wParam));
        case WM_HSCROLL:
            // A null lParam means a scroll bar of the window itself, not a track bar.
            if (!lParam) return FALSE;
            OnSlider(w, dialog, reinterpret_cast<HWND>(lParam), LOWORD(wParam));
            return TRUE;
        case WM_TIMER: w.page.OnTimer(dialog, wParam); return TRUE;
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        // The GET_ macros keep the sign: during a captured drag the mouse may be left of or above
        // the window, giving negative coordinates.
        case WM_LBUTTONUP: OnMouse(w, dialog, message, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam); return TRUE;
        case WM_CAPTURECHANGED:
            // lParam is the window gaining the capture, so the dialog taking it itself does not
            // end a drag.
            if (reinterpret_cast<HWND>(lParam) != dialog) OnCaptureLost(w, dialog);
            return TRUE;
        case WM_SETCURSOR:
            // Over the dialog itself the preview's cursor stays; the class arrow would replace it.
            if (reinterpret_cast<HWND>(wParam) == dialog && LOWORD(lParam) == HTCLIENT && w.effect.settings().cursor) {
                SetCursor(w.effect.settings().cursor);
                // A dialog procedure's return value only says that the message was handled. The
                // result proper goes through DWLP_MSGRESULT, and TRUE there stops Windows from
                // setting another cursor.
                SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

void SettingsDialog::OnInit(SettingsWindow& w, HWND dialog) {
    RECT client{};
    GetClientRect(dialog, &client);
    // The order matters: the client width decides the scale, the scale decides the preview's
    // height, and only then is it known how far down the controls must go.
    w.effect.SetPreviewScale(PreviewScaleFor(client.right - client.left));
    KeepControlsBelow(dialog, PreviewRect(PreviewSizeAt(w.effect.previewScale())).bottom);
    const DialogLayout& layout = w.page.Layout();
    CheckDlgButton(dialog, layout.lockAspect, w.effect.settings().editor.lockAspect ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, layout.showTvSafe, w.effect.settings().showTvSafe ? BST_CHECKED : BST_UNCHECKED);
    // Until the first mouse message chooses a cursor, null lets WM_SETCURSOR fall through to the
    // default.
    w.effect.settings().cursor = nullptr;
    w.page.InitControls(dialog);
}

void SettingsDialog::OnPaint(SettingsWindow& w, HWND dialog) {
    PaintScope paint(dialog);
    SettingsState& s = w.effect.settings();
    // Converted once and then kept until the dialog closes. If no bitmap comes of it, the next
    // paint tries again.
    if (!s.sampleBitmap && s.sample) {
        BITMAPINFOHEADER header{};
        if (s.sample->GetBitmapInfoHeader(&header) == RTFx::kOk && s.sample->GetPixels())
            s.sampleBitmap = FromDib(dialog, header, s.sample->GetPixels());
    }
    w.page.PreparePreview(dialog);
    const Placement r = w.page.EditedPlacement();
    if (s.dirty) {
        // When the page returns no overlay, the previous one stays and `dirty` remains set. This
        // paint then stretches the old overlay to the new placement, and the next one asks again.
        if (BitmapPtr overlay = w.page.ProcessedOverlay(r.right - r.left, r.bottom - r.top)) {
            s.overlay = std::move(overlay);
            s.dirty = false;
        }
    }
    PreviewScene scene;
    scene.size = PreviewSizeAt(w.effect.previewScale());
    scene.sample = s.sampleBitmap.get();
    scene.overlay = s.overlay.get();
    scene.placement = r;
    scene.frame = w.page.FrameShown();
    scene.tvSafe = s.showTvSafe;
    const BitmapPtr preview = PaintPreviewBitmap(scene);
    DrawPreview(paint.dc, *preview);
}

BOOL SettingsDialog::OnCommand(SettingsWindow& w, HWND dialog, int id) {
    const DialogLayout& layout = w.page.Layout();
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id);
    } else if (id == layout.help) {
        ShowHelp(w);
    } else if (id == layout.about) {
        Seams().openWebPage(kMakerAddress);
    } else if (id == layout.lockAspect) {
        w.effect.settings().editor.lockAspect = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
    } else if (id == layout.showTvSafe) {
        w.effect.settings().showTvSafe = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
        RepaintPreview(w.effect, dialog);
    } else {
        return w.page.OnCommand(dialog, id) ? TRUE : FALSE;
    }
    return TRUE;
}

// Brings the stored value into line with the thumb and repaints only if it changed. Bars whose id
// the page does not know are ignored.
void SettingsDialog::OnSlider(SettingsWindow& w, HWND dialog, HWND bar, int code) {
    const int id = GetDlgCtrlID(bar);
    int stored = 0;
    if (!w.page.SliderValue(id, stored)) return;
    // The Page Up and Page Down keys send these same codes, so they move no value either.
    if (code == TB_PAGEUP || code == TB_PAGEDOWN) {
        // A click beside the thumb moves no value: every slider goes back to its own.
        int count = 0;
        const int* ids = w.page.SliderIds(count);
        for (int i = 0; i < count; ++i) {
            int v = 0;
            if (w.page.SliderValue(ids[i], v)) SendDlgItemMessageW(dialog, ids[i], TBM_SETPOS, TRUE, v);
        }
        return;
    }
    // The track bar has moved its thumb before it tells us, by a line, to either end (Home,
    // End), by a wheel's several lines or under the mouse; the value follows the thumb
    // whatever the code. The message's own position has only 16 bits.
    const int lo = static_cast<int>(SendMessageW(bar, TBM_GETRANGEMIN, 0, 0));
    const int hi = static_cast<int>(SendMessageW(bar, TBM_GETRANGEMAX, 0, 0));
    // std::clamp needs its bounds in order, hence the max: with a range of 0 to 100 a position of
    // 130 becomes 100, and if hi were below lo the result would be lo.
    const int value = std::clamp(static_cast<int>(SendMessageW(bar, TBM_GETPOS, 0, 0)), lo, std::max(lo, hi));
    // A drag ends with further notifications at the same position; they stop here without
    // rebuilding the overlay.
    if (value == stored) return;
    SendMessageW(bar, TBM_SETPOS, TRUE, value);
    w.page.StoreSliderValue(dialog, id, value);
    RepaintPreview(w.effect, dialog);
}

void SettingsDialog::OnMouse(SettingsWindow& w, HWND dialog, UINT message, int x, int y, WPARAM keys) {
    SettingsState& s = w.effect.settings();
    // Takes client coordinates into those of the placement. The results may be negative or lie
    // beyond the preview.
    const int px = x - kPreviewInset, py = y - kPreviewInset;
    const PreviewMode mode = w.page.MouseMode();
    // For a move the button state comes from the message's own key flags, so no record of earlier
    // presses is needed.
    const bool pressed = message == WM_LBUTTONDOWN || (message == WM_MOUSEMOVE && (keys & MK_LBUTTON));
    Placement& r = w.page.EditedPlacement();
    // Moves without the button skip the editor and only update the cursor below; a press or a
    // release always reaches it in Editing mode.
    if (mode == PreviewMode::Editing && (message != WM_MOUSEMOVE || pressed)) {
        const PlacementEditor::Event event = message == WM_LBUTTONDOWN ? PlacementEditor::Event::Press
                                             : message == WM_LBUTTONUP ? PlacementEditor::Event::Release
                                                                       : PlacementEditor::Event::Move;
        s.editor.Handle(event, px, py, r, PreviewSizeAt(w.effect.previewScale()));
        s.dirty = true;
        // A press only marks the overlay dirty; the repaint comes with the move or release that
        // follows.
        if (event != PlacementEditor::Event::Press) RepaintPreview(w.effect, dialog);
        // A drag follows the mouse beyond the preview and the window, so that its release
        // reaches the dialog wherever the button comes up.
        if (event == PlacementEditor::Event::Press && (s.editor.moving() || s.editor.handleDrag())) SetCapture(dialog);
    }
    if (message == WM_LBUTTONUP) {
        // The drag is over; releasing the capture ends it in OnCaptureLost as well, should the
        // mode have changed under it.
        if (GetCapture() == dialog) ReleaseCapture();
        w.page.OnPreviewButtonUp(dialog, px, py);
    }
    // The mode is asked for again, not taken from `mode`, because OnPreviewButtonUp may have
    // changed it.
    const PreviewCursor c = ChooseCursor(w.page.MouseMode(), s.editor.CursorHandle(r, px, py), s.editor.moving(),
                                         Inside(r, px, py), pressed);
    // Kept for WM_SETCURSOR, which would otherwise restore the arrow, and also set directly,
    // because Windows sends no WM_SETCURSOR while the mouse is captured.
    s.cursor = CursorFor(c, w.page.Layout().openHandCursor);
    SetCursor(s.cursor);
}

void SettingsDialog::OnCaptureLost(SettingsWindow& w, HWND dialog) {
    // Another window took the mouse (a message box, the task switcher) or the button came up
    // and the capture went: the drag ends where its last move left the placement.
    SettingsState& s = w.effect.settings();
    // ReleaseCapture in OnMouse also leads here. A drag the editor has already finished stops at
    // this line, which saves a second repaint.
    if (!s.editor.moving() && !s.editor.handleDrag()) return;
    s.editor.Cancel();
    RepaintPreview(w.effect, dialog);
}

void SettingsDialog::ShowHelp(const SettingsWindow& w) {
    std::wstring folder;
    // With no host folder recorded, the help button does nothing and shows no message.
    if (!HostFolder(folder)) return;
    Seams().showHelp(HelpFile(folder, w.page.Layout().helpName, w.effect.language()));
}

}  // namespace overlay
