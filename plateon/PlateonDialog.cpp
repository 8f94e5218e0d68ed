// Plateon's settings dialog: choosing the picture, its opacity, and the placement editor,
// which is on whenever a picture is loaded.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "DialogSeams.h"
#include "PixelEdit.h"
#include "PixelRules.h"
#include "PlateonDialog.h"
#include "PlateonResources.h"
#include "SettingsDialog.h"

namespace plateon {

namespace {

// The entries are matched to DialogLayout by position. Control ids are plain integers, so two of
// them swapped would still compile and give the wrong control its role.
const overlay::DialogLayout kLayout = {
    {IDD_PLATEON_EN, IDD_PLATEON_DE, IDD_PLATEON_ES, IDD_PLATEON_FR},
    IDC_PLATEON_HELP,
    IDC_PLATEON_ABOUT,
    IDC_PLATEON_LOCK_ASPECT,
    IDC_PLATEON_TV_SAFE,
    IDC_PLATEON_OPEN_HAND,
    L"Plateon",
};

// Label and pattern alternate, each ended by a zero. The last explicit \0 plus the literal's own
// terminator form the double zero that ends such a filter list, so that \0 has to stay.
const wchar_t kFilter[] =
    L"Image Files\0*.png;*.bmp;*.gif;*.jpg;*.jpeg;*.tif;*.tiff;*.tga;*.wmf\0"
    L"PNG Files\0*.png\0BMP Files\0*.bmp\0GIF Files\0*.gif\0JPG Files\0*.jpg;*.jpeg\0"
    L"TIF Files\0*.tif;*.tiff\0TGA Files\0*.tga\0WMF Files\0*.wmf\0";

const wchar_t kCannotOpen[] = L"Plateon cannot open this type of image.";

// Static storage, because SliderIds hands out a pointer to it.
const int kSliders[] = {IDC_PLATEON_OPACITY};

// Editing stays off for this long after a picture was chosen, so the click that closed the
// file dialog cannot move the new picture.
constexpr UINT_PTR kEditTimer = 1;
constexpr UINT kEditDelay = 1000;

}  // namespace

// The page lives on the stack for the length of Run and works on this effect's own record, so
// edits need no copying back afterwards.
BOOL PlateonEffect::RunSettingsWindow(RTFx::IParameterSet* parameters, RTFx::IServices* services,
                                      RTFx::ICustomUICallback* callback) {
    PlateonDialog page(*this);
    return overlay::SettingsDialog::Run(*this, page, parameters, services, callback);
}

// record_ and settings_ are references into the effect, which therefore has to outlive the page.
PlateonDialog::PlateonDialog(PlateonEffect& effect)
    : effect_(effect), record_(effect.record()), settings_(effect.settings()) {}

const overlay::DialogLayout& PlateonDialog::Layout() const { return kLayout; }

void PlateonDialog::Repaint(HWND dialog) { overlay::RepaintPreview(effect_, dialog); }

void PlateonDialog::LoadRecord(RTFx::IParameterSet* parameters) { effect_.ReadStoredRecord(parameters, &record_); }

bool PlateonDialog::Open() {
    settings_.sampleBitmap.reset();  // this window's sample frame, not the last one's
    return true;
}

// The button that chooses a picture is left out, since it must work while there is no picture yet.
void PlateonDialog::EnablePictureControls(HWND dialog, bool enable) {
    for (int id : {IDC_PLATEON_OPACITY, IDC_PLATEON_OPACITY_LABEL, IDC_PLATEON_LOCK_ASPECT})
        EnableWindow(GetDlgItem(dialog, id), enable);
}

void PlateonDialog::InitControls(HWND dialog) {
    previewPicture_.reset();  // decoded again from the record's path at the first paint
    // The path decides, not a decoded picture: a record naming a file that cannot be opened still
    // gets its controls and the editor.
    const bool picture = !overlay::PathText(record_.path).empty();
    settings_.editMode = picture ? 1 : 0;
    EnablePictureControls(dialog, picture);
    // The range goes first because a trackbar limits a new position to the range it has at that
    // moment.
    SendDlgItemMessageW(dialog, IDC_PLATEON_OPACITY, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    SendDlgItemMessageW(dialog, IDC_PLATEON_OPACITY, TBM_SETPOS, TRUE, record_.opacity);
    Repaint(dialog);
}

bool PlateonDialog::OnCommand(HWND dialog, int id) {
    if (id != IDC_PLATEON_CHOOSE) return false;
    Choose(dialog);
    return true;
}

void PlateonDialog::Choose(HWND dialog) {
    std::wstring path;
    // Cancelling returns before any state is touched.
    if (!overlay::Seams().openFile(dialog, kFilter, path)) return;
    settings_.editMode = 0;
    // The record holds 255 characters and a terminator; a cut path would name another file.
    if (path.size() >= overlay::kPathUnits) {
        overlay::Seams().messageBox(dialog, kCannotOpen, L"Error", MB_OK);
        return;
    }
    // Decoded into a local first, so a file that fails leaves the previous picture, path and
    // placement in the record.
    overlay::BitmapPtr picture = overlay::FromFile(path.c_str());
    if (!*picture) {
        overlay::Seams().messageBox(dialog, kCannotOpen, L"Error", MB_OK);
        return;
    }
    // Read now, because the next line moves the picture away.
    const int w = picture->Width(), h = picture->Height();
    previewPicture_ = std::move(picture);
    // Copied unit by unit: wchar_t and char16_t are both 16 bits on Windows, so surrogate pairs
    // survive.
    overlay::SetPathText(record_.path, std::u16string(path.begin(), path.end()));
    EnablePictureControls(dialog, true);
    // A new picture starts from its own size, which drops the placement of the one before.
    record_.placement = overlay::InitialPlacement(w, h, overlay::PreviewSizeAt(effect_.previewScale()));
    Repaint(dialog);
    // OnTimer turns editing on. Choosing again within the second replaces the timer of the same
    // id, so the delay starts afresh.
    SetTimer(dialog, kEditTimer, kEditDelay, nullptr);
}

void PlateonDialog::OnTimer(HWND, UINT_PTR id) {
    if (id == kEditTimer) settings_.editMode = 1;
}

bool PlateonDialog::SliderValue(int id, int& value) const {
    if (id != IDC_PLATEON_OPACITY) return false;
    value = record_.opacity;
    return true;
}

// Clamped before it is stored: 130 becomes 100.
void PlateonDialog::StoreSliderValue(HWND, int id, int value) {
    if (id == IDC_PLATEON_OPACITY) record_.opacity = std::clamp(value, 0, 100);
}

const int* PlateonDialog::SliderIds(int& count) const {
    count = static_cast<int>(std::size(kSliders));
    return kSliders;
}

void PlateonDialog::PreparePreview(HWND) {
    // Only the pointer is tested. A bitmap object that failed to decode counts as loaded, so the
    // file is not tried again at the next call.
    if (previewPicture_) return;
    const std::u16string path = overlay::PathText(record_.path);
    if (path.empty()) return;
    previewPicture_ = overlay::FromFile(reinterpret_cast<const wchar_t*>(path.c_str()));
    settings_.dirty = true;
}

// Opacity is applied to a scaled copy, so previewPicture_ keeps its own alpha and repeated slider
// moves do not add up.
overlay::BitmapPtr PlateonDialog::ProcessedOverlay(int w, int h) {
    if (!previewPicture_ || !*previewPicture_) return nullptr;
    overlay::BitmapPtr copy = overlay::ScaledCopy(previewPicture_.get(), w, h);
    // Clamped here too, since the value may come from LoadRecord and not from the slider.
    const int opacity = std::clamp<int32_t>(record_.opacity, 0, 100);
    overlay::RewritePixels(*copy, [opacity](uint32_t p) {
        // Only the top byte changes: for 0x80FF0000 the alpha 0x80 goes through OpacityAlpha and
        // the colour 0xFF0000 stays.
        const uint32_t a = static_cast<uint32_t>(overlay::OpacityAlpha(static_cast<int>(p >> 24), opacity));
        return (a << 24) | (p & 0x00FFFFFFu);
    });
    return copy;
}

overlay::PreviewMode PlateonDialog::MouseMode() const {
    return settings_.editMode == 1 ? overlay::PreviewMode::Editing : overlay::PreviewMode::Other;
}

void PlateonDialog::Close() { previewPicture_.reset(); }

}  // namespace plateon
