#pragma once

#include "document/scene/AS_DopeSheetRenderData.h"
#include "document/scene/AS_LevelIds.h"
#include "graphics/canvas/VL_View.h"

#include <vector>

class AS_CameraLevelObj;
class AS_CellIterator;
class AS_CompositionOrder;

// Turns a scene's composition order at one frame into render data: a single walk over the order with a stack of
// render states, where pegs, effects and parameter groups push a state that applies to their descendants. Media-link
// levels are composed recursively into nested render data and flattened into the plane of the parent.
class AS_DopeSheetCompositor
{
public:
    // The distance at which a camera with a 30 degree field of view sees a field 5000 units wide: the camera that
    // flattens a composed frame, and the one that looks at a nested scene.
    static float CameraDistance();

    struct RenderState
    {
        // From another state's matrix and colours, or the neutral ones; depth 1, clip group 0, no target.
        void Init(const RenderState* from);

        VS_Matrix m_matrix;
        float m_colorMult[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float m_colorAdd[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // The state applies to entries of this depth and deeper.
        int m_depth = 1;
        int m_clipGroup = 0;
        bool m_insideClip = false;
        AS_DopeSheetRenderData* m_target = nullptr;
    };

    AS_DopeSheetCompositor() = default;
    virtual ~AS_DopeSheetCompositor();

    // currentLevel is shown even when hidden (-1: none); camera is the viewing camera; withPegsAndCameras makes
    // pegs and cameras entries, allPegs every peg; disableEffects skips every effect but the current level's.
    void Compose(AS_DopeSheetRenderData* renderData, AS_CompositionOrder* order, int frame,
                 const DopeSheetLevelId& currentLevel, AS_CameraLevelObj* camera, bool withPegsAndCameras, bool allPegs,
                 bool disableEffects, bool unused, VL_View::ViewType viewType);
    // The selected levels of an iterator, unplaced.
    void ComposeDM(AS_DopeSheetRenderData* renderData, AS_CellIterator* iterator, int frame);
    // Drops entries at or behind a camera with a 30 degree field of view over 5000 units, and brings the others
    // into the plane z = 0 at the size that camera shows them, keeping their drawing order.
    void FlattenAndClipMediaList(AS_DopeSheetRenderData* renderData) const;
    void ApplyRenderState(AS_DopeSheetRenderData::LevelInfo& entry) const;

    void SetIncludeSoundLevels(bool include) { m_includeSoundLevels = include; }
    bool GetIncludeSoundLevels() const { return m_includeSoundLevels; }
    void SetHideClipMasks(bool hide) { m_hideClipMasks = hide; }
    bool GetHideClipMasks() const { return m_hideClipMasks; }

private:
    struct Walk;

    // A compositor for a nested scene, which knows the scenes being composed around it.
    explicit AS_DopeSheetCompositor(const AS_DopeSheetCompositor& parent);
    void BeginComposing(const AS_CompositionOrder* order);

    void ComposeEntry(Walk& walk, int index);
    void ComposeElement(Walk& walk, int index, RenderState& state);
    void ComposeMediaLink(Walk& walk, int index, RenderState& state);
    void ComposePeg(Walk& walk, int index, RenderState& state);
    void ComposeCamera(Walk& walk, int index, RenderState& state);
    void ComposeEffect(Walk& walk, int index, RenderState& state);
    void ComposeClip(Walk& walk, int index, RenderState& state, bool skipped);
    // Composes the nested scene of a media-link level into nested data of renderData; false when the level shows
    // nothing (nothing loaded, or a scene that would show itself).
    bool ComposeNestedMedia(AS_DopeSheetRenderData& renderData, AS_DopeSheetLevelObj& level, int frame,
                            const DopeSheetLevelId& currentLevel, VL_View::ViewType viewType,
                            AS_DopeSheetRenderData*& nested);
    AS_DopeSheetRenderData::LevelInfo MakeEntry(Walk& walk, int index, const RenderState& state) const;
    const RenderState& Top() const { return m_stateStack.back(); }

    std::vector<RenderState> m_stateStack;
    bool m_includeSoundLevels = false;
    bool m_hideClipMasks = true;
    // The orders of the scenes composed around this compositor's, outermost first.
    std::vector<const AS_CompositionOrder*> m_outerOrders;
    // Those and the order being composed: a media link to one of them would never end.
    std::vector<const AS_CompositionOrder*> m_composing;
};
