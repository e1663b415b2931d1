#include "app/sceneplanning/SP_CanvasScaleTool.h"

#include "app/sceneplanning/SP_PegFunctionKeys.h"
#include "app/sceneplanning/SP_ScenePlanningToolManager.h"
#include "document/commands/DC_CameraElementCommand.h"
#include "document/commands/DC_ExecutedEdits.h"
#include "document/commands/DC_InteractiveScaleCommand.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/SP_Utils.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/CDRect.h"
#include "graphics/vector/GR_Box2d.h"
#include "render/editor/CCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace SP_CanvasScaleToolNs {

using Tool = SP_CanvasScaleTool;

int CurrentFrame()
{
    return AS_GlobalCellIteratorObservable.GetCurrentFrame();
}

AS_CommonPegLevel::Attributes* PegFunctions(AS_PegLevelObj* peg)
{
    AS_CommonPegLevel* common = peg ? peg->GetPegCommon() : nullptr;
    return common ? &common->GetAttributes() : nullptr;
}

bool PivotAppliesToScaling(AS_PegLevelObj* peg)
{
    AS_CommonPegLevel::Attributes* functions = PegFunctions(peg);
    return functions && functions->pivotAppliesToScaling;
}

// An element that keeps its proportions, or a peg that scales proportionally.
bool IsProportional(AS_DopeSheetLevelObj* level)
{
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(level))
        return element->IsProportionalScaling();
    AS_CommonPegLevel::Attributes* functions = PegFunctions(dynamic_cast<AS_PegLevelObj*>(level));
    return functions && functions->proportionalScaling;
}

// The scaling pivot in the level's space: an element's own, a peg's at the frame when it applies to scaling.
VS_Vector ScalingPivot(AS_DopeSheetLevelObj* level, int frame)
{
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(level)) {
        C3DPoint const& pivot = element->GetScalePivot();
        return VS_Vector(pivot.GetX(), pivot.GetY(), 0.0f);
    }
    auto* peg = dynamic_cast<AS_PegLevelObj*>(level);
    if (!PivotAppliesToScaling(peg))
        return VS_Vector();
    C3DPoint const pivot = peg->GetPegPivotPointValueAt(frame, false);
    return VS_Vector(pivot.GetX(), pivot.GetY(), pivot.GetZ());
}

// Horizontal then vertical scale of the level now.
void CurrentScale(AS_DopeSheetLevelObj* level, int frame, double& horizontal, double& vertical)
{
    horizontal = vertical = 1.0;
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(level)) {
        horizontal = element->GetScaleEW();
        vertical = element->GetScaleNS();
    } else if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level)) {
        horizontal = peg->GetPegScaleEWValueAt(frame);
        vertical = peg->GetPegScaleNSValueAt(frame);
    }
}

Tool::Box ExtendedBox(AS_DopeSheetLevelObj* level, int frame)
{
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(level))
        return Tool::SetExtendedBBox(*element, frame);
    if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level))
        return Tool::SetExtendedBBox(*peg, frame);
    return Tool::Box();
}

// The direction from a to b on screen, in degrees, y up: -atan(dy / dx) of the device points, 90 when upright.
double ScreenAngle(CGraphicOps& ops, VS_Matrix const& toWorld, VS_Vector const& a, VS_Vector const& b)
{
    VS_Vector da;
    VS_Vector db;
    ops.WorldToDevice(toWorld.TransformVector(a), da);
    ops.WorldToDevice(toWorld.TransformVector(b), db);
    double const dx = static_cast<double>(db.x) - da.x;
    double const dy = static_cast<double>(db.y) - da.y;
    if (dx == 0.0)
        return 90.0;
    return -std::atan(dy / dx) * 180.0 / 3.1416;
}

// Keeps a factor away from zero, on its side (zero counts as negative).
double AwayFromZero(double factor)
{
    if (std::abs(factor) >= Tool::s_smallestScale)
        return factor;
    return factor > 0.0 ? Tool::s_smallestScale : -Tool::s_smallestScale;
}

bool IsPicking(CGraphicOps const& ops)
{
    return ops.GetPickingMode() == CGraphicOps::ScenePicking;
}

double SignOf(double value)
{
    return value < 0.0 ? -1.0 : 1.0;
}

