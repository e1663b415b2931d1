// What the transform tool shows and how it selects by area: the box of the drawings its pegs move, the handles,
// the pivot marker, the rubber band and the cursors.
#include "app/sceneplanning/SP_CanvasTransformTool.h"

#include "document/commands/DC_InteractiveCommand.h"
#include "document/commands/DC_InteractiveTransformCommand.h"
#include "document/motion/SP_Utils.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/CDRect.h"
#include "graphics/vector/GR_BezierPath2d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace SP_CanvasTransformToolDrawNs {

using Tool = SP_CanvasTransformTool;

constexpr std::uint32_t kWhite = 0x00FFFFFFu;
constexpr std::uint32_t kBlack = 0u;
// Red 0, green 36, blue 255, as 0x00BBGGRR.
constexpr std::uint32_t kPivotColor = 0x00FF2400u;
constexpr double kPivotSize = 5.0;

AS_CellIteratorObservable& Cells()
{
    return AS_GlobalCellIteratorObservable;
}

int CurrentFrame()
{
    return Cells().GetCurrentFrame();
}

bool IsPicking(CGraphicOps const& ops)
{
    return ops.GetPickingMode() == CGraphicOps::ScenePicking;
}

VS_Vector Middle(VS_Vector const& a, VS_Vector const& b)
{
    return VS_Vector((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f);
}

struct Corners
{
    VS_Vector leftBottom;
    VS_Vector leftTop;
    VS_Vector rightBottom;
    VS_Vector rightTop;
};

Corners CornersOf(CDRect const& rect)
{
    auto const f = [](double v) { return static_cast<float>(v); };
    double const left = std::min(rect.left, rect.right);
    double const right = std::max(rect.left, rect.right);
    double const bottom = std::min(rect.top, rect.bottom);
    double const top = std::max(rect.top, rect.bottom);
    return Corners{VS_Vector(f(left), f(bottom), 0.0f), VS_Vector(f(left), f(top), 0.0f),
                   VS_Vector(f(right), f(bottom), 0.0f), VS_Vector(f(right), f(top), 0.0f)};
}

// Keeps the context's model matrix around a drawing.
class ModelMatrixScope
{
public:
    explicit ModelMatrixScope(CGraphicOps& ops) : m_ops(ops), m_saved(ops.GetModelMatrix()) {}
    ~ModelMatrixScope() { m_ops.SetModelMatrix(m_saved); }
    ModelMatrixScope(ModelMatrixScope const&) = delete;
    ModelMatrixScope& operator=(ModelMatrixScope const&) = delete;

private:
    CGraphicOps& m_ops;
    VS_Matrix m_saved;
};

} // namespace SP_CanvasTransformToolDrawNs

namespace transformdraw = SP_CanvasTransformToolDrawNs;

// --- Bounding box ------------------------------------------------------------------------------------------------

void SP_CanvasTransformTool::CalcBoundingBox()
{
    m_boundingBox.Clear();
    AS_SPCompositionOrder* order = transformdraw::Cells().GetCompositionOrder();
    bool first = true;
    for (AS_DopeSheetLevelObj* level : SelectedLevels()) {
        if (auto* element = dynamic_cast<AS_BaseLevelElement*>(level)) {
            AddToBoundingBox(element, first);
            first = false;
            continue;
        }
        if (!dynamic_cast<AS_PegLevelObj*>(level) || !order)
            continue;
        int const entry = order->GetIdxFromLevelId(level->GetLevelId());
        bool const firstOfLevel = first;
        bool found = false;
        for (int n = 0; entry >= 0; ++n) {
            int const child = order->GetChildIndex(entry, n, false);
            if (child < 0)
                break;
            if (auto* element = dynamic_cast<AS_BaseLevelElement*>(order->GetLevelPtr(static_cast<unsigned>(child)))) {
                AddToBoundingBox(element, firstOfLevel && !found);
                found = true;
            }
        }
        first = false;
    }
}

