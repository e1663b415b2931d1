#include "document/commands/DD_TemplateUpdateDragAdapter.h"

#include "document/commands/DC_DrawingCommand.h"
#include "document/commands/DC_DrawingSelection.h"
#include "document/commands/DC_TemplateCommand.h"
#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/dragdrop/DD_SharedCellsBank.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/persist/DB_RegisterObjList.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

// Whether frames dragged from a level of the descriptor's kind can update the level's drawings.
bool SameDrawingKind(const DD_DragObjectDescriptor* descriptor, const AS_DopeSheetLevelObj& level)
{
    const bool bitmapLevel = dynamic_cast<const AS_BitmapLevelObj*>(&level) != nullptr;
    if (dynamic_cast<const DD_DragBitmapLevelDescriptor*>(descriptor))
        return bitmapLevel;
    return dynamic_cast<const DD_DragVectorLevelDescriptor*>(descriptor) && !bitmapLevel;
}

std::vector<DopeSheetDrawingId> DrawingIds(const AS_DrawingLevelObj& level)
{
    std::vector<DopeSheetDrawingId> ids;
    for (auto it = level.BeginDrawing(); it != level.EndDrawing(); ++it)
        ids.push_back(it->first);
    return ids;
}

using TemplateIds = std::vector<DC_RestoreTemplateIdCommand::DrawingInfo>;

// Puts drawings back from a snapshot and then gives them template ids, which the snapshot of a drawing does not
// carry. The ids of every listed drawing are recorded just before, so that the inverse does the same both ways.
class DrawingsWithTemplateIds : public UT_Command
{
public:
    DrawingsWithTemplateIds(CAnimationSetObj* animationSet, UT_Command* drawings, TemplateIds ids)
        : m_animationSet(animationSet), m_drawings(drawings), m_ids(std::move(ids))
    {
    }
    UT_Command* Execute() override
    {
        // Drawings the snapshot brings back are listed too: their ids as they are now.
        TemplateIds now = DC_RestoreTemplateIdCommand::CurrentIds(m_animationSet, m_ids);
        for (const auto& entry : m_ids) {
            const bool listed = std::any_of(now.begin(), now.end(), [&](const auto& e) { return e.key == entry.key; });
            if (!listed)
                now.push_back(entry);
        }
        std::unique_ptr<UT_Command> inverse(m_drawings->Execute());
        if (!inverse || UT_Command::IsRefusal(inverse.get()))
            return inverse.release();
        DC_RestoreTemplateIdCommand::SetIds(m_animationSet, m_ids);
        return new DrawingsWithTemplateIds(m_animationSet, inverse.release(), std::move(now));
    }
    void RestoreContext() override { m_drawings->RestoreContext(); }
    unsigned GetSize() const override
    {
        return m_drawings->GetSize() + static_cast<unsigned>(m_ids.size() * sizeof(m_ids.front()));
    }

private:
    CAnimationSetObj* m_animationSet;
    std::unique_ptr<UT_Command> m_drawings;
    TemplateIds m_ids;
};

} // namespace

DD_TemplateUpdateDragAdapter::DD_TemplateUpdateDragAdapter(DD_DragLevelList* levels,
                                                           DD_DragLevelDescriptorList* descriptors)
    : m_levels(levels), m_descriptors(descriptors)
{
}

template <class Operation>
void DD_TemplateUpdateDragAdapter::ForEachSequence(const AS_DopeSheetLevelObj& level, Operation operation) const
{
    if (!m_levels || !m_descriptors)
        return;
    const unsigned count = std::min(m_levels->CountLevel(), m_descriptors->CountObjectDescriptor());
    for (unsigned i = 0; i < count; ++i) {
        const DD_DragLevel* dragged = m_levels->GetLevel(i);
        if (!dragged || !SameDrawingKind(m_descriptors->GetObjectDescriptor(i), level))
            continue;
        for (unsigned s = 0; s < dragged->CountSequences(); ++s) {
            if (CPersistentObjBase* sequence = dragged->GetSequence(s))
                operation(*sequence);
        }
    }
}

void DD_TemplateUpdateDragAdapter::QueryUpdateDrawings(const DD_DropMode& mode, AS_DopeSheetLevelObj* target,
                                                       DD_DrawingUpdateInfoCol& infos)
{
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(target);
    if (!level)
        return;
    ForEachSequence(*level, [&](CPersistentObjBase& sequence) { level->QueryUpdateDrawings(sequence, mode, infos); });
}

UT_Command* DD_TemplateUpdateDragAdapter::DropToLevel(CAnimationSetObj* animationSet, CDopeSheetObj& scene,
                                                      const AS_CellIterator& iterator, const DD_DropMode& mode,
                                                      AS_DopeSheetLevelObj* target, DD_DrawingUpdateInfoCol& infos)
{
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(target);
    if (!level)
        return nullptr;
    // Every drawing as it is now, content and template ids included, for the undo to put back.
    const std::vector<DopeSheetDrawingId> before = DrawingIds(*level);
    DC_DrawingSelection existing;
    TemplateIds ids;
    for (const DopeSheetDrawingId id : before) {
        const AS_DrawingKey key(scene.GetId(), level->GetCommonLevelId(), id);
        existing.BuildSelectionFromDrawing(animationSet, key);
        ids.emplace_back(key, UT_Id(0));
    }
    ids = DC_RestoreTemplateIdCommand::CurrentIds(animationSet, ids);
    auto putBack = std::make_unique<DC_UnRemoveDrawingCommand>(animationSet, existing, true, iterator, scene.GetId());

    DD_SharedCellsBankList banks;
    DB_RegisterObjList objects;
    std::set<CPersistentObjBase*> loaded;
    std::set<CPersistentObjBase*> used;
    bool updated = false;
    ForEachSequence(*level, [&](CPersistentObjBase& sequence) {
        updated |= level->UpdateDrawings(sequence, banks, objects, mode, infos, loaded, used);
    });
    for (CPersistentObjBase* content : loaded) {
        if (!used.count(content))
            delete content;
    }
    if (!updated)
        return nullptr;

    // The undo deletes the drawings the update added; their entries only serve the redo, which makes them again.
    auto drawings = std::make_unique<UT_ComplexCommand>();
    drawings->AddCommand(putBack.release());
    DC_DrawingSelection added;
    for (const DopeSheetDrawingId id : DrawingIds(*level)) {
        if (std::find(before.begin(), before.end(), id) != before.end())
            continue;
        const AS_DrawingKey key(scene.GetId(), level->GetCommonLevelId(), id);
        added.AddDrawing(key);
        ids.emplace_back(key, UT_Id(0));
    }
    if (!added.IsEmpty())
        drawings->AddCommand(new DC_RemoveDrawingCommand(animationSet, added, true, iterator, scene.GetId()));
    return new DrawingsWithTemplateIds(animationSet, drawings.release(), std::move(ids));
}
