/*
 * Draws gradients as smooth-shaded triangles, with colours placed at the marker positions and the
 * canvas blending between them. Draw picks a strip of vertical edges for a linear gradient or
 * concentric rings for any other colour type. Beyond the outermost markers the end colours
 * continue flat until the requested box is covered. Marker positions are expected in ascending
 * order, since both paths walk them once from first to last.
 */
#include "graphics/color/VS_GradientShader.h"

#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_ColorTransform.h"
#include "graphics/canvas/VS_Framework.h"
#include "graphics/canvas/VS_TextureShader.h"
#include "graphics/color/CM_Color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr int kQuarterSteps = 64;

// Holds the first quadrant only; WalkCircle gets the other three by changing signs.
struct QuarterCircle
{
    std::array<float, kQuarterSteps> cosines{};
    std::array<float, kQuarterSteps> sines{};
};

// cos and sin of i·π/128: a quarter turn in 64 steps.
QuarterCircle const& Quarter()
{
    // Built once, on first use, and shared by all circles; initialisation of a local static is
    // thread-safe.
    static const QuarterCircle s_quarter = [] {
        QuarterCircle quarter;
        for (int i = 0; i < kQuarterSteps; ++i) {
            const double angle = i * std::numbers::pi / 128.0;
            quarter.cosines[i] = static_cast<float>(std::cos(angle));
            quarter.sines[i] = static_cast<float>(std::sin(angle));
        }
        return quarter;
    }();
    return s_quarter;
}

// Calls visit with the 256 points (cos, sin) of the unit circle, quadrant by quadrant.
template <class Visit> void WalkCircle(Visit visit)
{
    QuarterCircle const& q = Quarter();
    for (int i = 0; i < kQuarterSteps; ++i)
        visit(q.cosines[i], q.sines[i]);
    // Walks the table backwards so that the angle keeps growing while the cosine is negated; the
    // last quadrant does the same and ends on (1, 0), where the walk began.
    for (int i = kQuarterSteps - 1; i >= 0; --i)
        visit(-q.cosines[i], q.sines[i]);
    for (int i = 0; i < kQuarterSteps; ++i)
        visit(-q.cosines[i], -q.sines[i]);
    for (int i = kQuarterSteps - 1; i >= 0; --i)
        visit(q.cosines[i], -q.sines[i]);
}

VS_RGBA Transformed(VS_ColorTransform* transform, VS_RGBA color)
{
    return transform ? transform->ApplyColorTransform(color) : color;
}

void AddPoint(VS_CanvasObjBuilder* builder, VS_RGBA color, VS_Vector const& point)
{
    builder->AddColor(color);
    builder->AddVertice(point);
}

} // namespace

VS_GradientShader::VS_GradientShader(CM_Color* color) : m_color(color) {}

VS_GradientShader::~VS_GradientShader() = default;

// False for a null colour too, and any type other than linear is treated as radial.
bool VS_GradientShader::IsLinear() const
{
    return m_color && m_color->GetColorType() == CM_Color::kLinearGradient;
}

void VS_GradientShader::Draw(VS_Canvas* canvas, VS_ColorTransform* transform, bool /*cull*/, VS_Vector const& min,
                             VS_Vector const& max, unsigned char /*mask*/)
{
    if (!canvas || !m_color)
        return;
    // Needed for the blend between vertex colours; it is switched off again at the end, whatever
    // the setting was before.
    canvas->SetSmoothShading(true);
    if (IsLinear())
        DrawLinearGradient(canvas, transform, min, max);
    else
        DrawCircularGradient(canvas, transform, min, max);
    canvas->SetSmoothShading(false);
}

// Adds one pair of points, at min.y and max.y, for each x where the colour is fixed. For a box
// from -0.5 to 1.5 with markers at 0 and 1 the pairs lie at -0.5, 0, 1 and 1.5, and the two outer
// strips have a single colour.
void VS_GradientShader::DrawLinearGradient(VS_Canvas* canvas, VS_ColorTransform* transform, VS_Vector const& min,
                                           VS_Vector const& max)
{
    canvas->BeginTriangleStrip();
    VS_RGBA color = Transformed(transform, m_color->GetColor(0.0));
    if (min.x < 0.0f) {
        AddPoint(canvas, color, min);
        AddPoint(canvas, color, VS_Vector(min.x, max.y, 0.0f));
    }
    float last = min.x;
    for (CM_GradientData const& marker : m_color->GetCurrentVersion()) {
        const auto position = static_cast<float>(marker.m_position);
        color = Transformed(transform, marker.m_color);
        AddPoint(canvas, color, VS_Vector(position, min.y, 0.0f));
        AddPoint(canvas, color, VS_Vector(position, max.y, 0.0f));
        last = position;
    }
    // The variable still holds the last marker's colour, which fills the rest of the box to the
    // right.
    if (last < max.x) {
        AddPoint(canvas, color, VS_Vector(max.x, min.y, 0.0f));
        AddPoint(canvas, color, max);
    }
    canvas->EndObject();
}