void SP_CanvasTransformTool::AddToBoundingBox(AS_BaseLevelElement* element, bool first)
{
    int const frame = transformdraw::CurrentFrame();
    GR_Box2d const box = element->GetBBox(frame);
    if (box.IsEmpty() && !first)
        return;
    float depth = 0.0f;
    GR_Box2d const world = VU_Utils::TransformBox(box, LevelToWorld(element, frame), depth, 0.0f);
    if (first)
        m_boxDepth = depth;
    if (!box.IsEmpty())
        m_boundingBox.Add(world);
}

// --- Drawing -----------------------------------------------------------------------------------------------------

bool SP_CanvasTransformTool::ShowsWidgets() const
{
    return !transformdraw::Cells().IsEmptySelection() && !m_boundingBox.IsEmpty() && m_showWidgets &&
           ValidateExistingSelection();
}

bool SP_CanvasTransformTool::IsInsideBox(SP_CanvasToolContext& context, UT_Point const& point) const
{
    if (!context.m_grOps || !ShowsWidgets())
        return false;
    CGraphicOps& ops = *context.m_grOps;
    transformdraw::ModelMatrixScope const restore(ops);
    ops.SetModelMatrix(VS_Matrix());
    GR_Point2d const& min = m_boundingBox.GetMin();
    GR_Point2d const& max = m_boundingBox.GetMax();
    transformdraw::Corners const c = transformdraw::CornersOf(CDRect(min.x, max.y, max.x, min.y));
    // As DrawWidgets places the box.
    VS_Matrix const placement =
        m_transform * VS_Matrix::CreateTranslate(VS_Vector(0.0f, 0.0f, static_cast<float>(m_boxDepth)));
    // The corners in order around the box, as the device shows them.
    std::vector<VS_Vector> corners;
    for (VS_Vector const& corner : {c.leftBottom, c.rightBottom, c.rightTop, c.leftTop}) {
        VS_Vector device;
        ops.WorldToDevice(placement.TransformVector(corner), device);
        corners.push_back(device);
    }
    // Inside a convex outline: the point lies on the same side of every edge.
    int sides = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        VS_Vector const& a = corners[i];
        VS_Vector const& b = corners[(i + 1) % corners.size()];
        double const cross =
            static_cast<double>(b.x - a.x) * (point.y - a.y) - static_cast<double>(b.y - a.y) * (point.x - a.x);
        sides |= cross > 0.0 ? 1 : cross < 0.0 ? 2 : 0;
    }
    return sides != 3;
}

void SP_CanvasTransformTool::Draw(CGraphicOps& ops)
{
    if (ops.CurrentViewType() != VL_View::CameraView)
        return;
    if (ShowsWidgets()) {
        bool const skew = InInteractiveMode() ? m_altAtDown != 0 : PL_Keyboard::Flags(true).IsAlternatePressed();
        DrawWidgets(ops, skew);
    }
    if (m_rubberBand)
        DrawRubberBand(ops);
}

void SP_CanvasTransformTool::DrawWidgets(CGraphicOps& ops, bool skew)
{
    transformdraw::ModelMatrixScope const restore(ops);
    DC_InteractiveTransformCommand::SetDefaultColor(ops.GetVisualBuilder(), ops);
    ops.SetModelMatrix(m_transform * VS_Matrix::CreateTranslate(VS_Vector(0.0f, 0.0f, static_cast<float>(m_boxDepth))));
    GR_Point2d const& min = m_boundingBox.GetMin();
    GR_Point2d const& max = m_boundingBox.GetMax();
    CDRect const rect(min.x, max.y, max.x, min.y);
    VU_Utils::DrawRectangle(ops, ops.GetVisualBuilder(), rect, false, VS_RGBA(), true,
                            ops.ApplyColor(transformdraw::kBlack), 1.0f);
    if (skew) {
        DrawSkewHandles(ops, rect);
    } else {
        DrawRotationHandle(ops, rect);
        DrawScaleHandles(ops, rect);
    }
    ops.SetModelMatrix(VS_Matrix());
    DrawPivotPoint(ops, GetWorldPivot());
}

