/*
 * Shows the scene through a list of canvas objects, picks scene objects from an off-screen image,
 * and converts between scroll positions and the view offset. The first attachment to a window adds
 * the scene object and the adapters to the canvas; Draw then runs the canvas, and the adapters
 * call back into the drawing methods here. Those place their output with the matrix the scene
 * object recorded, so the scene has to be drawn before them. The picking image is reused until the
 * stamps taken with it no longer match.
 */
#include "app/views/CSceneView.h"

#include "app/toolbase/DT_DrawingToolManagerInterface.h"
#include "app/views/CCanvasObjAdapter.h"
#include "app/views/CCanvasViewEnvironment.h"
#include "app/views/CGridControl.h"
#include "app/views/COnionSkinControl.h"
#include "app/views/CSceneDefaultCanvasObj.h"
#include "document/motion/C3DFunction.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/units/UT_Point.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_PickingCanvas.h"
#include "render/editor/CCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// (4/3)^14: the zoom range of the scene views, and the visible extent at zoom 1.
double const kZoomRange = std::pow(4.0 / 3.0, 14);
// The block is 5 by 5: the centre and the 24 entries of s_neighbourOffsets. An offset longer than
// the radius would index outside it, so table and radius have to change together.
int const kBlockRadius = 2;
int const kBlockSide = 2 * kBlockRadius + 1;

} // namespace

// Computed in the order of definition, so kZoomRange must stay above the scale and the scale above
// the extent. They come to about 56.12 and 2244.9.
double const CSceneView::s_sceneScale = kZoomRange * 40.0;
// The cast comes before the multiplication: 2244.9 is cut to 2244 and gives 56100, where casting
// the product would give 56123.
int const CSceneView::s_sceneExtent = static_cast<int>(CSceneView::s_sceneScale) * 25;

// clang-format off
std::array<std::array<int, 2>, 24> const CSceneView::s_neighbourOffsets{{
    {0, -1}, {1, 0}, {0, 1}, {-1, 0},                                   // edge neighbours
    {1, 1}, {-1, 1}, {-1, -1}, {1, -1},                                 // diagonal neighbours
    {2, 0}, {0, -2}, {-2, 0}, {0, 2},                                   // two steps on the axes
    {2, 1}, {2, -1}, {-2, 1}, {-2, -1}, {1, -2}, {-1, -2}, {1, 2}, {-1, 2}, // knight steps
    {2, 2}, {2, -2}, {-2, 2}, {-2, -2},                                 // corners
}};
// clang-format on

UT_Hook<CSceneCanvasObj::Factory>& CSceneCanvasObj::Hook()
{
    // Built on the first call and then shared. A factory installed later reaches only the views
    // that attach their canvas objects after that.
    static UT_Hook<Factory> s_hook([](Sources const& sources) -> std::unique_ptr<CSceneCanvasObj> {
        return std::make_unique<CSceneDefaultCanvasObj>(sources);
    });
    return s_hook;
}

CSceneView::CSceneView(CAnimationSetObj* animationSet, SPO_SettingsMgr* settings, bool sceneBackground,
                       char const* name)
    : QDT_BaseDrawingView(animationSet, sceneBackground, name), m_settings(settings),
      m_pickingCanvas(std::make_unique<GR_PickingCanvas>())
{
    GetGrOps().SetRenderMode(false);
    if (m_settings)
        m_settings->AttachObserver(this);
}

// The scene object is not deleted here, because AttachCanvasObj released it to the canvas.
// Detaching keeps the settings manager from notifying a view that is gone.
CSceneView::~CSceneView()
{
    m_pickingCanvas.reset();
    if (m_settings)
        m_settings->DetachObserver(this);
    m_cellIteratorAdapter.reset();
}

// ---- attaching to editor windows

void CSceneView::OnInitialUpdate()
{
    if (COnionSkinControl* onionSkin = GetOnionSkinControl())
        onionSkin->SetCanvas(GetCanvas());
    if (CGridControl* grid = GetGridControl())
        grid->SetCanvas(GetCanvas());
    QDT_BaseDrawingView::OnInitialUpdate();
    SetupVisualCanvas();
    // OnInitialUpdate runs for each window the view is attached to, while OnDisconnect leaves the
    // canvas objects in place. Without the flag a second attachment would add them all again.
    if (!m_canvasObjAttached)
        AttachCanvasObj();
}

