/*
 * Writes the tool's piece to a store and brings it back, once for undo and once for the clipboard.
 * The undo snapshot holds just enough to find or repeat the cut in the drawing, while the
 * clipboard body holds the strokes and colours themselves. Both ways back end with a fresh private
 * copy of the current drawing and the piece's positions in it, which the rest of the tool works
 * on. An empty m_recordedPath marks a pasted piece, which is found by its positions instead of by
 * cutting.
 */
#include "app/drawtools/DT_BezierPathRecorder.h"
#include "app/drawtools/DT_CutterTool.h"
#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_SelectionManipulator.h"
#include "app/drawtools/DT_ToolContext.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/selection/DT_DrawingSelection.h"
#include "app/selection/DT_Selection.h"
#include "foundation/commands/UT_UndoMarkGuard.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_StoreOperators.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/tree/UT_Node.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingRecord.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// A stored path takes at least its point count; a stored position its index count.
constexpr std::uint64_t kCutterSnapshotPathBytes = 2;
constexpr std::uint64_t kCutterSnapshotPositionBytes = 4;

// Null when there is no current drawing or when it is not a vector drawing; callers test for both
// at once.
GR_VectorDrawingObj* CutterCurrentDrawing(DT_ToolContext& context)
{
    return dynamic_cast<GR_VectorDrawingObj*>(context.GetDrawingObj());
}

} // namespace

// --- Undo snapshot ---------------------------------------------------------------------------------------------------

bool DT_CutterTool::StoreSelection(CPersistentStore& store)
{
    store << GetCurrentToolContext().GetCurrentDrawingId() << m_recordedPath;
    // Before a move the drawing is still uncut, so the outline is enough to repeat the cut. After
    // one the cut is part of the drawing, and only the positions tell which layers are the piece.
    // Dragging counts as not moved.
    const bool moved = m_state == Moved;
    store << moved;
    if (!moved)
        return true;
    store << static_cast<std::uint32_t>(m_cutLayers.size());
    for (UT_NodePosition const& position : m_cutLayers)
        store << position.GetIndexes();
    store << static_cast<std::uint32_t>(m_cuttingPaths.size());
    for (GR_BezierPath2d const& path : m_cuttingPaths)
        store << path;
    return true;
}

bool DT_CutterTool::RestoreSelection(CPersistentStore& store)
{
    // Everything is read before anything changes, so that a damaged snapshot leaves the tool as it was.
    AS_DrawingKey key;
    GR_BezierPath2d path;
    bool moved = false;
    // The order of reading has to match StoreSelection: key, outline and flag, and after a move
    // the counted positions and the counted paths.
    store >> key >> path >> moved;
    Positions positions;
    std::vector<GR_BezierPath2d> paths;
    if (moved) {
        std::uint32_t count = 0;
        store >> count;
        // A count of 1000 needs at least 4000 bytes still in the store. The product is formed in
        // 64 bits, so even the largest count cannot wrap round and pass.
        store.CheckBytesLeft(static_cast<std::uint64_t>(count) * kCutterSnapshotPositionBytes);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::vector<std::uint32_t> indexes;
            store >> indexes;
            UT_NodePosition position;
            for (std::uint32_t index : indexes)
                position.Append(index);
            positions.insert(position);
        }
        store >> count;
        // Checked before the resize, so that a damaged count does not lead to a huge allocation.
        store.CheckBytesLeft(static_cast<std::uint64_t>(count) * kCutterSnapshotPathBytes);
        paths.resize(count);
        for (GR_BezierPath2d& cuttingPath : paths)
            store >> cuttingPath;
    }

    DT_ToolContext& context = GetCurrentToolContext();
    const bool ours = key == context.GetCurrentDrawingId();
    m_recordedPath = path;
    if (moved) {
        m_cutLayers = std::move(positions);
        m_cuttingPaths = std::move(paths);
        m_cutDrawing.reset();
        GR_VectorDrawingObj* current = CutterCurrentDrawing(context);
        if (current && ours) {
            // The stored positions are looked up in the drawing as it is now, so its content has
            // to be back before the snapshot is restored.
            m_cutDrawing = GR_VectorDrawingRecord::CopyWithoutPalettes(*current);
            m_state = Moved;
        } else {
            // Also drops the outline, positions and paths assigned just above, which belong to
            // another drawing.
            ResetTool();
        }
    } else if (ours) {
        // Cutting again along the stored outline rebuilds the copy, the positions and the cutting
        // paths together.
        if (m_recordedPath.GetNumPoints() > 0)
            CutCurrentDrawing(m_cutDrawing, m_cutLayers);
        if (m_cutDrawing && !m_cuttingPaths.empty() && !m_cutLayers.empty())
            m_state = Cut;
    } else {
        ResetTool();
    }
    // Committed moves are already in the strokes and the stored paths, so a restored piece starts
    // without an offset.
    m_offset = GR_Vector2d();
    m_recorder.reset();
    return true;
}

