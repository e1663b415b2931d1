/*
 * Keeps one text layer of a drawing current and does hit testing, mouse selection, creation, width
 * changes and moves on it, recording undo steps as it goes. The current layer is held twice, as a
 * pointer and as a position in the text tree. Undo commands can replace the node at a position, so
 * methods look the layer up again by position before they use the pointer. Undo entries describe
 * the state to return to: width edits record it before the live layer changes, and moves record it
 * afterwards from a copy taken at the start.
 */
#include "app/drawtools/DT_TextAccess.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_ToolContext.h"
#include "app/drawtools/DT_VectorDrawingCommand.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/strings/UT_String.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/font/OB_FontPropUpdateData.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Segment2d.h"

#include <functional>
#include <memory>

namespace DT_TextAccessGeometry {

// The upright box around the four corners; for a turned layer it covers more than the layer
// itself.
GR_Box2d BoundsOf(const GR_Point2d corners[4])
{
    GR_Box2d box;
    for (int i = 0; i < 4; ++i)
        box.AddClosed(corners[i]);
    return box;
}

// Gives null for a null node, for a node of another class and for a text node whose layer is not a
// GR_TextLayer, so callers can walk mixed nodes and skip on null.
GR_TextLayer* LayerOf(const UT_Node* node)
{
    auto const* textNode = dynamic_cast<const GR_TextNode*>(node);
    return textNode ? dynamic_cast<GR_TextLayer*>(textNode->GetTextLayer()) : nullptr;
}

} // namespace DT_TextAccessGeometry

DT_TextAccess::DT_TextAccess(DT_ToolContext* context) : m_toolContext(context) {}

DT_TextAccess::~DT_TextAccess()
{
    delete m_moveCopy;
}

// --- Current layer ----------------------------------------------------------------------------------------------

void DT_TextAccess::UpdateCurrentTextLayer(bool force)
{
    // The old pointer serves only as a flag that something is current and is not dereferenced,
    // since its layer may be gone. With force, the position alone decides, even if nothing was
    // current before.
    if (m_currentLayer || force)
        m_currentLayer = LayerAtPosition();
}

GR_TextLayer* DT_TextAccess::LayerAtPosition() const
{
    if (!m_drawing || m_position.GetIndexes().empty())
        return nullptr;
    return DT_TextAccessGeometry::LayerOf(m_drawing->GetTextNodeAt(m_position));
}

GR_TextLayer* DT_TextAccess::CurrentLayerNow() const
{
    // For const methods: looks the layer up without storing it. A null pointer means nothing is
    // current, even if the position still leads to a layer.
    return m_currentLayer ? LayerAtPosition() : nullptr;
}

void DT_TextAccess::SetCurrentTextLayer(const GR_TextLayer* layer)
{
    // A layer taken from elsewhere or cleared ends the run: its entry no longer describes the layer being edited.
    m_typingRun = false;
    if (!layer || !layer->GetTextNode()) {
        m_currentLayer = nullptr;
        return;
    }
    // The position is taken from the given layer's node, and the lookup then yields the drawing's
    // own writable pointer.
    m_position = UT_NodePosition(layer->GetTextNode());
    UpdateCurrentTextLayer(true);
}

GR_TextLayer* DT_TextAccess::GetCurrentTextObject()
{
    UpdateCurrentTextLayer(false);
    return m_currentLayer;
}

void DT_TextAccess::GetCurrentBox(GR_Point2d* corners) const
{
    GR_TextLayer const* layer = CurrentLayerNow();
    if (!layer) {
        // The caller's array must hold four points; without a current layer all four become the
        // origin.
        for (int i = 0; i < 4; ++i)
            corners[i] = GR_Point2d(0.0, 0.0);
        return;
    }
    layer->getTransfoBox(corners);
}

bool DT_TextAccess::IsCurrentInFixedWidthMode()
{
    UpdateCurrentTextLayer(false);
    return m_currentLayer && m_currentLayer->isFixedWidth();
}

