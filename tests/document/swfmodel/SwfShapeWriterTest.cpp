// The shape writer and the style records: edge records bit for bit, style arrays, parts, bounds and colours.
#include "SwfShapeSupport.h"
#include "SwfTestSupport.h"

#include "document/swfmodel/flaColor.h"
#include "document/swfmodel/flaColorList.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaGeometryBackground.h"
#include "document/swfmodel/flaPalette.h"
#include "document/swfmodel/flaRead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Bytes = SwfTest::Bytes;
using SwfTest::Field;
using SwfTest::FromBits;

namespace {

// Red is opaque and blue half transparent, so an alpha byte that is lost or misplaced shows up in
// the blue cases.
flaRGBA const kRed(255, 0, 0, 255);
flaRGBA const kBlue(0, 0, 255, 128);

// A style change that sets fill 0 to index 1 (1 bit) without a move, as the first stroke from the origin writes it.
std::string const kFill0Change = "0 0 0 0 1 0"
                                 "1";
std::string const kWriterEndRecord = "000000";

} // namespace

TEST(SwfShapeWriter, EdgeRecordsBitForBit)
{
    struct Row
    {
        char const* name;
        std::vector<SwfShape::TwipPoint> points; // a straight stroke from the origin
        std::string records;
    };
    // Deltas are signed: 37 needs six bits and a sign, seven in all, stored less two as 0101. The
    // expected widths are those of the largest magnitude plus a sign bit, so a move by 3 and -4
    // takes four bits. 65535 needs 17 bits, the most the four-bit width can express (15 + 2).
    // 65536 would need 18 and is halved.
    std::vector<Row> const rows = {
        {"vertical 37 twips: 7 bits",
         {{0, 0}, {0, 37}},
         kFill0Change + "1 1 0101 0 1" + Field(37, 7) + kWriterEndRecord},
        {"horizontal 37 twips", {{0, 0}, {37, 0}}, kFill0Change + "1 1 0101 0 0" + Field(37, 7) + kWriterEndRecord},
        {"general -1, 1: 2 bits",
         {{0, 0}, {-1, 1}},
         kFill0Change + "1 1 0000 1" + Field(-1, 2) + Field(1, 2) + kWriterEndRecord},
        {"a zero-length edge is left out",
         {{0, 0}, {0, 0}, {0, 37}},
         kFill0Change + "1 1 0101 0 1" + Field(37, 7) + kWriterEndRecord},
        {"a move to the first point",
         {{3, -4}, {3, 0}},
         "0 0 0 0 1 1" + Field(4, 5) + Field(3, 4) + Field(-4, 4) + "1" + "1 1 0010 0 1" + Field(4, 4) +
             kWriterEndRecord},
        {"65535 twips still fit one edge",
         {{0, 0}, {65535, 0}},
         kFill0Change + "1 1 1111 0 0" + Field(65535, 17) + kWriterEndRecord},
        {"65536 twips are two equal pieces",
         {{0, 0}, {65536, 0}},
         kFill0Change + "1 1 1111 0 0" + Field(32768, 17) + "1 1 1111 0 0" + Field(32768, 17) + kWriterEndRecord},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        flaGeometry shape(1);
        SwfShape::AddTwipStroke(shape, row.points, true);
        // The expected bits are filled up to whole bytes, so the comparison includes the padding
        // after the end record.
        EXPECT_EQ(SwfShape::ShapeRecordBytes(shape), FromBits(row.records));
    }
}

