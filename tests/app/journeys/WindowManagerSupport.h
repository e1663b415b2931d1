#pragma once

// A real window manager on the journey's display, and the X server's own word on where a window's frame is, for
// journeys about where windows are placed: without a manager nothing frames or places a window, and a fault that
// only shows once a window is framed goes unseen.

#include <QProcess>
#include <QRect>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace window_manager_support {

// Openbox on the journey's display for as long as this lives.
class WindowManager
{
public:
    WindowManager();
    ~WindowManager();
    WindowManager(WindowManager const&) = delete;
    WindowManager& operator=(WindowManager const&) = delete;

    bool Running() const { return m_process != nullptr; }
    // What the manager said when it would not start.
    std::string const& WhyNotRunning() const { return m_whyNotRunning; }

private:
    std::unique_ptr<QProcess> m_process;
    std::string m_whyNotRunning;
};

// The rectangle of the outermost window that holds the window, its frame when a window manager framed it. Empty when
// the server does not know the window.
QRect FrameFromTheServer(WId window);

// The window is framed, and the program knows its frame as the server does.
bool IsFramedAsBelieved(QWidget const* window);

std::string Describe(QRect const& rect);

// The program's windows on screen, by name.
std::map<QString, QWidget*> ShownWindows();

// What keeps the windows from showing whole and apart, as the X server has their frames: a frame the server does
// not have as the program believes, one not whole on the screen (title bar included), one too narrow for its
// title, or two that overlap, so that one hides the other's controls.
std::vector<std::string> PlaceFaults(std::map<QString, QWidget*> const& windows);

} // namespace window_manager_support
