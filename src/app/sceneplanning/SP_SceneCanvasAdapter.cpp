/*
 * Draws one frame of the scene into a view, as a fixed run of passes led by Draw. MatrixSetup
 * composes the levels and sets up the view; the camera view then goes through the scene renderer,
 * while other views draw level by level. Highlights, the view camera and the tool's overlay follow
 * on top. The early passes leave the current level's matrix, data and depth clipping, and the view
 * camera's entry, in members that the later ones read, so the order matters.
 */
#include "app/sceneplanning/SP_SceneCanvasAdapter.h"

#include "app/sceneplanning/SP_CanvasNavigationTools.h"
#include "app/sceneplanning/SP_CanvasTool.h"
#include "app/sceneplanning/SP_PegCurveDrawing.h"
#include "app/sceneplanning/SP_ScenePlanningToolManager.h"
#include "app/toolbase/DT_DrawingToolManagerInterface.h"
#include "app/views/CLightTableHost.h"
#include "document/motion/SP_Cube.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/planning/SP_CameraDrawingObj.h"
#include "document/planning/SP_ElementDrawingObj.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCompositor.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_GraphicOpsHiliteColorTransform.h"
#include "graphics/context/GR_PickingColorTransform.h"
#include "graphics/renderer/VU_Utils.h"

#include <vector>

namespace {

using SP_SceneCanvasAdapter_Info = AS_DopeSheetRenderData::LevelInfo;

constexpr std::uint32_t kOriginMarkerColor = 0xC0C0C0u;
constexpr float kCurrentHilite = 0.6f;
constexpr float kUnderSelectedPegHilite = 0.8f;
// SP_RenderingImpl.cpp holds the same two values under other names; both files compare them with
// the iterator's selection type, so they have to agree.
constexpr int kSplinePointKind = 128;
constexpr int kFramePointKind = 256;

// Keeps the builder's whole graphic state around a drawing.
class SP_SceneCanvasAdapter_StateScope
{
public:
    explicit SP_SceneCanvasAdapter_StateScope(VS_Canvas* canvas) : m_canvas(canvas)
    {
        if (m_canvas)
            m_canvas->SaveGraphicState();
    }
    ~SP_SceneCanvasAdapter_StateScope()
    {
        if (m_canvas)
            m_canvas->RestoreGraphicState();
    }
    SP_SceneCanvasAdapter_StateScope(SP_SceneCanvasAdapter_StateScope const&) = delete;
    SP_SceneCanvasAdapter_StateScope& operator=(SP_SceneCanvasAdapter_StateScope const&) = delete;

private:
    VS_Canvas* m_canvas;
};

// Sets the context's scene-drawing flag for one element drawing and puts the old one back.
class SP_SceneCanvasAdapter_SceneDrawingScope
{
public:
    // The old flag is read in the initializer list, before the body overwrites it, so nested
    // scopes unwind to the right value.
    explicit SP_SceneCanvasAdapter_SceneDrawingScope(CGraphicOps& ops) : m_ops(ops), m_saved(ops.GetSceneDrawing())
    {
        m_ops.SetSceneDrawing(1);
    }
    ~SP_SceneCanvasAdapter_SceneDrawingScope() { m_ops.SetSceneDrawing(m_saved); }
    SP_SceneCanvasAdapter_SceneDrawingScope(SP_SceneCanvasAdapter_SceneDrawingScope const&) = delete;
    SP_SceneCanvasAdapter_SceneDrawingScope& operator=(SP_SceneCanvasAdapter_SceneDrawingScope const&) = delete;

private:
    CGraphicOps& m_ops;
    int32_t m_saved;
};

// While it lives, what is drawn is either one picking object (picking) or tinted by a highlight (current, or under
// a selected peg); otherwise it changes nothing.
class SP_SceneCanvasAdapter_ElementColorScope
{
public:
    SP_SceneCanvasAdapter_ElementColorScope(CGraphicOps& ops, bool picking, AS_BaseLevelElement* element, bool current,
                                            bool underSelectedPeg)
        : m_ops(ops), m_hilite(current ? kCurrentHilite : kUnderSelectedPegHilite)
    {
        // Picking rules out the tint, as the colours then tell objects apart. If picking is on but
        // the context has no picking transform, neither is set and the destructor does nothing.
        if (picking) {
            m_picking = ops.GetPickingTransform();
            if (m_picking)
                m_context = m_picking->BeginPickableObj(new SP_PickableBaseLevelObj(element));
        } else if (current || underSelectedPeg) {
            m_hiliting = true;
            // The context now points to a member of this scope. The destructor takes it back
            // before the member goes, and copying is ruled out, since a copy would restore the
            // transform too.
            m_saved = ops.SetColorTransform(&m_hilite);
        }
    }
    ~SP_SceneCanvasAdapter_ElementColorScope()
    {
        if (m_picking)
            m_picking->EndPickableObj(m_context);
        else if (m_hiliting)
            m_ops.SetColorTransform(m_saved);
    }
    SP_SceneCanvasAdapter_ElementColorScope(SP_SceneCanvasAdapter_ElementColorScope const&) = delete;
    SP_SceneCanvasAdapter_ElementColorScope& operator=(SP_SceneCanvasAdapter_ElementColorScope const&) = delete;

private:
    CGraphicOps& m_ops;
    GR_GraphicOpsHiliteColorTransform m_hilite;
    GR_PickingColorTransform* m_picking = nullptr;
    GR_PickingColorTransform::Context m_context{};
    GR_GraphicOpsColorTransform* m_saved = nullptr;
    // Kept apart from m_saved, because a null m_saved may simply mean that no transform was set
    // before and null has to be put back.
    bool m_hiliting = false;
};

// Null when there is no animation set or no current scene. Draw tests this once at its start, and
// the passes below it that use the order without a test rely on that.
AS_SPCompositionOrder* SP_SceneCanvasAdapter_Order(CAnimationSetObj* animationSet)
{
    CDopeSheetObj* scene = animationSet ? animationSet->GetCurrentDopeSheet() : nullptr;
    return scene ? scene->GetSPCompositionOrder() : nullptr;
}

// With no light table host both counts are 0, and MatrixSetup then composes the current frame
// alone.
void SP_SceneCanvasAdapter_OnionCounts(int& previous, int& next)
{
    CLightTableHost* host = CLightTableHost::Hook().Get();
    previous = host ? host->GetPreviousDrawings() : 0;
    next = host ? host->GetNextDrawings() : 0;
}

// A media link's outline comes from the bounds of its composed data, with the depth dropped:
// corners (-2, -1, 0) and (2, 1, 5) give the rectangle from (-2, -1) to (2, 1). Empty data gives a
// default rectangle.
GR_Rect2d SP_SceneCanvasAdapter_LinkRect(AS_DopeSheetRenderData const& data)
{
    if (data.IsBoundingCubeEmpty())
        return GR_Rect2d();
    VS_Vector min;
    VS_Vector max;
    data.GetBoundingCube(min, max);
    return GR_Rect2d(GR_Point2d(min.x, min.y), GR_Point2d(max.x, max.y));
}

} // namespace

