/*
 * Checks how the importer interface's colours and gradients compare; gradients are tested in both
 * directions, so equivalence shows as neither being less.
 */
#include "document/import/sdk/SDK_Framework.h"

#include <gtest/gtest.h>

#include <cstring>

namespace SDK_TypesTest {

// The count is stored as given and need not match the markers listed, which must fit the
// gradient's fixed arrays.
SDK_Gradient Make(int type, int count, std::initializer_list<std::pair<float, SDK_RGBA>> markers)
{
    SDK_Gradient gradient;
    // Markers not listed stay zero instead of indeterminate.
    std::memset(&gradient, 0, sizeof gradient);
    gradient.m_type = type;
    gradient.m_count = count;
    int i = 0;
    for (auto const& [position, color] : markers) {
        gradient.m_positions[i] = position;
        gradient.m_colors[i] = color;
        ++i;
    }
    return gradient;
}

} // namespace SDK_TypesTest

TEST(SDK_Types, ColoursOrderByteByByteInRgbaOrder)
{
    struct Case
    {
        // In the first row red 1 against 0 decides; read as little-endian integers, the two would
        // order the other way.
        SDK_RGBA a, b;
        bool less, equal;
    } const cases[] = {
        {{1, 0, 0, 0}, {0, 255, 255, 255}, false, false},
        {{0, 255, 255, 255}, {1, 0, 0, 0}, true, false},
        {{9, 9, 9, 254}, {9, 9, 9, 255}, true, false},
        {{200, 9, 9, 9}, {200, 9, 9, 9}, false, true},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.a == c.b, c.equal);
    }
}

TEST(SDK_Types, GradientsOrderByTheirUsedMarkersOnly)
{
    using SDK_TypesTest::Make;
    SDK_RGBA const red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    auto const base = Make(0, 2, {{0.f, red}, {1.f, blue}});
    struct Case
    {
        SDK_Gradient other;
        // Both false means equivalent. In the last row 0 < 0.1 decides, although blue orders
        // before red.
        bool baseLess, otherLess;
    } const cases[] = {
        {Make(1, 2, {{0.f, red}, {1.f, blue}}), false, false},              // the type takes no part
        {Make(0, 2, {{0.f, red}, {1.f, blue}, {0.5f, red}}), false, false}, // nor unused markers
        {Make(0, 2, {{0.f, red}, {0.9f, blue}}), false, true},              // position decides first
        {Make(0, 2, {{0.f, blue}, {1.f, blue}}), false, true},              // then colour
        {Make(0, 2, {{0.1f, blue}, {0.2f, blue}}), true, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(base < c.other, c.baseLess);
        EXPECT_EQ(c.other < base, c.otherLess);
    }
    // A count outside 0..8 from a plug-in never reads past the markers.
    auto wild = base;
    wild.m_count = 1 << 30;
    // Compared with itself, a gradient offers no difference to stop at, so only a limit on the
    // count ends the walk.
    EXPECT_FALSE(wild < wild);
}
