// Message boxes of the platform layer. They block until answered, so tests replace the
// box with a function of their own and look at the texts.
#pragma once

#include <string>

// ShowMessage's code for "no code in the text".
constexpr long kNoMessageCode = -9999;

// An information box with the OK button and an empty title. Unless `code` is
// kNoMessageCode, the text is followed by "  [ code ]".
void ShowMessage(const char* text, long code);

// What actually shows a finished text; returns the previous one. Null restores the
// platform's own box.
using MessageBoxFunction = void (*)(const std::string& text);
MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction box);

// A box for the calling thread only, tried before the one above; returns the previous one.
// A caller that renders on several threads at once collects each thread's texts apart.
MessageBoxFunction SetThreadMessageBoxFunction(MessageBoxFunction box);

// The platform's own box (Win32 MessageBox; standard error elsewhere).
void PlatformMessageBox(const std::string& text);

// An editor window that stays on top of the others (the viewer), or null. The boxes and
// questions are owned by it while it shows: a box that is merely topmost can still open
// under another topmost window, an owned one always stays above its owner.
void SetTopmostEditorWindow(void* window);
void* TopmostEditorWindow();
// The owner for a box now: the topmost editor window while it shows, else none.
void* MessageBoxOwner();