SP_SceneCanvasAdapter::SP_SceneCanvasAdapter(Sources const& sources)
    : m_animationSet(sources.animationSet),
      m_toolManager(dynamic_cast<SP_ScenePlanningToolManager*>(sources.planningTools)),
      m_drawingTools(sources.drawingTools), m_settings(sources.settings), m_view(sources.view),
      m_onionSkin(sources.onionSkin)
{
}

bool SP_SceneCanvasAdapter::IsPicking(CGraphicOps const& ops) const
{
    return ops.GetPickingMode() == CGraphicOps::ScenePicking;
}

int SP_SceneCanvasAdapter::ViewType() const
{
    return m_view ? m_view->GetViewType() : VL_View::NoView;
}

// Copies the display preferences into members at the start of each Draw, so the passes of one
// image agree. Without a preferences object the members keep what they held. The camera
// transparency is fixed at 1 here and not read from the preferences.
PR_Preferences* SP_SceneCanvasAdapter::GetDisplayPrefs()
{
    PR_Preferences* preferences = PR_Preferences::GetInstance();
    if (!preferences)
        return nullptr;
    m_smoothPegs = preferences->m_smoothPegs;
    m_fsaa = preferences->m_openGLFSAA;
    m_smoothTools = preferences->m_smoothTools;
    m_cameraTransparency = 1;
    m_boxHiliting = preferences->m_useBoxHiliting;
    m_selectionAlwaysVisible = preferences->m_selectionAlwaysVisible;
    m_outlineOnSelection = preferences->m_outlineOnSelection;
    return preferences;
}

