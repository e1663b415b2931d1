#pragma once

#include <QtCore/qnamespace.h>

#include <cstdint>

// Where PL_Keyboard learns which keys are held at this moment, for handlers
// that have no event at hand. The foundation cannot ask the window system, so
// the user interface installs a provider over it at start-up; until then (and
// in tests that install nothing) no key is held.
class PL_KeyboardStateProvider
{
public:
    virtual ~PL_KeyboardStateProvider() = default;

    // The Qt modifier keys held now.
    virtual Qt::KeyboardModifiers GetHeldModifiers() const = 0;
    // Whether the key with the given virtual key code (49: the space bar) is
    // held now.
    virtual bool IsKeyHeld(uint16_t virtualKeyCode) const = 0;
};
