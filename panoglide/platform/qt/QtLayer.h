// The window layer on Qt Widgets, inside: every editor window is a LayerWidget with a
// picture of its client area (what the editor draws on, shown by paint events), its own
// menu bar and scroll bars; Qt's input becomes the layer's messages in one queue that the
// editor's loops take from, as on Win32.
#pragma once

#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QWidget>

#include <deque>
#include <memory>

#include "CrossPlatform.h"

class QKeyEvent;

// The client area: shows the window's picture and turns input into messages.
class ClientArea : public QWidget {
public:
    explicit ClientArea(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class LayerWidget : public QWidget {
public:
    LayerWidget(QWidget* owner, int styleFlags, WindowProcedure procedure);

    WindowHandle Handle() { return reinterpret_cast<WindowHandle>(this); }
    WindowProcedure procedure;
    int styleFlags;
    ClientArea* client;
    QMenuBar* menuBar = nullptr;
    QScrollBar* bars[2] = {};  // horizontal, vertical
    bool barShown[2] = {};
    int trackPosition[2] = {};
    QImage picture;  // the client area's pixels
    bool paintPending = false;
    bool layingOut = false;

    void LayOut();
    // The picture follows the client's size; new parts are white until painted.
    void FitPicture();
    QRect ClientRect() const { return client->geometry(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
};

LayerWidget* ToWidget(WindowHandle window);
// A listed window that is a LayerWidget (not an edit box); null otherwise.
LayerWidget* LayerWindowOf(WindowHandle window);

// The surface of one window: its picture, where drawing goes.
struct LayerSurface {
    LayerWidget* window = nullptr;
    QImage* image = nullptr;
    int originX = 0, originY = 0;
    int font = -1;  // the selected font, -1 the surface's own
    RgbColour background = 0xFFFFFF;
    bool opaque = true;
};
LayerSurface* SurfaceOf(LayerWidget* window);

// The queue of the editor's messages.
void Enqueue(const LayerMessage& message, bool front = false);
// Posts the window's paint message unless one waits already.
void RequestPaint(LayerWidget* window);
// Key events of an edit box wait in the queue until dispatched to it.
void EnqueueEditKey(QLineEdit* edit, const QKeyEvent& event);

// Called with every message as a loop takes it from the queue, before it is handled (for
// tests, as a message hook is on Win32); null for none. Returns the previous one.
using MessageTakenHook = void (*)(const LayerMessage& message);
MessageTakenHook SetMessageTakenHook(MessageTakenHook hook);

// The editor's five fonts.
QFont EditorQFont(int which);
// The application, made at start-up when the program has none.
void EnsureApplication();
// Tells the editor's windows when the program becomes active or inactive (Win32's activation
// message, with which the viewer hides while another program is in front).
void WatchApplicationState();
