/*
 * Turns a vector drawing and its text runs into characters of a SWF movie and places them in
 * frames, one depth per character. ExportLevel finds the level's drawing and ExportDrawing looks
 * up or builds its shape and texts, so a drawing shown again costs further placements but no new
 * geometry. Shapes come from a simplified copy of the drawing whose strokes are chained by
 * matching end points, glyphs from a scratch drawing walked contour by contour; both meet in
 * ExportLayer and WriteStroke. The helpers share member state that holds for the current build:
 * the export matrix, the optimiser's bound drawing, the shape reduction, the report item and the
 * two colour caches. Each build sets what it needs before strokes are written and puts it back
 * afterwards.
 */
#include "document/flash/FL_ExportDrawing.h"

#include "document/flash/FL_ExportBitmap.h"
#include "document/flash/FL_SizeReporter.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaFont.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaGlyphGeometry.h"
#include "document/swfmodel/flaGradientSteps.h"
#include "document/swfmodel/flaMatrix.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaPalette.h"
#include "document/swfmodel/flaStroke.h"
#include "document/swfmodel/flaStyle.h"
#include "document/swfmodel/flaSubGeometry.h"
#include "document/swfmodel/flaTextGeometry.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/bitmap/BM_Bitmap.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingRecord.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/font/FM_const_StrokeIterator.h"
#include "graphics/font/FontManager.h"
#include "graphics/text/GR_TextCursor.h"
#include "graphics/text/GR_TextCursorState.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_BezierDiscretizer.h"
#include "graphics/vector/GR_Box2d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// The SWF record's signed 16-bit twip coordinates, with room to spare.
constexpr double kExportDrawingCoordinateLimit = 32000.0;
// Model units across the frame's width, with the model origin at the frame's centre: a text offset
// of 2500 gives 2500 / 5000 + 0.5 = 1.0, the right edge.
constexpr int kExportDrawingModelWidth = 5000;
// Half the side of the SWF gradient square (16384 twips) in pixels, and its whole side.
constexpr double kExportDrawingGradientHalf = 819.2;
constexpr double kExportDrawingGradientSide = 1638.4;

flaPoint ExportDrawingImagePoint(GR_Point2d const& point, VS_Matrix const& matrix)
{
    // The model is flat, so z is 0. The result is narrowed to float here and nowhere else, so two
    // strokes ending on the same model point get identical image points;
    // ExportOrderOptimizedStrokes compares them for equality.
    VS_Vector const image =
        matrix.TransformVector(VS_Vector(static_cast<float>(point.x), static_cast<float>(point.y), 0.0f));
    return flaPoint(image.x, image.y);
}

void ExportDrawingAddPoint(flaStroke& stroke, GR_Point2d const& point, VS_Matrix const& matrix)
{
    stroke.push_back(ExportDrawingImagePoint(point, matrix));
}

// The curve as straight edges: every point of its polyline after the start.
void ExportDrawingAddPoints(flaStroke& stroke, GR_Bezier2d const& bezier, double scale, VS_Matrix const& matrix)
{
    // The scale tells the discretizer how large the curve will appear, so the number of edges
    // follows the output size and not the model size.
    GR_BezierDiscretizer flattener(scale, nullptr);
    flattener.Init(bezier);
    GR_Point2d point;
    bool first = true;
    while (flattener.GetNextPoint(point)) {
        // The start point is already in the stroke, either put there when the run was opened or
        // left as the end of the curve before; adding it again would make an edge of zero length.
        if (!first)
            ExportDrawingAddPoint(stroke, point, matrix);
        first = false;
    }
}

// True when a curve cannot continue the open run. Straight and curved runs store their points
// differently, so a change between them counts as much as a change of colour. The colour caches
// hand out one flaColor per source colour within a layer, which is what lets neighbouring curves
// compare as equal.
bool ExportDrawingIsNewStyle(flaStyle const& a, flaStyle const& b)
{
    return a.IsStraight() != b.IsStraight() || a.GetFill0() != b.GetFill0() || a.GetFill1() != b.GetFill1() ||
           a.GetLine() != b.GetLine();
}

// The part owns its colours; a style only names them.
flaStyle ExportDrawingStyle(bool straight, flaColor const* fill0, flaColor const* fill1, flaColor const* line)
{
    return flaStyle(straight, const_cast<flaColor*>(fill0), const_cast<flaColor*>(fill1), const_cast<flaColor*>(line));
}

// Scope guard for BuildShape. It must be declared after the copied drawing, so that it is
// destroyed first and the optimiser lets go of the copy before the copy is freed.
struct ExportDrawingUnbind
{
    FL_DrawingOptimizer& m_optimizer;
    double& m_reduction;

    ~ExportDrawingUnbind()
    {
        // The drawing scale is passed back unchanged; just the drawing is dropped. The reduction
        // returns to 1 because GetLineColor multiplies every thick line by it, including lines
        // written outside BuildShape.
        m_optimizer.SetCurrentDrawing(nullptr, m_optimizer.GetDrawingScale());
        m_reduction = 1.0;
    }
};

flaRGBA ExportDrawingRgba(CM_Rgba const& colour)
{
    return flaRGBA(colour.r, colour.g, colour.b, colour.a);
}

// A text run's font advances (1/64 point at the 72-point design size) to advances per unit of font size.
constexpr float kExportDrawingAdvanceScale = 0.015625f * 0.013888889f * 11.58f;
// Text layout constants: model units per font point and the glyph scale per unit of font size.
constexpr double kExportDrawingWorldUnitsPerFontPoint = 5.787037037037037;
constexpr double kExportDrawingFontScaleFactor = 0.0012558674125514402;

// The font service's style of bold and italic: regular, bold, italic, bold italic.
FontManager::FontStyle_ ExportDrawingStyle(bool bold, bool italic)
{
    static constexpr FontManager::FontStyle_ kStyles[4] = {FontManager::fsRegular, FontManager::fsBold,
                                                           FontManager::fsItalic, FontManager::fsBoldItalic};
    // Bold counts 1 and italic 2, so italic alone gives index 2, fsItalic, and both give 3. The
    // order of the table depends on this sum.
    return kStyles[(bold ? 1 : 0) + (italic ? 2 : 0)];
}