TEST(SwfShapeWriter, CurvesAndStylesBetweenStrokes)
{
    // A curve: control delta from the position, anchor delta from the control.
    flaGeometry curve(1);
    // The corner at (10, 0) is the control point. The record therefore holds 10, 0 from the
    // position to the control and 0, 10 from there to the anchor, in five bits each.
    SwfShape::AddTwipStroke(curve, {{0, 0}, {10, 0}, {10, 10}}, false);
    EXPECT_EQ(SwfShape::ShapeRecordBytes(curve), FromBits(kFill0Change + "1 0 0011" + Field(10, 5) + Field(0, 5) +
                                                          Field(0, 5) + Field(10, 5) + kWriterEndRecord));

    // A triple whose control is its start is a straight edge.
    flaGeometry straight(1);
    // Although the stroke is marked as curved, such a triple gives the same bytes as a plain
    // vertical edge of 37 twips.
    SwfShape::AddTwipStroke(straight, {{0, 0}, {0, 0}, {0, 37}}, false);
    EXPECT_EQ(SwfShape::ShapeRecordBytes(straight),
              FromBits(kFill0Change + "1 1 0101 0 1" + Field(37, 7) + kWriterEndRecord));

    // Two strokes of one style, the second starting where the first ended: no style change between them.
    flaGeometry joined(1);
    SwfShape::AddTwipStroke(joined, {{0, 0}, {0, 37}}, true);
    // The second call uses the same part and fill as the first and begins at its end point, so
    // neither a fill nor a move has to be written.
    SwfShape::AddTwipStroke(joined, {{0, 37}, {37, 37}}, true);
    EXPECT_EQ(SwfShape::ShapeRecordBytes(joined), FromBits(kFill0Change + "1 1 0101 0 1" + Field(37, 7) +
                                                           "1 1 0101 0 0" + Field(37, 7) + kWriterEndRecord));
}

// Four strokes go in and two come out. The ones left out must not disturb the writer's idea of the
// current position and styles, which the last stroke depends on.
TEST(SwfShapeWriter, StrokesThatDrawNothingAreLeftOutAndLinesClearTheFills)
{
    flaGeometry shape(1);
    flaSubGeometry* const part = shape.AddChildGeometry();
    flaColor* const fill = part->CreateSolidColour(kRed, 0);
    flaColor* const line = part->CreateLineColour(0, kBlue, 0);
    float const unit = 1.0f / SwfShape::kTwipsPerUnit;
    // Takes points in twips and scales them to units. The style only refers to the colours, which
    // must be entries of this part so that the writer can find their indexes.
    auto stroke = [&](std::initializer_list<flaPoint> points, flaColor* fill0, flaColor* fill1, flaColor* lineStyle) {
        auto run = std::make_unique<flaStroke>();
        for (flaPoint const& point : points)
            run->emplace_back(point.x * unit, point.y * unit);
        part->AddStroke(std::move(run), std::make_unique<flaStyle>(true, fill0, fill1, lineStyle));
    };
    stroke({{0, 0}, {0, 37}}, fill, nullptr, nullptr);
    stroke({{0, 37}, {37, 37}}, fill, fill, nullptr);       // both sides alike, no line: left out
    stroke({{0, 37}, {37, 37}}, nullptr, nullptr, nullptr); // nothing at all: left out
    stroke({{0, 37}, {37, 37}}, nullptr, nullptr, line);    // a line: the fill index goes back to 0
    // The second record changes the line and fill 0, giving index 0 for the fill and 1 for the
    // line. It has no move, as the pen still stands at (0, 37), where the first stroke ended. Fill
    // 1 was 0 all along and is not mentioned.
    EXPECT_EQ(SwfShape::ShapeRecordBytes(shape),
              FromBits(kFill0Change + "1 1 0101 0 1" + Field(37, 7) + "0 0 1 0 1 0" + "0" + "1" + "1 1 0101 0 0" +
                       Field(37, 7) + kWriterEndRecord));
}

