/*
 * Breaks the selected text layers apart: a text of several characters becomes one text layer per
 * visible character, and a text of a single character becomes strokes in a new drawing layer.
 * Running it again on the resulting pieces therefore turns them into strokes. Each source is
 * removed once its replacements exist, and every step lies between one undo mark and its closing,
 * under a single label. The new pieces are collected along the way and become the selection at the
 * end, together with the drawing layers that were already selected.
 */
#include "app/drawtools/DT_TextBreaker.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_SelectionUtil.h"
#include "app/drawtools/DT_SwapTextLayerCommand.h"
#include "app/drawtools/DT_TextAccess.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/selection/DT_DrawingSelection.h"
#include "app/selection/DT_Selection.h"
#include "foundation/commands/UT_UndoMarkGuard.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

UT_String TextBreakerLabel(char const* text)
{
    return UT_LoadString(UT_String(text), nullptr);
}

// One text layer per visible character of the source, each in its character's place and format.
void TextBreakerSplit(DT_TextAccess& text, GR_TextLayer& source, std::vector<GR_TextLayer*>& pieces)
{
    std::vector<GR_Point2d> origins;
    // Positions are read before the loop and matched to characters by index, so origins[i] belongs
    // to characters[i].
    source.compCharPos(&origins);
    const GR_Matrix2x3 placement = source.getTransform();
    source.selectAll();
    const UT_String characters = source.getSelectedText();
    source.goToFirstChar();
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // The caret moves before blanks are skipped, which keeps it in step with i. For "a b" the
        // space at index 1 yields no piece, and "b" at index 2 still gets its own format and
        // origins[2].
        source.goToNextChar();
        const char16_t character = characters[i];
        if (character == u' ' || character == GR_TextLayer::usEol)
            continue;
        // The format of the character just passed.
        const GR_TextCursorState state = source.getState();
        GR_TextNode* node = text.CreateNewTextObject(GR_Point2d(), GR_Point2d(), true, &source, GR_Vector2d());
        auto* piece = node ? dynamic_cast<GR_TextLayer*>(node->GetTextLayer()) : nullptr;
        if (!piece)
            continue;
        // The new layer starts as a copy of the whole source text; selecting everything first
        // makes the insertion replace it with the one character.
        piece->selectAll();
        piece->insertCharacter(static_cast<unsigned short>(character));
        piece->setFixedWidth(false);
        piece->setAlignment(GR_TextLayer::BlockFormatStyle_(0));
        const GR_Point2d origin = i < origins.size() ? origins[i] : GR_Point2d();
        // Combines the character's offset with the source's transform, so the piece keeps the
        // placement of the text. The order of the factors matters in a matrix product.
        piece->setTransform(GR_Matrix2x3::CreateTranslate(GR_Vector2d(origin.x, origin.y)) * placement);
        // Selected again so that the formats below apply to the character itself and not just to
        // the caret.
        piece->selectAll();
        piece->setFillColor(state.m_fillColor.Value());
        piece->setFont(state.m_font);
        piece->setSize(state.m_size);
        piece->setItalic(state.m_italic);
        piece->setBold(state.m_bold);
        piece->setIndent(0);
        // The int argument clears the kerning value and the bool one turns automatic kerning off.
        piece->setKerning(0);
        piece->setKerning(false);
        pieces.push_back(piece);
    }
}