// The pointer's distance from the pivot over the box's extent on that side; 0 for an empty extent.
double Ratio(double distance, double extent)
{
    return extent == 0.0 ? 0.0 : distance / extent;
}

// A small white square with a black outline at the point, pickable as the numbered handle.
void DrawHandle(CGraphicOps& ops, VS_Matrix const& toWorld, VS_Matrix const& fromWorld, int handle, VS_Vector const& at,
                double screenAngle)
{
    DC_PickableHandleScope const pickable(ops, IsPicking(ops), handle, screenAngle);
    CDRect square;
    VU_Utils::SetBBoxFromPoint(toWorld, fromWorld, ops, at, square, 4.0f);
    VU_Utils::DrawRectangle(ops, ops.GetVisualBuilder(), square, true, ops.ApplyColor(0x00FFFFFFu), true,
                            ops.ApplyColor(0u), 1.0f);
}

UT_String SceneLabel(char const* key)
{
    return UT_LoadString(UT_String(key), "SceneCmd_Strings");
}

} // namespace SP_CanvasScaleToolNs

namespace scaletool = SP_CanvasScaleToolNs;

SP_CanvasScaleTool::SP_CanvasScaleTool() = default;

SP_CanvasScaleTool::~SP_CanvasScaleTool() = default;

// --- Geometry ----------------------------------------------------------------------------------------------------

int SP_CanvasScaleTool::GetCursorFromAngle(double degrees)
{
    // Each band [from, to) of 15 degrees has its resize cursor; the upright one takes both ends.
    struct Band
    {
        double from;
        double to;
        int cursor;
    };
    static constexpr Band bands[] = {{-7.5, 7.5, 51},    {7.5, 22.5, 52},    {22.5, 37.5, 53},  {37.5, 52.5, 54},
                                     {52.5, 67.5, 55},   {67.5, 82.5, 56},   {-22.5, -7.5, 58}, {-37.5, -22.5, 59},
                                     {-52.5, -37.5, 60}, {-67.5, -52.5, 61}, {-82.5, -67.5, 62}};
    if (degrees >= 82.5 || degrees < -82.5)
        return 57;
    for (Band const& band : bands)
        if (degrees >= band.from && degrees < band.to)
            return band.cursor;
    return s_arrowCursor;
}

SP_CanvasScaleTool::Handles SP_CanvasScaleTool::SetHdlElementCoordinate(Box const& box, VS_Vector const& pivot)
{
    double const x = std::abs(pivot.x - box.right) >= std::abs(pivot.x - box.left) ? box.right : box.left;
    double const y = std::abs(pivot.y - box.top) >= std::abs(pivot.y - box.bottom) ? box.top : box.bottom;
    auto const f = [](double v) { return static_cast<float>(v); };
    Handles handles;
    handles.both = VS_Vector(f(x), f(y), pivot.z);
    handles.vertical = VS_Vector(f((box.left + box.right) / 2.0), f(y), pivot.z);
    handles.horizontal = VS_Vector(f(x), f((box.top + box.bottom) / 2.0), pivot.z);
    return handles;
}

SP_CanvasScaleTool::Box SP_CanvasScaleTool::SetExtendedBBox(AS_BaseLevelElement& element, int frame)
{
    Box box;
    GR_Box2d const bounds = element.GetBBox(frame);
    if (!bounds.IsEmpty()) {
        box.left = bounds.GetMin().x;
        box.bottom = bounds.GetMin().y;
        box.right = bounds.GetMax().x;
        box.top = bounds.GetMax().y;
    }
    if (box.right - box.left < s_minimumBoxSide)
        box.right = box.left + s_minimumBoxSide;
    if (box.top - box.bottom < s_minimumBoxSide)
        box.top = box.bottom + s_minimumBoxSide;
    return box;
}

SP_CanvasScaleTool::Box SP_CanvasScaleTool::SetExtendedBBox(AS_PegLevelObj& peg, int frame)
{
    VS_Vector const corner = scaletool::ScalingPivot(&peg, frame);
    return Box{corner.x, corner.x + s_minimumBoxSide, corner.y, corner.y + s_minimumBoxSide};
}

