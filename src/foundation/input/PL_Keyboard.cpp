/*
 * Turns Qt modifiers and mouse buttons into one set of bits and decides from it which temporary
 * tool override a key combination asks for. Flags are built from an event's state, or from the
 * keys held now, which come from the provider in StateProviderHook. The override tests read the
 * stored bits and take the state of the space bar from the caller, so they ask the provider
 * nothing themselves.
 */
#include "foundation/input/PL_Keyboard.h"

#include "foundation/input/PL_KeyboardStateProvider.h"

namespace {

class NothingHeldProvider final : public PL_KeyboardStateProvider
{
public:
    Qt::KeyboardModifiers GetHeldModifiers() const override { return Qt::NoModifier; }
    bool IsKeyHeld(uint16_t /*virtualKeyCode*/) const override { return false; }
};

uint32_t ModifierBits(Qt::KeyboardModifiers modifiers)
{
    uint32_t bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= PL_Keyboard::s_shift;
    if (modifiers & Qt::ControlModifier)
        bits |= PL_Keyboard::s_command;
    if (modifiers & Qt::AltModifier)
        bits |= PL_Keyboard::s_option;
    if (modifiers & Qt::MetaModifier)
        bits |= PL_Keyboard::s_control;
    return bits;
}

uint32_t ButtonBits(Qt::MouseButtons buttons)
{
    uint32_t bits = 0;
    if (buttons & Qt::RightButton)
        bits |= PL_Keyboard::s_rightButton;
    if (buttons & Qt::MiddleButton)
        bits |= PL_Keyboard::s_middleButton;
    if (buttons & Qt::LeftButton)
        bits |= PL_Keyboard::s_leftButton;
    return bits;
}

} // namespace

PL_Keyboard::Flags::Flags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
    : m_bits(ModifierBits(modifiers) | ButtonBits(buttons))
{
}

uint32_t PL_Keyboard::Flags::ReadHeldModifierBits()
{
    // Uses the same mapping as the event constructor, so held keys and event modifiers give bits
    // that can be compared with each other.
    return ModifierBits(GetStateProvider().GetHeldModifiers());
}

PL_Keyboard::Flags PL_Keyboard::Flags::FromBits(uint32_t bits)
{
    Flags flags;
    // Unknown bits are dropped because equality compares the whole word: 0x81 becomes 0x01 and
    // equals a plain Shift.
    flags.m_bits = bits & (s_shift | s_control | s_option | s_command | s_rightButton | s_middleButton | s_leftButton);
    return flags;
}

bool PL_Keyboard::Flags::IsPaintOverrideKeyPressed(bool spacePressed) const
{
    // Shift must be the sole modifier. Mouse buttons play no part in this test or in the other
    // overrides.
    return !IsControlPressed() && !IsAlternatePressed() && IsShiftPressed() && !IsCommandPressed() && !spacePressed;
}

bool PL_Keyboard::Flags::IsPickerOverrideKeyPressed(bool spacePressed) const
{
    return !IsControlPressed() && IsAlternatePressed() && !IsShiftPressed() && !IsCommandPressed() && !spacePressed;
}

bool PL_Keyboard::Flags::IsZoomOverrideKeyPressed(bool spacePressed) const
{
    // Option is not tested, so Control with the space bar zooms whether or not Option is held.
    return IsControlPressed() && !IsShiftPressed() && !IsCommandPressed() && spacePressed;
}

bool PL_Keyboard::Flags::IsRotateOverrideKeyPressed(bool spacePressed) const
{
    // Needs Control and Command together. The select override rejects Control, so the two cannot
    // both be true.
    return IsControlPressed() && !IsAlternatePressed() && !IsShiftPressed() && IsCommandPressed() && !spacePressed;
}

bool PL_Keyboard::Flags::IsMoveOverrideKeyPressed(bool spacePressed) const
{
    return !IsControlPressed() && !IsAlternatePressed() && !IsShiftPressed() && !IsCommandPressed() && spacePressed;
}

bool PL_Keyboard::Flags::IsSelectOverrideKeyPressed(bool spacePressed) const
{
    // Shift and Option are not tested: Command with Option still selects, and
    // IsDragCopyDuringSelectOverrideKeyPressed can read Option on its own.
    return !IsControlPressed() && IsCommandPressed() && !spacePressed;
}

bool PL_Keyboard::Key::modifierKey() const
{
    return m_code == Qt::Key_Shift || m_code == Qt::Key_Control || m_code == Qt::Key_Meta || m_code == Qt::Key_Alt;
}

bool PL_Keyboard::IsKeyPressed(uint16_t virtualKeyCode)
{
    return GetStateProvider().IsKeyHeld(virtualKeyCode);
}

UT_Hook<PL_KeyboardStateProvider*>& PL_Keyboard::StateProviderHook()
{
    // Both statics are built on the first call, so the hook works even when it is used during
    // static initialisation. The default provider comes first because the hook starts with its
    // address, and GetStateProvider dereferences the hook's pointer without a test.
    static NothingHeldProvider s_nothingHeld;
    static UT_Hook<PL_KeyboardStateProvider*> s_hook(&s_nothingHeld);
    return s_hook;
}