void DT_TextAccess::GetTextCursorWPos(GR_Point2d& bottom, GR_Point2d& top)
{
    UpdateCurrentTextLayer(false);
    // Without a current layer both output points keep the values the caller gave them.
    if (!m_currentLayer)
        return;
    GR_Point2d caret[2];
    m_currentLayer->compCursor(caret);
    bottom = caret[0];
    top = caret[1];
}

bool DT_TextAccess::HasSelection() const
{
    GR_TextLayer const* layer = CurrentLayerNow();
    return layer && !layer->getSelectedText().empty();
}

// --- Hit testing ------------------------------------------------------------------------------------------------

bool DT_TextAccess::pointIsInsideBox(GR_Point2d point, const GR_Point2d corners[4])
{
    GR_Box2d const bounds = DT_TextAccessGeometry::BoundsOf(corners);
    if (!bounds.IsContaining(point))
        return false;
    double const height = bounds.IsEmpty() ? 0.0 : bounds.GetMax().y - bounds.GetMin().y;
    // The ray goes straight up by the full height of the bounds, so from a point within them it
    // ends at or above their top edge.
    GR_Segment2d const ray(point, GR_Point2d(point.x, point.y + height), GR_Constants::Closed, GR_Constants::Closed);
    int crossings = 0;
    for (int i = 0; i < 4; ++i) {
        GR_Segment2d const edge(corners[i], corners[(i + 1) % 4], GR_Constants::Closed, GR_Constants::Closed);
        GR_Segment2d::IntersectionType crossing;
        if (ray.GetNonColinearIntersection(edge, crossing))
            ++crossings;
    }
    // One crossing counts as inside. With corners (2,0), (4,2), (2,4), (0,2), the ray from (1,2)
    // meets only the edge above it at y = 3, so the point is inside. The ray from (0.5,0.5) meets
    // two edges, at 1.5 and 2.5, so that point is outside although the bounds contain it.
    return crossings == 1;
}

bool DT_TextAccess::PointIsOnText(const GR_Point2d& point, bool makeCurrent)
{
    if (!m_drawing)
        return false;
    // Walks from the top down, so where layers overlap the topmost one is hit.
    for (UT_Node* node = m_drawing->GetTopTextNode(); node; node = node->GetPreviousLeaf()) {
        GR_TextLayer* layer = DT_TextAccessGeometry::LayerOf(node);
        if (!layer)
            continue;
        GR_Point2d corners[4];
        layer->getTransfoBox(corners);
        if (!pointIsInsideBox(point, corners))
            continue;
        if (makeCurrent) {
            m_position = UT_NodePosition(node);
            UpdateCurrentTextLayer(true);
        }
        return true;
    }
    return false;
}

void DT_TextAccess::GetIntersectingTextLayers(const GR_BezierPath2d& path, std::vector<const GR_TextLayer*>& out) const
{
    if (!m_drawing)
        return;
    GR_Box2d pathBounds;
    for (unsigned i = 0; i < path.GetNumPoints(); ++i)
        pathBounds.AddClosed(path.GetPoint(i));
    for (GR_TextNode* node = m_drawing->GetBottomTextNode(); node; node = node->GetNextTextNode()) {
        GR_TextLayer const* layer = DT_TextAccessGeometry::LayerOf(node);
        if (!layer)
            continue;
        GR_Point2d corners[4];
        layer->getTransfoBox(corners);
        // Compares upright bounds only, so a layer can be listed although the path itself does not
        // touch its text. Hits are appended from bottom to top, and what the list already held
        // stays.
        if (DT_TextAccessGeometry::BoundsOf(corners).IsIntersecting(pathBounds))
            out.push_back(layer);
    }
}

// --- Selecting characters with the mouse --------------------------------------------------------------------------

bool DT_TextAccess::StartHighlighting(const GR_Point2d& point)
{
    if (!PointIsOnText(point, true) || !m_currentLayer)
        return false;
    // The press passes true here, while the later drag and release calls pass false.
    return m_currentLayer->setCursorUnderMouse(point, true) != 0;
}

