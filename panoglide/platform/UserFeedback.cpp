/*
 * Routes both signals through function pointers that start at the platform's functions and never
 * become null, so the calls need no check.
 */
#include "UserFeedback.h"

namespace {

CursorFunction gCursor = PlatformCursor;
BeepFunction gBeep = PlatformBeep;

}  // namespace

void ShowWaitCursor(bool wait) { gCursor(wait); }
void SoundMessageBeep() { gBeep(); }

CursorFunction SetCursorFunction(CursorFunction f) {
    CursorFunction old = gCursor;
    gCursor = f ? f : PlatformCursor;
    return old;
}

BeepFunction SetBeepFunction(BeepFunction f) {
    BeepFunction old = gBeep;
    gBeep = f ? f : PlatformBeep;
    return old;
}