void CSceneView::OnDisconnect()
{
    QDT_BaseDrawingView::OnDisconnect();
    if (CGridControl* grid = GetGridControl())
        grid->SetCanvas(nullptr);
    if (COnionSkinControl* onionSkin = GetOnionSkinControl())
        onionSkin->SetCanvas(nullptr);
}

void CSceneView::AttachCanvasObj()
{
    m_canvasObjAttached = true;
    CCanvasViewEnvironment* environment = GetEnvironment();
    CSceneCanvasObj::Sources sources;
    sources.animationSet = GetAnimationSet();
    sources.planningTools = environment ? environment->GetScenePlanningToolManager() : nullptr;
    sources.drawingTools = DrawingTools();
    sources.settings = m_settings;
    sources.view = GetViewParameters();
    sources.onionSkin = GetOnionSkinControl();
    std::unique_ptr<CSceneCanvasObj> scene = CSceneCanvasObj::Hook().Get()(sources);
    // The plain pointer is taken before release() hands the object to the canvas; m_sceneCanvas
    // only refers to it and must not be deleted.
    m_sceneCanvas = scene.get();

    CCanvas* canvas = GetCanvas();
    canvas->AddCanvasObj(scene.release());
    using Adapter = CCanvasObjFunctionAdapter<CSceneView>;
    // One answer decides on both grid adapters. A grid control that appears after this first
    // attachment gets neither.
    bool const grid = GetGridControl() != nullptr;
    if (grid)
        canvas->AddCanvasObj(new Adapter(&CSceneView::DrawGridUnderlay, this));
    if (GetOnionSkinControl())
        canvas->AddCanvasObj(new Adapter(&CSceneView::DrawOnionSkin, this));
    canvas->AddCanvasObj(new Adapter(&CSceneView::DrawCurrentDrawing, this));
    canvas->AddCanvasObj(new Adapter(&CSceneView::DrawToolManagerOverlay, this));
    if (grid)
        canvas->AddCanvasObj(new Adapter(&CSceneView::DrawGridOverlay, this));
    canvas->AddCanvasObj(new Adapter(&CSceneView::DrawToolManager, this));

    // Kept off the canvas: DrawCurrentDrawing draws it where the scene placed the current drawing.
    if (sources.drawingTools)
        m_cellIteratorAdapter.reset(CreateCellIteratorCanvasAdapter());
}

// ---- drawing

DT_DrawingToolManagerInterface* CSceneView::DrawingTools() const
{
    CCanvasViewEnvironment* environment = GetEnvironment();
    return environment ? environment->GetDrawingToolManager() : nullptr;
}

int CSceneView::ViewType() const
{
    VL_View const* view = GetViewParameters();
    return view ? view->GetViewType() : VL_View::NoView;
}

bool CSceneView::IsValidDrawingContext()
{
    if (!dynamic_cast<AS_VectorGraphicLevelObj*>(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr()))
        return false;
    if (ViewType() != VL_View::CameraView)
        return false;
    DT_DrawingToolManagerInterface* tools = DrawingTools();
    return tools && tools->IsCurrentToolManager() && tools->GetDrawingToolID() != 0;
}

// Called by the adapters right before they draw, since another canvas object may have left a
// different model matrix in the context. The matrix dates from the last scene draw, so it is
// current only if the scene object drew earlier in the same pass. Without a scene object the
// context keeps its matrix and the result is still true.
bool CSceneView::PrepareDrawingContext(CGraphicOps& ops)
{
    if (!IsValidDrawingContext())
        return false;
    if (m_sceneCanvas)
        ops.SetModelMatrix(m_sceneCanvas->GetCurrentDrawingMatrix());
    return true;
}

void CSceneView::DrawGridUnderlay(CGraphicOps& ops)
{
    CGridControl* grid = GetGridControl();
    // The null test comes first because PrepareDrawingContext changes the model matrix; with no
    // grid the context stays as it was.
    if (grid && PrepareDrawingContext(ops))
        grid->DrawUnderlay(ops);
}

