#pragma once

#include "document/swfmodel/flaColorXForm.h"
#include "graphics/vector/VS_Matrix.h"

class GR_PaletteResolver;

// What the export engine knows of one level of a composed frame and hands to the level exporters: where the level
// stands, its colour transform, the palettes its colours come from, the frame of the level to show and, for a clip
// matte, how many depth slots its clip group takes (its own included).
class FL_Info
{
public:
    // offsets and multipliers: red, green, blue and alpha; offsets in 0..255 units, multipliers 1 for unchanged.
    FL_Info(float const* offsets, float const* multipliers, VS_Matrix const& matrix, GR_PaletteResolver const* palettes,
            int frame, int maskCount);

    // The SWF colour transform: multipliers in 1/256 units and offsets, each truncated towards zero (and held to
    // what 16 bits can take).
    flaColorXForm GetFlaColorTransform() const;

    VS_Matrix const& GetMatrix() const { return m_matrix; }
    float const* GetColorOffsets() const { return m_offsets; }
    float const* GetColorMultipliers() const { return m_multipliers; }
    int GetMaskCount() const { return m_maskCount; }
    GR_PaletteResolver const* GetPalettes() const { return m_palettes; }
    int GetFrame() const { return m_frame; }

private:
    VS_Matrix m_matrix;
    float m_offsets[4];
    float m_multipliers[4];
    int m_maskCount;
    GR_PaletteResolver const* m_palettes;
    int m_frame;
};
