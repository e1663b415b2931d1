/*
 * Puts the drawing sheet on its canvas, translates between scroll bar positions and the view's
 * pan, and shows the pointer's world coordinates in the status bar. The constructor makes the
 * grid, onion skin and light table controls; OnInitialUpdate then binds them to the canvas and,
 * the first time only, stacks the objects the canvas draws; OnDisconnect unbinds the controls
 * again. Zoom, pan and rotation are not kept here: the geometry methods read them from the
 * environment's view parameters at each call and fall back to fixed values when there are none.
 * Input and navigation go to the base class first, and the status bar is refreshed afterwards from
 * the last pointer position.
 */
#include "app/views/CDrawingView.h"

#include "app/toolbase/DT_DrawingToolManagerInterface.h"
#include "app/toolbase/DT_ToolHost.h"
#include "app/views/CAutoLightTableControl.h"
#include "app/views/CCanvasObjAdapter.h"
#include "app/views/CCanvasViewEnvironment.h"
#include "app/views/CGridControl.h"
#include "app/views/COnionSkinControl.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"
#include "render/editor/CCanvas.h"
#include "render/qpainter/VS_CanvasCG.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/definitions/RM_LoadDefinitions.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

namespace {

constexpr double kStatusBarResolution = 1024.0;
// The scroll bars' line step at zoom 1; GetHorizontalUnitIncrement divides it by the zoom.
constexpr double kScrollLineWorldSteps = 200.0;

// The status bar shows whole units; the position is first snapped to a fine grid, so that a coordinate a rounding
// error short of a whole unit still shows that unit.
int StatusBarCoordinate(double value)
{
    // Rounds to the nearest 1/1024 and then cuts off the fraction: 2.9998 becomes 3072/1024 and
    // shows 3, where a plain cast would show 2. The cast cuts toward zero, so -2.5 shows -2.
    return static_cast<int>(std::floor(value * kStatusBarResolution + 0.5) / kStatusBarResolution);
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

CDrawingView::CDrawingView(CAnimationSetObj* animationSet, char const* name)
    : QDT_BaseDrawingView(animationSet, true, name)
{
    CGraphicOps& ops = GetGrOps();
    ops.SetRenderMode(true);
    ops.SetSceneDrawing(1);
    // These three must exist before an editor window attaches the view, because OnInitialUpdate
    // and OnDisconnect use the controls without a null check.
    InitGridControl();
    InitOnionSkinControl();
    InitAutoLightTableControl();
    LoadPopupMenus();
}

CDrawingView::~CDrawingView()
{
    delete m_drawingPopupMenu.data();
}

// Keeps the menu named "drawing" from the definition file and deletes the others, since the map
// holds plain pointers and nothing else here would free them. Without accelerators, or after a
// load failure, the view has no menu and contextMenuEvent shows nothing.
void CDrawingView::LoadPopupMenus()
{
    DT_ToolHost& host = DT_ToolHost::Get();
    UI_Accelerators const* accelerators = host.GetAccelerators();
    if (!accelerators)
        return;
    std::map<UT_String, tMenuBarElem> menus;
    try {
        RM_LoadMenus(UT_String("canvas_popup_menus.xml"), *accelerators, host.GetMainWindow(), &menus);
    } catch (std::exception const& error) {
        // The view works without its menu; the menus built before the fault go with it.
        qWarning("The drawing view's pop-up menu could not be loaded: %s", error.what());
        // The map is declared outside the try block so that the menus already entered when the
        // load failed can still be reached and deleted here.
        for (auto const& [name, element] : menus)
            delete element.menu;
        return;
    }
    for (auto const& [name, element] : menus) {
        if (name == UT_String("drawing"))
            m_drawingPopupMenu = element.menu;
        else
            delete element.menu;
    }
}

// Asks the environment at each call, because its answer may change. Null without an environment,
// and also before the document has made the tool manager, so callers must check.
DT_DrawingToolManagerInterface* CDrawingView::GetDrawingTools() const
{
    CCanvasViewEnvironment* environment = GetEnvironment();
    return environment ? environment->GetDrawingToolManager() : nullptr;
}

DT_ToolManager* CDrawingView::GetToolManager()
{
    return GetDrawingTools();
}

// ---- Attachment ------------------------------------------------------------------------------------------------

void CDrawingView::OnInitialUpdate()
{
    // The base class attaches first, then the controls receive the canvas they work on.
    // SetupVisualCanvas comes before the back-end canvas is queried below.
    QDT_BaseDrawingView::OnInitialUpdate();
    CCanvas* canvas = GetCanvas();
    GetAutoLightTableControl()->SetCanvas(canvas);
    GetOnionSkinControl()->SetCanvas(canvas);
    GetGridControl()->SetCanvas(canvas);
    m_staticLightTableControl.SetCanvas(canvas);
    SetupVisualCanvas();
    // An edit changes a small part of a drawing: the view's frames are kept and drawn again only where they changed.
    if (auto* painter = dynamic_cast<VS_CanvasCG*>(GetVisualCanvas()))
        painter->SetKeepsFrames(true);
    // A view can be attached to a window more than once, but its canvas objects stay on the canvas
    // after OnDisconnect; without this flag each new attachment would add them all again. The flag
    // is set only after AttachCanvasObj returns, so an attachment that threw for lack of drawing
    // tools is tried again next time.
    if (!m_canvasObjAttached) {
        AttachCanvasObj();
        m_canvasObjAttached = true;
    }
}

void CDrawingView::OnDisconnect()
{
    // Unbinds in the reverse order of OnInitialUpdate, and before the base class detaches. The
    // canvas objects are not removed, so m_canvasObjAttached stays set.
    m_staticLightTableControl.SetCanvas(nullptr);
    GetGridControl()->SetCanvas(nullptr);
    GetOnionSkinControl()->SetCanvas(nullptr);
    GetAutoLightTableControl()->SetCanvas(nullptr);
    QDT_BaseDrawingView::OnDisconnect();
}

void CDrawingView::AttachCanvasObj()
{
    using Grid = CCanvasObjFunctionAdapter<CGridControl>;
    using LightTable = CCanvasObjFunctionAdapter<DS_StaticLightTableControl>;
    using ToolOverlay = CCanvasObjFunctionAdapter<DT_DrawingToolManagerInterface>;
    // Checked before the first object is added, so that the exception leaves the canvas without a
    // half-built stack. The pointer found here goes into the adapters once, unlike elsewhere in
    // the class, where the tool manager is asked for at each use.
    DT_DrawingToolManagerInterface* tools = GetDrawingTools();
    if (!tools)
        throw std::logic_error("CDrawingView: the canvas objects need the environment's drawing tools");
    CCanvas& canvas = *GetCanvas();
    // The order of these calls is the order of the stack. The grid and the static light table each
    // appear twice, through adapters bound to a different method, so that their underlay comes
    // before the cells and their overlay after them.
    canvas.AddCanvasObj(new Grid(&CGridControl::DrawUnderlay, GetGridControl()));
    canvas.AddCanvasObj(new LightTable(&DS_StaticLightTableControl::DrawUnderlay, &m_staticLightTableControl));
    canvas.AddCanvasObj(new CCanvasObjAdapter<CAutoLightTableControl>(GetAutoLightTableControl()));
    canvas.AddCanvasObj(new CCanvasObjAdapter<COnionSkinControl>(GetOnionSkinControl()));
    canvas.AddCanvasObj(CreateCellIteratorCanvasAdapter());
    canvas.AddCanvasObj(new ToolOverlay(&DT_DrawingToolManagerInterface::DrawDrawingOverlay, tools));
    canvas.AddCanvasObj(new LightTable(&DS_StaticLightTableControl::DrawOverlay, &m_staticLightTableControl));
    canvas.AddCanvasObj(new Grid(&CGridControl::DrawOverlay, GetGridControl()));
    canvas.AddCanvasObj(new CCanvasObjAdapter<DT_DrawingToolManagerInterface>(tools));
    // The index is a fixed constant, not worked out from the calls above: adding, removing or
    // moving an object means checking it as well.
    canvas.SetToolRedrawStartIndex(s_toolRedrawStartIndex);
}

// ---- Drawing ---------------------------------------------------------------------------------------------------

void CDrawingView::Draw(CGraphicOps& ops)
{
    CCanvas& canvas = *GetCanvas();
    // The smoothing preference is read at each draw, so a change of it takes effect with the next
    // repaint.
    if (VS_Canvas* visual = canvas.GetVisualCanvas()) {
        visual->SetSmoothing(PR_Preferences::GetInstance()->m_smoothDrawings);
        visual->SetTransparency(true);
    }
    if (VL_View* view = GetViewParameters())
        view->SetupGraphicOps(ops, 0);
    // Set after the view parameters have prepared the context and before the canvas objects draw,
    // so that they start from a fresh model matrix and not from one left by earlier drawing.
    ops.SetModelMatrix(VS_Matrix());
    canvas.Draw(ops);
}

// ---- Scroll geometry -------------------------------------------------------------------------------------------

double CDrawingView::GetWorldSize() const
{
    // The cast also gives null when there are no view parameters, so both that case and another
    // kind of view end at the default size. The framed size can be zero; code that divides by the
    // result must check it, as SetCanvasPosition does.
    if (auto const* drawing = dynamic_cast<VL_DrawingView const*>(GetViewParameters()))
        return drawing->GetFramedSize();
    return s_defaultWorldSize;
}

double CDrawingView::GetScale() const
{
    VL_View const* view = GetViewParameters();
    // The result is used as a divisor for the visible extent and the line step, so the fallback is
    // 1 and not 0.
    return view ? view->GetCurrentZoomFactor() : 1.0;
}

// The pan is a fraction of the world size, not a distance: 0.1 on a sheet of size 1000 is 100
// canvas units.
GR_Point2d CDrawingView::GetCenter() const
{
    VL_View const* view = GetViewParameters();
    return view ? view->GetViewOffset() : GR_Point2d();
}

double CDrawingView::GetRotation() const
{
    VL_View const* view = GetViewParameters();
    return view ? view->GetCurrentViewPoint().m_rotation : 0.0;
}

void CDrawingView::GetWorldHorizontalMinMaxRange(int& minimum, int& maximum) const
{
    // The range is symmetric about zero: a world size of 1000 gives -1000 to 1000.
    minimum = static_cast<int>(-GetWorldSize());
    maximum = static_cast<int>(GetWorldSize());
}

void CDrawingView::GetWorldVerticalMinMaxRange(int& minimum, int& maximum) const
{
    GetWorldHorizontalMinMaxRange(minimum, maximum);
}

void CDrawingView::GetCanvasDimension(int& width, int& height) const
{
    // Reading the window rectangle does not change the context; the accessor is only non-const for its palettes.
    UT_Rect const window = const_cast<CDrawingView*>(this)->GetGrOps().GetWindowCoord();
    double const w = window.Right() - window.Left();
    double const h = window.Bottom() - window.Top();
    // The longer window side shows the world size divided by the zoom, and the shorter side its
    // proportional part. With a world size of 4000, zoom 2 and a window of 800 by 600, the side is
    // 2000 and the result 2000 by 1500.
    float const side = static_cast<float>(GetWorldSize() / GetScale());
    if (w > h) {
        width = static_cast<int>(side);
        height = static_cast<int>(side * h / w);
    } else {
        height = static_cast<int>(side);
        // A window with no extent also lands in this branch, as its width is not greater than its
        // height; the test keeps the division from using a zero height.
        width = h > 0 ? static_cast<int>(side * w / h) : static_cast<int>(side);
    }
}

// Scales the pan to canvas units, turns it by the view's rotation and flips the horizontal sign.
// With a world size of 1000, a pan of (0.1, 0.2) and 90 degrees, the offset (100, 200) gives
// horizontal 200 and vertical 100. SetCanvasPosition is the inverse, so a change to a sign or an
// angle here must be matched there.
void CDrawingView::GetCanvasPosition(int& horizontal, int& vertical) const
{
    double const worldSize = GetWorldSize();
    GR_Point2d const centre = GetCenter();
    double const cx = centre.x * worldSize;
    double const cy = centre.y * worldSize;
    double const angle = Radians(GetRotation());
    horizontal = static_cast<int>(-(cx * std::cos(angle) - cy * std::sin(angle)));
    vertical = static_cast<int>(cx * std::sin(angle) + cy * std::cos(angle));
}

void CDrawingView::SetCanvasPosition(int horizontal, int vertical)
{
    VL_View* view = GetViewParameters();
    double const worldSize = GetWorldSize();
    // A sheet that frames nothing has no position to scroll to; dividing by its size would ruin the view's pan.
    if (!view || worldSize <= 0.0)
        return;
    // Undoes GetCanvasPosition step by step: sign flip, rotation by the negative angle, division
    // by the world size. Horizontal 200 and vertical 100 at 90 degrees on a size of 1000 give back
    // the pan (0.1, 0.2).
    double const angle = -Radians(GetRotation());
    double const x = -horizontal;
    double const y = vertical;
    view->SetViewOffset((x * std::cos(angle) - y * std::sin(angle)) / worldSize,
                        (x * std::sin(angle) + y * std::cos(angle)) / worldSize);
    InvalidateCanvas();
}

// On a rotated sheet one scroll bar moves both components of the pan, so the other position is
// read back first and both are set together.
void CDrawingView::SetVerticalCanvasPosition(int vertical)
{
    int horizontal = 0;
    int unused = 0;
    GetCanvasPosition(horizontal, unused);
    SetCanvasPosition(horizontal, vertical);
}

void CDrawingView::SetHorizontalCanvasPosition(int horizontal)
{
    int unused = 0;
    int vertical = 0;
    GetCanvasPosition(unused, vertical);
    SetCanvasPosition(horizontal, vertical);
}

int CDrawingView::GetHorizontalUnitIncrement() const
{
    // The step shrinks as the zoom grows, so that a line scroll covers a similar distance on
    // screen: 200 at zoom 1, 50 at zoom 4. Beyond zoom 200 the cast would give 0 and the scroll
    // bar would not move, hence the minimum of 1.
    return std::max(1, static_cast<int>(1.0 / GetScale() * kScrollLineWorldSteps));
}

int CDrawingView::GetVerticalUnitIncrement() const
{
    return GetHorizontalUnitIncrement();
}

double CDrawingView::GetTargetAspectRatio() const
{
    CGridControl const* grid = GetGridControl();
    return grid ? grid->GetAspectRatio() : 1.0;
}

// ---- Status bar and input --------------------------------------------------------------------------------------

void CDrawingView::UpdateStatusBar(UT_Point const& devicePoint)
{
    // The first paint sets the window scale and enables the view; before that the context has no
    // scale from which to convert a device point.
    if (!IsEnabled())
        return;
    GR_Point2d world;
    GetGrOps().DeviceToWorld(devicePoint, world);
    DT_ToolHost& host = DT_ToolHost::Get();
    host.SetStatusBarFirstShortMessage(QStringLiteral("X = %1").arg(StatusBarCoordinate(world.x)));
    host.SetStatusBarSecondShortMessage(QStringLiteral("Y = %1").arg(StatusBarCoordinate(world.y)));
}

void CDrawingView::UpdateStatusBarAtLastMouse()
{
    UpdateStatusBar(m_lastMousePosition);
}

void CDrawingView::mouseMoveEvent(QMouseEvent* event)
{
    QDT_BaseDrawingView::mouseMoveEvent(event);
    if (!IsEnabled())
        return;
    // The base class has already passed the move to the tool. The position is kept in device
    // units, not world units, so that it can be converted again after the view has changed under a
    // resting pointer.
    QPoint const position = event->position().toPoint();
    m_lastMousePosition = UT_Point(position.x(), position.y());
    UpdateStatusBarAtLastMouse();
}

void CDrawingView::keyReleaseEvent(QKeyEvent* event)
{
    QDT_BaseDrawingView::keyReleaseEvent(event);
    UpdateStatusBarAtLastMouse();
}

void CDrawingView::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted even when there is no menu, so that Qt does not pass the event on to the parent
    // widget. The exec call returns only once the menu has closed.
    event->accept();
    if (m_drawingPopupMenu)
        m_drawingPopupMenu->exec(event->globalPos());
}

// ---- Navigation ------------------------------------------------------------------------------------------------

void CDrawingView::OnResetCanvasZoom()
{
    // A zoom command need not be followed by a mouse move, so this and the two methods below
    // refresh the coordinates themselves, after the base class has done the zoom.
    QDT_BaseDrawingView::OnResetCanvasZoom();
    UpdateStatusBarAtLastMouse();
}

void CDrawingView::OnCanvasZoomIn()
{
    QDT_BaseDrawingView::OnCanvasZoomIn();
    UpdateStatusBarAtLastMouse();
}

void CDrawingView::OnCanvasZoomOut()
{
    QDT_BaseDrawingView::OnCanvasZoomOut();
    UpdateStatusBarAtLastMouse();
}

void CDrawingView::OnCenterOnMouse()
{
    // Moving the sheet under a tool in the middle of a gesture would tear its stroke.
    DT_DrawingToolManagerInterface* tools = GetDrawingTools();
    // Without a tool manager there is no gesture to protect, and the centring goes ahead.
    if (tools && tools->ToolInUse())
        return;
    QDT_BaseDrawingView::OnCenterOnMouse();
}

// ---- Notifications ---------------------------------------------------------------------------------------------

void CDrawingView::OnUpdateDopeSheetObj(AS_DopeSheetUpdateData const& data)
{
    // A preferences notification passes whatever its kind, which is how the switch in
    // OnShowSceneBGColor reaches the canvas. Of the scene notifications only a change of the
    // current scene or of its properties passes; the rest cause no redraw here.
    bool const sceneColourMayChange = data.m_category == AS_DopeSheetUpdateData::kPreferencesCategory ||
                                      (data.m_category == AS_DopeSheetUpdateData::kSceneCategory &&
                                       (data.m_kind == AS_DopeSheetUpdateData::kCurrentSceneChanged ||
                                        data.m_kind == AS_DopeSheetUpdateData::kScenePropertiesChanged));
    if (!sceneColourMayChange)
        return;
    UpdateCanvasBackgroundColor();
    InvalidateCanvas();
}

void CDrawingView::OnUpdateCellIterator(AS_CellIteratorObserverData const& /*data*/)
{
    // The data is not looked at: each notification redraws the canvas, whatever changed in the
    // iterator.
    InvalidateCanvas();
}

// ---- Scene background ------------------------------------------------------------------------------------------

void CDrawingView::OnShowSceneBGColor()
{
    PR_Preferences* preferences = PR_Preferences::GetInstance();
    // The preference is switched before the notification goes out, because the observers read it
    // while they handle the message. Without a project it is still switched, but nobody is told.
    preferences->m_useSceneBGColor = !preferences->m_useSceneBGColor;
    // Every view, this one included, re-reads its background.
    if (CAnimationSetObj* project = GetAnimationSet())
        project->GetDopeSheetNotifProxy()->NotifyPreferences(nullptr);
}

void CDrawingView::OnUpdateShowSceneBGColor(GUT_CmdUI* i_cmdUI)
{
    bool const sceneColourShown = !PR_Preferences::GetInstance()->m_useSceneBGColor;
    i_cmdUI->SetCheck(sceneColourShown, false);
    char const* format = sceneColourShown ? "IDS_COMMON_SHOWHIDE_HIDE" : "IDS_COMMON_SHOWHIDE_SHOW";
    // The menu text is put together from two string resources: the show or hide wording is the
    // format, and the name of the background colour entry is inserted into it.
    i_cmdUI->SetText(UT_FormatMessage(UT_LoadString(UT_String(format), nullptr),
                                      UT_LoadString(UT_String("IDS_VIEWOPTIONS_BGCOLOR_SHOWHIDE"), nullptr)));
}
