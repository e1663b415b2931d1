#pragma once

#include "document/flash/FL_DrawingLevelExporter.h"
#include "document/flash/FL_DrawingOptimizer.h"
#include "document/swfmodel/flaStroke.h"
#include "document/swfmodel/flaStyle.h"
#include "foundation/strings/UT_String.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/drawing/GR_StrokeAccess.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "graphics/vector/VS_Matrix.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class AS_DopeSheetDrawingObj;
class CM_BaseColorObj;
class FL_ExportBitmap;
class FL_SizeReporter;
class GR_Color;
class GR_Contour;
class GR_Layer;
class GR_TextCursorState;
class GR_TextLayer;
class flaCharacter;
class flaColorXForm;
class flaFrame;
class GR_VectorDrawingObj;
class GR_VectorStroke;
class flaColor;
class flaGeometry;
class flaGlyphGeometry;
class flaMovie;
class flaSubGeometry;
class flaTextGeometry;
class GR_Bezier2d;
class GR_Point2d;

// Turns the drawings of vector levels into shape characters and places them in the movie's frames. The first time
// a drawing is shown its shape is built from a simplified copy of the vector drawing (the project's drawing and
// palettes never change), one part per layer, and added to the movie; every showing, first or later, places that
// shape at the depth the engine passes. Palette colours the shapes and texts use are recorded in the movie's palette
// information when the movie carries one.
class FL_ExportDrawing : public FL_DrawingLevelExporter
{
public:
    // exportMatrix: model units to the movie's shape coordinates (1 = the movie's width, y down).
    FL_ExportDrawing(flaMovie& movie, FL_ExportBitmap& bitmaps, GR_PaletteResolver const* palettes,
                     VS_Matrix const& exportMatrix, FL_SizeReporter& reporter);
    FL_ExportDrawing(FL_ExportDrawing const&) = delete;
    FL_ExportDrawing& operator=(FL_ExportDrawing const&) = delete;
    ~FL_ExportDrawing() override;

    int ExportLevel(flaFrame& frame, int& depth, unsigned int frameIndex, flaMatrix const& matrix,
                    AS_DrawingLevelObj& level, std::uint32_t reportItem, flaColorXForm const& colourTransform,
                    int maskCount, float scale, bool matte) override;
    GR_PaletteResolver const* GetPalettes() const override { return m_palettes; }
    void SetPalettes(GR_PaletteResolver const* palettes) override;

    // Places the drawing's shape (built on first use), then a text character per run of its text layers (each built
    // on first use), from `depth` on; 1 when something was placed. clip: how many
    // depths from the placement's own a mask covers (0: not a mask). scale: the drawing's largest magnification.
    // singleLayer: the drawing's layers are merged into one, as a mask needs.
    int ExportDrawing(flaFrame& frame, int& depth, UT_String const& name, AS_DopeSheetDrawingObj const* drawing,
                      flaMatrix const& matrix, std::uint32_t reportParent, flaColorXForm const& colourTransform,
                      int clip, float scale, bool singleLayer);

    // Adds one part for the layer and fills it; whether any stroke went in. ordered: in the optimiser's order,
    // otherwise contour by contour.
    bool ExportLayer(flaGeometry* shape, GR_Layer const& layer, bool ordered);
    void ExportOrderOptimizedStrokes(flaSubGeometry& part, std::vector<GR_StrokeAccess>& order);
    void ExportContour(flaSubGeometry& part, std::set<GR_VectorStroke*>& done, GR_Contour const& contour);

