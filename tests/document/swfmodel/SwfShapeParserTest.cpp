// Expanding shapes read from a movie: records into strokes of one kind each, style arrays into colours, and damaged
// tags into what they hold.
#include "SwfShapeSupport.h"
#include "SwfTestSupport.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaPalette.h"
#include "document/swfmodel/flaRead.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Bytes = SwfTest::Bytes;
using SwfTest::Field;
using SwfTest::FromBits;
using SwfTest::Join;

namespace {

// One twip is a thousandth of a unit here, so a delta of 10 twips in the records comes out as
// 0.01.
constexpr float kScale = 1.0f / 1000;

// A shape tag body after its id: bounds, a fill array of one solid red (or the given arrays), and the records.
Bytes Body(Bytes const& arrays, std::string const& records)
{
    // The bounds are a field width of 1 in five bits and four one-bit zeros, nine bits in all.
    // They take up two bytes, because the style arrays begin on a byte boundary, and so do the
    // records after them.
    return Join({FromBits("00001 0 0 0 0"), arrays, FromBits(records)});
}

Bytes OneFill()
{
    // Count 1, type 0x00, the RGBA bytes, then a line count of 0. The last byte holds the index
    // widths: 0x10 is one bit for a fill index and none for a line index, so a style change in the
    // records spends a single bit on its fill.
    return {1, 0x00, 255, 0, 0, 255, 0, 0x10};
}

// Wraps the body as a tag with shape id 9, lets flaGeometry take it from the reader and expands
// it. The local bytes die on return, yet a later test expands the returned shape again, so the
// shape must not depend on them. With alpha false, colours in the body are three bytes, as in tag
// code 2.
std::unique_ptr<flaGeometry> Expanded(Bytes const& body, bool alpha = true, int code = 32)
{
    Bytes const tag = Join({SwfTest::TagHeader(code, static_cast<std::uint32_t>(body.size() + 2)), {9, 0}, body});
    flaRead reader(static_cast<int>(tag.size()), tag.data());
    reader.SetUnitScale(kScale);
    EXPECT_EQ(reader.GetTag(), code);
    std::int32_t const id = reader.GetWord();
    auto shape = std::make_unique<flaGeometry>(id, reader, alpha);
    // Building the geometry must leave the reader at the end of the tag before anything is
    // expanded. Damaged bodies come through here too, so this holds however little of the content
    // can be read.
    EXPECT_EQ(reader.GetPosition(), tag.size());
    shape->BuildBloated();
    return shape;
}

// Builds the expected strokes with the parser's unit scale, so that the tests can state their
// points in twips.
flaStroke TwipPoints(std::initializer_list<std::pair<int, int>> twips)
{
    flaStroke stroke;
    for (auto const& [x, y] : twips)
        stroke.emplace_back(static_cast<float>(x) * kScale, static_cast<float>(y) * kScale);
    return stroke;
}

// The flags say fill 0 and move. Then come the move's width (5), x and y of 10 twips, and fill
// index 1 in one bit, 22 bits in total. That last bit fits only arrays whose fill index width is
// 1, as OneFill() declares.
std::string const kMoveTo10 = "0 0 0 0 1 1" + Field(5, 5) + Field(10, 5) + Field(10, 5) + "1";
std::string const kParserEndRecord = "000000";

} // namespace

TEST(SwfShapeParser, AShapeOfOnlyTheEndRecordHasItsStylesAndNoStrokes)
{
    auto const shape = Expanded(Body(OneFill(), kParserEndRecord));
    ASSERT_EQ(shape->GetPartCount(), 1u);
    EXPECT_EQ(shape->GetPart(0)->GetFillStyles().size(), 1u);
    EXPECT_TRUE(shape->GetPart(0)->GetStrokes().empty());
}