// Composes the levels of the frame and its onion-skin neighbours into data, then gives the view
// its scene box and matrices. Frames is left empty unless there are neighbours to draw through
// cameras of their own.
void SP_SceneCanvasAdapter::MatrixSetup(CGraphicOps& ops, int frame, DopeSheetLevelId const& currentLevel,
                                        AS_DopeSheetRenderData& data, AS_DopeSheetRenderer::FrameMap& frames)
{
    UT_Rect const window = ops.GetWindowCoord();
    int const height = window.Bottom() - window.Top();
    // A window of 800 by 600 gives 1.33. One without height would divide by zero, so the view
    // keeps the ratio it had.
    if (height != 0)
        m_view->SetAspectRatio(static_cast<double>(window.Right() - window.Left()) / height);
    // The planning tool counts just while its manager is the active one; otherwise it is null, and
    // neither motion points nor an overlay are drawn for it.
    m_currentTool = m_toolManager && m_toolManager->IsCurrentToolManager() ? m_toolManager->GetCurrentTool() : nullptr;
    ops.SetModelMatrix(VS_Matrix());

    frames.clear();
    AS_SPCompositionOrder* order = SP_SceneCanvasAdapter_Order(m_animationSet);
    auto const viewType = static_cast<VL_View::ViewType>(ViewType());
    bool const allPegs = m_settings && m_settings->DisplayAllPegs();
    bool const noEffects = m_settings && m_settings->DisableAllEffects();
    AS_DopeSheetCompositor compositor;
    compositor.Compose(&data, order, frame, currentLevel, m_view->GetCamera(), true, allPegs, noEffects, true,
                       viewType);
    SP_Cube cube;
    data.GetBoundingCube(cube);

    int previous = 0;
    int next = 0;
    // Onion skin belongs to the camera view and stays out of picking, so a click cannot land on a
    // level of a neighbouring frame.
    bool const onionSkin = m_onionSkin && viewType == VL_View::CameraView && !IsPicking(ops);
    if (onionSkin)
        SP_SceneCanvasAdapter_OnionCounts(previous, next);
    int const orderSize = order ? order->GetSize() : 0;
    // Each merged frame gets its own block of level positions, one order size apart. With 10
    // levels, frame 5, two previous drawings and one next, frames 4, 3 and 6 are merged at offsets
    // 10, 20 and 30, clear of the current frame's 0 to 9.
    unsigned offset = static_cast<unsigned>(orderSize);
    auto composeOnion = [&](int onionFrame) {
        AS_DopeSheetRenderData onion;
        compositor.Compose(&onion, order, onionFrame, DopeSheetLevelId(-1), m_view->GetCamera(), false, false,
                           noEffects, true, viewType);
        SP_Cube onionCube;
        onion.GetBoundingCube(onionCube);
        // The scene box set below has to enclose the neighbouring frames too, not just the current
        // one.
        cube = cube.Union(onionCube);
        data.Merge(onion, offset);
        offset += static_cast<unsigned>(orderSize);
    };
    // Frames before the first one do not exist.
    for (int i = 1; i <= previous && frame - i >= 0; ++i)
        composeOnion(frame - i);
    for (int i = 1; i <= next; ++i)
        composeOnion(frame + i);

    VS_Vector min;
    VS_Vector max;
    cube.GetMinCorner(min);
    cube.GetMaxCorner(max);
    m_view->SetSceneBox(min, max);
    m_view->SetCompositionOrder(order);
    // Comes after the box and the order are set, and before the matrices of single frames are
    // asked for below.
    m_view->SetupGraphicOps(ops, frame);

    if (!onionSkin)
        return;
    // At frame 1 with two previous drawings and one next, this covers frames 0 to 2, the current
    // frame included. If both counts come to nothing, first equals last and the map stays empty,
    // which makes RenderCameraView draw with one camera.
    int const first = std::max(0, frame - previous);
    int const last = frame + next;
    if (first == last)
        return;
    // Each onion-skin frame is drawn through the camera of its own frame.
    for (int f = first; f <= last; ++f)
        frames[static_cast<unsigned>(f)] = {m_view->GetProjectionMatrix(f), m_view->GetViewMatrix(f)};
}

// Tells how the current level is treated. 1 is the normal case: the view is not the camera view,
// or no drawing tool is active. With a drawing tool, 0 takes the current drawing out of the
// renderer's pass so that it can go on top, and 2 leaves it in its place. Selection highlights are
// drawn in mode 1 alone.
int SP_SceneCanvasAdapter::CurrentDrawingMode() const
{
    if (ViewType() != VL_View::CameraView || !m_drawingTools || !m_drawingTools->IsCurrentToolManager() ||
        m_drawingTools->GetDrawingToolID() == 0)
        return 1;
    return m_currentDrawingOnTop ? 0 : 2;
}

