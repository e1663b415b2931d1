/*
 * Pins how timeline cells, counted from zero, turn into frame labels, label marks and shading
 * under each numbering system. The numbering lives in one shared instance, so the fixture saves it
 * before a test and puts it back afterwards. Tests switch it through one helper and then query the
 * instance they get back.
 */
#include "foundation/units/UT_TimeUnits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The numbering is process-wide: every test leaves it as it found it.
class UT_TimeUnitsTest : public ::testing::Test
{
protected:
    // gtest builds a fresh fixture for each test and runs TearDown even after a failed assertion,
    // so the saved value is put back either way.
    void SetUp() override { m_saved = UT_TimeUnits::GetInstance()->GetNumberingSystem(); }
    void TearDown() override { UT_TimeUnits::GetInstance()->SetNumberingSystem(m_saved); }

    // Returns the shared instance, not a copy: a later call changes what earlier references
    // report, so finish the checks for one system before selecting the next.
    static UT_TimeUnits& Use(UT_TimeUnits::eTimeUnits system)
    {
        UT_TimeUnits::GetInstance()->SetNumberingSystem(system);
        return *UT_TimeUnits::GetInstance();
    }

private:
    UT_TimeUnits::eTimeUnits m_saved = UT_TimeUnits::eFrames;
};

struct CellCase
{
    int system;
    int cell;
    bool labelled;
    int colorIndex;
    const char* label;
};

TEST_F(UT_TimeUnitsTest, LabelsAndShadesCellsByNumberingSystem)
{
    // Cell n shows frame n + 1. In system 2, cell 15 is frame 16, which is 1 foot and 0 frames,
    // hence "1:0" with a label. Shading flips every 8 cells: 0 to 7 give 1, 8 to 15 give 0, and 16
    // starts again at 1.
    const CellCase cases[] = {
        // Frames: every tenth frame is labelled and shaded.
        {1, 0, false, 0, "1"},
        {1, 8, false, 0, "9"},
        {1, 9, true, 1, "10"},
        {1, 10, false, 0, "11"},
        {1, 19, true, 1, "20"},
        {1, 99, true, 1, "100"},
        // Feet and frames: a label at every foot, alternate half feet shaded.
        {2, 0, false, 1, "0:1"},
        {2, 7, false, 1, "0:8"},
        {2, 8, false, 0, "0:9"},
        {2, 14, false, 0, "0:15"},
        {2, 15, true, 0, "1:0"},
        {2, 16, false, 1, "1:1"},
        {2, 31, true, 0, "2:0"},
        {2, 47, true, 0, "3:0"},
        // Any other value: nothing labelled or shaded, plain frame numbers.
        {0, 9, false, 0, "10"},
        {3, 15, false, 0, "16"},
    };
    for (const CellCase& c : cases) {
        const UT_TimeUnits& units = Use(static_cast<UT_TimeUnits::eTimeUnits>(c.system));
        EXPECT_EQ(units.ShouldLabelCell(c.cell), c.labelled) << "system " << c.system << " cell " << c.cell;
        EXPECT_EQ(units.GetCellColorIndex(c.cell), c.colorIndex) << "system " << c.system << " cell " << c.cell;
        EXPECT_EQ(units.GetFrameLabel(c.cell), c.label) << "system " << c.system << " cell " << c.cell;
    }
}

TEST_F(UT_TimeUnitsTest, RulerSpacingsByNumberingSystem)
{
    struct Case
    {
        int system, labelDelta, colorDelta, colors;
    };
    // System 2 labels every 16 frames and changes colour every 8, giving two bands per foot. The
    // unknown code 7 keeps the spacing of ten but has one colour, which agrees with index 0 for
    // every cell tried above.
    const Case cases[] = {{1, 10, 10, 2}, {2, 16, 8, 2}, {7, 10, 10, 1}};
    for (const Case& c : cases) {
        const UT_TimeUnits& units = Use(static_cast<UT_TimeUnits::eTimeUnits>(c.system));
        EXPECT_EQ(units.GetLabelDelta(), c.labelDelta) << c.system;
        EXPECT_EQ(units.GetColorDelta(), c.colorDelta) << c.system;
        EXPECT_EQ(units.GetNbColors(), c.colors) << c.system;
    }
}

TEST_F(UT_TimeUnitsTest, LastCellNumberDoesNotOverflow)
{
    // The label is cell + 1, which no longer fits a 32-bit int here, so the sum needs a wider or
    // unsigned type. 2147483648 / 16 is 134217728 with remainder 0, a whole foot, hence the label
    // mark below.
    EXPECT_EQ(Use(UT_TimeUnits::eFrames).GetFrameLabel(2147483647), "2147483648");
    EXPECT_EQ(Use(UT_TimeUnits::eFeetAndFrames).GetFrameLabel(2147483647), "134217728:0");
    EXPECT_TRUE(Use(UT_TimeUnits::eFeetAndFrames).ShouldLabelCell(2147483647));
}

TEST_F(UT_TimeUnitsTest, InstanceIsSharedByTheProcess)
{
    EXPECT_EQ(UT_TimeUnits::GetInstance(), UT_TimeUnits::GetInstance());
    UT_TimeUnits::GetInstance()->SetNumberingSystem(UT_TimeUnits::eFeetAndFrames);
    EXPECT_EQ(UT_TimeUnits::GetInstance()->GetNumberingSystem(), UT_TimeUnits::eFeetAndFrames);
}

} // namespace
