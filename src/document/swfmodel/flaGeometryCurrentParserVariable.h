#pragma once

#include "document/swfmodel/flaStroke.h"

#include <cstdint>
#include <memory>

class flaGeometry;
class flaSubGeometry;

// The state of one shape's expansion: the style index widths and indexes last read, the part being filled, and the
// stroke being gathered, with the kind of edges it holds.
class flaGeometryCurrentParserVariable
{
public:
    flaGeometryCurrentParserVariable(flaGeometry& expanded, flaSubGeometry* firstPart, float scale, int fillWidth,
                                     int lineWidth)
        : fillBits(fillWidth), lineBits(lineWidth), shape(expanded), part(firstPart), unitScale(scale)
    {
    }

    // An empty current stroke, unless there is one.
    void NewStroke()
    {
        if (!stroke)
            stroke = std::make_unique<flaStroke>();
    }
    // A point in twips, appended in model units to the current stroke if there is one.
    void AddPointToStroke(std::int32_t x, std::int32_t y)
    {
        if (stroke)
            stroke->emplace_back(static_cast<float>(x) * unitScale, static_cast<float>(y) * unitScale);
    }
    // Hands a stroke of two points or more to the current part with the style the indexes select; a shorter one is
    // emptied and stays current.
    void AddStrokeToGeometry();

    int fillBits;
    int lineBits;
    flaGeometry& shape;
    flaSubGeometry* part;
    std::unique_ptr<flaStroke> stroke;
    float unitScale;
    std::int32_t fill0Index = 0;
    std::int32_t fill1Index = 0;
    std::int32_t lineIndex = 0;
    bool straight = true;
};
