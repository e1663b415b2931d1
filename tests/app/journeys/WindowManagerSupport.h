#pragma once

// A real window manager on the journey's display, and the X server's own word on where a window's frame is, for
// journeys about where windows are placed: without a manager nothing frames or places a window, and a fault that
// only shows once a window is framed goes unseen.

#include <QRect>
#include <QProcess>
#include <QWidget>

#include <memory>
#include <string>

namespace window_manager_support {

// Openbox on the journey's display until the returned process goes; null when it does not start.
std::unique_ptr<QProcess> StartWindowManager();

// The rectangle of the outermost window that holds the window, its frame when a window manager framed it. Empty when
// the server does not know the window.
QRect FrameFromTheServer(WId window);

// The window is framed, and the program knows its frame as the server does.
bool IsFramedAsBelieved(QWidget const* window);

std::string Describe(QRect const& rect);

} // namespace window_manager_support
