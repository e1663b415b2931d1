/*
 * Turns dragged levels and their descriptors into changes in a scene. Levels are first matched or
 * created, which fills a list of info entries, and the later steps find the receiving levels
 * through the ids in that list. Indices in the composition order shift while levels are being
 * added and moved, so the code remembers ids and looks the index up again when it needs one. The
 * class keeps no state between calls: the info list, the selection corners and the shared cell
 * banks belong to the caller. The banks passed to the level drops are later turned into the
 * drawing selection for an undo.
 */
#include "document/commands/DD_CellItrDragUtil.h"

#include "document/commands/DC_CellCommand.h"
#include "document/commands/DC_DrawingSelection.h"
#include "document/commands/DC_TimingCommand.h"
#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"
#include "document/dragdrop/DD_DragCameraLevelDescriptor.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragEffectLevelDescriptor.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMediaLinkLevelDescriptor.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragParamGroupLevelDescriptor.h"
#include "document/dragdrop/DD_DragPegLevelDescriptor.h"
#include "document/dragdrop/DD_DragSoundLevelDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/dragdrop/DD_SharedCellsBank.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_ClonableLevel.h"
#include "document/scene/AS_DrawingKey.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_ParamGroupLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/CSelection.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_RegisterObjList.h"
#include "foundation/streams/DB_Exception.h"

#include <algorithm>
#include <memory>

