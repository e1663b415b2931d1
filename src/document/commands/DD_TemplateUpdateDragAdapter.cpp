/*
 * Brings a drawing level up to date from dragged template levels and builds the one command that
 * takes the change back. The query walks the payload and gathers records. The drop first notes the
 * level's drawings and their template ids, rebuilds the dragged levels in a scratch scene, then
 * reads the payload in order: compatible levels go into the target, others into their scratch
 * twin. One list of registered objects runs through the whole read, so a later sequence can refer
 * to what an earlier one stored. The banks filled on the way tell the undo which drawings it
 * concerns.
 */
#include "document/commands/DD_TemplateUpdateDragAdapter.h"

#include "document/commands/DC_DrawingCommand.h"
#include "document/commands/DC_DrawingSelection.h"
#include "document/commands/DC_TemplateCommand.h"
#include "document/commands/DD_CellItrDragUtil.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DrawingUpdateInfo.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/dragdrop/DD_SharedCellsBank.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/CSelection.h"
#include "foundation/persist/DB_RegisterObjList.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/drawing/GR_DrawingObj.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

// Taken once before the update and once after it; an id found only in the second list belongs to a
// drawing the update made.
std::vector<DopeSheetDrawingId> LevelDrawingIds(const AS_DrawingLevelObj& level)
{
    std::vector<DopeSheetDrawingId> ids;
    for (auto it = level.BeginDrawing(); it != level.EndDrawing(); ++it)
        ids.push_back(it->first);
    return ids;
}

using UpdatedTemplateIds = std::vector<DC_RestoreTemplateIdCommand::DrawingInfo>;

// Puts drawings back from a snapshot and then gives them template ids, which the snapshot of a drawing does not
// carry. The ids of every listed drawing are recorded just before, so that the inverse does the same both ways.
class DrawingsWithTemplateIds : public UT_Command
{
public:
    // Takes the drawings command over; the animation set is only pointed to and must outlive this
    // command.
    DrawingsWithTemplateIds(CAnimationSetObj* animationSet, UT_Command* drawings, UpdatedTemplateIds ids)
        : m_animationSet(animationSet), m_drawings(drawings), m_ids(std::move(ids))
    {
    }
    UT_Command* Execute() override
    {
        // Drawings the snapshot brings back are listed too: their ids as they are now.
        UpdatedTemplateIds now = DC_RestoreTemplateIdCommand::CurrentIds(m_animationSet, m_ids);
        // A drawing CurrentIds gives no entry for keeps the one from m_ids, so the inverse covers
        // the same drawings. With 1 and 2 in m_ids and only 1 answered, 2 is carried over with its
        // listed id.
        for (const auto& entry : m_ids) {
            const bool listed = std::any_of(now.begin(), now.end(), [&](const auto& e) { return e.key == entry.key; });
            if (!listed)
                now.push_back(entry);
        }
        std::unique_ptr<UT_Command> inverse(m_drawings->Execute());
        // Null or a refusal goes back as it is, and the template ids stay untouched.
        if (!inverse || UT_Command::IsRefusal(inverse.get()))
            return inverse.release();
        // Has to follow the drawings' command: before it, a drawing that the snapshot brings back
        // may not be there to take its id.
        DC_RestoreTemplateIdCommand::SetIds(m_animationSet, m_ids);
        // The inverse is of the same kind and holds the ids read above, so undo and redo can
        // alternate without end.
        return new DrawingsWithTemplateIds(m_animationSet, inverse.release(), std::move(now));
    }
    void RestoreContext() override { m_drawings->RestoreContext(); }
    unsigned GetSize() const override
    {
        // The operand of sizeof is not evaluated, so front() does no harm on an empty list, which
        // adds 0.
        return m_drawings->GetSize() + static_cast<unsigned>(m_ids.size() * sizeof(m_ids.front()));
    }

private:
    CAnimationSetObj* m_animationSet;
    std::unique_ptr<UT_Command> m_drawings;
    UpdatedTemplateIds m_ids;
};

