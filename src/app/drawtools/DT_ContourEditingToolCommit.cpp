#include "app/drawtools/DT_ContourEditingTool.h"

void DT_ContourEditingTool::UpdateEachLayer(StrokesToErase const&, NewStrokes&) {}
void DT_ContourEditingTool::CommitStrokes(StrokesToErase const&, NewStrokes&) {}
void DT_ContourEditingTool::AddAnAnchorPoint(GR_VectorStroke*, double) {}
GR_StrokeSet DT_ContourEditingTool::StrokesSharingPath(GR_VectorStroke const*)
{
    return {};
}
