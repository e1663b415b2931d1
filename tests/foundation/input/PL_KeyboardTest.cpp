/*
 * Checks how keyboard and mouse state is packed into flag bits and what tools read out of those
 * bits. State enters in three ways: from Qt values, from a raw bit pattern, or from the provider
 * behind a global hook, which the fake replaces for as long as it lives. The tables spell key
 * combinations as letters that a helper turns into bits, and compare the answers as letters too.
 * Tests that leave the fake out depend on the hook being back at its default.
 */
#include "foundation/input/PL_Keyboard.h"
#include "foundation/input/PL_KeyboardStateProvider.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace {

using Flags = PL_Keyboard::Flags;

// A keyboard whose held keys the test decides; installed for the life of the
// object.
class FakeKeyboard : public PL_KeyboardStateProvider
{
public:
    // The hook receives this object's address, so a fake must stay where it was built while it is
    // installed.
    FakeKeyboard() : m_installed(PL_Keyboard::StateProviderHook(), this) {}

    Qt::KeyboardModifiers GetHeldModifiers() const override { return m_modifiers; }
    bool IsKeyHeld(uint16_t code) const override { return m_keys.count(code) > 0; }

    // Starts out empty, so a fake that is only constructed reports no modifiers until the test
    // assigns some.
    Qt::KeyboardModifiers m_modifiers;
    std::set<uint16_t> m_keys;

private:
    // Declared last and therefore destroyed first: the hook lets go of this object while the
    // modifiers and key set it reads still exist.
    UT_Hook<PL_KeyboardStateProvider*>::ScopedOverride m_installed;
};

struct QtStateCase
{
    Qt::KeyboardModifiers modifiers;
    Qt::MouseButtons buttons;
    uint32_t bits;
};

TEST(PL_KeyboardFlags, QtStateMapsToTheToolBits)
{
    // The seven inputs take the bits 0x01 to 0x40 one by one, so the row with everything held must
    // give their sum, 0x7F. On macOS Qt by default reports the Command key as ControlModifier and
    // the Control key as MetaModifier, which is why these two are easy to swap by mistake.
    const QtStateCase cases[] = {
        {Qt::ShiftModifier, Qt::NoButton, 0x01},
        {Qt::MetaModifier, Qt::NoButton, 0x02},
        {Qt::AltModifier, Qt::NoButton, 0x04},
        {Qt::ControlModifier, Qt::NoButton, 0x08},
        {Qt::NoModifier, Qt::RightButton, 0x10},
        {Qt::NoModifier, Qt::MiddleButton, 0x20},
        {Qt::NoModifier, Qt::LeftButton, 0x40},
        {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier,
         Qt::LeftButton | Qt::RightButton | Qt::MiddleButton, 0x7F},
        // Keys and buttons without a tool meaning set nothing.
        {Qt::KeypadModifier | Qt::GroupSwitchModifier, Qt::BackButton | Qt::ForwardButton, 0x00},
    };
    for (const QtStateCase& c : cases)
        EXPECT_EQ(Flags(c.modifiers, c.buttons).GetBits(), c.bits) << std::hex << c.bits;
}

TEST(PL_KeyboardFlags, LoneQtModifierIsNotTakenForABool)
{
    FakeKeyboard keyboard;
    // Alt is held on purpose. If the lone Shift argument were converted to bool, the constructor
    // that asks the provider would run and return the Alt bit, 0x04, instead of Shift.
    keyboard.m_modifiers = Qt::AltModifier;
    EXPECT_EQ(Flags(Qt::ShiftModifier).GetBits(), PL_Keyboard::s_shift);
}

TEST(PL_KeyboardFlags, PlainTestsReportOneBitEach)
{
    // 0x7F sets the seven known bits, so one value can serve for the seven questions below.
    const Flags all = Flags::FromBits(0x7F);
    EXPECT_TRUE(all.IsShiftPressed());
    EXPECT_TRUE(all.IsControlPressed());
    EXPECT_TRUE(all.IsAlternatePressed());
    EXPECT_TRUE(all.IsCommandPressed());
    EXPECT_TRUE(all.IsLeftMouseButtonPressed());
    EXPECT_TRUE(all.IsMiddleMouseButtonPressed());
    EXPECT_TRUE(all.IsRightMouseButtonPressed());
    EXPECT_EQ(Flags::FromBits(0xFFFFFFFF), all); // no other bit is ever set
    // Guards the comparison itself: an equality that answered yes to everything would pass the
    // line above.
    EXPECT_NE(Flags::FromBits(PL_Keyboard::s_shift), Flags::FromBits(PL_Keyboard::s_control));

    // A default-constructed value must start with no bits set; one stray bit turns the combined
    // condition true.
    const Flags none;
    EXPECT_FALSE(none.IsShiftPressed() || none.IsControlPressed() || none.IsAlternatePressed() ||
                 none.IsCommandPressed() || none.IsLeftMouseButtonPressed() || none.IsMiddleMouseButtonPressed() ||
                 none.IsRightMouseButtonPressed());
}

