/*
 * Keeps a scene's levels in an owning list, with a map from level id to bare level pointer beside
 * it for lookup, so a change to one has to be carried to the other. Levels enter through AddLevel,
 * which also ties them to the palettes, the composition order and the media manager. Deletion only
 * marks an entry and drops it from the order; the object dies later, when a file store purges it
 * or another level takes its id. The current camera is a bare pointer to a listed level or the
 * separately owned default camera, so code that destroys levels redirects it first.
 */
#include "document/scene/CDopeSheetObj.h"

#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CommonDrawingLevel.h"
#include "document/scene/AS_DSCompositionOrder.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/ids/UT_MakeUnique.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <cstdint>

namespace {

// Default cameras and pegs span this many frames when built.
constexpr std::int32_t kDefaultCameraDuration = 10;
constexpr std::int32_t kDefaultPegDuration = 20;
// A typed object takes at least its type id.
constexpr std::uint64_t kMinSceneObjectSize = 2;

// Reads one object and hands it on only if it is a T. The first pointer owns the object until the
// cast has succeeded, so an object of another type is freed when the exception leaves.
template <class T> std::unique_ptr<T> LoadTyped(CPersistentStore& store)
{
    std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
    T* typed = dynamic_cast<T*>(object.get());
    if (!typed)
        throw DB_Exception(store.UnexpectedDataMessage());
    // Ownership moves from the base pointer to the typed one; without the release both would
    // delete the same object.
    object.release();
    return std::unique_ptr<T>(typed);
}

// Reads an element count and rejects one that cannot be right before the caller loops over it. A
// count of 1000 is checked against 2000 remaining bytes. The product is formed in 64 bits, so the
// largest 32-bit count cannot overflow it.
std::int32_t LoadCount(CPersistentStore& store)
{
    std::int32_t count = 0;
    store >> count;
    if (count < 0)
        throw DB_Exception(store.UnexpectedDataMessage());
    store.CheckBytesLeft(std::uint64_t(count) * kMinSceneObjectSize);
    return count;
}

} // namespace

CDopeSheetObj::LevelListElem::LevelListElem(std::unique_ptr<AS_DopeSheetLevelObj> level) : m_level(std::move(level)) {}

// Defined here and not in the header, where the level class is only declared: destroying or
// replacing the owned level needs its full type.
CDopeSheetObj::LevelListElem::LevelListElem(LevelListElem&&) noexcept = default;
CDopeSheetObj::LevelListElem& CDopeSheetObj::LevelListElem::operator=(LevelListElem&&) noexcept = default;
CDopeSheetObj::LevelListElem::~LevelListElem() = default;

CDopeSheetObj::CDopeSheetObj() = default;

// Levels first, so that none outlives the order and cameras they may point at.
CDopeSheetObj::~CDopeSheetObj()
{
    // The map holds bare pointers into the list, so it is emptied before the levels are destroyed.
    m_levelMap.clear();
    m_levelList.clear();
}

void CDopeSheetObj::Initialize(AS_DopeSheetId id, const UT_String& name, CM_PaletteList* palettes)
{
    m_id = id;
    m_name = name;
    m_palettes = palettes;
    // AddLevel and Load give pegs the bare address of the order, so a scene is initialized before
    // it gets levels; a peg added earlier would keep the address of the replaced order.
    m_compositionOrder = std::make_unique<AS_SPCompositionOrder>(this);
}

