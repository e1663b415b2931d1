/*
 * Checks how CColorList numbers palette colours as index colours, and how the tracer turns pixel
 * values back into stroke colours through that list. The first two tests drive the list alone; the
 * other two register a single colour, trace a small picture and look at the side colours of the
 * strokes. GetColor takes raw pointers, so each test keeps its colours alive in unique_ptrs for as
 * long as the list is used.
 */
#include "graphics/fill/CColorList.h"

#include "TracingTestSupport.h"
#include "graphics/color/CM_Color.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/fill/GR_Bitmap2Vector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<CM_Color> Colour(long long id)
{
    return std::make_unique<CM_Color>(UT_String("c"), CM_Color::kSolid, id, true);
}

TEST(CColorList, GivesEachPaletteColourTheNextIndexColourOnce)
{
    CColorList list;
    const auto a = Colour(500), b = Colour(600), c = Colour(700);
    EXPECT_EQ(list.GetColor(a.get()), VS_RGBA(1, 0, 0, 255));
    EXPECT_EQ(list.GetColor(b.get()), VS_RGBA(2, 0, 0, 255));
    // Asking for the first colour again gives index 1 back and uses up no number, so the third
    // colour below gets 3 and the count ends at 3.
    EXPECT_EQ(list.GetColor(a.get()), VS_RGBA(1, 0, 0, 255));
    EXPECT_EQ(list.GetColor(c.get()), VS_RGBA(3, 0, 0, 255));
    EXPECT_EQ(list.GetColorCount(), 3u);
    EXPECT_EQ(list.GetColorObj(2u)->GetColorID(), CM_ColorId_t::FromValue(600));
    // Entries are counted from 1: index 0 stands for no colour and 4 is past the three entries, so
    // both give null.
    EXPECT_FALSE(list.GetColorObj(0u));
    EXPECT_FALSE(list.GetColorObj(4u));
    EXPECT_EQ(list.GetColor(static_cast<const CM_BaseColorObj*>(nullptr)), VS_RGBA(0, 0, 0, 255));
}

TEST(CColorList, IndicesBeyondOneByteSpreadOverGreenAndBlue)
{
    CColorList list;
    std::vector<std::unique_ptr<CM_Color>> colours;
    VS_RGBA last;
    for (long long i = 0; i < 300; ++i) {
        colours.push_back(Colour(1000 + i));
        last = list.GetColor(colours.back().get());
    }
    // The 300th colour has index 300 = 1 * 256 + 44, so 44 goes into the first component and the
    // carry of 1 into the second.
    EXPECT_EQ(last, VS_RGBA(300 % 256, 1, 0, 255));
}

TEST(GR_Bitmap2VectorStrokes, SidesTakeTheColoursOfTheirPixelValues)
{
    CColorList list;
    const auto black = Colour(42);
    list.GetColor(black.get());
    BM_PixelMap<BM_Pixel1> picture = MakeOneBitPicture({"....", ".#..", "...."});
    std::vector<GR_StrokeData> strokes;
    EXPECT_EQ(GR_Bitmap2Vector<BM_Pixel1>(picture).Vectorize(strokes, list), 1);
    ASSERT_EQ(strokes.size(), 1u);
    // The pixels around the ink have value 0, which stands for no colour; the ink's value 1 is the
    // index registered above.
    EXPECT_FALSE(strokes[0].m_color[0]);
    ASSERT_TRUE(strokes[0].m_color[1]);
    EXPECT_EQ(strokes[0].m_color[1]->GetColorID(), CM_ColorId_t::FromValue(42));
    EXPECT_EQ(strokes[0].m_lineStyle.GetLineType(), GR_LineStyle::BoundaryLine);
    EXPECT_EQ(strokes[0].m_lineStyle.GetColorID(), CM_ColorId_t(0));
    EXPECT_FALSE(strokes[0].m_startFlag);
    EXPECT_FALSE(strokes[0].m_endFlag);
    EXPECT_EQ(strokes[0].m_path.GetNumPoints(), 4u);
}

TEST(GR_Bitmap2VectorStrokes, ValuesTheListDoesNotHoldGiveNoColour)
{
    CColorList list;
    const auto first = Colour(1);
    list.GetColor(first.get());
    BM_PixelMap<BM_PixelBgr24> picture = MakeIndexPicture({"......", ".1199.", "......"});
    std::vector<GR_StrokeData> strokes;
    GR_Bitmap2Vector<BM_PixelBgr24>(picture).Vectorize(strokes, list);
    // The values 0, 1 and 9 meet, giving the boundaries 0|1, 1|9 and 9|0. Index 9 is past the
    // list's single entry, so its sides must stay null and not borrow colour 1.
    ASSERT_EQ(strokes.size(), 3u);
    for (const GR_StrokeData& stroke : strokes) {
        for (const auto& colour : stroke.m_color) {
            if (colour) {
                EXPECT_EQ(colour->GetColorID(), CM_ColorId_t::FromValue(1));
            }
        }
    }
}

} // namespace