TEST(PL_KeyboardFlags, HeldModifiersComeFromTheProviderWithoutMouseBits)
{
    FakeKeyboard keyboard;
    keyboard.m_modifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier;
    // Qt's Control and Meta both have to arrive, whichever of the two tool bits each one maps to.
    EXPECT_EQ(Flags(true).GetBits(), PL_Keyboard::s_shift | PL_Keyboard::s_command | PL_Keyboard::s_control);
    // The fake still holds three modifiers here, so zero proves that false skips the provider
    // altogether.
    EXPECT_EQ(Flags(false).GetBits(), 0u);
}

TEST(PL_KeyboardFlags, DefaultProviderReportsNothingHeld)
{
    // No fake is installed, so this also fails if an earlier test left its own provider in the
    // hook.
    EXPECT_EQ(Flags(true).GetBits(), 0u);
    EXPECT_FALSE(PL_Keyboard::IsSpacePressed());
}

TEST(PL_Keyboard, SpaceBarIsVirtualKeyFortyNine)
{
    FakeKeyboard keyboard;
    // 48 is the neighbouring code: a check that accepted just any held key would already fail
    // here.
    keyboard.m_keys = {48};
    EXPECT_FALSE(PL_Keyboard::IsSpacePressed());
    keyboard.m_keys = {49};
    EXPECT_TRUE(PL_Keyboard::IsSpacePressed());
    EXPECT_TRUE(PL_Keyboard::IsKeyPressed(49));
}

// The meanings tools give to the bits. Letters: S Shift, C Control, O Option,
// M Command.
uint32_t Bits(const std::string& keys)
{
    // Bits are combined with OR, so the order of the letters and repeats make no difference; "SO"
    // gives Shift and Option. An unknown letter adds 0 and goes unnoticed, so a typing error in a
    // table looks like a key that is not held.
    uint32_t bits = 0;
    for (char k : keys) {
        bits |= k == 'S'   ? PL_Keyboard::s_shift
                : k == 'C' ? PL_Keyboard::s_control
                : k == 'O' ? PL_Keyboard::s_option
                : k == 'M' ? PL_Keyboard::s_command
                           : 0u;
    }
    return bits;
}

