// Windows the editor does not have yet: opening one succeeds without a window, so its
// slot stays empty.
#include "EditorWindows.h"





