/*
 * Creates, clones, duplicates, removes and restores levels of a scene, each as a command whose
 * Execute returns the command that undoes it. New levels are undone by a removal, and a removal is
 * undone by an add command that holds the levels and the composition order in a memory snapshot.
 * That snapshot is taken in the add command's constructor, so it has to be built while the levels
 * are still in the scene. The add hands back a removal in turn, so undo and redo alternate between
 * the two.
 */
#include "document/commands/DC_CreateLevelCommand.h"

#include "document/commands/DC_LevelCommand.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/CPersistentTypeBase.h"
#include "foundation/persist/CTypeInfoRepository.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>

namespace {

using Kind = AS_DopeSheetUpdateData;

// How a removed level is kept: whole, or without the shared data a surviving clone brother still holds.
enum class LevelState : unsigned short
{
    // The value is written to the snapshot ahead of each level and tells Execute which of two
    // layouts follows, so storing and loading must change together.
    kWhole = 1,
    kSharesBrother = 2,
};

// The default builder behind DC_LevelBuilderHook. The duration matters to pegs and cameras alone,
// and a kind without a case gives null, which callers treat as a failed creation.
AS_DopeSheetLevelObj* BuildLevel(CDopeSheetObj& scene, AS_DopeSheetLevelType kind, const UT_String& name,
                                 DopeSheetLevelId id, int duration)
{
    switch (kind) {
    case kVectorLevelType:
        return AS_VectorGraphicLevelObj::BuildLevel(name, id);
    case kBitmapLevelType:
        return AS_BitmapLevelObj::BuildLevel(name, id);
    case kSoundLevelType:
        return AS_SoundLevel::BuildLevel(name, id);
    case kPegLevelType: {
        AS_PegLevelObj* peg = AS_PegLevelObj::BuildLevel(name, id);
        if (peg)
            peg->SetPegDuration(duration);
        return peg;
    }
    case kCameraLevelType: {
        AS_CameraLevelObj* camera = AS_CameraLevelObj::BuildLevel(name, id);
        if (camera) {
            camera->SetDuration(duration);
            // A new camera takes over the default camera's size; in a scene without one it keeps
            // the resolution it was built with.
            if (const AS_CameraLevelObj* defaultCamera = scene.GetDefaultCamera())
                camera->SetResolution(unsigned(defaultCamera->GetWidth()), unsigned(defaultCamera->GetHeight()));
        }
        return camera;
    }
    case kMediaLinkLevelType:
        return AS_MediaLinkLevelObj::BuildLevel(name, id);
    default:
        return nullptr;
    }
}

// The levels of the list from index on.
std::vector<DopeSheetLevelId> Tail(const std::vector<DopeSheetLevelId>& levels, std::size_t index)
{
    // For levels 4, 7, 9 and index 1 this gives 7, 9. The level at index is itself part of the
    // result, and an index equal to the size gives an empty list.
    return std::vector<DopeSheetLevelId>(levels.begin() + std::ptrdiff_t(index), levels.end());
}

// Selects the level's cell at frame 0 in the application's iterator when it shows in the group.
void SelectFirstCell(CDopeSheetObj& scene, DopeSheetLevelId level, AS_COVisIdx::eVisGroup group)
{
    // When the application is looking at another scene, its selection there is left alone.
    if (AS_GlobalCellIteratorObservable.GetDopeSheet() != &scene)
        return;
    const AS_COVisIdx cell = scene.GetSPCompositionOrder()->GetVisIdxFromLevelId(group, level);
    // A negative index means that the level does not show in this group, so there is no cell to
    // select.
    if (cell.GetIndex() < 0)
        return;
    AS_GlobalCellIteratorObservable.SetSelection(0, cell, 0, cell);
    AS_GlobalCellIteratorObservable.SetCurrentPos(0, cell);
}

} // namespace

// The static is built on the first call, so the hook is ready even for code that runs during
// static initialisation. AddNewLevel asks it for the builder at each level.
UT_Hook<DC_LevelBuilder>& DC_LevelBuilderHook()
{
    static UT_Hook<DC_LevelBuilder> hook{DC_LevelBuilder(BuildLevel)};
    return hook;
}

