// The settings window both overlay effects share: ShowCustomUI's steps around the modal
// dialog (sample frame, record, template by language, OK and Cancel), and the dialog
// procedure's common messages: paint, close, OK, Cancel, Help, About, the two check boxes,
// the sliders and the mouse on the preview. The effect object and its page are the dialog's
// whole state.
#pragma once

#include <string>

#include "EffectObject.h"
#include "SettingsPage.h"

namespace overlay {

// What the dialog procedure works on: the effect object (record, settings state, language)
// and the effect's page of controls.
struct SettingsWindow {
    EffectObject& effect;
    SettingsPage& page;
};

class SettingsDialog {
public:
    static BOOL Run(EffectObject& effect, SettingsPage& page, RTFx::IParameterSet* parameters,
                    RTFx::IServices* services, RTFx::ICustomUICallback* callback);
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static INT_PTR Dispatch(SettingsWindow& w, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static void FetchSample(SettingsState& state, RTFx::IServices* services, RTFx::ICustomUICallback* callback);
    static void OnInit(SettingsWindow& w, HWND dialog);
    static void OnPaint(SettingsWindow& w, HWND dialog);
    static BOOL OnCommand(SettingsWindow& w, HWND dialog, int id);
    static void OnSlider(SettingsWindow& w, HWND dialog, HWND bar, int code);
    static void OnMouse(SettingsWindow& w, HWND dialog, UINT message, int x, int y, WPARAM keys);
    static void OnCaptureLost(SettingsWindow& w, HWND dialog);
    static void ShowHelp(const SettingsWindow& w);
};

// Marks the preview dirty and repaints it now.
void RepaintPreview(EffectObject& effect, HWND dialog);

// The compiled help file of a language under the host's installation folder.
std::wstring HelpFile(const std::wstring& hostFolder, const wchar_t* name, Language language);

// The maker's web page, which About opens.
extern const wchar_t kMakerAddress[];

}  // namespace overlay
