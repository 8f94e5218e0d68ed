// WindowObject on Qt Widgets, the queue of the editor's messages and its loops, input turned
// into messages with Win32's numbers, and the menu bar.
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "QtLayer.h"

namespace {

// Gives the editor Win32-style windows and messages on top of Qt. Qt's mouse, key, scroll bar and
// close events become LayerMessage records that wait in gQueue, while moves and resizes go
// straight to the window's procedure. TakeMessage takes the front of gQueue and lets Qt process
// events when it is empty; Dispatch then hands the message to the procedure kept in the
// LayerWidget. A window's handle is its widget's address, and LayerWindowOf checks it against
// gLive before the widget is touched. Menus are built in order: CreateMenuBar on an existing
// window, AddMenu, then AddItem.
struct QueuedMessage {
    LayerMessage message;
    int character = 0;                // the character a key-down makes, 0 for none
    std::shared_ptr<QKeyEvent> edit;  // a key for an edit box, delivered on dispatch
};

std::deque<QueuedMessage> gQueue;
QueuedMessage gTaken;  // the message taken last, whole
// Windows between Create and DestroyWidget. A handle can outlive its widget in the queue or in a
// WindowObject, so it is compared with these addresses and not followed first.
std::set<LayerWidget*> gLive;
// Win32 key codes now held down, kept by the key events of ClientArea. They change when Qt
// delivers the event, not when the key's message is dispatched. Keys typed in an edit box do not
// enter the set.
std::set<int> gKeysDown;
MessageTakenHook gTakenHook = nullptr;
// Set by PostQuitWhenIdle and used up by TakeMessage, which makes the quit message itself once
// gQueue is empty.
bool gQuitWhenIdle = false;
int gQuitResult = 0;

// Returns 0 for a key without a code here, and keyPressEvent then drops the key. Qt's values for A
// to Z and 0 to 9 equal both ASCII and Win32's codes, so they pass unchanged.
int VirtualKey(const QKeyEvent& e) {
    const int k = e.key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
    switch (k) {
        case Qt::Key_Escape: return kKeyEscape;
        case Qt::Key_Return:
        case Qt::Key_Enter: return kKeyReturn;
        case Qt::Key_Backspace: return kKeyBack;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return kKeyTab;
        case Qt::Key_Shift: return kKeyShift;
        case Qt::Key_Control: return kKeyControl;
        case Qt::Key_Alt: return kKeyMenu;
        case Qt::Key_Space: return kKeySpace;
        case Qt::Key_PageUp: return kKeyPageUp;
        case Qt::Key_PageDown: return kKeyPageDown;
        case Qt::Key_End: return kKeyEnd;
        case Qt::Key_Home: return kKeyHome;
        case Qt::Key_Left: return kKeyLeft;
        case Qt::Key_Up: return kKeyUp;
        case Qt::Key_Right: return kKeyRight;
        case Qt::Key_Down: return kKeyDown;
        case Qt::Key_Insert: return kKeyInsert;
        case Qt::Key_Delete: return kKeyDelete;
        // Qt names the key by the character it makes, so Shift can turn the comma key into
        // Key_Less. Both names must give the same code, as Win32's code names the key and not the
        // character. The pairs below follow the same rule.
        case Qt::Key_Comma:
        case Qt::Key_Less: return 0xBC;  // VK_OEM_COMMA
        case Qt::Key_Period:
        case Qt::Key_Greater: return 0xBE;  // VK_OEM_PERIOD
        case Qt::Key_Minus:
        case Qt::Key_Underscore: return 0xBD;
        case Qt::Key_Plus:
        case Qt::Key_Equal: return 0xBB;
        default: break;
    }
    // Relies on consecutive numbers on both sides: F5 gives kKeyF1 + 4.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return kKeyF1 + (k - Qt::Key_F1);
    return 0;
}

// The character Win32's translation makes of a key: control characters with Ctrl.
int CharacterOf(const QKeyEvent& e, int vk) {
    const bool control = (e.modifiers() & Qt::ControlModifier) != 0;
    // Ctrl with a letter gives 1 to 26: for Ctrl+S, 83 - 65 + 1 = 19. This comes before the text
    // is read, because the result must not depend on what Qt puts in text() for such a key.
    if (control && vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
    if (vk == kKeyReturn) return '\r';
    if (vk == kKeyEscape) return 27;
    if (vk == kKeyBack) return 8;
    if (vk == kKeyTab) return 9;
    const QString text = e.text();
    if (text.isEmpty()) return 0;
    // Reading whole code points keeps a surrogate pair from being taken for two characters.
    // Control codes below 32 and anything above 255 give 0, so those keys send a key-down without
    // a character message.
    const char32_t c = text.toUcs4().value(0);
    return c >= 32 && c < 256 ? static_cast<int>(c) : 0;
}

// Packs the buttons and modifiers into one word. Qt's buttons() is the state after the event, so a
// left release arrives without kMouseLeft unless another event has set it again.
MessageWord MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    MessageWord flags = 0;
    if (buttons & Qt::LeftButton) flags |= kMouseLeft;
    if (buttons & Qt::RightButton) flags |= kMouseRight;
    if (buttons & Qt::XButton2) flags |= kMouseExtra2;
    if (modifiers & Qt::ShiftModifier) flags |= kMouseShift;
    if (modifiers & Qt::ControlModifier) flags |= kMouseControl;
    return flags;
}

// Walks up the parents to the nearest LayerWidget, starting with the widget itself. The loop ends
// on such a widget or on null, which is what makes the static_cast valid.
LayerWidget* OwnerWidget(QWidget* w) {
    while (w && !dynamic_cast<LayerWidget*>(w)) w = w->parentWidget();
    return static_cast<LayerWidget*>(w);
}

void PostMouse(QWidget* area, MessageId message, const QMouseEvent& e) {
    LayerWidget* window = OwnerWidget(area);
    if (!window) return;
    // The position is relative to the client area, so (0, 0) is the corner below the menu bar and
    // not the corner of the window.
    const QPoint p = e.position().toPoint();
    Enqueue({window->Handle(), message, MouseFlags(e.buttons(), e.modifiers()), PointParam(p.x(), p.y())});
}

// Runs the procedure at once, past the queue. A window that is null, no longer in gLive or without
// a procedure is skipped silently, so callers need not check first.
void Call(LayerWidget* window, MessageId message, MessageWord wparam, MessageLong lparam) {
    if (window && gLive.count(window) && window->procedure) {
        // No exception may leave the editor's procedures.
        try {
            window->procedure(window->Handle(), message, wparam, lparam);
        } catch (...) {
        }
    }
}

// Does the work once per window: a second call finds it gone from gLive and returns. Both
// WindowObject::Destroy and the default handling of kMsgClose end here.
void DestroyWidget(LayerWidget* window) {
    if (!window || !gLive.count(window)) return;
    // The two last messages must go out before the window leaves gLive, since Call ignores windows
    // that are not in it.
    Call(window, kMsgDestroy, 0, 0);
    Call(window, kMsgNcDestroy, 0, 0);
    RemoveFromWindowList(window->Handle());
    gLive.erase(window);
    window->hide();
    // Deletion waits for Qt's event loop, because this can run inside one of the widget's own
    // event handlers, which still needs the object after returning.
    window->deleteLater();
}

// What Win32's default window procedure does for the messages the editor sees.
void DefaultHandling(LayerWidget* window, MessageId message) {
    if (message == kMsgClose) DestroyWidget(window);
}

// Fills out with the next message and returns true, or returns false when wait is false and
// nothing has come. With wait it returns only with a message, so callers that wait can ignore the
// result.
bool TakeMessage(QueuedMessage* out, bool wait) {
    for (;;) {
        if (!gQueue.empty()) {
            *out = gQueue.front();
            gQueue.pop_front();
            // The flag is cleared as the paint message leaves the queue, before the window paints.
            // A RequestPaint made during painting therefore queues a new message and is not lost.
            if (out->message.message == kMsgPaint)
                if (LayerWidget* w = LayerWindowOf(out->message.window)) w->paintPending = false;
            // Keeps the character and the edit box's event, which a plain LayerMessage cannot
            // carry, for DispatchMessage.
            gTaken = *out;
            if (gTakenHook) gTakenHook(out->message);
            return true;
        }
        // Reached only with an empty queue, so messages already waiting go first. The flag is
        // cleared here so that one request gives one quit message.
        if (gQuitWhenIdle) {
            gQuitWhenIdle = false;
            *out = {};
            out->message.message = kMsgQuit;
            out->message.wparam = static_cast<MessageWord>(gQuitResult);
            gTaken = *out;
            return true;
        }
        if (!wait) {
            // Qt's handlers may fill the queue during this call, so the queue and the quit flag
            // are looked at again before reporting that there is nothing.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (gQueue.empty() && !gQuitWhenIdle) return false;
            continue;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
    }
}

void Dispatch(const QueuedMessage& q) {
    const LayerMessage& m = q.message;
    if (q.edit) {
        // An edit box's key goes to the box itself, which types it.
        auto* edit = reinterpret_cast<QLineEdit*>(m.window);
        if (IsInWindowList(m.window)) {
            // The shared event is const here, while sendEvent needs an event it may change, so the
            // box gets a copy.
            QKeyEvent copy(q.edit->type(), q.edit->key(), q.edit->modifiers(), q.edit->text());
            // True just while sendEvent runs, which sets this delivery apart from a key that comes
            // straight from Qt.
            edit->setProperty("layerDispatching", true);
            QCoreApplication::sendEvent(edit, &copy);
            edit->setProperty("layerDispatching", false);
        }
        return;
    }
    // Translation: a key-down with a character is followed by its character message.
    if (m.message == kMsgKeyDown && q.character)
        gQueue.push_front({{m.window, kMsgChar, static_cast<MessageWord>(q.character), m.lparam}, 0, nullptr});
    LayerWidget* window = LayerWindowOf(m.window);
    if (!window) return;
    Call(window, m.message, m.wparam, m.lparam);
    DefaultHandling(window, m.message);
}

QWidget* OwnerQWidget(WindowObject* owner) { return owner ? LayerWindowOf(owner->Handle()) : nullptr; }

}  // namespace

// ---- Widgets ------------------------------------------------------------------------------

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt reports moves only while a button is held, and kMsgMouseMove is needed
    // for the bare pointer too.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Tells Qt not to clear the background first, since paintEvent covers the area with the
    // picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Copies the window's kept picture and does not call the editor's procedure. Drawing the contents
// anew is asked for separately, with kMsgPaint.
void ClientArea::paintEvent(QPaintEvent*) {
    LayerWidget* window = OwnerWidget(this);
    if (!window) return;
    QPainter p(this);
    p.drawImage(0, 0, window->picture);
}

void ClientArea::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) PostMouse(this, kMsgLeftButtonDown, *e);
    if (e->button() == Qt::RightButton) PostMouse(this, kMsgRightButtonDown, *e);
}

