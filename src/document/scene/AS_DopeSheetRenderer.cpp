/*
 * Walks the ordered render list of a composed frame and draws each entry by its level type, with
 * the context's matrices, colour transform and depth state set around it. Control runs from Draw
 * through DrawList and DrawEntry to DrawLevel, which recurses into nested render data for media
 * links and clip effects. The link matrix, the link colours and the count of open stencils are
 * members that the recursion reads, so an instance serves one walk at a time. m_graphicOps must be
 * set before a drawing method runs; both Draw overloads do that. The current level's matrix is
 * handed back on the way through the optional pointer.
 */
#include "document/scene/AS_DopeSheetRenderer.h"

#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/FX_Base.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_GraphicNormalColorTransform.h"
#include "graphics/context/GR_GraphicOpsColorWashColorTransform.h"
#include "graphics/context/GR_GraphicOpsHiliteColorTransform.h"
#include "graphics/context/GR_GraphicOpsWashColorTransform.h"
#include "graphics/context/GR_RendererAdaptor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

using LevelInfo = AS_DopeSheetRenderData::LevelInfo;

namespace {

constexpr float kHiliteAmount = 0.6f;
constexpr int kSceneDrawingElement = 1;
constexpr int kSceneDrawingClipMask = 4;

// Shared highlight for elements whose colour transform was already set by the caller. It is never
// given an entry's colours, so nothing has to be reset between uses.
GR_GraphicOpsHiliteColorTransform& SelectionHilite()
{
    static GR_GraphicOpsHiliteColorTransform s_hilite(kHiliteAmount);
    return s_hilite;
}

// The cast gives null for a null level and for other level classes, and an effect level may hold
// no effect; each of these answers false.
bool IsClipEffect(const AS_DopeSheetLevelObj* level)
{
    auto const* effectLevel = dynamic_cast<const AS_EffectLevel*>(level);
    FX_Base* effect = effectLevel ? effectLevel->GetEffect() : nullptr;
    return effect && effect->GetEffectType() == FX_Base::kClipType;
}

// Keeps the builder's whole graphic state over a scope; nothing without a canvas.
class GraphicStateScope
{
public:
    // Saving here and restoring in the destructor keeps the builder's state balanced on the early
    // returns of the methods that use the scope.
    explicit GraphicStateScope(VS_Canvas* canvas) : m_canvas(canvas)
    {
        if (m_canvas)
            m_canvas->SaveGraphicState();
    }
    ~GraphicStateScope()
    {
        if (m_canvas)
            m_canvas->RestoreGraphicState();
    }
    // A copy would restore the same saved state twice.
    GraphicStateScope(const GraphicStateScope&) = delete;
    GraphicStateScope& operator=(const GraphicStateScope&) = delete;

private:
    VS_Canvas* m_canvas;
};

} // namespace

AS_DopeSheetRenderer::SPRendering* AS_DopeSheetRenderer::m_spRendering = nullptr;

AS_DopeSheetRenderer::SPRendering::~SPRendering() = default;

GR_PickingColorTransform::Context AS_DopeSheetRenderer::SPRendering::CreatePickingObject(CGraphicOps&,
                                                                                         AS_DopeSheetLevelObj*)
{
    return GR_PickingColorTransform::Context{VS_RGBA(0, 0, 0, 255)};
}

void AS_DopeSheetRenderer::SPRendering::DrawPeg(AS_DopeSheetRenderer&, const LevelInfo&) {}

void AS_DopeSheetRenderer::SPRendering::DrawCamera(AS_DopeSheetRenderer&, const LevelInfo&) {}

AS_DopeSheetRenderer::SPRendering* AS_DopeSheetRenderer::GetSPRenderingImplementation()
{
    // The fallback lets callers use the result without a null check before an implementation is
    // installed.
    static SPRendering s_nothing;
    return m_spRendering ? m_spRendering : &s_nothing;
}

