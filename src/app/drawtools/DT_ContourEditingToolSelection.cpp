#include "app/drawtools/DT_ContourEditingTool.h"
#include "graphics/context/GR_PickableObj.h"

bool DT_ContourEditingTool::LayerStrokeLess::operator()(std::pair<GR_Layer*, GR_VectorStroke*> const&,
                                                        std::pair<GR_Layer*, GR_VectorStroke*> const&) const
{
    return false;
}
bool DT_ContourEditingTool::SelectedComponentCanvasObj::operator<(SelectedComponentCanvasObj const&) const
{
    return false;
}
DT_ContourEditingTool::AnchorPointsCanvasObj::AnchorPointsCanvasObj(AnchorPointsCanvasObj const& other)
    : CCanvasObj(other), m_entries(other.m_entries), m_selected(other.m_selected)
{
}
GR_Point2d DT_ContourEditingTool::AnchorPointsCanvasObj::GetPoint() const
{
    return {};
}
bool DT_ContourEditingTool::AnchorPointsCanvasObj::operator<(AnchorPointsCanvasObj const&) const
{
    return false;
}
GR_Point2d DT_ContourEditingTool::AnchorPointsCanvasObj::GetControlPoint(GR_BezierAccess const&)
{
    return {};
}
std::pair<GR_Vector2d, GR_Point2d>
DT_ContourEditingTool::AnchorPointsCanvasObj::GetOrderedControlPoint(GR_BezierAccess const&)
{
    return {};
}
bool DT_ContourEditingTool::AnchorPointsCanvasObj::ControlPointOrdering::operator()(
    std::pair<GR_Vector2d, GR_Point2d> const&, std::pair<GR_Vector2d, GR_Point2d> const&) const
{
    return false;
}
void DT_ContourEditingTool::AnchorPointsCanvasObj::GetControlPoints(DirectionGroups&) const {}
void DT_ContourEditingTool::AnchorPointsCanvasObj::GetControlPoints(ControlPointGroups&) {}
void DT_ContourEditingTool::AnchorPointsCanvasObj::BuildListOfControlPointToDraw(
    std::vector<std::pair<unsigned, GR_Point2d>>&) const
{
}
bool DT_ContourEditingTool::SelectAll()
{
    return false;
}
bool DT_ContourEditingTool::StoreSelection(CPersistentStore&)
{
    return false;
}
bool DT_ContourEditingTool::RestoreSelection(CPersistentStore&)
{
    return false;
}
void DT_ContourEditingTool::StoreSelection(SelectionItems&) const {}
void DT_ContourEditingTool::RestoreSelection(SelectionItems const&) {}
void DT_ContourEditingTool::BuildListOfAnchorPointsForComponent(AnchorMap&, GR_Component const*) const {}
void DT_ContourEditingTool::AddSelectedComponent(GR_Layer*, GR_Component*, bool) {}
void DT_ContourEditingTool::RemoveSelectedComponent(GR_Layer*, GR_Component*) {}
bool DT_ContourEditingTool::ComponentIsSelected(GR_Layer*, GR_Component*) const
{
    return false;
}
void DT_ContourEditingTool::SelectComponentFromStrokes(GR_StrokeSet const&, GR_BezierPath2d const&) {}
void DT_ContourEditingTool::SelectAllComponentsContainingThisPoint(GR_Point2d const&) {}
void DT_ContourEditingTool::SetSelectionStatusOfAnchor(AnchorMap::iterator, bool) {}
void DT_ContourEditingTool::ClearSelection() {}
void DT_ContourEditingTool::DeselectAll() {}
void DT_ContourEditingTool::FlushSelection(bool, bool, bool, bool) {}
void DT_ContourEditingTool::BuildListOfSelectedAnchors(PointSet&) const {}
std::unique_ptr<GR_PickableObj> DT_ContourEditingTool::PickGeometricalyAt(UT_Point const&) const
{
    return nullptr;
}
GR_DrawingAccess* DT_ContourEditingTool::VectorDrawingAccess() const
{
    return nullptr;
}