// Reads everything into locals first and touches the members only after the last read. A
// DB_Exception from damaged data therefore leaves the scene as it was.
void CDopeSheetObj::Load(CPersistentStore& store)
{
    int const version = store.GetFileVersion();
    CM_PaletteList* const palettes = store.GetPalettes();

    std::vector<LevelListElem> levels;
    std::int32_t const levelCount = LoadCount(store);
    for (std::int32_t i = 0; i < levelCount; ++i)
        levels.emplace_back(LoadTyped<AS_DopeSheetLevelObj>(store));

    AS_DopeSheetId id;
    UT_String name;
    store >> id >> name;
    // Scenes before version 38 carry no background and get opaque white. Blue comes before green
    // in the stored data; Store writes the same order, and the two must stay in step.
    VS_RGBA background{255, 255, 255, 255};
    if (version >= 38)
        store >> background.r >> background.b >> background.g >> background.a;
    bool visible = true;
    if (version >= 29)
        store >> visible;

    std::unique_ptr<AS_SPCompositionOrder> order;
    if (version >= 53) {
        order = LoadTyped<AS_SPCompositionOrder>(store);
    } else {
        // Older scenes keep a dope-sheet order and a scene-planning order; only the second is kept.
        std::int32_t const orderCount = LoadCount(store);
        // The whole old list has to be read even though one entry is kept, because the last level
        // id follows it in the store. The other orders are freed with this vector.
        std::vector<std::unique_ptr<CPersistentObjBase>> orders;
        for (std::int32_t i = 0; i < orderCount; ++i)
            orders.emplace_back(store.LoadDynamic());
        // The size is tested before index 1 is used, and the cast also turns down a null entry.
        // This check is what permits the static cast after the release below.
        if (orders.size() < 2 || !dynamic_cast<AS_SPCompositionOrder*>(orders[1].get()))
            throw DB_Exception(store.UnexpectedDataMessage());
        order.reset(static_cast<AS_SPCompositionOrder*>(orders[1].release()));
    }

    std::int32_t lastLevelId = 0;
    DopeSheetLevelId currentCameraId = kNoLevelId;
    store >> lastLevelId >> currentCameraId;

    // From here on old state is replaced. The map goes first because assigning the list destroys
    // the levels it points at, and the old order is replaced only after those levels are gone.
    m_levelMap.clear();
    m_levelList = std::move(levels);
    m_id = id;
    m_name = name;
    m_backgroundColor = background;
    m_visible = visible;
    m_compositionOrder = std::move(order);
    m_lastLevelId = lastLevelId;
    m_palettes = palettes;
    // The map must be rebuilt before the current camera is looked up in it below.
    RebuildLevelMap();
    for (LevelListElem& entry : m_levelList) {
        if (auto* peg = dynamic_cast<AS_PegLevelObj*>(entry.GetLevel()))
            peg->SetCompositionOrder(m_compositionOrder.get());
        if (auto* drawingLevel = dynamic_cast<AS_DrawingLevelObj*>(entry.GetLevel()))
            drawingLevel->SetPalList(m_palettes);
    }
    m_compositionOrder->SetDopeSheet(this);
    // The id is not found when the default camera was current at storing, since that camera is
    // never in the list. The scene then falls back to its default camera, or to null if none is
    // built yet, in which case AddDefaultCamera fills the gap.
    auto const camera = m_levelMap.find(currentCameraId);
    m_currentCamera = camera == m_levelMap.end() ? nullptr : dynamic_cast<AS_CameraLevelObj*>(camera->second);
    if (!m_currentCamera)
        m_currentCamera = m_defaultCamera.get();
}

void CDopeSheetObj::Store(CPersistentStore& store) const
{
    // Purging belongs to the file store (the deleted levels leave the project with it): the scene changes while it
    // is written, as a const store of the project allows for.
    if (!store.IsStream1File()) {
        // Must run before the count is written, because it shortens the list.
        const_cast<CDopeSheetObj*>(this)->PurgeDeletedLevels();
        CheckLevelFileNames();
    }

    store << static_cast<std::int32_t>(m_levelList.size());
    for (const LevelListElem& entry : m_levelList)
        store.StoreObject(entry.GetLevel());
    store << m_id << m_name;
    store << m_backgroundColor.r << m_backgroundColor.b << m_backgroundColor.g << m_backgroundColor.a;
    store << m_visible;
    if (!m_compositionOrder)
        throw DB_Exception("A scene without composition order cannot be stored");
    store.StoreObject(m_compositionOrder.get());
    store << m_lastLevelId;
    store << (m_currentCamera ? m_currentCamera->GetLevelId() : kNoLevelId);
}

