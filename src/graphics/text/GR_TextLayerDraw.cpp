/*
 * Draws a text layer in three ways: on a canvas from recordings, as a whole-block image, and as an
 * inverted selection. Draw takes its lines from DrawnLines, which cuts the laid-out glyphs into
 * pieces, records each piece once per scale and plays the recordings back for picking or in
 * colour. DrawImage and getDrawing share a second cache, the single drawing that GlyphDrawing
 * updates or rebuilds. SetDirty marks both caches stale, and each is brought up to date when it is
 * next asked for.
 */
#include "graphics/text/GR_TextLayer.h"

#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_CanvasObj.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_ColorTransformAutoSetter.h"
#include "graphics/context/GR_GraphicNormalColorTransform.h"
#include "graphics/context/GR_PickingColorTransform.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/font/FM_const_StrokeIterator.h"
#include "graphics/font/FontManager.h"
#include "graphics/renderer/GR_PickingModeScope.h"
#include "graphics/text/GR_TextGlyphDrawer.h"
#include "graphics/text/GR_TextGlyphLayout.h"
#include "graphics/text/GR_TextLayerData.h"
#include "graphics/text/GR_TextLayerRenderer.h"
#include "graphics/vector/GR_Box2d.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace GR_TextLayerDraw {

// Drawing flags of a recording's playback: as a picking pass, as it was recorded, through a colour transform.
constexpr unsigned char kPickingFlags = 2;
constexpr unsigned char kPlainFlags = 17;
constexpr unsigned char kTransformedFlags = 21;

// Multiplies a matrix into the context's model matrix for a scope.
class ModelScope
{
public:
    // The saved matrix is copied in the initialiser list, before the body multiplies the context's
    // own.
    ModelScope(CGraphicOps& context, const GR_Matrix2x3& matrix) : m_context(context), m_saved(context.GetModelMatrix())
    {
        context.TransformModel(matrix);
    }
    // Puts the saved copy back instead of multiplying by an inverse, so a matrix that has no
    // inverse is undone exactly too.
    ~ModelScope() { m_context.SetModelMatrix(m_saved); }
    ModelScope(const ModelScope&) = delete;
    ModelScope& operator=(const ModelScope&) = delete;

private:
    CGraphicOps& m_context;
    VS_Matrix m_saved;
};

// The listed glyphs cut into their lines, in order; all in one group where two lines' boxes meet, as glyphs that touch
// must share a layer to be filled as they are in the whole block.
std::vector<std::vector<GR_TextPlacedGlyph>> SplitByLine(std::vector<GR_TextPlacedGlyph> glyphs)
{
    // Grows in step with `boxes`: boxes[i] is the union of the glyph boxes of lines[i].
    std::vector<std::vector<GR_TextPlacedGlyph>> lines;
    std::vector<GR_Box2d> boxes;
    for (GR_TextPlacedGlyph& glyph : glyphs) {
        // Only the previous glyph is compared, so a line's glyphs must be adjacent in the list:
        // line numbers 0, 0, 1 give a group of two and a group of one.
        if (lines.empty() || lines.back().back().m_line != glyph.m_line) {
            lines.emplace_back();
            boxes.emplace_back();
        }
        // A glyph with an empty box stays in its group but does not stretch the line's box.
        if (!glyph.m_box.IsEmpty())
            boxes.back().Add(glyph.m_box);
        lines.back().push_back(std::move(glyph));
    }
    // Every pair is tested, not just neighbours, since a tall glyph can reach beyond the next
    // line. A line whose box is empty meets nothing. One meeting pair is enough to join all the
    // lines, even those that stand apart.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            if (!boxes[i].IsEmpty() && !boxes[j].IsEmpty() && boxes[i].IsIntersecting(boxes[j])) {
                std::vector<GR_TextPlacedGlyph> all;
                for (std::vector<GR_TextPlacedGlyph>& line : lines)
                    all.insert(all.end(), line.begin(), line.end());
                return {std::move(all)};
            }
        }
    }
    return lines;
}

// The sizes are compared first because this form of std::equal takes its length from `a` alone and
// would read past the end of a shorter `b`.
bool SameGlyphs(const std::vector<GR_TextPlacedGlyph>& a, const std::vector<GR_TextPlacedGlyph>& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) { return x.SameDrawing(y); });
}

