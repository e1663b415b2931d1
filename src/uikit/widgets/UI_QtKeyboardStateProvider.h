#pragma once

#include "foundation/input/PL_KeyboardStateProvider.h"

#include <QPointer>

class QCoreApplication;
class QObject;

// The keys held now, as the window system knows them: the modifier keys from Qt, and the space bar (which Qt cannot
// be asked about) from the key events the application delivers. The user interface installs it at start-up.
class UI_QtKeyboardStateProvider : public PL_KeyboardStateProvider
{
public:
    UI_QtKeyboardStateProvider() = default;
    ~UI_QtKeyboardStateProvider() override;
    UI_QtKeyboardStateProvider(UI_QtKeyboardStateProvider const&) = delete;
    UI_QtKeyboardStateProvider& operator=(UI_QtKeyboardStateProvider const&) = delete;

    Qt::KeyboardModifiers GetHeldModifiers() const override;
    // Only the space bar is tracked; every other key reads as not held.
    bool IsKeyHeld(uint16_t virtualKeyCode) const override;

    // Starts watching the application's key events; once is enough.
    void TrackKeys(QCoreApplication& application);
    void SetSpaceHeld(bool held) { m_spaceHeld = held; }

private:
    QPointer<QObject> m_tracker;
    bool m_spaceHeld = false;
};
