#pragma once

#include "document/commands/DD_CellItrDragAdapter.h"

class AS_DopeSheetDrawingObj;
class AS_DrawingLevelObj;
class CDopeSheetObj;
class DD_DragLevel;
class DD_DragLevelDescriptor;

// The drag payload of a whole drawing level, or of one of its drawings, from which templates are made: one level
// descriptor of the level's kind at depth 1 with one run (gap 0, as many frames as drawings), and one dragged level
// named after the level with its properties and, at offset 0, the drawings as one sequence.
class DD_DrawingDragAdapter : public DD_CellItrDragAdapter
{
public:
    // Every drawing of the level.
    DD_DrawingDragAdapter(CDopeSheetObj* scene, AS_DrawingLevelObj* level);
    // The one drawing.
    DD_DrawingDragAdapter(CDopeSheetObj* scene, AS_DrawingLevelObj* level, AS_DopeSheetDrawingObj* drawing);
    ~DD_DrawingDragAdapter() override;

    // The payload of an element of the scene (the caller's): a level the scene exposes travels as its cells from its
    // first exposed frame to its last, every drawing with them, those no cell shows too, so that a template made of it
    // keeps its timing; a level without cells as every drawing once.
    static DD_CellItrDragAdapter* ForElement(CDopeSheetObj* scene, AS_DrawingLevelObj* level);

    // Builds the two lists and hands back the dragged level and its descriptor (still the payload's).
    void InitForDrawingLevel(CDopeSheetObj* scene, AS_DrawingLevelObj* level, DD_DragLevel*& dragged,
                             DD_DragLevelDescriptor*& descriptor);

private:
    void Build(CDopeSheetObj* scene, AS_DrawingLevelObj* level, AS_DopeSheetDrawingObj* drawing);
};