bool SP_CanvasScaleTool::CanBeScaled(AS_DopeSheetLevelObj* level)
{
    bool linkedChild = false;
    return !SP_Utils::HasPivotLinkedParent(level, linkedChild);
}

void SP_CanvasScaleTool::SetScaleFactor(double& vertical, double& horizontal, VS_Vector const& pointer,
                                        bool shift) const
{
    int const frame = scaletool::CurrentFrame();
    ScaleInput input;
    input.pointer = pointer;
    input.pivot = scaletool::ScalingPivot(m_level, frame);
    input.box = scaletool::ExtendedBox(m_level, frame);
    scaletool::CurrentScale(m_level, frame, input.horizontal, input.vertical);
    input.startHorizontal = m_startScale[0];
    input.startVertical = m_startScale[1];
    input.handle = m_selectedHandle;
    input.proportional = scaletool::IsProportional(m_level);
    input.shift = shift;
    ComputeScaleFactor(input, vertical, horizontal);
}

void SP_CanvasScaleTool::ComputeScaleFactor(ScaleInput const& in, double& vertical, double& horizontal)
{
    VS_Vector const& c = in.pivot;
    Handles const far = SetHdlElementCoordinate(in.box, c);
    double const b = scaletool::Ratio((in.pointer.x - c.x) * in.horizontal, static_cast<double>(far.both.x) - c.x);
    double const v = scaletool::Ratio((in.pointer.y - c.y) * in.vertical, static_cast<double>(far.both.y) - c.y);
    bool const together = in.proportional || in.shift;
    int const mode = together ? s_bothHandle : in.handle;
    horizontal = in.startHorizontal;
    vertical = in.startVertical;
    if (mode == s_verticalHandle) {
        vertical = v;
    } else if (mode == s_horizontalHandle) {
        horizontal = b;
    } else if (mode == s_bothHandle) {
        horizontal = b;
        vertical = v;
        if (together) {
            // Shift keeps the ratio of the scales at the press; a start scale of zero counts as the smallest.
            bool const keepRatio = in.shift && !in.proportional;
            double const e = keepRatio ? std::max(std::abs(in.startHorizontal), s_smallestScale) : 1.0;
            double const g = keepRatio ? std::max(std::abs(in.startVertical), s_smallestScale) : 1.0;
            if (std::abs(b) * g > std::abs(v) * e)
                vertical = std::abs(b) * scaletool::SignOf(v) * g / e;
            else
                horizontal = std::abs(v) * scaletool::SignOf(b) * e / g;
        }
    }
    horizontal = scaletool::AwayFromZero(horizontal);
    vertical = scaletool::AwayFromZero(vertical);
}

VS_Matrix SP_CanvasScaleTool::LevelMatrix(int frame) const
{
    VS_Matrix own;
    if (m_level)
        m_level->GetMatrix(own, frame);
    return own;
}

VS_Matrix const& SP_CanvasScaleTool::CachedParentMatrix()
{
    if (m_command) {
        if (!m_command->IsMatrixValid())
            m_command->InitializeMatrix();
        return m_command->GetParentMatrix();
    }
    return m_parentMatrix;
}

VS_Vector SP_CanvasScaleTool::DeviceToModelCoordinate(CGraphicOps& ops, bool forPivot, UT_Point const& point)
{
    int const frame = scaletool::CurrentFrame();
    VS_Matrix own;
    if (auto* peg = dynamic_cast<AS_PegLevelObj*>(m_level); peg && forPivot)
        peg->GetTranslationMatrix(own, frame);
    else if (dynamic_cast<AS_BaseLevelElement*>(m_level) || dynamic_cast<AS_PegLevelObj*>(m_level))
        own = LevelMatrix(frame);
    VS_Matrix const toWorld = own * CachedParentMatrix();
    VS_Vector origin;
    ops.WorldToDevice(toWorld.TransformVector(VS_Vector()), origin);
    VS_Vector world;
    ops.DeviceToWorld(VS_Vector(static_cast<float>(point.x), static_cast<float>(point.y), origin.z), world);
    VS_Matrix fromWorld;
    if (!fromWorld.MatrixInverse(toWorld))
        return world;
    return fromWorld.TransformVector(world);
}

// --- Drawing and cursors -----------------------------------------------------------------------------------------