TEST(SwfShapeParser, RecordsBecomeStrokesOfOneKindEach)
{
    struct Row
    {
        char const* name;
        std::string records;
        std::vector<std::pair<bool, flaStroke>> strokes; // straight flag and points
    };
    // An edge stores its width less two: 0011 is 3, so deltas have 5 bits. The 0 after it says the
    // edge is not general and the 1 that it is vertical, so only y is stored.
    std::string const straight10 = "1 1 0011 0 1" + Field(10, 5);
    // A curved edge has the same width rule and four deltas: the control point from the current
    // position, then the anchor from the control point. From (10, 10) this gives control (20, 10)
    // and anchor (20, 20).
    std::string const curve = "1 0 0011" + Field(10, 5) + Field(0, 5) + Field(0, 5) + Field(10, 5);
    // Positions carry on from record to record. In the third row the straight edge ends at (10,
    // 20), the curve starts there and ends at (20, 30), and the last edge starts at that point.
    // Curves are kept as triples of start, control and end, which is why a second curve repeats
    // the point where the first one ended.
    std::vector<Row> const rows = {
        {"a style change without a move starts at the position",
         "0 0 0 0 1 0 1" + straight10 + kParserEndRecord,
         {{true, TwipPoints({{0, 0}, {0, 10}})}}},
        {"a move alone makes no stroke",
         kMoveTo10 + "0 0 0 0 0 1" + Field(5, 5) + Field(3, 5) + Field(3, 5) + kParserEndRecord,
         {}},
        {"straight, curve, straight: three strokes",
         kMoveTo10 + straight10 + curve + straight10 + kParserEndRecord,
         {{true, TwipPoints({{10, 10}, {10, 20}})},
          {false, TwipPoints({{10, 20}, {20, 20}, {20, 30}})},
          {true, TwipPoints({{20, 30}, {20, 40}})}}},
        {"two curves: six points, the fourth the third",
         kMoveTo10 + curve + curve + kParserEndRecord,
         {{false, TwipPoints({{10, 10}, {20, 10}, {20, 20}, {20, 20}, {30, 20}, {30, 30}})}}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        auto const shape = Expanded(Body(OneFill(), row.records));
        flaSubGeometry const& part = *shape->GetPart(0);
        ASSERT_EQ(part.GetStrokes().size(), row.strokes.size());
        for (std::size_t index = 0; index < row.strokes.size(); ++index) {
            EXPECT_EQ(part.GetStrokes()[index].GetStyle().IsStraight(), row.strokes[index].first);
            EXPECT_EQ(part.GetStrokes()[index].GetStroke(), row.strokes[index].second);
            // This compares pointers: the stroke's style must refer to the entry in the part's own
            // fill list, not to an equal colour elsewhere.
            EXPECT_EQ(part.GetStrokes()[index].GetStyle().GetFill0(), part.GetFillStyles()[0]);
        }
    }
}

TEST(SwfShapeParser, StyleArraysBecomeColours)
{
    // With braces this is one byte of value 3, the number of fills, and not three zero bytes.
    Bytes arrays{3};
    // A linear gradient of 10 stops, of which 8 are kept.
    arrays = Join({arrays, {0x10, 0x04, 0x00, 10}});
    // Ten stops are written although only eight are kept. The reader has to pass over the last two
    // as well, or the bitmap fills behind them would be read from the wrong byte. Ratios go up by
    // 20, so the last kept stop, number 7, has ratio 140.
    for (std::uint8_t stop = 0; stop < 10; ++stop)
        arrays = Join({arrays, {static_cast<std::uint8_t>(stop * 20), stop, 0, 0, 255}});
    // Type 0x41 is a clipped bitmap with id 5 and 0x42 a repeating one with id 6, both with an
    // identity matrix.
    arrays = Join({arrays, {0x41, 5, 0, 0x04, 0x00}, {0x42, 6, 0, 0x04, 0x00}});
    // Three lines, with widths of 1, 0 and 40 twips and four colour bytes apiece. The closing 0x22
    // gives both kinds of index two bits, enough for index 3.
    arrays = Join({arrays, {3, 1, 0, 1, 2, 3, 4, 0, 0, 9, 9, 9, 9, 40, 0, 5, 6, 7, 8}, {0x22}});
    auto const shape = Expanded(Body(arrays, kParserEndRecord));
    flaSubGeometry const& part = *shape->GetPart(0);
    ASSERT_EQ(part.GetFillStyles().size(), 3u);
    flaColor const& gradient = *part.GetFillStyles()[0];
    EXPECT_EQ(gradient.GetType(), flaColor::kLinearGradient);
    ASSERT_EQ(gradient.GetSteps().GetCount(), 8);
    EXPECT_EQ(gradient.GetSteps().GetRatio(7), 140);
    EXPECT_EQ(part.GetFillStyles()[1]->GetType(), flaColor::kBitmap);
    EXPECT_FALSE(part.GetFillStyles()[1]->IsRepeat());
    EXPECT_EQ(part.GetFillStyles()[1]->GetBitmapId(), 5);
    EXPECT_TRUE(part.GetFillStyles()[2]->IsRepeat());
    ASSERT_EQ(part.GetLineStyles().size(), 3u);
    // Widths of 1 twip and of 0 both count as hairlines.
    EXPECT_TRUE(part.GetLineStyles()[0]->IsHairLine());
    EXPECT_TRUE(part.GetLineStyles()[1]->IsHairLine());
    EXPECT_FLOAT_EQ(part.GetLineStyles()[2]->GetWidth(), 40 * kScale);
    EXPECT_EQ(part.GetLineStyles()[2]->GetColor(), flaRGBA(5, 6, 7, 8));
    // Keys are made of the shape id, the position in the list from 0 and whether it is a line, so
    // the third fill and the third line differ only in the last value.
    EXPECT_EQ(part.GetLineStyles()[2]->GetKey(), flaPalette::CreateFlashKey(9, 2, true));
    EXPECT_EQ(part.GetFillStyles()[2]->GetKey(), flaPalette::CreateFlashKey(9, 2, false));

    // Without alpha every colour is opaque.
    auto const old = Expanded(Body({1, 0x00, 1, 2, 3, 1, 1, 0, 4, 5, 6, 0x11}, kParserEndRecord), false, 2);
    // This body has three-byte colours. Were a fourth byte read as alpha, it would swallow the
    // line count, and the line colour checked next would be wrong too.
    EXPECT_EQ(old->GetPart(0)->GetFillStyles()[0]->GetColor(), flaRGBA(1, 2, 3, 255));
    EXPECT_EQ(old->GetPart(0)->GetLineStyles()[0]->GetColor(), flaRGBA(4, 5, 6, 255));
}

// A gradient's stop count is the low four bits of its byte; the spread mode (bits 6-7) and the interpolation mode
// (bits 4-5) above it are drawn as the plain gradient, which the shape tells. A focal gradient is read as the radial
// one it widens, its focal point passed over. Whatever the modes, the fill after the gradients is read in step.
TEST(SwfShapeParser, GradientModesAboveTheStopCountAreReadPastAndTold)
{
    // A stop is its ratio followed by RGBA, so red sits at 0 and blue at 255.
    Bytes const red = {0, 255, 0, 0, 255};
    Bytes const blue = {255, 0, 0, 255, 255};
    Bytes const identity = {0x04, 0x00};
    struct Case
    {
        std::uint8_t type;
        std::uint8_t modes;
        Bytes focal;
        flaColor::ColorType read;
        bool told;
    };
    // 0x52 is 0101 0010 in binary: spread mode 1, interpolation mode 1, two stops. 0x12 has only
    // an interpolation mode and is still told. Type 0x13 with 0x02 has neither mode, so reading a
    // focal gradient as a radial one is not told by itself.
    for (Case const& c :
         {Case{0x10, 0x02, {}, flaColor::kLinearGradient, false}, Case{0x10, 0x52, {}, flaColor::kLinearGradient, true},
          Case{0x12, 0x92, {}, flaColor::kRadialGradient, true}, Case{0x12, 0x12, {}, flaColor::kRadialGradient, true},
          Case{0x13, 0x02, {0x80, 0x00}, flaColor::kRadialGradient, false},
          Case{0x13, 0xD2, {0x80, 0xFF}, flaColor::kRadialGradient, true}}) {
        SCOPED_TRACE(int(c.modes));
        // The solid fill after the gradient shows whether the reader is in step: a focal point
        // left unread, or skipped where there is none, would change its type or colour. The
        // prefixes cut from this array further down are checked only by the expectations inside
        // Expanded().
        Bytes const arrays =
            Join({{2, c.type}, identity, {c.modes}, red, blue, c.focal, {0x00, 9, 8, 7, 255}, {0}, {0x20}});
        auto const shape = Expanded(Body(arrays, kParserEndRecord));
        flaColorList const& fills = shape->GetPart(0)->GetFillStyles();
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0]->GetType(), c.read);
        ASSERT_EQ(fills[0]->GetSteps().GetCount(), 2);
        EXPECT_EQ(fills[0]->GetSteps().GetColor(0), flaRGBA(255, 0, 0, 255));
        EXPECT_EQ(fills[0]->GetSteps().GetRatio(1), 255);
        EXPECT_EQ(fills[0]->GetSteps().GetColor(1), flaRGBA(0, 0, 255, 255));
        EXPECT_EQ(fills[1]->GetType(), flaColor::kSolid);
        EXPECT_EQ(fills[1]->GetColor(), flaRGBA(9, 8, 7, 255));
        EXPECT_EQ(shape->DrewGradientModesPlain(), c.told);
        // Cut anywhere, the arrays give what they hold.
        for (std::size_t length = 0; length < arrays.size(); ++length)
            Expanded(Body(Bytes(arrays.begin(), arrays.begin() + static_cast<std::ptrdiff_t>(length)), ""));
    }
}

