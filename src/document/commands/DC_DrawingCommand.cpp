#include "document/commands/DC_DrawingCommand.h"

#include "document/commands/DC_DrawingSelection.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <utility>

namespace {

using Kind = AS_DopeSheetUpdateData;

struct FoundDrawing
{
    CDopeSheetObj* scene = nullptr;
    AS_DrawingLevelObj* level = nullptr;
    AS_DopeSheetDrawingObj* drawing = nullptr;
};

// A level that is no longer a drawing level counts as gone.
FoundDrawing FindDrawing(const CAnimationSetObj& project, const AS_DrawingKey& key)
{
    FoundDrawing found;
    found.scene = project.GetDopeSheet(key.GetDopeSheetId());
    if (found.scene)
        found.level = dynamic_cast<AS_DrawingLevelObj*>(found.scene->GetLevelPtr(key.GetCommonLevelId()));
    if (found.level)
        found.drawing = found.level->GetDrawing(key.GetDrawingId());
    return found;
}

} // namespace

DC_LockDrawingCommand::DC_LockDrawingCommand(CAnimationSetObj* animationSet, bool notify, bool lock,
                                             AS_CellIterator iterator, const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_lock(lock), m_iterator(iterator)
{
}

DC_LockDrawingCommand::DC_LockDrawingCommand(CAnimationSetObj* animationSet, bool notify, bool lock,
                                             const AS_CellIterator& iterator, std::vector<AS_DrawingKey> drawings,
                                             const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_lock(lock), m_iterator(iterator), m_drawings(std::move(drawings)),
      m_fromSelection(false)
{
}

void DC_LockDrawingCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

std::vector<AS_DrawingKey> DC_LockDrawingCommand::DrawingsToLock() const
{
    if (!m_fromSelection)
        return m_drawings;
    DC_DrawingSelection selection;
    selection.BuildSelectionFromIterator(m_iterator, false);
    std::vector<AS_DrawingKey> keys;
    for (auto entry = selection.BeginDrawing(); entry != selection.EndDrawing(); ++entry)
        keys.push_back(entry->key);
    return keys;
}

UT_Command* DC_LockDrawingCommand::Execute()
{
    std::vector<AS_DrawingKey> changed;
    for (const AS_DrawingKey& key : DrawingsToLock()) {
        const FoundDrawing found = FindDrawing(*GetAnimationSet(), key);
        if (!found.drawing || found.drawing->IsDrawingLocked() == m_lock)
            continue;
        found.drawing->LockDrawing(m_lock);
        changed.push_back(key);
    }
    if (changed.empty())
        return UT_Command::Refused();
    if (IsNotify()) {
        // One notification covers the whole selection.
        const FoundDrawing first = FindDrawing(*GetAnimationSet(), changed.front());
        AS_GlobalCellIteratorObservable.CopySelection(m_iterator);
        GetNotifProxy()->NotifyDrawingLevel(nullptr, Kind::kDrawingLockChanged, changed.front(), *first.scene,
                                            first.level, first.drawing);
    }
    return new DC_LockDrawingCommand(GetAnimationSet(), IsNotify(), !m_lock, m_iterator, std::move(changed),
                                     GetSceneId());
}

DC_RenameDrawingCommand::DC_RenameDrawingCommand(CAnimationSetObj* animationSet, bool notify,
                                                 AS_DopeSheetId drawingScene, DopeSheetLevelId level,
                                                 DopeSheetDrawingId drawing, const UT_String& name,
                                                 const AS_CellIterator& iterator, const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_iterator(iterator), m_name(name), m_drawingScene(drawingScene),
      m_level(level), m_drawing(drawing)
{
}

void DC_RenameDrawingCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

UT_Command* DC_RenameDrawingCommand::Execute()
{
    CDopeSheetObj* scene = GetAnimationSet()->GetDopeSheet(m_drawingScene);
    auto* level = scene ? dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelPtr(m_level)) : nullptr;
    AS_DopeSheetDrawingObj* drawing = level ? level->GetDrawing(m_drawing) : nullptr;
    if (!drawing)
        return UT_Command::Refused();
    const UT_String old = drawing->GetNameSuffix();
    drawing->Rename(m_name);
    auto* inverse = new DC_RenameDrawingCommand(GetAnimationSet(), IsNotify(), m_drawingScene, m_level, m_drawing, old,
                                                m_iterator, GetSceneId());
    if (IsNotify()) {
        if (scene == AS_GlobalCellIteratorObservable.GetDopeSheet())
            AS_GlobalCellIteratorObservable.CopySelection(m_iterator);
        const AS_DrawingKey key(m_drawingScene, level->GetCommonLevelId(), m_drawing);
        GetNotifProxy()->NotifyDrawingLevel(nullptr, Kind::kDrawingRenamed, key, *scene, level, drawing);
    }
    return inverse;
}