// Drawings a scratch level read are its own, and go with the private scene: a later reference of the payload to one
// of them finds nothing rather than a drawing two owners would delete.
void ForgetDrawingsReadSince(DB_RegisterObjList& objects, std::size_t before)
{
    // Slots are set to null and keep their place, so the indices of the other objects still hold.
    // With before at 3 and 6 loaded, slots 3, 4 and 5 are looked at, and those without a drawing
    // are left alone.
    for (std::size_t index = before; index < objects.CountLoaded(); ++index) {
        if (objects.GetRegisteredObj<GR_DrawingObj>(unsigned(index)))
            objects.ReplaceRegisteredObject<CPersistentObjBase>(unsigned(index), nullptr);
    }
}

// The undo of an update: the drawings it made go, those whose content it replaced get it back, and every drawing the
// level had takes its template ids back.
UT_Command* MakeUpdateUndo(CAnimationSetObj* animationSet, const AS_CellIterator& iterator,
                           const AS_DrawingLevelObj& level, const DD_SharedCellsBankList& banks,
                           const std::vector<DopeSheetDrawingId>& before, UpdatedTemplateIds ids)
{
    const AS_DopeSheetId scene = iterator.GetDopeSheet() ? iterator.GetDopeSheet()->GetId() : AS_DopeSheetId();
    DC_DrawingSelection drawings;
    DD_CellItrDragUtil::BuildDrawingSelection(banks, scene, drawings);
    // No drawing in the banks means there is nothing to undo, and the caller gets null.
    if (drawings.IsEmpty())
        return nullptr;
    // Drawings the update added are listed as well, with 0 as a first value. When the undo runs,
    // Execute reads their ids before they go, so that a redo can give them back. With 1 and 2
    // before and 1, 2 and 3 now, 3 is appended.
    for (const DopeSheetDrawingId id : LevelDrawingIds(level)) {
        if (std::find(before.begin(), before.end(), id) == before.end())
            ids.emplace_back(AS_DrawingKey(scene, level.GetCommonLevelId(), id), UT_Id(0));
    }
    return new DrawingsWithTemplateIds(
        animationSet, new DC_RemoveDrawingCommand(animationSet, drawings, true, iterator, scene), std::move(ids));
}

} // namespace

DD_TemplateUpdateDragAdapter::DD_TemplateUpdateDragAdapter(DD_DragLevelList* levels,
                                                           DD_DragLevelDescriptorList* descriptors)
    : DD_CellItrDragAdapter(levels, descriptors)
{
}

DD_TemplateUpdateDragAdapter::~DD_TemplateUpdateDragAdapter() = default;

bool DD_TemplateUpdateDragAdapter::QueryUpdateDrawings(const DD_DropMode& mode, AS_DopeSheetLevelObj* level,
                                                       DD_DrawingUpdateInfoCol& infos)
{
    auto* levels = dynamic_cast<DD_DragLevelList*>(GetDragDataObject());
    auto* descriptors = dynamic_cast<DD_DragLevelDescriptorList*>(GetDragObjectDescriptor());
    // The descriptor is made for this call and owned here.
    const std::unique_ptr<DD_DragLevelDescriptor> target(GetLevelDescriptor(level, 0));
    auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(level);
    // Nothing to compare is not damage, so the answer is true; false is kept for a DB_Exception.
    if (!levels || !descriptors || !target)
        return true;
    // Levels and descriptors are paired by index, so the walk stops at the end of the shorter
    // list.
    const unsigned count = std::min(levels->CountLevel(), descriptors->CountObjectDescriptor());
    try {
        for (unsigned i = 0; i < count; ++i) {
            const DD_DragObjectDescriptor* descriptor = descriptors->GetObjectDescriptor(i);
            DD_DragLevel* dragged = levels->GetLevel(i);
            if (!descriptor || !dragged || !descriptor->IsCompatibleWith(*target))
                continue;
            UT_String name;
            AS_CommonLevelId source;
            DD_CellItrDragUtil::ExtractProperty(dragged, name, source);
            // Set before the level's sequences are read, so that the name in infos is that of the
            // level being queried.
            infos.SetTemplateLevelName(name);
            // A target that is not a drawing level leaves drawings null, and then no sequence is
            // read.
            for (unsigned j = 0; drawings && j < dragged->CountSequences(); ++j) {
                if (CPersistentObjBase* sequence = dragged->GetSequence(j))
                    drawings->QueryUpdateDrawings(*sequence, mode, infos);
            }
        }
    } catch (const DB_Exception&) {
        return false;
    }
    return true;
}

