#include "app/drawtools/DT_SelectionUtil.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_SelectionManipulator.h"
#include "app/drawtools/DT_SwapTextLayerCommand.h"
#include "app/drawtools/DT_VectorDrawingCommand.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/selection/DT_Selection.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/strings/UT_String.h"
#include "graphics/drawing/GR_ChangeListener.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "render/editor/CCanvas.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// The position just after the node among its siblings.
UT_NodePosition SelectionUtilPositionAbove(const UT_Node& node)
{
    const UT_NodePosition position(&node);
    const std::vector<uint32_t>& indexes = position.GetIndexes();
    UT_NodePosition above;
    for (std::size_t i = 0; i + 1 < indexes.size(); ++i)
        above.Append(indexes[i]);
    if (!indexes.empty())
        above.Append(indexes.back() + 1);
    return above;
}

// A copy leaves the selected text layers where they are: each gets a transformed twin in a new text node just above
// it, whose undo entry removes it again.
void SelectionUtilCopyTextLayers(DT_VectorToolContext& context, const DT_DrawingSelection& selection,
                                 const GR_Matrix2x3& matrix, std::vector<GR_TextLayer*>& transformed)
{
    GR_DrawingAccess& access = context.GetCurrentDrawingAccess();
    GR_VectorDrawingObj* drawing = access.GetCurrentDrawing();
    if (!drawing)
        return;
    for (GR_TextLayerInterface* source : selection.GetTextLayers()) {
        if (!source->GetTextNode())
            continue;
        GR_TextNode* node = DT_SelectionManipulator::CreateTextLayerNodeAt(
            SelectionUtilPositionAbove(*source->GetTextNode()), *source, selection, access);
        auto* copy = node ? dynamic_cast<GR_TextLayer*>(node->GetTextLayer()) : nullptr;
        if (!copy)
            continue;
        copy->applyTransform(matrix);
        transformed.push_back(copy);
        if (UT_UndoRedoManager* undo = context.GetUndoRedoManager())
            undo->AddUndo(std::make_unique<DT_SwapTextLayerCommand>(*node, UT_NodePosition(node), *drawing,
                                                                    DT_SwapTextLayerCommand::Remove, nullptr),
                          UT_String("New Text Object"));
    }
}

// Puts the transformed copies into new layers just above their sources (inside the source's group), walking from
// the highest position down so that the lower positions stay valid; with deleteSource the sources lose the
// selected parts. The copies are consumed. Copies of one layer known to be planar moved by a grid move cross none of
// each other, as their sources crossed none: the search for crossings among them is left out.
void SelectionUtilInsertCopies(GR_DrawingAccess& access, GR_VectorDrawingObj* drawing,
                               const DT_DrawingSelection& selection, DT_SelectionManipulator::StrokeCopyMap& copies,
                               const GR_Matrix2x3& matrix, bool deleteSource)
{
    GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
    if (drawing) {
        for (auto entry = copies.rbegin(); entry != copies.rend(); ++entry) {
            GR_Layer* source = drawing->GetLayerAt(entry->first);
            if (!source)
                continue;
            GR_Layer* layer = access.CreateLayerAbove(source->GetLayerType(), source->GetLayerNode());
            if (!layer)
                continue;
            access.InsertMovedCopies(entry->second.m_strokes, layer, *source, matrix);
        }
    }
    if (deleteSource)
        DT_SelectionManipulator::DeleteSelection(access, selection);
    guard.Commit(true);
}

