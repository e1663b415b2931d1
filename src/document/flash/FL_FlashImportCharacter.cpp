/*
 * Decides which characters of a movie become drawings and builds those drawings. The constructor
 * of FL_DrawingCharacterType walks the frames once, noting each character shown outside a mask and
 * where its paper centre lies. CreateDrawing then shifts the shape by that centre and PlaceOnPaper
 * shifts the placement back, so the two must stay exact opposites. FL_FlashImportCharacter does
 * the building: colours go into the palette, each part becomes a layer, and each run of edges goes
 * through CreateStrokeData into that layer.
 */
#include "document/flash/FL_FlashImportCharacter.h"

#include "document/flash/FL_FlashImportPalette.h"
#include "document/swfmodel/flaCharacterInfoIterator.h"
#include "document/swfmodel/flaColor.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaStroke.h"
#include "document/swfmodel/flaStyle.h"
#include "document/swfmodel/flaSubGeometry.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/VS_Matrix.h"

#include <cmath>
#include <memory>
#include <stdexcept>

namespace FL_FlashImportCharacterDetail {

// Imported drawings are merged with themselves heuristically: SWF fills need not agree along shared edges.
constexpr std::uint8_t kHeuristicSelfMerge = 2;

// The access merges the drawing as it takes it up and lets it go; there is no separate merge call.
// The palettes have to be attached to the context before that.
void MergeWithItself(GR_VectorDrawingObj& drawing, CM_PaletteList const& palettes)
{
    CGraphicOps context(CGraphicOps::DefaultRenderer());
    context.AttachPalettes(&palettes);
    GR_DrawingAccess access(&context);
    access.SetCurrentDrawing(&drawing);
    access.SetCurrentDrawing(nullptr);
}

void AppendCurves(flaStroke const& stroke, VS_Matrix const& matrix, GR_BezierPath2d& path)
{
    // Triples share no points, so each curve brings its own start. Seven points give curves from 0
    // to 2 and 3 to 5, and the seventh is left out. Adding to `first` rather than subtracting from
    // size() keeps an empty stroke from wrapping around.
    for (std::size_t first = 0; first + 2 < stroke.size(); first += 3) {
        GR_Bezier2d curve(2, GR_Constants::Closed, GR_Constants::Closed);
        for (unsigned point = 0; point < 3; ++point)
            curve.SetPoint(point, ConvertPoint(stroke[first + point], matrix));
        path.Append(curve);
    }
}

void AppendCorners(flaStroke const& stroke, VS_Matrix const& matrix, GR_BezierPath2d& path)
{
    for (flaPoint const& point : stroke)
        path.Append(ConvertPoint(point, matrix), true);
}

} // namespace FL_FlashImportCharacterDetail

// Keeps references to the palette and the matrix and the addresses of the movie's characters, so
// the palette and the matrix must outlive this object, and characters are recognised by address
// alone.
FL_DrawingCharacterType::FL_DrawingCharacterType(flaMovie const& movie, FL_FlashImportPalette& palette,
                                                 VS_Matrix const& matrix)
    : m_palette(palette), m_matrix(matrix)
{
    for (int index = 0; index < movie.GetFrameCount(); ++index)
        for (flaCharacterInfoIterator walk(movie.GetFrame(index)->CharacterBeginIter()); !walk.End(); walk.Next()) {
            if (walk.IsMask())
                continue;
            flaCharacter const* const character = walk->GetCharacter();
            m_characters.insert(character);
            // Frames are walked in order and the first usable placement wins. A character whose
            // placements were all passed over so far is tried again at its next one.
            if (!m_paperCentres.contains(character)) {
                flaCharacterInfoIterator::Holder<flaMatrix> placement;
                walk.GetMatrix(placement);
                FindPaperCentre(character, placement.Get());
            }
        }
}

FL_DrawingCharacterType::~FL_DrawingCharacterType() = default;

// The mask test is needed beside CanImport: a character that masks in one place and is painted in
// another is in the set, yet must be refused where it masks.
bool FL_DrawingCharacterType::Takes(flaCharacterInfoIterator const& walk) const
{
    return !walk.IsMask() && CanImport(walk->GetCharacter());
}

// The point that the placement takes to the frame's centre (the origin of placed coordinates), rounded so that it
// lies on a whole drawing unit. A placement that shrinks the character to nearly nothing would send the paper far
// away: such a placement is passed over for a later one, and a character that has none keeps its origin.
void FL_DrawingCharacterType::FindPaperCentre(flaCharacter const* character, flaMatrix const& m)
{
    constexpr double kFarthestCentre = 10000.0; // drawing units: two frame widths
    VS_Vector const scale = m_matrix.GetScaling();
    double const determinant = double(m.a) * m.d - double(m.b) * m.c;
    // A placement with no inverse has no such point. The scale is tested because PlaceOnPaper
    // divides by it: no centre is stored when either part is zero.
    if (determinant == 0.0 || scale.x == 0.0f || scale.y == 0.0f)
        return;
    // Solves a·x + c·y + tx = 0 and b·x + d·y + ty = 0. With a = d = 2, b = c = 0, tx = 100, ty =
    // -40 the determinant is 4 and the point is (-50, 20): doubled and moved, it lands on (0, 0).
    double const x = (double(m.c) * m.ty - double(m.d) * m.tx) / determinant;
    double const y = (double(m.b) * m.tx - double(m.a) * m.ty) / determinant;
    GR_Point2d const centre(std::round(x * scale.x), std::round(y * scale.y));
    // Written so that a centre that is not a number is passed over too.
    if (std::abs(centre.x) <= kFarthestCentre && std::abs(centre.y) <= kFarthestCentre)
        m_paperCentres.emplace(character, centre);
}