// Returns at once without a view, a scene or its composition order; the passes rely on these being
// there.
void SP_SceneCanvasAdapter::Draw(CGraphicOps& ops)
{
    if (!m_view || !SP_SceneCanvasAdapter_Order(m_animationSet))
        return;
    AS_CellIterator const& iterator = AS_GlobalCellIteratorObservable;
    AS_DopeSheetLevelObj* current = iterator.GetCurrentLevelPtr();
    DopeSheetLevelId const currentId = current ? iterator.GetCurrentLevelId() : DopeSheetLevelId(-1);
    bool const selectionEmpty = iterator.IsEmptySelection();
    int const frame = iterator.GetCurrentFrame();
    GetDisplayPrefs();
    // Cleared before any pass runs, so that a current level missing from this frame's list does
    // not inherit the matrix or data of the previous image. The tool overlay then draws with the
    // identity.
    m_currentModelMatrix = VS_Matrix();
    m_currentRenderData = nullptr;
    m_currentNeedsDepthClipping = false;
    m_viewCameraKept = false;

    // The drawing tools leave the current drawing's placement on the context for their input; it goes back after.
    VS_Matrix const toolsModel = ops.GetModelMatrix();
    AS_DopeSheetRenderData data;
    AS_DopeSheetRenderer::FrameMap frames;
    MatrixSetup(ops, frame, currentId, data, frames);
    VS_Canvas* builder = ops.GetVisualBuilder();
    {
        // This scope covers the pass over the levels alone. The highlights and overlays below
        // start again from the builder state that MatrixSetup left.
        SP_SceneCanvasAdapter_StateScope const state(builder);
        m_drawMotionPoints = m_currentTool && m_currentTool->GetDrawMotionPoints();
        if (ViewType() != VL_View::CameraView)
            VU_Utils::DrawOriginMarkers(ops, kOriginMarkerColor);
        m_viewCamera = m_view->GetCamera();
        m_defaultCamera = m_animationSet->GetCurrentDopeSheet()->GetDefaultCamera();
        int const mode = CurrentDrawingMode();
        if (ViewType() == VL_View::CameraView)
            RenderCameraView(ops, data, frames, current, mode);
        else
            DrawUnselectedLevels(ops, data, current);
    }
    bool const picking = IsPicking(ops);
    // An ordinary image gets highlights over the finished levels: first the elements under
    // selected pegs, then the selected levels, which therefore end up on top.
    if (!picking) {
        DrawElementsUnderSelectedPegs(ops, data);
        DrawSelectedLevels(ops, data, CurrentDrawingMode());
    } else if (ViewType() != VL_View::CameraView && current && m_currentRenderData) {
        // The current level lies on top of everything in the picking image, so a click always reaches it first.
        DepthOff(ops, m_currentNeedsDepthClipping);
        DrawLevel(ops, current, true, m_currentModelMatrix, m_currentRenderData);
    }
    // The view camera and the tool go over the whole scene, so the depth test is off for them
    // while clipping in depth stays on.
    DepthOff(ops, true);
    DrawViewCamera(ops, selectionEmpty);
    DrawToolOverlay(ops, current);
    // The pointer may refer to data, a local of this method, so it must not outlive the call.
    m_currentRenderData = nullptr;
    ops.SetModelMatrix(toolsModel);
}

void SP_SceneCanvasAdapter::RenderCameraView(CGraphicOps& ops, AS_DopeSheetRenderData& data,
                                             AS_DopeSheetRenderer::FrameMap& frames, AS_DopeSheetLevelObj* current,
                                             int mode)
{
    if (VS_Canvas* builder = ops.GetVisualBuilder()) {
        // Depth mode is switched on without changing the clipping. With the test at always, a
        // later drawing covers an earlier one, so the list order decides what is in front.
        if (!builder->IsDepthModeEnabled())
            builder->SetDepthMode(true, builder->IsDepthClippingEnabled());
        builder->SetDepthTest(VS_CanvasObjBuilder::DepthAlways);
    }
    AS_DopeSheetRenderer renderer;
    renderer.m_viewCamera = m_viewCamera;
    renderer.m_defaultCamera = m_defaultCamera;
    renderer.m_drawMotionPoints = m_drawMotionPoints ? 1 : 0;
    // Without a settings manager the three peg switches keep the renderer's own defaults.
    if (m_settings) {
        renderer.m_displayPivotPath = m_settings->DisplayPivotPath() ? 1 : 0;
        renderer.m_displayPegGhosts = m_settings->DisplayPegGhosts() ? 1 : 0;
        renderer.m_displayPegTicks = m_settings->DisplayPegTicks() ? 1 : 0;
    }
    renderer.m_smoothPegs = m_smoothPegs ? 1 : 0;
    renderer.m_smoothTools = m_smoothTools ? 1 : 0;
    renderer.m_transparency = m_cameraTransparency;
    renderer.m_boxHiliting = m_boxHiliting ? 1 : 0;
    renderer.m_currentLevel = current;
    // With a drawing tool drawing on top, the current drawing leaves its place in the depth order; the view draws
    // it over the scene afterwards.
    renderer.m_drawCurrentLevel = current && IsShown(current) && mode != 0 ? 1 : 0;
    // The frame map is used when onion skin filled it, so that a level of another frame is seen
    // through that frame's camera.
    if (frames.empty())
        renderer.Draw(ops, data, &m_currentModelMatrix);
    else
        renderer.Draw(ops, data, frames, &m_currentModelMatrix);
    // The renderer hands back the view camera's entry; it is kept for DrawViewCamera, which runs
    // after the highlights.
    if (renderer.m_viewCameraInfo.m_level) {
        m_viewCameraInfo = renderer.m_viewCameraInfo;
        m_viewCameraKept = true;
    }
    for (SP_SceneCanvasAdapter_Info const& entry : data.GetRenderingList())
        if (entry.m_level == current && entry.m_frame == data.GetFrame())
            m_currentRenderData = entry.m_renderData ? entry.m_renderData : &data;
}

