// The show editor's main window: menu bar, textured background with the status panel
// (stage zoom buttons, camera readouts, OK button, status line), the keyboard of all the
// editor's windows and every command. It lives while the editor is open.
#pragma once

#include "CrossPlatform.h"
#include "EditorSlots.h"
#include "MainUi.h"

class CDoc;

constexpr int kTextureBitmap = 113;
constexpr int kOkPressedBitmap = 121;
constexpr int kOkNormalBitmap = 122;

class MainWindow final : public WindowObject, public MainWindowSlot, public MainUi {
public:
    explicit MainWindow(CDoc& show) : show_(show) { ObserveShow(show); }
    ~MainWindow() override;

    // Creates, places and maximises the window with its menus and OK button, and makes it
    // the dialog owner, then opens the stage, the timeline and the viewer.
    bool Create();
    // Writes the settings file, then destroys the window (a window the close box already
    // destroyed is simply forgotten).
    void Destroy();

    int HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    void Paint() override;

    // MainWindowSlot
    void SetTitle() override;
    void UpdateEditMenu() override;
    void DrawStatus(const KeyFrame& key) override;

    // MainUi
    bool AskYesNo(const char* text, const char* title) override;
    int AskYesNoCancel(const char* text, const char* title) override;
    bool AskOpenFile(FileRef* result, char* filter, const char* defaultExtension, const FileRef* initial) override;
    bool AskSaveFile(FileRef* result, char* filter, const char* defaultExtension, const FileRef* initial) override;
    void CheckItem(int command, bool checked) override;
    void SetItemState(int command, int flags) override;
    void RepaintMain() override;
    void SetTitle(const char* showPath) override;
    void EndEditor(int result) override;
    void OpenHelp(const char* helpFile) override;
    void OpenOptionDialog(int command) override;

    const ImageButton& OkButton() const { return ok_; }

private:
    // The status panel on the current surface.
    void DrawStatusPanel(const KeyFrame& key);
    void LeftButtonUp(int x, int y);
    void BuildMenus();
    // The viewer, the timeline and the stage, in that order.
    void CloseEditorWindows();

    CDoc& show_;
    ImageButton ok_;
    bool ending_ = false;
};

// The window procedure of the main window: it hands messages to the window in the
// main-window slot, then always to the default procedure.
LRESULT CALLBACK MainWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The open main window, or null.
MainWindow* TheMainWindow();

// Opens the editor on the show and runs it until the user applies (0) or discards (1);
// -1 when the main window cannot be created.
int RunShowEditor(CDoc& show);
// The three steps of RunShowEditor, for callers that post messages in between.
MainWindow* OpenMainWindow(CDoc& show);
int RunMainWindow();
void CloseMainWindow();