void SP_CanvasScaleTool::Draw(CGraphicOps& ops)
{
    if (ops.CurrentViewType() != VL_View::CameraView || !ops.GetVisualBuilder())
        return;
    AS_DopeSheetLevelObj* level = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    int const frame = scaletool::CurrentFrame();
    bool const scalable = dynamic_cast<AS_BaseLevelElement*>(level) || dynamic_cast<AS_PegLevelObj*>(level);
    if (!scalable || !CanBeScaled(level) || frame < level->FirstFrame() || frame > level->LastFrame())
        return;
    m_level = level;
    if (m_command)
        m_parentMatrix = CachedParentMatrix();
    else
        SP_Utils::GetParentMatrix(m_parentMatrix, frame, level);
    DrawScaleFurnitures(ops);
}

void SP_CanvasScaleTool::DrawScaleFurnitures(CGraphicOps& ops)
{
    int const frame = scaletool::CurrentFrame();
    VS_Matrix const toWorld = LevelMatrix(frame) * m_parentMatrix;
    VS_Matrix fromWorld;
    if (!fromWorld.MatrixInverse(toWorld))
        return;
    VS_Vector const pivot = scaletool::ScalingPivot(m_level, frame);
    bool const pivotActive = dynamic_cast<AS_BaseLevelElement*>(m_level) ||
                             scaletool::PivotAppliesToScaling(dynamic_cast<AS_PegLevelObj*>(m_level));
    Box const box = scaletool::ExtendedBox(m_level, frame);
    Handles const handles = SetHdlElementCoordinate(box, pivot);
    VS_Canvas* builder = ops.GetVisualBuilder();
    VS_Matrix const saved = ops.GetModelMatrix();

    ops.SetModelMatrix(toWorld);
    VU_Utils::DrawRectangle(ops, builder, CDRect(box.left, box.top, box.right, box.bottom), false, VS_RGBA(), true,
                            ops.ApplyColor(0u), 1.0f);
    scaletool::DrawHandle(ops, toWorld, fromWorld, s_bothHandle, handles.both,
                          scaletool::ScreenAngle(ops, toWorld, pivot, handles.both));
    if (!scaletool::IsProportional(m_level)) {
        VS_Vector const up(0.0f, 1.0f, 0.0f);
        VS_Vector const across(1.0f, 0.0f, 0.0f);
        scaletool::DrawHandle(ops, toWorld, fromWorld, s_verticalHandle, handles.vertical,
                              scaletool::ScreenAngle(ops, toWorld, handles.vertical, handles.vertical + up));
        scaletool::DrawHandle(ops, toWorld, fromWorld, s_horizontalHandle, handles.horizontal,
                              scaletool::ScreenAngle(ops, toWorld, handles.horizontal, handles.horizontal + across));
    }

    // An inactive pivot is shown but cannot be picked.
    ops.SetModelMatrix(VS_Matrix());
    if (pivotActive || !scaletool::IsPicking(ops)) {
        std::optional<DC_PickableHandleScope> pickable;
        if (pivotActive)
            pickable.emplace(ops, scaletool::IsPicking(ops), s_pivotHandle);
        std::uint32_t const color = pivotActive ? 0x00009600u : 0x00C0C0C0u;
        SP_Utils::DrawPivotPoint(ops, toWorld.TransformVector(pivot), ops.ApplyColor(color), 5.0, false);
    }
    ops.SetModelMatrix(saved);
}

void SP_CanvasScaleTool::SetScaleMode(CGraphicOps& ops)
{
    if (m_selectedHandle == s_pivotHandle) {
        m_cursor = s_dragCursor;
        return;
    }
    bool const both = PL_Keyboard::Flags(true).IsShiftPressed() || scaletool::IsProportional(m_level) ||
                      m_selectedHandle == s_bothHandle;
    int const mode = both ? s_bothHandle : m_selectedHandle;
    int const frame = scaletool::CurrentFrame();
    VS_Matrix const toWorld = LevelMatrix(frame) * CachedParentMatrix();
    Box const box = scaletool::ExtendedBox(m_level, frame);
    VS_Vector const pivot = scaletool::ScalingPivot(m_level, frame);
    auto const f = [](double v) { return static_cast<float>(v); };
    double angle = 0.0;
    if (mode == s_bothHandle)
        angle = scaletool::ScreenAngle(ops, toWorld, pivot, SetHdlElementCoordinate(box, pivot).both);
    else if (mode == s_horizontalHandle)
        angle = scaletool::ScreenAngle(ops, toWorld, VS_Vector(f(box.left), f(box.top), 0.0f),
                                       VS_Vector(f(box.right), f(box.top), 0.0f));
    else
        angle = scaletool::ScreenAngle(ops, toWorld, VS_Vector(f(box.left), f(box.bottom), 0.0f),
                                       VS_Vector(f(box.left), f(box.top), 0.0f));
    if (m_command)
        m_command->SetSelectedHandle(mode);
    m_cursor = GetCursorFromAngle(angle);
}

