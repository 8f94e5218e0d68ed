// Small signals to the user while the show works: the wait cursor and the message beep.
// Tests replace them to observe them.
#pragma once

using CursorFunction = void (*)(bool wait);
using BeepFunction = void (*)();

// Shows the wait cursor (true) or the arrow again (false).
void ShowWaitCursor(bool wait);
void SoundMessageBeep();

// Replace the platform's own behaviour; null restores it. Each returns the previous one.
CursorFunction SetCursorFunction(CursorFunction f);
BeepFunction SetBeepFunction(BeepFunction f);

// The platform's own behaviour (UserFeedbackWin32.cpp, UserFeedbackNative.cpp).
void PlatformCursor(bool wait);
void PlatformBeep();