// A glyph the font manager cannot supply is left out and the rest are still drawn; the result is
// true even for an empty list.
bool DrawGlyphs(GR_Layer& layer, const std::vector<GR_TextPlacedGlyph>& glyphs)
{
    for (const GR_TextPlacedGlyph& glyph : glyphs) {
        FM_const_StrokeIterator begin;
        FM_const_StrokeIterator end;
        if (FontManager::getChar(glyph.m_font, glyph.m_style, glyph.m_char, begin, end) == FontManager::rcSuccess)
            GR_TextGlyphDrawer::Draw(layer, begin, end, glyph.m_placed, glyph.m_fillColor);
    }
    return true;
}

} // namespace GR_TextLayerDraw

// One group from SplitByLine with what was made from it. The glyphs are the key by which
// DrawnLines recognises an unchanged line, and the recordings are keyed by the exact scale they
// were built at. Pieces are shared, so a kept one passes from the old list to the new with its
// recordings.
struct GR_TextLayer::LinePiece
{
    std::vector<GR_TextPlacedGlyph> m_glyphs;
    std::unique_ptr<GR_VectorDrawingObj> m_drawing;
    std::map<float, SmPtr<VS_Shader>> m_recordings;
};

// Lays the text out again when stale, but builds only the lines whose glyphs changed: if one line
// of three differs and no boxes meet, two pieces are carried over and one is built.
const GR_TextLayer::LinePieces& GR_TextLayer::DrawnLines(CGraphicOps* context) const
{
    if (m_linesCurrent)
        return m_lines;
    // A failed layout lists what it placed before failing, as the whole-block drawing keeps it.
    std::vector<GR_TextPlacedGlyph> glyphs;
    m_selection.getCursor().listGlyphs(&glyphs, getFrameSettings());
    LinePieces pieces;
    for (std::vector<GR_TextPlacedGlyph>& line : GR_TextLayerDraw::SplitByLine(std::move(glyphs))) {
        // m_lines still holds the previous layout here; clearing it any earlier would leave
        // nothing to reuse.
        auto kept = std::find_if(m_lines.begin(), m_lines.end(), [&](const std::shared_ptr<LinePiece>& piece) {
            return GR_TextLayerDraw::SameGlyphs(piece->m_glyphs, line);
        });
        if (kept != m_lines.end()) {
            pieces.push_back(*kept);
            continue;
        }
        auto piece = std::make_shared<LinePiece>();
        // The glyphs move into the piece before BuildDrawing is called, because the callback draws
        // from piece->m_glyphs.
        piece->m_glyphs = std::move(line);
        piece->m_drawing.reset(BuildDrawing(
            context, [&](GR_Layer& layer) { return GR_TextLayerDraw::DrawGlyphs(layer, piece->m_glyphs); }));
        pieces.push_back(std::move(piece));
    }
    // Old pieces that matched no line are let go here, along with their recordings.
    m_lines = std::move(pieces);
    m_linesCurrent = true;
    return m_lines;
}

// Tries to bring the existing drawing up to date in place. False, when there is no drawing, layout
// or top layer or when the layout declines, tells GlyphDrawing to build from scratch.
bool GR_TextLayer::UpdateGlyphDrawing() const
{
    GR_Layer* layer = m_drawing && m_glyphLayout ? m_drawing->GetTopLayer() : nullptr;
    return layer && m_glyphLayout->Update(m_selection.getCursor(), getFrameSettings(), *layer);
}