TEST(SwfShapeParser, NewStylesStartAPartAndIndexesPastAnArraySelectNothing)
{
    // Fill index 3 of a one-entry array selects nothing; new styles bring a part whose index 1 is its blue.
    std::string const records =
        "0 0 0 0 1 0" + Field(3, 2) + "1 1 0011 0 1" + Field(10, 5) + "0 1 0 0 1 0" + Field(1, 2);
    // The first arrays give fill indexes two bits (0x20). The new-styles record still stores its
    // index in those two bits, ahead of the new arrays, and only the edge after them falls under
    // the one-bit width of 0x10. The first run of records is 29 bits, padded so that the new
    // arrays start on a whole byte.
    Bytes const body = Join({FromBits("00001 0 0 0 0"),
                             {1, 0x00, 255, 0, 0, 255, 0, 0x20},
                             FromBits(records),
                             {1, 0x00, 0, 0, 255, 255, 0, 0x10},
                             FromBits("1 1 0011 0 1" + Field(10, 5) + kParserEndRecord)});
    auto const shape = Expanded(body);
    ASSERT_EQ(shape->GetPartCount(), 2u);
    ASSERT_EQ(shape->GetPart(0)->GetStrokes().size(), 1u);
    EXPECT_EQ(shape->GetPart(0)->GetStrokes()[0].GetStyle().GetFill0(), nullptr);
    ASSERT_EQ(shape->GetPart(1)->GetStrokes().size(), 1u);
    EXPECT_EQ(shape->GetPart(1)->GetStrokes()[0].GetStyle().GetFill0(), shape->GetPart(1)->GetFillStyles()[0]);
    EXPECT_EQ(shape->GetPart(1)->GetFillBase(), 1);
    // The position is not reset by new styles: the second part starts at (0, 10), where the first
    // one stopped.
    EXPECT_EQ(shape->GetPart(1)->GetStrokes()[0].GetStroke(), TwipPoints({{0, 10}, {0, 20}}));
}

