/*
 * Draws shapes in whole twips, has flaGeometry write them and walks the written bytes with
 * flaRead. Both readers get their bytes from ShapeTag and must take the fields in the order of the
 * tag: id, bounds, then the style arrays. Twip coordinates come back unchanged only at the default
 * frame width, where a unit is 1000 twips.
 */
#include "SwfShapeSupport.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaRead.h"

#include <gtest/gtest.h>

namespace SwfShape {

void AddTwipStroke(flaGeometry& shape, std::vector<TwipPoint> const& points, bool straight)
{
    // Later calls land in the same part and get the same red entry back, so their strokes share
    // one style.
    flaSubGeometry* const part = shape.GetPartCount() > 0 ? shape.GetPart(0) : shape.AddChildGeometry();
    flaColor* const fill = part->CreateSolidColour(flaRGBA(255, 0, 0, 255), 0);
    auto stroke = std::make_unique<flaStroke>();
    for (TwipPoint const& point : points)
        stroke->emplace_back(static_cast<float>(point.x) / kTwipsPerUnit, static_cast<float>(point.y) / kTwipsPerUnit);
    part->AddStroke(std::move(stroke), std::make_unique<flaStyle>(straight, fill, nullptr, nullptr));
}

SwfTest::Bytes ShapeTag(flaGeometry const& shape, std::int32_t frameWidth)
{
    return SwfTest::Written([&](flaDump& writer) { shape.DumpCharacterInFile(writer); }, frameWidth);
}

SwfTest::Bytes ShapeRecordBytes(flaGeometry const& shape)
{
    SwfTest::Bytes const tag = ShapeTag(shape);
    flaRead reader(static_cast<int>(tag.size()), tag.data());
    EXPECT_EQ(reader.GetTag(), 32);
    EXPECT_EQ(reader.GetTagEnd(), tag.size());
    reader.GetWord();
    SRECT bounds;
    reader.GetRect(&bounds);
    // The count is taken from a single byte, which covers arrays of fewer than 255 entries.
    for (std::size_t fills = reader.GetByte(); fills > 0; --fills) {
        EXPECT_EQ(reader.GetByte(), 0x00) << "only solid fills";
        reader.SkipBytes(4);
    }
    // A line is two bytes of width and four of RGBA.
    for (std::size_t lines = reader.GetByte(); lines > 0; --lines)
        reader.SkipBytes(6);
    reader.GetByte();
    EXPECT_FALSE(reader.Failed());
    return SwfTest::Bytes(tag.begin() + static_cast<std::ptrdiff_t>(reader.GetPosition()), tag.end());
}

SRECT WrittenBounds(flaGeometry const& shape, std::int32_t frameWidth)
{
    SwfTest::Bytes const tag = ShapeTag(shape, frameWidth);
    flaRead reader(static_cast<int>(tag.size()), tag.data());
    reader.GetTag();
    reader.GetWord();
    SRECT bounds;
    reader.GetRect(&bounds);
    return bounds;
}

} // namespace SwfShape