// The style the font has for the one asked, with a line on the error output when it differs.
FontManager::FontStyle_ ExportDrawingFixedStyle(unsigned fontId, UT_String const& name, bool bold, bool italic)
{
    FontManager::FontStyle_ const asked = ExportDrawingStyle(bold, italic);
    FontManager::FontStyle_ style = asked;
    // The style is changed in place to one the font has, so the comparison below needs the
    // separate copy of what was asked.
    FontManager::fixFontStyle(fontId, style);
    if (style != asked)
        std::fprintf(stderr, "Font %s, style %d not available\n", name.utf8().c_str(), static_cast<int>(asked));
    return style;
}

// The export matrix without its translation.
VS_Matrix ExportDrawingWithoutTranslation(VS_Matrix matrix)
{
    // Elements 12 to 14 hold the translation. Glyphs and text boxes are measured from their own
    // origin; the offset to the frame's centre is added once, when ExportDrawing places the text.
    matrix[12] = 0.0f;
    matrix[13] = 0.0f;
    matrix[14] = 0.0f;
    return matrix;
}

// The outline elements as strokes of the layer: each move ends the path so far, which becomes a stroke with the
// colour on its second side when it has two points or more.
void ExportDrawingOutline(GR_Layer& layer, FM_const_StrokeIterator begin, FM_const_StrokeIterator const& end,
                          GR_Matrix2x3 const& outline, UT_SharedPtr<GR_Color> const& colour)
{
    // One record serves all the strokes: the colour stays in it, and a flush replaces just the
    // path.
    GR_StrokeData data;
    data.m_color[1] = colour;
    GR_Point2d current(0.0, 0.0);
    // A path with a single point or none is dropped, but the path is emptied either way, so
    // nothing leaks into the stroke after the next move.
    auto flush = [&] {
        if (data.m_path.GetNumPoints() >= 2)
            layer.Insert(data);
        data.m_path = GR_BezierPath2d();
    };
    auto point = [&outline](FM_const_StrokeIterator const& at, int index) {
        return outline.Transform(GR_Point2d(at.getX(index), at.getY(index)));
    };
    // The element's points have to be loaded with fillBuf before they are read. Apart from the
    // move, the kind is also the number of points: a cubic has two control points and an end
    // point, so index 2 is its end and indices 0 and 1 go in as non-boundary points. Other kinds
    // are skipped before any point is read.
    for (FM_const_StrokeIterator at = begin; !(at == end); ++at) {
        at.fillBuf(at.getPosition());
        int const kind = at.getKind();
        int const points = kind == FM_const_StrokeIterator::stMove ? 1 : kind;
        if (kind < FM_const_StrokeIterator::stMove || kind > FM_const_StrokeIterator::stCubic)
            continue;
        GR_Point2d const last = point(at, points - 1);
        if (kind == FM_const_StrokeIterator::stMove) {
            flush();
        } else {
            // The start is added when the first edge arrives and not at the move. Of several moves
            // in a row just the last one counts, and a move with nothing behind it leaves no path.
            if (data.m_path.GetNumPoints() == 0)
                data.m_path.Append(current, true);
            for (int index = 0; index + 1 < points; ++index)
                data.m_path.Append(point(at, index), false);
            data.m_path.Append(last, true);
        }
        current = last;
    }
    flush();
    // The contours are walked next: they must be those of the strokes just put in.
    layer.ResetTopology();
}

} // namespace

// The movie is kept as a pointer and must outlive this object, as must the palettes. The optimiser
// gets the same palettes as m_palettes.
FL_ExportDrawing::FL_ExportDrawing(flaMovie& movie, FL_ExportBitmap& bitmaps, GR_PaletteResolver const* palettes,
                                   VS_Matrix const& exportMatrix, FL_SizeReporter& reporter)
    : m_bitmapExporter(bitmaps), m_palettes(palettes), m_movie(&movie), m_optimizer(palettes),
      m_exportMatrix(exportMatrix), m_sizeReporter(reporter)
{
}

FL_ExportDrawing::~FL_ExportDrawing() = default;

// Both holders are changed together; otherwise the optimiser would judge strokes by other palettes
// than the ones their colours are converted with.
void FL_ExportDrawing::SetPalettes(GR_PaletteResolver const* palettes)
{
    m_palettes = palettes;
    m_optimizer.SetPaletteList(palettes);
}

int FL_ExportDrawing::FrameWidth() const
{
    int width = 0;
    int height = 0;
    m_movie->GetFrameSize(width, height);
    return width;
}

int FL_ExportDrawing::FrameHeight() const
{
    int width = 0;
    int height = 0;
    m_movie->GetFrameSize(width, height);
    return height;
}

// Returns 0 and leaves the depth alone when the level has no drawing at the frame; otherwise the
// result is that of ExportDrawing.
int FL_ExportDrawing::ExportLevel(flaFrame& frame, int& depth, unsigned int frameIndex, flaMatrix const& matrix,
                                  AS_DrawingLevelObj& level, std::uint32_t reportItem,
                                  flaColorXForm const& colourTransform, int maskCount, float scale, bool matte)
{
    AS_DopeSheetDrawingObj const* const drawing = level.GetDrawing(frameIndex);
    if (!drawing)
        return 0;
    return ExportDrawing(frame, depth, drawing->GetName(), drawing, matrix, reportItem, colourTransform, maskCount,
                         scale, matte);
}

// The factor by which a placement must enlarge the shape to undo the reduction made by
// FitToCoordinateLimit, or 1 when there was none. The entry is written while the shape is built,
// so ask after BuildShape.
double FL_ExportDrawing::GetShapeScale(GR_VectorDrawingObj const* drawing) const
{
    auto const found = m_shapeScale.find(drawing);
    return found == m_shapeScale.end() ? 1.0 : found->second;
}

