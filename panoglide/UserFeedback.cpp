/*
 * Sends the wait cursor and the beep through replaceable functions, which start as the Win32
 * versions and do nothing on other platforms. Each setter returns the previous function so that a
 * caller can put it back, and null restores the default.
 */
#include "UserFeedback.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

void PlatformCursor(bool wait) {
#ifdef _WIN32
  SetCursor(LoadCursor(nullptr, wait ? IDC_WAIT : IDC_ARROW));
#endif
}

void PlatformBeep() {
#ifdef _WIN32
  MessageBeep(MB_OK);
#endif
}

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