void CDopeSheetObj::CheckLevelFileNames() const
{
    // Levels named alike (a damaged or hand-made file) would write each other's drawing files: refused before any
    // file is written.
    std::map<UT_String, AS_CommonLevelId> owners;
    for (const LevelListElem& entry : m_levelList) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(entry.GetLevel());
        if (entry.IsDeleted() || !level)
            continue;
        // Lower-casing the key makes "Tree" and "tree" collide. When the name is already there,
        // emplace adds nothing and returns the earlier owner, whose shared data id then tells a
        // clone from a stranger.
        auto const [owner, added] = owners.emplace(level->GetLevelName().lower(), level->GetCommonLevelId());
        if (!added && owner->second != level->GetCommonLevelId())
            throw DB_Exception(
                UT_FormatMessage(UT_LoadString("IDS_AS_LEVEL_NAME_TAKEN\0AS_Strings"), m_name, level->GetLevelName()));
    }
}

void CDopeSheetObj::PurgeDeletedLevels()
{
    // Files are dealt with in a pass of their own, since the second pass destroys the levels. A
    // clonable level's files stay as long as it is not the last clone, because the others still
    // use them.
    for (LevelListElem& entry : m_levelList) {
        if (!entry.IsDeleted() || !entry.m_deleteFiles)
            continue;
        auto* clonable = dynamic_cast<AS_ClonableLevel*>(entry.GetLevel());
        if (!clonable || clonable->IsLastClone())
            entry.GetLevel()->DeleteAllFiles();
    }
    // The current camera is redirected inside the test, while the level still exists; afterwards
    // the pointer would dangle. Surviving levels keep their addresses, as only the owning entries
    // move within the list.
    std::erase_if(m_levelList, [this](const LevelListElem& entry) {
        if (!entry.IsDeleted())
            return false;
        if (entry.GetLevel() == m_currentCamera)
            m_currentCamera = m_defaultCamera.get();
        return true;
    });
    RebuildLevelMap();
}

// Derives the map from the list, deleted entries included. If two entries have the same id,
// emplace keeps the first one.
void CDopeSheetObj::RebuildLevelMap()
{
    m_levelMap.clear();
    for (const LevelListElem& entry : m_levelList)
        m_levelMap.emplace(entry.GetLevel()->GetLevelId(), entry.GetLevel());
}

// Finds the level by id in the map, then its entry by address in the list. The returned pointer
// goes into the vector, so it is invalid once an entry is added or erased.
CDopeSheetObj::LevelListElem* CDopeSheetObj::FindEntry(DopeSheetLevelId id)
{
    auto const found = m_levelMap.find(id);
    if (found == m_levelMap.end())
        return nullptr;
    for (LevelListElem& entry : m_levelList) {
        if (entry.GetLevel() == found->second)
            return &entry;
    }
    return nullptr;
}

// The manager is remembered for levels that AddLevel takes in later. Load does not pass it to the
// levels it reads, so after a load this call is what reaches them.
void CDopeSheetObj::SetMediaManager(AS_MediaManager* manager)
{
    m_mediaManager = manager;
    for (LevelListElem& entry : m_levelList) {
        if (auto* mediaLevel = dynamic_cast<AS_MediaLinkLevelObj*>(entry.GetLevel()))
            mediaLevel->SetMediaManager(manager);
    }
}