void SP_CanvasTransformTool::DrawScaleHandles(CGraphicOps& ops, CDRect const& rect)
{
    transformdraw::Corners const c = transformdraw::CornersOf(rect);
    DrawHandle(ops, transformdraw::Middle(c.leftBottom, c.leftTop), kHorizontalScale, 0.0);
    DrawHandle(ops, transformdraw::Middle(c.rightBottom, c.rightTop), kHorizontalScale, 0.0);
    DrawHandle(ops, transformdraw::Middle(c.leftBottom, c.rightBottom), kVerticalScale, 0.0);
    DrawHandle(ops, transformdraw::Middle(c.leftTop, c.rightTop), kVerticalScale, 0.0);
    DrawHandle(ops, c.leftTop, kOtherCornerScale, 0.0);
    DrawHandle(ops, c.leftBottom, kCornerScale, 0.0);
    DrawHandle(ops, c.rightTop, kCornerScale, 0.0);
    DrawHandle(ops, c.rightBottom, kOtherCornerScale, 0.0);
}

void SP_CanvasTransformTool::DrawSkewHandles(CGraphicOps& ops, CDRect const& rect)
{
    transformdraw::Corners const c = transformdraw::CornersOf(rect);
    DrawHandle(ops, transformdraw::Middle(c.leftBottom, c.rightBottom), kHorizontalSkew, 0.0);
    DrawHandle(ops, transformdraw::Middle(c.leftTop, c.rightTop), kHorizontalSkew, 0.0);
    DrawHandle(ops, transformdraw::Middle(c.leftBottom, c.leftTop), kVerticalSkew, 0.0);
    DrawHandle(ops, transformdraw::Middle(c.rightBottom, c.rightTop), kVerticalSkew, 0.0);
}

void SP_CanvasTransformTool::DrawRotationHandle(CGraphicOps& ops, CDRect const& rect)
{
    transformdraw::Corners const c = transformdraw::CornersOf(rect);
    VS_Matrix const model = ops.GetModelMatrix();
    VS_Vector const a = model.TransformVector(transformdraw::Middle(c.rightBottom, c.rightTop));
    VS_Vector const b = model.TransformVector(transformdraw::Middle(c.rightBottom, c.rightTop) + VS_Vector(20, 0, 0));
    VS_Vector direction = b - a;
    double const length =
        std::sqrt(static_cast<double>(direction.x) * direction.x + static_cast<double>(direction.y) * direction.y +
                  static_cast<double>(direction.z) * direction.z);
    if (length <= 0.0)
        return;
    transformdraw::ModelMatrixScope const restore(ops);
    ops.SetModelMatrix(VS_Matrix());
    // The world length of 40 pixels at a, whatever the zoom.
    VS_Vector armVector;
    VU_Utils::ScreenSizeToWorld(ops, a, s_rotationArm, 0.0f, armVector);
    double const arm =
        std::sqrt(static_cast<double>(armVector.x) * armVector.x + static_cast<double>(armVector.y) * armVector.y);
    auto const k = static_cast<float>(arm / length);
    VS_Vector const e(a.x + direction.x * k, a.y + direction.y * k, a.z + direction.z * k);
    VU_Utils::DrawLine(ops, ops.GetVisualBuilder(), a, e, transformdraw::kBlack);
    DC_PickableHandleScope const pickable(ops, transformdraw::IsPicking(ops), kRotation);
    VU_Utils::DrawFixedSizeFilledCircle(ops, e, ops.ApplyColor(transformdraw::kBlack),
                                        ops.ApplyColor(transformdraw::kWhite), s_handleSide);
}

void SP_CanvasTransformTool::DrawHandle(CGraphicOps& ops, VS_Vector const& position, int handle, double)
{
    DC_PickableHandleScope const pickable(ops, transformdraw::IsPicking(ops), handle);
    VU_Utils::DrawFixedSizeFilledSquare(ops, position, static_cast<float>(-m_rotationAngle),
                                        ops.ApplyColor(transformdraw::kBlack), ops.ApplyColor(transformdraw::kWhite),
                                        s_handleSide);
}