namespace {

// The kinds of level that other levels hang under in the composition order.
bool TakesChildren(const DD_DragLevelDescriptor& descriptor)
{
    return dynamic_cast<const DD_DragPegLevelDescriptor*>(&descriptor) ||
           dynamic_cast<const DD_DragEffectLevelDescriptor*>(&descriptor) ||
           dynamic_cast<const DD_DragParamGroupLevelDescriptor*>(&descriptor);
}

// Where new levels go: before the entry that follows them (none: after all entries), and the level they hang under
// (none: the top level).
struct Placement
{
    DopeSheetLevelId before = kNoLevelId;
    DopeSheetLevelId parent = kNoLevelId;
};

// Worked out once, before the first new level goes in. The result holds ids because an index found
// here would be out of date after the first insertion.
Placement FindPlacement(const AS_SPCompositionOrder& order, AS_COVisIdx dropAt, bool asChild)
{
    // Kept apart from insert: a child drop hangs under exactly this entry, while insert may be
    // moved back to the root of its tree.
    const int tree = DD_CellItrDragUtil::TreeIndex(order, dropAt);
    int insert = tree;
    if (dropAt.GetGroup() == AS_COVisIdx::kExposureGroup) {
        const int visible = order.GetVisibleSize(AS_COVisIdx::kExposureGroup);
        // With depths 1, 2, 2, 1 a drop on the third entry steps back from index 2 to 0, so the
        // first tree is not split.
        if (dropAt.GetIndex() >= 0 && dropAt.GetIndex() < visible) {
            // Among the exposure sheet's columns new levels go in front of a whole top-level tree.
            while (insert > 0 && order.GetLevelDepth(insert) > 1)
                --insert;
        } else {
            // Reached for an index equal to the visible size, or -1. With three visible columns it
            // takes the entry of column 2 and goes one past it. The visible size itself has no
            // entry of its own to look up.
            insert = DD_CellItrDragUtil::TreeIndex(order, AS_COVisIdx(AS_COVisIdx::kExposureGroup, visible - 1)) + 1;
        }
    }
    // TreeIndex gives -1 for an index without an entry, such as the position just after the last
    // one; that means the end of the order.
    if (insert < 0)
        insert = order.GetSize();

    Placement placement;
    if (asChild) {
        // Index -1 names no column, so the levels go to the end and no parent is set.
        if (dropAt.GetIndex() == -1) {
            insert = order.GetSize();
        } else if (tree >= 0) {
            // The first child of the column at the drop, whatever depth it has.
            placement.parent = order.GetLevelId(tree);
            // If the column is entry 4, the new levels precede what is now entry 5, which puts
            // them ahead of the children the column already has.
            insert = tree + 1;
        }
    } else if (insert < order.GetSize()) {
        // Outside a child drop the new levels become siblings of the entry they precede, so they
        // take over its parent; a negative index means it is at the top level.
        const int parent = order.GetParentIdx(insert);
        if (parent >= 0)
            placement.parent = order.GetLevelId(parent);
    }
    // When insert equals the size there is no following entry, and before stays at none, which
    // PlaceLevel reads as the end.
    if (insert < order.GetSize())
        placement.before = order.GetLevelId(insert);
    return placement;
}

// Hangs the level under the parent (if any) and moves it with its subtree just before the entry it is to precede,
// or after all entries.
void PlaceLevel(AS_SPCompositionOrder& order, DopeSheetLevelId level, DopeSheetLevelId parent, DopeSheetLevelId before)
{
    // Reparenting comes first and the index is read afterwards, because changing the parent can
    // move the entry.
    if (parent != kNoLevelId)
        order.ChangeParent(order.GetIdxFromLevelId(level), order.GetIdxFromLevelId(parent));
    const int index = order.GetIdxFromLevelId(level);
    if (before == kNoLevelId) {
        // The last argument picks the side of the target entry: false puts the level after the
        // last entry, true below puts it before the next one.
        order.ReorderLevel(index, order.GetSize() - 1, false);
        return;
    }
    const int next = order.GetIdxFromLevelId(before);
    // The level stays where it is if the entry to precede is no longer in the order or is the
    // level itself.
    if (next >= 0 && next != index)
        order.ReorderLevel(index, next, true);
}

// Whether a level built earlier in the drop can share its data with a later one of the same name. Cameras never can,
// nor effect levels whose effect has not been dropped yet: such a later level stands on its own.
bool CanClone(const CDopeSheetObj& scene, DopeSheetLevelId source)
{
    // The cast of a null pointer gives null, so a source that is not in the scene also counts as
    // not clonable.
    const auto* clonable = dynamic_cast<const AS_ClonableLevel*>(scene.GetLevelPtr(source));
    return clonable && clonable->IsClonable();
}

// Puts a new level into the scene, as a clone of the level built earlier under the same dragged name when there is
// one; the receiving level, or null when the scene refused it.
AS_DopeSheetLevelObj* AddOrClone(CDopeSheetObj& scene, std::unique_ptr<AS_DopeSheetLevelObj> level,
                                 const UT_String& draggedName, const std::vector<UT_String>& names,
                                 const std::vector<DD_CellItrDragUtil::LevelInfo>& infos)
{
    // The position of the first match in names is used as an index into infos. The two lists must
    // therefore grow in step, which holds when infos was empty at the start of BuildLevel.
    const auto seen = std::find(names.begin(), names.end(), draggedName);
    const bool parameterGroup = dynamic_cast<AS_ParamGroupLevel*>(level.get()) != nullptr;
    if (seen == names.end() || parameterGroup || !CanClone(scene, infos[std::size_t(seen - names.begin())].m_levelId)) {
        // The id is read before release gives the pointer away; afterwards the level is reached
        // through the scene by that id.
        const DopeSheetLevelId id = level->GetLevelId();
        if (!scene.AddLevel(level.release()))
            return nullptr;
        return scene.GetLevelPtr(id);
    }
    // On this path the freshly built level serves just to supply an id. It is destroyed before the
    // scene makes the clone under the same id.
    const DopeSheetLevelId id = level->GetLevelId();
    level.reset();
    const DopeSheetLevelId clone = scene.CloneLevel(infos[std::size_t(seen - names.begin())].m_levelId, id, false);
    return clone == kNoLevelId ? nullptr : scene.GetLevelPtr(clone);
}

// Reads the head every level writes first into its drag properties (level id, name, common id; below version 41 a
// further string in place of the common id) and leaves the store where the level's own properties begin.
void ReadPropertiesHead(DD_DragDataStore& properties, UT_String& name, AS_CommonLevelId& source)
{
    // Rewinding makes the head readable more than once: BuildLevel reads it for the name and
    // source, and the drop reads it again to get to the properties behind it.
    properties.RestartStore();
    CPersistentStore& store = properties.GetStore();
    DopeSheetLevelId id = kNoLevelId;
    store >> id >> name;
    if (store.GetFileVersion() > 40) {
        store >> source;
        return;
    }
    UT_String dropped;
    store >> dropped;
    // Older stores carry no common id, so the level id stands in for it: level id 7 gives common
    // id 7. The extra string is read just to move the store past it.
    source = AS_CommonLevelId(id);
}

} // namespace