namespace {

// Takes the levels appended to the lists from index first out of the scene again and off the lists.
void TakeBackLevels(CDopeSheetObj& scene, std::size_t first, std::vector<DopeSheetLevelId>& levelIds,
                    std::vector<AS_CommonLevelId>& commonIds)
{
    // Entries before first belong to the caller and stay. With 2 ids on entry and 3 added, first
    // is 2, the levels at 2, 3 and 4 go, and the list is back to 2 ids.
    for (std::size_t made = first; made < levelIds.size(); ++made) {
        // An id is listed before its level is added, so after an exception the last one may name a
        // level that the scene does not hold.
        if (scene.GetLevelPtr(levelIds[made]))
            scene.DeleteLevel(levelIds[made], false);
    }
    levelIds.resize(first);
    // Both lists are cut to one length, so they must come into DC_CreateLevel equally long.
    commonIds.resize(first);
}

// Builds, names and adds one level; null when it cannot be built.
AS_DopeSheetLevelObj* AddNewLevel(CDopeSheetObj& scene, const UT_String& name, const AS_DopeSheetLevelType& kind,
                                  int duration, std::vector<DopeSheetLevelId>& levelIds,
                                  std::vector<AS_CommonLevelId>& commonIds)
{
    // An empty result means that no usable name was found; the user is told, and the null makes
    // DC_CreateLevel take back the levels made so far.
    const UT_String unique = scene.UniqLevelName(name);
    if (unique.empty()) {
        UT_MessageBox(UT_MessageHandler::kError, UT_String(),
                      UT_LoadString(UT_String("IDS_DC_CANT_CREATE_LEVEL_WITH_NAME"), "DC_Strings"));
        return nullptr;
    }
    AS_DopeSheetLevelObj* level = DC_LevelBuilderHook().Get()(scene, kind, unique, scene.GetNextLevelId(), duration);
    if (!level)
        return nullptr;
    // The ids are noted before AddLevel, so that the level can still be found and taken back if
    // adding it throws.
    levelIds.push_back(level->GetLevelId());
    commonIds.push_back(level->GetCommonLevelId());
    scene.AddLevel(level);
    // A new peg starts with its scene visibility off. This has to follow AddLevel, because the
    // order is searched for the level's id.
    if (kind == kPegLevelType) {
        if (AS_SPCompositionOrder* order = scene.GetSPCompositionOrder())
            order->SetSceneVisible(order->GetIdxFromLevelId(level->GetLevelId()), false);
    }
    return level;
}

} // namespace

AS_DopeSheetLevelObj* DC_CreateLevel(CDopeSheetObj* scene, unsigned count, const UT_String& name,
                                     const AS_DopeSheetLevelType& kind, int duration,
                                     std::vector<DopeSheetLevelId>& levelIds, std::vector<AS_CommonLevelId>& commonIds)
{
    if (!scene)
        return nullptr;
    // With the room reserved here, listing a new level needs no reallocation, and running out of
    // memory for the lists shows before any level is built.
    levelIds.reserve(levelIds.size() + count);
    commonIds.reserve(commonIds.size() + count);
    const std::size_t firstNew = levelIds.size();
    AS_DopeSheetLevelObj* first = nullptr;
    // Nothing half-made stays behind: on a failure the levels of this call go again.
    try {
        for (unsigned i = 0; i < count; ++i) {
            AS_DopeSheetLevelObj* level = AddNewLevel(*scene, name, kind, duration, levelIds, commonIds);
            // It is all or nothing: if the third of three levels fails, the first two are removed
            // as well. A count of 0 also returns null, with nothing created.
            if (!level) {
                TakeBackLevels(*scene, firstNew, levelIds, commonIds);
                return nullptr;
            }
            if (!first)
                first = level;
        }
    } catch (...) {
        TakeBackLevels(*scene, firstNew, levelIds, commonIds);
        throw;
    }
    return first;
}

bool DC_CloneLevel(CDopeSheetObj* scene, const DopeSheetLevelId& source, DopeSheetLevelId& clone, bool withCells)
{
    // The output is written in either case, so after a failure it holds kNoLevelId and not an old
    // value.
    clone = scene ? scene->CloneLevel(source, kNoLevelId, withCells) : kNoLevelId;
    return clone != kNoLevelId;
}

