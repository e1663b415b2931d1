#pragma once

#include "document/flash/FL_DrawingLevelExporter.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/support/BoxLevels.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class AS_SceneExportIterator;
class CAnimationSetObj;
class CDopeSheetObj;
class CM_PaletteList;
class QImage;
class FL_FlashExport;
class PL_FileSpec;
class flaGeometry;
class flaMovie;

namespace FlashExportTestSupport {

// A bitmap level whose frames show a bitmap drawing of width × height pixels (32-bit with alpha, or 24-bit), one
// drawing per distinct name in the pattern, "-" for an empty cell. The colours of a picture with alpha reach up to
// brightest.
AS_BitmapLevelObj* MakeBitmapLevel(char const* name, DopeSheetLevelId id, std::vector<char const*> const& cells,
                                   bool withAlpha, unsigned int width = 32, unsigned int height = 24,
                                   unsigned int brightest = 255);
// A vector level showing an empty vector drawing in the frames of the pattern.
AS_VectorGraphicLevelObj* MakeVectorLevel(char const* name, DopeSheetLevelId id, std::vector<char const*> const& cells);

// Stands in for the vector drawing exporter: places one empty shape per drawing (two for levels named with a
// trailing '+', as a drawing with text does), sets the clip depth from the mask count as counted beforehand, and
// records the calls.
class FakeDrawingExporter : public FL_DrawingLevelExporter
{
public:
    explicit FakeDrawingExporter(flaMovie& movie) : m_movie(movie) {}

    int ExportLevel(flaFrame& frame, int& depth, unsigned int frameIndex, flaMatrix const& matrix,
                    AS_DrawingLevelObj& level, std::uint32_t reportItem, flaColorXForm const& colourTransform,
                    int maskCount, float scale, bool matte) override;
    GR_PaletteResolver const* GetPalettes() const override { return m_palettes; }
    void SetPalettes(GR_PaletteResolver const* palettes) override { m_palettes = palettes; }

    struct Call
    {
        AS_DrawingLevelObj* level;
        int maskCount;
        float scale;
        bool matte;
    };
    std::vector<Call> m_calls;

private:
    flaMovie& m_movie;
    flaGeometry* m_shape = nullptr;
    GR_PaletteResolver const* m_palettes = nullptr;
};

// A vector level of the scene whose one drawing holds a text in DejaVu Sans of the size and palette colour, shown in
// the first `frames` frames.
AS_VectorGraphicLevelObj* AddTextLevel(CDopeSheetObj& scene, char const* name, std::u16string const& text,
                                       long long colour, unsigned size, int frames);

// A new palette of solid colours, each {id, red, green, blue}, named after the palette.
void AddSolidPalette(CM_PaletteList& palettes, char const* name, std::vector<std::array<int, 4>> const& inks);

using box_levels::AddBoxLevel;
using box_levels::Box;

// The scene's frame rendered by the software renderer through a camera of the size: a new one, or the scene's own.
QImage RenderThroughCamera(CDopeSheetObj& scene, int frame, int width, int height, bool sceneCamera = false);
// The share of pixels whose channels all lie within the levels (24 unless given) of the other picture's; 0 for sizes
// that differ.
double ShareAlike(QImage const& a, QImage const& b, int levels = 24);

// Both passes of the engine over every scene of the project, as the exporter drives them, and the file written;
// false when it could not be written.
bool ExportProject(FL_FlashExport& engine, CAnimationSetObj& project, PL_FileSpec const& file);
// The same over the scenes and frames of the iterator.
bool ExportScenes(FL_FlashExport& engine, AS_SceneExportIterator const& scenes, PL_FileSpec const& file);

} // namespace FlashExportTestSupport
