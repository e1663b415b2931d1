// Shapes written by the shape writer and expanded again by the parser: the same strokes within a twip, the same
// styles, and edges too long for one record back as pieces along the same line or curve.
#include "SwfShapeSupport.h"
#include "SwfTestSupport.h"

#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaRead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using Bytes = SwfTest::Bytes;

namespace {

constexpr std::int32_t kShapeFrameWidth = 550;
// A unit is one frame width, which is 550 * 20 = 11000 twips. The comparison helpers use this
// value as their tolerance, so they fit only shapes written at the default frame width.
constexpr float kTwip = 1.0f / (kShapeFrameWidth * 20);

// One engine feeds all the draws, so an extra draw anywhere changes the shapes that follow. A seed
// repeats its shapes with the same build, but the standard leaves the distributions' results to
// the library, so another toolchain may get different ones.
class ShapeRandom
{
public:
    explicit ShapeRandom(unsigned seed) : m_engine(seed) {}
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
    float Float(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_engine); }
    // The order in which the four arguments are drawn is up to the compiler.
    flaRGBA Colour() { return flaRGBA(Byte(), Byte(), Byte(), Byte()); }
    // Two such points are at most 2 units apart, or 22000 twips. That is below the 65535 an edge
    // can hold, so no edge is split and the point counts can be compared directly.
    flaPoint Point() { return flaPoint(Float(-1, 1), Float(-0.8f, 0.8f)); }

private:
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Int(0, 255)); }
    std::mt19937 m_engine;
};

// Writes the shape and expands the result as a new, independent shape. The frame width must be the
// same both ways: the writer multiplies by it and the reader's unit scale divides by it again.
std::unique_ptr<flaGeometry> ReadShapeBack(flaGeometry const& shape, std::int32_t frameWidth = kShapeFrameWidth)
{
    Bytes const tag = SwfShape::ShapeTag(shape, frameWidth);
    flaRead reader(static_cast<int>(tag.size()), tag.data());
    reader.SetUnitScale(1.0f / static_cast<float>(frameWidth * 20));
    EXPECT_EQ(reader.GetTag(), 32);
    std::int32_t const id = reader.GetWord();
    auto read = std::make_unique<flaGeometry>(id, reader, true);
    read->BuildBloated();
    // Checked after expanding, since that is when the styles and records are read; a failure here
    // means that reading ran past what was written.
    EXPECT_FALSE(read->GetStoredTag()->Failed());
    return read;
}

// Leaves at least one fill in the part, which AddStrokes() relies on. A list can end up shorter
// than the number drawn, because the part returns an existing entry when asked for the same colour
// again.
void AddStyles(ShapeRandom& random, flaSubGeometry& part)
{
    int const fills = random.Int(1, 4);
    for (int index = 0; index < fills; ++index) {
        switch (random.Int(0, 2)) {
        case 0:
            part.CreateSolidColour(random.Colour(), random.Int(0, 3));
            break;
        case 1: {
            flaGradientSteps steps;
            // The stop count is drawn once, when the loop starts. It stays within 8, the most the
            // parser keeps, so no stop is lost on the way back.
            for (int stop = random.Int(1, 8); stop > 0; --stop)
                steps.AddStep(static_cast<std::uint8_t>(random.Int(0, 255)), random.Colour());
            part.CreateGradientColour(random.Int(0, 1) ? flaColor::kLinearGradient : flaColor::kRadialGradient,
                                      flaMatrix(random.Float(-2, 2), 0, 0, random.Float(-2, 2), random.Float(-1, 1), 0),
                                      steps, 0);
            break;
        }
        default:
            part.CreateBitmapColour(random.Int(0, 1) != 0, random.Int(1, 100),
                                    flaMatrix(20, random.Float(-1, 1), 0, 20, random.Float(-1, 1), 0), 0);
            break;
        }
    }
    int const lines = random.Int(0, 3);
    // About one line in three is a hairline of width 0. The others are at least 0.001, or 11
    // twips, well clear of the single twip that reads back as a hairline.
    for (int index = 0; index < lines; ++index)
        part.CreateLineColour(random.Int(0, 2) == 0 ? 0 : random.Float(0.001f, 0.02f), random.Colour(), 0);
}

// Gives null for an empty list and otherwise in noneChance percent of the draws. The result points
// into the list, which goes on owning the colour.
flaColor* Pick(ShapeRandom& random, flaColorList const& list, int noneChance)
{
    if (list.empty() || random.Int(1, 100) <= noneChance)
        return nullptr;
    return list[static_cast<std::size_t>(random.Int(0, static_cast<int>(list.size()) - 1))];
}