void ClientArea::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) PostMouse(this, kMsgLeftButtonUp, *e);
    if (e->button() == Qt::RightButton) PostMouse(this, kMsgRightButtonUp, *e);
}

// Qt sends this in place of the second press. The left button has a message of its own for it; for
// the right one it is reported as another press, so that no click is lost.
void ClientArea::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) PostMouse(this, kMsgLeftButtonDoubleClick, *e);
    if (e->button() == Qt::RightButton) PostMouse(this, kMsgRightButtonDown, *e);
}

void ClientArea::mouseMoveEvent(QMouseEvent* e) { PostMouse(this, kMsgMouseMove, *e); }

void ClientArea::keyPressEvent(QKeyEvent* e) {
    LayerWidget* window = OwnerWidget(this);
    const int vk = VirtualKey(*e);
    if (!window || !vk) return;
    // Recorded on arrival, so IsKeyDown can already report the key while its message still waits
    // in the queue.
    gKeysDown.insert(vk);
    QueuedMessage q;
    q.message = {window->Handle(), kMsgKeyDown, static_cast<MessageWord>(vk), 1};
    q.character = CharacterOf(*e, vk);
    gQueue.push_back(q);
}

void ClientArea::keyReleaseEvent(QKeyEvent* e) {
    // A held key makes Qt send repeated releases and presses. Ignoring those releases keeps the
    // key in gKeysDown until it is really let go, while the repeated presses still queue
    // key-downs.
    if (e->isAutoRepeat()) return;
    gKeysDown.erase(VirtualKey(*e));
}