// Returns 1 when something was placed and 0 otherwise. The depth moves on by one for each
// character: a shape with two texts starting at depth 5 takes 5, 6 and 7 and leaves 8 for the
// caller.
int FL_ExportDrawing::ExportDrawing(flaFrame& frame, int& depth, UT_String const& name,
                                    AS_DopeSheetDrawingObj const* drawing, flaMatrix const& matrix,
                                    std::uint32_t reportParent, flaColorXForm const& colourTransform, int clip,
                                    float scale, bool singleLayer)
{
    auto const* const vector = drawing ? dynamic_cast<GR_VectorDrawingObj const*>(drawing->GetDrawingObj()) : nullptr;
    if (!vector || (!vector->GetBottomLayerNode() && !vector->GetBottomTextNode()))
        return 0;
    // The cache is keyed by the drawing alone, so the scale and singleLayer of the first export
    // decide the shape and later values have no effect. A null result is cached too, which keeps a
    // drawing without exportable strokes from being simplified again on every frame.
    flaGeometry* shape = nullptr;
    auto const cached = m_shapeCache.find(drawing);
    if (cached != m_shapeCache.end()) {
        shape = cached->second;
    } else {
        if (vector->GetBottomLayerNode())
            shape = BuildShape(*vector, name, reportParent, scale, singleLayer);
        m_shapeCache[drawing] = shape;
    }
    std::vector<std::pair<flaTextGeometry*, flaMatrix>> const texts = ExportTexts(*vector, name, reportParent);
    if (!shape && texts.empty())
        return 0;
    // Has to follow BuildShape, which may just have recorded the factor for this vector drawing.
    flaMatrix const placement = PlacementMatrix(matrix, GetShapeScale(vector));
    if (shape)
        Place(frame, depth, shape, placement, colourTransform, clip);
    // Height over width is what the vertical centre needs, because both axes are measured in frame
    // widths. The lower bound of 1 avoids dividing by a frame height of zero.
    double const aspect = static_cast<double>(FrameWidth()) / std::max(1, FrameHeight());
    // The pair is taken by value, so the matrix is adjusted in a copy. Turning y on both sides of
    // the transform changes the sign of b and c and leaves a and d. For a frame of 800 by 400,
    // aspect 2, an offset of (0, 1000) becomes tx 0.5 and ty −0.2 + 0.25 = 0.05.
    for (auto [text, onModel] : texts) {
        // From model units to the movie's: y turns down, the origin goes to the frame's centre.
        onModel.b = -onModel.b;
        onModel.c = -onModel.c;
        onModel.tx = static_cast<float>(onModel.tx / kExportDrawingModelWidth + 0.5);
        onModel.ty = static_cast<float>(onModel.ty / -kExportDrawingModelWidth + 0.5 / aspect);
        flaMatrix onFrame;
        onFrame.Multiply(onModel, placement);
        Place(frame, depth, text, onFrame, colourTransform, clip);
    }
    return 1;
}

void FL_ExportDrawing::Place(flaFrame& frame, int& depth, flaCharacter* character, flaMatrix const& matrix,
                             flaColorXForm const& colourTransform, int clip)
{
    flaCharacterInfo placement(character, depth, matrix, -1);
    placement.SetColorTransform(colourTransform);
    // The clip depth is the last masked depth, counted from this one: clip 3 at depth 5 gives 7.
    // Zero sets none, so the character is an ordinary one.
    if (clip != 0)
        placement.SetClipDepth(clip + depth - 1);
    frame.PlaceNewCharacterInFrame(placement);
    // The depth belongs to the caller and is moved on here, so consecutive placements never share
    // one.
    ++depth;
}

// Walks the text layers from the bottom up and returns one entry per non-empty run: the text
// character, made on first use, and its matrix in model units. The matrices are worked out again
// on every call; just the characters are cached.
std::vector<std::pair<flaTextGeometry*, flaMatrix>>
FL_ExportDrawing::ExportTexts(GR_VectorDrawingObj const& vector, UT_String const& name, std::uint32_t reportParent)
{
    std::vector<std::pair<flaTextGeometry*, flaMatrix>> texts;
    VS_Matrix const flat = ExportDrawingWithoutTranslation(m_exportMatrix);
    for (GR_TextNode const* node = vector.GetBottomTextNode(); node; node = node->GetNextTextNode()) {
        auto const* const layer = dynamic_cast<GR_TextLayer const*>(node->GetTextLayer());
        if (!layer)
            continue;
        GR_Matrix2x3 const& transform = layer->getTransform();
        flaMatrix const onLayer(static_cast<float>(transform.m00), static_cast<float>(transform.m01),
                                static_cast<float>(transform.m10), static_cast<float>(transform.m11),
                                static_cast<float>(transform.m20), static_cast<float>(transform.m21));
        GR_TextCursor cursor = layer->getTraversalCursor();
        GR_TextCursorState format;
        UT_String run;
        unsigned index = 0;
        while (layer->getData(cursor, run, format, index)) {
            if (run.empty())
                continue;
            // The index identifies the run within its layer and is half of the key; MakeText also
            // uses it to look up the run's position. A new key starts as null, and assigning
            // through the reference fills the slot.
            flaTextGeometry*& text = m_textCache[{layer, index}];
            if (!text)
                text = MakeText(*layer, run, format, index, name, reportParent, flat);
            // The text's box is in export units, where the frame is 1 wide, so its lower edge is
            // multiplied back to model units: a ymax of 0.1 becomes a shift of 500. The shift is
            // joined with the layer's transform so that it turns and scales with the layer.
            flaMatrix const top(1, 0, 0, 1, 0, static_cast<float>(text->getBBox().ymax * kExportDrawingModelWidth));
            flaMatrix onModel;
            onModel.Multiply(top, onLayer);
            texts.emplace_back(text, onModel);
        }
    }
    return texts;
}

