/*
 * Updates drawings from the templates they came from, and rewrites the template ids stored on
 * drawings. The update walks the given columns, gathers the distinct template ids of each drawing
 * level, gets the levels of each template and passes them through an adapter that either queries
 * the drawings or drops new content on the level. The id commands share one routine that first
 * records the present ids, then writes the new ones and returns a restoring command with the
 * recorded list. That command works the same way, so undo and redo use the same path.
 */
#include "document/commands/DC_TemplateCommand.h"

#include "document/commands/DD_TemplateUpdateDragAdapter.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/TB_QuenDalaTemplateInterface.h"
#include "foundation/commands/UT_ComplexCommand.h"

#include <algorithm>
#include <memory>

// --- DC_UpdateFromTemplate ---------------------------------------------------------------------------------------

DC_UpdateFromTemplate::DC_UpdateFromTemplate(CAnimationSetObj* animationSet, const AS_CellIterator& iterator,
                                             const AS_COVisIdxCol& columns)
    : m_iterator(iterator), m_animationSet(animationSet), m_columns(columns)
{
}

// Many drawings of a level can share a template, so duplicates are dropped and the template is
// handled once per level. The sort is needed because std::unique removes only neighbouring equals:
// ids 7, 3, 7 become 3, 7, 7 and then 3, 7.
void DC_UpdateFromTemplate::GetTemplateIds(AS_DrawingLevelObj* level, std::vector<UT_Id>& ids)
{
    if (!level)
        return;
    for (auto it = level->BeginDrawing(); it != level->EndDrawing(); ++it)
        ids.push_back(it->second.GetTemplateId());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

// Runs the operation once for each pair of drawing level and template. Columns without a drawing
// level, ids that lead to no template and templates whose levels cannot be had are skipped, and
// the walk goes on with the next.
template <class Operation> void DC_UpdateFromTemplate::ForEachTemplate(Operation operation)
{
    AS_SPCompositionOrder* order = m_iterator.GetCompositionOrder();
    AS_MediaManager* media = AS_MediaManager::GetInstance();
    if (!order || !media)
        return;
    for (const AS_COVisIdx& column : m_columns) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(order->GetLevelVisiblePtr(column));
        if (!level)
            continue;
        std::vector<UT_Id> ids;
        GetTemplateIds(level, ids);
        for (const UT_Id& id : ids) {
            const auto* node = dynamic_cast<const TB_QuenDalaTemplateInterface*>(media->FindTemplateNode(id));
            if (!node)
                continue;
            std::unique_ptr<DD_DragLevelList> levels;
            std::unique_ptr<DD_DragLevelDescriptorList> descriptors;
            int version = 0;
            if (!node->GetDragLevelList(levels, descriptors, version) || !levels || !descriptors)
                continue;
            DD_DropMode mode;
            // The mode carries the id and version of the template, so the operation knows which
            // one the levels come from.
            mode.SetTemplateSource(node->GetId(), node->GetVersionId());
            // release gives up both lists to the adapter, and nothing here frees them afterwards.
            // Both were checked for null above.
            DD_TemplateUpdateDragAdapter adapter(levels.release(), descriptors.release());
            operation(*level, adapter, mode);
        }
    }
}

// Runs the same walk as Update but only queries. One infos collection is passed to each call,
// whatever the column or template.
void DC_UpdateFromTemplate::CheckChangedDrawings(DD_DrawingUpdateInfoCol& infos)
{
    ForEachTemplate([&](AS_DrawingLevelObj& level, DD_TemplateUpdateDragAdapter& adapter, const DD_DropMode& mode) {
        adapter.QueryUpdateDrawings(mode, &level, infos);
    });
}

UT_ComplexCommand* DC_UpdateFromTemplate::Update(DD_DrawingUpdateInfoCol& infos, bool updateColours)
{
    CDopeSheetObj* scene = m_iterator.GetDopeSheet();
    if (!scene)
        return nullptr;
    auto undo = std::make_unique<UT_ComplexCommand>();
    // The mode is taken by value because the colour flag is set on it; the commands from all
    // levels and templates go into one complex command, so that they are undone together.
    ForEachTemplate([&](AS_DrawingLevelObj& level, DD_TemplateUpdateDragAdapter& adapter, DD_DropMode mode) {
        mode.m_updateColors = updateColours;
        undo->AddCommand(adapter.DropToLevel(m_animationSet, *scene, m_iterator, mode, &level, infos));
    });
    // Null stands for no scene as well as for nothing to undo; otherwise the caller receives
    // ownership of the command.
    return undo->IsEmpty() ? nullptr : undo.release();
}

// --- DC_RestoreTemplateIdCommand ---------------------------------------------------------------------------------

DC_RestoreTemplateIdCommand::DC_RestoreTemplateIdCommand(CAnimationSetObj* animationSet,
                                                         const AS_CellIterator& iterator, const AS_DopeSheetId& scene)
    : DC_IteratorCommand(animationSet, false, iterator, scene)
{
}

// The list is copied into the command, which ExecuteIntern relies on, since it passes a local
// vector that ends with the call.
DC_RestoreTemplateIdCommand::DC_RestoreTemplateIdCommand(CAnimationSetObj* animationSet,
                                                         std::vector<DrawingInfo>& drawings,
                                                         const AS_CellIterator& iterator, const AS_DopeSheetId& scene)
    : DC_IteratorCommand(animationSet, false, iterator, scene), m_drawings(drawings)
{
}