int SP_CanvasScaleTool::GetInteractiveCursor(SP_CanvasToolContext&, UT_Point const&)
{
    return m_cursor;
}

int SP_CanvasScaleTool::GetCursor(SP_CanvasToolContext&, SP_PickableObject* picked)
{
    auto* handle = dynamic_cast<SP_PickableHandle*>(picked);
    if (!handle)
        return s_arrowCursor;
    switch (handle->GetHandle()) {
    case s_verticalHandle:
    case s_horizontalHandle:
    case s_bothHandle:
        return GetCursorFromAngle(handle->GetScreenAngle());
    case s_pivotHandle:
        return s_dragCursor;
    default:
        return s_arrowCursor;
    }
}

// --- Mouse -------------------------------------------------------------------------------------------------------

void SP_CanvasScaleTool::CreateScaleCommand()
{
    m_level = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(m_level))
        m_command = std::make_unique<DC_InteractiveScaleElementCommand>(GetSettingsMgr(), element);
    else if (auto* peg = dynamic_cast<AS_PegLevelObj*>(m_level))
        m_command = std::make_unique<DC_InteractiveScalePegCommand>(GetSettingsMgr(), peg);
    else
        m_command = std::make_unique<DC_InteractiveScaleCommand>(GetSettingsMgr());
}

void SP_CanvasScaleTool::DeleteCommand()
{
    m_command.reset();
    m_savedPivotPath.reset();
}

bool SP_CanvasScaleTool::InInteractiveMode()
{
    return m_command && m_command->IsActive();
}

void SP_CanvasScaleTool::SetSelectedHandle(int handle)
{
    m_selectedHandle = handle;
    if (m_command)
        m_command->SetSelectedHandle(handle);
}

void SP_CanvasScaleTool::OnLButtonDown(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point,
                                       float)
{
    CreateScaleCommand();
    SetSelectedHandle(-1);
    if (context.m_viewType == VL_View::CameraView && context.m_toolManager)
        context.m_toolManager->PerformPicking(context, this, point, true);
    AS_DopeSheetLevelObj* current = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    auto* peg = dynamic_cast<AS_PegLevelObj*>(m_level);
    bool const inertPivot = peg && m_selectedHandle == s_pivotHandle && !scaletool::PivotAppliesToScaling(peg);
    if (m_command->GetLevelObj() != current || inertPivot) {
        DeleteCommand();
        RedrawNow(context);
        return;
    }
    if (m_selectedHandle != -1) {
        m_command->Initialize(context.m_animationSet, m_level);
        int const frame = scaletool::CurrentFrame();
        scaletool::CurrentScale(m_level, frame, m_startScale[0], m_startScale[1]);
        if (auto* element = dynamic_cast<AS_BaseLevelElement*>(m_level)) {
            C3DPoint const& pivot = element->GetScalePivot();
            m_startPivot = VS_Vector(pivot.GetX(), pivot.GetY(), pivot.GetZ());
        } else if (AS_CommonPegLevel::Attributes* functions = scaletool::PegFunctions(peg)) {
            C3DFunction* path = functions->pivotPath.Get();
            m_savedPivotPath = path ? path->Duplicate(true) : nullptr;
        }
        if (context.m_grOps && context.m_canvas) {
            context.m_grOps->SetVisualCanvas(context.m_canvas->GetVisualCanvas());
            SetScaleMode(*context.m_grOps);
        }
    }
    m_lastPoint = point;
    m_lastFlags = flags;
}

