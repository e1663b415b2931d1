/*
 * Walks a composition order by rising index and writes one entry per drawn level into sorted
 * render lists, widening the bounds on the way. Compose drives the walk; ComposeEntry first drops
 * the render states that the new entry has left, then hands it to the routine for its type.
 * Entries take colours and clip group from the top of the state stack, and land in the target that
 * the state names, which a clip effect redirects to nested data. Media links run a second
 * compositor and flatten its result before the outer entry is added.
 */
#include "document/scene/AS_DopeSheetCompositor.h"

#include "document/motion/SP_Utils.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CompositionOrder.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_MediaLinkComposition.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/FX_Base.h"
#include "document/scene/FX_ColorTransform.h"

#include <algorithm>
#include <cmath>

using LevelInfo = AS_DopeSheetRenderData::LevelInfo;

float AS_DopeSheetCompositor::CameraDistance()
{
    // Half the field over the tangent of half the angle: 2500 / tan(15 degrees) is about 9330.
    static float const s_distance = static_cast<float>(2500.0 / std::tan(15.0 * 3.141592653589793 / 180.0));
    return s_distance;
}

namespace {

VS_Matrix LevelMatrix(AS_DopeSheetLevelObj& level, int frame)
{
    VS_Matrix matrix;
    level.GetMatrix(matrix, frame);
    return matrix;
}

VS_Matrix ParentMatrix(AS_CompositionOrder* order, int frame, DopeSheetLevelId level, int kind)
{
    VS_Matrix matrix;
    // Parent chains are kept by scene-planning orders only; an order of another kind places nothing.
    if (auto* spOrder = dynamic_cast<AS_SPCompositionOrder*>(order))
        SP_Utils::GetParentMatrix(spOrder, frame, level, kind, matrix, kNoLevelId);
    return matrix;
}

// The corner taken through the matrix, at the depth of the matrix's translation.
VS_Vector PlacedCorner(const VS_Matrix& matrix, const VS_Vector& corner)
{
    VS_Vector placed = matrix.TransformVector(corner);
    // The corner's own depth is discarded, since nested content lies flat in its level's plane:
    // with a translation z of -200, both corners of a cube end up at -200.
    placed.z = matrix.GetTranslation().z;
    return placed;
}

} // namespace

// The arguments of one Compose call, shared by the routines below. Bounds go to renderData here
// even inside a clip effect, while entries go to the target of the render state.
struct AS_DopeSheetCompositor::Walk
{
    AS_DopeSheetRenderData* renderData;
    AS_CompositionOrder* order;
    int frame;
    DopeSheetLevelId currentLevel;
    AS_CameraLevelObj* camera;
    bool withPegsAndCameras;
    bool allPegs;
    bool disableEffects;
    VL_View::ViewType viewType;

    AS_DopeSheetLevelObj* Level(int index) const { return order->GetLevelPtr(static_cast<unsigned>(index)); }
    // The first test keeps entries whose own id is kNoLevelId from counting as current when no
    // level is.
    bool IsCurrent(int index) const { return currentLevel != kNoLevelId && order->GetLevelId(index) == currentLevel; }
    bool IsShown(int index) const
    {
        return (order->IsSceneVisible(index) && order->IsConsidered(index)) || IsCurrent(index);
    }
};

void AS_DopeSheetCompositor::RenderState::Init(const RenderState* from)
{
    if (from) {
        m_matrix = from->m_matrix;
        std::copy_n(from->m_colorMult, 4, m_colorMult);
        std::copy_n(from->m_colorAdd, 4, m_colorAdd);
    } else {
        m_matrix.IdentityMatrix();
        std::fill_n(m_colorMult, 4, 1.0f);
        std::fill_n(m_colorAdd, 4, 0.0f);
    }
    m_depth = 1;
    m_clipGroup = 0;
    m_target = nullptr;
}

AS_DopeSheetCompositor::~AS_DopeSheetCompositor() = default;

// Not a full copy: the parent's list of orders in progress becomes the outer list, the state stack
// starts empty and clip masks start hidden.
AS_DopeSheetCompositor::AS_DopeSheetCompositor(const AS_DopeSheetCompositor& parent)
    : m_includeSoundLevels(parent.m_includeSoundLevels), m_outerOrders(parent.m_composing)
{
}

void AS_DopeSheetCompositor::BeginComposing(const AS_CompositionOrder* order)
{
    // Starting again from the outer orders lets one compositor be used repeatedly without old
    // orders piling up: with outer orders {A}, composing B gives {A, B} each time.
    m_composing = m_outerOrders;
    m_composing.push_back(order);
}