TEST(SwfShapeParser, ASecondExpansionGivesTheSameParts)
{
    auto const shape = Expanded(Body(OneFill(), kMoveTo10 + "1 1 0011 0 1" + Field(10, 5) + kParserEndRecord));
    // A copy, because DestroyBloated() removes the part that holds the original.
    flaStroke const first = shape->GetPart(0)->GetStrokes().at(0).GetStroke();
    shape->DestroyBloated();
    EXPECT_EQ(shape->GetPartCount(), 0u);
    shape->BuildBloated();
    // Building a shape that is already expanded must not add its parts or strokes a second time.
    shape->BuildBloated();
    ASSERT_EQ(shape->GetPartCount(), 1u);
    ASSERT_EQ(shape->GetPart(0)->GetStrokes().size(), 1u);
    EXPECT_EQ(shape->GetPart(0)->GetStrokes()[0].GetStroke(), first);
}

TEST(SwfShapeParser, ATransformationIsAppliedAfterExpanding)
{
    auto shape = Expanded(Body(OneFill(), kMoveTo10 + "1 1 0011 0 1" + Field(10, 5) + kParserEndRecord));
    // Doubles the shape and moves it one unit along x, so (0.01, 0.01) becomes (1.02, 0.02).
    // Expanded() has already built the parts, so the matrix must also reach a shape that was
    // expanded before it was set.
    shape->SetTransformation(flaMatrix(2, 0, 0, 2, 1, 0));
    shape->BuildBloated();
    flaStroke expected = TwipPoints({{10, 10}, {10, 20}});
    expected.Transform(flaMatrix(2, 0, 0, 2, 1, 0));
    EXPECT_EQ(shape->GetPart(0)->GetStrokes()[0].GetStroke(), expected);
}