void ClientArea::resizeEvent(QResizeEvent*) {
    if (LayerWidget* window = OwnerWidget(this)) window->FitPicture();
}

// Builds the frame, the client area and both scroll bars. The new window is not in gLive yet, so
// Call would skip it; WindowObject::Create adds it afterwards.
LayerWidget::LayerWidget(QWidget* owner, int flags, WindowProcedure own)
    : QWidget(owner, Qt::Window), procedure(own), styleFlags(flags), client(new ClientArea(this)) {
    // An owned window is a tool window of its owner: the window manager keeps it above the
    // owner (Qt marks only such windows transient), as Win32 keeps owned windows.
    Qt::WindowFlags f = owner ? Qt::Tool : Qt::Window;
    // Any of the three styles gives a caption. Without one the window is frameless;
    // kOverlappedNoMinimise names its buttons one by one to leave out the minimise button.
    const bool caption = flags & (kCaption | kOverlapped | kOverlappedNoMinimise);
    if (!caption) f |= Qt::FramelessWindowHint;
    if (flags & kOverlappedNoMinimise)
        f |= Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint;
    if (caption && !(flags & (kOverlapped | kOverlappedNoMinimise)))
        f |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;  // a caption without buttons
    setWindowFlags(f);
    if (flags & kThinBorder) setStyleSheet("LayerWidget { border: 1px solid black; }");
    for (int b = 0; b < 2; ++b) {
        bars[b] = new QScrollBar(b == 0 ? Qt::Horizontal : Qt::Vertical, this);
        bars[b]->setRange(0, 0);
        // Clicking a bar must not take the keyboard focus away from the client area, whose key
        // events feed the queue.
        bars[b]->setFocusPolicy(Qt::NoFocus);
        barShown[b] = (flags & (b == 0 ? kHorizontalScroll : kVerticalScroll)) != 0;
        bars[b]->setVisible(barShown[b]);
        QScrollBar* bar = bars[b];
        const MessageId message = b == 0 ? kMsgHScroll : kMsgVScroll;
        // The user's action becomes a scroll message; the handler moves the bar itself.
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, b, bar, message](int action) {
            int code = -1;
            switch (action) {
                case QAbstractSlider::SliderSingleStepSub: code = kScrollLineUp; break;
                case QAbstractSlider::SliderSingleStepAdd: code = kScrollLineDown; break;
                case QAbstractSlider::SliderPageStepSub: code = kScrollPageUp; break;
                case QAbstractSlider::SliderPageStepAdd: code = kScrollPageDown; break;
                case QAbstractSlider::SliderMove: code = kScrollThumbTrack; break;
                default: break;
            }
            // Other slider actions have no scroll message here and are left to Qt.
            if (code < 0) return;
            // Qt has moved the slider position but not yet the value. The wanted position is
            // saved, then put back to the value, so the bar stays until HandleScroll sets it.
            trackPosition[b] = bar->sliderPosition();
            bar->setSliderPosition(bar->value());
            // The low word holds the code and the high word the low 16 bits of the position. A
            // position of 70000 arrives there as 4464, which is why HandleScroll reads
            // trackPosition instead.
            Enqueue({Handle(), message, static_cast<MessageWord>(code | ((trackPosition[b] & 0xffff) << 16)), 0});
        });
    }
    setAttribute(Qt::WA_DeleteOnClose, false);
    LayOut();
}

