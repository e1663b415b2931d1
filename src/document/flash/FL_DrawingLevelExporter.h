#pragma once

#include <cstdint>

class AS_DrawingLevelObj;
class GR_PaletteResolver;
class flaColorXForm;
class flaFrame;
class flaMatrix;

// What the export engine needs of the exporter that turns vector drawing levels into shapes: the engine hands it
// every vector level of a frame with its placement and lets it use as many depths as the drawing needs. Until one is
// installed, vector levels place nothing.
class FL_DrawingLevelExporter
{
public:
    virtual ~FL_DrawingLevelExporter() = default;

    // Places the drawing the level shows at `frame`, from `depth` on, and advances `depth` past the depths it used.
    // maskCount: for a clip matte, the depth slots of its clip group (0 otherwise). scale: the largest scale the
    // level is shown at in the whole export (0 when unknown). matte: the drawing serves as a clip matte somewhere.
    // Non-zero when something was placed.
    virtual int ExportLevel(flaFrame& frame, int& depth, unsigned int frameIndex, flaMatrix const& matrix,
                            AS_DrawingLevelObj& level, std::uint32_t reportItem, flaColorXForm const& colourTransform,
                            int maskCount, float scale, bool matte) = 0;

    // The palettes colours are looked up in; the engine swaps them for each level's own.
    virtual GR_PaletteResolver const* GetPalettes() const = 0;
    virtual void SetPalettes(GR_PaletteResolver const* palettes) = 0;
};