// Remembers where the current level lies for the passes that come after the list has been walked.
// The data can come out null; DrawUnselectedLevels then puts its own list's in.
void SP_SceneCanvasAdapter::TakeAsCurrent(SP_SceneCanvasAdapter_Info const& entry)
{
    m_currentNeedsDepthClipping = entry.NeedDepthClipping();
    m_currentModelMatrix = entry.m_matrix;
    // A level drawn from the list has the list's data when it keeps none of its own.
    m_currentRenderData = entry.m_renderData;
}

// Draws the side and top views' first pass in list order. The view camera is set aside and
// selected levels are passed over, for later passes to draw.
void SP_SceneCanvasAdapter::DrawUnselectedLevels(CGraphicOps& ops, AS_DopeSheetRenderData& data,
                                                 AS_DopeSheetLevelObj* current)
{
    VS_Canvas* builder = ops.GetVisualBuilder();
    bool previousClipping = false;
    bool first = true;
    for (SP_SceneCanvasAdapter_Info const& entry : data.GetRenderingList()) {
        if (entry.m_level == m_viewCamera) {
            m_viewCameraInfo = entry;
            m_viewCameraKept = true;
            continue;
        }
        bool const clipping = entry.NeedDepthClipping();
        // Depth is set for the first entry and then just where the need for clipping changes:
        // needs of no, no, yes set it at the first and third. This works because DrawPeg and
        // DrawClipEffectLevel, which alter the builder, put its state back.
        if (builder && (first || clipping != previousClipping)) {
            builder->SetDepthMode(true, clipping);
            builder->SetDepthTest(clipping ? VS_CanvasObjBuilder::DepthLessOrEqual : VS_CanvasObjBuilder::DepthAlways);
        }
        first = false;
        previousClipping = clipping;
        // Done before the selection test, since a selected current level is not drawn here but its
        // matrix and data are still needed for picking and for the tool.
        if (entry.m_level == current) {
            TakeAsCurrent(entry);
            if (!m_currentRenderData)
                m_currentRenderData = &data;
        }
        if (!IsSelected(entry.m_level))
            DrawLevel(ops, entry.m_level, entry.m_level == current, entry.m_matrix, entry.m_renderData);
    }
}

bool SP_SceneCanvasAdapter::IsSelected(AS_DopeSheetLevelObj* level) const
{
    return level && AS_GlobalCellIteratorObservable.IsLevelSelected(level->GetLevelId());
}

// With the preference for showing the selection set, this is true whatever the scene's visibility
// says. Otherwise a null level, or one that is not in the composition order, counts as hidden.
bool SP_SceneCanvasAdapter::IsShown(AS_DopeSheetLevelObj* level) const
{
    if (m_selectionAlwaysVisible)
        return true;
    AS_SPCompositionOrder* order = SP_SceneCanvasAdapter_Order(m_animationSet);
    int const index = order && level ? order->GetIdxFromLevelId(level->GetLevelId()) : -1;
    return index >= 0 && order->IsSceneVisible(index);
}

void SP_SceneCanvasAdapter::DepthOff(CGraphicOps& ops, bool clipping) const
{
    if (VS_Canvas* builder = ops.GetVisualBuilder())
        builder->SetDepthMode(false, clipping);
}