GR_VectorDrawingObj* GR_TextLayer::GlyphDrawing(CGraphicOps* context) const
{
    // The flag alone is not enough: a build that gave no drawing is tried again on the next call.
    if (m_drawing && m_drawingCurrent)
        return m_drawing.get();
    if (!UpdateGlyphDrawing()) {
        auto layout = std::make_unique<GR_TextGlyphLayout>();
        bool laidOut = false;
        m_drawing.reset(BuildDrawing(nullptr, [&](GR_Layer& layer) {
            // The callback reports success even if the layout fails, and the failure is kept in
            // laidOut instead.
            laidOut = layout->Build(m_selection.getCursor(), getFrameSettings(), layer);
            return true;
        }));
        // Only a complete layout is kept for later updates. Without one, UpdateGlyphDrawing
        // returns false and the next stale call rebuilds everything.
        m_glyphLayout = laidOut ? std::move(layout) : nullptr;
    }
    m_drawingCurrent = true;
    // A merge joins and cuts the glyphs' strokes: they are no longer the layout's.
    if (m_drawing && MakeColorsCoherent(*m_drawing, context))
        m_glyphLayout.reset();
    return m_drawing.get();
}

GR_VectorDrawingObj* GR_TextLayer::getDrawing(CGraphicOps* context)
{
    return GlyphDrawing(context);
}

// Needed after changes to the text or its layout, not after a change of m_matrix, which is applied
// only when drawing. Nothing is freed, as the stale pieces and drawing are the starting point for
// the next update.
void GR_TextLayer::SetDirty()
{
    m_drawingCurrent = false;
    m_linesCurrent = false;
}

// Works in two passes: every line gets its recording first, and playback starts afterwards. A
// failed build therefore leaves the layer undrawn for this call instead of showing some of its
// lines.
void GR_TextLayer::Draw(CGraphicOps& context) const
{
    VS_Canvas* canvas = context.GetVisualBuilder();
    if (!canvas)
        return;
    const GR_TextLayerDraw::ModelScope placed(context, m_matrix);
    GR_TextLayerRenderer& renderer = GR_TextLayerRenderer::Instance();
    // Exact scales: another scale, however close, is recorded on its own.
    const float scale = renderer.GetDiscretizationScale(context);
    // Plain pointers into the pieces held by m_lines, which must stay as it is until playback
    // ends.
    std::vector<std::pair<const GR_Layer*, VS_Shader*>> recorded;
    for (const std::shared_ptr<LinePiece>& piece : DrawnLines(&context)) {
        const GR_Layer* top = piece->m_drawing ? piece->m_drawing->GetTopLayer() : nullptr;
        if (!top)
            continue;
        // The first use of a scale inserts an empty entry; if the build fails it stays empty, so
        // IsValid sends the next draw here again.
        SmPtr<VS_Shader>& recording = piece->m_recordings[scale];
        if (!recording.IsValid()) {
            VS_CanvasObj* built = renderer.BuildCanvasObj(context, top, true, true, 2.0);
            if (!built)
                return; // the next draw tries again
            recording = SmPtr<VS_Shader>(built);
        }
        // Colours are refreshed under the identity transform with picking off, so the recording
        // holds the text's own colours. The context's transform is applied at playback, which lets
        // one recording serve any transform.
        if (recording->IsColorDirty()) {
            GR_ColorTransformAutoSetter identity(context, &GR_GraphicNormalColorTransform::GetIdentity());
            const GR_PickingModeScope normal(context, CGraphicOps::NoPicking);
            renderer.UpdateColors(context, top, recording.Get());
        }
        recorded.emplace_back(top, recording.Get());
    }
    if (recorded.empty())
        return;
    const VS_Vector none(0.0f, 0.0f, 0.0f);
    const int32_t picking = context.GetPickingMode();
    if (picking == CGraphicOps::DrawingPicking || picking == CGraphicOps::ScenePicking) {
        // Only DrawingPicking can supply a transform; under ScenePicking it stays null and no
        // pickable object is opened.
        GR_PickingColorTransform* transform =
            picking == CGraphicOps::DrawingPicking ? context.GetPickingTransform() : nullptr;
        GR_PickingColorTransform::Context picked;
        if (transform) {
            // All the lines are drawn between this call and EndPickableObj, so the layer answers
            // as one object however many pieces it has.
            picked = transform->BeginPickableObj(new GR_TextLayerData(const_cast<GR_TextLayer*>(this)));
            canvas->AddColor(context.ApplyColor(0u));
        }
        for (const auto& [top, recording] : recorded) {
            renderer.ApplySPPicking(context, top, recording);
            // Makes the next Draw run UpdateColors before playing the recording, so that the
            // picking colours do not show in a normal draw.
            recording->SetColorDirty(true);
            recording->Draw(canvas, nullptr, false, none, none, GR_TextLayerDraw::kPickingFlags);
        }
        if (transform)
            transform->EndPickableObj(picked);
        return;
    }
    GR_GraphicOpsColorTransform* transform = context.GetColorTransform();
    for (const auto& [top, recording] : recorded) {
        // With no transform, or one that changes nothing, the recording plays without a colour
        // object.
        if (!transform || transform->IsIdentityColorTransform()) {
            recording->Draw(canvas, nullptr, false, none, none, GR_TextLayerDraw::kPlainFlags);
        } else if (transform->NeedColorId()) {
            // The references are gathered from this line's own top layer and must outlive
            // `colors`, which is built on them.
            GR_LayerRendererColorRefData references;
            renderer.InitColorRefDataForLayer(context, references, top);
            GR_TextLayerRenderer::TextColorTransformWithColorId colors(references, transform);
            recording->Draw(canvas, &colors, false, none, none, GR_TextLayerDraw::kTransformedFlags);
        } else {
            GR_TextLayerRenderer::TextColorTransform colors(transform);
            recording->Draw(canvas, &colors, false, none, none, GR_TextLayerDraw::kTransformedFlags);
        }
    }
}