bool CDopeSheetObj::AddLevel(AS_DopeSheetLevelObj* level)
{
    if (!level)
        return true;
    // Ownership is taken at once, so the level is freed if a later step throws before it reaches
    // the list.
    std::unique_ptr<AS_DopeSheetLevelObj> owned(level);
    if (auto* drawingLevel = dynamic_cast<AS_DrawingLevelObj*>(level)) {
        drawingLevel->SetPalList(m_palettes);
        // Two levels of one name would write the same files. The level replaced under this id is going anyway.
        if (LevelListElem* replaced = FindEntry(level->GetLevelId()))
            replaced->m_deleted = true;
        // Runs while the new level is not yet in the list, so the name search cannot find the
        // level itself.
        GiveOwnFileName(drawingLevel);
    }
    if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level))
        peg->SetCompositionOrder(m_compositionOrder.get());
    if (auto* mediaLevel = dynamic_cast<AS_MediaLinkLevelObj*>(level))
        mediaLevel->SetMediaManager(m_mediaManager);

    DopeSheetLevelId const id = level->GetLevelId();
    // A known id keeps its entry and its position in the list. The current camera is compared
    // before the old level is destroyed by the assignment below, and it becomes null if the
    // replacement is no camera.
    if (LevelListElem* entry = FindEntry(id)) {
        if (entry->GetLevel() == m_currentCamera)
            m_currentCamera = dynamic_cast<AS_CameraLevelObj*>(level);
        entry->m_level = std::move(owned);
        entry->m_deleted = false;
        entry->m_deleteFiles = false;
    } else {
        m_levelList.emplace_back(std::move(owned));
    }
    // Assigns rather than emplaces: for a replaced level the map still holds the address of the
    // destroyed object, which emplace would leave in place.
    m_levelMap[id] = level;
    // A level that takes the place of one still in the order keeps that entry, so the order never names a level twice.
    if (m_compositionOrder && m_compositionOrder->GetIdxFromLevelId(id) < 0) {
        m_compositionOrder->AddLevel(id, true);
        // The visibility call goes by index 0, not by id, so it counts on the order having put the
        // new level first.
        if (level->GetType() == kParamGroupLevelType)
            m_compositionOrder->SetSceneVisible(0, false);
    }
    return true;
}

// The object stays alive and mapped, so pointers to it, the current camera's included, remain
// valid until the purge. AddLevel with the same id makes the entry live again.
bool CDopeSheetObj::DeleteLevel(DopeSheetLevelId id, bool deleteFiles)
{
    for (LevelListElem& entry : m_levelList) {
        if (entry.GetLevel()->GetLevelId() != id)
            continue;
        entry.m_deleteFiles = deleteFiles;
        entry.m_deleted = true;
        entry.GetLevel()->PurgeForDelete();
    }
    // Reports what the order did, not whether an entry was marked: without an order, the result is
    // false even when the level was found.
    return m_compositionOrder && m_compositionOrder->DeleteLevel(id) >= 0;
}

bool CDopeSheetObj::RenameLevel(DopeSheetLevelId id, const UT_String& name)
{
    AS_DopeSheetLevelObj* level = GetLevelPtr(id);
    if (!level)
        return false;
    // Only drawing levels are held to this rule; pegs and cameras may take a name already in use.
    // Changing "tree" to "Tree" passes, because the holder found is the level itself.
    if (dynamic_cast<AS_DrawingLevelObj*>(level) && !IsFreeFileName(level, name))
        return false;
    level->SetLevelName(name);
    return true;
}

bool CDopeSheetObj::IsFreeFileName(const AS_DopeSheetLevelObj* level, const UT_String& name) const
{
    if (!AS_CommonDrawingLevel::IsUsableName(name))
        return false;
    AS_DopeSheetLevelObj const* holder = FindLevelWithName(name);
    return !holder || holder->GetCommonLevelId() == level->GetCommonLevelId();
}

// Leaves a usable, free name alone. Otherwise slashes become underscores, a name that is still
// unusable gives way to the base name, and the result is numbered if taken. With a live "Tree" in
// the scene, an unrelated drawing level "Tree" becomes "Tree 2", while a clone of the first keeps
// its name.
void CDopeSheetObj::GiveOwnFileName(AS_DrawingLevelObj* level)
{
    UT_String name = level->GetLevelName();
    if (IsFreeFileName(level, name))
        return;
    std::replace(name.begin(), name.end(), u'/', u'_');
    std::replace(name.begin(), name.end(), u'\\', u'_');
    if (!AS_CommonDrawingLevel::IsUsableName(name))
        name = UT_LoadString("IDS_AS_DRAWING_BASE_NAME\0AS_Strings");
    level->SetLevelName(UniqLevelName(name));
}