// Decided level by level, so one drop can use mode 1 for a column that gets its own cells back and
// mode 0 for its neighbour. A project id of 0 never counts as a match, even when both sides have
// it.
int DD_CellItrDragUtil::DecideDrawingMode(const DD_DragLevelList& levels, const CDopeSheetObj& scene,
                                          const AS_DopeSheetLevelObj& level, const AS_CommonLevelId& source)
{
    // Another project's scene may well carry the same small ids as the one the cells came from.
    const bool sameProject = levels.GetProjectId() != UT_Id(0) && levels.GetProjectId() == scene.GetProjectSessionId();
    const bool sameCells = sameProject && levels.GetSceneId() == scene.GetId() && level.GetCommonLevelId() == source;
    return sameCells ? 1 : 0;
}

int DD_CellItrDragUtil::TreeIndex(const AS_SPCompositionOrder& order, AS_COVisIdx position)
{
    return order.ToEntryIdx(position);
}

// With five visible entries the indices 0 to 5 pass and 6 is refused. FindPlacement counts on this
// check having been made.
bool DD_CellItrDragUtil::IsValidDropPosition(const AS_SPCompositionOrder& order, AS_COVisIdx position, bool asChild)
{
    switch (position.GetGroup()) {
    case AS_COVisIdx::kSceneGroup:
    case AS_COVisIdx::kAllLevelsGroup:
    case AS_COVisIdx::kExposureGroup:
        break;
    default:
        return false;
    }
    if (position.GetIndex() == -1)
        return asChild;
    return position.GetIndex() >= 0 && position.GetIndex() <= order.GetVisibleSize(position.GetGroup());
}

// BuildLevel relies on this check twice: to index its list of parents by depth, and to cast
// descriptors without testing them again. An empty list passes.
bool DD_CellItrDragUtil::AreDepthsValid(const DD_DragLevelDescriptorList& descriptors)
{
    const DD_DragLevelDescriptor* previous = nullptr;
    for (unsigned i = 0; i < descriptors.CountObjectDescriptor(); ++i) {
        const auto* descriptor = dynamic_cast<const DD_DragLevelDescriptor*>(descriptors.GetObjectDescriptor(i));
        if (!descriptor)
            return false;
        const int depth = descriptor->GetDepth();
        // The first level is measured against an imagined depth of 0, which forces it to be 1.
        // Depths 1, 2, 3, 1 can pass, while 1, 3 fails because 3 exceeds 1 + 1.
        const int previousDepth = previous ? previous->GetDepth() : 0;
        if (depth < 1 || depth > previousDepth + 1)
            return false;
        // Just a step down needs this test, since a level at the same or a smaller depth does not
        // hang under the one before it. The first level has none before it and is exempt.
        if (depth == previousDepth + 1 && previous && !TakesChildren(*previous))
            return false;
        previous = descriptor;
    }
    return true;
}