void AddStrokes(ShapeRandom& random, flaSubGeometry& part)
{
    for (int count = random.Int(1, 5); count > 0; --count) {
        bool const straight = random.Int(0, 1) != 0;
        auto stroke = std::make_unique<flaStroke>();
        // A start of its own sets the stroke apart from the one before. Strokes of one style that
        // meet end to end are written without a style change between them, which would leave the
        // reader nothing to split them by.
        flaPoint previous = random.Point();
        stroke->push_back(previous);
        int const segments = random.Int(1, 6);
        for (int segment = 0; segment < segments; ++segment) {
            flaPoint const next = random.Point();
            if (!straight) {
                // A curve stroke is a row of triples, so a further segment first repeats the point
                // where the last one ended. Two segments make start, control, end, end, control,
                // end. A straight stroke of two segments has just three points.
                if (segment > 0)
                    stroke->push_back(previous);
                stroke->push_back(random.Point()); // a control point, never the start
            }
            stroke->push_back(next);
            previous = next;
        }
        flaColor* fill0 = Pick(random, part.GetFillStyles(), 30);
        flaColor* fill1 = Pick(random, part.GetFillStyles(), 50);
        flaColor* line = Pick(random, part.GetLineStyles(), 40);
        // The writer leaves out a stroke with the same fill on both sides and no line, and the
        // stroke counts would then differ. Putting the first fill on one side only makes sure that
        // there is something to draw.
        if (fill0 == fill1 && !line)
            fill1 = nullptr, fill0 = part.GetFillStyles()[0];
        part.AddStroke(std::move(stroke), std::make_unique<flaStyle>(straight, fill0, fill1, line));
    }
}

// Compares what the tag stores for the type of colour at hand. Object ids are left aside. A failed
// size check ends only this helper, and the calling test goes on.
void ExpectSameColours(flaColorList const& written, flaColorList const& read)
{
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t index = 0; index < written.size(); ++index) {
        flaColor const& a = *written[index];
        flaColor const& b = *read[index];
        EXPECT_EQ(b.GetType(), a.GetType());
        // Keys match because the shape id is written with the shape and the entries keep their
        // order.
        EXPECT_EQ(b.GetKey(), a.GetKey());
        EXPECT_EQ(b.IsHairLine(), a.IsHairLine());
        if (a.GetType() == flaColor::kLine || a.GetType() == flaColor::kSolid) {
            EXPECT_EQ(b.GetColor(), a.GetColor());
        } else if (a.GetType() == flaColor::kBitmap) {
            EXPECT_EQ(b.GetBitmapId(), a.GetBitmapId());
            EXPECT_EQ(b.IsRepeat(), a.IsRepeat());
        } else {
            EXPECT_EQ(b.GetSteps(), a.GetSteps());
        }
        // Widths and translations are lengths and may be off by the rounding to whole twips. The
        // matrix factor is not a length and has a tolerance of its own.
        EXPECT_NEAR(b.GetWidth(), a.GetWidth(), kTwip);
        EXPECT_NEAR(b.GetMatrix().a, a.GetMatrix().a, 1e-4f);
        EXPECT_NEAR(b.GetMatrix().tx, a.GetMatrix().tx, kTwip);
    }
}

// The tolerance does not grow along the stroke: the last point must be as close as the first.
// Rounding each delta on its own would let errors add up over six segments.
void ExpectSameStroke(flaStroke const& written, flaStroke const& read)
{
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t index = 0; index < written.size(); ++index) {
        EXPECT_NEAR(read[index].x, written[index].x, kTwip);
        EXPECT_NEAR(read[index].y, written[index].y, kTwip);
    }
}

} // namespace