DopeSheetLevelId CDopeSheetObj::CloneLevel(DopeSheetLevelId sourceId, DopeSheetLevelId newId, bool copyData)
{
    if (newId == kNoLevelId)
        newId = GetNextLevelId();
    auto* source = dynamic_cast<AS_ClonableLevel*>(GetLevelPtr(sourceId));
    // Kinds that can build a clone but do not offer cloning (cameras) are refused here.
    if (!source || !source->IsClonable())
        return kNoLevelId;
    AS_ClonableLevel* clone = source->Clone(newId, copyData);
    if (!clone)
        return kNoLevelId;
    // AddLevel takes ownership of the clone. If the caller passed the id of an existing entry, the
    // clone replaces that entry's level.
    AddLevel(clone);
    return newId;
}

// Unlike DeleteLevel, this destroys the levels at once and calls neither PurgeForDelete nor
// DeleteAllFiles on them.
void CDopeSheetObj::TakeBackNewLevels(const std::vector<DopeSheetLevelId>& ids, DopeSheetLevelId lastLevelId)
{
    for (const DopeSheetLevelId id : ids) {
        if (m_compositionOrder)
            m_compositionOrder->DeleteLevel(id);
    }
    std::erase_if(m_levelList, [&](const LevelListElem& entry) {
        if (std::find(ids.begin(), ids.end(), entry.GetLevel()->GetLevelId()) == ids.end())
            return false;
        if (entry.GetLevel() == m_currentCamera)
            m_currentCamera = m_defaultCamera.get();
        return true;
    });
    RebuildLevelMap();
    // Makes the ids available again: if the last id was 2005 and levels 2006 and 2007 are taken
    // back, the next level gets 2006. An entry left behind with such an id would later be replaced
    // by the new level.
    m_lastLevelId = lastLevelId;
}

DopeSheetLevelId CDopeSheetObj::DuplicateLevel(DopeSheetLevelId sourceId, DopeSheetLevelId newId, bool copyData)
{
    if (newId == kNoLevelId)
        newId = GetNextLevelId();
    auto* source = dynamic_cast<AS_ClonableLevel*>(GetLevelPtr(sourceId));
    if (!source)
        return kNoLevelId;
    // IsClonable is not asked here, so a kind that CloneLevel refuses can still be duplicated. The
    // copy has data of its own and may not share the source's name: with "Peg" live it is called
    // "Peg 2".
    AS_ClonableLevel* duplicate = source->Duplicate(UniqLevelName(source->GetLevelName()), newId, copyData);
    if (!duplicate)
        return kNoLevelId;
    AddLevel(duplicate);
    return newId;
}

AS_DopeSheetLevelObj* CDopeSheetObj::GetLevelPtr(DopeSheetLevelId id) const
{
    auto const found = m_levelMap.find(id);
    return found == m_levelMap.end() ? nullptr : found->second;
}

// The map is keyed by level id, so shared data is searched for in the list. Several clones can
// match, and list order decides which one is returned.
AS_DopeSheetLevelObj* CDopeSheetObj::GetLevelPtr(AS_CommonLevelId id) const
{
    for (const LevelListElem& entry : m_levelList) {
        if (!entry.IsDeleted() && entry.GetLevel()->GetCommonLevelId() == id)
            return entry.GetLevel();
    }
    return nullptr;
}

std::size_t CDopeSheetObj::GetNumberOfLiveLevels() const
{
    return static_cast<std::size_t>(std::count_if(m_levelList.begin(), m_levelList.end(),
                                                  [](const LevelListElem& entry) { return !entry.IsDeleted(); }));
}

bool CDopeSheetObj::CheckLevelName(const UT_String& name) const
{
    return FindLevelWithName(name) != nullptr;
}

AS_DopeSheetLevelObj* CDopeSheetObj::FindLevelWithName(const UT_String& name) const
{
    for (const LevelListElem& entry : m_levelList) {
        if (!entry.IsDeleted() && UT_CompareNoCase(entry.GetLevel()->GetLevelName(), name) == 0)
            return entry.GetLevel();
    }
    return nullptr;
}

UT_String CDopeSheetObj::UniqLevelName(const UT_String& name) const
{
    // CheckLevelName is the test for a taken name, so names of deleted levels count as free.
    return UT_MakeUnique<CDopeSheetObj>(this, &CDopeSheetObj::CheckLevelName).UniqueName(name);
}

