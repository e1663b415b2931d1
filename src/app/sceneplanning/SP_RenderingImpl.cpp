/*
 * Draws cameras and pegs on behalf of the scene renderer, through an object that Sg_InitSP
 * registers with it. Each drawing takes its level, matrix and frame from the render list's entry
 * and its display switches from the renderer, changes the canvas inside a state scope, and leaves
 * the strokes to a drawing object or to SP_DrawPegCurve. In a picking pass a camera is bracketed
 * by a picking object, while a peg is passed on with the picking flag.
 */
#include "app/sceneplanning/SP_RenderingImpl.h"

#include "app/sceneplanning/SP_PegCurveDrawing.h"
#include "document/planning/SP_CameraDrawingObj.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_PegLevelObj.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_PickingColorTransform.h"

namespace {

// Paths of pegs win depth ties against the levels drawn at the same place.
constexpr float kPegDepthBias = -0.0001220703125f;
// Selection kinds of the cell iterator under which the current peg's own path is not highlighted.
constexpr int kSplinePointSelection = 128;
constexpr int kFramePointSelection = 256;

bool SP_RenderingImpl_IsPicking(CGraphicOps const& ops)
{
    return ops.GetPickingMode() == CGraphicOps::ScenePicking;
}

// Keeps the canvas's graphic state around a drawing and puts it back.
class SP_RenderingImpl_StateScope
{
public:
    explicit SP_RenderingImpl_StateScope(VS_Canvas* canvas) : m_canvas(canvas)
    {
        if (m_canvas)
            m_canvas->SaveGraphicState();
    }
    ~SP_RenderingImpl_StateScope()
    {
        if (m_canvas)
            m_canvas->RestoreGraphicState();
    }
    // A copy would restore the same saved state a second time, so copying is ruled out.
    SP_RenderingImpl_StateScope(SP_RenderingImpl_StateScope const&) = delete;
    SP_RenderingImpl_StateScope& operator=(SP_RenderingImpl_StateScope const&) = delete;

private:
    VS_Canvas* m_canvas;
};

} // namespace

// Starts a picking object for the level and returns the context that the matching EndPickableObj
// needs. A level that is not an element is treated as a camera.
GR_PickingColorTransform::Context SP_RenderingImpl::CreatePickingObject(CGraphicOps& ops, AS_DopeSheetLevelObj* level)
{
    SP_PickableObject* object = nullptr;
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(level))
        object = new SP_PickableBaseLevelObj(element);
    else
        object = new SP_PickableCameraLevelObj(dynamic_cast<AS_CameraLevelObj*>(level));
    GR_PickingColorTransform* picking = ops.GetPickingTransform();
    // With no transform to hand the object to, it is deleted here and the base class answers
    // instead.
    if (!picking) {
        delete object;
        return AS_DopeSheetRenderer::SPRendering::CreatePickingObject(ops, level);
    }
    return picking->BeginPickableObj(object);
}

void SP_RenderingImpl::DrawCamera(AS_DopeSheetRenderer& renderer, AS_DopeSheetRenderData::LevelInfo const& entry)
{
    auto* camera = dynamic_cast<AS_CameraLevelObj*>(entry.m_level);
    if (!camera || !renderer.m_graphicOps)
        return;
    CGraphicOps& ops = *renderer.m_graphicOps;
    bool const picking = SP_RenderingImpl_IsPicking(ops);
    ops.SetModelMatrix(entry.m_matrix);
    GR_PickingColorTransform::Context context{};
    GR_PickingColorTransform* transform = picking ? ops.GetPickingTransform() : nullptr;
    if (transform)
        context = CreatePickingObject(ops, camera);
    {
        VS_Canvas* canvas = ops.GetVisualBuilder();
        SP_RenderingImpl_StateScope const state(canvas);
        // The view camera is the one the scene is seen through. Outside picking, other cameras get
        // smoothing and transparency, while this one gets transparency alone, and just when the
        // renderer's setting is 1.
        bool const viewCamera = entry.m_level == renderer.m_viewCamera;
        if (canvas) {
            if (!viewCamera && !picking) {
                canvas->SetSmoothing(true);
                canvas->SetTransparency(true);
            } else if (renderer.m_transparency == 1 && !picking) {
                canvas->SetTransparency(true);
            }
        }
        SP_CameraDrawingObj drawing(camera);
        drawing.SetPicking(picking);
        drawing.DrawCamera(ops, static_cast<short>(entry.m_frame), entry.m_level == renderer.m_currentLevel, viewCamera,
                           entry.m_level == renderer.m_defaultCamera, renderer.m_transparency != 0);
    }
    // The inner block has put the canvas state back by now; the picking object is ended after it,
    // with the context from its start.
    if (transform)
        transform->EndPickableObj(context);
}

void SP_RenderingImpl::DrawPeg(AS_DopeSheetRenderer& renderer, AS_DopeSheetRenderData::LevelInfo const& entry)
{
    auto* peg = dynamic_cast<AS_PegLevelObj*>(entry.m_level);
    if (!peg || !renderer.m_graphicOps)
        return;
    CGraphicOps& ops = *renderer.m_graphicOps;
    bool const picking = SP_RenderingImpl_IsPicking(ops);
    VS_Canvas* canvas = ops.GetVisualBuilder();
    // Opened before the first change to the canvas, so the depth shift and the depth settings
    // below end with this drawing and do not reach the next level.
    SP_RenderingImpl_StateScope const state(canvas);
    // Shifts the path by -1/8192 in depth after projection. Together with the less-or-equal test
    // below, this lets it show over a level lying at the same depth.
    if (canvas)
        canvas->AddPostProjectionMatrix(VS_Matrix::CreateTranslate(VS_Vector(0.0f, 0.0f, kPegDepthBias)));
    ops.SetModelMatrix(entry.m_matrix);
    int const selection = AS_GlobalCellIteratorObservable.GetSelectionType();
    // While spline or frame points are selected, the current peg is drawn like any other, without
    // the highlight of its path.
    bool const current = entry.m_level == renderer.m_currentLevel && selection != kSplinePointSelection &&
                         selection != kFramePointSelection;
    if (canvas) {
        if (renderer.m_smoothPegs && !picking) {
            canvas->SetSmoothing(true);
            canvas->SetTransparency(true);
        }
        canvas->SetDepthMode(true, true);
        canvas->SetDepthTest(VS_CanvasObjBuilder::DepthLessOrEqual);
    }
    SP_PegCurveOptions options;
    options.pivotPath = renderer.m_displayPivotPath != 0;
    options.ghosts = renderer.m_displayPegGhosts != 0;
    options.ticks = renderer.m_displayPegTicks != 0;
    options.frame = entry.m_frame;
    options.motionPoints = renderer.m_drawMotionPoints != 0;
    options.current = current;
    SP_DrawPegCurve(ops, peg, picking, options);
}

bool Sg_InitSP()
{
    // The renderer keeps a plain pointer, so the object is static and lives on after this call. A
    // second call installs the same object again.
    static SP_RenderingImpl s_rendering;
    AS_DopeSheetRenderer::m_spRendering = &s_rendering;
    return true;
}
