#pragma once

#include "foundation/shared/UT_SharedPtr.h"
#include "graphics/canvas/VS_ArrayType.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/context/GR_GraphicOpsColorTransform.h"
#include "graphics/context/GR_PickableObj.h"

#include <cstdint>
#include <memory>
#include <vector>

class GR_Color;
class GR_PickingLayers;

// The colour transform of a picking pass: whatever colour is asked for, the answer is the index colour of the
// object being drawn. Index i (1 to 16777215) is the opaque colour r = i mod 256, g = (i / 256) mod 256,
// b = (i / 65536) mod 256; index 0, opaque black, is "nothing here" and the background of the picking image.
class GR_PickingColorTransform : public GR_GraphicOpsColorTransform
{
public:
    // The colour that was current before an object began.
    struct Context
    {
        VS_RGBA m_color;
    };

    static constexpr uint32_t s_maxIndex = 0xFFFFFF;

    GR_PickingColorTransform() = default;
    GR_PickingColorTransform(const GR_PickingColorTransform&) = delete;
    GR_PickingColorTransform& operator=(const GR_PickingColorTransform&) = delete;
    ~GR_PickingColorTransform() override;

    using GR_GraphicOpsColorTransform::GetColor;
    VS_RGBA GetColor(const CM_BaseColorObj* color) override;
    virtual VS_RGBA GetColor(const UT_SharedPtr<GR_Color>& reference, const CM_BaseColorObj* color) const;
    virtual VS_RGBA GetColor(const UT_SharedPtr<GR_Color>& reference, const CM_BaseColorObj* color,
                             float gradientPosition) const;
    using GR_GraphicOpsColorTransform::ApplyColorTransform;
    // out becomes as long as in, every entry the current colour.
    virtual void ApplyColorTransform(const VS_ArrayType<VS_RGBA>& in, VS_ArrayType<VS_RGBA>& out) const;

    // Registers a heap object (the transform owns it from now on) under the next index and makes that index's colour
    // current. Objects nest: EndPickableObj with the returned context goes back to the enclosing object's colour.
    // Objects beyond the last index are kept but drawn as nothing, so that they can never be mistaken for another.
    Context BeginPickableObj(GR_PickableObj* object);
    void EndPickableObj(const Context& context);

    // The object drawn in a colour (alpha ignored); null for index 0 or an index no object has.
    GR_PickableObj* At(VS_RGBA color) const;
    uint32_t GetObjectCount() const { return static_cast<uint32_t>(m_objects.size()); }
    // Back to opaque black with no object; every registered object is let go.
    void ClearPickingObjCol();

    // The objects registered after the first `count`, shared with whoever keeps them beyond this pass.
    std::vector<std::shared_ptr<GR_PickableObj>> ObjectsAfter(uint32_t count) const;
    // Registers objects kept from an earlier pass after those already here, leaving the current colour as it is.
    // Answers the index of the first; 0, registering nothing, when the last would pass the last index. Objects handed
    // over (moved in) are taken without touching their counts.
    uint32_t AddObjects(std::vector<std::shared_ptr<GR_PickableObj>> objects);

    // The pieces of earlier picking images that the pass may lay again instead of drawing them; null when none are
    // kept for this transform.
    GR_PickingLayers* GetLayers() const { return m_layers; }
    void SetLayers(GR_PickingLayers* layers) { m_layers = layers; }

    static VS_RGBA IndexColor(uint32_t index);

private:
    std::vector<std::shared_ptr<GR_PickableObj>> m_objects;
    VS_RGBA m_currentColor{0, 0, 0, 255};
    GR_PickingLayers* m_layers = nullptr;
};