// --- Clipboard -------------------------------------------------------------------------------------------------------

std::unique_ptr<GR_VectorDrawingObj> DT_CutterTool::CopyOfPiece()
{
    std::unique_ptr<GR_VectorDrawingObj> copy;
    Positions positions;
    if (m_recordedPath.GetNumPoints() > 0) {
        // Cuts into local variables, so m_cutDrawing and m_cutLayers keep the piece on show;
        // m_cuttingPaths is the one member the cut fills anew.
        CutCurrentDrawing(copy, positions);
    } else if (GR_VectorDrawingObj* current = CutterCurrentDrawing(GetCurrentToolContext())) {
        // A pasted piece has no outline to cut along: it is the pasted nodes themselves, wherever they were dragged.
        if (!m_cutLayers.empty())
            copy = GR_VectorDrawingRecord::CopyWithoutPalettes(*current);
        positions = m_cutLayers;
    }
    // Without a piece nothing is written, so that a cut leaves the drawing alone.
    if (!copy || positions.empty() || !copy->GetRootnode())
        return nullptr;
    std::vector<UT_NodePosition> strangers;
    // Only direct children of the root are compared, so a group that is a position of the piece is
    // kept with all it holds.
    for (UT_Node const* child = copy->GetRootnode()->GetFirstChild(); child; child = child->GetNext()) {
        UT_NodePosition position(child);
        if (!positions.count(position))
            strangers.push_back(std::move(position));
    }
    GR_DrawingAccess access(GetCurrentGrOps());
    access.SetCurrentDrawing(copy.get());
    // From the top down, so that the positions still to go stay where they are.
    for (auto position = strangers.rbegin(); position != strangers.rend(); ++position)
        access.EraseNodeAt(*position);
    access.SetCurrentDrawing(nullptr);
    // A piece with nothing left in it counts as no piece, so the caller writes no body.
    if (!copy->GetRootnode() || !copy->GetRootnode()->GetFirstChild())
        return nullptr;
    return copy;
}

void DT_CutterTool::SerializeToStore(CPersistentStore& store)
{
    DT_ToolContext& context = GetCurrentToolContext();
    std::unique_ptr<GR_VectorDrawingObj> piece = CopyOfPiece();
    if (!piece)
        return;
    // The same id goes into the store and into the tool context, which ties a later paste to this
    // copy.
    const UT_Id pasteId;
    store << pasteId;
    // The drawing copied from already holds this content: a paste back into it steps aside.
    if (auto* vector = dynamic_cast<DT_VectorToolContext*>(&context)) {
        vector->ClearPasteOffsetMap();
        vector->SetPasteID(pasteId);
        vector->SetPasteOffsetMap(context.GetCurrentDrawingId(), DT_VectorToolContext::PasteOffsets());
    }
    store << DT_SelectToolClipboard::GetToolHeader() << context.GetCurrentDrawingId();
    DT_SelectToolClipboard::ColorRecoveryMap colors;
    if (CM_PaletteList const* palettes = store.GetPalettes())
        DT_SelectToolClipboard::BuilSelectionColorMap(*piece, colors, *palettes);
    // Written even when the store has no palettes and the map is empty, so that the body keeps the
    // same layout.
    store << colors;

    DT_DrawingSelection selection;
    // The copy has been reduced to the piece, so selecting all top-level nodes selects exactly
    // that.
    for (UT_Node* child = piece->GetNonConstRootnode()->GetFirstChild(); child; child = child->GetNext())
        selection.AddToSelection(*child);
    DT_SelectionManipulator manipulator;
    DT_SelectionManipulator::StrokeCopyMap strokes;
    try {
        manipulator.GetOriginalStrokes(selection, strokes);
        DT_SelectToolClipboard::SerializeDrawingSelectionToStore(strokes, *piece, store);
    } catch (...) {
        // The map does not free its strokes by itself when one of the two calls throws, so they
        // are released by hand before the exception goes on.
        DT_SelectionManipulator::ClearContainer(strokes);
        throw;
    }
    // Text is not carried by the scissor.
    if (store.GetFileVersion() > DT_SelectToolClipboard::s_versionWithoutText)
        store << static_cast<std::uint32_t>(0);
}