void AS_DopeSheetCompositor::Compose(AS_DopeSheetRenderData* renderData, AS_CompositionOrder* order, int frame,
                                     const DopeSheetLevelId& currentLevel, AS_CameraLevelObj* camera,
                                     bool withPegsAndCameras, bool allPegs, bool disableEffects, bool,
                                     VL_View::ViewType viewType)
{
    m_stateStack.clear();
    if (!renderData || !order)
        return;
    renderData->Clear();
    renderData->SetFrame(frame);
    BeginComposing(order);
    RenderState root;
    root.Init(nullptr);
    root.m_target = renderData;
    m_stateStack.push_back(root);
    Walk walk{renderData, order, frame, currentLevel, camera, withPegsAndCameras, allPegs, disableEffects, viewType};
    // Rising order matters, because a peg, effect or group must push its state before its
    // descendants are reached.
    for (int index = 0; index < order->GetSize(); ++index)
        ComposeEntry(walk, index);
}

void AS_DopeSheetCompositor::ComposeEntry(Walk& walk, int index)
{
    int const depth = walk.order->GetLevelDepth(index);
    // A peg at depth 2 pushes a state of depth 3: a following entry at depth 3 keeps it, one at
    // depth 2 pops it. The root state stays whatever the depth, so Top() has something to return.
    while (m_stateStack.size() > 1 && m_stateStack.back().m_depth > depth)
        m_stateStack.pop_back();
    AS_DopeSheetLevelObj* level = walk.Level(index);
    if (!level)
        return;
    // A working copy; changes made to it reach the descendants only if it is pushed.
    RenderState state = Top();
    switch (level->GetType()) {
    case kVectorLevelType:
    case kBitmapLevelType:
        if (walk.IsShown(index))
            ComposeElement(walk, index, state);
        break;
    case kMediaLinkLevelType:
        if (walk.IsShown(index))
            ComposeMediaLink(walk, index, state);
        break;
    case kPegLevelType:
        // Called for hidden pegs too, because they still move their descendants.
        ComposePeg(walk, index, state);
        break;
    case kCameraLevelType:
        if (walk.withPegsAndCameras && walk.IsShown(index))
            ComposeCamera(walk, index, state);
        break;
    case kSoundLevelType:
        if (m_includeSoundLevels && walk.order->IsSceneVisible(index)) {
            // A sound entry keeps its place in the target's list but takes no placement, colour or
            // clip group from the states around it.
            LevelInfo entry = MakeEntry(walk, index, state);
            entry.m_matrix.IdentityMatrix();
            std::fill_n(entry.m_colorMult, 4, 1.0f);
            std::fill_n(entry.m_colorAdd, 4, 0.0f);
            entry.m_clipGroup = 0;
            state.m_target->GetRenderingList().insert(entry);
        }
        break;
    case kEffectLevelType:
        ComposeEffect(walk, index, state);
        break;
    case kParamGroupLevelType:
        state.m_depth = depth + 1;
        // Directly under an active clip effect each group gets clip group 1, as siblings start
        // from the same popped-back state; a group nested in one of them gets 2.
        if (state.m_insideClip)
            ++state.m_clipGroup;
        m_stateStack.push_back(state);
        break;
    default:
        break;
    }
}

// Leaves the matrix to the caller. Colours and clip group come from the top of the stack, not from
// the state passed in, which supplies only the target.
LevelInfo AS_DopeSheetCompositor::MakeEntry(Walk& walk, int index, const RenderState& state) const
{
    LevelInfo entry;
    ApplyRenderState(entry);
    entry.m_index = index;
    entry.m_level = walk.Level(index);
    entry.m_renderData = state.m_target;
    entry.m_frame = walk.frame;
    return entry;
}

void AS_DopeSheetCompositor::ApplyRenderState(LevelInfo& entry) const
{
    // Needs a state on the stack, so it is valid only once Compose has pushed the root.
    RenderState const& top = Top();
    std::copy_n(top.m_colorMult, 4, entry.m_colorMult);
    std::copy_n(top.m_colorAdd, 4, entry.m_colorAdd);
    entry.m_clipGroup = top.m_clipGroup;
}