bool DD_CellItrDragUtil::BuildLevel(DD_DragLevelList* levels, DD_DragLevelDescriptorList* descriptors,
                                    CDopeSheetObj& scene, AS_SPCompositionOrder& order, bool createLevels,
                                    AS_COVisIdx dropAt, bool asChild, std::vector<LevelInfo>& infos)
{
    if (!levels || !descriptors)
        return false;
    // If the lists differ in length, the surplus of the longer one is ignored.
    const unsigned count = std::min(levels->CountLevel(), descriptors->CountObjectDescriptor());
    if (!createLevels) {
        for (unsigned i = 0; i < count; ++i) {
            UT_String name;
            AS_CommonLevelId source;
            ExtractProperty(levels->GetLevel(i), name, source);
            // Receivers are consecutive columns in the group of the drop: three levels dropped at
            // index 3 go to 3, 4 and 5. Depths play no part here because no level is moved.
            const AS_DopeSheetLevelObj* level =
                order.GetLevelVisiblePtr(AS_COVisIdx(dropAt.GetGroup(), dropAt.GetIndex() + int(i)));
            if (!level)
                return false;
            infos.push_back({level->GetLevelId(), level->GetCommonLevelId(), source});
        }
        return true;
    }
    // A damaged tree or drop position would have the levels hang nowhere: refused before anything changes.
    if (!AreDepthsValid(*descriptors) || !IsValidDropPosition(order, dropAt, asChild))
        return false;

    const Placement placement = FindPlacement(order, dropAt, asChild);
    // parents[d] is the level placed last at depth d, and parents[0] is the parent at the drop.
    // For depths 1, 2, 3, 2 the fourth level hangs under parents[1], the first level. Entries
    // deeper than the current level may be left over from an earlier branch, but are overwritten
    // before use because depth rises by at most one.
    std::vector<DopeSheetLevelId> parents{placement.parent};
    std::vector<UT_String> names;
    for (unsigned i = 0; i < count; ++i) {
        UT_String draggedName;
        AS_CommonLevelId source;
        ExtractProperty(levels->GetLevel(i), draggedName, source);
        // The unchecked cast is allowed because AreDepthsValid has already tested the class of
        // each descriptor.
        auto* descriptor = static_cast<DD_DragLevelDescriptor*>(descriptors->GetObjectDescriptor(i));
        std::unique_ptr<AS_DopeSheetLevelObj> level(CreateLevel(descriptor, scene, draggedName));
        if (!level)
            return false;
        const UT_String unique = scene.UniqLevelName(level->GetLevelName());
        if (unique != level->GetLevelName())
            level->SetLevelName(unique);
        // The unique pointer is moved in, so from here on the level is reached through added. In
        // the clone case that is a different object from the one just built.
        AS_DopeSheetLevelObj* added = AddOrClone(scene, std::move(level), draggedName, names, infos);
        if (!added)
            return false;
        infos.push_back({added->GetLevelId(), added->GetCommonLevelId(), source});
        // The name as dragged is stored, not the unique one, so a later level with the same
        // dragged name still finds this one after a rename.
        names.push_back(draggedName);

        const auto depth = std::size_t(descriptor->GetDepth());
        // The levels share one target entry. Placing A and then B before X gives A, X and then A,
        // B, X, so the drag order is kept.
        PlaceLevel(order, added->GetLevelId(), parents[depth - 1], placement.before);
        // A depth seen before replaces its entry, and a new deepest level extends the list by one.
        // The depth check rules out gaps.
        if (depth < parents.size())
            parents[depth] = added->GetLevelId();
        else
            parents.push_back(added->GetLevelId());
    }
    return true;
}

