// The settings window both overlay effects share: ShowCustomUI's steps around the modal
// dialog (sample frame, record, template by language, OK and Cancel), and the dialog
// procedure's common messages: paint, close, OK, Cancel, Help, About, the two check boxes,
// the sliders and the mouse on the preview. The effect object is the dialog's whole state.
#pragma once

#include <string>

#include "EffectObject.h"

namespace overlay {

class SettingsDialog {
public:
    static BOOL Run(EffectObject& effect, RTFx::IParameterSet* parameters, RTFx::IServices* services,
                    RTFx::ICustomUICallback* callback);
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static INT_PTR Dispatch(EffectObject& e, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static void FetchSample(SettingsState& state, RTFx::IServices* services, RTFx::ICustomUICallback* callback);
    static void OnInit(EffectObject& e, HWND dialog);
    static void OnPaint(EffectObject& e, HWND dialog);
    static BOOL OnCommand(EffectObject& e, HWND dialog, int id);
    static void OnSlider(EffectObject& e, HWND dialog, HWND bar, int code);
    static void OnMouse(EffectObject& e, HWND dialog, UINT message, int x, int y, WPARAM keys);
    static void OnCaptureLost(EffectObject& e, HWND dialog);
    static void ShowHelp(const EffectObject& e);
};

// The compiled help file of a language under the host's installation folder.
std::wstring HelpFile(const std::wstring& hostFolder, const wchar_t* name, Language language);

// The maker's web page, which About opens.
extern const wchar_t kMakerAddress[];

}  // namespace overlay
