#pragma once

#include "foundation/ids/UT_Id.h"
#include "graphics/canvas/VS_ColorTransform.h"
#include "graphics/context/GR_GraphicOpsColorTransform.h"
#include "graphics/renderer/GR_LayerRenderer.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

// Plays a recording through a transform that needs the palette colour of every flat object. References are looked
// up through an index built once per playback, not searched for at every flat object; a reference the data lacks is
// drawn under a fresh id that matches no colour. Neither the data nor the transform is owned.
class GR_LayerColorTransformWithColorId : public VS_ColorTransform
{
public:
    GR_LayerColorTransformWithColorId(const GR_LayerRendererColorRefData& data, GR_GraphicOpsColorTransform* transform)
        : m_data(data), m_transform(transform)
    {
        m_positions.reserve(data.m_numbers.size());
        for (std::size_t i = 0; i < data.m_numbers.size(); ++i)
            m_positions.emplace(data.m_numbers[i], i); // the first position of a number wins
    }
    bool ShadeTexture() const override { return m_transform->ShadeTextures(); }
    void ApplyColorTransform(const VS_RGBA* in, const VS_RGBA* end, VS_RGBA* out) override
    {
        for (; in != end; ++in, ++out)
            *out = m_transform->ApplyColorTransform(m_colorId, *in);
    }
    VS_RGBA ApplyColorTransform(const VS_RGBA& color) override
    {
        return m_transform->ApplyColorTransform(m_colorId, color);
    }
    bool NeedReference() override { return true; }
    void SetReference(unsigned reference) override
    {
        const auto found = m_positions.find(reference);
        if (found == m_positions.end()) {
            m_colorId = UT_Id();
            m_shaderId = 0;
            return;
        }
        m_colorId = m_data.m_colorIds[found->second];
        m_shaderId = m_data.m_shaderIds[found->second];
    }
    VS_CanvasObjId GetColorId() override { return m_shaderId; }

private:
    const GR_LayerRendererColorRefData& m_data;
    std::unordered_map<uint32_t, std::size_t> m_positions;
    CM_ColorId_t m_colorId = UT_Id();
    VS_CanvasObjId m_shaderId = 0;
    GR_GraphicOpsColorTransform* m_transform;
};