// The glyph of a one-character layer as strokes in a new layer on top, moved to the character's place.
void TextBreakerToStrokes(DT_VectorToolContext& context, const GR_TextLayer& source, std::vector<GR_Layer*>& layers)
{
    // The caller owns the drawing that createDrawing returns, so it is held here until its strokes
    // have been copied.
    std::unique_ptr<GR_VectorDrawingObj> glyphs(source.createDrawing(nullptr));
    if (!glyphs)
        return;
    GR_DrawingAccess& access = context.GetCurrentDrawingAccess();
    GR_Layer* layer = nullptr;
    {
        // Declared before the guard and so destroyed after it: the edit ends inside the undo
        // bracket. Both are finished when the block closes, before the transform below starts.
        DT_DrawingToolManager::UndoRedo::Scope const bracket(&context.GetToolManager().GetUndoRedo(access),
                                                             TextBreakerLabel("Convert to drawing"));
        GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
        layer = access.CreateLayerAbove(GR_Layer::GeneralLayer, nullptr);
        if (const GR_Layer* glyphLayer = glyphs->GetBottomLayer(); layer && glyphLayer) {
            for (const GR_VectorStroke* stroke : glyphLayer->GetStrokes())
                access.Insert(GR_StrokeData(*stroke), layer);
        }
        guard.Commit(true);
    }
    if (!layer)
        return;
    DT_Selection placed;
    placed.GetPaintedZoneSelection().AddToSelection(*layer);
    DT_SelectionUtil::TransformSelection(context, placed, source.getTransform(), true, UT_String());
    // The layer is read back from the selection after the transform instead of reusing the pointer
    // from before it.
    const auto& result = placed.GetPaintedZoneSelection().GetLayers();
    if (!result.empty())
        layers.push_back(result.begin()->first);
}

} // namespace

// Does nothing unless the context is a vector one and its drawing has a layer node or a text root.
void DT_TextBreaker::BreakTextApart(DT_ToolContext& toolContext)
{
    auto* context = dynamic_cast<DT_VectorToolContext*>(&toolContext);
    if (!context)
        return;
    GR_DrawingAccess& access = context->GetCurrentDrawingAccess();
    GR_VectorDrawingObj* drawing = access.GetCurrentDrawing();
    if (!drawing || (!drawing->GetBottomLayerNode() && !drawing->GetTextRootnode()))
        return;
    DT_Selection& holder = context->GetSelection();
    // Taken by value, because the loops below walk it while layers are being created and removed.
    const DT_DrawingSelection copy = holder.GetPaintedZoneSelection();
    DT_TextAccess& text = context->GetCurrentTextAccess();
    UT_UndoRedoManager* undo = context->GetUndoRedoManager();
    // Set before the first change so that Close can gather all the steps; it stays empty without a
    // history.
    std::optional<UT_UndoMarkGuard> mark;
    if (undo)
        mark.emplace(*undo);

    std::vector<GR_Layer*> layers;
    for (const auto& [layer, entry] : copy.GetLayers())
        layers.push_back(layer);
    std::vector<GR_TextLayer*> pieces;
    for (GR_TextLayerInterface* textLayer : copy.GetTextLayers()) {
        auto* source = dynamic_cast<GR_TextLayer*>(textLayer);
        if (!source || !source->GetTextNode())
            continue;
        source->selectAll();
        const std::size_t count = source->getSelectedText().size();
        // "Hi" is split into two text layers, "H" becomes strokes, and an empty text is only
        // removed.
        if (count > 1)
            TextBreakerSplit(text, *source, pieces);
        else if (count == 1)
            TextBreakerToStrokes(*context, *source, layers);
        GR_TextNode* node = source->GetTextNode();
        // The position is worked out after the new pieces are in the tree, so it matches the tree
        // the command runs on.
        DT_SwapTextLayerCommand remove(*node, UT_NodePosition(node), *drawing, DT_SwapTextLayerCommand::Remove,
                                       nullptr);
        if (undo)
            undo->ExecuteCommand(&remove, TextBreakerLabel("Delete Text"));
    }
    if (mark)
        mark->Close(TextBreakerLabel("Break Text Apart"));

    DT_DrawingSelection& zone = holder.GetPaintedZoneSelection();
    zone.Clear();
    for (GR_Layer* layer : layers)
        zone.AddToSelection(*layer);
    for (GR_TextLayer* piece : pieces)
        zone.AddToSelection(*piece);
    holder.Backup(*context);
    // Leaves no text layer being edited, as the creation of pieces went through the same text
    // access.
    text.SetCurrentTextLayer(nullptr);
}