// Tests the descriptor's class kind by kind and takes an id from the scene when a kind matches.
// The caller owns the result, and a DB_Exception during the build ends in null like an unknown
// kind.
AS_DopeSheetLevelObj* DD_CellItrDragUtil::CreateLevel(DD_DragLevelDescriptor* descriptor, CDopeSheetObj& scene,
                                                      const UT_String& name)
{
    if (!descriptor)
        return nullptr;
    try {
        if (dynamic_cast<DD_DragVectorLevelDescriptor*>(descriptor))
            return AS_VectorGraphicLevelObj::BuildLevel(name, scene.GetNextLevelId());
        if (dynamic_cast<DD_DragBitmapLevelDescriptor*>(descriptor))
            return AS_BitmapLevelObj::BuildLevel(name, scene.GetNextLevelId());
        if (dynamic_cast<DD_DragMediaLinkLevelDescriptor*>(descriptor))
            return AS_MediaLinkLevelObj::BuildLevel(name, scene.GetNextLevelId());
        if (dynamic_cast<DD_DragSoundLevelDescriptor*>(descriptor))
            return AS_SoundLevel::BuildLevel(name, scene.GetNextLevelId());
        if (dynamic_cast<DD_DragCameraLevelDescriptor*>(descriptor))
            return AS_CameraLevelObj::BuildLevel(name, scene.GetNextLevelId());
        if (dynamic_cast<DD_DragPegLevelDescriptor*>(descriptor))
            return AS_PegLevelObj::BuildLevel(name, scene.GetNextLevelId());
        // The level is made without its effect, so until one is dropped into it CanClone turns it
        // down as a source.
        if (dynamic_cast<DD_DragEffectLevelDescriptor*>(descriptor))
            return AS_EffectLevel::BuildLevel(name, scene.GetNextLevelId(), nullptr);
        if (dynamic_cast<DD_DragParamGroupLevelDescriptor*>(descriptor))
            return AS_ParamGroupLevel::BuildLevel(name, scene.GetNextLevelId());
    } catch (const DB_Exception&) {
    }
    return nullptr;
}

void DD_CellItrDragUtil::ExtractProperty(DD_DragLevel* level, UT_String& name, AS_CommonLevelId& sourceCommonId)
{
    // Both outputs are reset first, so values from an earlier level cannot survive when this one
    // has no properties in a data store.
    name.clear();
    sourceCommonId = AS_CommonLevelId();
    if (auto* properties = level ? dynamic_cast<DD_DragDataStore*>(level->GetProperties()) : nullptr)
        ReadPropertiesHead(*properties, name, sourceCommonId);
}

// Translates just DB_Exception into false; other exceptions pass through. What was written before
// the failure is not rolled back here, and first, last and banks keep what they had gathered by
// then.
bool DD_CellItrDragUtil::DropSequences(DD_DragLevelList* levels, DD_DragLevelDescriptorList* descriptors,
                                       const DD_DropMode& mode, CDopeSheetObj& scene, AS_SPCompositionOrder& order,
                                       int frame, std::vector<LevelInfo>& infos, bool applyProperties, bool passOn,
                                       CSelection& first, CSelection& last, DD_SharedCellsBankList& banks,
                                       const AS_COVisIdxCol* columns)
{
    try {
        DropSequencesOrThrow(levels, descriptors, mode, scene, order, frame, infos, applyProperties, passOn, first,
                             last, banks, columns);
    } catch (const DB_Exception&) {
        return false;
    }
    return true;
}

void DD_CellItrDragUtil::DropSequencesOrThrow(DD_DragLevelList* levels, DD_DragLevelDescriptorList* descriptors,
                                              const DD_DropMode& mode, CDopeSheetObj& scene,
                                              AS_SPCompositionOrder& order, int frame, std::vector<LevelInfo>& infos,
                                              bool applyProperties, bool passOn, CSelection& first, CSelection& last,
                                              DD_SharedCellsBankList& banks, const AS_COVisIdxCol* columns)
{
    if (!levels || !descriptors)
        return;
    long firstColumn = 0;
    long top = 0;
    long lastColumn = 0;
    long end = 0;
    // Of the rectangle just top is used: the drag's first frame, from which the offsets of the
    // runs are measured.
    descriptors->GetDragRectangle(firstColumn, top, lastColumn, end);
    // One register and one name scope serve the whole drop: they are made before the loop and last
    // until it ends, by return or by exception.
    DB_RegisterObjList objects;
    const AS_DropNameScope names;
    // After a BuildLevel that stopped early, infos is shorter than the drag, and the levels
    // without an entry are left out.
    const std::size_t count =
        std::min({infos.size(), std::size_t(levels->CountLevel()), std::size_t(descriptors->CountObjectDescriptor())});
    for (std::size_t i = 0; i < count; ++i) {
        AS_DopeSheetLevelObj* level =
            infos[i].m_levelId == kNoLevelId ? nullptr : scene.GetLevelPtr(infos[i].m_levelId);
        const auto* descriptor = dynamic_cast<const DD_DragLevelDescriptor*>(descriptors->GetObjectDescriptor(i));
        DD_DragLevel* dragged = levels->GetLevel(unsigned(i));
        if (!level || !descriptor)
            continue;
        if (auto* properties = dragged ? dynamic_cast<DD_DragDataStore*>(dragged->GetProperties()) : nullptr) {
            UT_String name;
            AS_CommonLevelId source;
            // Called for its effect on the store: DropProperties must start reading behind the
            // head. The name and source read here are discarded, as infos already holds the
            // source.
            ReadPropertiesHead(*properties, name, source);
            // Called whether or not applyProperties is set; the flag is handed on to the level.
            // This happens before the level's runs are dropped.
            level->DropProperties(properties, applyProperties);
        }
        // A copy for each level, so that a 2 settled for one level is still a 2 when the next is
        // decided.
        DD_DropMode levelMode = mode;
        if (levelMode.m_drawingMode == 2)
            levelMode.m_drawingMode = DecideDrawingMode(*levels, scene, *level, infos[i].m_sourceCommonLevelId);
        if (!dragged)
            continue;
        // A column list shorter than infos is allowed: levels beyond its end are selected by their
        // place in the composition order.
        const AS_COVisIdx* column = columns && i < columns->size() ? &(*columns)[i] : nullptr;
        DropLevelSequences(*descriptor, *dragged, banks, *level, frame, levelMode, false, first, last, order, int(top),
                           objects, passOn, column);
    }
}