// Counts distinct scales, not recordings: three lines each recorded at 1.0 and 2.0 give 2, not 6.
// While the lines are stale the answer is 0, though the old pieces still exist.
std::size_t GR_TextLayer::GetRecordingCount() const
{
    if (!m_linesCurrent)
        return 0;
    std::set<float> scales;
    for (const std::shared_ptr<LinePiece>& piece : m_lines)
        for (const auto& [scale, recording] : piece->m_recordings)
            scales.insert(scale);
    return scales.size();
}

// Uses the whole-block drawing instead of the line recordings, so it adds nothing to the
// recordings kept per scale.
void GR_TextLayer::DrawImage(CGraphicOps& context) const
{
    const GR_TextLayerDraw::ModelScope placed(context, m_matrix);
    if (GR_VectorDrawingObj* glyphs = GlyphDrawing(&context))
        glyphs->Draw(context);
}

// Fills each selected box with black, then draws the selected glyphs over it in white; the boxes
// must come first or they would cover the glyphs.
void GR_TextLayer::DrawSelection(CGraphicOps& context) const
{
    std::vector<GR_Box2d> boxes;
    const std::unique_ptr<GR_VectorDrawingObj> selected(createSelectionDrawing(&boxes, &context));
    if (!selected)
        return;
    const double pixel = context.DeviceToWorld(1.0);
    if (VS_Canvas* canvas = context.GetVisualBuilder()) {
        for (GR_Box2d box : boxes) {
            if (box.IsEmpty())
                continue;
            if (pixel > 0)
                box.Inflate(pixel);
            // The corners run round the box, as a triangle fan needs: a box from (0, 0) to (10, 4)
            // gives (0, 0), (10, 0), (10, 4), (0, 4). Each is transformed here, since the model
            // matrix is not set until the glyphs are drawn; a rotated layer so gets a rotated box.
            const GR_Point2d corners[4] = {
                m_matrix.Transform(box.GetMin()), m_matrix.Transform(GR_Point2d(box.GetMax().x, box.GetMin().y)),
                m_matrix.Transform(box.GetMax()), m_matrix.Transform(GR_Point2d(box.GetMin().x, box.GetMax().y))};
            canvas->AddColor(VS_RGBA{0, 0, 0, 255});
            canvas->BeginTriangleFan();
            canvas->AddVertices(corners, 4);
            canvas->EndObject();
        }
    }
    GR_GraphicNormalColorTransform white;
    for (int channel = 0; channel < 4; ++channel) {
        // A multiplier of 0 drops the glyph's own colour and the offset replaces it: a channel of
        // 40 becomes 40 * 0 + 255 = 255.
        white.m_multipliers[channel] = 0.0f;
        white.m_offsets[channel] = 255.0f;
    }
    GR_ColorTransformAutoSetter inverse(context, &white);
    const GR_TextLayerDraw::ModelScope placed(context, m_matrix);
    selected->Draw(context);
}