// Makes the text character for one run: first the glyphs the movie's font still lacks, then
// colour, box, position and kerning. The movie takes ownership at the end, and the returned
// pointer is what the text cache keeps.
flaTextGeometry* FL_ExportDrawing::MakeText(GR_TextLayer const& layer, UT_String const& run,
                                            GR_TextCursorState const& format, unsigned index, UT_String const& name,
                                            std::uint32_t reportParent, VS_Matrix const& flat)
{
    UT_String fontName("arial");
    UT_String known;
    if (FontManager::getFontName(format.m_font, known) == FontManager::rcSuccess)
        fontName = known;
    else
        std::fprintf(stderr, "Houston, we have a problem\n");
    bool const bold = format.m_bold;
    bool const italic = format.m_italic;
    // The movie's font is chosen by the style asked for, while outlines, advances and kerning come
    // from the style the font service really has.
    flaFont& font = m_movie->getFont(fontInfo(fontName, bold, italic));
    FontManager::FontStyle_ const style = ExportDrawingFixedStyle(format.m_font, fontName, bold, italic);
    long long const colourId = format.m_fillColor.Value();
    // Glyphs are shared by all runs of the font, so an outline is made the first time a character
    // occurs and skipped from then on.
    for (char16_t const code : run) {
        if (font.getGlyph(code))
            continue;
        // The advance stays 0 when the font service has no data for the glyph. Otherwise 2304
        // units are 36 points, half of the 72-point design size, and give 0.5 * 11.58 = 5.79.
        float advance = 0.0f;
        FontManager::GlyphInfo info;
        if (FontManager::getGlyphInfo(format.m_font, style, code, info) == FontManager::rcSuccess)
            advance = static_cast<float>(info.m_advance) * kExportDrawingAdvanceScale;
        flaGlyphGeometry* glyph = nullptr;
        if (createGlyph(code, format.m_font, bold, italic, colourId, glyph))
            font.addCode(code, glyph, advance);
    }

    auto made = std::make_unique<flaTextGeometry>(m_movie->GetNewCharacterId());
    flaTextGeometry* const text = made.get();
    text->setText(run);
    text->setFontId(font.getId());
    text->setFontSize(format.m_size);
    // Opaque black remains when there are no palettes, or when neither the colour nor the
    // palettes' entry for a missing colour is a CM_Color.
    flaRGBA colour(0, 0, 0, 255);
    CM_BaseColorObj const* paletteColour = m_palettes ? m_palettes->FindColor(format.m_fillColor) : nullptr;
    if (!paletteColour && m_palettes)
        paletteColour = m_palettes->FindColor(CM_ColorId_t::FromValue(CM_kNoColorId));
    if (auto const* style = dynamic_cast<CM_Color const*>(paletteColour)) {
        // A text takes one colour: for a gradient style the one the views draw its glyphs with, the gradient's start.
        colour =
            ExportDrawingRgba(style->GetColorType() == CM_Color::kSolid ? style->GetColor() : style->GetColor(0.0));
        // The text's records carry only the colour's bytes, and its glyphs are shared by every run of the font:
        // the text's own key is what lets an import find the palette colour again.
        AddColourToPaletteInformation(text->GetColourKey(0), format.m_fillColor);
    }
    text->setColor(colour.r, colour.g, colour.b, colour.a);
    UT_String itemName = name;
    itemName += "Text";
    // The report item is current just while the character is being built and goes back to 0 once
    // the movie has it.
    m_reportItem = m_sizeReporter.AddItem(itemName, reportParent);
    text->SetSizeReportItem(static_cast<std::int32_t>(m_reportItem));

    GR_Box2d const box = layer.getPlainBox();
    // The box's y values are negated because the movie's y axis runs down; UpdateBBox is fed both
    // corners, so it does not matter which is the upper one afterwards.
    for (GR_Point2d const& corner : {box.GetMax(), box.GetMin()}) {
        double x = 0.0;
        double y = 0.0;
        flat.TransformVector2D(corner.x, corner.y, &x, &y);
        text->UpdateBBox(static_cast<float>(x), static_cast<float>(-y));
    }
    std::vector<GR_Point2d> positions;
    // Without character positions, or with an index beyond them, the record keeps its default
    // offset and the text is still exported.
    if (!layer.compCharPos(&positions)) {
        std::fprintf(stderr, "oups\n");
    } else if (index < positions.size()) {
        GR_Point2d const& at = positions[index];
        double x = 0.0;
        double y = 0.0;
        flat.TransformVector2D(at.x, at.y, &x, &y);
        // The same point is given twice: first in export units without the translation, then in
        // model units.
        text->setRecordOffset(flaPoint(static_cast<float>(x), static_cast<float>(y)),
                              flaPoint(static_cast<float>(at.x), static_cast<float>(at.y)));
    }

    // Brings the font's pair kerning to model units at this font size, so it can be added to the
    // kerning set by the user.
    double const glyphScale = format.m_size * kExportDrawingFontScaleFactor;
    unsigned short previous = 0;
    for (std::size_t position = 0; position < run.size(); ++position) {
        unsigned short const code = run[position];
        // The format's kerning is in font points: 2 points are 11.57 model units, doubled below
        // and cut to 23.
        auto value = static_cast<float>(format.m_kerningValue * kExportDrawingWorldUnitsPerFontPoint);
        std::int32_t kx = 0;
        std::int32_t ky = 0;
        // Pair kerning is looked up just when the format asks for it, between this character and
        // the one before. The first character is paired with code 0.
        if (format.m_kerning &&
            FontManager::getKerning(format.m_font, style, previous, code, static_cast<float>(format.m_size), kx, ky) ==
                FontManager::rcSuccess)
            value += static_cast<float>(kx * glyphScale);
        text->setKerning(static_cast<std::uint16_t>(position), static_cast<int>(2.0f * value));
        previous = code;
    }
    m_movie->AddNewCharacter(std::move(made));
    m_reportItem = 0;
    return text;
}

// Builds the outline as a small vector drawing and sends it through the same layer export as
// ordinary shapes. Returns true on every path: a character without an outline gets a glyph without
// strokes, so that its advance can still be entered in the font. The caller receives the glyph as
// a raw pointer made with new.
bool FL_ExportDrawing::createGlyph(unsigned short code, unsigned int fontId, bool bold, bool italic, long long colourId,
                                   flaGlyphGeometry*& glyph)
{
    UT_String fontName;
    FontManager::getFontName(fontId, fontName);
    FontManager::FontStyle_ const style = ExportDrawingFixedStyle(fontId, fontName, bold, italic);
    FM_const_StrokeIterator begin;
    FM_const_StrokeIterator end;
    bool const outlined = FontManager::getChar(fontId, style, code, begin, end) == FontManager::rcSuccess;

    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto node = std::make_unique<GR_LayerNode>(new GR_Layer(drawing.get(), GR_Layer::GeneralLayer));
    // The path names a place behind the last child of the root's first entry, so the layer goes in
    // at the end.
    UT_NodePosition top;
    top.Append(0u);
    top.Append(static_cast<unsigned>(drawing->GetRootnode() ? drawing->GetRootnode()->CountImmediateChildren() : 0));
    // On success the drawing owns the node, hence the release. When the insertion fails the
    // unique_ptr still frees the node, and the null layer skips the outline below.
    GR_Layer* const layer = drawing->InsertNodeAt(top, *node) ? node.release()->GetLayer() : nullptr;
    if (outlined && layer) {
        GR_Matrix2x3 outline = GR_Matrix2x3::CreateScale(GR_Vector2d(0.5, 0.5));
        FontManager::SizeMetrics const* size = nullptr;
        FontManager::GenMetrix const* general = nullptr;
        if (FontManager::getFontInfo(fontId, style, size, general) == FontManager::rcSuccess) {
            if (!size || !general) {
                std::fprintf(stderr, "Oh shit!\n");
            } else {
                // The scales are 16.16 fixed-point factors from font units to the loaded size, and
                // dividing by them undoes that size: 131072 is 2.0, so the outline is halved. What
                // remains is in the font's own units and is then brought to the SWF em size.
                // Scales of zero or less would make the division meaningless and are reported
                // instead.
                double const sx = size->m_horizontalScale / 65536.0;
                double const sy = size->m_verticalScale / 65536.0;
                if (sx > 0.0 && sy > 0.0) {
                    outline.Scale(GR_Vector2d(1.0 / sx, 1.0 / sy));
                    unsigned const units = general->m_unitsPerEm;
                    if (units > 0 && units != flaFont::uiSwfEmSize)
                        outline.Scale(
                            GR_Vector2d(double{flaFont::uiSwfEmSize} / units, double{flaFont::uiSwfEmSize} / units));
                } else {
                    std::fprintf(stderr, "No kidding\n");
                }
            }
        }
        ExportDrawingOutline(*layer, begin, end, outline,
                             UT_SharedPtr<GR_Color>(new GR_Color(CM_ColorId_t::FromValue(colourId))));
    }
    glyph = new flaGlyphGeometry();
    // ExportLayer and the helpers below it read the matrix from the member, so it is swapped for
    // the duration of the call. With the translation left in, every glyph would be shifted by the
    // offset to the frame's centre.
    VS_Matrix const saved = m_exportMatrix;
    m_exportMatrix = ExportDrawingWithoutTranslation(m_exportMatrix);
    // Unordered export, because the optimiser is not bound to this scratch drawing; the contours
    // give the stroke order.
    for (GR_LayerNode* layerNode = drawing->GetBottomLayerNode(); layerNode; layerNode = layerNode->GetNextLayerNode())
        ExportLayer(glyph, *layerNode->GetLayer(), false);
    m_exportMatrix = saved;
    return true;
}

