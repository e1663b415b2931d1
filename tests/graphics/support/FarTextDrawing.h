#pragma once

#include "DrawingTestSupport.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/text/GR_TextLayer.h"

#include <memory>

namespace DrawingTestSupport {

// Where the text layer of a damaged drawing file lay: finite, far beyond the model space. The editing interface's
// grid, centred there, once had no size and grew by nothing for ever.
inline const GR_Vector2d kFarTextPlace(1.3e230, -1.5e307);

// The drawing of that file: two crossing squares whose colours disagree, marked for self-merge, so that loading it
// with palettes merges it at once, and an empty text layer moved to the place given.
inline std::unique_ptr<GR_VectorDrawingObj> MakeFarTextDrawing(const GR_Vector2d& place = kFarTextPlace)
{
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    GR_Layer* layer = AddLayerOnTop(*drawing);
    AddStroke(*layer, MakeStrokeData(MakeRectanglePath(0, 0, 10, 10), MakeColor(5), MakeColor(6)));
    AddStroke(*layer, MakeStrokeData(MakeRectanglePath(5, 5, 15, 15), MakeColor(6), MakeColor(5)));
    drawing->SetSelfMergeMark(1);
    auto* text = new GR_TextLayer;
    text->translate(place);
    drawing->InsertTextNodeAt(TopPosition(drawing->GetTextRootnode()), *new GR_TextNode(text));
    return drawing;
}

} // namespace DrawingTestSupport