// The point of a box farthest from the origin is a corner, so four lengths are enough: (-3, -4) to
// (1, 2) gives 5.
float VS_GradientShader::CoveringRadius(VS_Vector const& min, VS_Vector const& max)
{
    return std::max({min.Magnitude(), max.Magnitude(), VS_Vector(max.x, min.y, min.z).Magnitude(),
                     VS_Vector(min.x, max.y, min.z).Magnitude()});
}

void VS_GradientShader::DrawCircularGradient(VS_Canvas* canvas, VS_ColorTransform* transform, VS_Vector const& min,
                                             VS_Vector const& max)
{
    const float reach = CoveringRadius(min, max);
    auto const& markers = m_color->GetCurrentVersion();
    if (markers.empty())
        return;
    auto marker = markers.begin();
    auto radius = static_cast<float>(marker->m_position);
    VS_RGBA color = Transformed(transform, marker->m_color);
    // A first marker at 0 needs no flat disc; the next circle then starts at radius 0 and becomes
    // a fan.
    if (radius > 0.0f) {
        if (reach <= radius) {
            DrawCircle(canvas, 0.0f, reach, color, color);
            return;
        }
        DrawCircle(canvas, 0.0f, radius, color, color);
    }
    for (++marker; marker != markers.end(); ++marker) {
        const auto position = static_cast<float>(marker->m_position);
        const VS_RGBA next = Transformed(transform, marker->m_color);
        if (reach <= position) {
            DrawCircle(canvas, radius, reach, color, next);
            return;
        }
        DrawCircle(canvas, radius, position, color, next);
        radius = position;
        color = next;
    }
    if (radius < reach)
        DrawCircle(canvas, radius, reach, color, color);
}

void VS_GradientShader::DrawCircle(VS_CanvasObjBuilder* builder, float inner, float outer, VS_RGBA innerColor,
                                   VS_RGBA outerColor)
{
    // A ring is a strip alternating between inner and outer points. With no hole, a fan around one
    // centre vertex replaces it, avoiding triangles collapsed at the origin.
    if (inner != 0.0f) {
        builder->BeginTriangleStrip();
        WalkCircle([&](float c, float s) {
            AddPoint(builder, innerColor, VS_Vector(c * inner, s * inner, 0.0f));
            AddPoint(builder, outerColor, VS_Vector(c * outer, s * outer, 0.0f));
        });
        AddPoint(builder, innerColor, VS_Vector(inner, 0.0f, 0.0f));
        AddPoint(builder, outerColor, VS_Vector(outer, 0.0f, 0.0f));
    } else {
        builder->BeginTriangleFan();
        AddPoint(builder, innerColor, VS_Vector());
        WalkCircle([&](float c, float s) { AddPoint(builder, outerColor, VS_Vector(c * outer, s * outer, 0.0f)); });
    }
    builder->EndObject();
}

bool VS_GradientShader::GetStencilRegion(VS_Vector const& min, VS_Vector const& max, VS_Vector& regionMin,
                                         VS_Vector& regionMax) const
{
    if (IsLinear()) {
        regionMin = VS_Vector(std::min(min.x, 0.0f), min.y, min.z);
        regionMax = VS_Vector(std::max(max.x, 1.0f), max.y, max.z);
        return true;
    }
    const float reach = CoveringRadius(min, max);
    regionMin = VS_Vector(-reach, -reach, 0.0f);
    regionMax = VS_Vector(reach, reach, 0.0f);
    return true;
}

// The generic shaders are what every back end makes unless it has its own. They are made here rather than beside the
// framework because a gradient reads the colour model, which lies above the canvas interface.
VS_Shader* VS_Framework::CreateGradientShader(CM_Color* color)
{
    // The new shader is handed to the caller; nothing here keeps or deletes it.
    return new VS_GradientShader(color);
}

VS_Shader* VS_Framework::CreateTextureShader(BM_Bitmap const* bitmap)
{
    return new VS_TextureShader(bitmap);
}
