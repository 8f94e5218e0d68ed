/*
 * Turns the two signals into the system's wait or arrow cursor and its default beep.
 */
#include <windows.h>

#include "UserFeedback.h"

void PlatformCursor(bool wait) { SetCursor(LoadCursor(nullptr, wait ? IDC_WAIT : IDC_ARROW)); }

void PlatformBeep() { MessageBeep(MB_OK); }
