// The window layer on Qt, headless: pixels of a window's picture, inverted figures, GDI's
// edges, the menu bar's texts and check marks, the loop's filtering, keys turned into Win32's
// messages, scroll messages, image buttons, fonts, cursors and the topmost viewer flag.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenuBar>

#include <utility>
#include <vector>

#include "QtLayer.h"
#include "CrossPlatformMessages.h"
#include "QtTestSupport.h"

using namespace qt_test;

namespace {

// Filled by Recording while messages are dispatched and emptied by SetUp before each test. The
// modal loop test also borrows its address as a handle that belongs to no window.
std::vector<LayerMessage> gSeen;
void Recording(WindowHandle window, MessageId message, MessageWord wparam, MessageLong lparam) {
    // Only these four kinds are kept, so whatever else the layer sends a window, such as on
    // showing it, cannot upset the exact counts and positions the tests check in gSeen.
    if (message == kMsgKeyDown || message == kMsgChar || message == kMsgApp + 1 || message == kMsgLeftButtonDown)
        gSeen.push_back({window, message, wparam, lparam});
}

// A real window for the length of one test. The constructor pumps after Show, so messages from
// opening the window are dealt with before the test body posts its own, and the destructor takes
// the window away again even when an ASSERT leaves the test early.
class TestWindow : public WindowObject {
public:
    TestWindow(int width, int height, int flags = kPopup) {
        Create(nullptr, flags, Recording);
        Move(40, 40, 40 + width, 40 + height, false);
        Show(1);
        Pump();
    }
    ~TestWindow() override { Destroy(); }
    // QRgb holds alpha in its top byte; the mask drops it, so results compare with plain 0xRRGGBB
    // numbers.
    QRgb At(int x, int y) const { return ClientPicture(Handle()).pixel(x, y) & 0xFFFFFF; }
};

// The layer is started once for the whole suite, while every test makes its own windows; only
// gSeen has to be emptied between tests.
class LayerQt : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartLayer(SCRATCH "/layer"); }
    static void TearDownTestSuite() { StopLayer(); }
    void SetUp() override { gSeen.clear(); }
};

// Inverting flips the bits of a pixel, so drawing the same figures a second time must give back
// the first picture exactly. The coloured shapes underneath make sure this holds on mixed
// backgrounds and where the figures cross.
TEST_F(LayerQt, InvertedFiguresDrawnTwiceRestoreTheWindow) {
    TestWindow window(200, 150);
    TakeWindowSurface(window.Handle());
    FillRect(MakeColour(10, 200, 30), {0, 0, 200, 150});
    FillRect(MakeColour(250, 120, 5), {40, 30, 120, 100});
    FillEllipse(MakeColour(20, 20, 220), {90, 60, 180, 140});
    ReleaseWindowSurface(window.Handle());
    const QImage before = ClientPicture(window.Handle());
    const Point path[] = {{5, 5}, {60, 40}, {30, 120}, {190, 10}, {5, 5}};
    auto drawFigures = [&] {
        TakeWindowSurface(window.Handle());
        InvertFrameRect({20, 20, 150, 110}, 1, 0);
        InvertEllipse({50, 40, 170, 130}, 3, 0);
        InvertLine({0, 149, 199, 0}, 2, 0);
        InvertPolyline(5, path, 2, 0);
        ReleaseWindowSurface(window.Handle());
    };
    drawFigures();
    const QImage once = ClientPicture(window.Handle());
    EXPECT_NE(once, before);
    // (60, 20) lies on the top edge of the inverted frame and under none of the other figures, so
    // it is flipped exactly once: green (10, 200, 30) becomes (245, 55, 225).
    EXPECT_EQ(once.pixel(60, 20) & 0xFFFFFF, ~before.pixel(60, 20) & 0xFFFFFF);
    drawFigures();
    EXPECT_EQ(ClientPicture(window.Handle()), before);
}

