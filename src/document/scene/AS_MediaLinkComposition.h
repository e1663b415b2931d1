#pragma once

#include "foundation/shared/UT_Hook.h"

class AS_DopeSheetLevelObj;
class AS_SPCompositionOrder;
class GR_PaletteResolver;

// What the frame compositor needs of a media-link level (a library template played as a nested scene): the scene
// it shows at a frame. The media layer installs the real answer; until then media-link levels compose to nothing.
class AS_MediaLinkComposition
{
public:
    struct NestedScene
    {
        // The composition order of the nested scene; it identifies the scene for the recursion guard.
        AS_SPCompositionOrder* m_order = nullptr;
        const GR_PaletteResolver* m_palettes = nullptr;
        // The frame inside the nested scene.
        int m_frame = 0;
    };

    virtual ~AS_MediaLinkComposition() = default;
    // False when the level shows no loaded scene at the frame (no sequence, no media object, scene not loaded).
    virtual bool FindNestedScene(AS_DopeSheetLevelObj& level, int frame, NestedScene& scene) = 0;

    static UT_Hook<AS_MediaLinkComposition*>& Hook();
};
