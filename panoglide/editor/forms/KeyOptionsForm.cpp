#include "KeyOptionsForm.h"

#include <algorithm>

#include "CrossPlatform.h"
#include "EditorSlots.h"
#include "KeyOptionsValues.h"
#include "OptionFormLayout.h"
#include "Utilities.h"

bool KeyOptions(int x, int y, KeyFrame* key, bool shortForm) {
    if (!key) return false;
    FormLine labels[kKeyOptionLines];
    FormLine values[kKeyOptionLines];
    FillKeyOptions(*key, labels, values);
    if (gViewerSlot) gViewerSlot->Show(false);
    // Every line is filled and read back, the short variant only shows fewer of them.
    const int count = shortForm ? kShortKeyOptionLines : kKeyOptionLines;
    // The full form asked for above the timeline can reach past the stage's bottom (its
    // scroll bar and border take more room on some systems); it is lifted to stay whole.
    WindowHandle owner = OptionFormOwner();
    FormLayout layout;
    layout.y = y;
    layout.count = count;
    Rect client;
    if (owner && WindowClientRect(owner, &client) && layout.Form().bottom > client.bottom)
        y = std::max(0, y - (layout.Form().bottom - static_cast<int>(client.bottom)));
    const int result = RunForm(owner, KeyOptionsLeft(x), y, count, labels, values, "Set KeyFrame Options");
    if (gViewerSlot) gViewerSlot->Show(true);
    if (result != 1 && result != 2) return false;
    ReadKeyOptions(values, *key);
    return true;
}