// A rectangle's right and bottom coordinates are the first ones outside it: {10, 10, 20, 20}
// paints columns 10 to 19, so 19 is red and 20 is still white.
TEST_F(LayerQt, ShapesKeepTheirRightAndBottomEdgesOutside) {
    TestWindow window(100, 100);
    TakeWindowSurface(window.Handle());
    FillRect(MakeColour(255, 255, 255), {0, 0, 100, 100});
    FillRect(MakeColour(255, 0, 0), {10, 10, 20, 20});
    FrameRect(MakeColour(0, 0, 255), {30, 30, 40, 40}, 1, 0);
    CheckBox(MakeColour(255, 255, 255), {50, 50, 62, 62}, true);
    ReleaseWindowSurface(window.Handle());
    EXPECT_EQ(window.At(19, 19), 0xFF0000u);
    EXPECT_EQ(window.At(20, 19), 0xFFFFFFu);
    EXPECT_EQ(window.At(10, 10), 0xFF0000u);
    EXPECT_EQ(window.At(39, 35), 0x0000FFu);  // the frame's right edge is its last column
    EXPECT_EQ(window.At(40, 35), 0xFFFFFFu);
    EXPECT_EQ(window.At(35, 35), 0xFFFFFFu);  // interior untouched
    EXPECT_EQ(window.At(50, 55), 0u);         // check box outline
    EXPECT_EQ(window.At(55, 55), 0u);         // and its cross
}

TEST_F(LayerQt, TrianglesPointTheRightWays) {
    TestWindow window(100, 100);
    // Offsets from the centre (50, 50), with y growing downwards. Direction 0 covers the lower
    // left and leaves the upper left bare, so it is wide at the bottom and points up; 90 points
    // right, 180 down and 270 left.
    struct Case {
        int direction, insideX, insideY, outsideX, outsideY;
    } cases[] = {{0, -8, 8, -8, -8}, {180, -8, -8, -8, 8}, {90, -8, -8, 8, -8}, {270, 8, -8, -8, -8}};
    for (const Case& c : cases) {
        TakeWindowSurface(window.Handle());
        // The white fill removes the triangle of the case before, which would otherwise cover the
        // point that has to be outside.
        FillRect(MakeColour(255, 255, 255), {0, 0, 100, 100});
        Triangle(MakeColour(255, 0, 0), 50, 50, 10, c.direction);
        ReleaseWindowSurface(window.Handle());
        EXPECT_EQ(window.At(50 + c.insideX, 50 + c.insideY), 0xFF0000u) << c.direction;
        EXPECT_EQ(window.At(50 + c.outsideX, 50 + c.outsideY), 0xFFFFFFu) << c.direction;
    }
}

// The text after the slash becomes the Ctrl key shown behind a tab. The last argument is the
// state: 0 is a plain item, 1 a checked one and 2 a disabled one.
TEST_F(LayerQt, MenuItemsShowTheirCtrlKeysAndCheckMarks) {
    TestWindow window(300, 200, kOverlappedNoMinimise);
    CreateMenuBar(&window);
    AddMenu("File", 0);
    AddItem(1001, "Save Show/S", 0);
    AddItem(-1, "", 0);
    AddItem(1002, "Enlarge Timeline/>", 1);
    AddItem(1003, "Plain & Simple", 2);
    auto* bar = LayerWindowOf(window.Handle())->menuBar;
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> menus = bar->actions();
    ASSERT_EQ(menus.size(), 1);
    const QList<QAction*> items = menus[0]->menu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), "Save Show\tCtrl+S");
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), "Enlarge Timeline\tCtrl+>");
    EXPECT_TRUE(items[2]->isChecked());
    EXPECT_EQ(items[3]->text(), "Plain && Simple");  // shows as itself, no mnemonic
    EXPECT_FALSE(items[3]->isEnabled());
    CheckItem(1001, true);
    EXPECT_TRUE(items[0]->isChecked());
    // A state replaces the whole of the former one: 2 disables the item and also takes away the
    // check mark it was added with.
    SetItemState(1002, 2);
    EXPECT_FALSE(items[2]->isChecked());
    EXPECT_FALSE(items[2]->isEnabled());
    // Choosing an item is the window's command message; the check mark stays the editor's.
    items[0]->trigger();
    // Qt flips a checkable action when it is triggered. The item was checked through CheckItem
    // above, so the last expectation fails if that flip is left standing instead of waiting for
    // the editor to change the mark.
    LayerMessage m;
    ASSERT_TRUE(PeekMessage(&m));
    EXPECT_EQ(m.message, kMsgCommand);
    EXPECT_EQ(LowWord(m.wparam), 1001);
    EXPECT_TRUE(items[0]->isChecked());
}