TEST(SwfShapeRoundTrip, SeededShapesComeBackStrokeForStroke)
{
    ShapeRandom random(21);
    for (int row = 0; row < 100; ++row) {
        SCOPED_TRACE(row);
        flaGeometry shape(random.Int(1, 1000));
        for (int parts = random.Int(1, 3); parts > 0; --parts) {
            flaSubGeometry* const part = shape.AddChildGeometry();
            // Styles come first, since the strokes pick theirs from the part's lists.
            AddStyles(random, *part);
            AddStrokes(random, *part);
        }
        auto const read = ReadShapeBack(shape);
        ASSERT_EQ(read->GetPartCount(), shape.GetPartCount());
        for (std::size_t index = 0; index < shape.GetPartCount(); ++index) {
            flaSubGeometry const& written = *shape.GetPart(index);
            flaSubGeometry const& back = *read->GetPart(index);
            ExpectSameColours(written.GetFillStyles(), back.GetFillStyles());
            ExpectSameColours(written.GetLineStyles(), back.GetLineStyles());
            ASSERT_EQ(back.GetStrokes().size(), written.GetStrokes().size());
            for (std::size_t stroke = 0; stroke < written.GetStrokes().size(); ++stroke) {
                flaSubGeometry::StrokeStyle const& a = written.GetStrokes()[stroke];
                flaSubGeometry::StrokeStyle const& b = back.GetStrokes()[stroke];
                EXPECT_EQ(b.GetStyle().IsStraight(), a.GetStyle().IsStraight());
                // The two shapes own separate colours, so their pointers can't be compared; the
                // indexes show that a stroke uses the same entry.
                EXPECT_EQ(b.fill0Index, a.fill0Index);
                EXPECT_EQ(b.fill1Index, a.fill1Index);
                EXPECT_EQ(b.lineIndex, a.lineIndex);
                ExpectSameStroke(a.GetStroke(), b.GetStroke());
            }
        }
    }
}

TEST(SwfShapeRoundTrip, EdgesTooLongForOneRecordComeBackAsPiecesOfTheSameLineAndCurve)
{
    // At 5000 pixels a unit is 100000 twips.
    constexpr std::int32_t kWide = 5000;
    float const twip = 1.0f / (kWide * 20);
    flaGeometry shape(1);
    flaSubGeometry* const part = shape.AddChildGeometry();
    flaColor* const fill = part->CreateSolidColour(flaRGBA(1, 2, 3, 255), 0);
    flaPoint const start(0, 0);
    // In twips this edge is 100000 by -70000. Its longer side is over the 65535 limit, and two
    // pieces of 50000 by -35000 are enough.
    flaPoint const end(1, -0.7f);
    part->AddStroke(std::make_unique<flaStroke>(std::initializer_list<flaPoint>{start, end}),
                    std::make_unique<flaStyle>(true, fill, nullptr, nullptr));
    // From the line's end, the control is 100000 by 170000 twips away and the anchor another
    // 100000 by -100000, so the curve has to be divided as well.
    flaPoint const control(2, 1);
    flaPoint const curveEnd(3, 0);
    part->AddStroke(std::make_unique<flaStroke>(std::initializer_list<flaPoint>{end, control, curveEnd}),
                    std::make_unique<flaStyle>(false, fill, nullptr, nullptr));

    auto const read = ReadShapeBack(shape, kWide);
    // Pieces of one edge stay in one stroke; only the change from straight to curved starts the
    // second.
    ASSERT_EQ(read->GetPart(0)->GetStrokes().size(), 2u);
    flaStroke const& line = read->GetPart(0)->GetStrokes()[0].GetStroke();
    ASSERT_EQ(line.size(), 3u); // two equal pieces of 100000 and 70000 twips
    for (flaPoint const& point : line)
        EXPECT_NEAR(point.PointToLineDist(start, end), 0, 2 * twip);
    EXPECT_NEAR(line[1].x, 0.5f, twip);
    EXPECT_NEAR(line.back().x, end.x, twip);

    flaStroke const& curve = read->GetPart(0)->GetStrokes()[1].GetStroke();
    ASSERT_GT(curve.size(), 3u);
    ASSERT_EQ(curve.size() % 3, 0u);
    // Every end of a piece lies on the original curve.
    for (std::size_t index = 2; index < curve.size(); index += 3) {
        // Measures the distance to the nearest of 4001 samples of the quadratic curve, which
        // begins at the end of the line. The curve's speed is at most about 3.94 units over t from
        // 0 to 1, so samples are less than 0.001 apart and a point on the curve is within about
        // 0.0005 of one. That leaves room for rounding below the limit of 0.001.
        float nearest = 1e9f;
        for (int step = 0; step <= 4000; ++step) {
            float const t = static_cast<float>(step) / 4000;
            float const u = 1 - t;
            flaPoint const onCurve(u * u * end.x + 2 * u * t * control.x + t * t * curveEnd.x,
                                   u * u * end.y + 2 * u * t * control.y + t * t * curveEnd.y);
            nearest = std::min(nearest, curve[index].GetDist(&onCurve));
        }
        EXPECT_LT(nearest, 0.001f) << index;
    }
    // The last piece must land on the anchor itself, which the search above would not show, as it
    // accepts any place on the curve.
    EXPECT_NEAR(curve.back().x, curveEnd.x, twip);
    EXPECT_NEAR(curve.back().y, curveEnd.y, twip);
}
