#include "render/qpainter/VS_GradientShaderCG.h"

#include "graphics/canvas/VS_ColorTransform.h"
#include "graphics/color/CM_Color.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <QBrush>

#include <algorithm>
#include <set>

namespace {

// Samples of the colour function between the markers: the painter interpolates between its stops with premultiplied
// alpha, the colour function without, so translucent gradients need dense stops to follow the function.
constexpr int kSamples = 256;

} // namespace

VS_GradientShaderCG::VS_GradientShaderCG(CM_Color* color) : VS_GradientShader(color)
{
    m_info.color = color;
}

VS_GradientShaderCG::~VS_GradientShaderCG() = default;

void VS_GradientShaderCG::ColorGradientEvaluate(void* info, const double* in, double* out)
{
    const auto* evaluation = static_cast<const EvaluationInfo*>(info);
    const CM_Rgba sample = evaluation->color->GetColor(in[0]);
    VS_RGBA c(sample.r, sample.g, sample.b, sample.a);
    if (evaluation->transform)
        c = evaluation->transform->ApplyColorTransform(c);
    out[0] = c.r / 255.0;
    out[1] = c.g / 255.0;
    out[2] = c.b / 255.0;
    out[3] = c.a / 255.0;
}

void VS_GradientShaderCG::SampleColorFunction()
{
    std::set<double> positions;
    for (int i = 0; i <= kSamples; ++i)
        positions.insert(static_cast<double>(i) / kSamples);
    // The markers' own positions keep sharp steps sharp.
    for (const CM_GradientData& marker : m_info.color->GetCurrentVersion())
        positions.insert(std::clamp(marker.m_position, 0.0, 1.0));
    QGradientStops stops;
    for (double t : positions) {
        double rgba[4];
        ColorGradientEvaluate(&m_info, &t, rgba);
        stops.append({t, QColor::fromRgbF(static_cast<float>(rgba[0]), static_cast<float>(rgba[1]),
                                          static_cast<float>(rgba[2]), static_cast<float>(rgba[3]))});
    }
    m_shading->setStops(stops);
}

void VS_GradientShaderCG::Draw(VS_Canvas* canvas, VS_ColorTransform* transform, bool /*cull*/, VS_Vector const& /*min*/,
                               VS_Vector const& /*max*/, unsigned char /*mask*/)
{
    if (!m_info.color)
        return;
    const bool linear = IsLinear();
    if (IsColorDirty() || (m_shading && linear != m_shadingIsAxial))
        m_shading.reset();
    if (!m_shading) {
        if (linear)
            m_shading = std::make_unique<QLinearGradient>(0.0, 0.0, 1.0, 0.0);
        else
            m_shading = std::make_unique<QRadialGradient>(0.0, 0.0, 1.0);
        // Extended at both ends: the end colours go on beyond.
        m_shading->setSpread(QGradient::PadSpread);
        m_shadingIsAxial = linear;
    }
    m_info.transform = transform;
    if (auto* painterCanvas = dynamic_cast<VS_CanvasCG*>(canvas)) {
        SampleColorFunction();
        painterCanvas->DrawGradient(QBrush(*m_shading));
    }
    m_info.transform = nullptr;
    SetColorDirty(false);
}