TEST_F(LayerQt, KeysBecomeKeyDownAndCharacterMessages) {
    TestWindow window(100, 100);
    Key(window.Handle(), Qt::Key_S, Qt::ControlModifier, QString(QChar(19)));
    Key(window.Handle(), Qt::Key_Greater, Qt::ShiftModifier, ">");
    Key(window.Handle(), Qt::Key_Escape);
    Pump();
    // Three keys give three pairs, each a key-down followed by its character: 0 and 1 are Ctrl+S,
    // 2 and 3 are >, 4 and 5 are Escape. Ctrl+S arrives as 19, which is 'S' (83) less 64.
    ASSERT_EQ(gSeen.size(), 6u);
    EXPECT_EQ(gSeen[0].message, kMsgKeyDown);
    EXPECT_EQ(gSeen[0].wparam, MessageWord('S'));
    EXPECT_EQ(gSeen[1].message, kMsgChar);
    EXPECT_EQ(gSeen[1].wparam, 19u);  // Ctrl+S
    EXPECT_EQ(gSeen[3].message, kMsgChar);
    EXPECT_EQ(gSeen[3].wparam, MessageWord('>'));
    EXPECT_EQ(gSeen[4].wparam, MessageWord(kKeyEscape));
    EXPECT_EQ(gSeen[5].wparam, 27u);
    // A key reads as down while it is held, and up once let go.
    EXPECT_FALSE(IsKeyDown('S'));
    // Press and release are sent separately and straight to the client widget, so the key's state
    // can be read in between without running the queue.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(ClientWidget(window.Handle()), &press);
    EXPECT_TRUE(IsKeyDown(kKeySpace));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(ClientWidget(window.Handle()), &release);
    EXPECT_FALSE(IsKeyDown(kKeySpace));
    // Takes the space bar's messages out of the queue, so they are not left waiting for a later
    // test.
    Pump();
}

TEST_F(LayerQt, ModalLoopDropsMessagesToForeignWindowsAndEndsOnQuit) {
    TestWindow own(50, 50);
    // Used as a value only: it has to differ from the handles of the layer's own windows.
    auto* foreign = reinterpret_cast<WindowHandle>(&gSeen);  // a handle the layer never listed
    for (bool ownOnly : {true, false}) {
        gSeen.clear();
        EXPECT_TRUE(PostToWindow(own.Handle(), kMsgApp + 1, 0, 0));
        PostToWindow(foreign, kMsgApp + 1, 0, 0);
        Click(own.Handle(), 5, 5);
        // Posted last, yet the message and the click queued before it must still arrive. The two
        // runs use different codes, 7 and 3, so a quit left over from the first could not pass for
        // the second's.
        PostQuitWhenIdle(ownOnly ? 7 : 3);
        EXPECT_EQ(RunEditorLoop(ownOnly), ownOnly ? 7 : 3);
        ASSERT_EQ(gSeen.size(), 2u);  // a foreign window has no procedure to reach either way
        EXPECT_EQ(gSeen[0].message, kMsgApp + 1);
        EXPECT_EQ(gSeen[1].message, kMsgLeftButtonDown);
        EXPECT_EQ(MessageX(gSeen[1].lparam), 5);
    }
    // The quit posted in order comes after what is queued already.
    PostToWindow(own.Handle(), kMsgApp + 1, 0, 0);
    PostQuit(4);
    // Posting dispatches nothing, so clearing here still leaves the message to be recorded once
    // the loop runs.
    gSeen.clear();
    EXPECT_EQ(RunEditorLoop(true), 4);
    EXPECT_EQ(gSeen.size(), 1u);
}