// Places the menu bar, the client area and the bars inside the window. With a window of 400 by
// 300, a menu bar 20 high and both bars 15 thick, the client is 385 by 265 at (0, 20), the
// horizontal bar starts at y 285 and the vertical one at x 385. Needed again after a change to the
// menu bar or to barShown.
void LayerWidget::LayOut() {
    int top = 0;
    if (menuBar) {
        const int h = menuBar->sizeHint().height();
        menuBar->setGeometry(0, 0, width(), h);
        top = h;
    }
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int right = barShown[1] ? extent : 0, bottom = barShown[0] ? extent : 0;
    const int w = std::max(0, width() - right), h = std::max(0, height() - top - bottom);
    client->setGeometry(0, top, w, h);
    if (barShown[0]) bars[0]->setGeometry(0, top + h, w, bottom);
    if (barShown[1]) bars[1]->setGeometry(w, top, right, h);
    bars[0]->setVisible(barShown[0]);
    bars[1]->setVisible(barShown[1]);
    // Qt holds back resize events of a hidden widget, so the picture is fitted here as well. When
    // the sizes already agree this does nothing.
    FitPicture();
}

// Makes the picture as large as the client area. The old contents stay at the top left and new
// strips are white until the editor paints them.
void LayerWidget::FitPicture() {
    const QSize size = client->size();
    if (picture.size() == size) return;
    // An empty client still gets a picture of 1 by 1, since QPainter cannot draw on a null image.
    QImage grown(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    grown.fill(Qt::white);
    if (!picture.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, picture);
    }
    picture = grown;
    RequestPaint(this);
}

void LayerWidget::closeEvent(QCloseEvent* e) {
    // The close box is the editor's close request, handled as the window's message.
    e->ignore();
    Enqueue({Handle(), kMsgClose, 0, 0});
}

// Sent at once, so the procedure can see the new place before messages that were queued earlier.
// For a window, x() and y() give the corner of the frame.
void LayerWidget::moveEvent(QMoveEvent*) { Call(this, kMsgMove, 0, PointParam(x(), y())); }

void LayerWidget::resizeEvent(QResizeEvent*) {
    // The layout comes first, so that kMsgSize carries the new client size, without the menu bar
    // and scroll bars.
    LayOut();
    Call(this, kMsgSize, 0, PointParam(client->width(), client->height()));
}

void LayerWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange || e->type() == QEvent::WindowStateChange) RequestPaint(this);
}

