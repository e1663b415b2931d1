/*
 * Edits the order, visibility, names and annotations of a scene's levels. Execute makes the change
 * and returns the command that undoes it; where the order, scene or level it needs is absent, all
 * but the cell note return UT_Command::Refused(). The old state is captured before the edit, so
 * undo and redo are the same step run on alternating commands. Both order commands use a stored
 * image of the whole composition order as their inverse, while the others carry the old text or a
 * flipped flag.
 */
#include "document/commands/DC_LevelCommand.h"

#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <algorithm>

namespace {

using Kind = AS_DopeSheetUpdateData;

constexpr auto kExposure = AS_COVisIdx::kExposureGroup;

void NotifyOrderChanged(AS_DopeSheetNotifProxy& proxy, AS_DopeSheetObserverInterface* sender,
                        const AS_CellIterator& iterator)
{
    if (CDopeSheetObj* scene = iterator.GetDopeSheet())
        proxy.NotifyCompositionOrder(sender, Kind::kCompositionOrderChanged, *scene);
}

} // namespace

DC_SwitchLevelCommand::DC_SwitchLevelCommand(CAnimationSetObj* animationSet, bool notify,
                                             const AS_CellIterator& iterator,
                                             const std::vector<DopeSheetLevelId>& levels, int source, int target,
                                             AS_DopeSheetObserverInterface* sender, const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_sender(sender), m_levels(levels), m_source(source), m_target(target),
      m_iterator(iterator)
{
}

// Execute reaches the composition order through the iterator alone, so once the base class has
// restored its context the iterator must be pointed at the scene too.
void DC_SwitchLevelCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

UT_Command* DC_SwitchLevelCommand::Execute()
{
    AS_SPCompositionOrder* order = m_iterator.GetCompositionOrder();
    if (!order)
        return UT_Command::Refused();
    // Must come before the loop: its constructor stores the order as it stands now, and undo puts
    // that back whole instead of reversing single moves.
    auto inverse = std::make_unique<DC_ReSwitchLevelCommand>(GetAnimationSet(), IsNotify(), m_iterator, GetSceneId());
    int target = m_target;
    // The source index stays put, and only a target beyond it moves, by one per step. With source
    // 2, target 5 and two levels the calls are (2, 5, false) and (2, 4, false); with source 5 and
    // target 2 they are (5, 2, true) twice.
    for (std::size_t moved = 0; moved < m_levels.size(); ++moved) {
        if (target > m_source)
            order->ReorderLevel(m_source, target--, false);
        else
            order->ReorderLevel(m_source, target, true);
    }
    if (IsNotify())
        NotifyOrderChanged(*GetNotifProxy(), m_sender, m_iterator);
    return inverse.release();
}

DC_ReSwitchLevelCommand::DC_ReSwitchLevelCommand(CAnimationSetObj* animationSet, bool notify, AS_CellIterator iterator,
                                                 const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_iterator(iterator), m_snapshot(std::make_unique<DB_MemFile>())
{
    // With no order to store, the snapshot stays at length 0 and Execute refuses later. The store
    // ends with this block, before Reset touches the same memory file.
    if (const AS_SPCompositionOrder* order = m_iterator.GetCompositionOrder()) {
        CPersistentStore store(*m_snapshot, true);
        order->Store(store);
    }
    m_snapshot->Reset();
}

DC_ReSwitchLevelCommand::~DC_ReSwitchLevelCommand() = default;

void DC_ReSwitchLevelCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

unsigned DC_ReSwitchLevelCommand::GetSize() const
{
    return m_snapshot->GetLength() + static_cast<unsigned>(sizeof(*this));
}

UT_Command* DC_ReSwitchLevelCommand::Execute()
{
    AS_SPCompositionOrder* order = m_iterator.GetCompositionOrder();
    if (!order || m_snapshot->GetLength() == 0)
        return UT_Command::Refused();
    // Taken before Update overwrites the order, so this inverse serves as the redo, and running it
    // yields an undo again.
    auto inverse = std::make_unique<DC_ReSwitchLevelCommand>(GetAnimationSet(), IsNotify(), m_iterator, GetSceneId());
    {
        CPersistentStore store(*m_snapshot, true);
        order->Update(store);
    }
    m_snapshot->Reset();
    if (IsNotify())
        NotifyOrderChanged(*GetNotifProxy(), nullptr, m_iterator);
    return inverse.release();
}

DC_ShowLevelCommand::DC_ShowLevelCommand(CAnimationSetObj* animationSet, bool notify,
                                         const std::vector<DopeSheetLevelId>& levels, bool show,
                                         const AS_CellIterator& iterator, const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_iterator(iterator), m_levels(levels), m_show(show)
{
}

UT_Command* DC_ShowLevelCommand::GetReverseCommand() const
{
    return new DC_ShowLevelCommand(GetAnimationSet(), IsNotify(), m_levels, !m_show, m_iterator, GetSceneId());
}

UT_Command* DC_ShowLevelCommand::Execute()
{
    CDopeSheetObj* scene = GetAnimationSet()->GetCurrentDopeSheet();
    AS_SPCompositionOrder* order = scene ? scene->GetSPCompositionOrder() : nullptr;
    if (!order)
        return UT_Command::Refused();
    std::unique_ptr<UT_Command> inverse(GetReverseCommand());

    // Only the first listed level decides the target. A hide has to look up the column now, while
    // the level still has one: column 4 gives 3, and column 0 is held at 0 instead of -1.
    int target = -1;
    if (!m_show && !m_levels.empty())
        target = std::max(order->GetVisIdxFromLevelId(kExposure, m_levels.front()).GetIndex() - 1, 0);
    for (DopeSheetLevelId level : m_levels) {
        const int entry = order->GetIdxFromLevelId(level);
        if (entry >= 0)
            order->SetLevelVisible(entry, m_show);
    }
    // A show can ask for the column only now, since a hidden level has none until it is made
    // visible.
    if (m_show && !m_levels.empty())
        target = order->GetVisIdxFromLevelId(kExposure, m_levels.front()).GetIndex();

    const AS_COVisIdx cell = ChooseCellToSelect(*order, target);
    AS_GlobalCellIteratorObservable.SetSelection(0, cell, 0, cell);
    AS_GlobalCellIteratorObservable.SetCurrentPos(0, cell);
    GetNotifProxy()->NotifyCompositionOrder(nullptr, Kind::kCompositionOrderChanged, *scene);
    return inverse.release();
}

// After a hide the cell lands one more column back than the target, as the old column's neighbour was meant.
AS_COVisIdx DC_ShowLevelCommand::ChooseCellToSelect(const AS_SPCompositionOrder& order, int target) const
{
    const AS_COVisIdx first(kExposure, 0);
    // With a single visible column, 0 is the only index left, whatever the target says.
    if (order.GetVisibleSize(kExposure) == 1)
        return first;
    if (m_show)
        return AS_COVisIdx(kExposure, target);
    // The step back is made on a copy, so m_iterator keeps its position. After hiding column 4 the
    // target is 3 and the step leads to column 2; when there is no level to step to, column 0 is
    // taken.
    AS_CellIterator moved(m_iterator);
    const AS_COVisIdx start(kExposure, target);
    moved.SetSelection(0, start, 0, start);
    moved.SetCurrentPos(0, start);
    if (!moved.PreviousLevelUnbounded())
        return first;
    return moved.GetCurrentLevelIdx(kExposure);
}

DC_RenameLevelCommand::DC_RenameLevelCommand(CAnimationSetObj* animationSet, bool notify, const DopeSheetLevelId& level,
                                             const UT_String& name, const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_level(level), m_name(name)
{
}

// Reads the present name, so it must be called before the rename. Null means that the scene or the
// level is gone, which Execute turns into a refusal.
UT_Command* DC_RenameLevelCommand::GetReverseCommand() const
{
    CDopeSheetObj* scene = GetScene();
    AS_DopeSheetLevelObj* level = scene ? scene->GetLevelPtr(m_level) : nullptr;
    if (!level)
        return nullptr;
    return new DC_RenameLevelCommand(GetAnimationSet(), IsNotify(), m_level, level->GetLevelName(), GetSceneId());
}

UT_Command* DC_RenameLevelCommand::Execute()
{
    std::unique_ptr<UT_Command> inverse(GetReverseCommand());
    CDopeSheetObj* scene = GetScene();
    // A non-null inverse also proves that scene is set, so RenameLevel can be called through it.
    // If the name is refused, the unused inverse is freed on return.
    if (!inverse || !scene->RenameLevel(m_level, m_name))
        return UT_Command::Refused();
    if (IsNotify())
        GetNotifProxy()->NotifyLevel(nullptr, Kind::kLevelRenamed, *scene, scene->GetLevelPtr(m_level));
    return inverse.release();
}

DC_ModifyElementNoteCommand::DC_ModifyElementNoteCommand(CAnimationSetObj* animationSet, const UT_String& note,
                                                         DopeSheetLevelId level, const AS_DopeSheetId& scene)
    : DC_Command(animationSet, true, scene), m_note(note), m_level(level)
{
}

UT_Command* DC_ModifyElementNoteCommand::Execute()
{
    CDopeSheetObj* scene = GetScene();
    AS_DopeSheetLevelObj* level = scene ? scene->GetLevelPtr(m_level) : nullptr;
    if (!level)
        return UT_Command::Refused();
    auto* inverse = new DC_ModifyElementNoteCommand(GetAnimationSet(), level->GetAnnotation(), m_level, GetSceneId());
    level->SetAnnotation(m_note);
    GetNotifProxy()->NotifyLevel(nullptr, Kind::kLevelAnnotationChanged, *scene, level);
    return inverse;
}

DC_ModifyCellNoteCommand::DC_ModifyCellNoteCommand(CAnimationSetObj* animationSet, const UT_String& note,
                                                   const AS_CellIterator& iterator, const AS_DopeSheetId& scene)
    : DC_Command(animationSet, true, scene), m_note(note), m_iterator(iterator)
{
}

void DC_ModifyCellNoteCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

UT_Command* DC_ModifyCellNoteCommand::Execute()
{
    // Stays empty when the current level is not a drawing level. An inverse is still returned
    // then, and it too writes nothing as long as its iterator finds no drawing level.
    UT_String old;
    if (AS_DrawingLevelObj* level = m_iterator.GetCurrentDrawingLevelPtr()) {
        const int frame = m_iterator.GetCurrentFrame();
        old = level->GetCellAnnotation(frame);
        level->SetCellAnnotation(frame, m_note);
        // The global selection is set from this iterator before observers hear of the change, on
        // undo and redo as well.
        AS_GlobalCellIteratorObservable.CopySelection(m_iterator);
        GetNotifProxy()->NotifyTiming(nullptr, Kind::kCellAnnotationChanged, m_iterator);
    }
    return new DC_ModifyCellNoteCommand(GetAnimationSet(), old, m_iterator, GetSceneId());
}