void AS_DopeSheetCompositor::ComposeElement(Walk& walk, int index, RenderState& state)
{
    LevelInfo entry = MakeEntry(walk, index, state);
    // The level's own matrix stands left of the inherited one, the same order in which ComposePeg
    // builds the chain.
    entry.m_matrix = LevelMatrix(*entry.m_level, walk.frame) * state.m_matrix;
    state.m_target->GetRenderingList().insert(entry);
    auto* element = dynamic_cast<AS_BaseLevelElement*>(entry.m_level);
    if (!element)
        return;
    GR_Box2d const box = element->GetTransformedBBox(walk.frame, entry.m_matrix);
    // A drawing with an empty box stays in the list but does not widen the bounds.
    if (box.IsEmpty())
        return;
    float const z = entry.m_matrix.GetTranslation().z;
    // The corners are minimum x with maximum y, then the opposite: a box from (10, 20) to (110,
    // 80) at z -50 gives (10, 80, -50) and (110, 20, -50).
    walk.renderData->UpdateBoundingCube(
        VS_Vector(static_cast<float>(box.GetMin().x), static_cast<float>(box.GetMax().y), z),
        VS_Vector(static_cast<float>(box.GetMax().x), static_cast<float>(box.GetMin().y), z));
}

void AS_DopeSheetCompositor::ComposeMediaLink(Walk& walk, int index, RenderState& state)
{
    AS_DopeSheetRenderData* nested = nullptr;
    if (!ComposeNestedMedia(*walk.renderData, *walk.Level(index), walk.frame, walk.currentLevel, walk.viewType, nested))
        return;
    LevelInfo entry = MakeEntry(walk, index, state);
    entry.m_matrix = LevelMatrix(*entry.m_level, walk.frame) * state.m_matrix;
    // Pointing at the nested data instead of the target list is what makes FlattenAndClipMediaList
    // descend into this entry.
    entry.m_renderData = nested;
    state.m_target->GetRenderingList().insert(entry);
    if (nested->IsBoundingCubeEmpty())
        return;
    VS_Vector min;
    VS_Vector max;
    nested->GetBoundingCube(min, max);
    walk.renderData->UpdateBoundingCube(PlacedCorner(entry.m_matrix, min), PlacedCorner(entry.m_matrix, max));
}

bool AS_DopeSheetCompositor::ComposeNestedMedia(AS_DopeSheetRenderData& renderData, AS_DopeSheetLevelObj& level,
                                                int frame, const DopeSheetLevelId& currentLevel,
                                                VL_View::ViewType viewType, AS_DopeSheetRenderData*& nested)
{
    AS_MediaLinkComposition* media = AS_MediaLinkComposition::Hook().Get();
    AS_MediaLinkComposition::NestedScene scene;
    if (!media || !media->FindNestedScene(level, frame, scene) || !scene.m_order)
        return false;
    // A template that shows itself, directly or through other templates, would be composed without end.
    if (std::find(m_composing.begin(), m_composing.end(), scene.m_order) != m_composing.end())
        return false;
    // Created only after the checks, so a link that shows nothing leaves no empty nested data
    // behind. If A links to B and B back to A, the inner compositor finds A in {A, B} and stops.
    nested = renderData.CreateNestedRenderData();
    nested->SetPaletteList(scene.m_palettes);
    AS_DopeSheetCompositor inner(*this);
    // The nested scene runs at its own frame, with effects on but without pegs, cameras or a
    // viewing camera as entries.
    inner.Compose(nested, scene.m_order, scene.m_frame, currentLevel, nullptr, false, false, false, true, viewType);
    inner.FlattenAndClipMediaList(nested);
    return true;
}

void AS_DopeSheetCompositor::ComposePeg(Walk& walk, int index, RenderState& state)
{
    auto* peg = dynamic_cast<AS_PegLevelObj*>(walk.Level(index));
    if (peg && walk.withPegsAndCameras && (walk.allPegs || walk.IsShown(index))) {
        LevelInfo entry = MakeEntry(walk, index, state);
        VS_Matrix staticTranslation;
        peg->GetStaticTranslationMatrix(staticTranslation, walk.frame);
        // The peg's own entry uses just its static translation, whereas the state pushed below
        // carries its full matrix to the descendants.
        entry.m_matrix = staticTranslation * state.m_matrix;
        state.m_target->GetRenderingList().insert(entry);
        SP_Cube cube;
        peg->GetBoundingCube(cube, entry.m_matrix);
        walk.renderData->UpdateBoundingCube(cube);
    }
    state.m_depth = walk.order->GetLevelDepth(index) + 1;
    state.m_matrix = LevelMatrix(*walk.Level(index), walk.frame) * Top().m_matrix;
    m_stateStack.push_back(state);
}