TEST(SwfShapeWriter, ASecondPartComesBehindANewStylesRecord)
{
    flaGeometry shape(1);
    SwfShape::AddTwipStroke(shape, {{0, 0}, {0, 37}}, true);
    flaSubGeometry* const second = shape.AddChildGeometry();
    // The base is the number of fills in the parts before, here the one red fill.
    EXPECT_EQ(second->GetFillBase(), 1);
    flaColor* const fill = second->CreateSolidColour(kBlue, 0);
    // The key counts through the whole shape and gets index 1, while the stroke's index in the
    // records starts again at 1 within the part.
    EXPECT_EQ(fill->GetKey(), flaPalette::CreateFlashKey(1, 1, false));
    second->AddStroke(
        std::make_unique<flaStroke>(std::initializer_list<flaPoint>{{0, 0}, {0, 37.0f / SwfShape::kTwipsPerUnit}}),
        std::make_unique<flaStyle>(true, fill, nullptr, nullptr));
    // Only the first part's arrays are skipped by the helper, so the second part's arrays show up
    // among the record bytes. An empty line array still has an index width of 1, which is why the
    // expected width byte is 0x11 and a line index of 0 is written.
    Bytes const records = SwfShape::ShapeRecordBytes(shape);
    // The first part's stroke, then new styles with indexes 0 in the first part's 1-bit widths and a move to the
    // origin, the second part's arrays (one solid fill, no lines, widths 1 and 1), its stroke from the origin, End.
    Bytes const expected = SwfTest::Join(
        {FromBits(kFill0Change + "1 1 0101 0 1" + Field(37, 7) + "0 11111" + Field(2, 5) + "00 00" + "0 0 0"),
         {1, 0x00, kBlue.r, kBlue.g, kBlue.b, kBlue.a, 0, 0x11},
         FromBits(kFill0Change + "1 1 0101 0 1" + Field(37, 7) + kWriterEndRecord)});
    EXPECT_EQ(records, expected);
}

TEST(SwfShapeWriter, BoundsArePointsInTwipsWidenedByHalfTheWidestLine)
{
    struct Row
    {
        char const* name;
        std::int32_t frameWidth;
        float width;
        flaPoint low;
        flaPoint high;
        SRECT bounds;
    };
    for (Row const& row : {
             Row{"no line", 550, 0, {0.001f, -0.001f}, {0.5f, 0.25f}, {11, 5500, -11, 2750}},
             Row{"0.02 at 500 pixels: 100 twips a side",
                 500,
                 0.02f,
                 {0.1f, -0.1f},
                 {0.2f, 0.3f},
                 {900, 2100, -1100, 3100}},
             Row{"a line over 65535 twips widens by half of 65535",
                 500,
                 10,
                 {0.1f, 0.1f},
                 {0.2f, 0.2f},
                 {1000 - 32766, 2000 + 32768, 1000 - 32766, 2000 + 32768}},
         }) {
        SCOPED_TRACE(row.name);
        flaGeometry shape(1);
        flaSubGeometry* const part = shape.AddChildGeometry();
        flaColor* const line = part->CreateLineColour(row.width, kRed, 0);
        // A stroke with a line and no fill. The line is what makes it count as drawn, also at
        // width 0.
        part->AddStroke(std::make_unique<flaStroke>(std::initializer_list<flaPoint>{row.low, row.high}),
                        std::make_unique<flaStyle>(true, nullptr, nullptr, line));
        SRECT const bounds = SwfShape::WrittenBounds(shape, row.frameWidth);
        EXPECT_EQ(bounds.xmin, row.bounds.xmin);
        EXPECT_EQ(bounds.xmax, row.bounds.xmax);
        EXPECT_EQ(bounds.ymin, row.bounds.ymin);
        EXPECT_EQ(bounds.ymax, row.bounds.ymax);
    }
    // A part without strokes has no points to measure, and the bounds must then be all zero
    // instead of the start values of a search for extremes.
    flaGeometry empty(1);
    empty.AddChildGeometry();
    SRECT const none = SwfShape::WrittenBounds(empty, 550);
    EXPECT_EQ(none.xmin, 0);
    EXPECT_EQ(none.xmax, 0);
    EXPECT_EQ(none.ymin, 0);
    EXPECT_EQ(none.ymax, 0);
}