void SP_CanvasScaleTool::OnMouseMove(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const* points,
                                     float const*, unsigned count)
{
    if (count == 0)
        return;
    UT_Point const& point = points[count - 1];
    m_lastPoint = point;
    m_lastFlags = flags;
    if (!InInteractiveMode() || !context.m_grOps)
        return;
    if (m_selectedHandle != s_pivotHandle)
        DragScale(context, point, flags.IsShiftPressed());
    else if (auto* element = dynamic_cast<AS_BaseLevelElement*>(m_level))
        DragElementPivot(context, *element, point);
    else if (auto* peg = dynamic_cast<AS_PegLevelObj*>(m_level))
        DragPegPivot(context, *peg, point);
}

void SP_CanvasScaleTool::DragScale(SP_CanvasToolContext& context, UT_Point const& point, bool shift)
{
    double vertical = 1.0;
    double horizontal = 1.0;
    SetScaleFactor(vertical, horizontal, DeviceToModelCoordinate(*context.m_grOps, false, point), shift);
    m_command->Scale(vertical, horizontal, scaletool::CurrentFrame());
    RedrawNow(context);
    // Shift pressed or released during the drag switches between free and proportional scaling.
    SetScaleMode(*context.m_grOps);
}

void SP_CanvasScaleTool::DragElementPivot(SP_CanvasToolContext& context, AS_BaseLevelElement& element,
                                          UT_Point const& point)
{
    element.SetScalePivot(C3DPoint(m_startPivot.x, m_startPivot.y, m_startPivot.z));
    VS_Vector const p = DeviceToModelCoordinate(*context.m_grOps, true, point);
    double const x = m_startPivot.x + (p.x - m_startPivot.x) * element.GetScaleEW();
    double const y = m_startPivot.y + (p.y - m_startPivot.y) * element.GetScaleNS();
    m_command->MovePivot(VS_Vector(static_cast<float>(x), static_cast<float>(y), p.z), 0);
    RedrawNow(context);
}

void SP_CanvasScaleTool::DragPegPivot(SP_CanvasToolContext& context, AS_PegLevelObj& peg, UT_Point const& point)
{
    AS_CommonPegLevel::Attributes* functions = scaletool::PegFunctions(&peg);
    if (!functions || !functions->pivotPath.Get() || !m_savedPivotPath)
        return;
    int const frame = scaletool::CurrentFrame();
    // The pointer is read in the peg's space as it was at the press.
    std::unique_ptr<C3DFunction> now = functions->pivotPath.Get()->Duplicate(true);
    DC_Interactive::ResetFrom(functions->pivotPath, m_savedPivotPath.get());
    VS_Vector const p = DeviceToModelCoordinate(*context.m_grOps, true, point);
    C3DPoint const start = peg.GetPegPivotPointValueAt(frame, false);
    m_startPivot = VS_Vector(start.GetX(), start.GetY(), start.GetZ());
    DC_Interactive::ResetFrom(functions->pivotPath, now.get());
    m_command->MovePivot(p, frame);
    RedrawNow(context);
}

void SP_CanvasScaleTool::OnLButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point)
{
    m_lastPoint = point;
    m_lastFlags = flags;
    if (!InInteractiveMode())
        return;
    // The manipulator goes even when recording fails, so that no half-finished drag stays interactive.
    std::unique_ptr<DC_InteractiveScaleCommand> command = std::move(m_command);
    DeleteCommand();
    m_cursor = s_arrowCursor;
    m_selectedHandle = -1;
    command->Finalize(context);
}

void SP_CanvasScaleTool::OnLButtonDblClk(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const&) {}

void SP_CanvasScaleTool::OnRButtonUp(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const&) {}

void SP_CanvasScaleTool::ResetTool(SP_CanvasToolContext& context)
{
    OnLButtonUp(context, m_lastFlags, m_lastPoint);
}

void SP_CanvasScaleTool::SetSelectedPeg(AS_PegLevelObj*) {}

void SP_CanvasScaleTool::SetSelectedBaseLevelElement(AS_BaseLevelElement*) {}

void SP_CanvasScaleTool::SetEmptySelection() {}

// --- Arrow keys --------------------------------------------------------------------------------------------------

