/*
 * Stands in for a user at the editor's windows by sending Qt events directly to their client
 * widgets. The mouse helpers go through SendMouse, which returns once the widget has handled the
 * event, while messages in the editor's own queue wait until Pump dispatches them. StartLayer has
 * to come first, as it starts the platform and puts in the answers and recorders that replace
 * dialogs.
 */
#include "QtTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <filesystem>
#include <vector>

#include "QtLayer.h"
#include "CrossPlatformMessages.h"
#include "Settings.h"
#include "UserFeedback.h"
#include "SettingsLocation.h"

namespace qt_test {

namespace {
int AnswerNo(const char*, const char*, unsigned) { return kAnswerNo; }
std::vector<std::string> gMessages;
void RecordMessage(const std::string& text) { gMessages.push_back(text); }

// `button` is the one that changed and `buttons` those held afterwards: a left press passes left
// in both, its release passes left and none, a move passes none and left.
void SendMouse(WindowHandle window, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers) {
    QWidget* client = ClientWidget(window);
    if (!client) return;
    const QPointF local(x, y);
    QMouseEvent event(type, local, client->mapToGlobal(local), button, buttons, modifiers);
    QCoreApplication::sendEvent(client, &event);
}
}  // namespace

void StartLayer(const std::string& folder) {
    std::filesystem::create_directories(folder);
    // Settings left by an earlier run would change the starting state; a missing file is no error
    // here.
    std::filesystem::remove(folder + "/Panoglide.ini");
    SetSettingsFolder(folder.c_str());
    StartPlatform(nullptr, "Panoglide", 101);
    PlatformDialogSeams().question = AnswerNo;
    // A box would wait for a click nobody makes: the texts are kept instead.
    SetMessageBoxFunction(RecordMessage);
    SetBeepFunction([] {});
}

// Gives the list itself, so a caller can clear it between checks.
std::vector<std::string>& ShownMessages() { return gMessages; }

void StopLayer() { StopPlatform(); }

QWidget* WindowWidget(WindowHandle window) { return LayerWindowOf(window); }

QWidget* ClientWidget(WindowHandle window) {
    LayerWidget* w = LayerWindowOf(window);
    return w ? w->client : nullptr;
}

// Content x minus this value is client x: content 180 scrolled by 40 is clicked at 140.
int HorizontalScroll(WindowHandle window) {
    LayerWidget* w = LayerWindowOf(window);
    return w ? w->bars[0]->value() : 0;
}

QImage ClientPicture(WindowHandle window) {
    LayerWidget* w = LayerWindowOf(window);
    return w ? w->picture.copy() : QImage();
}

void Press(WindowHandle window, int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    SendMouse(window, QEvent::MouseButtonPress, x, y, button, button, modifiers);
}

void Release(WindowHandle window, int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    SendMouse(window, QEvent::MouseButtonRelease, x, y, button, Qt::NoButton, modifiers);
}

void MoveTo(WindowHandle window, int x, int y, Qt::MouseButtons buttons) {
    SendMouse(window, QEvent::MouseMove, x, y, Qt::NoButton, buttons, Qt::NoModifier);
}

void Click(WindowHandle window, int x, int y, Qt::MouseButton button) {
    Press(window, x, y, button);
    Release(window, x, y, button);
}

void Drag(WindowHandle window, int fromX, int fromY, int toX, int toY) {
    Press(window, fromX, fromY);
    MoveTo(window, toX, toY);
    Release(window, toX, toY);
    Pump();
}

// Qt does not fill in the text of an event built by hand, so Ctrl+E needs character 5 passed along
// with the key.
void Key(WindowHandle window, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    QWidget* client = ClientWidget(window);
    if (!client) return;
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QCoreApplication::sendEvent(client, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QCoreApplication::sendEvent(client, &release);
}

void Pump() {
    LayerMessage m;
    while (PeekMessage(&m)) {
        if (m.message == kMsgQuit) {
            // Posted again because peeking took it out; without the return below, this loop would
            // keep fetching its own quit message.
            PostQuit(static_cast<int>(m.wparam));  // the editor's loop ends on it
            return;
        }
        DispatchMessage(m);
    }
}

std::string SaveScreenshot(WindowHandle window, const std::string& name) {
    QWidget* w = WindowWidget(window);
    if (!w) return {};
    std::filesystem::create_directories(SCREENSHOTS);
    const std::string path = std::string(SCREENSHOTS) + "/" + name + ".png";
    return w->grab().toImage().save(QString::fromStdString(path), "PNG") ? path : std::string();
}

}  // namespace qt_test