void CSceneView::DrawOnionSkin(CGraphicOps& /*ops*/) {}

void CSceneView::DrawCurrentDrawing(CGraphicOps& ops)
{
    if (m_cellIteratorAdapter && PrepareDrawingContext(ops))
        m_cellIteratorAdapter->Draw(ops);
}

void CSceneView::DrawToolManagerOverlay(CGraphicOps& ops)
{
    DT_DrawingToolManagerInterface* tools = DrawingTools();
    if (tools && PrepareDrawingContext(ops))
        tools->DrawDrawingOverlay(ops);
}

void CSceneView::DrawGridOverlay(CGraphicOps& ops)
{
    CGridControl* grid = GetGridControl();
    if (grid && PrepareDrawingContext(ops))
        grid->DrawOverlay(ops);
}

void CSceneView::DrawToolManager(CGraphicOps& ops)
{
    DT_DrawingToolManagerInterface* tools = DrawingTools();
    if (tools && PrepareDrawingContext(ops))
        tools->Draw(ops);
}

void CSceneView::Draw(CGraphicOps& ops)
{
    DT_DrawingToolManagerInterface* tools = DrawingTools();
    if (tools && m_sceneCanvas)
        m_sceneCanvas->SetCurrentDrawingOnTop(tools->GetDrawOnTop());
    if (VS_Canvas* visual = GetCanvas()->GetVisualCanvas()) {
        PR_Preferences const* preferences = PR_Preferences::GetInstance();
        visual->SetSmoothing(preferences && preferences->m_smoothDrawings);
        visual->SetTransparency(true);
    }
    if (CDopeSheetObj* scene = GetAnimationSet() ? GetAnimationSet()->GetCurrentDopeSheet() : nullptr)
        ops.AttachPalettes(scene->GetPalList());

    // The context belongs to the caller, so its value is put back at the end; a return added in
    // between would leave it changed.
    int32_t const savedSceneDrawing = ops.GetSceneDrawing();
    ops.SetSceneDrawing(1);
    // A scene-planning manager that does not yet know its camera view would see the scene drawn through no camera.
    CCanvasViewEnvironment* environment = GetEnvironment();
    auto const* planning = dynamic_cast<CScenePlanningViewsInterface const*>(
        environment ? environment->GetScenePlanningToolManager() : nullptr);
    // The cast gives null for a missing manager and for one that does not handle scene views, and
    // the canvas is then drawn. Only a manager that handles views but has no camera view holds the
    // drawing back.
    if (!planning || planning->HasCameraView())
        GetCanvas()->Draw(ops);
    ops.SetSceneDrawing(savedSceneDrawing);
}

// ---- tools

DT_ToolManager* CSceneView::GetToolManager()
{
    CCanvasViewEnvironment* environment = GetEnvironment();
    if (!environment)
        return nullptr;
    DT_DrawingToolManagerInterface* drawing = environment->GetDrawingToolManager();
    // Unlike IsValidDrawingContext this does not ask for a vector level, so an active drawing tool
    // keeps the camera view's input even while another kind of level is current.
    if (drawing && drawing->IsCurrentToolManager() && drawing->GetDrawingToolID() != 0 &&
        ViewType() == VL_View::CameraView)
        return drawing;
    DT_ToolManager* planning = environment->GetScenePlanningToolManager();
    // Asking for the manager has a side effect: it makes this view the one the planning tools work
    // in. Otherwise they would stay with the view named before.
    if (auto* views = dynamic_cast<CScenePlanningViewsInterface*>(planning))
        views->SetCurrentView(this);
    return planning;
}

void CSceneView::OnCenterOnMouse()
{
    DT_DrawingToolManagerInterface* tools = DrawingTools();
    // Recentring would move the canvas under a tool in the middle of its work, so the command is
    // dropped then, and also when there is no drawing tool manager.
    if (tools && !tools->ToolInUse())
        QDT_BaseDrawingView::OnCenterOnMouse();
}

// ---- picking