AS_DopeSheetRenderer::AS_DopeSheetRenderer() = default;

AS_DopeSheetRenderer::~AS_DopeSheetRenderer() = default;

// State of one pass over a list. It lives on DrawList's stack and is passed by reference, so each
// entry sees what earlier entries switched and DrawEntry can leave out calls that would change
// nothing.
struct AS_DopeSheetRenderer::ListWalk
{
    AS_DopeSheetRenderData& renderData;
    // Null for a single-frame list; otherwise DrawEntry handles the list as an onion skin.
    FrameMap* frames;
    bool depthCleared = false;
    // Clipping need of the last entry handled; false at first, to match the DepthAlways test set
    // by DrawList.
    bool depthClipping = false;
    // Frame whose projection and view are loaded at the moment.
    int matricesFrame = 0;
};

void AS_DopeSheetRenderer::Draw(CGraphicOps& ops, AS_DopeSheetRenderData& renderData, VS_Matrix* matrix)
{
    m_graphicOps = &ops;
    DrawList(renderData, nullptr, matrix);
}

void AS_DopeSheetRenderer::Draw(CGraphicOps& ops, AS_DopeSheetRenderData& renderData, FrameMap& frames,
                                VS_Matrix* matrix)
{
    m_graphicOps = &ops;
    DrawList(renderData, &frames, matrix);
}

void AS_DopeSheetRenderer::DrawList(AS_DopeSheetRenderData& renderData, FrameMap* frames, VS_Matrix* matrix)
{
    // The instance may draw more than once, so the camera entry and link state of an earlier walk
    // are dropped. The link colours need no reset: they are read only while m_inLinkLevel is set,
    // and DrawLinkLevel fills them first.
    m_viewCameraInfo = LevelInfo();
    m_inLinkLevel = 0;
    m_linkMatrix.IdentityMatrix();
    VS_Canvas* canvas = m_graphicOps->GetVisualBuilder();
    GraphicStateScope state(canvas);
    if (canvas) {
        // Depth mode is switched on with the clipping setting found on the canvas, which passes
        // through unchanged.
        if (!canvas->IsDepthModeEnabled())
            canvas->SetDepthMode(true, canvas->IsDepthClippingEnabled());
        // Every fragment passes this test, so entries cover each other in list order until an
        // entry needs clipping.
        canvas->SetDepthTest(VS_CanvasObjBuilder::DepthAlways);
    }
    ListWalk walk{renderData, frames};
    // The matrices the caller left in the context are taken as those of the render data's own
    // frame.
    walk.matricesFrame = renderData.GetFrame();
    for (LevelInfo const& entry : renderData.GetRenderingList())
        DrawEntry(walk, entry, matrix);
}

