// Keyloom's settings dialog: choosing the movie, scrubbing it, picking the key colour from
// the preview, the key sliders, loop and hold, and sizing the clip on the preview.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "DialogSeams.h"
#include "KeyloomDialog.h"
#include "KeyloomResources.h"
#include "SettingsDialog.h"

namespace keyloom {

namespace {

// Fills in Keyloom's own part of the settings window, which the shared overlay::SettingsDialog
// runs. Button and slider handlers write the user's choices into record_, and the preview is built
// from that record and from clipFrame_, the decoded frame at timePosition_. clipFrame_ acts as a
// cache: dropping the source empties it, and PreparePreview fetches it again once a source is
// open. settings_.editMode links the buttons to the mouse handling: 1 while picking a colour, 2
// while sizing, 0 for neither.
const overlay::DialogLayout kLayout = {
    {IDD_KEYLOOM_EN, IDD_KEYLOOM_DE, IDD_KEYLOOM_ES, IDD_KEYLOOM_FR},
    IDC_KEYLOOM_HELP,
    IDC_KEYLOOM_ABOUT,
    IDC_KEYLOOM_LOCK_ASPECT,
    IDC_KEYLOOM_TV_SAFE,
    IDC_KEYLOOM_OPEN_HAND,
    L"Keyloom",
};

// Labels and patterns alternate, each ended by a null. The last written \0 and the literal's own
// terminator form the double null that ends the list.
const wchar_t kFilter[] = L"Movie Files\0*.avi;*.mpg;*.mpeg;*.mp2\0AVI Files\0*.avi\0MPG Files\0*.mpg;*.mpeg;*.mp2\0";
const wchar_t kCannotOpen[] = L"Keyloom cannot open this movie file.";
const wchar_t kNoFirstFrame[] = L"Error while opening this movie file.";

// SliderValue and StoreSliderValue need a case for each id listed here.
const int kSliders[] = {IDC_KEYLOOM_TOLERANCE, IDC_KEYLOOM_TRANSPARENCY, IDC_KEYLOOM_SMOOTHING, IDC_KEYLOOM_TIME};
// Controls that make sense only with a movie. The choose button is not among them, so that a first
// movie can be picked.
const int kMovieGroup[] = {IDC_KEYLOOM_PICK, IDC_KEYLOOM_SIZE,        IDC_KEYLOOM_RESET, IDC_KEYLOOM_LOOP,
                           IDC_KEYLOOM_HOLD, IDC_KEYLOOM_LOCK_ASPECT, IDC_KEYLOOM_TIME};
const int kKeyGroup[] = {IDC_KEYLOOM_TOLERANCE,       IDC_KEYLOOM_TRANSPARENCY,       IDC_KEYLOOM_SMOOTHING,
                         IDC_KEYLOOM_TOLERANCE_LABEL, IDC_KEYLOOM_TRANSPARENCY_LABEL, IDC_KEYLOOM_SMOOTHING_LABEL};

// The range goes first, because a trackbar holds a new position to the range it has at that
// moment.
void SetSlider(HWND dialog, int id, int lo, int hi, int position) {
    SendDlgItemMessageW(dialog, id, TBM_SETRANGE, TRUE, MAKELPARAM(lo, hi));
    SendDlgItemMessageW(dialog, id, TBM_SETPOS, TRUE, position);
}

}  // namespace

BOOL KeyloomEffect::RunSettingsWindow(RTFx::IParameterSet* parameters, RTFx::IServices* services,
                                      RTFx::ICustomUICallback* callback) {
    // The page lives on this stack frame, so it and its cached frame last only until Run returns.
    KeyloomDialog page(*this);
    return overlay::SettingsDialog::Run(*this, page, parameters, services, callback);
}

KeyloomDialog::KeyloomDialog(KeyloomEffect& effect)
    : effect_(effect), record_(effect.record()), settings_(effect.settings()) {}

const overlay::DialogLayout& KeyloomDialog::Layout() const { return kLayout; }

void KeyloomDialog::Repaint(HWND dialog) { overlay::RepaintPreview(effect_, dialog); }

// Lets the cached frame go together with its source, so that the preview cannot keep showing a
// movie that was dropped.
void KeyloomDialog::DropSource() {
    clipFrame_.reset();
    effect_.DropSource();
}

void KeyloomDialog::LoadRecord(RTFx::IParameterSet* parameters) { effect_.TakeStoredRecord(parameters); }

bool KeyloomDialog::Open() {
    clipFrame_.reset();
    // A recorded movie that no longer opens leaves nothing to set up.
    return overlay::PathText(record_.path).empty() || effect_.Source() != nullptr;
}

// A recorded path counts as a movie even while no source is open. The key controls also need a key
// colour to have been set.
void KeyloomDialog::EnableGroups(HWND dialog) {
    const bool movie = effect_.OpenSource() || !overlay::PathText(record_.path).empty();
    const bool key = movie && record_.keySet;
    for (int id : kMovieGroup) EnableWindow(GetDlgItem(dialog, id), movie);
    for (int id : kKeyGroup) EnableWindow(GetDlgItem(dialog, id), key);
}

// Frames count from 0, so 250 frames give the range 0 to 249; no source or an empty one gives 0 to
// 0. The slider is put back to 0, so callers set timePosition_ to 0 first.
void KeyloomDialog::SetTimeRange(HWND dialog) {
    const MovieSource* source = effect_.OpenSource();
    SetSlider(dialog, IDC_KEYLOOM_TIME, 0, source ? std::max(source->GetFrameCount() - 1, 0) : 0, 0);
}

void KeyloomDialog::InitControls(HWND dialog) {
    timePosition_ = 0;
    settings_.editMode = 0;
    EnableGroups(dialog);
    CheckDlgButton(dialog, IDC_KEYLOOM_LOOP, record_.loop ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_KEYLOOM_HOLD, record_.hold ? BST_CHECKED : BST_UNCHECKED);
    SetSlider(dialog, IDC_KEYLOOM_TOLERANCE, 0, 100, record_.toleranceAbove);
    SetSlider(dialog, IDC_KEYLOOM_TRANSPARENCY, 0, 100, record_.transparency);
    SetSlider(dialog, IDC_KEYLOOM_SMOOTHING, 0, 100, record_.smoothing);
    if (effect_.OpenSource()) SetTimeRange(dialog);
    Repaint(dialog);
}

bool KeyloomDialog::OnCommand(HWND dialog, int id) {
    const bool ticked = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
    switch (id) {
        case IDC_KEYLOOM_CHOOSE: Choose(dialog); return true;
        case IDC_KEYLOOM_PICK:
            // Picking and sizing exclude each other. CheckDlgButton sends no click for the other
            // button, so its state is settled here.
            if (ticked) CheckDlgButton(dialog, IDC_KEYLOOM_SIZE, BST_UNCHECKED);
            settings_.editMode = ticked ? 1 : 0;
            Repaint(dialog);
            return true;
        case IDC_KEYLOOM_SIZE:
            if (ticked) CheckDlgButton(dialog, IDC_KEYLOOM_PICK, BST_UNCHECKED);
            settings_.editMode = ticked ? 2 : 0;
            Repaint(dialog);
            return true;
        case IDC_KEYLOOM_RESET: Reset(dialog); return true;
        case IDC_KEYLOOM_LOOP:
            // Loop and hold are never both switched on here, though both may be off. The other
            // record field is cleared by hand, since unticking its box raises no command.
            if (ticked) {
                CheckDlgButton(dialog, IDC_KEYLOOM_HOLD, BST_UNCHECKED);
                record_.hold = 0;
            }
            record_.loop = ticked ? 1 : 0;
            return true;
        case IDC_KEYLOOM_HOLD:
            if (ticked) {
                CheckDlgButton(dialog, IDC_KEYLOOM_LOOP, BST_UNCHECKED);
                record_.loop = 0;
            }
            record_.hold = ticked ? 1 : 0;
            return true;
        default: return false;
    }
}

void KeyloomDialog::Choose(HWND dialog) {
    std::wstring path;
    if (!overlay::Seams().openFile(dialog, kFilter, path)) return;
    settings_.editMode = 0;
    CheckDlgButton(dialog, IDC_KEYLOOM_PICK, BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_KEYLOOM_SIZE, BST_UNCHECKED);
    // The record holds 255 characters and a terminator; a cut path would name another file.
    if (path.size() >= overlay::kPathUnits) {
        overlay::Seams().messageBox(dialog, kCannotOpen, L"Error", MB_OK);
        return;
    }
    DropSource();
    if (!effect_.OpenMovie(kMediaGraphReader, path.c_str())) {
        overlay::Seams().messageBox(dialog, kCannotOpen, L"Error", MB_OK);
        return;
    }
    // The path is recorded only after the movie has opened. If opening fails, the record still
    // names the earlier movie, and PreparePreview can ask for it again.
    overlay::SetPathText(record_.path, std::u16string(path.begin(), path.end()));
    record_.kind = kMediaGraphReader;
    timePosition_ = 0;
    SetTimeRange(dialog);
    clipFrame_ = effect_.OpenSource()->GetFrame(0);
    // A movie that opens but yields no first frame is given up entirely, and its path is erased so
    // that nothing tries to reopen it.
    if (!clipFrame_ || !*clipFrame_) {
        DropSource();
        overlay::SetPathText(record_.path, u"");
        overlay::Seams().messageBox(dialog, kNoFirstFrame, L"Error", MB_OK);
        return;
    }
    // Each newly chosen movie gets a fresh placement from its own frame size and the preview size.
    // The key values stay as they were.
    record_.placement = overlay::InitialPlacement(clipFrame_->Width(), clipFrame_->Height(),
                                                  overlay::PreviewSizeAt(effect_.previewScale()));
    EnableGroups(dialog);
    Repaint(dialog);
}

// Restores the key values only; placement, loop, hold and time position are kept. Setting a
// trackbar's position by message sends no scroll notice, so record and sliders are both written.
void KeyloomDialog::Reset(HWND dialog) {
    record_.keySet = 0;
    record_.keyRed = record_.keyGreen = record_.keyBlue = 0;
    record_.transparency = 100;
    record_.smoothing = 0;
    record_.toleranceAbove = record_.toleranceBelow = 0;
    SendDlgItemMessageW(dialog, IDC_KEYLOOM_TOLERANCE, TBM_SETPOS, TRUE, 0);
    SendDlgItemMessageW(dialog, IDC_KEYLOOM_TRANSPARENCY, TBM_SETPOS, TRUE, 100);
    SendDlgItemMessageW(dialog, IDC_KEYLOOM_SMOOTHING, TBM_SETPOS, TRUE, 0);
    for (int id : kMovieGroup) EnableWindow(GetDlgItem(dialog, id), TRUE);
    for (int id : kKeyGroup) EnableWindow(GetDlgItem(dialog, id), FALSE);
    Repaint(dialog);
}

bool KeyloomDialog::SliderValue(int id, int& value) const {
    switch (id) {
        // One slider stands for both tolerances and shows the upper one. Stored values that differ
        // stay so until the slider is stored, which makes them equal.
        case IDC_KEYLOOM_TOLERANCE: value = record_.toleranceAbove; return true;
        case IDC_KEYLOOM_TRANSPARENCY: value = record_.transparency; return true;
        case IDC_KEYLOOM_SMOOTHING: value = record_.smoothing; return true;
        case IDC_KEYLOOM_TIME: value = timePosition_; return true;
        default: return false;
    }
}

void KeyloomDialog::StoreSliderValue(HWND, int id, int value) {
    switch (id) {
        case IDC_KEYLOOM_TOLERANCE: record_.toleranceAbove = record_.toleranceBelow = std::clamp(value, 0, 100); break;
        case IDC_KEYLOOM_TRANSPARENCY: record_.transparency = std::clamp(value, 0, 100); break;
        case IDC_KEYLOOM_SMOOTHING: record_.smoothing = std::clamp(value, 0, 100); break;
        case IDC_KEYLOOM_TIME:
            timePosition_ = value;
            // Emptied first, so that without an open source no frame from the earlier position
            // remains.
            clipFrame_.reset();
            if (MovieSource* source = effect_.OpenSource()) clipFrame_ = source->GetFrame(timePosition_);
            break;
        default: break;
    }
}

const int* KeyloomDialog::SliderIds(int& count) const {
    count = static_cast<int>(std::size(kSliders));
    return kSliders;
}

// Reopens a recorded movie when needed, then fetches the frame for timePosition_ only if none is
// cached. A frame already held is reused, so whoever changes the source or position must reset
// clipFrame_.
void KeyloomDialog::PreparePreview(HWND) {
    if (!effect_.OpenSource() && !overlay::PathText(record_.path).empty()) {
        effect_.Source();  // closed and dropped again when it does not open
        clipFrame_.reset();
    }
    if (MovieSource* source = effect_.OpenSource(); source && !clipFrame_) {
        clipFrame_ = source->GetFrame(timePosition_);
        settings_.dirty = true;
    }
}

overlay::BitmapPtr KeyloomDialog::ProcessedOverlay(int w, int h) {
    if (!clipFrame_ || !*clipFrame_) return nullptr;
    // The key settings are taken from the record on each call, so the next preview shows a moved
    // slider without decoding the frame again.
    return KeyedPreview(*clipFrame_, w, h, KeySettingsOf(record_));
}

overlay::PreviewMode KeyloomDialog::MouseMode() const {
    switch (settings_.editMode) {
        case 1: return overlay::PreviewMode::Pick;
        case 2: return overlay::PreviewMode::Editing;
        default: return overlay::PreviewMode::Other;
    }
}

void KeyloomDialog::OnPreviewButtonUp(HWND dialog, int x, int y) {
    if (settings_.editMode != 1) return;
    const overlay::Placement& r = record_.placement;
    if (!overlay::Inside(r, x, y)) return;
    // The frame is scaled to the placement's size so that a click maps straight to a pixel: with
    // the placement's corner at 40, 30, a click at 100, 50 reads pixel 60, 20. The colour comes
    // from the unkeyed frame, so an earlier key does not affect it.
    overlay::BitmapPtr scaled = overlay::ScaledCopy(clipFrame_.get(), r.right - r.left, r.bottom - r.top);
    const overlay::LayerPixels pixel = overlay::ReadPixels(*scaled, {x - r.left, y - r.top, 1, 1});
    // Falls back to opaque black when no pixel was read. Otherwise 0xFF20C040 splits into red
    // 0x20, green 0xC0 and blue 0x40.
    const uint32_t p = pixel.argb.empty() ? 0xFF000000u : pixel.argb[0];
    record_.keyRed = static_cast<uint8_t>(p >> 16);
    record_.keyGreen = static_cast<uint8_t>(p >> 8);
    record_.keyBlue = static_cast<uint8_t>(p);
    record_.keySet = 1;
    for (int id : kMovieGroup) EnableWindow(GetDlgItem(dialog, id), TRUE);
    for (int id : kKeyGroup) EnableWindow(GetDlgItem(dialog, id), TRUE);
    Repaint(dialog);
}

}  // namespace keyloom