void WatchApplicationState() {
    // Without a window system there is no other program to be in front of.
    if (QGuiApplication::platformName() == "offscreen") return;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && state != Qt::ApplicationInactive) return;
        const MessageWord active = state == Qt::ApplicationActive ? 1 : 0;
        // Messages are queued and not sent, because a procedure could create or destroy a window
        // and so change gLive in the middle of this loop.
        for (LayerWidget* w : gLive) Enqueue({w->Handle(), kMsgActivateApp, active, 0});
    });
}

// Returns the hook that was set before, so a caller can put it back. TakeMessage calls the hook
// for messages from the queue, but not for the quit message it makes itself.
MessageTakenHook SetMessageTakenHook(MessageTakenHook hook) {
    MessageTakenHook previous = gTakenHook;
    gTakenHook = hook;
    return previous;
}

// A bare cast that checks nothing. Use it only for a window known to exist; otherwise use
// LayerWindowOf.
LayerWidget* ToWidget(WindowHandle window) { return reinterpret_cast<LayerWidget*>(window); }

LayerWidget* LayerWindowOf(WindowHandle window) {
    auto* w = reinterpret_cast<LayerWidget*>(window);
    return w && gLive.count(w) ? w : nullptr;
}

// The window is not checked here; Dispatch drops messages for windows that are gone. A kMsgKeyDown
// queued this way has no character, so no kMsgChar follows it.
void Enqueue(const LayerMessage& message, bool front) {
    QueuedMessage q;
    q.message = message;
    if (front)
        gQueue.push_front(q);
    else
        gQueue.push_back(q);
}

// Several requests before the next paint become one message, held together by paintPending. The
// flag is cleared when TakeMessage takes the message or UpdateWindowNow removes it.
void RequestPaint(LayerWidget* window) {
    if (!window || window->paintPending) return;
    window->paintPending = true;
    Enqueue({window->Handle(), kMsgPaint, 0, 0});
}

void EnqueueEditKey(QLineEdit* edit, const QKeyEvent& event) {
    QueuedMessage q;
    const int vk = VirtualKey(event);
    q.message = {reinterpret_cast<WindowHandle>(edit), kMsgKeyDown, static_cast<MessageWord>(vk), 1};
    // Qt's event lives only until its handler returns, so the queue keeps a copy. The code in the
    // message may be 0, because the box is given the event and not the code.
    q.edit = std::make_shared<QKeyEvent>(event.type(), event.key(), event.modifiers(), event.text());
    // The box types the key's text itself when the key is dispatched to it, so no character
    // message follows.
    gQueue.push_back(q);
}

// ---- WindowObject -------------------------------------------------------------------------

int WindowObject::HandleMessage(MessageId, MessageWord, MessageLong) { return 1; }

void WindowObject::Paint() {}

// The derived part of the object is gone by now. A class that wants its own overrides to see
// kMsgDestroy must call Destroy in its own destructor.
WindowObject::~WindowObject() {
    if (window_) Destroy();
}

bool WindowObject::Create(WindowObject* owner, int styleFlags, WindowProcedure windowProcedure) {
    EnsureApplication();
    owner_ = owner;
    std::snprintf(className_, sizeof className_, "Win%ld", static_cast<long>(std::rand()) * 32768L + std::rand());
    auto* widget = new LayerWidget(OwnerQWidget(owner), styleFlags, windowProcedure);
    // Must come before the first Call below, which skips windows that are not in gLive.
    gLive.insert(widget);
    widget->setWindowTitle("");
    widget->setGeometry(0, 0, 0, 0);
    window_ = widget->Handle();
    AddToWindowList(window_);
    // The smallest size the window may take, as its handler says.
    SizeLimits limits = {};
    limits.minTrackSize = {1, 1};
    // The procedure writes its answer through the pointer before Call returns. The preset of 1
    // stays if it writes nothing, and of the answer only the minimum width is used.
    Call(widget, kMsgGetMinMaxInfo, 0, reinterpret_cast<MessageLong>(&limits));
    widget->setMinimumSize(std::max(0, limits.minTrackSize.x), 0);
    return true;
}

void WindowObject::Destroy() {
    if (window_) {
        // Null if the window was already destroyed through kMsgClose, which leaves the old handle
        // in window_.
        LayerWidget* widget = LayerWindowOf(window_);
        RemoveFromWindowList(window_);
        // Cleared before the widget is destroyed, so a Destroy called again by the procedure
        // during kMsgDestroy does nothing.
        window_ = nullptr;
        if (widget) DestroyWidget(widget);
    }
    className_[0] = '\0';
}