bool CSceneView::IsPickingImageCurrent() const
{
    // All the stamps have to match. If the image was drawn at draw counter 7 and invalidation
    // count 12, a model change that raises the count to 13 makes it stale although the counter is
    // still 7. Before the first build m_pickedVisual is null, which no real canvas equals.
    VS_Canvas* visual = GetVisualCanvas();
    return visual && visual == m_pickedVisual && GetVisualPickingCanvas() == m_pickedCanvas &&
           visual->GetDrawCounter() == m_pickedDrawStamp && GetInvalidationCount() == m_pickedInvalidations;
}

bool CSceneView::BuildPickingCanvas()
{
    if (IsPickingImageCurrent())
        return true;
    VS_Canvas* visual = GetVisualCanvas();
    VS_Canvas* picking = GetVisualPickingCanvas();
    CGraphicOps& ops = GetGrOps();
    // On failure neither the stamps nor the picking mode have been touched, so the next call tries
    // again.
    if (!visual || !m_pickingCanvas->BeginDrawForPicking(picking, ops))
        return false;
    if (CDopeSheetObj* scene = GetAnimationSet() ? GetAnimationSet()->GetCurrentDopeSheet() : nullptr)
        ops.AttachPalettes(scene->GetPalList());
    int32_t const savedMode = ops.GetPickingMode();
    ops.SetPickingMode(CGraphicOps::ScenePicking);
    GetCanvas()->DrawAllCanvasObj(ops, 0);
    // The stamps are taken after the drawing, so an invalidation caused by the drawing itself does
    // not make the new image look stale at once.
    m_pickedVisual = visual;
    m_pickedCanvas = picking;
    m_pickedDrawStamp = visual->GetDrawCounter();
    m_pickedInvalidations = GetInvalidationCount();
    m_pickingCanvas->EndDraw();
    ops.SetPickingMode(savedMode);
    m_pickingCanvas->EndPicking();
    return true;
}

SP_PickableObject* CSceneView::PerformPicking(UT_Point const& point, bool extended)
{
    if (!BuildPickingCanvas() || !IsPickingImageCurrent())
        return nullptr;
    m_pickingCanvas->BeginPicking(GetVisualPickingCanvas(), GetGrOps());
    auto pickAt = [&](int dx, int dy) {
        return dynamic_cast<SP_PickableObject*>(m_pickingCanvas->PickAt(point.x + dx, point.y + dy, 0));
    };
    SP_PickableObject* kept = nullptr;
    if (!extended) {
        kept = pickAt(0, 0);
    } else {
        // Every pixel of the block is read once, then searched in the order of nearness.
        std::array<SP_PickableObject*, kBlockSide * kBlockSide> block{};
        // Stored row by row with the offsets shifted to start at 0: (-2, -2) goes to 0, (1, -1) to
        // 1 * 5 + 3 = 8, (0, 0) to 12 and (2, 2) to 24. The lookup below must use the same
        // formula.
        for (int dy = -kBlockRadius; dy <= kBlockRadius; ++dy)
            for (int dx = -kBlockRadius; dx <= kBlockRadius; ++dx)
                block[static_cast<size_t>((dy + kBlockRadius) * kBlockSide + dx + kBlockRadius)] = pickAt(dx, dy);
        auto at = [&](int dx, int dy) {
            return block[static_cast<size_t>((dy + kBlockRadius) * kBlockSide + dx + kBlockRadius)];
        };
        kept = at(0, 0);
        // An empty centre counts as priority 0, so a neighbour then needs a priority above 0 to be
        // taken.
        int best = kept ? kept->GetPriority() : 0;
        // Among equals the earlier entry wins, but a higher priority beats nearness. With 3 in the
        // centre, 3 at (1, 0), 5 at (2, 0) and 5 at (2, 2), the centre is replaced by the object
        // at (2, 0), and the one at (2, 2) no longer exceeds it.
        for (auto const& offset : s_neighbourOffsets) {
            SP_PickableObject* found = at(offset[0], offset[1]);
            if (found && found->GetPriority() > best) {
                kept = found;
                best = found->GetPriority();
            }
        }
    }
    m_pickingCanvas->EndPicking();
    return kept;
}

// ---- scroll geometry

