#pragma once

#include "foundation/input/PL_KeyboardStateProvider.h"

#include <QPointer>

class QCoreApplication;
class QEvent;
class QObject;

// The keys held now, as the window system knows them: the modifier keys from Qt, and the space bar (which Qt cannot
// be asked about) from the key events the application delivers. The user interface installs the program's one
// provider when its types are registered; the space bar is followed from the moment the application object exists
// and starts the tracking (TrackKeys), which registration alone cannot do when it runs first.
class UI_QtKeyboardStateProvider : public PL_KeyboardStateProvider
{
public:
    // The provider of the program; it lives to the end of the program, like the hook that points at it.
    static UI_QtKeyboardStateProvider& GetInstance();

    UI_QtKeyboardStateProvider() = default;
    ~UI_QtKeyboardStateProvider() override;
    UI_QtKeyboardStateProvider(UI_QtKeyboardStateProvider const&) = delete;
    UI_QtKeyboardStateProvider& operator=(UI_QtKeyboardStateProvider const&) = delete;

    Qt::KeyboardModifiers GetHeldModifiers() const override;
    // Only the space bar is tracked; every other key reads as not held.
    bool IsKeyHeld(uint16_t virtualKeyCode) const override;

    // Starts watching the application's key events; once per application object is enough. An event filter sees
    // only what the filters installed after it let through (a key that is a shortcut is eaten by the accelerator
    // handler): an application that can, hands every event to FollowEvent before any filter sees it.
    void TrackKeys(QCoreApplication& application);
    void FollowEvent(QEvent const& event);
    bool IsTrackingKeys() const { return !m_tracker.isNull(); }
    void SetSpaceHeld(bool held) { m_spaceHeld = held; }

private:
    QPointer<QObject> m_tracker;
    bool m_spaceHeld = false;
};