TEST(SwfStyleRecords, StylesAndArrays)
{
    // Writes one colour record by itself, with no count before it.
    auto written = [](flaColor const& colour, std::int32_t frameWidth = 550) {
        return SwfTest::Written([&](flaDump& w) { colour.DumpColorInFile(w); }, frameWidth);
    };
    EXPECT_EQ(written(flaColor(1, 0, 0, flaColor::kSolid, kBlue)), (Bytes{0x00, 0, 0, 255, 128}));
    // Width 0 is written as 1 twip, which the parser reads as a hairline again.
    EXPECT_EQ(written(flaColor(1, 0, 0, flaColor::kLine, kRed, 0)), (Bytes{1, 0, 255, 0, 0, 255}));
    // 0.01 of 11000 twips is 110. In the next check 100 units would be 1100000 twips, which is
    // held at 65535, the most the two width bytes can take.
    EXPECT_EQ(written(flaColor(1, 0, 0, flaColor::kLine, kRed, 0.01f)), (Bytes{110, 0, 255, 0, 0, 255}));
    EXPECT_EQ(written(flaColor(1, 0, 0, flaColor::kLine, kRed, 100)), (Bytes{0xFF, 0xFF, 255, 0, 0, 255}));
    // The bitmap id is stored low byte first and followed by an identity matrix. The type alone
    // tells the two apart: 0x41 is clipped and 0x40 repeats.
    EXPECT_EQ(written(flaColor(1, 0, 0, flaColor::kBitmap, false, 7, flaMatrix())), (Bytes{0x41, 7, 0, 0x04, 0x00}));
    EXPECT_EQ(written(flaColor(1, 0, 0, flaColor::kBitmap, true, 7, flaMatrix())), (Bytes{0x40, 7, 0, 0x04, 0x00}));
    flaGradientSteps steps;
    steps.AddStep(0, kRed);
    steps.AddStep(255, kBlue);
    // Type, matrix, stop count, then the stops as ratio and RGBA.
    EXPECT_EQ(written(flaColor(1, 0, 0, flaColor::kRadialGradient, steps, flaMatrix())),
              (Bytes{0x12, 0x04, 0x00, 2, 0, 255, 0, 0, 255, 255, 0, 0, 255, 128}));

    struct Row
    {
        std::size_t count;
        Bytes head;
        int bits;
    };
    // An empty list still reports one index bit. 254 is the largest count that fits one byte. From
    // 255 on, 0xFF announces a two-byte count, low byte first, so 255 is written as 0xFF, 0xFF,
    // 0x00. The last 0x00 in the longer heads is already the type of the first fill.
    for (Row const& row : {Row{0, {0}, 1}, Row{254, {254, 0x00}, 8}, Row{255, {0xFF, 0xFF, 0x00, 0x00}, 8}}) {
        SCOPED_TRACE(row.count);
        flaColorList list;
        for (std::size_t index = 0; index < row.count; ++index)
            list.Add(std::make_unique<flaColor>(1, static_cast<int>(index), 0, flaColor::kSolid, kRed));
        int bits = 0;
        Bytes const bytes = SwfTest::Written([&](flaDump& w) { bits = flaColor::DumpColorList(list, w); });
        EXPECT_EQ(bits, row.bits);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(row.head.size())), row.head);
        // That type byte is one of the first entry's five bytes, so it is taken off the head. For
        // 254 fills this gives 2 - 1 + 1270 = 1271 bytes, and it shows that the list keeps equal
        // colours apart.
        EXPECT_EQ(bytes.size(), row.head.size() - (row.count ? 1 : 0) + 5 * row.count);
    }
}

