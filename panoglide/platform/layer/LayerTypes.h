// The window layer's own types: handles of windows and drawing surfaces, messages, colours,
// and the message, key and answer numbers the editor handles. The numbers are those of Win32,
// so the Win32 implementation hands them through unchanged; any other implementation makes
// the same messages from its own events.
#pragma once

#include <cstdint>

// An editor window, as the implementation knows it (an HWND on Win32, a widget elsewhere).
struct LayerWindow;
using WindowHandle = LayerWindow*;

// What drawing goes to (a device context on Win32, a painter on a picture elsewhere).
struct LayerSurface;
using Surface = LayerSurface*;

// The module whose resources the editor uses; null means the program itself.
using ModuleHandle = void*;

using MessageId = uint32_t;
using MessageWord = uintptr_t;  // the first parameter of a message
using MessageLong = intptr_t;   // the second

// Red in the low byte, green in the next, blue in the third.
using RgbColour = uint32_t;
constexpr RgbColour MakeColour(int red, int green, int blue) {
    return static_cast<RgbColour>(red & 255) | (static_cast<RgbColour>(green & 255) << 8) |
           (static_cast<RgbColour>(blue & 255) << 16);
}
constexpr int ColourRed(RgbColour c) { return static_cast<int>(c & 255); }
constexpr int ColourGreen(RgbColour c) { return static_cast<int>((c >> 8) & 255); }
constexpr int ColourBlue(RgbColour c) { return static_cast<int>((c >> 16) & 255); }

// One message of the editor's queue.
struct LayerMessage {
    WindowHandle window = nullptr;
    MessageId message = 0;
    MessageWord wparam = 0;
    MessageLong lparam = 0;
};

// A window's own procedure: the layer calls it with every message of the window and then
// does the system's default handling.
using WindowProcedure = void (*)(WindowHandle window, MessageId message, MessageWord wparam, MessageLong lparam);

// The low and high 16 bits of a parameter; a mouse message's client x and y (signed).
constexpr int LowWord(uintptr_t value) { return static_cast<int>(value & 0xffff); }
constexpr int HighWord(uintptr_t value) { return static_cast<int>((value >> 16) & 0xffff); }
constexpr int MessageX(MessageLong lparam) { return static_cast<int16_t>(static_cast<uintptr_t>(lparam) & 0xffff); }
constexpr int MessageY(MessageLong lparam) {
    return static_cast<int16_t>((static_cast<uintptr_t>(lparam) >> 16) & 0xffff);
}
constexpr MessageLong PointParam(int x, int y) {
    return static_cast<MessageLong>((static_cast<uint32_t>(y & 0xffff) << 16) | static_cast<uint32_t>(x & 0xffff));
}

// Messages.
constexpr MessageId kMsgDestroy = 0x0002;
constexpr MessageId kMsgMove = 0x0003;
constexpr MessageId kMsgSize = 0x0005;
constexpr MessageId kMsgPaint = 0x000F;
constexpr MessageId kMsgClose = 0x0010;
constexpr MessageId kMsgQuit = 0x0012;
constexpr MessageId kMsgActivateApp = 0x001C;
// lparam points to a SizeLimits the handler may change.
constexpr MessageId kMsgGetMinMaxInfo = 0x0024;
constexpr MessageId kMsgNcDestroy = 0x0082;
constexpr MessageId kMsgKeyDown = 0x0100;
constexpr MessageId kMsgKeyUp = 0x0101;
constexpr MessageId kMsgChar = 0x0102;
// wparam's low word is the menu command.
constexpr MessageId kMsgCommand = 0x0111;
constexpr MessageId kMsgTimer = 0x0113;
// wparam's low word is a kScroll* code.
constexpr MessageId kMsgHScroll = 0x0114;
constexpr MessageId kMsgVScroll = 0x0115;
// wparam holds the kMouse* flags, lparam the client point (PointParam).
constexpr MessageId kMsgMouseMove = 0x0200;
constexpr MessageId kMsgLeftButtonDown = 0x0201;
constexpr MessageId kMsgLeftButtonUp = 0x0202;
constexpr MessageId kMsgLeftButtonDoubleClick = 0x0203;
constexpr MessageId kMsgRightButtonDown = 0x0204;
constexpr MessageId kMsgRightButtonUp = 0x0205;
// wparam is the edge dragged, lparam points to the window's screen Rect, which the handler
// may change.
constexpr MessageId kMsgSizing = 0x0214;
// The first number free for the editor's own messages.
constexpr MessageId kMsgApp = 0x8000;

// Flags of the mouse messages.
constexpr MessageWord kMouseLeft = 0x0001;
constexpr MessageWord kMouseRight = 0x0002;
constexpr MessageWord kMouseShift = 0x0004;
constexpr MessageWord kMouseControl = 0x0008;
constexpr MessageWord kMouseExtra2 = 0x0040;

// Scroll codes.
constexpr int kScrollLineUp = 0;
constexpr int kScrollLineDown = 1;
constexpr int kScrollPageUp = 2;
constexpr int kScrollPageDown = 3;
constexpr int kScrollThumbPosition = 4;
constexpr int kScrollThumbTrack = 5;

// Virtual keys (kMsgKeyDown's wparam); letters and digits are their upper-case characters.
constexpr int kKeyBack = 0x08;
constexpr int kKeyTab = 0x09;
constexpr int kKeyReturn = 0x0D;
constexpr int kKeyShift = 0x10;
constexpr int kKeyControl = 0x11;
constexpr int kKeyMenu = 0x12;
constexpr int kKeyEscape = 0x1B;
constexpr int kKeySpace = 0x20;
constexpr int kKeyPageUp = 0x21;
constexpr int kKeyPageDown = 0x22;
constexpr int kKeyEnd = 0x23;
constexpr int kKeyHome = 0x24;
constexpr int kKeyLeft = 0x25;
constexpr int kKeyUp = 0x26;
constexpr int kKeyRight = 0x27;
constexpr int kKeyDown = 0x28;
constexpr int kKeyInsert = 0x2D;
constexpr int kKeyDelete = 0x2E;
constexpr int kKeyF1 = 0x70;

// Text alignment of DrawText.
constexpr int kAlignLeft = 0;
constexpr int kAlignRight = 2;
constexpr int kAlignCentre = 6;

// Raster operation of DrawBitmapResource: a plain copy.
constexpr uint32_t kCopyPixels = 0x00CC0020;

// Kinds of question and the answers to them.
constexpr unsigned kQuestionYesNoCancel = 3;
constexpr unsigned kQuestionYesNo = 4;
constexpr int kAnswerOk = 1;
constexpr int kAnswerCancel = 2;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;
