// Stand-ins for the gesture, moving and drawing side of the contour editor until that side is built.
#include "app/drawtools/DT_BezierPathRecorder.h"
#include "app/drawtools/DT_ContourEditingTool.h"

// Keeps the contour editor's reset and teardown on one path, and answers pointer, key, transform
// and drawing calls with no action or a neutral value. The destructor runs ResetTool, which ends
// in DeselectAll, as SetEmptySelection does.
DT_ContourEditingTool::DT_ContourEditingTool(DT_ToolContext& context) : CDrawTool(context) {}

DT_ContourEditingTool::~DT_ContourEditingTool()
{
    ResetTool();
}

void DT_ContourEditingTool::OnLButtonDown(PL_Keyboard::Flags, UT_Point const&, float) {}
void DT_ContourEditingTool::OnLButtonUp(PL_Keyboard::Flags, UT_Point const&) {}
void DT_ContourEditingTool::OnMouseMove(PL_Keyboard::Flags, UT_Point const*, float const*, unsigned) {}

// Drops the recorder and the pending insertion before the selection goes, so nothing half done
// outlives a reset.
void DT_ContourEditingTool::ResetTool()
{
    m_recorder.reset();
    m_pendingInsertion = {nullptr, 0.0};
    DeselectAll();
}

bool DT_ContourEditingTool::OnKeyDown(PL_Keyboard::Key, bool)
{
    // False for any key, so no key counts as handled.
    return false;
}

void DT_ContourEditingTool::Draw(CGraphicOps&) {}

RM_CursorManager::Cursor DT_ContourEditingTool::GetCursor(UT_Point const& point)
{
    return CDrawTool::GetCursor(point);
}

// Goes by the anchors and not by their flags: a selected component counts even when none of its
// anchors is selected.
bool DT_ContourEditingTool::SelectionExist() const
{
    return !m_anchors.empty();
}

void DT_ContourEditingTool::SetEmptySelection()
{
    DeselectAll();
}

bool DT_ContourEditingTool::IsSupportingFeature(Feature feature) const
{
    // True when the feature has no bits outside 0xB, that is bits 0, 1 and 3. For 0x9 nothing
    // remains and the answer is true; for 0x4 bit 2 remains and it is false.
    return (static_cast<uint32_t>(feature) & ~uint32_t(0xB)) == 0;
}

bool DT_ContourEditingTool::TestDelta(UT_Point const&, UT_Point const&)
{
    return false;
}

GR_Vector2d DT_ContourEditingTool::ComputeTranslation(CGraphicOps const&, GR_Point2d const&) const
{
    return {};
}

GR_Point2d DT_ContourEditingTool::Snap(UT_Point const&) const
{
    // The same default point for each pointer position.
    return {};
}

void DT_ContourEditingTool::UpdateCurrentTransformation(bool, bool) {}
void DT_ContourEditingTool::MovePickedControlPointsTo(GR_Point2d const&) {}
void DT_ContourEditingTool::AddAnchorsBoundToControlHandleToSelection(
    PointSet&, std::optional<std::pair<GR_Point2d, GR_Point2d>> const&) const
{
}
void DT_ContourEditingTool::SynchronizeMovedControlPoints() {}
void DT_ContourEditingTool::TranslateAllSelectedComponent(GR_Vector2d const&) {}
void DT_ContourEditingTool::AnchorPointsCanvasObj::BuildChangedBezier(AnchorMap&, PointSet const&, ChangedBeziers&) {}
void DT_ContourEditingTool::DrawToolControls(CGraphicOps&) {}
void DT_ContourEditingTool::SelectedComponentCanvasObj::Draw(CGraphicOps&) {}
void DT_ContourEditingTool::AnchorPointsCanvasObj::Draw(CGraphicOps&) {}
void DT_ContourEditingTool::AnchorPointsCanvasObj::DrawControlPoints(CGraphicOps&) {}