double CSceneView::ZoomFactor() const
{
    VL_View const* view = GetViewParameters();
    // The fallback of 1 keeps the divisions by the zoom defined when there is no view.
    return view ? view->GetCurrentZoomFactor() : 1.0;
}

double CSceneView::RotationRadians() const
{
    VL_View const* view = GetViewParameters();
    return view ? view->GetCurrentViewPoint().m_rotation * std::numbers::pi / 180.0 : 0.0;
}

void CSceneView::GetWorldHorizontalMinMaxRange(int& minimum, int& maximum) const
{
    minimum = -s_sceneExtent;
    maximum = s_sceneExtent;
}

void CSceneView::GetWorldVerticalMinMaxRange(int& minimum, int& maximum) const
{
    minimum = -s_sceneExtent;
    maximum = s_sceneExtent;
}

void CSceneView::GetCanvasDimension(int& width, int& height) const
{
    // The window rectangle lives in the drawing context, which only hands itself out for change.
    UT_Rect const window = const_cast<CSceneView*>(this)->GetGrOps().GetWindowCoord();
    float const w = static_cast<float>(window.Right() - window.Left());
    float const h = static_cast<float>(window.Bottom() - window.Top());
    // The longer window side shows the full extent, the other its share. At zoom 1 an 800 by 600
    // window gives a width of 56 and a height of 56.12 * 600 / 800 = 42.09, cut to 42; at zoom 2
    // they are 28 and 21.
    float const extent = static_cast<float>(kZoomRange / ZoomFactor());
    if (w > h) {
        width = static_cast<int>(extent);
        height = static_cast<int>(extent * h / w);
    } else {
        height = static_cast<int>(extent);
        // A window of no size comes through here, as its sides are equal, and must not be divided
        // by its height of 0.
        width = h != 0.0f ? static_cast<int>(extent * w / h) : 0;
    }
}

void CSceneView::GetCanvasPosition(int& horizontal, int& vertical) const
{
    VL_View const* view = GetViewParameters();
    if (!view) {
        horizontal = vertical = 0;
        return;
    }
    double const cx = view->GetViewOffset().x * s_sceneScale;
    double const cy = view->GetViewOffset().y * s_sceneScale;
    double const angle = RotationRadians();
    // The scaled offset is turned by the view rotation and its horizontal part negated. An offset
    // of (0.5, 0.25) gives (-1122, 561) without rotation and (561, 1122) at 90 degrees.
    horizontal = static_cast<int>(-(cx * std::cos(angle) - cy * std::sin(angle)));
    vertical = static_cast<int>(cx * std::sin(angle) + cy * std::cos(angle));
}

void CSceneView::SetCanvasPosition(int horizontal, int vertical)
{
    VL_View* view = GetViewParameters();
    if (!view)
        return;
    // The inverse of GetCanvasPosition: (-x, y) turned back by the rotation.
    double const angle = RotationRadians();
    double const x = -static_cast<double>(horizontal);
    double const y = static_cast<double>(vertical);
    double const cx = x * std::cos(angle) + y * std::sin(angle);
    double const cy = -x * std::sin(angle) + y * std::cos(angle);
    // Scroll positions are whole numbers, so setting back a position just read loses a fraction:
    // the offset (0.5, 0.25) returns as about (0.4998, 0.2499).
    view->SetViewOffset(cx / s_sceneScale, cy / s_sceneScale);
}

// The horizontal position is read and passed along because, under a rotation, both offset
// components depend on both scroll positions.
void CSceneView::SetVerticalCanvasPosition(int vertical)
{
    int horizontal = 0;
    int current = 0;
    GetCanvasPosition(horizontal, current);
    SetCanvasPosition(horizontal, vertical);
}

void CSceneView::SetHorizontalCanvasPosition(int horizontal)
{
    int current = 0;
    int vertical = 0;
    GetCanvasPosition(current, vertical);
    SetCanvasPosition(horizontal, vertical);
}

int CSceneView::GetHorizontalUnitIncrement() const
{
    // The step is 200 at zoom 1 and 50 at zoom 4. At zoom 250 it would be 0.8, cut to 0, and
    // scrolling by steps would stand still; the lower bound makes it 1.
    return std::max(1, static_cast<int>(1.0 / ZoomFactor() * 200.0));
}

