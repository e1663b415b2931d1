#pragma once

#include "graphics/color/GR_PaletteResolver.h"

#include <cstdint>

class CPersistentStore;

// How the line along a stroke is drawn: its kind, its width and the palette colour it is drawn in. A plain value.
//
// Only hair lines and thick lines are drawn, and only they use the colour; only thick lines use the thickness.
class GR_LineStyle
{
public:
    enum LineType : uint8_t
    {
        // Draws nothing: a boundary between fills. The clean-up removes it where the fills on both sides look alike.
        BoundaryLine = 0,
        // Draws nothing: marks the cut ends of the strokes it crosses, then becomes a boundary line or goes away.
        CuttingLine = 1,
        // Draws nothing, and the clean-up always keeps it (the gap-closing strokes of the paint fill).
        KeptLine = 2,
        // One device pixel wide in the line colour, whatever the zoom.
        HairLine = 3,
        // As wide as the thickness, in model units, in the line colour.
        ThickLine = 4,
    };

    // The thickness goes through the thickness rule (SetThickness), which may make the line a hair line.
    GR_LineStyle(LineType type, const CM_ColorId_t& colorId, float thickness);
    GR_LineStyle(const GR_LineStyle&) = default;
    GR_LineStyle& operator=(const GR_LineStyle&) = default;

    LineType GetLineType() const { return m_lineType; }
    // Leaves the thickness field alone.
    void SetLineType(LineType type) { m_lineType = type; }
    CM_ColorId_t GetColorID() const { return m_colorId; }
    void SetColorID(CM_ColorId_t colorId) { m_colorId = colorId; }

    // The thickness of a thick line; 0 for every other type, whatever the field holds.
    float GetThickness() const;
    // The thickness rule: a value that is not above 0 (NaN included) becomes 0; a value in (0, 0.5] becomes 0 and
    // makes the line a hair line, since such a line would vanish at most zooms; a value in (0.5, 1) becomes 1; 1 and
    // more stay as given.
    void SetThickness(float thickness);

    // Equal types; hair lines also need equal colours, thick lines equal colours and thicknesses.
    bool operator==(const GR_LineStyle& other) const;
    bool operator!=(const GR_LineStyle& other) const { return !(*this == other); }
    // By colour id (signed), then type, then thickness: all styles of one colour sort together.
    bool operator<(const GR_LineStyle& other) const;

    // Record: type (1 byte), thickness (float; a byte in files before version 23), colour id (8 bytes).
    friend CPersistentStore& operator<<(CPersistentStore& store, const GR_LineStyle& style);
    friend CPersistentStore& operator>>(CPersistentStore& store, GR_LineStyle& style);

private:
    LineType m_lineType;
    float m_thickness = 0.0f;
    CM_ColorId_t m_colorId;
};