bool DT_CutterTool::AddFromStore(CPersistentStore& store)
{
    DT_ToolContext& context = GetCurrentToolContext();
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    if (!vector)
        return false;
    // The whole body is read and checked first, so that a damaged one changes neither the palettes nor the drawing.
    DT_SelectToolClipboard::Body body;
    if (!DT_SelectToolClipboard::ReadBody(store, body) || body.layers.empty())
        return false;

    // Clears the outline, which marks the new piece as pasted, and empties m_cutLayers, to which
    // ReinsertSelectionFromStore only adds.
    ResetTool();
    vector->GetSelection().Clear();
    // Optional because the guard needs an undo manager, which the context may not have.
    std::optional<UT_UndoMarkGuard> mark;
    if (UT_UndoRedoManager* undo = context.GetUndoRedoManager())
        mark.emplace(*undo);
    bool existed = false;
    // Makes a drawing when there is none; existed tells the two cases apart for the undo scope and
    // the label below.
    if (!context.LoadDrawingObj(&existed))
        return false;
    // The colours brought back join the paste's undo step.
    if (CM_PaletteList* palettes = store.GetPalettes())
        palettes->RecoverPalette(body.colors);
    GR_DrawingAccess& access = GetDrawingAccess();
    {
        // A drawing made for the paste is an undo step already.
        DT_DrawingToolManager::UndoRedo* undo = existed ? &context.GetToolManager().GetUndoRedo(access) : nullptr;
        DT_DrawingToolManager::UndoRedo::Scope const bracket(undo, UT_LoadString("IDS_DT_PASTE_OBJECT", "DT_Strings"));
        const GR_Vector2d offset = DT_SelectToolClipboard::PasteOffset(*vector, GetCurrentGrOps(), body);
        ReinsertSelectionFromStore(body.layers, body.layerTypes, offset, access, m_cutLayers);
    }
    // Copied after the layers went in, so that the copy contains them and m_cutLayers fits its
    // tree.
    if (GR_VectorDrawingObj* current = CutterCurrentDrawing(context))
        m_cutDrawing = GR_VectorDrawingRecord::CopyWithoutPalettes(*current);
    m_state = m_cutDrawing && !m_cutLayers.empty() ? Cut : Idle;
    if (mark)
        mark->Close(UT_LoadString(existed ? "IDS_DT_PASTE_OBJECT" : "IDS_DT_CREATE_DRAWING", "DT_Strings"));
    return true;
}

void DT_CutterTool::ReinsertSelectionFromStore(DT_SelectToolClipboard::StrokeMap& layers,
                                               DT_SelectToolClipboard::LayerTypeMap const& types,
                                               GR_Vector2d const& offset, GR_DrawingAccess& access,
                                               Positions& positions)
{
    // All layers are in place before the first position is taken, so no later insertion can shift
    // one already noted.
    for (GR_Layer* layer : DT_SelectToolClipboard::ReinsertLayers(layers, types, offset, access)) {
        if (UT_Node const* primary = layer ? DT_DrawingSelection::PrimaryNode(*layer) : nullptr)
            positions.insert(UT_NodePosition(primary));
    }
}
