#pragma once

class CGraphicOps;
class GR_GraphicOpsColorTransform;

// Installs a colour transform in a drawing context for a scope and puts the previous one back at its end. Owns
// neither; declare it after the transform object so that it restores before the transform goes.
class GR_ColorTransformAutoSetter
{
public:
    // Restores nothing unless Set is called.
    explicit GR_ColorTransformAutoSetter(CGraphicOps& context);
    GR_ColorTransformAutoSetter(CGraphicOps& context, GR_GraphicOpsColorTransform* transform);
    GR_ColorTransformAutoSetter(const GR_ColorTransformAutoSetter&) = delete;
    GR_ColorTransformAutoSetter& operator=(const GR_ColorTransformAutoSetter&) = delete;
    ~GR_ColorTransformAutoSetter();

    // Saves the transform current now and installs this one.
    void Set(GR_GraphicOpsColorTransform* transform);

private:
    CGraphicOps* m_context;
    GR_GraphicOpsColorTransform* m_saved = nullptr;
};