// Counts the live cell levels, then takes one off for each id that names one. With three such
// levels and two of them in the ids, one is left and the result is true; with both of two, it is
// false. Ids of pegs, cameras, deleted or unknown levels change nothing. Each id should occur
// once, as a repeated one is subtracted twice.
bool CDopeSheetObj::CanDeleteLevelList(const std::vector<DopeSheetLevelId>& ids) const
{
    auto const isCellLevel = [](const AS_DopeSheetLevelObj* level) { return AS_IsCellLevelType(level->GetType()); };
    int left = 0;
    for (const LevelListElem& entry : m_levelList) {
        if (!entry.IsDeleted() && isCellLevel(entry.GetLevel()))
            ++left;
    }
    for (DopeSheetLevelId id : ids) {
        if (left <= 0)
            break;
        bool const namesLiveCellLevel =
            std::any_of(m_levelList.begin(), m_levelList.end(), [&](const LevelListElem& entry) {
                return !entry.IsDeleted() && entry.GetLevel()->GetLevelId() == id && isCellLevel(entry.GetLevel());
            });
        if (namesLiveCellLevel)
            --left;
    }
    return left > 0;
}

AS_DopeSheetLevelObj* CDopeSheetObj::FindCloneBrotherLevel(DopeSheetLevelId id,
                                                           const std::vector<DopeSheetLevelId>& ids) const
{
    auto* level = dynamic_cast<AS_ClonableLevel*>(GetLevelPtr(id));
    if (!level)
        return nullptr;
    for (const LevelListElem& entry : m_levelList) {
        AS_DopeSheetLevelObj* other = entry.GetLevel();
        if (entry.IsDeleted() || other == level || !level->IsCloneBrotherLevel(other))
            continue;
        if (std::find(ids.begin(), ids.end(), other->GetLevelId()) == ids.end())
            return other;
    }
    return nullptr;
}

// The highest last drawable frame among the levels, not a count; -1 for an empty list.
int CDopeSheetObj::GetNumberOfVisibleFrames() const
{
    int frames = -1;
    for (const LevelListElem& entry : m_levelList)
        frames = std::max(frames, entry.GetLevel()->LastDrawableFrame());
    return frames;
}

int CDopeSheetObj::GetDSMaxRange() const
{
    if (!m_compositionOrder)
        return 0;
    int first = 0;
    int last = 0;
    m_compositionOrder->GetFrameRange(first, last);
    return last;
}

void CDopeSheetObj::InvalidateFrameRange()
{
    if (m_compositionOrder)
        m_compositionOrder->InvalidateFrameRange();
}

AS_CameraLevelObj* CDopeSheetObj::FindCamera(DopeSheetLevelId id) const
{
    // The default camera is in neither the list nor the map, so it needs a check of its own.
    if (m_defaultCamera && m_defaultCamera->GetLevelId() == id)
        return m_defaultCamera.get();
    return dynamic_cast<AS_CameraLevelObj*>(GetLevelPtr(id));
}

void CDopeSheetObj::AddDefaultCamera(int width, int height)
{
    if (m_defaultCamera)
        return;
    // The id comes from the same counter as those of the levels, which keeps FindCamera
    // unambiguous.
    m_defaultCamera.reset(AS_CameraLevelObj::BuildCamera(UT_LoadString("IDS_AS_CAMERA_DEF_NAME\0AS_Strings"),
                                                         GetNextLevelId(), kDefaultCameraDuration, width, height));
    if (!m_currentCamera)
        m_currentCamera = m_defaultCamera.get();
}

void CDopeSheetObj::UpdateCameraSettings(unsigned width, unsigned height)
{
    if (m_defaultCamera)
        m_defaultCamera->SetResolution(width, height);
    for (const LevelListElem& entry : m_levelList) {
        if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(entry.GetLevel()))
            camera->SetResolution(width, height);
    }
}

