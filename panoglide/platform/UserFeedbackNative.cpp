#include "UserFeedback.h"

// Without a window system there is no cursor to change and no sound to make.
void PlatformCursor(bool) {}

void PlatformBeep() {}