UT_Command* DC_RestoreTemplateIdCommand::Execute()
{
    return ExecuteIntern(m_drawings);
}

namespace {

// Calls the operation with each listed drawing that is still there, found in the scene of the first entry.
template <class Operation>
void ForEachDrawing(CAnimationSetObj* animationSet, const std::vector<DC_RestoreTemplateIdCommand::DrawingInfo>& list,
                    Operation operation)
{
    // The scene is looked up once, so a list must hold drawings of a single scene. An empty list
    // leaves animationSet untouched.
    CDopeSheetObj* scene = list.empty() ? nullptr : animationSet->GetDopeSheet(list.front().key.GetDopeSheetId());
    if (!scene)
        return;
    for (const DC_RestoreTemplateIdCommand::DrawingInfo& entry : list) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelPtr(entry.key.GetCommonLevelId()));
        // Entries whose level or drawing is gone are passed over, so the list built by CurrentIds
        // can be shorter than the one it was given.
        if (AS_DopeSheetDrawingObj* drawing = level ? level->GetDrawing(entry.key.GetDrawingId()) : nullptr)
            operation(entry, *drawing);
    }
}

} // namespace

std::vector<DC_RestoreTemplateIdCommand::DrawingInfo>
DC_RestoreTemplateIdCommand::CurrentIds(CAnimationSetObj* animationSet, const std::vector<DrawingInfo>& drawings)
{
    std::vector<DrawingInfo> current;
    ForEachDrawing(animationSet, drawings, [&](const DrawingInfo& entry, const AS_DopeSheetDrawingObj& drawing) {
        current.emplace_back(entry.key, drawing.GetTemplateId(), drawing.GetTemplateVersionId(),
                             drawing.GetTemplateDrawingId());
    });
    return current;
}

void DC_RestoreTemplateIdCommand::SetIds(CAnimationSetObj* animationSet, const std::vector<DrawingInfo>& drawings)
{
    ForEachDrawing(animationSet, drawings, [](const DrawingInfo& entry, AS_DopeSheetDrawingObj& drawing) {
        // An entry without a template drawing id leaves the drawing's own in place. Entries from
        // CurrentIds carry one, so a restore brings back all three ids.
        drawing.SetTemplateId(entry.templateDrawingId.value_or(drawing.GetTemplateDrawingId()), entry.templateId,
                              entry.versionId);
    });
}

DC_RestoreTemplateIdCommand* DC_RestoreTemplateIdCommand::ExecuteIntern(std::vector<DrawingInfo>& drawings)
{
    // The present ids have to be read before SetIds overwrites them. An empty list still yields a
    // command, one that changes no drawing.
    std::vector<DrawingInfo> replaced = CurrentIds(GetAnimationSet(), drawings);
    SetIds(GetAnimationSet(), drawings);
    return new DC_RestoreTemplateIdCommand(GetAnimationSet(), replaced, m_iterator, GetSceneId());
}

DC_UpdateTemplateIdCommand::DC_UpdateTemplateIdCommand(CAnimationSetObj* animationSet, const UT_Id& templateId,
                                                       bool allDrawings, const AS_CellIterator& iterator,
                                                       const AS_DopeSheetId& scene)
    : DC_RestoreTemplateIdCommand(animationSet, iterator, scene), m_templateId(templateId), m_allDrawings(allDrawings)
{
}

// Collects the drawings to change and leaves the rest to ExecuteIntern, so undo is a plain restore
// even though this class is derived.
UT_Command* DC_UpdateTemplateIdCommand::Execute()
{
    std::vector<DrawingInfo> drawings;
    // A drawing can show in many cells but is listed once: cells with drawings 4, 4, 4 and 7 give
    // two entries.
    auto add = [&](const AS_DrawingKey& key) {
        const bool listed =
            std::any_of(drawings.begin(), drawings.end(), [&](const DrawingInfo& entry) { return entry.key == key; });
        if (!listed)
            drawings.emplace_back(key, m_templateId);
    };
    // The walk moves a copy, since ExecuteIntern hands m_iterator on to the inverse and it must
    // keep its place.
    AS_CellIterator walker(m_iterator);
    CDopeSheetObj* scene = walker.GetDopeSheet();
    if (scene && walker.TopLeft()) {
        do {
            const AS_DrawingLevelObj* level = walker.GetCurrentDrawingLevelPtr();
            // In a do-while loop, continue jumps to the condition, so NextTopLevel still runs and
            // the walk moves on to the next level.
            if (!level)
                continue;
            const AS_CommonLevelId common = level->GetCommonLevelId();
            if (m_allDrawings) {
                // Takes in drawings that no cell shows and pays no heed to the selected frames.
                for (auto it = level->BeginDrawing(); it != level->EndDrawing(); ++it)
                    add(AS_DrawingKey(scene->GetId(), common, it->first));
                continue;
            }
            // Both ends of the frame range belong to the selection. A negative id means that the
            // cell has no drawing.
            for (int frame = walker.GetTopFrame(); frame <= walker.GetBottomFrame(); ++frame) {
                const DopeSheetDrawingId drawing = level->GetCellDrawingId(static_cast<unsigned>(frame));
                if (drawing >= 0)
                    add(AS_DrawingKey(scene->GetId(), common, drawing));
            }
        } while (walker.NextTopLevel());
    }
    return ExecuteIntern(drawings);
}