void AS_DopeSheetCompositor::ComposeCamera(Walk& walk, int index, RenderState& state)
{
    LevelInfo entry = MakeEntry(walk, index, state);
    // Taken from the parent chain with eTranslationRotation instead of from the state's matrix,
    // which holds the full peg matrices.
    entry.m_matrix =
        ParentMatrix(walk.order, walk.frame, walk.order->GetLevelId(index), SP_Utils::eTranslationRotation);
    state.m_target->GetRenderingList().insert(entry);
    auto* camera = dynamic_cast<AS_CameraLevelObj*>(walk.Level(index));
    // The viewing camera gets an entry but does not add to the bounds.
    if (!camera || camera == walk.camera)
        return;
    // The camera fills a cube of its own: in the side and top views it empties the cube it is given, which must not
    // drop the bounds of the levels composed before it.
    SP_Cube cube;
    camera->GetBoundingCube(cube, walk.frame, walk.viewType);
    if (!cube.IsEmpty())
        walk.renderData->UpdateBoundingCube(cube);
}

void AS_DopeSheetCompositor::ComposeEffect(Walk& walk, int index, RenderState& state)
{
    auto* effectLevel = dynamic_cast<AS_EffectLevel*>(walk.Level(index));
    FX_Base* effect = effectLevel ? effectLevel->GetEffect() : nullptr;
    // Without an effect no state is pushed, so the descendants simply continue with the state
    // above.
    if (!effect)
        return;
    // Being the current level overrides both reasons to skip, the general switch and the entry's
    // own visibility.
    bool const skipped =
        (walk.disableEffects || !(walk.order->IsSceneVisible(index) && walk.order->IsConsidered(index))) &&
        !walk.IsCurrent(index);
    int const depth = walk.order->GetLevelDepth(index);
    switch (effect->GetEffectType()) {
    case FX_Base::kColorTransformType:
        if (!skipped) {
            if (auto* transform = dynamic_cast<FX_ColorTransform*>(effect)) {
                float mult[4];
                float add[4];
                transform->GetColorTransform(mult, add, effectLevel->GetEffectiveFrameNumber(walk.frame));
                // The inherited transform acts first, then this effect's. Inherited 0.5 and 10
                // with an effect of 2 and 5 give 1 and 25: a value of 100 becomes 60 and then 125,
                // the same as 100 * 1 + 25.
                for (int k = 0; k < 4; ++k) {
                    state.m_colorMult[k] *= mult[k];
                    state.m_colorAdd[k] = state.m_colorAdd[k] * mult[k] + add[k];
                }
            }
        }
        // Pushed for a skipped effect as well, with the colours unchanged; in both cases the clip
        // group restarts at 0 for the descendants.
        state.m_depth = depth + 1;
        state.m_clipGroup = 0;
        m_stateStack.push_back(state);
        break;
    case FX_Base::kClipType:
        ComposeClip(walk, index, state, skipped);
        break;
    default:
        break;
    }
}

void AS_DopeSheetCompositor::ComposeClip(Walk& walk, int index, RenderState& state, bool skipped)
{
    int const depth = walk.order->GetLevelDepth(index);
    state.m_insideClip = !skipped;
    state.m_clipGroup = 0;
    state.m_depth = depth + 1;
    // A skipped clip keeps the outer target, so its descendants are drawn unclipped among the
    // entries around it.
    if (skipped) {
        m_stateStack.push_back(state);
        return;
    }
    // Still carries the surrounding clip group, because the new state with group 0 is not on the
    // stack yet.
    LevelInfo entry = MakeEntry(walk, index, state);
    AS_DopeSheetRenderData* nested = walk.renderData->CreateNestedRenderData();
    entry.m_renderData = nested;
    // The clip shape is the first shown vector drawing among the effect's descendants.
    for (int child = index + 1; child < walk.order->GetSize() && walk.order->GetLevelDepth(child) > depth; ++child) {
        AS_DopeSheetLevelObj* level = walk.Level(child);
        if (!level)
            continue;
        if (level->GetType() == kParamGroupLevelType) {
            // Provisional: a shown vector drawing found later replaces this value.
            entry.m_maskVisible = walk.IsShown(child) && !m_hideClipMasks;
        } else if (level->GetType() == kVectorLevelType && walk.IsShown(child)) {
            if (auto* element = dynamic_cast<AS_BaseLevelElement*>(level)) {
                switch (element->GetElementType()) {
                case AS_BaseLevelElement::kElementType0:
                    entry.m_primeOrderOverride = 1;
                    break;
                case AS_BaseLevelElement::kElementType1:
                    entry.m_primeOrderOverride = 4;
                    break;
                case AS_BaseLevelElement::kElementType2:
                    entry.m_primeOrderOverride = 0;
                    break;
                }
            }
            entry.m_maskVisible = walk.IsCurrent(child) && !m_hideClipMasks;
            // Pegs between the effect and the drawing have not been walked yet, so the stack lacks
            // their matrices and the whole parent chain is computed instead.
            entry.m_matrix = LevelMatrix(*level, walk.frame) *
                             ParentMatrix(walk.order, walk.frame, level->GetLevelId(), SP_Utils::eFullMatrix);
            break;
        }
    }
    // Must come before the target changes, or the clip entry would land in its own nested data.
    state.m_target->GetRenderingList().insert(entry);
    state.m_target = nested;
    m_stateStack.push_back(state);
}

