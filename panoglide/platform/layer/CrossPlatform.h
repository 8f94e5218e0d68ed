// The show editor's window and drawing layer: the window base class, menus, drawing on the
// current surface, image buttons, fonts and text, the editor's modal loop, message boxes, the
// text-entry dialog, file dialogs, cursors, edit boxes, clocks and help. It names no window
// system: platform/win32 implements it on Win32 and GDI, platform/qt on Qt Widgets.
// Start-up, fonts and the window list live in Platform.h; file streams in
// CrossPlatformFiles.h; ShowMessage in CrossPlatformMessages.h.
#pragma once

#include <cstdint>

#include "CrossPlatformMessages.h"
#include "EditorGeometry.h"
#include "FileRef.h"
#include "LayerTypes.h"
#include "Platform.h"

// ---- Windows -----------------------------------------------------------------------------

// Style flags of WindowObject::Create (any combination).
enum WindowStyleFlag {
    kThinBorder = 1,
    kPopup = 2,
    kSizingBorder = 4,
    kCaption = 8,
    kSystemMenu = 16,
    kHorizontalScroll = 32,
    kVerticalScroll = 64,
    kOverlapped = 128,
    kOverlappedNoMinimise = 256,
};

// What a kMsgGetMinMaxInfo handler may change (the layout of Win32's MINMAXINFO).
struct SizeLimits {
    Point reserved;
    Point maxSize;
    Point maxPosition;
    Point minTrackSize;
    Point maxTrackSize;
};

class WindowObject {
public:
    WindowObject() = default;
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

    // Default: returns 1 and does nothing.
    virtual int HandleMessage(MessageId message, MessageWord wparam, MessageLong lparam);
    // Repaints the whole window. Default: nothing.
    virtual void Paint();
    // Destroys a window still open.
    virtual ~WindowObject();

    // Registers a class "Win<number>" with the editor's icon and the arrow, creates the
    // window at (0, 0) with size 0 x 0 owned by owner's window, and lists it.
    bool Create(WindowObject* owner, int styleFlags, WindowProcedure windowProcedure);
    // Unlists, destroys the window and unregisters its class.
    void Destroy();

    void Move(int left, int top, int right, int bottom, bool redraw);
    void Move(const Rect& rect, bool redraw);
    // Directly behind `other`, or topmost when other is null; `show` also shows it.
    void PlaceAbove(WindowObject* other, bool show);
    // 0 hide, 1 show, 2 maximise; other values do nothing.
    void Show(int mode);
    void SetTitle(const char* text);
    // False while the window has no client area.
    bool GetClientRect(Rect* rect) const;
    bool GetWindowRect(Rect* rect) const;

    void SetScrollRanges(int horizontalMax, int verticalMax, int horizontalPage, int verticalPage, bool redraw);
    void ShowScrollBars(bool horizontal, bool vertical);
    void SetHorizontalScrollPosition(int position, bool redraw);
    int GetHorizontalScrollPosition() const;
    int GetVerticalScrollPosition() const;
    // Line moves by +-step, page by +-client width/height, thumb tracking to its position.
    void HandleScroll(MessageId message, MessageWord wparam, int step);

    WindowHandle Handle() const { return window_; }
    WindowObject* Owner() const { return owner_; }
    const char* ClassName() const { return className_; }

protected:
    WindowHandle window_ = nullptr;
    WindowObject* owner_ = nullptr;
    char className_[32] = {};
};

int MenuBarHeight();
int CaptionHeight();
int ScrollArrowWidth();
bool PostToWindow(WindowHandle window, MessageId message, MessageWord wparam, MessageLong lparam);
// Handles the message now, as the window's procedure does.
void SendToWindow(WindowHandle window, MessageId message, MessageWord wparam, MessageLong lparam);
// Ends the editor's loop: a quit message with `result` after what is queued already.
void PostQuit(int result);
// Ends the editor's loop once the queue has nothing else (Win32's PostQuitMessage).
void PostQuitWhenIdle(int result);
// The client area of any window (the system's rectangle, empty or not); false without one.
bool WindowClientRect(WindowHandle window, Rect* rect);
// The window's rectangle on the screen; false without one.
bool WindowScreenRect(WindowHandle window, Rect* rect);
// Asks for the whole client area to be painted again (without erasing it first).
void InvalidateWindow(WindowHandle window);
// Paints what is waiting to be painted now.
void UpdateWindowNow(WindowHandle window);
bool IsKeyDown(int virtualKey);
void Beep();

// ---- Menus (one menu bar, owned by the main window) ----------------------------------------

enum MenuFlag { kMenuChecked = 1, kMenuGreyed = 2, kMenuDisabled = 4 };