    flaColor const* GetContourColor(GR_Color const* colour, flaSubGeometry& part);
    flaColor const* GetLineColor(GR_VectorStroke const* stroke, flaSubGeometry& part);
    // A fill when `colour` is given, a line of the width otherwise; null when the palette colour cannot be written.
    flaColor const* ConvertColor(CM_ColorId_t const& id, GR_Color const* colour, float width, flaSubGeometry& part);
    flaColor const* ConvertLineColor(CM_ColorId_t const& id, float width, flaSubGeometry& part,
                                     CM_BaseColorObj const* paletteColour);
    flaColor const* ConvertBitmapColor(CM_ColorId_t const& id, GR_Color const* colour, float width,
                                       flaSubGeometry& part, CM_BaseColorObj const* paletteColour);
    // The fill matrix: (base × colour matrix) × the 2-D part of the export matrix.
    void GetMatrix(flaMatrix& result, GR_Matrix2x3 const& base, GR_Matrix2x3 const& colourMatrix) const;
    void AddColourToPaletteInformation(flaColor const* colour);
    // Names the palette colour of the id under the key, unless the key is named already or no palette holds the id.
    void AddColourToPaletteInformation(std::uint32_t key, CM_ColorId_t const& id);

    // The placement factor of a vector drawing whose shapes were reduced to fit the coordinate limit; 1 when not.
    double GetShapeScale(GR_VectorDrawingObj const* drawing) const;
    FL_DrawingOptimizer& GetOptimizer() { return m_optimizer; }
    // The glyph of the character in the font service's font and style, its outline brought onto the 1024-unit em
    // square and filled with the colour; an empty glyph when the font has no outline for it. Always true.
    bool createGlyph(unsigned short code, unsigned int fontId, bool bold, bool italic, long long colourId,
                     flaGlyphGeometry*& glyph);

private:
    using StrokeRun = std::pair<std::unique_ptr<flaStroke>, flaStyle>;

    flaGeometry* BuildShape(GR_VectorDrawingObj const& vector, UT_String const& name, std::uint32_t reportParent,
                            float scale, bool singleLayer);
    // The reduction s (≤ 1) the copy's simplified paths need to stay within the coordinate limit.
    double FitToCoordinateLimit(GR_VectorDrawingObj const* original, GR_VectorDrawingObj const& copy);
    flaMatrix PlacementMatrix(flaMatrix const& matrix, double factor) const;
    // The text characters of the drawing's text runs (made on first use) with their matrices in model units.
    std::vector<std::pair<flaTextGeometry*, flaMatrix>> ExportTexts(GR_VectorDrawingObj const& vector,
                                                                    UT_String const& name, std::uint32_t reportParent);
    flaTextGeometry* MakeText(GR_TextLayer const& layer, UT_String const& run, GR_TextCursorState const& format,
                              unsigned index, UT_String const& name, std::uint32_t reportParent, VS_Matrix const& flat);
    // Places the character at the depth with the level's colour transform and mask; the depth grows by one.
    static void Place(flaFrame& frame, int& depth, flaCharacter* character, flaMatrix const& matrix,
                      flaColorXForm const& colourTransform, int clip);
    void WriteStroke(flaSubGeometry& part, GR_StrokeAccess const& access, bool reverse, bool swapFills, bool& restart,
                     StrokeRun& run);
    static void FlushRun(flaSubGeometry& part, StrokeRun& run);
    int FrameWidth() const;
    int FrameHeight() const;

    GR_BezierPath2d m_writePath;
    std::map<std::pair<CM_ColorId_t, float>, flaColor const*> m_lineColourCache;
    std::map<GR_Color const*, flaColor const*> m_fillColourCache;
    std::map<AS_DopeSheetDrawingObj const*, flaGeometry*> m_shapeCache;
    // By text layer and the index of the run's first character: the cursor stands past the run once it is read.
    std::map<std::pair<void const*, unsigned>, flaTextGeometry*> m_textCache;
    std::map<GR_VectorDrawingObj const*, double> m_shapeScale;
    FL_ExportBitmap& m_bitmapExporter;
    std::uint32_t m_reportItem = 0;
    GR_PaletteResolver const* m_palettes;
    flaMovie* m_movie;
    FL_DrawingOptimizer m_optimizer;
    VS_Matrix m_exportMatrix;
    FL_SizeReporter& m_sizeReporter;
    // The reduction of the shape being built: its line widths shrink with its geometry.
    double m_shapeReduction = 1.0;
};
