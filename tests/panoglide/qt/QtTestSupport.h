// Helpers of the editor's Qt tests: the started layer, the widgets behind the editor's
// windows, Qt mouse and key events sent to them as a user's would arrive, the editor's
// queue worked off, and screenshots.
#pragma once

#include <QImage>

#include <string>
#include <vector>

#include "CrossPlatform.h"

namespace qt_test {

// The layer started on a settings file in `folder`, questions answered No.
void StartLayer(const std::string& folder);
void StopLayer();
// The texts of the message boxes shown since the start.
std::vector<std::string>& ShownMessages();

// The widget of an editor window and the client area inside it.
QWidget* WindowWidget(WindowHandle window);
QWidget* ClientWidget(WindowHandle window);
// The position of the window's horizontal scroll bar.
int HorizontalScroll(WindowHandle window);
// What the window's client area shows.
QImage ClientPicture(WindowHandle window);

// Mouse events at client (x, y) of the window, with the keyboard modifiers given.
void Press(WindowHandle window, int x, int y, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Release(WindowHandle window, int x, int y, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void MoveTo(WindowHandle window, int x, int y, Qt::MouseButtons buttons = Qt::LeftButton);
void Click(WindowHandle window, int x, int y, Qt::MouseButton button = Qt::LeftButton);
void Drag(WindowHandle window, int fromX, int fromY, int toX, int toY);
// A key press (and release) on the window, as the keyboard sends it.
void Key(WindowHandle window, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {});

// Dispatches what waits in the editor's queue.
void Pump();

// Saves the window as the screen shows it (frame contents, menu bar, scroll bars) as
// SCREENSHOTS/name.png; returns the path or empty.
std::string SaveScreenshot(WindowHandle window, const std::string& name);

}  // namespace qt_test