// The order of the steps matters: the matrix is reported before any return can skip the entry, the
// view camera leaves before the depth state is touched, and the depth state is set before anything
// is drawn.
void AS_DopeSheetRenderer::DrawEntry(ListWalk& walk, const LevelInfo& entry, VS_Matrix* matrix)
{
    bool const currentFrame = entry.m_frame == walk.renderData.GetFrame();
    bool const isCurrent = entry.m_level && entry.m_level == m_currentLevel;
    // An onion skin can hold the current level once per frame, and only the entry of the render
    // data's own frame reports. With that frame at 10, the entries of frames 9 and 11 leave the
    // matrix alone.
    if (matrix && isCurrent && (!walk.frames || currentFrame)) {
        *matrix = entry.m_matrix;
        if (!walk.frames && !m_drawCurrentLevel)
            return;
    }
    // The view camera's entry is copied for later use instead of being drawn. Returning here also
    // keeps it from clearing the depth buffer or switching the depth mode.
    if (entry.m_level && entry.m_level == m_viewCamera) {
        m_viewCameraInfo = entry;
        return;
    }
    if (VS_Canvas* canvas = m_graphicOps->GetVisualBuilder()) {
        // The first entry that is not a background element clears the depth buffer, so depth
        // written by the backgrounds cannot hide what follows. One clear per walk is enough; a
        // second would discard the depth of entries already drawn.
        if (!walk.depthCleared && entry.CalculatePrimeOrder() != 0 && !m_graphicOps->IsInDrawingMode()) {
            canvas->ClearDepthBuffer();
            walk.depthCleared = true;
        }
        // The mode is sent only when the need changes: for element, element, peg, camera there is
        // one switch, before the peg.
        bool const clipping = entry.NeedDepthClipping();
        if (clipping != walk.depthClipping) {
            canvas->SetDepthMode(true, clipping);
            canvas->SetDepthTest(clipping ? VS_CanvasObjBuilder::DepthLessOrEqual : VS_CanvasObjBuilder::DepthAlways);
            walk.depthClipping = clipping;
        }
    }
    if (!entry.m_level)
        return;
    if (!walk.frames) {
        // Locked levels are left out of scene picking only; in other modes they are drawn as
        // usual.
        if (m_graphicOps->GetPickingMode() == CGraphicOps::ScenePicking && entry.m_level->IsScenePlanningLocked())
            return;
        // Here the editing canvas can stand in for a vector level only; a current bitmap level is
        // drawn from its own data.
        if (isCurrent && entry.m_level->GetType() == kVectorLevelType)
            DrawCurrentDrawing(entry, matrix);
        else
            DrawLevel(entry, matrix);
        return;
    }
    // Matrices are loaded when the frame changes. With the render data at frame 10 and entries of
    // frames 9, 9 and 10, those of 9 are loaded once and then those of 10, so the map needs the
    // render data's own frame as well. A frame without matrices is drawn with the ones loaded
    // last.
    if (entry.m_frame != walk.matricesFrame) {
        auto const found = walk.frames->find(static_cast<unsigned>(entry.m_frame));
        if (found != walk.frames->end()) {
            m_graphicOps->SetProjectionMatrix(found->second.m_projection);
            m_graphicOps->SetViewMatrix(found->second.m_view);
            walk.matricesFrame = entry.m_frame;
        }
    }
    if (!currentFrame)
        DrawOnionSkinEntry(walk, entry, matrix);
    else if (isCurrent)
        DrawCurrentDrawing(entry, matrix);
    else
        DrawLevel(entry, matrix);
}

// Mode 2 without a canvas draws nothing and does not fall back to the stored drawing. With a
// canvas, its objects are drawn from index 1, so object 0 is left out.
void AS_DopeSheetRenderer::DrawCurrentDrawing(const LevelInfo& entry, VS_Matrix* matrix)
{
    if (m_currentDrawingMode == 1)
        DrawLevel(entry, matrix);
    else if (m_currentDrawingMode == 2 && m_currentDrawingCanvas)
        m_currentDrawingCanvas->DrawAllCanvasObj(*m_graphicOps, 1);
}

void AS_DopeSheetRenderer::DrawOnionSkinEntry(ListWalk& walk, const LevelInfo& entry, VS_Matrix* matrix)
{
    // Negative for frames before the render data's frame, which selects the "before" colour below.
    int const distance = entry.m_frame - walk.renderData.GetFrame();
    // The wash grows with the distance in either direction: 0.725 one frame away, 0.85 two frames
    // away.
    float const strength = 0.6f + 0.125f * static_cast<float>(std::abs(distance));
    PR_Preferences const& preferences = *PR_Preferences::GetInstance();
    std::unique_ptr<GR_GraphicOpsColorTransform> wash;
    if (preferences.m_enableOSShade)
        wash = std::make_unique<GR_GraphicOpsColorWashColorTransform>(
            strength, distance < 0 ? preferences.m_colorBefore : preferences.m_colorAfter);
    else
        wash = std::make_unique<GR_GraphicOpsWashColorTransform>(strength);
    // The wash belongs to this call and the context is only lent a pointer, so the previous
    // transform must go back before the unique pointer is destroyed.
    GR_GraphicOpsColorTransform* previous = m_graphicOps->SetColorTransform(wash.get());
    DrawLevel(entry, matrix);
    m_graphicOps->SetColorTransform(previous);
}

