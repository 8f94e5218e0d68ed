// Control numbers of the text-entry dialog (resource 101), shared by the resource script
// and the code.
#pragma once

#define kAskTextLine1 1001
#define kAskTextLine2 1002
#define kAskTextField 1003