void SP_SceneCanvasAdapter::DrawElementsUnderSelectedPegs(CGraphicOps& ops, AS_DopeSheetRenderData& data)
{
    AS_SPCompositionOrder* order = SP_SceneCanvasAdapter_Order(m_animationSet);
    bool const cameraView = ViewType() == VL_View::CameraView;
    // The drawn elements and their entries, found once rather than again for every selected peg.
    struct Drawn
    {
        // Points into data's rendering list, so the list must not be composed or merged again
        // while this vector is in use.
        SP_SceneCanvasAdapter_Info const* entry;
        AS_BaseLevelElement* element;
        int index;
    };
    std::vector<Drawn> drawn;
    for (SP_SceneCanvasAdapter_Info const& entry : data.GetRenderingList()) {
        auto* element = dynamic_cast<AS_BaseLevelElement*>(entry.m_level);
        // Entries of onion-skin frames are left out; a highlight belongs to the current frame.
        if (!element || entry.m_frame != data.GetFrame())
            continue;
        int const index = order->GetIdxFromLevelId(element->GetLevelId());
        if (index >= 0)
            drawn.push_back({&entry, element, index});
    }
    for (int peg = 0; peg < order->GetSize() && !drawn.empty(); ++peg) {
        auto* pegLevel = dynamic_cast<AS_PegLevelObj*>(order->GetLevelPtr(static_cast<unsigned>(peg)));
        if (!pegLevel || !IsSelected(pegLevel))
            continue;
        for (auto const& [entryPointer, element, index] : drawn) {
            // Ancestry is tested on positions in the composition order, which is why the index was
            // looked up above. An element deep below the peg counts, not just one directly under
            // it.
            if (!order->IsAncestorOf(peg, index))
                continue;
            SP_SceneCanvasAdapter_Info const& entry = *entryPointer;
            // In the camera view, or when no data was found for the current level, a box marks the
            // element. In the other views the element is drawn again in full, with the lighter
            // tint.
            if (cameraView || !m_currentRenderData) {
                if (m_outlineOnSelection)
                    DrawSelectionOutline(ops, element, entry.m_matrix, true);
                else
                    DrawBoundingBoxHilite(ops, element, entry.m_matrix, true);
                continue;
            }
            DepthOff(ops, m_currentNeedsDepthClipping);
            if (auto* link = dynamic_cast<AS_MediaLinkLevelObj*>(element))
                DrawLinkLevel(ops, link, false, true, entry.m_matrix, entry.m_renderData);
            else
                DrawElement(ops, element, false, true, entry.m_matrix);
        }
    }
}

void SP_SceneCanvasAdapter::DrawSelectedLevels(CGraphicOps& ops, AS_DopeSheetRenderData& data, int mode)
{
    // While a drawing tool is at work in the camera view the mode is 0 or 2, and the selection is
    // left unmarked.
    if (mode != 1)
        return;
    bool const cameraView = ViewType() == VL_View::CameraView;
    for (SP_SceneCanvasAdapter_Info const& entry : data.GetRenderingList()) {
        // The view camera is left to DrawViewCamera, and levels of onion-skin frames or hidden
        // from the scene get no highlight.
        if (entry.m_frame != data.GetFrame() || entry.m_level == m_viewCamera || !IsSelected(entry.m_level) ||
            !IsShown(entry.m_level))
            continue;
        auto* element = dynamic_cast<AS_BaseLevelElement*>(entry.m_level);
        // The renderer has already drawn the levels here, so elements just get a box, if box
        // highlighting is on. Selected pegs and cameras get nothing more.
        if (cameraView) {
            if (element && m_boxHiliting) {
                if (m_outlineOnSelection)
                    DrawSelectionOutline(ops, element, entry.m_matrix, false);
                else
                    DrawBoundingBoxHilite(ops, element, entry.m_matrix, false);
            }
            continue;
        }
        DepthOff(ops, entry.NeedDepthClipping());
        // Other views passed over the selected levels before, so this is their drawing. Each
        // counts as current and gets its highlight. The list's data stands in for missing data,
        // because a media link without any is not drawn.
        DrawLevel(ops, entry.m_level, true, entry.m_matrix, entry.m_renderData ? entry.m_renderData : &data);
    }
}

void SP_SceneCanvasAdapter::DrawViewCamera(CGraphicOps& ops, bool selectionEmpty)
{
    AS_DopeSheetLevelObj* current = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    // A camera found in the list is drawn with its own matrix, in a picking pass too. One that is
    // not in the list is drawn just when it is the scene's default camera, with the identity
    // matrix and outside picking, so a click cannot hit it.
    if (m_viewCameraKept) {
        DrawLevel(ops, m_viewCameraInfo.m_level, m_viewCameraInfo.m_level == current && !selectionEmpty,
                  m_viewCameraInfo.m_matrix, nullptr);
    } else if (m_viewCamera && m_viewCamera == m_defaultCamera && !IsPicking(ops)) {
        DrawLevel(ops, m_viewCamera, false, VS_Matrix(), nullptr);
    }
}