void DT_TextAccess::ContinueHighlighting(const GR_Point2d& point)
{
    UpdateCurrentTextLayer(false);
    if (m_currentLayer)
        m_currentLayer->setCursorUnderMouse(point, false);
}

void DT_TextAccess::StopHighlighting(const GR_Point2d& point)
{
    UpdateCurrentTextLayer(false);
    if (m_currentLayer)
        m_currentLayer->setCursorUnderMouse(point, false);
    updateFontTab();
    m_typingRun = false;
}

// --- Creation, deletion, width and move -------------------------------------------------------------------------

GR_TextNode* DT_TextAccess::CreateNewTextObject(const GR_Point2d& at, const GR_Point2d&, bool recordUndo,
                                                const GR_TextLayer* source, const GR_Vector2d& offset)
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(m_toolContext);
    if (!m_drawing || !vector)
        return nullptr;
    GR_DrawingAccess& access = vector->GetCurrentDrawingAccess();
    auto* layer =
        dynamic_cast<GR_TextLayer*>(access.CreateTextLayerAbove(static_cast<const GR_TextLayerInterface*>(nullptr)));
    if (!layer || !layer->GetTextNode())
        return nullptr;
    m_currentLayer = layer;
    if (source) {
        *layer = *source;
        layer->translate(offset);
    } else {
        layer->translate(GR_Vector2d(at.x, at.y));
    }
    GR_TextNode* node = layer->GetTextNode();
    // Has to be set before AddSwap, which stores this position in the undo entry.
    m_position = UT_NodePosition(node);
    // Undoing a creation takes the node out again, so the entry is a Remove and carries no
    // snapshot.
    if (recordUndo)
        AddSwap(*node, DT_SwapTextLayerCommand::Remove, UT_String(u"New Text Object"));
    // A copied layer keeps the properties that came with its source; a fresh one has them set
    // here.
    if (!source && m_currentLayer) {
        OB_FontPropUpdateData everything;
        SetFontProperties(everything, true);
    }
    m_typingRun = false;
    UpdateModificationFlags();
    return node;
}

void DT_TextAccess::StopEditing()
{
    UpdateCurrentTextLayer(false);
    if (m_currentLayer) {
        // A block is found to be empty by selecting everything and then counting nothing selected.
        m_currentLayer->selectAll();
        if (m_currentLayer->getSelectionCnt() == 0 && m_currentLayer->GetTextNode() && m_drawing &&
            !TakeBackUntouchedNewBlock()) {
            // Recorded while the node is still in the tree, because the entry needs its snapshot
            // to insert it again.
            AddSwap(*m_currentLayer->GetTextNode(), DT_SwapTextLayerCommand::Insert, UT_String(u"Delete Text Object"));
            m_currentLayer = nullptr;
            GR_DrawingAccess access(m_toolContext ? m_toolContext->GetGrOps() : nullptr);
            access.SetCurrentDrawing(m_drawing);
            access.EraseTextNodeAt(m_position);
        }
    }
    m_typingRun = false;
    m_currentLayer = nullptr;
    m_newBlockStep.reset();
}

bool DT_TextAccess::TakeBackUntouchedNewBlock()
{
    UT_UndoRedoManager* history = m_toolContext ? m_toolContext->GetUndoRedoManager() : nullptr;
    bool const untouched = IsNewBlockStepNewest();
    m_newBlockStep.reset();
    if (!untouched || !history)
        return false;
    // Undoing the step resets the tools, which forget this layer; it is gone with the step.
    m_currentLayer = nullptr;
    return history->TakeBackNewestUndoStep();
}

void DT_TextAccess::SetCurrentTextBlockWidth(double width)
{
    EditWidth("IDS_DT_SET_TEXT_WIDTH", [width](GR_TextLayer& copy) {
        copy.setFixedWidth(true);
        copy.setTextWidth(width);
    });
}

void DT_TextAccess::SetFixedWidthMode(bool fixed)
{
    EditWidth("IDS_DT_SET_TEXT_WIDTH_MODE", [fixed](GR_TextLayer& copy) { copy.setFixedWidth(fixed); });
}