void CreateMenuBar(WindowObject* window);
// Flag 4 shows the title greyed and disabled.
void AddMenu(const char* title, int flags);
// Command -1 is a separator. "Text/K" shows as Text, tab, "Ctrl+K". Flags 1 checked, 2 greyed.
void AddItem(int command, const char* text, int flags);
void CheckItem(int command, bool checked);
// Flags 1 checked, 2 greyed, 4 disabled.
void SetItemState(int command, int flags);
// Shows the menu bar again after changes.
void RedrawMenuBar(WindowObject* window);

// ---- The current drawing surface ------------------------------------------------------------

// Every drawing and text operation draws on the current surface.
void SetDrawingSurface(Surface surface);
Surface DrawingSurface();
// Takes the window's surface as the current surface; release it with the window.
Surface TakeWindowSurface(WindowHandle window);
void ReleaseWindowSurface(WindowHandle window);
void SetDrawingOrigin(int x, int y);

// A paint of a window's whole client area through a surface of its size, copied to the
// window in one go when it ends, so nothing flickers. The current surface while it lives.
class BufferedPaint {
public:
    BufferedPaint(WindowHandle window, int width, int height);
    ~BufferedPaint();
    BufferedPaint(const BufferedPaint&) = delete;
    BufferedPaint& operator=(const BufferedPaint&) = delete;
    // False when the window had no surface to give: nothing is drawn then.
    bool IsOpen() const { return surface_ != nullptr; }

private:
    WindowHandle window_;
    int width_, height_;
    Surface screen_ = nullptr;
    Surface surface_ = nullptr;
    void* buffer_[3] = {};
};

// Pictures held as device-independent bitmaps: `header` is the 40-byte header with its
// palette, `rows` the rows bottom-up (or top-down for a negative height).
// Draws the source rectangle of the picture scaled into the destination (nearest pixel).
void DrawDibRect(const Rect& destination, const Rect& source, const void* header, const void* rows);
// Copies the whole picture at its own size to (x, y).
void CopyDib(int x, int y, int width, int height, const void* header, const void* rows);

// ---- Drawing (colours: red in the low byte; pen style 0 = solid) ---------------------------

void FrameRect(RgbColour colour, const Rect& rect, int width, int style);
void FillRect(RgbColour colour, const Rect& rect);
void Line(RgbColour colour, const Rect& rect, int width, int style);
void Line(RgbColour colour, int x1, int y1, int x2, int y2, int width, int style);
void FrameRoundRect(RgbColour colour, const Rect& rect, int corner, int width, int style);
void FillRoundRect(RgbColour colour, const Rect& rect, int corner);
void FrameEllipse(RgbColour colour, const Rect& rect, int width, int style);
void FillEllipse(RgbColour colour, const Rect& rect);
void Polyline(RgbColour colour, int width, int count, const Point* points, int style);
void Triangle(RgbColour colour, int x, int y, int size, int direction);
// The pen inverts what it covers: drawing the same figure twice restores the picture.
void InvertFrameRect(const Rect& rect, int width, int style);
void InvertEllipse(const Rect& rect, int width, int style);
void InvertLine(const Rect& rect, int width, int style);
void InvertPolyline(int count, const Point* points, int width, int style);
void Bevel(RgbColour lightColour, RgbColour darkColour, const Rect& rect, int width);
void RadioCircle(RgbColour colour, const Rect& rect, bool selected);
void CheckBox(RgbColour colour, const Rect& rect, bool checked);
// value 0..100; the number shown is SliderNumber(value, maximum).
void Slider(RgbColour trackColour, RgbColour barColour, const Rect& rect, int value, int maximum, bool centredText);
// Copies the bitmap resource at its own size to (left, top); kCopyPixels normally.
void DrawBitmapResource(const Rect& rect, int resourceNumber, uint32_t rasterOperation);

// A bitmap button drawn by the editor on the current surface.
class ImageButton {
public:
    enum State { kNormal = 0, kPressed = 1, kActive = 2, kDisabled = 3 };
    ImageButton() = default;
    // Bitmap resource numbers per state; 0 means none.
    void SetBitmaps(int normal, int pressed, int active, int disabled);
    // Sets the rectangle and redraws the current state.
    void SetRect(const Rect& rect);
    const Rect& GetRect() const { return rect_; }
    // Sets the state without drawing.
    void SetState(int state) { state_ = state; }
    int State() const { return state_; }
    // Blits the state's bitmap at the rectangle's top-left (nothing without one).
    void Draw() const;
    // False when disabled or (x, y) is outside the rectangle (edges included); otherwise
    // draws the new state and returns true.
    bool Press(int x, int y, int newState);

private:
    int bitmaps_[4] = {};
    Rect rect_;
    int state_ = kNormal;
};

// ---- Fonts and text -----------------------------------------------------------------------