TEST(SwfStyleRecords, ColoursTransformCompareAndMerge)
{
    flaColor line(1, 0, 0, flaColor::kLine, kRed, 0.5f);
    // The width follows the scale and ignores the translation: 0.5 becomes 1.
    line.Transform(flaMatrix(2, 0, 0, 2, 5, 5));
    EXPECT_FLOAT_EQ(line.GetWidth(), 1.0f);
    float const angle = 0.7f;
    // A rotation must leave the width as it is. Taking the scale from the matrix's first value
    // alone would fail here, because the cosine of 0.7 is about 0.76.
    line.Transform(flaMatrix(std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0));
    EXPECT_NEAR(line.GetWidth(), 1.0f, 1e-6f);
    flaColor solid(1, 0, 0, flaColor::kSolid, kRed);
    solid.Transform(flaMatrix(2, 0, 0, 2, 0, 0));
    // A solid colour has no use for a matrix and keeps the identity.
    EXPECT_EQ(solid.GetMatrix(), flaMatrix());
    flaColor bitmap(1, 0, 0, flaColor::kBitmap, true, 3, flaMatrix(1, 0, 0, 1, 1, 0));
    bitmap.Transform(flaMatrix(2, 0, 0, 2, 0, 0));
    // The old matrix is applied before the new one, so the translation of 1 is doubled along with
    // the scale.
    EXPECT_EQ(bitmap.GetMatrix(), flaMatrix(2, 0, 0, 2, 2, 0));

    // Two colours count as the same when neither is less than the other, which is what an ordered
    // container would go by.
    flaColor::LessIgnoreMatrix const less;
    flaColor const a(1, 0, 0, flaColor::kSolid, kRed);
    flaColor const b(2, 5, 0, flaColor::kSolid, kRed);
    flaColor const redLine(3, 0, 0, flaColor::kLine, kRed, 0.1f);
    flaColor const blue(1, 1, 0, flaColor::kSolid, kBlue);
    EXPECT_FALSE(less(a, b) || less(b, a));             // another key, the same colour
    EXPECT_FALSE(less(a, redLine) || less(redLine, a)); // a line counts as a solid fill
    EXPECT_TRUE(less(blue, a));
    // The third argument is the object id, and it outranks the colour: blue sorts before red
    // above, yet this blue with id 9 comes after the red with id 0. Between two colours with the
    // same id, here 9, neither type nor colour matters.
    flaColor const withId(1, 0, 9, flaColor::kSolid, kBlue);
    flaColor const otherWithId(1, 0, 9, flaColor::kLine, kRed, 1);
    EXPECT_TRUE(less(a, withId));
    EXPECT_FALSE(less(withId, otherWithId) || less(otherWithId, withId));

    // Compatibility is stricter than the ordering about the type, as a fill and a line don't
    // match, but it disregards the key and the line width.
    EXPECT_TRUE(a.IsCompatible(b));
    EXPECT_FALSE(a.IsCompatible(redLine));
    EXPECT_TRUE(redLine.IsCompatible(flaColor(4, 4, 0, flaColor::kLine, kRed, 7)));

    flaGradientSteps three;
    for (std::uint8_t ratio : {0, 100, 200})
        three.AddStep(ratio, kRed);
    flaGradientSteps copy = three;
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy, three);
    // Adding to the copy must not reach the original, or the two would still be equal.
    copy.AddStep(255, kBlue);
    EXPECT_NE(copy, three);

    // Channels are compared in the order red, green, blue, alpha: the blue of 31 decides here
    // although the other alpha is higher.
    EXPECT_TRUE(flaRGBA(10, 20, 30, 40) < flaRGBA(10, 20, 31, 0));
    EXPECT_TRUE(flaRGBA(10, 20, 30, 40) < flaRGBA(10, 20, 30, 41));
    EXPECT_FALSE(flaRGBA(10, 20, 30, 40) < flaRGBA(10, 20, 30, 40));
}

TEST(SwfStyleRecords, PartsReuseTheirColoursAndNumberThemAcrossTheShape)
{
    flaGeometry shape(7);
    flaSubGeometry* const part = shape.AddChildGeometry();
    flaColor* const red = part->CreateSolidColour(kRed, 4);
    // Asking again with the same colour and id returns the entry already there, while another id
    // makes a new one even for the same colour.
    EXPECT_EQ(part->CreateSolidColour(kRed, 4), red);
    flaColor* const otherId = part->CreateSolidColour(kRed, 5);
    EXPECT_NE(otherId, red);
    EXPECT_EQ(otherId->GetKey(), flaPalette::CreateFlashKey(7, 1, false));
    flaColor* const line = part->CreateLineColour(0.5f, kRed, 4);
    EXPECT_EQ(part->CreateLineColour(0.5f, kRed, 4), line);
    EXPECT_NE(part->CreateLineColour(0.25f, kRed, 4), line);
    // Lines are numbered apart from fills, so the first line gets index 0 although two fills
    // exist.
    EXPECT_EQ(line->GetKey(), flaPalette::CreateFlashKey(7, 0, true));
    flaColor* const bitmap = part->CreateBitmapColour(true, 3, flaMatrix(), 0);
    // The repeat flag is not part of the match: the entry made with true comes back. The matrix is
    // part of it, as the next check shows.
    EXPECT_EQ(part->CreateBitmapColour(false, 3, flaMatrix(), 0), bitmap);
    EXPECT_NE(part->CreateBitmapColour(true, 3, flaMatrix(2, 0, 0, 2, 0, 0), 0), bitmap);
    // Indexes count from 1, and 0 stands for no fill. An index past the list gives null as well.
    EXPECT_EQ(part->GetFillColorByIndex(0), nullptr);
    EXPECT_EQ(part->GetFillColorByIndex(1), red);
    EXPECT_EQ(part->GetFillColorByIndex(99), nullptr);

    flaSubGeometry* const second = shape.AddChildGeometry();
    // The first part holds four fills, two red and two bitmaps, and two lines, so the next fill in
    // the shape has number 4.
    EXPECT_EQ(second->GetFillBase(), 4);
    EXPECT_EQ(second->GetLineBase(), 2);
    EXPECT_EQ(second->CreateSolidColour(kBlue, 0)->GetKey(), flaPalette::CreateFlashKey(7, 4, false));
}

