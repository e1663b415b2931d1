#pragma once

#include "SwfTestSupport.h"

#include "document/swfmodel/SRECT.h"
#include "document/swfmodel/flaGeometry.h"

#include <vector>

// Builders and readers of shapes for the shape tests: shapes drawn in twips, written by our writer.
namespace SwfShape {

// A frame width at which a unit is 1000 twips.
constexpr std::int32_t kFrameWidth = 50;
constexpr float kTwipsPerUnit = 1000;

struct TwipPoint
{
    int x;
    int y;
};

// A stroke through the points (twips) filled on side 0 with the first part's solid red fill; the part and the fill
// are made on first use.
void AddTwipStroke(flaGeometry& shape, std::vector<TwipPoint> const& points, bool straight);

// The DefineShape3 tag of the shape written at kFrameWidth, and its shape records: the bytes after the first part's
// style arrays (solid fills and lines only) and index widths.
SwfTest::Bytes ShapeTag(flaGeometry const& shape, std::int32_t frameWidth = kFrameWidth);
SwfTest::Bytes ShapeRecordBytes(flaGeometry const& shape);
// The bounds the tag holds.
SRECT WrittenBounds(flaGeometry const& shape, std::int32_t frameWidth);

} // namespace SwfShape