void WindowObject::Move(int left, int top, int right, int bottom, bool) {
    LayerWidget* w = LayerWindowOf(window_);
    if (!w) return;
    // The rectangle is the whole window, frame included, as on Win32.
    const QRect frame = w->frameGeometry(), inner = w->geometry();
    const int dl = inner.left() - frame.left(), dt = inner.top() - frame.top();
    const int dw = frame.width() - inner.width(), dh = frame.height() - inner.height();
    // Takes the frame off the given rectangle, since setGeometry wants the inside. With a frame of
    // 8 at the left, 30 at the top, and 16 by 38 in all, (100, 100, 500, 400) becomes an inside of
    // 384 by 262 at (108, 130).
    w->setGeometry(left + dl, top + dt, std::max(0, right - left - dw), std::max(0, bottom - top - dh));
}

void WindowObject::Move(const Rect& r, bool redraw) { Move(r.left, r.top, r.right, r.bottom, redraw); }

void WindowObject::PlaceAbove(WindowObject* other, bool show) {
    LayerWidget* w = LayerWindowOf(window_);
    if (!w) return;
    if (!other) {
        // Read first, because changing a window flag makes Qt hide the window, which must then be
        // shown again.
        const bool visible = w->isVisible();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (visible || show) w->show();
    } else if (show) {
        w->show();
    }
    // The offscreen platform has no stacking to change.
    if (QGuiApplication::platformName() != "offscreen") w->raise();
}

// Mode 0 hides, 1 shows and 2 maximises; other values change nothing. Showing also queues a paint,
// since Qt's own repaint only copies the picture.
void WindowObject::Show(int mode) {
    LayerWidget* w = LayerWindowOf(window_);
    if (!w) return;
    switch (mode) {
        case 0: w->hide(); break;
        case 1:
            w->show();
            RequestPaint(w);
            break;
        case 2: {
            // Maximised: the screen's available area (the offscreen screen has no window manager).
            if (QScreen* s = QGuiApplication::primaryScreen()) w->setGeometry(s->availableGeometry());
            w->showMaximized();
            RequestPaint(w);
            break;
        }
        default: break;
    }
}

void WindowObject::SetTitle(const char* text) {
    if (LayerWidget* w = LayerWindowOf(window_)) w->setWindowTitle(QString::fromLocal8Bit(text ? text : ""));
}

// An empty client area counts as failure and leaves rect unchanged. WindowClientRect differs: it
// succeeds and gives an empty rectangle.
bool WindowObject::GetClientRect(Rect* rect) const {
    LayerWidget* w = LayerWindowOf(window_);
    if (!w || w->client->width() <= 0 || w->client->height() <= 0) return false;
    *rect = {0, 0, w->client->width(), w->client->height()};
    return true;
}

bool WindowObject::GetWindowRect(Rect* rect) const { return WindowScreenRect(window_, rect); }

void WindowObject::SetScrollRanges(int horizontalMax, int verticalMax, int horizontalPage, int verticalPage, bool) {
    LayerWidget* w = LayerWindowOf(window_);
    if (!w) return;
    const int maxima[2] = {horizontalMax, verticalMax}, pages[2] = {horizontalPage, verticalPage};
    for (int b = 0; b < 2; ++b) {
        // Win32's bar goes from 0 to max - page + 1 with a page.
        QSignalBlocker block(w->bars[b]);
        // With a maximum of 999 and a page of 200 the range is 0 to 800, where the last page just
        // reaches 999. A page of 0 or 1 leaves the maximum as it is, and a page larger than the
        // contents gives 0 to 0.
        w->bars[b]->setRange(0, std::max(0, maxima[b] - std::max(0, pages[b] - 1)));
        w->bars[b]->setPageStep(std::max(1, pages[b]));
        // The position goes back to the start, so a caller that wants to keep it must read it
        // before and set it after.
        w->bars[b]->setValue(0);
    }
}

void WindowObject::ShowScrollBars(bool horizontal, bool vertical) {
    LayerWidget* w = LayerWindowOf(window_);
    // Returning when nothing changes avoids a needless layout and the paint that a new client size
    // would queue.
    if (!w || (w->barShown[0] == horizontal && w->barShown[1] == vertical)) return;
    w->barShown[0] = horizontal;
    w->barShown[1] = vertical;
    w->LayOut();
}

void WindowObject::SetHorizontalScrollPosition(int position, bool) {
    if (LayerWidget* w = LayerWindowOf(window_)) {
        QSignalBlocker block(w->bars[0]);
        w->bars[0]->setValue(position);
    }
}

int WindowObject::GetHorizontalScrollPosition() const {
    LayerWidget* w = LayerWindowOf(window_);
    return w ? w->bars[0]->value() : 0;
}

int WindowObject::GetVerticalScrollPosition() const {
    LayerWidget* w = LayerWindowOf(window_);
    return w ? w->bars[1]->value() : 0;
}