// Entry point for the list walk and for the recursion from links and clip effects. Level types
// without a case draw nothing.
void AS_DopeSheetRenderer::DrawLevel(const LevelInfo& entry, VS_Matrix* matrix)
{
    if (!entry.m_level)
        return;
    switch (entry.m_level->GetType()) {
    case kVectorLevelType:
    case kBitmapLevelType:
        DrawElement(entry);
        break;
    case kPegLevelType:
        GetSPRenderingImplementation()->DrawPeg(*this, entry);
        break;
    case kCameraLevelType:
        GetSPRenderingImplementation()->DrawCamera(*this, entry);
        break;
    case kMediaLinkLevelType:
        DrawLinkLevel(entry, matrix);
        break;
    case kEffectLevelType:
        // Colour transforms were folded into the entries below them by the compositor.
        if (IsClipEffect(entry.m_level))
            DrawClipEffectLevel(entry, matrix);
        break;
    default:
        break;
    }
}

bool AS_DopeSheetRenderer::IsPicking() const
{
    return m_graphicOps->GetPickingMode() == CGraphicOps::ScenePicking;
}

// Purpose, colours, model matrix and highlight are set in the context, the level draws itself, and
// all four are put back by hand at the end. No scope guards them, so a return added in between
// would leave the context changed.
void AS_DopeSheetRenderer::DrawElement(const LevelInfo& entry)
{
    CGraphicOps& ops = *m_graphicOps;
    bool const picking = IsPicking();
    VS_Matrix const savedModel = ops.GetModelMatrix();
    int const savedPurpose = ops.GetSceneDrawing();
    ops.SetSceneDrawing(kSceneDrawingElement);

    // The entry's colours go through a transform of our own: the context's identity is shared and never changed.
    // Washes and highlights already set by the caller stay in charge.
    GR_GraphicNormalColorTransform entryColors;
    GR_GraphicOpsColorTransform* beforeColors = nullptr;
    bool const ownColors = !picking && ops.GetColorTransform()->IsNormalColorTransform();
    // Inside a link the entry's colours apply first and the link's second: (c * mult + add) *
    // scale + offset. With mult 0.5, add 10, scale 0.5 and offset 20, the combined multiplier is
    // 0.25 and the combined offset 25.
    for (int k = 0; k < 4; ++k) {
        entryColors.m_multipliers[k] = entry.m_colorMult[k] * (m_inLinkLevel ? m_linkColorScale[k] : 1.0f);
        entryColors.m_offsets[k] =
            m_inLinkLevel ? entry.m_colorAdd[k] * m_linkColorScale[k] + m_linkColorOffset[k] : entry.m_colorAdd[k];
    }
    if (ownColors)
        beforeColors = ops.SetColorTransform(&entryColors);
    // The entry's matrix stands on the left and applies first, then the link's, the same order as
    // model * projection in DrawClipMask.
    ops.SetModelMatrix(m_inLinkLevel ? entry.m_matrix * m_linkMatrix : entry.m_matrix);

    GR_PickingColorTransform::Context picked{};
    GR_GraphicOpsHiliteColorTransform entryHilite(kHiliteAmount);
    // A media link is picked as a whole through the object DrawLinkLevel begins, so the elements
    // inside it begin none of their own.
    bool const pickable = !m_inLinkLevel && picking;
    GR_GraphicOpsColorTransform* beforeHilite = nullptr;
    bool hilited = false;
    if (pickable) {
        picked = GetSPRenderingImplementation()->CreatePickingObject(ops, entry.m_level);
    } else if (!m_inLinkLevel && !m_boxHiliting &&
               AS_GlobalCellIteratorObservable.IsLevelSelected(entry.m_level->GetLevelId())) {
        // The highlight takes the entry's colours first: a selected level stays under its colour-transform effects.
        if (ownColors) {
            std::copy_n(entryColors.m_multipliers, 4, entryHilite.m_multipliers);
            std::copy_n(entryColors.m_offsets, 4, entryHilite.m_offsets);
            beforeHilite = ops.SetColorTransform(&entryHilite);
        } else {
            beforeHilite = ops.SetColorTransform(&SelectionHilite());
        }
        hilited = true;
    }

    VS_Canvas* canvas = ops.GetVisualBuilder();
    {
        // Confines smoothing and transparency to this one level.
        GraphicStateScope state(canvas);
        if (canvas && !picking) {
            if (m_smoothDrawings) {
                canvas->SetSmoothing(true);
                canvas->SetTransparency(true);
            } else if (m_transparency) {
                canvas->SetTransparency(true);
            }
        }
        entry.m_level->Draw(ops, entry.m_frame);
    }

    if (pickable) {
        if (GR_PickingColorTransform* transform = ops.GetPickingTransform())
            transform->EndPickableObj(picked);
    } else if (hilited) {
        // With entry colours set, beforeHilite is the address of entryColors, so the highlight
        // must be undone before the colours. In the other order the context would be left pointing
        // at a local variable.
        ops.SetColorTransform(beforeHilite);
    }
    if (ownColors)
        ops.SetColorTransform(beforeColors);
    ops.SetSceneDrawing(savedPurpose);
    ops.SetModelMatrix(savedModel);
}