void AS_DopeSheetCompositor::ComposeDM(AS_DopeSheetRenderData* renderData, AS_CellIterator* iterator, int frame)
{
    if (!renderData || !iterator)
        return;
    renderData->Clear();
    renderData->SetFrame(frame);
    // Registers the iterator's order, so that a media link back to the same scene is refused here
    // too.
    BeginComposing(iterator->GetCompositionOrder());
    if (!iterator->FirstLevel())
        return;
    int count = 0;
    do {
        // Counted before the null check, so indices start at 1 and a missing level leaves a gap.
        // The continue below still advances, as it jumps to the loop condition.
        ++count;
        AS_DopeSheetLevelObj* level = iterator->GetCurrentLevelPtr();
        if (!level)
            continue;
        LevelInfo entry;
        entry.m_index = count;
        entry.m_level = level;
        entry.m_renderData = renderData;
        entry.m_frame = frame;
        switch (level->GetType()) {
        case kSoundLevelType:
        case kVectorLevelType:
        case kBitmapLevelType:
            renderData->GetRenderingList().insert(entry);
            break;
        case kMediaLinkLevelType: {
            AS_DopeSheetRenderData* nested = nullptr;
            if (ComposeNestedMedia(*renderData, *level, frame, kNoLevelId, VL_View::CameraView, nested)) {
                entry.m_renderData = nested;
                renderData->GetRenderingList().insert(entry);
            }
            break;
        }
        // Pegs, cameras, effects and groups give no entry here, and no state stack is used.
        default:
            break;
        }
    } while (iterator->NextLevel());
}

void AS_DopeSheetCompositor::FlattenAndClipMediaList(AS_DopeSheetRenderData* renderData) const
{
    if (!renderData)
        return;
    float const cameraZ = CameraDistance();
    AS_DopeSheetRenderData::RenderList& list = renderData->GetRenderingList();
    std::vector<LevelInfo> kept;
    kept.reserve(list.size());
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        LevelInfo entry = *it;
        float const z = entry.m_matrix.GetTranslation().z;
        // Also keeps the division below from meeting zero or giving a negative scale.
        if (z >= cameraZ)
            continue;
        // Perspective size: z = 0 gives 1, half the camera distance gives 2, and a level as far
        // behind the plane as the camera is in front of it gives 0.5.
        float const s = cameraZ / (cameraZ - z);
        entry.m_matrix.Scale(s, s, 1.0f);
        // Element 14 is the z translation; it may be cleared only after z has been read for the
        // scale.
        entry.m_matrix[14] = 0.0f;
        // Ordinary entries point at their own list, and following them would recurse without end.
        // Nested data that is already flat has z = 0 and so scale 1, which makes a second pass
        // harmless to its placement.
        if (entry.m_renderData && entry.m_renderData != renderData)
            FlattenAndClipMediaList(entry.m_renderData);
        kept.push_back(entry);
    }
    // Numbered so that the order is kept: group 0 draws the higher index first, clip groups the lower one.
    int const count = static_cast<int>(kept.size());
    AS_DopeSheetRenderData::RenderList flattened;
    for (int n = 0; n < count; ++n) {
        LevelInfo& entry = kept[static_cast<std::size_t>(n)];
        // The list was read backwards, so n = 0 is drawn last. With three entries kept, group 0
        // gets 0, 1, 2 and clip groups get 2, 1, 0.
        entry.m_index = entry.m_clipGroup == 0 ? n : count - 1 - n;
        flattened.insert(entry);
    }
    list.swap(flattened);
}