void CDopeSheetObj::AddDefaultLevels(int width, int height)
{
    AddDefaultCamera(width, height);
    if (!m_compositionOrder)
        return;
    // Searches the order rather than the list, so a drawing level that was deleted, and with that
    // left the order, does not count.
    for (int i = 0; i < m_compositionOrder->GetSize(); ++i) {
        if (dynamic_cast<AS_DrawingLevelObj*>(m_compositionOrder->GetLevelPtr(static_cast<unsigned>(i))))
            return;
    }
    // The base name goes in unchecked because AddLevel renames a drawing level whose name is
    // taken.
    AddLevel(
        AS_VectorGraphicLevelObj::BuildLevel(UT_LoadString("IDS_AS_DRAWING_BASE_NAME\0AS_Strings"), GetNextLevelId()));
}

// In a fresh scene whose last id is 2000, the default camera gets 2001, the camera level 2002, the
// peg 2003 and the drawing level 2004.
void CDopeSheetObj::AddDefaultLevelsForNewScene(int width, int height)
{
    AddDefaultCamera(width, height);

    DopeSheetLevelId const cameraId = GetNextLevelId();
    // Camera and peg names are made unique here, since AddLevel does that only for drawing levels.
    AS_CameraLevelObj* camera =
        AS_CameraLevelObj::BuildCamera(UniqLevelName(UT_LoadString("IDS_AS_CAMERA_BASE_NAME\0AS_Strings")), cameraId,
                                       kDefaultCameraDuration, width, height);
    AddLevel(camera);
    // Needed because AddDefaultCamera has already made the default camera current if there was
    // none. The pointer stays valid, as the list entry now owns the camera.
    SetCurrentCamera(camera);

    DopeSheetLevelId const pegId = GetNextLevelId();
    AddLevel(AS_PegLevelObj::BuildPeg(UniqLevelName(UT_LoadString("IDS_AS_PEG_BASE_NAME\0AS_Strings")), pegId,
                                      kDefaultPegDuration));

    AddDefaultLevels(width, height);
}

PL_FileSpec CDopeSheetObj::GetRootDir() const
{
    if (!m_projectFolder.IsValid())
        return PL_FileSpec();
    // The id is padded to three digits: scene 7 lies in "/Scene-007" below the project folder.
    // Without a valid project folder the result is an empty spec, which callers test for.
    return PL_FileSpec(m_projectFolder.GetFilePath() + UT_FormatMessage("/Scene-%03d", m_id.GetId()));
}

void CDopeSheetObj::SetRootDir(const PL_FileSpec& projectFolder)
{
    m_projectFolder = projectFolder;
    PL_FileSpec const sceneFolder = GetRootDir();
    // Levels receive the finished scene folder, not the project folder.
    for (const LevelListElem& entry : m_levelList)
        entry.GetLevel()->SetRootDir(sceneFolder);
}

bool CDopeSheetObj::CreateDirectories()
{
    PL_FileSpec const sceneFolder = GetRootDir();
    if (!sceneFolder.IsValid())
        return false;
    bool created = true;
    for (char const* name : {"/Bitmap", "/Drawing"}) {
        PL_FileSpec const folder(sceneFolder.GetFilePath() + UT_String(name));
        // A folder that already exists counts as success. After a failure the loop goes on, so the
        // second folder is still attempted.
        if (!folder.IsFolder() && folder.CreateFolder() != 0)
            created = false;
    }
    return created;
}

void CDopeSheetObj::DeleteAllFiles()
{
    for (const LevelListElem& entry : m_levelList)
        entry.GetLevel()->DeleteAllFiles();
    PL_FileSpec const sceneFolder = GetRootDir();
    // The folder is not removed here but entered with the database manager for deletion, after the
    // levels have dealt with their own files.
    if (sceneFolder.IsFolder())
        CDatabaseManager::AddDeleteDirectoryEntry(sceneFolder);
}

void CDopeSheetObj::PurgeForDelete()
{
    for (const LevelListElem& entry : m_levelList)
        entry.GetLevel()->PurgeForDelete();
}

void CDopeSheetObj::ClearModifiedFlag(bool flag)
{
    for (const LevelListElem& entry : m_levelList)
        entry.GetLevel()->ClearModifiedFlag(flag);
}
