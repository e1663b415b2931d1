#pragma once

#include "graphics/canvas/VS_ColorTransform.h"
#include "graphics/context/GR_GraphicOpsColorTransform.h"

// Plays a recording through a context's colour transform, all colours at once. The transform is not owned.
class GR_LayerColorTransform : public VS_ColorTransform
{
public:
    explicit GR_LayerColorTransform(GR_GraphicOpsColorTransform* transform) : m_transform(transform) {}
    bool ShadeTexture() const override { return m_transform->ShadeTextures(); }
    void ApplyColorTransform(const VS_RGBA* in, const VS_RGBA* end, VS_RGBA* out) override
    {
        m_transform->ApplyColorTransform(in, end, out);
    }
    VS_RGBA ApplyColorTransform(const VS_RGBA& color) override { return m_transform->ApplyColorTransform(color); }
    bool NeedReference() override { return false; }
    void SetReference(unsigned) override {}
    VS_CanvasObjId GetColorId() override { return 0; }

private:
    GR_GraphicOpsColorTransform* m_transform;
};
