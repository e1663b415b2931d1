#pragma once

#include "document/scene/AS_CommonVectorDrawingLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "foundation/units/UT_Point.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/VS_Matrix.h"

#include <optional>
#include <vector>

inline VS_RGBA const kPaintRed(220, 20, 20, 255);
inline VS_RGBA const kPaintBlue(20, 20, 220, 255);
inline VS_RGBA const kPaintWhite(255, 255, 255, 255);

// A vector level that paints one rectangle of its model space in a solid colour, and notes where three model points
// of the picture landed: its own part, the part it shares with the other level, and the matrix it was drawn with.
class PaintLevel : public AS_VectorGraphicLevelObj
{
public:
    PaintLevel(DopeSheetLevelId id, double left, double right, VS_RGBA color)
        : AS_VectorGraphicLevelObj(id, new AS_CommonVectorDrawingLevel(UT_String("Paint"), AS_CommonLevelId(id))),
          m_left(left), m_right(right), m_color(color)
    {
    }

    void Draw(CGraphicOps& ops, int frame) override
    {
        ++draws;
        frames.push_back(frame);
        VS_Canvas* canvas = ops.GetVisualBuilder();
        if (!canvas)
            return;
        canvas->ClearRegion(VS_Vector(static_cast<float>(m_left), -1500.0f, 0.0f),
                            VS_Vector(static_cast<float>(m_right), 1500.0f, 0.0f), m_color);
        UT_Point own;
        ops.ModelToDevice(GR_Point2d(m_left < -1000.0 ? -1000.0 : 1000.0, 0.0), own);
        UT_Point shared;
        // Above the centre, where the camera marks its middle.
        ops.ModelToDevice(GR_Point2d(0.0, 1100.0), shared);
        ownPoint = own;
        sharedPoint = shared;
        drawnWith = ops.GetModelMatrix();
    }

    int draws = 0;
    // The frames it was drawn at, in order.
    std::vector<int> frames;
    std::optional<UT_Point> ownPoint;
    std::optional<UT_Point> sharedPoint;
    VS_Matrix drawnWith;

private:
    double m_left;
    double m_right;
    VS_RGBA m_color;
};
