#include "app/drawtools/DT_ContourEditingTool.h"

void DT_ContourEditingTool::DeleteSelection(UT_String const&) {}
void DT_ContourEditingTool::SmoothSelection() {}
void DT_ContourEditingTool::EraseSelectedPointInContour(GR_Contour const*, PointSet const&, NewStrokes&,
                                                        RemovedBeziers&) const
{
}
void DT_ContourEditingTool::UpdateListOfStrokes(StrokesToErase&, NewStrokes&, RemovedBeziers const&) {}
void DT_ContourEditingTool::AddNewStrokeThatStayAfterRemoval(NewStrokes&, GR_BezierAccess const&,
                                                             std::set<unsigned> const&)
{
}
std::unique_ptr<GR_StrokeData> DT_ContourEditingTool::MakeNewStroke(GR_BezierAccess const&, GR_BezierAccess const&)
{
    return nullptr;
}
std::unique_ptr<GR_StrokeData> DT_ContourEditingTool::MakeNewStrokeForErasedOne(GR_BezierAccess const&,
                                                                                GR_BezierAccess const&, bool, bool)
{
    return nullptr;
}