void DD_CellItrDragUtil::DropLevelSequences(const DD_DragLevelDescriptor& descriptor, const DD_DragLevel& dragged,
                                            DD_SharedCellsBankList& banks, AS_DopeSheetLevelObj& level, int frame,
                                            const DD_DropMode& mode, bool, CSelection& first, CSelection& last,
                                            AS_SPCompositionOrder& order, int top, DB_RegisterObjList& objects,
                                            bool passOn, const AS_COVisIdx* column)
{
    const AS_COVisIdx position =
        column ? *column : AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, order.GetIdxFromLevelId(level.GetLevelId()));
    for (unsigned j = 0; j < descriptor.CountSequences(); ++j) {
        long start = 0;
        long length = 0;
        descriptor.GetSequence(j, start, length);
        // Moves the run from drag frames to scene frames: with the drop at frame 10, top 5 and a
        // run starting at 7, it lands at 12. The gaps between runs are kept.
        const long at = long(frame) + start - top;
        if (CPersistentObjBase* sequence = j < dragged.CountSequences() ? dragged.GetSequence(j) : nullptr)
            level.DropSequence(at, length, *sequence, mode, banks, objects, passOn);
        // Also done when the run has no sequence to drop, so the selected rectangle follows the
        // runs the descriptor lists.
        SelectSequence(position, at, length, first, last);
    }
}

void DD_CellItrDragUtil::SelectSequence(AS_COVisIdx position, long start, long length, CSelection& first,
                                        CSelection& last)
{
    const int from = int(start);
    // The last frame is inclusive: start 12 and length 3 cover 12 to 14.
    const int to = int(start + length - 1);
    // Frame -1 marks a rectangle that is still empty. After this the comparisons below find
    // nothing to widen for the same run.
    if (first.GetFrame() == -1) {
        first = CSelection(from, position);
        last = CSelection(to, position);
    }
    // Each corner takes the extreme column and frame separately. Frames 12 to 14 in column 2
    // joined with 8 to 9 in column 4 give 8 to 14 over columns 2 to 4. Just the indices are
    // compared, so the positions of one drop should share a group.
    if (first.GetLevel().GetIndex() > position.GetIndex())
        first.SetLevel(position);
    if (first.GetFrame() > from)
        first.SetFrame(from);
    if (last.GetLevel().GetIndex() < position.GetIndex())
        last.SetLevel(position);
    if (last.GetFrame() < to)
        last.SetFrame(to);
}