TEST(SwfStyleRecords, ResetColourAndCopiedStrokes)
{
    flaGeometry shape(1);
    SwfShape::AddTwipStroke(shape, {{0, 0}, {0, 37}}, true);
    flaSubGeometry* const copy = shape.AddChildGeometry();
    copy->copyStrokeData(*shape.GetPart(0));
    ASSERT_EQ(copy->GetStrokes().size(), 1u);
    EXPECT_EQ(copy->GetStrokes()[0].GetStroke(), shape.GetPart(0)->GetStrokes()[0].GetStroke());
    flaRGBA const green(0, 255, 0, 255);
    // Leaves a single fill of the given colour and puts the stroke on side 1 with it, clearing
    // side 0, where it was filled before.
    copy->resetColor(&green);
    ASSERT_EQ(copy->GetFillStyles().size(), 1u);
    EXPECT_EQ(copy->GetFillStyles()[0]->GetColor(), green);
    EXPECT_EQ(copy->GetStrokes()[0].fill1Index, 1);
    EXPECT_EQ(copy->GetStrokes()[0].GetStyle().GetFill1(), copy->GetFillStyles()[0]);
    EXPECT_EQ(copy->GetStrokes()[0].GetStyle().GetFill0(), nullptr);
    // Null stands for opaque black.
    copy->resetColor(nullptr);
    EXPECT_EQ(copy->GetFillStyles()[0]->GetColor(), flaRGBA(0, 0, 0, 255));

    flaStyle const first(true, copy->GetFillStyles()[0], nullptr, nullptr);
    flaColor twin(1, 0, 0, flaColor::kSolid, flaRGBA(0, 0, 0, 255));
    flaStyle const second(false, &twin, nullptr, nullptr);
    // The flags start as the opposite of what is expected, so the call has to set all three, the
    // false ones too.
    bool fill0 = false;
    bool fill1 = true;
    bool line = true;
    first.WhatHasChanged(second, fill0, fill1, line);
    EXPECT_TRUE(fill0); // distinct entries, however equal
    EXPECT_FALSE(fill1);
    EXPECT_FALSE(line);
}

TEST(SwfShapeWriter, TheBackgroundIsATransparentSquare)
{
    // The part is there straight after construction, with no call to BuildBloated().
    flaGeometryBackground background(4);
    ASSERT_EQ(background.GetPartCount(), 1u);
    flaSubGeometry const& part = *background.GetPart(0);
    ASSERT_EQ(part.GetFillStyles().size(), 1u);
    EXPECT_EQ(part.GetFillStyles()[0]->GetColor(), flaRGBA(0, 0, 0, 0));
    ASSERT_EQ(part.GetStrokes().size(), 1u);
    EXPECT_EQ(part.GetStrokes()[0].GetStroke(),
              (flaStroke{flaPoint(-1, 1), flaPoint(-1, -1), flaPoint(1, -1), flaPoint(1, 1)}));
    EXPECT_EQ(part.GetStrokes()[0].fill0Index, 1);
    // At 100 pixels a unit is 2000 twips, so the square from -1 to 1 reaches from -2000 to 2000.
    // It has no line that could widen it.
    SRECT const bounds = SwfShape::WrittenBounds(background, 100);
    EXPECT_EQ(bounds.xmin, -2000);
    EXPECT_EQ(bounds.ymax, 2000);
}