// Makes the shape character for a drawing, or returns null when no layer had a stroke to write. In
// that case the shape is discarded and nothing is added to the movie, though its character id and
// report item have been taken.
flaGeometry* FL_ExportDrawing::BuildShape(GR_VectorDrawingObj const& vector, UT_String const& name,
                                          std::uint32_t reportParent, float scale, bool singleLayer)
{
    auto shape = std::make_unique<flaGeometry>(m_movie->GetNewCharacterId());
    m_reportItem = m_sizeReporter.AddItem(name, reportParent);
    shape->SetSizeReportItem(static_cast<std::int32_t>(m_reportItem));

    // The clean-up and merging below alter the drawing, so they work on a copy. The original's
    // address stays the key for the recorded scale, since the copy is gone when this method
    // returns.
    std::unique_ptr<GR_VectorDrawingObj> const copy = GR_VectorDrawingRecord::CopyWithoutPalettes(vector);
    bool exported = false;
    if (copy) {
        // The engine gives the level's largest magnification, 0 when it never saw the level.
        double const magnification = scale > 0.0f ? scale : 1.0;
        VS_Vector const exportScale = m_exportMatrix.GetScaling();
        m_optimizer.SetCurrentDrawing(copy.get(), magnification);
        // The copy goes with this scope, also when the drawing model throws: the optimiser must not keep it.
        ExportDrawingUnbind const unbind{m_optimizer, m_shapeReduction};
        m_optimizer.SetFrameSize(FrameWidth(), FrameHeight());
        m_optimizer.CleanUpInvisibleStrokes();
        // SWF edges are straight or quadratic, so curves are brought down to degree 2 here, before
        // the filters look at them.
        m_optimizer.ReduceDegreeAndCopyToSimplifiedMap(2, false);
        // Absolute values, because the export matrix turns the y axis and so may have a negative
        // scale.
        m_optimizer.SetScales(std::abs(magnification * exportScale.x), std::abs(magnification * exportScale.y));
        m_optimizer.FilterLinearBeziers();
        m_optimizer.FilterColinearities();
        // Needs the simplified paths made above, which are what it shrinks, and must come before
        // ExportLayer, where line widths are multiplied by m_shapeReduction.
        m_shapeReduction = FitToCoordinateLimit(&vector, *copy);
        m_optimizer.Merge(singleLayer);
        // ExportLayer stands first in the condition on purpose: with the operands the other way
        // round, the first layer that wrote something would stop all later ones from being
        // exported.
        for (GR_LayerNode* node = copy->GetBottomLayerNode(); node; node = node->GetNextLayerNode())
            exported = ExportLayer(shape.get(), *node->GetLayer(), true) || exported;
    }
    m_reportItem = 0;
    if (!exported)
        return nullptr;
    flaGeometry* const added = shape.get();
    m_movie->AddNewCharacter(std::move(shape));
    return added;
}

// Shrinks the simplified paths when the drawing would pass the coordinate limit, records the
// inverse for the placement and returns the reduction. With a frame 1000 pixels wide, q is 20 *
// 1000 / 5000 = 4 twips per model unit; a span of 10000 gives 40000, so the reduction is 32000 /
// 40000 = 0.8 and the recorded factor 1.25.
double FL_ExportDrawing::FitToCoordinateLimit(GR_VectorDrawingObj const* original, GR_VectorDrawingObj const& copy)
{
    double reduction = 1.0;
    auto const recorded = m_shapeScale.find(original);
    if (recorded != m_shapeScale.end()) {
        // Every shape of this vector drawing is placed with the recorded factor, so each must be reduced alike.
        reduction = 1.0 / recorded->second;
    } else {
        GR_Box2d box = copy.GetBox();
        // Coordinates count from the origin, so the origin belongs in the box: a drawing reaching
        // from 9000 to 10000 has to be judged by 10000, not by its own width of 1000.
        box.AddClosed(GR_Point2d(0.0, 0.0));
        double const span = std::max(box.GetMax().x - box.GetMin().x, box.GetMax().y - box.GetMin().y);
        int const q = 20 * FrameWidth() / kExportDrawingModelWidth;
        if (span * q > kExportDrawingCoordinateLimit) {
            reduction = kExportDrawingCoordinateLimit / (span * q);
            m_shapeScale[original] = 1.0 / reduction;
        }
    }
    // The shrinking is about the model origin, which PlacementMatrix relies on when it enlarges
    // again.
    if (reduction != 1.0) {
        GR_Matrix2x3 const shrink = GR_Matrix2x3::CreateScale(GR_Vector2d(reduction, reduction));
        for (auto& [stroke, entry] : m_optimizer.GetSimplifiedMap())
            entry.m_path *= shrink;
    }
    return reduction;
}