bool SP_CanvasScaleTool::OnKeyDown(SP_CanvasToolContext& context, PL_Keyboard::Key key, bool)
{
    if (!key.upArrowKey() && !key.downArrowKey() && !key.leftArrowKey() && !key.rightArrowKey())
        return false;
    switch (AS_GlobalCellIteratorObservable.GetSelectionType()) {
    case AS_CellIterator::kDrawingSelection:
        return ScaleElement(context, key);
    case AS_CellIterator::kPegSelection:
        return ScalePeg(context, key);
    default:
        return false;
    }
}

bool SP_CanvasScaleTool::ScaleElement(SP_CanvasToolContext& context, PL_Keyboard::Key key)
{
    AS_BaseLevelElement* element = AS_GlobalCellIteratorObservable.GetCurrentBaseLevelElementPtr();
    CDopeSheetObj* scene = context.m_animationSet ? context.m_animationSet->GetCurrentDopeSheet() : nullptr;
    if (!element || !scene || !context.m_undoRedoManager)
        return false;
    bool const grow = key.upArrowKey() || key.rightArrowKey();
    double const step = grow ? s_keyStep : 1.0 / s_keyStep;
    UT_String const label = scaletool::SceneLabel("IDS_SC_SCALE_DRAWING");
    if (element->IsProportionalScaling() || PL_Keyboard::Flags(true).IsShiftPressed()) {
        // The vertical scale drives both.
        double const value = element->GetScaleNS() * step;
        DC_UpdateElementProportionalScaling command(context.m_animationSet, element->GetLevelId(), value, value,
                                                    scene->GetId());
        context.m_undoRedoManager->ExecuteCommand(&command, label);
        return true;
    }
    using Command = DC_UpdateElementCommand;
    bool const vertical = key.upArrowKey() || key.downArrowKey();
    Command::stElementData_t data;
    data.value = (vertical ? element->GetScaleNS() : element->GetScaleEW()) * step;
    Command command(context.m_animationSet, element->GetLevelId(),
                    vertical ? Command::eVerticalScale : Command::eHorizontalScale, data, scene->GetId());
    context.m_undoRedoManager->ExecuteCommand(&command, label);
    return true;
}

bool SP_CanvasScaleTool::ScalePeg(SP_CanvasToolContext& context, PL_Keyboard::Key key)
{
    AS_PegLevelObj* peg = AS_GlobalCellIteratorObservable.GetCurrentPegLevelPtr();
    AS_CommonPegLevel::Attributes* functions = scaletool::PegFunctions(peg);
    if (!functions || !functions->scaleNS.Get() || !functions->scaleEW.Get() || !context.m_undoRedoManager)
        return false;
    int const frame = scaletool::CurrentFrame();
    // Outside its frames a peg has no key to set.
    if (frame < peg->FirstFrame() || frame > peg->LastFrame())
        return false;
    double sx = peg->GetPegScaleEWValueAt(frame);
    double sy = peg->GetPegScaleNSValueAt(frame);
    bool const together = PL_Keyboard::Flags(true).IsShiftPressed() || functions->proportionalScaling;
    if (key.upArrowKey() || key.downArrowKey()) {
        sy = key.upArrowKey() ? sy * s_keyStep : sy / s_keyStep;
        if (together)
            sx = sy;
    } else {
        sx = key.rightArrowKey() ? sx * s_keyStep : sx / s_keyStep;
        if (together)
            sy = sx;
    }
    // Keys belong to the peg's own frames, which count from its first frame.
    int const f = SP_PegFunctionKeys::FunctionFrame(*peg, frame);
    bool const last = SP_PegFunctionKeys::IsLastFrame(*peg, frame);
    DC_ExecutedEdits edits(*context.m_undoRedoManager, scaletool::SceneLabel("IDS_SC_SCALE_PEG"));
    SP_PegFunctionKeys::Apply(edits, context.m_animationSet, *peg, DC_UpdatePegCommand::eScaleNS,
                              SP_PegFunctionKeys::CopyKeyedAt(*functions->scaleNS.Get(), f, sy), last);
    SP_PegFunctionKeys::Apply(edits, context.m_animationSet, *peg, DC_UpdatePegCommand::eScaleEW,
                              SP_PegFunctionKeys::CopyKeyedAt(*functions->scaleEW.Get(), f, sx), last);
    return true;
}