// Adds each common id once, in order of first appearance, and counts those already in the list. If
// levels 3 and 5 share common id 8, a single 8 is added; ids without a level in the scene are
// skipped.
void DC_BuildCommonLevelIds(CDopeSheetObj& scene, std::vector<DopeSheetLevelId> levels,
                            std::vector<AS_CommonLevelId>& commonIds)
{
    for (const DopeSheetLevelId id : levels) {
        const AS_DopeSheetLevelObj* level = scene.GetLevelPtr(id);
        if (level && std::find(commonIds.begin(), commonIds.end(), level->GetCommonLevelId()) == commonIds.end())
            commonIds.push_back(level->GetCommonLevelId());
    }
}

// --- DC_CreateLevelCommand ---------------------------------------------------------------------------------------

DC_CreateLevelCommand::DC_CreateLevelCommand(CAnimationSetObj* animationSet, bool notify, unsigned count,
                                             const UT_String& name, const AS_DopeSheetLevelType& kind,
                                             const AS_COVisIdx& position, int duration, const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_count(count), m_name(name), m_kind(kind), m_position(position),
      m_duration(duration)
{
}

UT_Command* DC_CreateLevelCommand::Execute()
{
    return Create(false);
}

UT_Command* DC_CreateLevelCommand::GetReverseCommand(const std::vector<DopeSheetLevelId>& levels)
{
    return new DC_RemoveLevelCommand(GetAnimationSet(), IsNotify(), GetSceneId(), levels);
}

// The shared body of both creation commands: makes the levels, places them by the level at
// m_position and, if asked, puts that level under the new one.
UT_Command* DC_CreateLevelCommand::Create(bool reparent)
{
    CDopeSheetObj* scene = GetScene();
    AS_SPCompositionOrder* order = scene ? scene->GetSPCompositionOrder() : nullptr;
    if (!order || m_count == 0)
        return UT_Command::Refused();
    // The position is turned into a level id before anything is created, since new levels can
    // shift the visible indexes while the id stays valid.
    const DopeSheetLevelId reference = order->GetVisibleLevelId(m_position);
    std::vector<DopeSheetLevelId> levels;
    std::vector<AS_CommonLevelId> commonIds;
    if (!DC_CreateLevel(scene, m_count, m_name, m_kind, m_duration, levels, commonIds))
        return UT_Command::Refused();
    // Built as soon as the levels exist and held by a smart pointer, so that an exception in the
    // steps below does not leak it.
    std::unique_ptr<UT_Command> inverse(GetReverseCommand(levels));

    const int referenceIdx = reference == kNoLevelId ? -1 : order->GetIdxFromLevelId(reference);
    const int parent = referenceIdx < 0 ? -1 : order->GetParentIdx(referenceIdx);
    for (const DopeSheetLevelId id : levels) {
        // The parent value only tells whether the reference has a parent. The indexes are looked
        // up again for each level, because the previous round may have moved them.
        if (parent >= 0)
            order->ChangeParent(order->GetIdxFromLevelId(id), order->GetParentIdxOfLevel(reference));
        const AS_COVisIdx at = order->GetVisIdxFromLevelId(m_position.GetGroup(), id);
        const AS_COVisIdx target = order->GetVisIdxFromLevelId(m_position.GetGroup(), reference);
        // Reordering needs both levels to show in the group; otherwise the new level stays where
        // it is.
        if (at.GetIndex() >= 0 && target.GetIndex() >= 0)
            order->ReorderVisibleLevel(at, target.GetIndex(), true);
    }
    // This has meaning for a single new level with a reference to take in. The indexes are read
    // after the loop, which may have changed them.
    if (reparent && levels.size() == 1 && reference != kNoLevelId) {
        const AS_COVisIdx child = order->GetVisIdxFromLevelId(m_position.GetGroup(), reference);
        const AS_COVisIdx newParent = order->GetVisIdxFromLevelId(m_position.GetGroup(), levels.front());
        order->ChangeVisibleParent(child, newParent);
    }
    // The selection moves before the notice goes out, so listeners already find the new level
    // selected. Without notify neither happens.
    if (IsNotify()) {
        SelectFirstCell(*scene, levels.front(), m_position.GetGroup());
        GetNotifProxy()->NotifyLevelList(nullptr, Kind::kLevelsCreated, *scene, levels, commonIds);
    }
    return inverse.release();
}

DC_CreateLevelReparentCommand::DC_CreateLevelReparentCommand(CAnimationSetObj* animationSet, bool notify,
                                                             const UT_String& name, const AS_DopeSheetLevelType& kind,
                                                             const AS_COVisIdx& position, int duration,
                                                             const AS_CellIterator& iterator,
                                                             const AS_DopeSheetId& scene)
    : DC_CreateLevelCommand(animationSet, notify, 1, name, kind, position, duration, scene), m_iterator(iterator)
{
}

UT_Command* DC_CreateLevelReparentCommand::Execute()
{
    return Create(true);
}

// Create calls this before it reparents. The iterator is pointed at the command's scene first,
// because the switch command is built from it. Both undo steps travel as one command.
UT_Command* DC_CreateLevelReparentCommand::GetReverseCommand(const std::vector<DopeSheetLevelId>& levels)
{
    InitCellIterator(m_iterator);
    auto both = std::make_unique<UT_ComplexCommand>();
    both->AddCommand(DC_CreateLevelCommand::GetReverseCommand(levels));
    both->AddCommand(new DC_ReSwitchLevelCommand(GetAnimationSet(), IsNotify(), m_iterator, GetSceneId()));
    return both.release();
}

// --- DC_CloneLevelCommand ----------------------------------------------------------------------------------------

DC_CloneLevelCommand::DC_CloneLevelCommand(CAnimationSetObj* animationSet, bool notify, const AS_CellIterator& iterator,
                                           const AS_DopeSheetId& scene, const DopeSheetLevelId& source)
    : DC_Command(animationSet, notify, scene), m_iterator(iterator), m_source(source)
{
}

// The result of DC_CloneLevel can be ignored, since a failure already shows as kNoLevelId in the
// id. The duplicate command replaces this step and NewCommonIds, and shares Execute.
DopeSheetLevelId DC_CloneLevelCommand::MakeLevel(CDopeSheetObj& scene)
{
    DopeSheetLevelId clone = kNoLevelId;
    DC_CloneLevel(&scene, m_source, clone, true);
    return clone;
}

// A clone uses its source's common data, so there is no new common id to announce.
std::vector<AS_CommonLevelId> DC_CloneLevelCommand::NewCommonIds(CDopeSheetObj&, DopeSheetLevelId) const
{
    return {};
}

UT_Command* DC_CloneLevelCommand::Execute()
{
    CDopeSheetObj* scene = GetScene();
    const DopeSheetLevelId made = scene ? MakeLevel(*scene) : kNoLevelId;
    if (made == kNoLevelId)
        return UT_Command::Refused();
    if (IsNotify())
        GetNotifProxy()->NotifyLevelList(nullptr, Kind::kLevelsAdded, *scene, {made}, NewCommonIds(*scene, made));
    return new DC_RemoveLevelCommand(GetAnimationSet(), IsNotify(), GetSceneId(), {made});
}

void DC_CloneLevelCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

DopeSheetLevelId DC_DuplicateLevelCommand::MakeLevel(CDopeSheetObj& scene)
{
    return scene.DuplicateLevel(m_source, kNoLevelId, true);
}

std::vector<AS_CommonLevelId> DC_DuplicateLevelCommand::NewCommonIds(CDopeSheetObj& scene, DopeSheetLevelId level) const
{
    // Execute calls this only after MakeLevel has returned a real id, so the lookup is used
    // without a null test.
    return {scene.GetLevelPtr(level)->GetCommonLevelId()};
}

// --- DC_RemoveLevelCommand ---------------------------------------------------------------------------------------

DC_RemoveLevelCommand::DC_RemoveLevelCommand(CAnimationSetObj* animationSet, bool notify, const AS_DopeSheetId& scene,
                                             const std::vector<DopeSheetLevelId>& levels)
    : DC_Command(animationSet, notify, scene), m_levels(levels)
{
}

// Building the add command stores the levels at once, so this must be called before any of them is
// deleted.
UT_Command* DC_RemoveLevelCommand::GetReverseCommand()
{
    return new DC_AddLevelCommand(GetAnimationSet(), IsNotify(), GetSceneId(), m_levels);
}

UT_Command* DC_RemoveLevelCommand::Execute()
{
    CDopeSheetObj* scene = GetScene();
    // One missing level refuses the whole removal, as the snapshot could not be taken. all_of is
    // true for an empty list, hence the separate test for that below.
    const bool allThere = scene && std::all_of(m_levels.begin(), m_levels.end(), [scene](DopeSheetLevelId id) {
                              return scene->GetLevelPtr(id) != nullptr;
                          });
    if (!allThere || m_levels.empty())
        return UT_Command::Refused();
    std::unique_ptr<UT_Command> inverse(GetReverseCommand());
    std::vector<AS_CommonLevelId> goneData;
    // Collects the common ids of levels for which no clone brother is found, that is, data that
    // goes away with them. The list passed along starts at the level itself and gets one shorter
    // each round.
    for (std::size_t i = 0; i < m_levels.size(); ++i) {
        if (!scene->FindCloneBrotherLevel(m_levels[i], Tail(m_levels, i)))
            goneData.push_back(scene->GetLevelPtr(m_levels[i])->GetCommonLevelId());
    }
    // Sent while the levels still exist, so that listeners can look them up; the second notice
    // follows once they are gone and names no level.
    if (IsNotify())
        GetNotifProxy()->NotifyLevelList(nullptr, Kind::kLevelsAboutToBeRemoved, *scene, m_levels, goneData);
    for (const DopeSheetLevelId id : m_levels)
        scene->DeleteLevel(id, true);
    if (IsNotify())
        GetNotifProxy()->NotifyLevel(nullptr, Kind::kLevelsRemoved, *scene, nullptr);
    return inverse.release();
}

// --- DC_AddLevelCommand ------------------------------------------------------------------------------------------

DC_AddLevelCommand::DC_AddLevelCommand(CAnimationSetObj* animationSet, bool notify, const AS_DopeSheetId& scene,
                                       const std::vector<DopeSheetLevelId>& levels)
    : DC_Command(animationSet, notify, scene), m_levels(levels), m_snapshot(std::make_unique<DB_MemFile>())
{
    // If a level is missing the snapshot stays empty, and Execute recognises that by its length of
    // 0 and refuses.
    CDopeSheetObj* dopeSheet = GetScene();
    const bool allThere = dopeSheet && std::all_of(levels.begin(), levels.end(), [dopeSheet](DopeSheetLevelId id) {
                              return dopeSheet->GetLevelPtr(id) != nullptr;
                          });
    if (!allThere)
        return;
    {
        CPersistentStore store(*m_snapshot, true);
        // The palettes are set while levels are written and cleared before the composition order.
        // Execute reads in the same sequence: levels with palettes, then the order without.
        store.SetPalettes(dopeSheet->GetPalList());
        for (std::size_t i = 0; i < m_levels.size(); ++i) {
            auto* level = dopeSheet->GetLevelPtr(m_levels[i]);
            auto* clonable = dynamic_cast<AS_ClonableLevel*>(level);
            const AS_DopeSheetLevelObj* brother = dopeSheet->FindCloneBrotherLevel(m_levels[i], Tail(m_levels, i));
            if (clonable && brother) {
                // This layout is the tag, the type, the level's own data and the brother's id. The
                // type has to come before the data, since Execute must create the object before it
                // can load it.
                store << static_cast<unsigned short>(LevelState::kSharesBrother);
                CTypeInfoRepository::MarkInstance(store, clonable);
                clonable->StoreWithoutCommon(store);
                store << brother->GetLevelId();
            } else {
                store << static_cast<unsigned short>(LevelState::kWhole);
                store.StoreObject(level);
            }
        }
        store.SetPalettes(nullptr);
        dopeSheet->GetSPCompositionOrder()->Store(store);
    }
    m_snapshot->Reset();
}

DC_AddLevelCommand::~DC_AddLevelCommand() = default;

UT_Command* DC_AddLevelCommand::GetReverseCommand()
{
    return new DC_RemoveLevelCommand(GetAnimationSet(), IsNotify(), GetSceneId(), m_levels);
}

unsigned DC_AddLevelCommand::GetSize() const
{
    // Counts the stored bytes as well as the object, so a command holding large levels reports its
    // real weight.
    return m_snapshot->GetLength() + unsigned(sizeof(*this));
}

UT_Command* DC_AddLevelCommand::Execute()
{
    CDopeSheetObj* scene = GetScene();
    if (!scene || m_snapshot->GetLength() == 0)
        return UT_Command::Refused();
    // Rewinding here allows the snapshot to be read from its start at each execution.
    m_snapshot->Reset();
    CPersistentStore store(*m_snapshot, true);
    store.SetPalettes(scene->GetPalList());
    // Every level is read before the scene takes any, so that a snapshot that cannot be read changes nothing.
    std::vector<std::unique_ptr<AS_DopeSheetLevelObj>> whole;
    // Each level waits here with its brother's id, because the brother itself may not be in the
    // scene until the levels below are added.
    std::vector<std::pair<std::unique_ptr<AS_ClonableLevel>, DopeSheetLevelId>> sharing;
    for (std::size_t i = 0; i < m_levels.size(); ++i) {
        unsigned short state = 0;
        store >> state;
        if (state == static_cast<unsigned short>(LevelState::kWhole)) {
            std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
            auto* level = dynamic_cast<AS_DopeSheetLevelObj*>(object.get());
            // The check comes while object still owns what was read, so throwing frees it.
            // Ownership passes on only after the cast has succeeded.
            if (!level)
                throw DB_Exception(store.UnexpectedDataMessage());
            object.release();
            whole.emplace_back(level);
            continue;
        }
        CPersistentTypeBase* type = CTypeInfoRepository::GetPersistentType(store);
        std::unique_ptr<CPersistentObjBase> object(type ? type->CreateObject() : nullptr);
        auto* level = dynamic_cast<AS_ClonableLevel*>(object.get());
        // An unknown tag, an unknown type and a type that cannot be cloned all end in the same
        // exception, before the scene has changed.
        if (state != static_cast<unsigned short>(LevelState::kSharesBrother) || !level)
            throw DB_Exception(store.UnexpectedDataMessage());
        object.release();
        std::unique_ptr<AS_ClonableLevel> owned(level);
        owned->LoadWithoutCommon(store);
        DopeSheetLevelId brother = kNoLevelId;
        store >> brother;
        sharing.emplace_back(std::move(owned), brother);
    }
    store.SetPalettes(nullptr);
    std::vector<AS_CommonLevelId> commonIds;
    // Only whole levels bring common data back, so theirs are the ids announced. The id is read
    // before release empties the pointer.
    for (auto& level : whole) {
        commonIds.push_back(level->GetCommonLevelId());
        scene->AddLevel(level.release());
    }
    // Whole levels are already in, and the rest go in from last to first, so a brother that stands
    // later in the list is there when it is needed. If 5 was stored with brother 6, 6 with brother
    // 7, and 7 whole, they enter as 7, 6, 5.
    for (auto entry = sharing.rbegin(); entry != sharing.rend(); ++entry) {
        if (auto* brother = dynamic_cast<AS_ClonableLevel*>(scene->GetLevelPtr(entry->second)))
            entry->first->SetCloneBrother(brother);
        scene->AddLevel(entry->first.release());
    }
    // The order is last in the snapshot and is read once the levels it arranges are in the scene.
    scene->GetSPCompositionOrder()->Update(store);
    if (IsNotify()) {
        // Needs at least one level; DC_RemoveLevelCommand, which builds this command, refuses an
        // empty list.
        SelectFirstCell(*scene, m_levels.front(), AS_COVisIdx::kExposureGroup);
        GetNotifProxy()->NotifyLevelList(nullptr, Kind::kLevelsAdded, *scene, m_levels, commonIds);
    }
    // The removal holds just the ids. It takes a fresh snapshot when it runs, so later changes to
    // the levels are kept too.
    return GetReverseCommand();
}