// Draws a template's nested list under the link's matrix, colours and palettes. Picking and
// highlighting treat the link as one object, because DrawElement does neither while m_inLinkLevel
// is set.
void AS_DopeSheetRenderer::DrawLinkLevel(const LevelInfo& entry, VS_Matrix* matrix)
{
    AS_DopeSheetRenderData* nested = entry.m_renderData;
    // Nothing has been changed in the context yet, so this return has nothing to restore.
    if (!nested || !nested->GetPaletteList())
        return;
    CGraphicOps& ops = *m_graphicOps;
    bool const picking = IsPicking();
    GR_PickingColorTransform::Context picked{};
    GR_GraphicOpsHiliteColorTransform hilite(kHiliteAmount);
    GR_GraphicOpsColorTransform* beforeHilite = nullptr;
    bool hilited = false;
    if (picking) {
        picked = GetSPRenderingImplementation()->CreatePickingObject(ops, entry.m_level);
    } else if (entry.m_level == m_currentLevel && !PR_Preferences::GetInstance()->m_useBoxHiliting) {
        beforeHilite = ops.SetColorTransform(&hilite);
        hilited = true;
    }
    // DrawElement and DrawClipMask use the link matrix, and DrawElement the link colours, only
    // while this is nonzero, so all of them are filled before the loop.
    m_inLinkLevel = 1;
    std::copy_n(entry.m_colorAdd, 4, m_linkColorOffset);
    std::copy_n(entry.m_colorMult, 4, m_linkColorScale);
    m_linkMatrix = entry.m_matrix;
    // The palettes used so far go back after the loop, so levels drawn after the link get their
    // own again.
    const GR_PaletteResolver* beforePalettes = ops.AttachPalettes(nested->GetPaletteList());
    // Nested media links, pegs, cameras and sounds of the template are not drawn.
    for (LevelInfo const& inner : nested->GetRenderingList()) {
        if (!inner.m_level)
            continue;
        AS_DopeSheetLevelType const type = inner.m_level->GetType();
        if (type == kVectorLevelType || type == kBitmapLevelType || type == kEffectLevelType)
            DrawLevel(inner, matrix);
    }
    ops.AttachPalettes(beforePalettes);
    m_inLinkLevel = 0;
    if (picking) {
        if (GR_PickingColorTransform* transform = ops.GetPickingTransform())
            transform->EndPickableObj(picked);
    } else if (hilited) {
        ops.SetColorTransform(beforeHilite);
    }
}