// Puts the enlargement in front of the placement. The shape is already in export units, so the
// enlargement goes back to model units, scales there and exports again, which keeps the model
// origin fixed. With that origin at 0.5 and a factor of 1.25, a point at 0.7 moves to 0.5 + 0.2 *
// 1.25 = 0.75.
flaMatrix FL_ExportDrawing::PlacementMatrix(flaMatrix const& matrix, double factor) const
{
    if (factor == 1.0)
        return matrix;
    VS_Matrix inverse;
    inverse.MatrixInverse(m_exportMatrix);
    VS_Matrix enlarge;
    enlarge.ScaleMatrix(static_cast<float>(factor), static_cast<float>(factor), 1.0f);
    VS_Matrix const m = inverse * enlarge * m_exportMatrix;
    // The product is homogeneous; dividing by its last element allows it to be reduced to the six
    // values of a flat matrix.
    float const w = m[15];
    flaMatrix const back(m[0] / w, m[1] / w, m[4] / w, m[5] / w, m[12] / w, m[13] / w);
    flaMatrix placement;
    placement.Multiply(back, matrix);
    return placement;
}

// Writes one layer as a child geometry of the shape and tells whether it had strokes. Ordered
// export needs the optimiser bound to the drawing the layer belongs to; the unordered one relies
// on the layer's topology alone.
bool FL_ExportDrawing::ExportLayer(flaGeometry* shape, GR_Layer const& layer, bool ordered)
{
    flaSubGeometry* const part = shape->AddChildGeometry();
    bool exported = false;
    if (ordered) {
        std::vector<GR_StrokeAccess> order;
        m_optimizer.FindOptimalTraversalOrder(&layer, order);
        part->ReserveStrokes(order.size());
        ExportOrderOptimizedStrokes(*part, order);
        exported = !order.empty();
    } else {
        // The contours are read from the topology, so it has to be brought up to date first. The
        // set of finished strokes spans all contours of the layer, since a stroke between two
        // areas lies on both contours but must be written once.
        layer.UpdateTopology();
        std::set<GR_VectorStroke*> done;
        for (GR_Contour const* contour : layer.GetContours())
            ExportContour(*part, done, *contour);
        exported = !done.empty();
    }
    // The cached colours belong to this part, and the fill cache is keyed by the addresses of
    // colours in a temporary drawing. Kept any longer, a reused address could return the colour of
    // another part.
    m_lineColourCache.clear();
    m_fillColourCache.clear();
    return exported;
}

// Does nothing when no stroke is open, so callers can flush at the end without checking.
void FL_ExportDrawing::FlushRun(flaSubGeometry& part, StrokeRun& run)
{
    if (run.first)
        part.AddStroke(std::move(run.first), std::make_unique<flaStyle>(run.second));
}

// Appends a stroke's curves to the open run, starting a new run where the style changes or the
// caller asks for it. The restart flag goes both ways: it stays set until a curve has really been
// written, so a skipped stroke does not lose the request. The fill colours are those seen from the
// access, so a caller either reverses the path to match or swaps the fills.
void FL_ExportDrawing::WriteStroke(flaSubGeometry& part, GR_StrokeAccess const& access, bool reverse, bool swapFills,
                                   bool& restart, StrokeRun& run)
{
    // One path for every stroke of the export: assigning keeps its capacity.
    GR_BezierPath2d& path = m_writePath;
    path = access.GetStroke()->GetPath();
    // The reversal works on the copy; the stroke itself keeps its direction for the other accesses
    // that refer to it.
    if (reverse)
        path.Reverse();
    // Fewer than two boundary points means there is no curve to write.
    if (path.GetNumBoundaries() < 2)
        return;
    VS_Vector const scaling = m_exportMatrix.GetScaling();
    // The geometric mean of the horizontal and vertical scale in pixels per model unit, used for
    // flattening cubics. A frame of 800 by 450 with scales of 0.0002 gives sqrt(360000 *
    // 0.00000004) = 0.12.
    auto const flattenScale = static_cast<float>(std::sqrt(
        static_cast<float>(FrameWidth()) * static_cast<float>(FrameHeight()) * std::abs(scaling.x * scaling.y)));
    flaColor const* const outside = GetContourColor(access.GetOutsideColor().Get(), part);
    flaColor const* const inside = GetContourColor(access.GetInsideColor().Get(), part);
    flaColor const* const line = GetLineColor(access.GetStroke(), part);
    unsigned const curves = path.GetNumBezier();
    for (unsigned curve = 0; curve < curves; ++curve) {
        // The distance between neighbouring boundary points is the curve's degree: boundaries at
        // 0, 1 and 3 mean a line followed by a quadratic curve.
        unsigned const degree = path.GetBoundaryIndex(curve + 1) - path.GetBoundaryIndex(curve);
        if (degree == 0 || degree > 3)
            continue;
        GR_Bezier2d bezier(degree, GR_Constants::Closed, GR_Constants::Closed);
        path.GetBezier(curve, bezier);
        // A cubic counts as straight because it is written as a row of straight edges; just a
        // quadratic makes a curved run.
        flaStyle const style = ExportDrawingStyle(degree == 1 || degree == 3, swapFills ? inside : outside,
                                                  swapFills ? outside : inside, line);
        if (restart || !run.first || ExportDrawingIsNewStyle(run.second, style)) {
            FlushRun(part, run);
            run.first = std::make_unique<flaStroke>();
            // Room for a straight stroke's points at once; the record lives as long as the movie, so no more.
            run.first->reserve(path.GetNumPoints());
            run.second = style;
            // A straight run holds its start once and then one point per edge, so three joined
            // lines make four points. A curved run takes all three points of every curve, nine for
            // three curves, and gets no separate start.
            if (style.IsStraight())
                ExportDrawingAddPoint(*run.first, bezier.GetPoint(0), m_exportMatrix);
        }
        restart = false;
        if (degree == 1) {
            ExportDrawingAddPoint(*run.first, bezier.GetPoint(1), m_exportMatrix);
        } else if (degree == 2) {
            for (unsigned index = 0; index < 3; ++index)
                ExportDrawingAddPoint(*run.first, bezier.GetPoint(index), m_exportMatrix);
        } else {
            ExportDrawingAddPoints(*run.first, bezier, flattenScale, m_exportMatrix);
        }
    }
}

