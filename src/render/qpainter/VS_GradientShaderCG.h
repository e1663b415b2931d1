#pragma once

#include "graphics/color/VS_GradientShader.h"

#include <QGradient>

#include <memory>

class VS_ColorTransform;

// A gradient fill of the painter canvas: the painter's own linear or radial gradient over the unit square of
// gradient space, its colours sampled from the colour function at every draw, so that a changed colour transform
// needs no new gradient. A linear gradient runs from x = 0 to x = 1 and continues with its end colours; a radial one
// runs from the origin to radius 1 and keeps its last colour outside. It draws only on a painter canvas.
class VS_GradientShaderCG : public VS_GradientShader
{
public:
    explicit VS_GradientShaderCG(CM_Color* color);
    ~VS_GradientShaderCG() override;

    // The bool, the corners and the mask are not used: the gradient covers the whole clip.
    void Draw(VS_Canvas* canvas, VS_ColorTransform* transform, bool cull, VS_Vector const& min, VS_Vector const& max,
              unsigned char mask) override;

    // What the colour function reads: the colour and, while Draw runs, the transform in use.
    struct EvaluationInfo
    {
        CM_Color* color = nullptr;
        VS_ColorTransform* transform = nullptr;
    };
    // The colour function: out[0..3] := red, green, blue, alpha of the colour at in[0], through the transform when
    // one is set, as fractions of 255.
    static void ColorGradientEvaluate(void* info, const double* in, double* out);

    // The stored gradient's kind; false when none is stored.
    bool HasShading() const { return m_shading != nullptr; }
    bool IsShadingAxial() const { return m_shadingIsAxial; }

private:
    void SampleColorFunction();

    std::unique_ptr<QGradient> m_shading;
    bool m_shadingIsAxial = false;
    EvaluationInfo m_info;
};