void SP_SceneCanvasAdapter::DrawToolOverlay(CGraphicOps& ops, AS_DopeSheetLevelObj* current)
{
    if (!m_currentTool)
        return;
    // The zoom tool and the transform tool draw even with no current level; other tools need one.
    bool const drawsWithoutLevel =
        dynamic_cast<SP_CanvasZoomTool*>(m_currentTool) ||
        (m_toolManager && m_toolManager->GetTool(SP_ScenePlanningToolManager::kTransform) == m_currentTool);
    if (!current && !drawsWithoutLevel)
        return;
    VS_Canvas* builder = ops.GetVisualBuilder();
    SP_SceneCanvasAdapter_StateScope const state(builder);
    if (builder && m_smoothTools && !IsPicking(ops)) {
        builder->SetSmoothing(true);
        builder->SetTransparency(true);
    }
    // The tool draws in the current level's space, as recorded by the earlier passes.
    ops.SetModelMatrix(m_currentModelMatrix);
    m_currentTool->SetSettingsMgr(m_settings);
    m_currentTool->Draw(ops);
}

// ---- the levels

void SP_SceneCanvasAdapter::DrawLevel(CGraphicOps& ops, AS_DopeSheetLevelObj* level, bool current,
                                      VS_Matrix const& matrix, AS_DopeSheetRenderData* data)
{
    // The first cast that succeeds decides the kind. A media link without data ends here undrawn,
    // and a null level or one of another kind matches no branch and draws nothing.
    if (auto* link = dynamic_cast<AS_MediaLinkLevelObj*>(level)) {
        if (data)
            DrawLinkLevel(ops, link, current, false, matrix, data);
    } else if (auto* drawing = dynamic_cast<AS_DrawingLevelObj*>(level)) {
        DrawElement(ops, drawing, current, false, matrix);
    } else if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level)) {
        DrawPeg(ops, peg, current, matrix);
    } else if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(level)) {
        DrawCamera(ops, camera, current, matrix);
    } else if (auto* effect = dynamic_cast<AS_EffectLevel*>(level)) {
        DrawClipEffectLevel(ops, effect, current, matrix, data);
    }
}

void SP_SceneCanvasAdapter::DrawElement(CGraphicOps& ops, AS_BaseLevelElement* element, bool current,
                                        bool underSelectedPeg, VS_Matrix const& matrix)
{
    // Draws elements edge-on in the side and top views alone; in the camera view the scene
    // renderer draws them.
    int const viewType = ViewType();
    if (viewType != VL_View::SideView && viewType != VL_View::TopView)
        return;
    int const frame = AS_GlobalCellIteratorObservable.GetCurrentFrame();
    SP_SceneCanvasAdapter_SceneDrawingScope const sceneDrawing(ops);
    ops.SetModelMatrix(matrix);
    // Stays alive until the drawing below is done, so the picking object or the tint covers the
    // whole element.
    SP_SceneCanvasAdapter_ElementColorScope const color(ops, IsPicking(ops), element, current, underSelectedPeg);
    SP_ElementDrawingObj drawing(element, element->GetBBox(frame).GetRect());
    if (viewType == VL_View::SideView)
        drawing.DrawOnSideView(m_animationSet, ops, frame);
    else
        drawing.DrawOnTopView(m_animationSet, ops, frame);
}

void SP_SceneCanvasAdapter::DrawLinkLevel(CGraphicOps& ops, AS_MediaLinkLevelObj* level, bool current,
                                          bool underSelectedPeg, VS_Matrix const& matrix, AS_DopeSheetRenderData* data)
{
    int const viewType = ViewType();
    if (!data || (viewType != VL_View::SideView && viewType != VL_View::TopView))
        return;
    int const frame = AS_GlobalCellIteratorObservable.GetCurrentFrame();
    SP_SceneCanvasAdapter_SceneDrawingScope const sceneDrawing(ops);
    ops.SetModelMatrix(matrix);
    SP_SceneCanvasAdapter_ElementColorScope const color(ops, IsPicking(ops), level, current, underSelectedPeg);
    SP_ElementDrawingObj drawing(level, SP_SceneCanvasAdapter_LinkRect(*data));
    if (viewType == VL_View::SideView)
        drawing.DrawOnSideView(m_animationSet, ops, frame);
    else
        drawing.DrawOnTopView(m_animationSet, ops, frame);
}