// The undo step's snapshot of the selection before the move. The first change of the drawing would have the manager
// back the selection up and let go of it; the selection is large, and the snapshot holds the same record: the backup
// is written once and the snapshot copied from it, and the holder lets go now, so that the change writes nothing.
DB_MemFile* SelectionUtilSnapshotAndLetGo(DT_VectorToolContext& context, DT_Selection& holder)
{
    DT_DrawingToolManager& manager = context.GetToolManager();
    if (&holder != &manager.GetSelection() || holder.Empty() || holder.GetPaintedZoneSelection().HasText())
        return DT_VectorDrawingCommand::StoreCurrentToolSelection(manager);
    holder.Backup(context);
    DB_MemFile* snapshot = holder.GetBackup()
                               ? DT_VectorDrawingCommand::StoreCurrentToolSelection(manager, *holder.GetBackup())
                               : DT_VectorDrawingCommand::StoreCurrentToolSelection(manager);
    holder.Clear();
    return snapshot;
}

void SelectionUtilInvalidate(DT_VectorToolContext& context)
{
    if (CCanvas* canvas = context.GetCanvas())
        canvas->Invalidate();
}

} // namespace

void DT_SelectionUtil::TransformSelection(DT_VectorToolContext& context, DT_Selection& holder,
                                          const GR_Matrix2x3& matrix, bool deleteSource, const UT_String& label)
{
    const DT_DrawingSelection selection = holder.GetPaintedZoneSelection();
    DT_SelectionManipulator manipulator;
    DT_SelectionManipulator::StrokeCopyMap copies;
    manipulator.GetTransformedStrokes(selection, copies, matrix);

    GR_DrawingAccess& access = context.GetCurrentDrawingAccess();
    DT_DrawingToolManager& manager = context.GetToolManager();
    std::vector<GR_TextLayer*> transformedText;
    if (selection.HasText()) {
        DT_DrawingToolManager::UndoRedo::Scope const bracket(&manager.GetUndoRedo(access), label);
        if (deleteSource)
            manipulator.TransformTextLayers(selection, matrix, context, transformedText);
        else
            SelectionUtilCopyTextLayers(context, selection, matrix, transformedText);
    }

    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(context.GetDrawingObj());
    const bool hasCopies = !copies.empty();
    if (hasCopies) {
        GR_DrawingAccess::GR_ChangeListener listener;
        try {
            DT_DrawingToolManager::UndoRedo::Scope const bracket(&manager.GetUndoRedo(access), label,
                                                                 SelectionUtilSnapshotAndLetGo(context, holder));
            access.AddListener(&listener);
            SelectionUtilInsertCopies(access, drawing, selection, copies, matrix, deleteSource);
            holder.Clear();
            access.RemoveListener(&listener);
        } catch (...) {
            access.RemoveListener(&listener);
            DT_SelectionManipulator::ClearContainer(copies);
            throw;
        }
        DT_SelectionManipulator::ClearContainer(copies);
        if (drawing) {
            std::vector<GR_Layer*> layers;
            listener.GetAllNewLayers(*drawing, layers);
            for (GR_Layer* layer : layers) {
                if (layer)
                    holder.GetPaintedZoneSelection().AddToSelection(*layer);
            }
        }
        if (transformedText.empty()) {
            holder.Backup(context);
            SelectionUtilInvalidate(context);
        }
    }

    if (transformedText.empty())
        return;
    if (!hasCopies)
        holder.Clear();
    // The listener is gone by now: the layers of the copies are the selection, and the text joins them.
    if (drawing) {
        for (GR_TextLayer* textLayer : transformedText)
            holder.GetPaintedZoneSelection().AddToSelection(*textLayer);
    }
    holder.Backup(context);
    SelectionUtilInvalidate(context);
    if (drawing)
        drawing->UpdateModificationFlags();
}

GR_Matrix2x3 DT_SelectionUtil::BuildSelectionTransformationMatrix(const DT_Selection& holder,
                                                                  const GR_Matrix2x3& matrix)
{
    const GR_Point2d centre = holder.GetPaintedZoneSelection().GetBoundingBox().GetCenter();
    GR_Matrix2x3 result = GR_Matrix2x3::CreateTranslate(GR_Vector2d(-centre.x, -centre.y));
    result *= matrix;
    result.Translate(GR_Vector2d(centre.x, centre.y));
    return result;
}