GR_VectorDrawingObj* FL_DrawingCharacterType::CreateDrawing(flaGeometry const& shape,
                                                            flaCharacter const* character) const
{
    auto const found = m_paperCentres.find(character);
    if (found == m_paperCentres.end())
        return FL_FlashImportCharacter::CreateDrawing(shape, m_palette, m_matrix);
    // Works on a copy, as m_matrix serves every character. Elements 12 and 13 are the translation,
    // applied after scaling, so the centre is subtracted in drawing units.
    VS_Matrix onPaper = m_matrix;
    onPaper[12] -= static_cast<float>(found->second.x);
    onPaper[13] -= static_cast<float>(found->second.y);
    return FL_FlashImportCharacter::CreateDrawing(shape, m_palette, onPaper);
}

flaMatrix FL_DrawingCharacterType::PlaceOnPaper(flaCharacter const* character, flaMatrix const& placement) const
{
    auto const found = m_paperCentres.find(character);
    if (found == m_paperCentres.end())
        return placement;
    VS_Vector const scale = m_matrix.GetScaling();
    // The centre goes back from drawing units to movie units, the units of the placement: -500 at
    // a scale of 10 is -50. It is the rounded centre that CreateDrawing subtracted, so rounding
    // shifts no picture.
    flaMatrix const fromCentre(1, 0, 0, 1, static_cast<float>(found->second.x / scale.x),
                               static_cast<float>(found->second.y / scale.y));
    flaMatrix moved;
    // The shift belongs to the character's own space and so comes before the placement; added
    // afterwards, it would miss the placement's scaling and rotation.
    moved.Multiply(fromCentre, placement);
    return moved;
}

GR_VectorDrawingObj* FL_FlashImportCharacter::CreateDrawing(flaGeometry const& shape, FL_FlashImportPalette& palette,
                                                            VS_Matrix const& matrix)
{
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    drawing->SetSelfMergeMark(FL_FlashImportCharacterDetail::kHeuristicSelfMerge);
    // Must come before the layers: each stroke asks the palette for its colours through
    // ConvertColor. The temporary map is cleared only after the last layer and the merge.
    palette.ImportShape(shape);
    for (std::size_t index = 0; index < shape.GetPartCount(); ++index)
        BuildLayer(drawing.get(), *shape.GetPart(index), palette, matrix);
    if (!drawing->IsColorCoherent())
        FL_FlashImportCharacterDetail::MergeWithItself(*drawing, palette.GetPaletteList());
    palette.ClearTemporaryMap();
    return drawing.release();
}

void FL_FlashImportCharacter::BuildLayer(GR_VectorDrawingObj* drawing, flaSubGeometry const& part,
                                         FL_FlashImportPalette& palette, VS_Matrix const& matrix)
{
    auto node = std::make_unique<GR_LayerNode>(new GR_Layer(drawing, kFlashImportLayerType));
    // The path to the new node: child number GetLayerCount() under entry 0. The first part gets 0,
    // the next 1, so later parts lie above earlier ones.
    UT_NodePosition top;
    top.Append(0u);
    top.Append(static_cast<unsigned>(drawing->GetLayerCount()));
    // If the drawing refuses the node, it is still owned here and is freed, and the part is left
    // out. Once inserted it belongs to the drawing, hence the release() below.
    if (!drawing->InsertNodeAt(top, *node))
        return;
    GR_Layer* const layer = node.release()->GetLayer();
    // One description serves all runs; CreateStrokeData sets its path, both colours and its line
    // style anew each time, so a run given up halfway leaves nothing in the next.
    GR_StrokeData description;
    for (flaSubGeometry::StrokeStyle const& run : part.GetStrokes()) {
        try {
            CreateStrokeData(run.GetStroke(), run.GetStyle(), matrix, palette, description);
        } catch (std::length_error const&) {
            continue; // a run longer than a path can hold
        }
        layer->Insert(description);
    }
}

void CreateStrokeData(flaStroke const& stroke, flaStyle const& style, VS_Matrix const& matrix,
                      FL_FlashImportPalette& palette, GR_StrokeData& data)
{
    // The Append functions only add to the path, so without this the points of the previous run
    // would stay in it.
    data.m_path = GR_BezierPath2d();
    data.m_color[1] = palette.ConvertColor(style.GetFill1(), matrix);
    data.m_color[0] = palette.ConvertColor(style.GetFill0(), matrix);
    data.m_lineStyle = ConvertLineStyle(style.GetLine(), matrix, palette);
    if (style.IsStraight())
        FL_FlashImportCharacterDetail::AppendCorners(stroke, matrix, data.m_path);
    else
        FL_FlashImportCharacterDetail::AppendCurves(stroke, matrix, data.m_path);
}

GR_Point2d ConvertPoint(flaPoint const& point, VS_Matrix const& matrix)
{
    // The transform works in float and only its result is widened to double.
    VS_Vector const image = matrix.TransformVector(VS_Vector(point.x, point.y, 0.0f));
    return GR_Point2d(static_cast<double>(image.x), static_cast<double>(image.y));
}

GR_LineStyle ConvertLineStyle(flaColor const* line, VS_Matrix const& matrix, FL_FlashImportPalette& palette)
{
    if (!line)
        return GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f);
    CM_ColorId_t const id = palette.ConvertColor(line, matrix)->GetColorID();
    // Tested before the width is used, so whatever width a hairline carries is ignored.
    if (line->IsHairLine())
        return GR_LineStyle(GR_LineStyle::HairLine, id, 1.0f);
    return GR_LineStyle(GR_LineStyle::ThickLine, id, matrix.GetScaling().x * line->GetWidth() * 0.5f);
}