// Writes the strokes in the optimiser's order and joins neighbours that meet into one run, which
// saves starting a new stroke for each.
void FL_ExportDrawing::ExportOrderOptimizedStrokes(flaSubGeometry& part, std::vector<GR_StrokeAccess>& order)
{
    StrokeRun run;
    for (GR_StrokeAccess const& access : order) {
        bool const reverse = access.GetExtremity() == GR_StrokeAccess::FirstEnd;
        GR_BezierPath2d const& path = access.GetStroke()->GetPath();
        // Skipped before the restart test, so that a stroke without curves does not break the run
        // around it.
        if (path.GetNumBoundaries() < 2)
            continue;
        bool restart = !run.first || run.first->empty();
        if (!restart) {
            // The start is where writing will begin, which is the path's last point when the
            // stroke is reversed. It is compared after the export matrix, in the same precision as
            // the points already in the run.
            GR_Point2d const start = reverse ? path.GetPoint(path.GetNumPoints() - 1) : path.GetPoint(0);
            restart = !(ExportDrawingImagePoint(start, m_exportMatrix) == run.first->back());
        }
        WriteStroke(part, access, reverse, false, restart, run);
    }
    FlushRun(part, run);
}

// Writes the strokes of a contour that no earlier contour has written. Unlike the ordered export
// it does not compare end points: neighbours on a contour are taken to join, and a run is broken
// just where a finished stroke lies between.
void FL_ExportDrawing::ExportContour(flaSubGeometry& part, std::set<GR_VectorStroke*>& done, GR_Contour const& contour)
{
    GR_StrokeAccess const first = contour.GetStartAccess();
    if (first.IsNull())
        return;
    GR_StrokeAccess start = first;
    // Looks for a finished stroke to begin at, so that no open stretch is cut in two. On a contour
    // A, B, C, D with C already written, starting at A would give the runs A B and D; starting at
    // C gives the single run D A B. With nothing finished the contour begins at its own start.
    for (GR_StrokeAccess end = first;;) {
        if (done.contains(end.GetStroke())) {
            start = end;
            break;
        }
        end = end.GetNextOnContour();
        if (end.IsNull() || end == first)
            break;
    }
    StrokeRun run;
    bool restart = true;
    GR_StrokeAccess access = start;
    do {
        if (done.contains(access.GetStroke())) {
            restart = true;
        } else {
            // Marked before it is written, so a stroke the contour passes on both sides appears
            // once. The path keeps its stored direction here, hence the swapped fills when the
            // access starts from the first end.
            done.insert(access.GetStroke());
            WriteStroke(part, access, false, access.GetExtremity() == GR_StrokeAccess::FirstEnd, restart, run);
        }
        access = access.GetNextOnContour();
    } while (!access.IsNull() && access != start);
    FlushRun(part, run);
}

flaColor const* FL_ExportDrawing::GetContourColor(GR_Color const* colour, flaSubGeometry& part)
{
    // No colour means that this side of the stroke has no fill.
    if (!colour)
        return nullptr;
    // Keyed by the colour object and not by its palette id, because the object also carries the
    // matrix that places a gradient or texture. Two fills with the same id may need different
    // flaColors.
    auto const cached = m_fillColourCache.find(colour);
    if (cached != m_fillColourCache.end())
        return cached->second;
    flaColor const* const converted = ConvertColor(colour->GetColorID(), colour, 0.0f, part);
    m_fillColourCache[colour] = converted;
    AddColourToPaletteInformation(converted);
    return converted;
}

// Converts the stroke's pen. Line types other than thick and hairline give null, so their strokes
// bound fills without being drawn; a hairline has the width 0.
flaColor const* FL_ExportDrawing::GetLineColor(GR_VectorStroke const* stroke, flaSubGeometry& part)
{
    GR_LineStyle const& style = stroke->GetLineStyle();
    float width = 0.0f;
    switch (style.GetLineType()) {
    case GR_LineStyle::ThickLine: {
        // The width follows the mean of both scales. A thickness of 10 with scales 0.0002 and
        // −0.0002 gives 2 * 0.0002 * 10 = 0.004, and 0.0032 in a shape reduced by 0.8.
        VS_Vector const scaling = m_exportMatrix.GetScaling();
        // The shape is reduced as a whole when it would pass the coordinate limit; its lines shrink with it.
        width = static_cast<float>(2.0 * std::sqrt(std::abs(double{scaling.x} * scaling.y)) * style.GetThickness() *
                                   m_shapeReduction);
        break;
    }
    case GR_LineStyle::HairLine:
        break;
    default:
        return nullptr;
    }
    // The width is part of the key because a flaColor for a line holds both colour and width.
    auto const key = std::make_pair(style.GetColorID(), width);
    auto const cached = m_lineColourCache.find(key);
    if (cached != m_lineColourCache.end())
        return cached->second;
    flaColor const* const converted = ConvertColor(style.GetColorID(), nullptr, width, part);
    m_lineColourCache[key] = converted;
    CM_BaseColorObj const* paletteColour = m_palettes ? m_palettes->FindColor(style.GetColorID()) : nullptr;
    if (!paletteColour && m_palettes)
        paletteColour = m_palettes->FindColor(CM_ColorId_t::FromValue(CM_kNoColorId));
    // Just solid colours are entered in the palette information from here: a gradient or texture
    // pen is written as one plain colour, which does not represent the palette entry.
    auto const* solid = dynamic_cast<CM_Color const*>(paletteColour);
    if (solid && solid->GetColorType() == CM_Color::kSolid)
        AddColourToPaletteInformation(converted);
    return converted;
}