void SP_CanvasTransformTool::DrawPivotPoint(CGraphicOps& ops, VS_Vector const& position)
{
    DC_PickableHandleScope const pickable(ops, transformdraw::IsPicking(ops), kPivot);
    SP_Utils::DrawPivotPoint(ops, position, ops.ApplyColor(transformdraw::kPivotColor), transformdraw::kPivotSize,
                             false);
}

void SP_CanvasTransformTool::DrawRubberBand(CGraphicOps& ops)
{
    transformdraw::ModelMatrixScope const restore(ops);
    ops.SetModelMatrix(VS_Matrix());
    VS_Vector origin;
    ops.WorldToDevice(VS_Vector(), origin);
    auto const device = [&](UT_Point const& p) {
        VS_Vector world;
        ops.DeviceToWorld(VS_Vector(static_cast<float>(p.x), static_cast<float>(p.y), origin.z), world);
        return world;
    };
    VS_Vector const from = device(m_downPoint);
    VS_Vector const to = device(m_lastPoint);
    CDRect const rect(from.x, from.y, to.x, to.y);
    VU_Utils::DrawRectangle(ops, ops.GetVisualBuilder(), rect, false, VS_RGBA(), true,
                            ops.ApplyColor(transformdraw::kWhite), 3.0f);
    VU_Utils::DrawRectangle(ops, ops.GetVisualBuilder(), rect, false, VS_RGBA(), true,
                            ops.ApplyColor(transformdraw::kBlack), 1.0f);
}

// --- Rubber band -------------------------------------------------------------------------------------------------

void SP_CanvasTransformTool::RubberBandDrag(SP_CanvasToolContext& context)
{
    if (!m_rubberBandStarted) {
        int const dx = m_lastPoint.x - m_downPoint.x;
        int const dy = m_lastPoint.y - m_downPoint.y;
        if (dx * dx + dy * dy > s_bandThreshold * s_bandThreshold)
            m_rubberBandStarted = 1;
    }
    if (m_rubberBandStarted)
        RedrawNow(context);
}

void SP_CanvasTransformTool::RubberBandRelease(SP_CanvasToolContext& context, UT_Point const& point)
{
    if (m_rubberBandStarted)
        RubberBandSelection(context, m_downPoint, point);
    m_showWidgets = 1;
    m_rubberBandStarted = 0;
    m_rubberBand = 0;
    CalcBoundingBox();
    RedrawNow(context);
}

void SP_CanvasTransformTool::RubberBandSelection(SP_CanvasToolContext& context, UT_Point const& from,
                                                 UT_Point const& to)
{
    AS_CellIteratorObservable& cells = transformdraw::Cells();
    AS_SPCompositionOrder* order = cells.GetCompositionOrder();
    if (!order || !context.m_grOps)
        return;
    CGraphicOps& ops = *context.m_grOps;
    transformdraw::ModelMatrixScope const restore(ops);
    int const frame = transformdraw::CurrentFrame();
    double const left = std::min(from.x, to.x);
    double const right = std::max(from.x, to.x);
    double const top = std::min(from.y, to.y);
    double const bottom = std::max(from.y, to.y);
    bool adding = m_shiftAtDown != 0;
    for (int entry = 0; entry < order->GetSize(); ++entry) {
        auto* element = dynamic_cast<AS_BaseLevelElement*>(order->GetLevelPtr(static_cast<unsigned>(entry)));
        if (!element || !order->IsSceneVisible(entry) || element->IsScenePlanningLocked())
            continue;
        auto* peg = dynamic_cast<AS_PegLevelObj*>(order->GetParent(element));
        AS_COVisIdx const pegIndex(AS_COVisIdx::kAllLevelsGroup,
                                   peg ? order->GetIdxFromLevelId(peg->GetLevelId()) : -1);
        if (!peg || cells.IsLevelSelected(pegIndex))
            continue;
        VS_Matrix const toDevice = LevelToWorld(element, frame) * ops.GetMatrix();
        VS_Matrix fromDevice;
        if (!fromDevice.MatrixInverse(toDevice))
            continue;
        float const depth = toDevice.TransformVector(VS_Vector()).z;
        auto const local = [&](double x, double y) {
            VS_Vector const p =
                fromDevice.TransformVector(VS_Vector(static_cast<float>(x), static_cast<float>(y), depth));
            return GR_Point2d(p.x, p.y);
        };
        GR_BezierPath2d path;
        path.Append(local(left, top), true);
        path.Append(local(right, top), true);
        path.Append(local(right, bottom), true);
        path.Append(local(left, bottom), true);
        path.Append(local(left, top), true);
        if (!element->IsIntersecting(frame, path) || !IsValidForSelection(peg, adding))
            continue;
        bool const wasEmpty = cells.IsEmptySelection();
        m_selectionChanged = 1;
        adding = true;
        if (wasEmpty) {
            cells.SetSelection(pegIndex);
            cells.SetCurrentPos(frame, pegIndex);
            InitPivotPoint(true);
        } else {
            cells.AddToSelection(pegIndex);
        }
    }
    if (m_selectionChanged) {
        CalcBoundingBox();
        NotifyForNewSelection();
    }
}

