#pragma once

#include "graphics/vector/VS_Vector.h"

#include <array>

class CGraphicOps;
class VS_CanvasObjBuilder;

// The built-in vector font that labels things on canvases. Its three typefaces draw through a canvas-object builder
// as polylines (stroke, outline) or triangle strips (filled), so labels can be recorded like any other geometry.
class VS_Font
{
public:
    enum FontType
    {
        Stroke = 0,
        Outline = 1,
        Filled = 2,
    };

    explicit VS_Font(FontType type);
    VS_Font(VS_Font const&) = delete;
    VS_Font& operator=(VS_Font const&) = delete;
    virtual ~VS_Font();

    // 2 the filled font, 0 the stroke font, any other value the outline font.
    static VS_Font* GetFont(int type);

    // Draws the text from the position, turned by angle degrees (clockwise), at the font's scale. Characters without
    // a glyph (codes 128 and above among them) draw nothing.
    virtual void DrawText(VS_CanvasObjBuilder* builder, VS_Vector const& position, char const* text, float angle);
    // Sets and returns the scale at which text drawn at the position is size pixels high on screen.
    virtual float ScaleForFixedSizeText(CGraphicOps& context, VS_Vector& position, float size, float angle);

    // (width × scale, ascent × scale, 0); (0, 0, 0) for a null or empty text.
    void GetStringWidth(char const* text, VS_Vector& size) const;
    // Draws one glyph record (starting at its first triple) and moves the model matrix past it.
    void DrawLetter(VS_CanvasObjBuilder* builder, int const* glyph) const;

    FontType GetType() const { return m_type; }
    float GetScale() const { return m_scale; }
    void SetScale(float scale) { m_scale = scale; }
    float GetAscent() const { return m_ascent; }
    float GetDescent() const { return m_descent; }
    float GetMaxAdvance() const { return m_maxAdvance; }
    // Model units per font unit.
    float Unit() const;
    int const* Glyph(unsigned char code) const { return m_glyphs[code]; }

private:
    float m_scale = 1.0f;
    std::array<int const*, 256> m_glyphs{};
    std::array<float, 256> m_advances{};
    float m_ascent = 0.0f;
    float m_descent = 0.0f;
    float m_maxAdvance = 0.0f;
    FontType m_type;
};