// Carries out a scroll message queued by the bar's own handler. It moves just the bar; the caller
// reads the new position and repaints. A page is the client's size: at 100 with a client 480 high,
// page down gives 580.
void WindowObject::HandleScroll(MessageId message, MessageWord wparam, int step) {
    LayerWidget* w = LayerWindowOf(window_);
    if (!w || (message != kMsgHScroll && message != kMsgVScroll)) return;
    const int b = message == kMsgHScroll ? 0 : 1;
    const int page = b == 0 ? w->client->width() : w->client->height();
    int position = w->bars[b]->value();
    switch (LowWord(wparam)) {
        case kScrollLineUp: position -= step; break;
        case kScrollLineDown: position += step; break;
        case kScrollPageUp: position -= page; break;
        case kScrollPageDown: position += page; break;
        case kScrollThumbTrack: position = w->trackPosition[b]; break;
        default: return;
    }
    QSignalBlocker block(w->bars[b]);
    w->bars[b]->setValue(position);  // clamped to the range
}

// ---- Process-wide window operations --------------------------------------------------------

int MenuBarHeight() {
    EnsureApplication();
    // A bar that is never shown, measured with one menu in it because an empty bar would not give
    // the height of a row of titles.
    QMenuBar bar;
    bar.addMenu("File");
    return bar.sizeHint().height();
}