UT_ComplexCommand* DD_CellItrDragUtil::ExtendExposure(const DD_DropMode& mode, const std::vector<LevelInfo>& infos,
                                                      int frame, CDopeSheetObj& scene, AS_SPCompositionOrder& order,
                                                      CAnimationSetObj* animationSet)
{
    // At frame 0 there is no earlier frame to extend up to, so the drop needs nothing here.
    if (!mode.m_drawingTiming || !mode.m_autoExtendExposure || mode.m_writeMode == DD_DropMode::eNoCell || frame <= 0)
        return nullptr;
    auto undo = std::make_unique<UT_ComplexCommand>();
    const int before = frame - 1;
    for (const LevelInfo& info : infos) {
        // The cast skips levels that hold no drawings as well as entries whose level is not in the
        // scene.
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene.GetLevelPtr(info.m_levelId));
        if (!level)
            continue;
        const AS_COVisIdx column(AS_COVisIdx::kAllLevelsGroup, order.GetIdxFromLevelId(level->GetLevelId()));
        const int lastFrame = level->LastFrame();
        AS_CellIterator cells(&scene, &order);
        // A level without cells has no exposure to lengthen.
        if (lastFrame >= 0 && lastFrame < before) {
            // The selection is the level's last cell alone. With last frame 4 and a drop at 10,
            // before is 9 and five frames are added, so the exposure reaches 9 and meets the drop.
            cells.SetSelection(lastFrame, column, lastFrame, column);
            cells.SetCurrentPos(lastFrame, column);
            undo->AddCommand(DC_AddRemoveExposure(animationSet, false, before - lastFrame, cells, scene.GetId()));
        } else if (lastFrame > before && mode.m_keyframeMode && mode.m_writeMode == DD_DropMode::eOverwrite) {
            // With a drop at 10 and last frame 14 the selection runs from 9 to 14, starting one
            // frame ahead of the drop. A level that ends exactly at 9 takes neither branch.
            cells.SetSelection(before, column, lastFrame, column);
            cells.SetCurrentPos(before, column);
            undo->AddCommand(new DC_AddCellsCommand(animationSet, true, cells, mode, DD_DragMode(), scene.GetId()));
        }
    }
    // An empty command is freed here and reported as null, so the caller need not keep an undo
    // step that does nothing.
    if (undo->IsEmpty())
        return nullptr;
    return undo.release();
}

void DD_CellItrDragUtil::BuildDrawingSelection(const DD_SharedCellsBankList& banks, const AS_DopeSheetId& scene,
                                               DC_DrawingSelection& drawings)
{
    std::vector<const DD_SharedCellsBank*> byName(banks.GetBanks().begin(), banks.GetBanks().end());
    // Sorts pointers and leaves the bank list as it is. The stable sort keeps banks of equal name
    // in their list order, so the result is the same on each run.
    std::stable_sort(byName.begin(), byName.end(), [](const DD_SharedCellsBank* a, const DD_SharedCellsBank* b) {
        return a->GetName() < b->GetName();
    });
    for (const DD_SharedCellsBank* bank : byName) {
        for (const auto& [label, cell] : bank->GetCells()) {
            // An id of -1 means the cell has no drawing, so there is nothing to delete or restore.
            if (cell.m_drawingId == -1)
                continue;
            const AS_DrawingKey key{scene, AS_CommonLevelId(bank->GetCommonLevelId()), cell.m_drawingId};
            // The presence of old content tells the two cases apart: without it the drawing is
            // listed by key alone, with it the key comes with the bytes to put back.
            if (!cell.m_oldContent) {
                drawings.AddDrawing(key);
                continue;
            }
            // The bank shares its store with whoever else reads it; the selection takes a copy of its own.
            const std::uint32_t length = cell.m_oldContent->GetStoreSize();
            // The copied buffer is held by a unique pointer until release hands it to the new data
            // store, which is passed on to the selection with its length.
            std::unique_ptr<unsigned char[]> bytes = cell.m_oldContent->CloneStoreBuffer();
            drawings.AddDrawing(key, new DD_DragDataStore(bytes.release(), length));
        }
    }
}