// Selects one of the five fonts into the current surface and remembers the previous font;
// kNoFont restores it. A background colour or mode of -1 leaves it; mode 1 transparent,
// 2 opaque.
void SelectFont(EditorFont font, long backgroundColour = -1, int backgroundMode = -1);
// Alignment: kAlignLeft (left and top), kAlignCentre (centred on x), kAlignRight.
void DrawText(RgbColour colour, const char* text, int x, int y, int alignment);
// Width in pixels with the selected font; 0 for an empty text.
int TextWidth(const char* text);

// ---- Messages and the modal loop ---------------------------------------------------------

// Runs the editor's loop until the quit message and returns its wparam. With
// ownWindowsOnly, messages to windows outside the window list are dropped.
int RunEditorLoop(bool ownWindowsOnly);
// Removes and returns the next message if there is one.
bool PeekMessage(LayerMessage* message);
// Blocks for the next message; false on the quit message.
bool GetMessage(LayerMessage* message);
// Translates and dispatches a message obtained by one of the two.
void DispatchMessage(const LayerMessage& message);

// ---- Boxes and dialogs -------------------------------------------------------------------

// 1 Yes, 0 No, -1 Cancel.
int AskYesNoCancel(const char* text, const char* title);
bool AskYesNo(const char* text, const char* title);

// The window the text-entry dialog runs over (the main window while it exists).
void SetDialogOwner(WindowObject* owner);
WindowObject* DialogOwner();

// Text-entry dialog 101. `text` holds at least 80 bytes; on closing (OK or Escape) it
// receives the field's text, at most 79 characters.
constexpr int kAskTextSize = 80;
void AskText(char* text, const char* title, const char* line1, const char* line2);

// Open and save dialogs. `filter` uses "|" between the parts and is converted in place.
// The initial folder is initial's path; the name field starts with result's path and
// receives the chosen one. volumeRef and folderId of the result become 0.
bool AskOpenFile(WindowHandle owner, FileRef* result, char* filter, const char* defaultExtension,
                 const FileRef* initial);
bool AskSaveFile(WindowHandle owner, FileRef* result, char* filter, const char* defaultExtension,
                 const FileRef* initial);

// The editor's shared file location: the file dialogs of forms start from it and leave the
// chosen file in it.
extern FileRef gEditorFileLocation;

// What the modal boxes and dialogs do, replaceable so tests can answer them. A null member
// means the system's own.
struct DialogSeams {
    // Returns kAnswerYes, kAnswerNo or kAnswerCancel; `type` is kQuestionYesNo or
    // kQuestionYesNoCancel.
    int (*question)(const char* text, const char* title, unsigned type) = nullptr;
    // Edits `text` (kAskTextSize bytes) as the user would.
    void (*askText)(char* text, const char* title, const char* line1, const char* line2) = nullptr;
    // `filter` already NUL-separated; writes the chosen path into result->path.
    bool (*fileDialog)(bool save, WindowHandle owner, FileRef* result, const char* filter, const char* defaultExtension,
                       const FileRef* initial) = nullptr;
};
DialogSeams& PlatformDialogSeams();

// ---- Cursors -----------------------------------------------------------------------------

// 1 arrow, 2 cross, 3 I-beam, 4 no, 5 move, 6 NE-SW, 7 N-S, 8 NW-SE, 9 W-E, 10 up arrow,
// 11 wait, 12/13/14 the editor's cursors 106/135/136; anything else hides the pointer.
void SetCursorShape(int number);

// ---- Edit box ------------------------------------------------------------------------------

// A child single-line edit control used by the option forms.
class EditBox {
public:
    EditBox() = default;
    ~EditBox();
    EditBox(const EditBox&) = delete;
    EditBox& operator=(const EditBox&) = delete;

    // Bordered and horizontally scrolling; listed, shown, focused, with the font (or none).
    bool CreateEditBox(WindowHandle parentWindow, int x, int y, int width, int height, int controlId, EditorFont font);
    void SetText(const char* text, bool selectAll);
    // Also gives the focus.
    void Select(int from, int to);
    void GetText(char* buffer, int size) const;
    void Focus();
    void Show();
    // Unlists the handle first.
    void DestroyEditBox();
    WindowHandle Handle() const { return edit_; }
    bool IsOpen() const { return edit_ != nullptr; }

private:
    WindowHandle edit_ = nullptr;
};

// ---- Clocks and help -----------------------------------------------------------------------

uint32_t Milliseconds();
int64_t CounterFrequency();
int64_t Counter();
void OpenHelp(WindowObject* window, const char* helpFile);
// What opens help (for tests); null restores the help viewer. Returns the previous one.
using HelpFunction = void (*)(WindowHandle window, const char* helpFile);
HelpFunction SetHelpFunction(HelpFunction help);