// Entries inside a clip effect do not pass through DrawEntry, so the clip code reports the current
// level here. The value is the entry's own matrix, without the link matrix.
void AS_DopeSheetRenderer::ReportMatrix(const LevelInfo& entry, VS_Matrix* matrix) const
{
    if (matrix && entry.m_level && entry.m_level == m_currentLevel)
        *matrix = entry.m_matrix;
}

// Finds the mask, draws the content against its stencil, then draws the pegs. It relies on the
// list's order, in which group 0 sorts last: for groups 1, 1, 0, 0 the search stops at the third
// entry, and the mask is the first vector level of the first two.
void AS_DopeSheetRenderer::DrawClipEffectLevel(const LevelInfo& entry, VS_Matrix* matrix)
{
    AS_DopeSheetRenderData* nested = entry.m_renderData;
    if (!nested)
        return;
    // Undoes on every way out what DrawClipMask leaves in the builder, such as the flattening
    // matrix, which has to last while the content is drawn.
    GraphicStateScope state(m_graphicOps->GetVisualBuilder());
    AS_DopeSheetRenderData::RenderList const& list = nested->GetRenderingList();

    // The leading entries of the clip groups hold the clip shape: the first vector drawing among them.
    auto clipped = list.begin();
    const LevelInfo* mask = nullptr;
    for (; clipped != list.end() && clipped->m_clipGroup != 0; ++clipped) {
        if (!mask && clipped->m_level && clipped->m_level->GetType() == kVectorLevelType)
            mask = &*clipped;
    }
    bool stencilOpen = false;
    // Without a vector drawing in the leading groups the content is drawn unclipped, and the
    // leading entries are passed over except for pegs.
    if (mask) {
        if (!DrawClipMask(*mask, entry.m_maskVisible, matrix, stencilOpen))
            return;
        // A clip that is not applied opens no stencil, and its shape entries are drawn like the
        // others, so the walk starts again at the first entry.
        if (!mask->m_clipApplied)
            clipped = list.begin();
    }

    for (auto it = clipped; it != list.end(); ++it) {
        AS_DopeSheetLevelObj* level = it->m_level;
        if (!level)
            continue;
        // Cameras in the effect are recorded, not drawn; with several, the last one in the list
        // stays.
        if (level->GetType() == kCameraLevelType)
            m_viewCameraInfo = *it;
        else if (level->GetType() != kPegLevelType)
            DrawLevel(*it, matrix);
        ReportMatrix(*it, matrix);
    }
    // stencilOpen belongs to this call, so an effect that opened no stencil does not clear that of
    // an enclosing one.
    if (stencilOpen) {
        m_graphicOps->GetRenderer()->ClearStencil();
        --m_openStencils;
    }
    // Pegs are drawn last, unclipped.
    for (LevelInfo const& inner : list) {
        if (inner.m_level && inner.m_level->GetType() == kPegLevelType) {
            DrawLevel(inner, matrix);
            ReportMatrix(inner, matrix);
        }
    }
}