int CaptionHeight() {
    EnsureApplication();
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

int ScrollArrowWidth() {
    EnsureApplication();
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// True means queued, not handled: a window that has gone is found out only on dispatch. A null
// handle is refused.
bool PostToWindow(WindowHandle window, MessageId message, MessageWord wparam, MessageLong lparam) {
    if (!window) return false;
    Enqueue({window, message, wparam, lparam});
    return true;
}

// Runs the procedure before returning, without the default handling that Dispatch adds. A
// kMsgClose sent this way does not by itself destroy the window.
void SendToWindow(WindowHandle window, MessageId message, MessageWord wparam, MessageLong lparam) {
    Call(LayerWindowOf(window), message, wparam, lparam);
}

// Waits its turn at the back of the queue: what was queued earlier is dispatched first, what comes
// later stays behind. PostQuitWhenIdle instead lets the queue run empty.
void PostQuit(int result) { Enqueue({nullptr, kMsgQuit, static_cast<MessageWord>(result), 0}); }

void PostQuitWhenIdle(int result) {
    gQuitWhenIdle = true;
    gQuitResult = result;
}

bool WindowClientRect(WindowHandle window, Rect* rect) {
    LayerWidget* w = LayerWindowOf(window);
    if (!w) return false;
    *rect = {0, 0, w->client->width(), w->client->height()};
    return true;
}

bool WindowScreenRect(WindowHandle window, Rect* rect) {
    LayerWidget* w = LayerWindowOf(window);
    if (!w) return false;
    const QRect f = w->frameGeometry();
    *rect = {f.left(), f.top(), f.left() + f.width(), f.top() + f.height()};
    return true;
}

void InvalidateWindow(WindowHandle window) { RequestPaint(LayerWindowOf(window)); }

// Paints now if a paint is pending, and otherwise does nothing. The queued message is removed
// first, or the window would be painted a second time for the same request.
void UpdateWindowNow(WindowHandle window) {
    LayerWidget* w = LayerWindowOf(window);
    if (!w || !w->paintPending) return;
    for (auto it = gQueue.begin(); it != gQueue.end(); ++it)
        if (it->message.window == window && it->message.message == kMsgPaint) {
            gQueue.erase(it);
            break;
        }
    // Cleared before the call, so that an invalidation made while painting queues a new paint.
    w->paintPending = false;
    Call(w, kMsgPaint, 0, 0);
}

bool IsKeyDown(int virtualKey) {
    // Shift, Ctrl and Alt are asked of the system, so they are right even if the press went to
    // another widget. Other keys come from gKeysDown.
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    if (virtualKey == kKeyShift) return (m & Qt::ShiftModifier) != 0;
    if (virtualKey == kKeyControl) return (m & Qt::ControlModifier) != 0;
    if (virtualKey == kKeyMenu) return (m & Qt::AltModifier) != 0;
    return gKeysDown.count(virtualKey) != 0;
}

void Beep() { QApplication::beep(); }

// ---- The loop -------------------------------------------------------------------------------

int RunEditorLoop(bool ownWindowsOnly) {
    EnsureApplication();
    QueuedMessage q;
    for (;;) {
        // The pause is part of the loop's character: at most about 100 messages a second.
        QThread::msleep(10);
        TakeMessage(&q, true);
        // Tested before the window filter, since a quit message has no window and would be dropped
        // there.
        if (q.message.message == kMsgQuit) return static_cast<int>(q.message.wparam);
        if (ownWindowsOnly && !IsInWindowList(q.message.window)) continue;
        Dispatch(q);
    }
}

// Takes the message out of the queue, so the caller must dispatch it or it is lost. A quit message
// also returns true and has to be recognised by its number.
bool PeekMessage(LayerMessage* message) {
    QueuedMessage q;
    if (!TakeMessage(&q, false)) return false;
    *message = q.message;
    return true;
}

bool GetMessage(LayerMessage* message) {
    QueuedMessage q;
    TakeMessage(&q, true);
    *message = q.message;
    return q.message.message != kMsgQuit;
}

void DispatchMessage(const LayerMessage& message) {
    // A LayerMessage lacks the character and the edit box's event. If its four fields match the
    // message taken last, the kept whole one is dispatched, so typing works. A message the caller
    // changed or made itself goes without those extras.
    const LayerMessage& t = gTaken.message;
    if (t.window == message.window && t.message == message.message && t.wparam == message.wparam &&
        t.lparam == message.lparam) {
        Dispatch(gTaken);
        return;
    }
    QueuedMessage q;
    q.message = message;
    Dispatch(q);
}

// ---- Menus ----------------------------------------------------------------------------------

namespace {
// One menu bar is filled at a time: AddMenu and AddItem work on the bar and menu made last.
LayerWidget* gMenuWindow = nullptr;
QMenuBar* gMenuBar = nullptr;
QMenu* gCurrentMenu = nullptr;
std::map<int, QAction*> gItems;
}  // namespace

void CreateMenuBar(WindowObject* window) {
    gItems.clear();
    gCurrentMenu = nullptr;
    gMenuWindow = window ? LayerWindowOf(window->Handle()) : nullptr;
    if (!gMenuWindow) return;
    gMenuBar = new QMenuBar(gMenuWindow);
    // Keeps the bar inside the window on desktops with a shared menu bar, because LayOut reserves
    // its height there.
    gMenuBar->setNativeMenuBar(false);
    gMenuWindow->menuBar = gMenuBar;
    gMenuWindow->LayOut();
}

// Call it after adding menus: the bar's height comes from its contents, and CreateMenuBar laid the
// window out while the bar was empty.
void RedrawMenuBar(WindowObject* window) {
    if (LayerWidget* w = window ? LayerWindowOf(window->Handle()) : nullptr) w->LayOut();
}

void AddMenu(const char* title, int flags) {
    if (!gMenuBar || !gMenuWindow || !LayerWindowOf(gMenuWindow->Handle())) return;
    // "&" marks a mnemonic in Qt too; the editor's texts show it as itself.
    QString text = QString::fromLocal8Bit(title ? title : "").replace("&", "&&");
    gCurrentMenu = gMenuBar->addMenu(text);
    // Bit 4 greys the title, so the menu cannot be opened.
    if (flags & 4) gCurrentMenu->menuAction()->setEnabled(false);
}

void AddItem(int command, const char* text, int flags) {
    if (!gCurrentMenu) return;
    if (command == -1) {
        gCurrentMenu->addSeparator();
        return;
    }
    // "Save Show/S" shows as Save Show, tab, Ctrl+S; the menu puts what follows the tab on
    // the right. The main window reads its keys itself, so no shortcut is bound.
    const std::string shown = MenuItemText(text ? text : "");
    QAction* action = gCurrentMenu->addAction(QString::fromLocal8Bit(shown.c_str()).replace("&", "&&"));
    // Qt shows a check mark only on a checkable action, and CheckItem may set one on the item
    // later.
    action->setCheckable(true);
    action->setChecked(flags & 1);
    action->setEnabled(!(flags & 2));
    LayerWidget* window = gMenuWindow;
    QObject::connect(action, &QAction::triggered, action, [window, command, action](bool) {
        // The check mark is the editor's to set, as on Win32.
        action->setChecked(!action->isChecked());
        Enqueue({window->Handle(), kMsgCommand, static_cast<MessageWord>(command & 0xffff), 0});
    });
    // If a command is added twice, both items send it, but later state changes reach the last one
    // only. Separators are not entered.
    gItems[command] = action;
}

void CheckItem(int command, bool checked) {
    auto it = gItems.find(command);
    if (it != gItems.end()) it->second->setChecked(checked);
}

// Replaces both states and does not add to them: 0 clears the mark and enables the item, 3 checks
// and disables it. Unknown commands are ignored.
void SetItemState(int command, int flags) {
    auto it = gItems.find(command);
    if (it == gItems.end()) return;
    it->second->setChecked(flags & 1);
    it->second->setEnabled(!(flags & (2 | 4)));
}
