#include "CrossPlatform.h"
#include "EditorSlots.h"
#include "Utilities.h"

WindowHandle OptionFormOwner() {
    if (gStageSlot && gStageSlot->WindowHandle()) return static_cast<::WindowHandle>(gStageSlot->WindowHandle());
    // The main window is the dialog owner while the editor is open.
    WindowObject* owner = DialogOwner();
    return owner ? owner->Handle() : nullptr;
}