// Three outcomes: false for an applied mask outside the depth range; true with stencilOpen
// untouched when the clip is not applied; true with stencilOpen set once the shape has been drawn
// into the stencil.
bool AS_DopeSheetRenderer::DrawClipMask(const LevelInfo& mask, bool maskVisible, VS_Matrix* matrix, bool& stencilOpen)
{
    CGraphicOps& ops = *m_graphicOps;
    VS_Canvas* canvas = ops.GetVisualBuilder();
    // Must come before the depth is computed below, which reads the model matrix back from the
    // canvas.
    ops.SetModelMatrix(m_inLinkLevel ? mask.m_matrix * m_linkMatrix : mask.m_matrix);
    float depth = 0.0f;
    if (canvas) {
        VS_Matrix model;
        VS_Matrix projection;
        canvas->GetModelMatrix(model);
        canvas->GetProjectionMatrix(projection);
        depth = (model * projection).TransformVector(VS_Vector()).z;
    }
    // Both ends of the range -1 to 1 are kept. Without a canvas the depth stays 0 and the test
    // passes.
    if (mask.m_clipApplied && (depth < -1.0f || depth > 1.0f))
        return false;
    // Only the outermost clip effect flattens; content inside an open stencil already lies at that
    // mask's depth.
    if (canvas && m_openStencils == 0) {
        // Everything clipped is drawn at the mask's depth.
        VS_Matrix flatten;
        // Element 10 scales z and element 14 shifts it, so z becomes 0 * z + depth: with depth 0.3
        // and w = 1, points at -0.5 and 0.9 both land at 0.3.
        flatten[10] = 0.0f;
        flatten[14] = depth;
        canvas->AddPostProjectionMatrix(flatten);
    }
    if (!mask.m_clipApplied)
        return true;

    // Ends the mask's depth test and transparency before the content is drawn. The flattening was
    // added before this scope, so it stays in force until the caller's scope ends.
    GraphicStateScope state(canvas);
    int const savedPurpose = ops.GetSceneDrawing();
    ops.SetSceneDrawing(kSceneDrawingClipMask);
    // Multipliers of 0 discard the drawing's own colours, so only the offsets count.
    GR_GraphicNormalColorTransform shape;
    std::fill_n(shape.m_multipliers, 4, 0.0f);
    shape.m_offsets[3] = 64.0f;
    bool const scenePicking = IsPicking();
    int const savedPicking = ops.GetPickingMode();
    bool useShape = true;
    GR_PickingColorTransform::Context picked{};
    bool pickable = false;
    // Makes the shape neither pickable nor visible: picking is off, no fragment passes the depth
    // test and the alpha is 0. It is still drawn between BeginStencil and EndStencil.
    auto hideMask = [&] {
        ops.SetPickingMode(CGraphicOps::NoPicking);
        if (canvas)
            canvas->SetDepthTest(VS_CanvasObjBuilder::DepthNever);
        shape.m_offsets[3] = 0.0f;
    };
    if (ops.IsInDrawingMode()) {
        shape.m_offsets[3] = 0.0f;
    } else if (scenePicking && !maskVisible) {
        hideMask();
    } else if (!m_inLinkLevel && scenePicking && maskVisible) {
        picked = GetSPRenderingImplementation()->CreatePickingObject(ops, mask.m_level);
        pickable = true;
        // The shape's colours would replace the transform that picking has in place.
        useShape = false;
    } else if (!m_inLinkLevel && !scenePicking && maskVisible) {
        // The shape shows as black at a quarter of full opacity.
        if (canvas)
            canvas->SetTransparency(true);
    } else {
        // Reached by a mask that is not shown, outside picking, and by a visible mask inside a
        // media link.
        hideMask();
    }
    GR_GraphicOpsColorTransform* beforeColors = useShape ? ops.SetColorTransform(&shape) : nullptr;
    ops.GetRenderer()->BeginStencil(false);
    // Stays raised until DrawClipEffectLevel clears the stencil, so clip effects among the clipped
    // content find it nonzero and add no second flattening.
    ++m_openStencils;
    stencilOpen = true;
    mask.m_level->Draw(ops, mask.m_frame);
    ReportMatrix(mask, matrix);
    ops.GetRenderer()->EndStencil();
    if (useShape)
        ops.SetColorTransform(beforeColors);
    if (pickable) {
        if (GR_PickingColorTransform* transform = ops.GetPickingTransform())
            transform->EndPickableObj(picked);
    }
    // hideMask may have switched picking off; the clipped content drawn next needs the caller's
    // mode again.
    ops.SetPickingMode(savedPicking);
    ops.SetSceneDrawing(savedPurpose);
    return true;
}
