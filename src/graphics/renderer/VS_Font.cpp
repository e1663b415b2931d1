/*
 * Turns text into polylines or triangle strips by replaying integer glyph tables into a
 * canvas-object builder. The constructor walks one table, keeping where each glyph starts, its
 * advance and the font's vertical extent, which drawing and measuring then read. GetFont hands out
 * shared instances, so a scale set by ScaleForFixedSizeText stays in force for later drawing and
 * measuring with that font until it is set again.
 */
#include "graphics/renderer/VS_Font.h"

#include "graphics/canvas/VS_CanvasObjBuilder.h"
#include "graphics/renderer/VS_FontGlyphs.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/VS_Matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kStrokeUnit = 14.25f;
constexpr float kThickUnit = 0.19166666f;
// One past the largest character code, so 255 could still head a record.
constexpr int kEndOfTable = 256;

enum Operation
{
    kEnd = 0,
    kStart = 1,
    kContinue = 2,
    kLast = 3,
    kAdvance = 4,
};

int const* Table(VS_Font::FontType type)
{
    switch (type) {
    case VS_Font::Stroke:
        return kStrokeGlyphs;
    case VS_Font::Filled:
        return kFilledGlyphs;
    default:
        return kOutlineGlyphs;
    }
}

// Whole turns are dropped in double precision before converting, and the sign is kept: 450 becomes
// 90 degrees, about 1.571, and -450 about -1.571.
float AngleInRadians(float degrees)
{
    return static_cast<float>(std::fmod(static_cast<double>(degrees), 360.0) * std::numbers::pi / 180.0);
}

} // namespace

VS_Font::VS_Font(FontType type) : m_type(type)
{
    const float unit = Unit();
    int const* record = Table(type);
    bool anyPoint = false;
    while (*record != kEndOfTable) {
        const int code = *record++;
        if (code >= 0 && code < 256)
            m_glyphs[code] = record;
        for (; record[0] != kEnd; record += 3) {
            if (record[0] == kAdvance) {
                if (code >= 0 && code < 256)
                    m_advances[code] = record[1] * unit;
                m_maxAdvance = std::max(m_maxAdvance, record[1] * unit);
                continue;
            }
            const float y = record[2] * unit;
            // The first point replaces the initial zero, so the ascent is a true maximum; the
            // descent starts from zero and never rises above it.
            m_ascent = anyPoint ? std::max(m_ascent, y) : y;
            m_descent = std::min(m_descent, y);
            anyPoint = true;
        }
        // Steps over the end triple, three numbers long like the others, to the next character
        // code.
        record += 3;
    }
}

VS_Font::~VS_Font() = default;

float VS_Font::Unit() const
{
    return m_type == Stroke ? kStrokeUnit : kThickUnit;
}

VS_Font* VS_Font::GetFont(int type)
{
    // Made on first use and kept until exit; the three never refer to each other.
    static VS_Font s_outline(Outline);
    static VS_Font s_stroke(Stroke);
    static VS_Font s_filled(Filled);
    if (type == Filled)
        return &s_filled;
    if (type == Stroke)
        return &s_stroke;
    return &s_outline;
}

void VS_Font::GetStringWidth(char const* text, VS_Vector& size) const
{
    size = VS_Vector();
    if (!text || !*text)
        return;
    float width = 0.0f;
    // Plain char may be signed; the cast keeps codes above 127 from becoming negative indices.
    for (char const* c = text; *c; ++c)
        width += m_advances[static_cast<unsigned char>(*c)];
    size = VS_Vector(width * m_scale, m_ascent * m_scale, 0.0f);
}

void VS_Font::DrawText(VS_CanvasObjBuilder* builder, VS_Vector const& position, char const* text, float angle)
{
    if (!builder || !text)
        return;
    VS_Matrix placement;
    placement.RotateZ(-AngleInRadians(angle));
    placement.Scale(m_scale, m_scale, 1.0f);
    placement.Translate(position);
    // DrawLetter shifts the model matrix after each glyph, so the push and pop confine the
    // placement and all advances to this text.
    builder->PushMatrix();
    builder->AddModelMatrix(placement);
    for (char const* c = text; *c; ++c) {
        const auto code = static_cast<unsigned char>(*c);
        if (code < 128 && m_glyphs[code])
            DrawLetter(builder, m_glyphs[code]);
    }
    builder->PopMatrix();
}

void VS_Font::DrawLetter(VS_CanvasObjBuilder* builder, int const* glyph) const
{
    const float unit = Unit();
    VS_Vector first;
    for (int const* op = glyph;; op += 3) {
        const VS_Vector point(op[1] * unit, op[2] * unit, 0.0f);
        switch (op[0]) {
        case kStart:
            if (m_type == Filled)
                builder->BeginTriangleStrip();
            else
                builder->BeginPolyline();
            first = point;
            builder->AddVertice(point);
            break;
        case kContinue:
            builder->AddVertice(point);
            break;
        case kLast:
            builder->AddVertice(point);
            // An outline contour is closed by repeating its first point; a stroke stays open.
            if (m_type == Outline)
                builder->AddVertice(first);
            builder->EndObject();
            break;
        // The shift accumulates in the builder's matrix, so the next glyph is again drawn from its
        // own origin.
        case kAdvance:
            builder->AddModelMatrix(VS_Matrix::CreateTranslate(point));
            return;
        default:
            return;
        }
    }
}

float VS_Font::ScaleForFixedSizeText(CGraphicOps& context, VS_Vector& position, float size, float angle)
{
    const float theta = AngleInRadians(angle);
    // The text's height as a vector of whole pixels: size 10 at 45 degrees gives 7.07 each way,
    // cut to (7, 7).
    const float dx = std::trunc(-size * std::sin(-theta));
    const float dy = std::trunc(size * std::cos(-theta));
    VS_Vector world;
    VU_Utils::ScreenSizeToWorld(context, position, dx, dy, world);
    const float height = m_ascent - m_descent;
    // A face without vertical extent gets scale 0 instead of a division by zero.
    m_scale = height > 0.0f ? std::fabs(world.Magnitude() / height) : 0.0f;
    return m_scale;
}