// A line moves by the step given, 16, but a page moves by the client width and not by the page
// size of 100. That width is read back from the window, not taken to be 200.
TEST_F(LayerQt, ScrollMessagesMoveThePositionWithinTheRange) {
    TestWindow window(200, 100, kPopup | kHorizontalScroll | kVerticalScroll);
    window.SetScrollRanges(1000, 500, 100, 50, true);
    window.HandleScroll(kMsgHScroll, kScrollLineDown, 16);
    EXPECT_EQ(window.GetHorizontalScrollPosition(), 16);
    window.HandleScroll(kMsgHScroll, kScrollPageDown, 16);
    Rect client;
    ASSERT_TRUE(window.GetClientRect(&client));
    EXPECT_EQ(window.GetHorizontalScrollPosition(), 16 + client.right);
    // Twenty more pages go far beyond the end, so the position must stop at 1000 - 100 + 1 = 901,
    // where the last page just fits.
    for (int i = 0; i < 20; ++i) window.HandleScroll(kMsgHScroll, kScrollPageDown, 16);
    EXPECT_EQ(window.GetHorizontalScrollPosition(), 1000 - 100 + 1);  // max - page + 1, as Win32
    window.HandleScroll(kMsgVScroll, kScrollLineUp, 16);
    EXPECT_EQ(window.GetVerticalScrollPosition(), 0);
    window.SetHorizontalScrollPosition(40, true);
    EXPECT_EQ(window.GetHorizontalScrollPosition(), 40);
}

// The button takes its right and bottom edges as inside, unlike FillRect: with {10, 10, 28, 28} a
// press at (28, 28) counts and one at x = 29 does not. A disabled button refuses a press even in
// its middle.
TEST_F(LayerQt, ImageButtonDrawsItsBitmapAndPressesInsideItsRectangle) {
    TestWindow window(100, 100);
    ImageButton button;
    button.SetBitmaps(122, 121, 0, 0);  // the OK button
    TakeWindowSurface(window.Handle());
    FillRect(MakeColour(255, 0, 255), {0, 0, 100, 100});
    button.SetRect({10, 10, 28, 28});
    EXPECT_FALSE(button.Press(29, 15, ImageButton::kPressed));
    EXPECT_TRUE(button.Press(28, 28, ImageButton::kPressed));  // edges included
    EXPECT_EQ(button.State(), ImageButton::kPressed);
    button.SetState(ImageButton::kDisabled);
    EXPECT_FALSE(button.Press(15, 15, ImageButton::kNormal));
    ReleaseWindowSurface(window.Handle());
    EXPECT_NE(window.At(15, 15), 0xFF00FFu);  // the bitmap covers the background
    EXPECT_EQ(window.At(60, 60), 0xFF00FFu);
}