int CSceneView::GetVerticalUnitIncrement() const
{
    return GetHorizontalUnitIncrement();
}

double CSceneView::GetTargetAspectRatio() const
{
    VL_View const* view = GetViewParameters();
    AS_CameraLevelObj const* camera = view ? view->GetCamera() : nullptr;
    if (!camera || camera->GetHeight() == 0.0)
        return 1.0;
    return camera->GetWidth() / camera->GetHeight();
}

void CSceneView::ValidatePosition()
{
    int x = 0;
    int y = 0;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int width = 0;
    int height = 0;
    GetCanvasPosition(x, y);
    GetWorldHorizontalMinMaxRange(minX, maxX);
    GetWorldVerticalMinMaxRange(minY, maxY);
    // The visible extent is taken off the upper limit below: with a width of 56 the limit is 56100
    // - 56 = 56044, so a position of 56090 is pulled back to 56044.
    GetCanvasDimension(width, height);
    // The minimum is applied last, so that it wins when the visible extent is wider than the whole range.
    int const validX = std::max(minX, std::min(x, maxX - width));
    int const validY = std::max(minY, std::min(y, maxY - height));
    // A position already in range is not written back, since the trip through whole units would
    // shift the offset slightly.
    if (validX != x || validY != y)
        SetCanvasPosition(validX, validY);
}

// ---- notifications and commands

void CSceneView::OnUpdateDopeSheetObj(AS_DopeSheetUpdateData const& data)
{
    using Data = AS_DopeSheetUpdateData;
    VL_View* view = GetViewParameters();
    // Whatever the category, the canvas is invalidated after the switch; the cases add what has to
    // be refreshed before that.
    switch (data.m_category) {
    case Data::kScenePlanningCategory:
        if (data.m_kind == Data::kPegUpdated)
            if (auto* peg = dynamic_cast<AS_PegLevelObj*>(data.m_level))
                if (AS_CommonPegLevel* common = peg->GetPegCommon())
                    if (C3DFunction* path = common->GetAttributes().motionPath.Get())
                        path->MakeDirty();
        break;
    case Data::kPreferencesCategory:
        UpdateCanvasBackgroundColor();
        break;
    case Data::kSceneCategory:
        // The view lets go of the camera while the scene still exists, so it holds no pointer into
        // a deleted one. The later notice sets the camera of the scene that is current by then, or
        // null when there is none.
        if (data.m_kind == Data::kSceneAboutToBeDeleted) {
            if (view)
                view->SetCamera(nullptr);
        } else if (data.m_kind == Data::kSceneDeleted || data.m_kind == Data::kCurrentSceneChanged) {
            CDopeSheetObj* scene = GetAnimationSet() ? GetAnimationSet()->GetCurrentDopeSheet() : nullptr;
            if (view)
                view->SetCamera(scene ? scene->GetCurrentCamera() : nullptr);
            UpdateCanvasBackgroundColor();
        } else if (data.m_kind == Data::kScenePropertiesChanged) {
            UpdateCanvasBackgroundColor();
        }
        break;
    default:
        break;
    }
    InvalidateCanvas();
}

void CSceneView::OnUpdateCellIterator(AS_CellIteratorObserverData const& data)
{
    if (data.m_code >= 0 && data.m_code <= 5)
        InvalidateCanvas();
}

void CSceneView::OnUpdateSPSettings(SPO_SettingsUpdateData const& data)
{
    // The playback range changes nothing the scene views show.
    switch (data.m_code) {
    case SPO_SettingsUpdateData::kPlaybackStartChanged:
    case SPO_SettingsUpdateData::kPlaybackEndChanged:
    case SPO_SettingsUpdateData::kPlaybackFreeRangeSwitched:
        return;
    default:
        InvalidateCanvas();
    }
}

void CSceneView::OnSceneSwitchviews()
{
    if (VL_View* view = GetViewParameters())
        view->SwitchViews();
    InvalidateCanvas();
    // The view switched to may have another zoom and offset. The editor window listens for this
    // and brings its scroll bars up to date.
    NotifyListenersOfZoomChanged();
}