TEST(SwfShapeParser, DamagedShapesKeepWhatTheyHold)
{
    struct Row
    {
        char const* name;
        Bytes body;
        std::function<void(flaGeometry const&)> check;
    };
    // The move takes 22 bits and the two edges 13 each, exactly six bytes, so the end record gets
    // a byte to itself. Dropping the last byte of the whole body therefore removes that record and
    // no part of an edge. Cutting after 11 bytes leaves the ten of bounds and arrays and only 8
    // bits of the move.
    std::string const edges = kMoveTo10 + "1 1 0011 0 1" + Field(10, 5) + "1 1 0011 0 0" + Field(10, 5);
    Bytes const whole = Body(OneFill(), edges + kParserEndRecord);
    // The counts promise far more than the body holds, and the upper bounds of 1 accept a cut
    // entry whether it is kept or dropped. In the last row the styles break off inside an extended
    // count, yet the second part must exist.
    std::vector<Row> const rows = {
        {"an empty body", {}, [](flaGeometry const& shape) { EXPECT_TRUE(shape.GetPart(0)->GetStrokes().empty()); }},
        {"a fill count of 65535 over nothing", Join({FromBits("00001 0 0 0 0"), {0xFF, 0xFF, 0xFF}}),
         [](flaGeometry const& shape) { EXPECT_LE(shape.GetPart(0)->GetFillStyles().size(), 1u); }},
        {"a line count past the end", Join({FromBits("00001 0 0 0 0"), {0, 200, 1, 0}}),
         [](flaGeometry const& shape) { EXPECT_LE(shape.GetPart(0)->GetLineStyles().size(), 1u); }},
        {"a gradient cut in its stops", Join({FromBits("00001 0 0 0 0"), {1, 0x10, 0x04, 0x00, 8, 0, 1}}),
         [](flaGeometry const& shape) { EXPECT_LE(shape.GetPart(0)->GetFillStyles().size(), 1u); }},
        {"records cut after two edges", Bytes(whole.begin(), whole.end() - 1),
         [](flaGeometry const& shape) {
             ASSERT_EQ(shape.GetPart(0)->GetStrokes().size(), 1u);
             EXPECT_EQ(shape.GetPart(0)->GetStrokes()[0].GetStroke().size(), 3u);
         }},
        {"records cut inside the move", Bytes(whole.begin(), whole.begin() + 11),
         [](flaGeometry const& shape) { EXPECT_TRUE(shape.GetPart(0)->GetStrokes().empty()); }},
        {"a new-styles record past the end", Join({Body(OneFill(), "0 1 0 0 0 0"), {0xFF, 0xFF}}),
         [](flaGeometry const& shape) { EXPECT_EQ(shape.GetPartCount(), 2u); }},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        auto const shape = Expanded(row.body);
        // Even an empty body yields one part, which lets the checks use GetPart(0) without testing
        // for it.
        ASSERT_GE(shape->GetPartCount(), 1u);
        row.check(*shape);
    }
}