TEST_F(LayerQt, FontsAreArialOrItsMetricTwinAndTextHasAWidth) {
    // Liberation Sans has the same character widths as Arial, so text takes the same room with
    // either.
    const QString family = QFontInfo(EditorQFont(kFont10)).family();
    EXPECT_TRUE(family == "Arial" || family == "Liberation Sans") << family.toStdString();
    EXPECT_EQ(EditorQFont(kFont20).pixelSize(), 20);
    EXPECT_TRUE(EditorQFont(kFont13Bold).bold());
    TestWindow window(100, 40);
    TakeWindowSurface(window.Handle());
    SelectFont(kFont8);
    const int small = TextWidth("100");
    SelectFont(kFont20);
    const int large = TextWidth("100");
    EXPECT_EQ(TextWidth(""), 0);
    FillRect(MakeColour(255, 255, 255), {0, 0, 100, 40});
    SelectFont(kFont13Bold, -1, 1);
    DrawText(MakeColour(0, 0, 0), "Wid", 50, 5, kAlignCentre);
    SelectFont(kNoFont);
    ReleaseWindowSurface(window.Handle());
    EXPECT_GT(small, 8);
    // A loose bound, leaving room for glyph widths rounded to whole pixels.
    EXPECT_GT(large, 2 * small - 4);
    // The limits start crossed so that the first dark pixel sets both. With no text at all they
    // would stay at 100 and 0, whose middle is 50 as well, so the count of dark pixels has to be
    // checked first.
    int dark = 0, left = 100, right = 0;
    const QImage shot = ClientPicture(window.Handle());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            if (qGray(shot.pixel(x, y)) < 128) {
                ++dark;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(dark, 20);
    // The ink of the first and last letters does not fill their cells evenly, hence the tolerance
    // of 3 pixels.
    EXPECT_NEAR((left + right) / 2.0, 50, 3);  // centred on x
}

TEST_F(LayerQt, TheFormsEditBoxTypesWhatIsDispatchedToItAndShowsEnterToTheLoop) {
    TestWindow window(200, 100);
    EditBox edit;
    ASSERT_TRUE(edit.CreateEditBox(window.Handle(), 10, 10, 120, 20, 7, kFont8));
    EXPECT_TRUE(IsInWindowList(edit.Handle()));
    edit.SetText("12", true);
    // The edit box's handle is the Qt widget itself. The pointer is kept because the last check
    // needs the old value after the box is destroyed; it is then only looked up, never followed.
    auto* box = reinterpret_cast<QWidget*>(edit.Handle());
    for (auto [key, text] : {std::pair<int, const char*>{Qt::Key_5, "5"}, {Qt::Key_0, "0"}, {Qt::Key_Return, "\r"}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(box, &press);
    }
    // The keys wait in the queue for the edit box, as a form's loop takes them.
    char typed[16];
    edit.GetText(typed, sizeof typed);
    EXPECT_STREQ(typed, "12");
    std::vector<LayerMessage> taken;
    LayerMessage m;
    while (PeekMessage(&m)) {
        taken.push_back(m);
        // Return is held back, as a form's loop would keep it for itself; the digits are
        // dispatched and only then reach the text.
        if (m.window == edit.Handle() && m.wparam != MessageWord(kKeyReturn)) DispatchMessage(m);
    }
    // One message per key: for the edit box a key is queued as a key-down alone, with no separate
    // character message.
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].window, edit.Handle());
    EXPECT_EQ(taken[0].message, kMsgKeyDown);
    EXPECT_EQ(taken[2].wparam, MessageWord(kKeyReturn));
    edit.GetText(typed, sizeof typed);
    EXPECT_STREQ(typed, "50");  // the selected text replaced
    edit.DestroyEditBox();
    EXPECT_FALSE(IsInWindowList(reinterpret_cast<WindowHandle>(box)));
}

TEST_F(LayerQt, MessagesCarryTheirCodeUnlessThereIsNone) {
    // The list outlives a single test, so messages from earlier ones must go before counting.
    ShownMessages().clear();
    ShowMessage("Error opening graphics file", kNoMessageCode);
    ShowMessage("Error opening graphics file", 3);
    ASSERT_EQ(ShownMessages().size(), 2u);
    EXPECT_EQ(ShownMessages()[0], "Error opening graphics file");
    EXPECT_EQ(ShownMessages()[1], "Error opening graphics file  [ 3 ]");
}

TEST_F(LayerQt, CursorsByNumberAndTheTopmostViewer) {
    TestWindow window(60, 60, kPopup | kSizingBorder | kCaption);
    QWidget* client = ClientWidget(window.Handle());
    SetCursorShape(9);
    EXPECT_EQ(client->cursor().shape(), Qt::SizeHorCursor);
    SetCursorShape(12);  // the editor's own hand
    EXPECT_EQ(client->cursor().shape(), Qt::BitmapCursor);
    EXPECT_FALSE(client->cursor().pixmap().isNull());
    SetCursorShape(0);
    EXPECT_EQ(client->cursor().shape(), Qt::BlankCursor);
    window.PlaceAbove(nullptr, false);
    EXPECT_TRUE(WindowWidget(window.Handle())->windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a window when its flags change, so staying visible means the layer has shown it
    // again after adding the topmost flag.
    EXPECT_TRUE(WindowWidget(window.Handle())->isVisible());
}

}  // namespace