UT_Command* DD_TemplateUpdateDragAdapter::DropToLevel(CAnimationSetObj* animationSet, CDopeSheetObj& scene,
                                                      const AS_CellIterator& iterator, const DD_DropMode& mode,
                                                      AS_DopeSheetLevelObj* level, DD_DrawingUpdateInfoCol& infos)
{
    // Passing the records makes the common body call UpdateDrawings; the null of the other form
    // makes it call DropSequence.
    return DropToLevelInt(animationSet, scene, iterator, mode, level, &infos);
}

UT_Command* DD_TemplateUpdateDragAdapter::DropToLevel(CAnimationSetObj* animationSet, CDopeSheetObj& scene,
                                                      const AS_CellIterator& iterator, const DD_DropMode& mode,
                                                      AS_DopeSheetLevelObj* level)
{
    return DropToLevelInt(animationSet, scene, iterator, mode, level, nullptr);
}

UT_Command* DD_TemplateUpdateDragAdapter::DropToLevelInt(CAnimationSetObj* animationSet, CDopeSheetObj& scene,
                                                         const AS_CellIterator& iterator, const DD_DropMode& mode,
                                                         AS_DopeSheetLevelObj* level, DD_DrawingUpdateInfoCol* infos)
{
    auto* levels = dynamic_cast<DD_DragLevelList*>(GetDragDataObject());
    auto* descriptors = dynamic_cast<DD_DragLevelDescriptorList*>(GetDragObjectDescriptor());
    auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(level);
    const std::unique_ptr<DD_DragLevelDescriptor> target(GetLevelDescriptor(level, 0));
    if (!levels || !descriptors || !drawings || !target)
        return nullptr;
    // The drop is to change drawings alone, so the copy of the mode writes no cells and removes
    // nothing, whatever the caller asked for.
    DD_DropMode keep = mode;
    keep.m_writeMode = DD_DropMode::eNoCell;
    keep.m_removeMode = DD_DropMode::eRemoveNothing;

    // Every drawing as it is now, template ids included, for the undo to put back.
    const std::vector<DopeSheetDrawingId> before = LevelDrawingIds(*drawings);
    UpdatedTemplateIds ids;
    // The zeros are placeholders: the list only says which drawings are meant, and CurrentIds
    // below answers with the ids they have. This must come before the payload is read, since the
    // update may change them.
    for (const DopeSheetDrawingId id : before)
        ids.emplace_back(AS_DrawingKey(scene.GetId(), drawings->GetCommonLevelId(), id), UT_Id(0));
    ids = DC_RestoreTemplateIdCommand::CurrentIds(animationSet, ids);

    // The dragged levels rebuilt in a scene of their own, which nobody sees and which goes with this call.
    CDopeSheetObj scratch;
    // The scratch scene is declared ahead of the banks and the object list, so it is destroyed
    // after them.
    scratch.Initialize(scene.GetId(), UT_String(), scene.GetPalList());
    AS_SPCompositionOrder& scratchOrder = *scratch.GetSPCompositionOrder();
    std::vector<DD_CellItrDragUtil::LevelInfo> built;
    try {
        // A DB_Exception here does not end the drop. The scratch levels are needed for
        // incompatible dragged levels only, and one without an entry in built is passed over
        // below.
        DD_CellItrDragUtil::BuildLevel(levels, descriptors, scratch, scratchOrder, true,
                                       AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, 0), false, built);
    } catch (const DB_Exception&) {
    }

    // kept records what happens to the real level and feeds the undo; scratchBanks takes the same
    // data for the scratch levels and is dropped with them.
    DD_SharedCellsBankList kept;
    DD_SharedCellsBankList scratchBanks;
    DB_RegisterObjList objects;
    // loaded gathers the contents UpdateDrawings read, used those that found a place; the
    // difference is deleted after the loop.
    std::set<CPersistentObjBase*> loaded;
    std::set<CPersistentObjBase*> used;
    const unsigned count = std::min(levels->CountLevel(), descriptors->CountObjectDescriptor());
    try {
        for (unsigned i = 0; i < count; ++i) {
            const auto* descriptor = dynamic_cast<const DD_DragLevelDescriptor*>(descriptors->GetObjectDescriptor(i));
            DD_DragLevel* dragged = levels->GetLevel(i);
            if (!descriptor || !dragged)
                continue;
            UT_String name;
            AS_CommonLevelId source;
            DD_CellItrDragUtil::ExtractProperty(dragged, name, source);
            if (!descriptor->IsCompatibleWith(*target)) {
                // The scratch level is found by position: entry i of built belongs to dragged
                // level i.
                AS_DopeSheetLevelObj* other = i < built.size() ? scratch.GetLevelPtr(built[i].m_levelId) : nullptr;
                if (!other)
                    continue;
                other->DropProperties(dynamic_cast<DD_DragDataStore*>(dragged->GetProperties()), false);
                // Starts from the caller's mode and not from keep, so the limits on cells set
                // above do not apply to the scratch level.
                DD_DropMode newDrawings = mode;
                newDrawings.m_drawingMode = 0;
                CSelection first(-1, AS_COVisIdx());
                CSelection last(-1, AS_COVisIdx());
                // The count has to be taken before the read, as it marks where this level's own
                // objects begin.
                const std::size_t known = objects.CountLoaded();
                DD_CellItrDragUtil::DropLevelSequences(*descriptor, *dragged, scratchBanks, *other, 0, newDrawings,
                                                       false, first, last, scratchOrder, 0, objects, false);
                // An exception in the read skips this, but it also ends the loop, so no later
                // level can refer to those drawings.
                ForgetDrawingsReadSince(objects, known);
                continue;
            }
            // A fresh copy for each dragged level, so that a drawing mode decided for one does not
            // carry over to the next.
            DD_DropMode levelMode = keep;
            // Mode 2 is settled per dragged level, from the payload, the scene, the target and the
            // source level's id; other modes pass unchanged.
            if (levelMode.m_drawingMode == 2)
                levelMode.m_drawingMode = DD_CellItrDragUtil::DecideDrawingMode(*levels, scene, *drawings, source);
            if (infos)
                infos->SetTemplateLevelName(name);
            for (unsigned j = 0; j < dragged->CountSequences(); ++j) {
                CPersistentObjBase* sequence = dragged->GetSequence(j);
                if (!sequence)
                    continue;
                if (infos)
                    drawings->UpdateDrawings(*sequence, kept, objects, levelMode, *infos, loaded, used);
                else
                    drawings->DropSequence(0, 0, *sequence, levelMode, kept, objects, false);
            }
        }
    } catch (const DB_Exception&) {
        // Damaged template data ends the update; what it changed so far is undone with the rest.
    }
    // Runs after damaged data too, so contents read before the failure are not leaked. With A, B
    // and C loaded and B used, A and C are deleted; being sets, they name a content once. Without
    // records both sets are empty.
    for (CPersistentObjBase* content : loaded) {
        if (!used.count(content))
            delete content;
    }
    return MakeUpdateUndo(animationSet, iterator, *drawings, kept, before, std::move(ids));
}