// The edit is made on a copy while the live layer keeps its old state for the undo snapshot. Going
// from width 100 to 150, the copy gets 150, EndUndo stores the live layer with 100 and then
// assigns the copy to it.
void DT_TextAccess::EditWidth(const char* labelKey, const std::function<void(GR_TextLayer&)>& edit)
{
    UpdateCurrentTextLayer(false);
    if (!m_currentLayer)
        return;
    GR_TextLayer* copy = BeginUndo();
    edit(*copy);
    EndUndo(copy, UT_LoadString(UT_String(QString::fromLatin1(labelKey)), "DT_Strings"), DT_SwapTextLayerCommand::Edit);
    UpdateModificationFlags();
}

void DT_TextAccess::BeginMove()
{
    UpdateCurrentTextLayer(false);
    // Discards the copy of an earlier move that was never ended.
    delete m_moveCopy;
    m_moveCopy = m_currentLayer ? BeginUndo() : nullptr;
}

// Shifts the live layer at once and records nothing, so however many steps a drag takes, EndMove
// adds one entry for the whole of it.
void DT_TextAccess::MoveTextObject(const GR_Vector2d& delta)
{
    UpdateCurrentTextLayer(false);
    if (m_currentLayer)
        m_currentLayer->translate(delta);
}

void DT_TextAccess::EndMove()
{
    if (!m_moveCopy)
        return;
    // The node owns the layer before the move from here on and releases it with itself.
    GR_TextNode before(m_moveCopy);
    // Cleared because the local node now owns the copy; otherwise the destructor or the next
    // BeginMove would delete it a second time.
    m_moveCopy = nullptr;
    AddSwap(before, DT_SwapTextLayerCommand::Move, UT_String(u"Move Text Object"));
    UpdateCurrentTextLayer(false);
    UpdateModificationFlags();
}

// --- Undo building blocks ---------------------------------------------------------------------------------------

GR_TextLayer* DT_TextAccess::BeginUndo()
{
    UpdateCurrentTextLayer(false);
    auto* copy = new GR_TextLayer;
    *copy = *m_currentLayer;
    return copy;
}

void DT_TextAccess::EndUndo(GR_TextLayer* copy, const UT_String& label, DT_SwapTextLayerCommand::Type type)
{
    // Takes over the copy in every case, so it is freed even when no layer is current any more.
    std::unique_ptr<GR_TextLayer> owned(copy);
    UpdateCurrentTextLayer(false);
    // The entry must come before the assignment below, or its snapshot would hold the edited
    // state.
    if (m_currentLayer && m_currentLayer->GetTextNode())
        AddSwap(*m_currentLayer->GetTextNode(), type, label);
    if (m_currentLayer)
        *m_currentLayer = *owned;
    UpdateCurrentTextLayer(false);
}

// The command snapshots the node while it is being built, so a temporary node, as in EndMove, need
// only live through this call. Without a history or a drawing nothing is recorded.
void DT_TextAccess::AddSwap(const GR_TextNode& node, DT_SwapTextLayerCommand::Type type, const UT_String& label)
{
    UT_UndoRedoManager* history = m_toolContext ? m_toolContext->GetUndoRedoManager() : nullptr;
    if (!history || !m_drawing)
        return;
    DB_MemFile* selection = DT_VectorDrawingCommand::StoreCurrentToolSelection(m_toolContext->GetToolManager());
    history->AddUndo(std::make_unique<DT_SwapTextLayerCommand>(node, m_position, *m_drawing, type, selection), label);
}

bool DT_TextAccess::IsTypingRunOpen() const
{
    UT_UndoRedoManager* history = m_toolContext ? m_toolContext->GetUndoRedoManager() : nullptr;
    // The count alone is not enough. If the run began at 5 steps and another step made it 6,
    // undoing that step returns the count to 5, but the redo list is then filled and the run
    // counts as closed.
    return m_typingRun && history && history->GetUndoCount() == m_runUndoCount && history->IsRedoListEmpty();
}

void DT_TextAccess::UpdateModificationFlags()
{
    if (m_drawing)
        m_drawing->UpdateModificationFlags();
}
