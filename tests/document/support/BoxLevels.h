#pragma once

// Vector levels of plain rectangles, one drawing a frame: scenes whose pictures a test can predict.
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace box_levels {

// One rectangle of a box level's frame, in scene units, in the colour of the id.
struct Box
{
    int x0;
    int y0;
    int x1;
    int y1;
    std::int64_t ink;
};

// A vector level added to the scene whose frame n shows the nth rectangle, each its own drawing.
inline AS_VectorGraphicLevelObj* AddBoxLevel(CDopeSheetObj& scene, char const* name, std::vector<Box> const& frames)
{
    AS_VectorGraphicLevelObj* const level =
        AS_VectorGraphicLevelObj::BuildLevel(UT_String(name), scene.GetNextLevelId());
    scene.AddLevel(level);
    // Without the palettes the strokes find no colour and draw nothing.
    level->SetPalList(scene.GetPalList());
    for (unsigned frame = 0; frame < frames.size(); ++frame) {
        Box const& box = frames[frame];
        DopeSheetDrawingId const drawing = level->CreateDrawing(UT_String(std::to_string(frame + 1).c_str()));
        level->SetCellDrawingId(drawing, frame);
        auto* content = new GR_VectorDrawingObj();
        namespace support = DrawingTestSupport;
        support::AddStroke(*support::AddLayerOnTop(*content),
                           support::MakeStrokeData(support::MakeRectanglePath(box.x0, box.y0, box.x1, box.y1),
                                                   support::MakeColor(box.ink)));
        level->GetDrawing(drawing)->SetDrawingObj(content);
    }
    return level;
}

} // namespace box_levels