void SP_SceneCanvasAdapter::DrawPeg(CGraphicOps& ops, AS_PegLevelObj* peg, bool current, VS_Matrix const& matrix)
{
    ops.SetModelMatrix(matrix);
    int const kind = AS_GlobalCellIteratorObservable.GetSelectionType();
    // Selected spline or frame points take the highlight away from the path they lie on.
    if (kind == kSplinePointKind || kind == kFramePointKind)
        current = false;
    bool const picking = IsPicking(ops);
    VS_Canvas* builder = ops.GetVisualBuilder();
    SP_SceneCanvasAdapter_StateScope const state(builder);
    if (builder) {
        // Smoothing stays off in picking, where a blended edge pixel would carry a colour that
        // names no object.
        if (m_smoothPegs && !picking) {
            builder->SetSmoothing(true);
            builder->SetTransparency(true);
        }
        builder->SetDepthMode(true, true);
        builder->SetDepthTest(VS_CanvasObjBuilder::DepthLessOrEqual);
    }
    SP_PegCurveOptions options;
    options.pivotPath = m_settings && m_settings->DisplayPivotPath();
    options.ghosts = m_settings && m_settings->DisplayPegGhosts();
    // Without a settings manager ticks are shown, while the pivot path and the ghosts are not.
    options.ticks = !m_settings || m_settings->DisplayPegTicks();
    options.frame = AS_GlobalCellIteratorObservable.GetCurrentFrame();
    options.motionPoints = m_drawMotionPoints;
    options.current = current;
    SP_DrawPegCurve(ops, peg, picking, options);
}

void SP_SceneCanvasAdapter::DrawCamera(CGraphicOps& ops, AS_CameraLevelObj* camera, bool current,
                                       VS_Matrix const& matrix)
{
    ops.SetModelMatrix(matrix);
    bool const picking = IsPicking(ops);
    GR_PickingColorTransform* transform = picking ? ops.GetPickingTransform() : nullptr;
    GR_PickingColorTransform::Context context{};
    if (transform)
        context = transform->BeginPickableObj(new SP_PickableCameraLevelObj(camera));
    {
        VS_Canvas* builder = ops.GetVisualBuilder();
        SP_SceneCanvasAdapter_StateScope const state(builder);
        // The view camera gets transparency but no smoothing, and other cameras get both; in a
        // picking pass neither is set.
        bool const viewCamera = camera == m_viewCamera;
        if (builder && !picking) {
            if (!viewCamera) {
                builder->SetSmoothing(true);
                builder->SetTransparency(true);
            } else if (m_cameraTransparency == 1) {
                builder->SetTransparency(true);
            }
        }
        SP_CameraDrawingObj drawing(camera);
        drawing.SetPicking(picking);
        drawing.DrawCamera(ops, static_cast<short>(AS_GlobalCellIteratorObservable.GetCurrentFrame()), current,
                           viewCamera, camera == m_defaultCamera, m_cameraTransparency != 0);
    }
    // The inner block has restored the builder by now, and the object started above is closed with
    // its own context.
    if (transform)
        transform->EndPickableObj(context);
}

// Draws what the effect was composed from, not the effect itself, using the matrices of the
// entries in its data. Since DrawLevel comes back here for an effect inside the list, nested
// effects are walked as well.
void SP_SceneCanvasAdapter::DrawClipEffectLevel(CGraphicOps& ops, AS_EffectLevel* /*effect*/, bool /*current*/,
                                                VS_Matrix const& /*matrix*/, AS_DopeSheetRenderData* data)
{
    if (!data)
        return;
    AS_DopeSheetLevelObj* current = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    SP_SceneCanvasAdapter_StateScope const state(ops.GetVisualBuilder());
    for (SP_SceneCanvasAdapter_Info const& entry : data->GetRenderingList()) {
        if (dynamic_cast<AS_CameraLevelObj*>(entry.m_level))
            continue;
        // The current level is recorded and left undrawn, so later passes know its matrix, data
        // and clipping even though it lies inside an effect.
        if (entry.m_level == current) {
            TakeAsCurrent(entry);
            continue;
        }
        DrawLevel(ops, entry.m_level, false, entry.m_matrix, entry.m_renderData);
    }
}

void SP_SceneCanvasAdapter::DrawBoundingBoxHilite(CGraphicOps& ops, AS_BaseLevelElement* element,
                                                  VS_Matrix const& matrix, bool childOfSelection)
{
    SP_SceneCanvasAdapter_SceneDrawingScope const sceneDrawing(ops);
    ops.SetModelMatrix(matrix);
    int const frame = AS_GlobalCellIteratorObservable.GetCurrentFrame();
    // The box follows the element's bounds at the current frame. The flag tells the drawing
    // whether the element itself is selected or just lies under a selected peg.
    SP_ElementDrawingObj(element, element->GetBBox(frame).GetRect()).DrawSelectionBox(ops, frame, childOfSelection);
}

void SP_SceneCanvasAdapter::DrawSelectionOutline(CGraphicOps& ops, AS_BaseLevelElement* element,
                                                 VS_Matrix const& matrix, bool childOfSelection)
{
    // The selection box stands in for the outline of a drawing's strokes.
    DrawBoundingBoxHilite(ops, element, matrix, childOfSelection);
}