// Makes the part's colour for a palette id. A null colour object means a line, otherwise it is a
// fill and supplies the matrix. An id the palettes do not know falls back to their entry for a
// missing colour, and null is returned if that is absent too.
flaColor const* FL_ExportDrawing::ConvertColor(CM_ColorId_t const& id, GR_Color const* colour, float width,
                                               flaSubGeometry& part)
{
    if (!m_palettes)
        return nullptr;
    CM_BaseColorObj const* paletteColour = m_palettes->FindColor(id);
    if (!paletteColour)
        paletteColour = m_palettes->FindColor(CM_ColorId_t::FromValue(CM_kNoColorId));
    if (!paletteColour)
        return nullptr;
    if (paletteColour->GetKindOfColor() == CM_BaseColorObj::kTexture)
        return colour ? ConvertBitmapColor(id, colour, width, part, paletteColour)
                      : ConvertLineColor(id, width, part, paletteColour);
    auto const* solid = dynamic_cast<CM_Color const*>(paletteColour);
    if (!solid)
        return nullptr;
    if (!colour)
        return ConvertLineColor(id, width, part, paletteColour);
    bool const linear = solid->GetColorType() == CM_Color::kLinearGradient;
    switch (solid->GetColorType()) {
    case CM_Color::kSolid:
        return part.CreateSolidColour(ExportDrawingRgba(solid->GetColor()), id.Value());
    case CM_Color::kLinearGradient:
    case CM_Color::kRadialGradient: {
        flaGradientSteps steps;
        for (CM_GradientData const& marker : solid->GetCurrentVersion()) {
            // Positions from 0 to 1 become ratios from 0 to 255: 0.5 gives 127 and 1.0 gives 255.
            // The clamp keeps positions outside that range from wrapping in the 8-bit cast.
            double const ratio = std::clamp(marker.m_position * 255.9999, 0.0, 255.0);
            // When the step list takes no more, the remaining markers are left out and the
            // gradient keeps those it has.
            if (!steps.AddStep(static_cast<std::uint8_t>(ratio), ExportDrawingRgba(marker.m_color)))
                break;
        }
        double const frameWidth = static_cast<double>(FrameWidth());
        // A linear gradient spreads the whole square over one unit with its centre at 0.5, a
        // radial one takes half the side as its radius around 0. At a frame width of 8192 the
        // factors are 5 and 10. The y axis is negated because the movie's runs the other way.
        double const unit = frameWidth / (linear ? kExportDrawingGradientSide : kExportDrawingGradientHalf);
        GR_Point2d const origin = linear ? GR_Point2d(0.5, 0.5) : GR_Point2d(0.0, 0.0);
        GR_Matrix2x3 const base(GR_Vector2d(unit, 0.0), GR_Vector2d(0.0, -unit), origin);
        flaMatrix matrix;
        GetMatrix(matrix, base, *colour->GetMatrix());
        return part.CreateGradientColour(linear ? flaColor::kLinearGradient : flaColor::kRadialGradient, matrix, steps,
                                         id.Value());
    }
    default:
        return nullptr;
    }
}

// Lines get one flat colour. A gradient is represented by the colour its GetColor returns without
// a position, a texture by opaque black with palette id 0, which AddColourToPaletteInformation
// passes over.
flaColor const* FL_ExportDrawing::ConvertLineColor(CM_ColorId_t const& id, float width, flaSubGeometry& part,
                                                   CM_BaseColorObj const* paletteColour)
{
    if (auto const* solid = dynamic_cast<CM_Color const*>(paletteColour))
        return part.CreateLineColour(width, ExportDrawingRgba(solid->GetColor()), id.Value());
    if (paletteColour && paletteColour->GetKindOfColor() == CM_BaseColorObj::kTexture)
        return part.CreateLineColour(width, flaRGBA(0, 0, 0, 255), 0);
    return nullptr;
}

flaColor const* FL_ExportDrawing::ConvertBitmapColor(CM_ColorId_t const& id, GR_Color const* colour, float width,
                                                     flaSubGeometry& part, CM_BaseColorObj const* paletteColour)
{
    static_cast<void>(width);
    auto const* texture = dynamic_cast<CM_Texture const*>(paletteColour);
    BM_Bitmap const* const bitmap = texture ? texture->GetBitmap() : nullptr;
    // An empty bitmap is not offered to the exporter; the divisions by width and height below
    // depend on that. The bitmap's cost is charged to the shape being built.
    int const bitmapId = bitmap && bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0
                             ? m_bitmapExporter.AddBitmapToMovie(*bitmap, m_reportItem)
                             : -1;
    // Half-transparent black marks an area whose texture could not be written, so the fill does
    // not vanish. Its palette id of 0 keeps it out of the palette information.
    if (bitmapId == -1)
        return part.CreateSolidColour(flaRGBA(0, 0, 0, 128), 0);
    double const frameWidth = static_cast<double>(FrameWidth());
    // Lays the bitmap over one unit, its first row at y = 1 and the rows running down. The factor
    // 20 is twips per pixel: with a frame 1000 pixels wide, a bitmap of 200 columns gets 20 * 1000
    // / 200 = 100.
    GR_Matrix2x3 const base(GR_Vector2d(20.0 * frameWidth / bitmap->GetWidth(), 0.0),
                            GR_Vector2d(0.0, -20.0 * frameWidth / bitmap->GetHeight()), GR_Point2d(0.0, 1.0));
    flaMatrix matrix;
    GetMatrix(matrix, base, colour ? *colour->GetMatrix() : GR_Matrix2x3());
    return part.CreateBitmapColour(true, bitmapId, matrix, id.Value());
}

void FL_ExportDrawing::GetMatrix(flaMatrix& result, GR_Matrix2x3 const& base, GR_Matrix2x3 const& colourMatrix) const
{
    GR_Matrix2x3 const exportPart(GR_Vector2d(m_exportMatrix[0], m_exportMatrix[1]),
                                  GR_Vector2d(m_exportMatrix[4], m_exportMatrix[5]),
                                  GR_Point2d(m_exportMatrix[12], m_exportMatrix[13]));
    // Read from left to right: from gradient or bitmap space into the colour's unit square, from
    // there into the model, then into the movie. The order matters, since the colour's matrix may
    // rotate.
    GR_Matrix2x3 const product = (base * colourMatrix) * exportPart;
    result =
        flaMatrix(static_cast<float>(product.m00), static_cast<float>(product.m01), static_cast<float>(product.m10),
                  static_cast<float>(product.m11), static_cast<float>(product.m20), static_cast<float>(product.m21));
}

// Colours without a key of their own are passed over, as is null, so callers can hand in a
// conversion result unchecked.
void FL_ExportDrawing::AddColourToPaletteInformation(flaColor const* colour)
{
    if (colour && colour->HasOwnKey())
        AddColourToPaletteInformation(colour->GetKey(), CM_ColorId_t::FromValue(colour->GetPaletteColourId()));
}

// Records which palette and colour name a key in the movie stands for. The first entry for a key
// stays; later calls with it change nothing.
void FL_ExportDrawing::AddColourToPaletteInformation(std::uint32_t key, CM_ColorId_t const& id)
{
    if (id.Value() == 0)
        return;
    flaPalette* const information = m_movie->GetPaletteInformation();
    if (!information || information->IsColourPresent(key))
        return;
    // Names can be looked up just in a real palette list; with another kind of resolver the movie
    // gets no entry.
    auto const* list = dynamic_cast<CM_PaletteList const*>(m_palettes);
    if (!list)
        return;
    for (std::size_t index = 0; index < list->GetPaletteCount(); ++index) {
        CM_Palette const* const palette = list->GetPalette(index);
        // Find reports a missing colour with a position at or past the palette's colour count. The
        // first palette that has the id supplies both names, and the search ends there.
        std::size_t const position = palette->Find(id);
        if (position >= palette->GetColorCount())
            continue;
        information->AddColourIndex(key, id.Value(), palette->GetColor(position)->GetName(), palette->GetName());
        return;
    }
}
