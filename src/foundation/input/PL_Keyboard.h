#pragma once

#include "foundation/shared/UT_Hook.h"

#include <QtCore/qnamespace.h>

#include <concepts>
#include <cstdint>

class PL_KeyboardStateProvider;

// The state of the modifier keys and mouse buttons as tools see it, and the
// rules that give it a meaning, so that every tool agrees on them.
//
// Qt's modifiers map as follows: Shift is Shift, Ctrl is Command, Alt is
// Option and Meta is Control.
class PL_Keyboard
{
public:
    static constexpr uint32_t s_shift = 0x01;
    static constexpr uint32_t s_control = 0x02;
    static constexpr uint32_t s_option = 0x04;
    static constexpr uint32_t s_command = 0x08;
    static constexpr uint32_t s_rightButton = 0x10;
    static constexpr uint32_t s_middleButton = 0x20;
    static constexpr uint32_t s_leftButton = 0x40;

    static constexpr uint16_t s_spaceBarKeyCode = 49;

    class Flags
    {
    public:
        Flags() = default;
        // From the state of a Qt mouse or key event; pass the event's buttons
        // (or its button) together with its modifiers.
        explicit Flags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
        // false: no bits. true: the modifier keys held at this moment, from
        // the installed state provider; mouse bits stay clear. Only a real
        // bool selects this form: a lone Qt modifier would otherwise convert
        // to bool instead of to the modifier set.
        template <std::same_as<bool> B>
        explicit Flags(B readHeldModifiers) : m_bits(readHeldModifiers ? ReadHeldModifierBits() : 0)
        {
        }

        static Flags FromBits(uint32_t bits);
        uint32_t GetBits() const { return m_bits; }

        bool IsShiftPressed() const { return Has(s_shift); }
        bool IsControlPressed() const { return Has(s_control); }
        bool IsAlternatePressed() const { return Has(s_option); }
        bool IsCommandPressed() const { return Has(s_command); }
        bool IsLeftMouseButtonPressed() const { return Has(s_leftButton); }
        bool IsMiddleMouseButtonPressed() const { return Has(s_middleButton); }
        bool IsRightMouseButtonPressed() const { return Has(s_rightButton); }

        bool operator==(const Flags& other) const { return m_bits == other.m_bits; }
        bool operator!=(const Flags& other) const { return m_bits != other.m_bits; }

        bool IsDragCopyKeyPressed() const { return IsAlternatePressed() && !IsCommandPressed(); }
        bool IsDragLinkKeyPressed() const { return IsAlternatePressed() && IsCommandPressed(); }
        // Add to or remove from a selection instead of replacing it.
        bool IsDiscontinuousSelection() const { return IsCommandPressed(); }
        bool IsDragDropSpecialKeyPressed() const { return IsControlPressed(); }
        bool IsLassoKeyPressed() const { return IsCommandPressed(); }
        bool IsRenameExposureKeyPressed() const { return IsCommandPressed(); }
        bool ContourEditorAddControlPoint() const { return IsAlternatePressed(); }
        bool ContourEditorBreakHandle() const { return IsCommandPressed(); }
        bool PerspectiveMirrorPoint() const { return IsCommandPressed(); }
        bool DragLoopMode() const { return IsCommandPressed(); }
        bool IsDragCopyDuringSelectOverrideKeyPressed() const { return IsAlternatePressed(); }

        // Temporary tool overrides, given whether the space bar is held
        // (IsSpacePressed). The drawing tool manager tries them in this order.
        bool IsPaintOverrideKeyPressed(bool spacePressed) const;
        bool IsPickerOverrideKeyPressed(bool spacePressed) const;
        bool IsZoomOverrideKeyPressed(bool spacePressed) const;
        bool IsRotateOverrideKeyPressed(bool spacePressed) const;
        bool IsMoveOverrideKeyPressed(bool spacePressed) const;
        bool IsSelectOverrideKeyPressed(bool spacePressed) const;

    private:
        static uint32_t ReadHeldModifierBits();
        bool Has(uint32_t bit) const { return (m_bits & bit) != 0; }

        uint32_t m_bits = 0;
    };

    // A Qt key code with tests for the keys that tools react to.
    class Key
    {
    public:
        explicit Key(int code) : m_code(code) {}

        int GetCode() const { return m_code; }

        bool modifierKey() const;
        bool leftArrowKey() const { return m_code == Qt::Key_Left; }
        bool upArrowKey() const { return m_code == Qt::Key_Up; }
        bool rightArrowKey() const { return m_code == Qt::Key_Right; }
        bool downArrowKey() const { return m_code == Qt::Key_Down; }
        bool escapeKey() const { return m_code == Qt::Key_Escape; }
        // Return or the keypad's Enter.
        bool returnKey() const { return m_code == Qt::Key_Return || m_code == Qt::Key_Enter; }
        // Backspace or Delete.
        bool deleteKey() const { return m_code == Qt::Key_Backspace || m_code == Qt::Key_Delete; }

    private:
        int m_code;
    };

    // Whether the key with this virtual key code is held now.
    static bool IsKeyPressed(uint16_t virtualKeyCode);
    static bool IsSpacePressed() { return IsKeyPressed(s_spaceBarKeyCode); }

    // The source of the keys held now (not owned; it must outlive its use).
    // The default reports no key held.
    static UT_Hook<PL_KeyboardStateProvider*>& StateProviderHook();
    static PL_KeyboardStateProvider& GetStateProvider() { return *StateProviderHook().Get(); }
};
