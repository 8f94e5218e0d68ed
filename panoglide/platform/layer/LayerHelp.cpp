// Help: the function a test set, else the system's viewer (SystemSteps.h).
#include "SystemSteps.h"

namespace {

HelpFunction gHelp = nullptr;

}  // namespace

HelpFunction SetHelpFunction(HelpFunction help) {
    HelpFunction previous = gHelp;
    gHelp = help;
    return previous;
}

void OpenHelp(WindowObject* window, const char* helpFile) {
    WindowHandle handle = window ? window->Handle() : nullptr;
    if (gHelp)
        gHelp(handle, helpFile);
    else
        SystemHelp(handle, helpFile);
}
