#pragma once

#include "graphics/context/GR_LayerType.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/vector/GR_Point2d.h"

#include <map>
#include <set>

class FL_FlashImportPalette;
class GR_StrokeData;
class GR_VectorDrawingObj;
class VS_Matrix;
class flaCharacter;
class flaCharacterInfoIterator;
class flaColor;
class flaGeometry;
class flaMatrix;
class flaMovie;
class flaPoint;
class flaStroke;
class flaStyle;
class flaSubGeometry;

// The layers of drawings made from imported SWF shapes carry this type.
inline constexpr GR_LayerType kFlashImportLayerType = static_cast<GR_LayerType>(100);

// The characters that some frame of the movie shows (inside sprites too), and the way their shapes become
// drawings: the colours through the import's colour importer, the points through the movie-to-scene matrix.
//
// A character's drawing lies on its level's paper so that the character's first placement puts the paper's centre on
// the frame's centre: the paper grid then covers the frame as a hand-drawn level's does, whether the movie drew the
// character around its own origin or around the stage's top-left corner. Each placement of the character is moved
// back by the same amount (PlaceOnPaper), so that every picture lands where the movie shows it.
class FL_DrawingCharacterType
{
public:
    FL_DrawingCharacterType(flaMovie const& movie, FL_FlashImportPalette& palette, VS_Matrix const& matrix);
    virtual ~FL_DrawingCharacterType();
    FL_DrawingCharacterType(FL_DrawingCharacterType const&) = delete;
    FL_DrawingCharacterType& operator=(FL_DrawingCharacterType const&) = delete;

    bool CanImport(flaCharacter const* character) const { return m_characters.contains(character); }
    // Whether the walk's leaf becomes a drawing: masks are not imported, and their own shapes are not painted.
    bool Takes(flaCharacterInfoIterator const& walk) const;
    // A new drawing of the expanded shape of the character (a text's shape is its glyphs), laid on its paper; the
    // caller owns it.
    GR_VectorDrawingObj* CreateDrawing(flaGeometry const& shape, flaCharacter const* character) const;
    // The placement of the character's drawing that shows it where the movie's placement does.
    flaMatrix PlaceOnPaper(flaCharacter const* character, flaMatrix const& placement) const;

private:
    void FindPaperCentre(flaCharacter const* character, flaMatrix const& placement);

    std::set<flaCharacter const*> m_characters;
    // Where each character's paper centre lies in its drawing as the movie-to-scene matrix maps it (whole drawing
    // units); none: at the character's origin.
    std::map<flaCharacter const*, GR_Point2d> m_paperCentres;
    FL_FlashImportPalette& m_palette;
    VS_Matrix const& m_matrix;
};

// One expanded SWF shape as a vector drawing: one layer per part, one stroke per run of edges.
class FL_FlashImportCharacter
{
public:
    // The shape's colours go into palettes first; a drawing whose colours do not agree with its topology is merged
    // with itself at once. The caller owns the drawing.
    static GR_VectorDrawingObj* CreateDrawing(flaGeometry const& shape, FL_FlashImportPalette& palette,
                                              VS_Matrix const& matrix);
    // A layer above the existing ones with the part's strokes; strokes the layer refuses are dropped.
    static void BuildLayer(GR_VectorDrawingObj* drawing, flaSubGeometry const& part, FL_FlashImportPalette& palette,
                           VS_Matrix const& matrix);
};

// The stroke description of one run: curve triples as quadratic curves (one or two points left over are dropped),
// straight runs as polylines with a corner at every point; its fills and line from the run's style.
void CreateStrokeData(flaStroke const& stroke, flaStyle const& style, VS_Matrix const& matrix,
                      FL_FlashImportPalette& palette, GR_StrokeData& data);
GR_Point2d ConvertPoint(flaPoint const& point, VS_Matrix const& matrix);
// No line: a boundary; a hairline stays a hairline; any other line is a thick line of half the SWF width (its
// thickness runs to each side), in drawing units.
GR_LineStyle ConvertLineStyle(flaColor const* line, VS_Matrix const& matrix, FL_FlashImportPalette& palette);
