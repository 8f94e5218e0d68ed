#include "CrossPlatform.h"
#include "EditorSlots.h"
#include "Utilities.h"

HWND OptionFormOwner() {
    if (gStageSlot && gStageSlot->WindowHandle()) return static_cast<HWND>(gStageSlot->WindowHandle());
    // The main window is the dialog owner while the editor is open.
    WindowObject* owner = DialogOwner();
    return owner ? owner->Handle() : nullptr;
}