// --- Cursors -----------------------------------------------------------------------------------------------------

int SP_CanvasTransformTool::GetCursorForHandle(int handle)
{
    switch (handle) {
    case kRotation:
        return 5;
    case kVerticalScale:
    case kVerticalSkew:
        return 57;
    case kHorizontalScale:
    case kHorizontalSkew:
        return 51;
    case kCornerScale:
        return 54;
    case kOtherCornerScale:
        return 60;
    default:
        return s_dragCursor;
    }
}

int SP_CanvasTransformTool::GetInteractiveCursor(SP_CanvasToolContext&, UT_Point const&)
{
    if (!InInteractiveMode())
        return s_arrowCursor;
    return m_selectedHandle == kBody ? s_dragCursor : GetCursorForHandle(m_selectedHandle);
}

int SP_CanvasTransformTool::GetCursor(SP_CanvasToolContext& context, SP_PickableObject* picked)
{
    if (context.m_viewType != VL_View::CameraView || !picked)
        return s_arrowCursor;
    if (auto* handle = dynamic_cast<SP_PickableHandle*>(picked))
        return GetCursorForHandle(handle->GetHandle());
    AS_DopeSheetLevelObj* level = nullptr;
    if (auto* object = dynamic_cast<SP_PickableLevelObj*>(picked))
        level = object->GetLevelObj();
    else if (auto* frame = dynamic_cast<SP_PickableFramePointObj*>(picked))
        level = frame->GetPeg();
    else if (auto* point = dynamic_cast<SP_PickableSplinePointObj*>(picked))
        level = point->GetPeg();
    AS_SPCompositionOrder* order = transformdraw::Cells().GetCompositionOrder();
    if (!level || !order)
        return s_arrowCursor;
    AS_COVisIdx const index(AS_COVisIdx::kAllLevelsGroup, order->GetIdxFromLevelId(level->GetLevelId()));
    bool const shift = PL_Keyboard::Flags(true).IsShiftPressed();
    bool const valid = IsValidForSelection(level, shift);
    if (transformdraw::Cells().IsLevelSelected(index))
        return !valid || m_rubberBand ? s_arrowCursor : picked->GetHoverCursor(this);
    if (!transformdraw::Cells().HasSelectedParent(index) || m_rubberBand)
        return valid ? s_selectCursor : s_arrowCursor;
    return picked->GetHoverCursor(this);
}

int SP_CanvasTransformTool::GetPegHoverCursor(AS_PegLevelObj*, bool)
{
    return s_dragCursor;
}

int SP_CanvasTransformTool::GetDrawingHoverCursor(AS_BaseLevelElement*)
{
    return s_dragCursor;
}

int SP_CanvasTransformTool::GetLinkHoverCursor()
{
    return s_dragCursor;
}

int SP_CanvasTransformTool::GetFramePointHoverCursor(AS_PegLevelObj*, int)
{
    return s_dragCursor;
}

int SP_CanvasTransformTool::GetSplinePointHoverCursor(AS_PegLevelObj*, int)
{
    return s_dragCursor;
}