TEST(PL_KeyboardFlags, DragAndEditMeanings)
{
    struct Case
    {
        const char* keys;
        // The value of discontinuous is expected from six different questions below, which all
        // follow the Command key in these rows.
        bool copy, link, discontinuous, special, addPoint, copyDuringSelect;
    };
    // Option alone means copy, but with Command it becomes link and copy turns false. The override
    // during selection does not follow that switch and stays true for "OM". In "SOC" Control adds
    // the special meaning without taking copy away.
    const Case cases[] = {
        {"", false, false, false, false, false, false}, {"O", true, false, false, false, true, true},
        {"OM", false, true, true, false, true, true},   {"M", false, false, true, false, false, false},
        {"C", false, false, false, true, false, false}, {"SOC", true, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        const Flags f = Flags::FromBits(Bits(c.keys));
        EXPECT_EQ(f.IsDragCopyKeyPressed(), c.copy) << c.keys;
        EXPECT_EQ(f.IsDragLinkKeyPressed(), c.link) << c.keys;
        EXPECT_EQ(f.IsDiscontinuousSelection(), c.discontinuous) << c.keys;
        EXPECT_EQ(f.IsLassoKeyPressed(), c.discontinuous) << c.keys;
        EXPECT_EQ(f.IsRenameExposureKeyPressed(), c.discontinuous) << c.keys;
        EXPECT_EQ(f.ContourEditorBreakHandle(), c.discontinuous) << c.keys;
        EXPECT_EQ(f.PerspectiveMirrorPoint(), c.discontinuous) << c.keys;
        EXPECT_EQ(f.DragLoopMode(), c.discontinuous) << c.keys;
        EXPECT_EQ(f.IsDragDropSpecialKeyPressed(), c.special) << c.keys;
        EXPECT_EQ(f.ContourEditorAddControlPoint(), c.addPoint) << c.keys;
        EXPECT_EQ(f.IsDragCopyDuringSelectOverrideKeyPressed(), c.copyDuringSelect) << c.keys;
    }
}

// One row of the override table. The space bar is a separate field because it has no flag bit and
// is passed to the questions as an argument.
struct OverrideCase
{
    const char* keys;
    bool space;
    // Which overrides answer yes, as letters: P paint, K picker, Z zoom,
    // R rotate, V move, L select.
    const char* overrides;
};

// GoogleTest finds this function through the namespace of its argument and uses it to print a
// parameter. Without it, a failing row would be shown as raw bytes.
void PrintTo(const OverrideCase& c, std::ostream* os)
{
    *os << "keys '" << c.keys << "'" << (c.space ? " with space" : "");
}

// Empty because the rows need no shared set-up; it only ties the parameter type to the test.
class PL_KeyboardOverride : public ::testing::TestWithParam<OverrideCase>
{
};

TEST_P(PL_KeyboardOverride, AnswersExactlyTheExpectedOverrides)
{
    const OverrideCase& c = GetParam();
    const Flags f = Flags::FromBits(Bits(c.keys));
    // Letters are added in the fixed order P, K, Z, R, V, L, and a row expecting several would
    // have to list them that way. Comparing the whole string also catches an override that answers
    // yes when it should not.
    std::string answered;
    if (f.IsPaintOverrideKeyPressed(c.space))
        answered += 'P';
    if (f.IsPickerOverrideKeyPressed(c.space))
        answered += 'K';
    if (f.IsZoomOverrideKeyPressed(c.space))
        answered += 'Z';
    if (f.IsRotateOverrideKeyPressed(c.space))
        answered += 'R';
    if (f.IsMoveOverrideKeyPressed(c.space))
        answered += 'V';
    if (f.IsSelectOverrideKeyPressed(c.space))
        answered += 'L';
    EXPECT_EQ(answered, c.overrides) << "keys '" << c.keys << "' space " << c.space;
}

// No row expects more than one letter, so the overrides exclude each other for these combinations.
// Space changes the meaning of a key: Control gives zoom with it and nothing without it, while
// Shift, Option and Command lose their override once it is held. Move needs space with no key at
// all.
INSTANTIATE_TEST_SUITE_P(Table, PL_KeyboardOverride,
                         ::testing::Values(OverrideCase{"", false, ""},     //
                                           OverrideCase{"S", false, "P"},   //
                                           OverrideCase{"S", true, ""},     // space spoils paint
                                           OverrideCase{"O", false, "K"},   //
                                           OverrideCase{"O", true, ""},     //
                                           OverrideCase{"C", true, "Z"},    //
                                           OverrideCase{"CO", true, "Z"},   // Option does not matter
                                           OverrideCase{"CS", true, ""},    //
                                           OverrideCase{"C", false, ""},    //
                                           OverrideCase{"CM", false, "R"},  // and not select
                                           OverrideCase{"CMO", false, ""},  //
                                           OverrideCase{"", true, "V"},     //
                                           OverrideCase{"M", false, "L"},   //
                                           OverrideCase{"MSO", false, "L"}, // Shift and Option do not matter
                                           OverrideCase{"M", true, ""},     //
                                           OverrideCase{"SO", false, ""})); //

TEST(PL_KeyboardKey, RecognisesTheKeysToolsReactTo)
{
    struct Case
    {
        int code;
        const char* meaning; // M modifier, L left, U up, R right, D down, E escape, X delete
    };
    // Backspace and Delete share one meaning. Caps Lock is listed with an empty meaning because it
    // must not pass for a modifier.
    const Case cases[] = {
        {Qt::Key_Shift, "M"},  {Qt::Key_Control, "M"},   {Qt::Key_Meta, "M"},   {Qt::Key_Alt, "M"},
        {Qt::Key_Left, "L"},   {Qt::Key_Up, "U"},        {Qt::Key_Right, "R"},  {Qt::Key_Down, "D"},
        {Qt::Key_Escape, "E"}, {Qt::Key_Backspace, "X"}, {Qt::Key_Delete, "X"}, {Qt::Key_Space, ""},
        {Qt::Key_A, ""},       {Qt::Key_CapsLock, ""},
    };
    for (const Case& c : cases) {
        const PL_Keyboard::Key key(c.code);
        // Each question adds its letter independently, so a key recognised as two things gives a
        // two-letter string and fails.
        std::string meaning;
        meaning += key.modifierKey() ? "M" : "";
        meaning += key.leftArrowKey() ? "L" : "";
        meaning += key.upArrowKey() ? "U" : "";
        meaning += key.rightArrowKey() ? "R" : "";
        meaning += key.downArrowKey() ? "D" : "";
        meaning += key.escapeKey() ? "E" : "";
        meaning += key.deleteKey() ? "X" : "";
        EXPECT_EQ(meaning, c.meaning) << std::hex << c.code;
    }
}

} // namespace
