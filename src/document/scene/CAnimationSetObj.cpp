#include "document/scene/CAnimationSetObj.h"

#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/AS_ProjectFonts.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/PR_UserColorSettings.h"
#include "document/scene/SP_SelectionMgrObservable.h"
#include "foundation/commands/GUT_CommandContext.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/files/PL_FileChecks.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_PaletteDocumentContext.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CPenStyleList.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

// A typed object takes at least its type id; a scene id takes 4 bytes; a font entry a number and a string count.
constexpr std::uint64_t kMinTypedObjectSize = 2;
constexpr std::uint64_t kStoredSceneIdSize = 4;
constexpr std::uint64_t kMinFontEntrySize = 8;
// The first version whose project files carry the font table.
constexpr int kFontTableVersion = 52;

} // namespace

// The palette list's view of the project: colour commands are recorded under the current scene and their undo
// goes into the project's history.
class CAnimationSetObj::PaletteContext : public CM_PaletteDocumentContext
{
public:
    explicit PaletteContext(CAnimationSetObj& project) : m_project(project) {}

    AS_DopeSheetId GetCurrentSceneId() const override
    {
        CDopeSheetObj const* scene = m_project.GetCurrentDopeSheet();
        return scene ? scene->GetId() : AS_DopeSheetId();
    }
    void AddUndo(std::unique_ptr<UT_Command> inverse, UT_String const& label) override
    {
        m_project.GetUndoRedoManager()->AddUndo(std::move(inverse), label);
    }

private:
    CAnimationSetObj& m_project;
};

CAnimationSetObj* CAnimationSetObj::s_pAS = nullptr;

CAnimationSetObj::DopeSheetNode::DopeSheetNode(std::unique_ptr<CDopeSheetObj> scene) : m_scene(std::move(scene)) {}

CAnimationSetObj::DopeSheetNode::DopeSheetNode(DopeSheetNode&&) noexcept = default;
CAnimationSetObj::DopeSheetNode& CAnimationSetObj::DopeSheetNode::operator=(DopeSheetNode&&) noexcept = default;
CAnimationSetObj::DopeSheetNode::~DopeSheetNode() = default;

CAnimationSetObj::CAnimationSetObj()
    : m_mainPaletteList(std::make_unique<CM_PaletteList>(true)), m_penStyles(std::make_unique<CPenStyleList>()),
      m_columnSettings(std::make_unique<PR_UserColorSettings>()),
      m_undoRedoManager(std::make_unique<UT_UndoRedoManager>()),
      m_notifProxy(std::make_unique<AS_DopeSheetNotifProxy>(this)), m_mediaManager(std::make_unique<AS_MediaManager>()),
      m_soundFileManager(std::make_unique<AS_SoundFileManager>()),
      m_paletteContext(std::make_unique<PaletteContext>(*this)),
      m_sessionId(UT_Id::FromValue(std::int64_t(QRandomGenerator::system()->generate64() | 1u)))
{
    m_columnSettings->SetAnimationSet(this);
    m_mainPaletteList->SetDocumentContext(m_paletteContext.get());
    // The hook finds the open project when it runs, so every project installs the same one.
    GUT_CommandContext::RestoreSceneHook().Install(&CAnimationSetObj::RestoreScene);
}

CAnimationSetObj::~CAnimationSetObj()
{
    // The application-wide objects must not keep pointers into a project that is gone.
    bool const ownsGlobalScene = std::any_of(m_dopeSheetMap.begin(), m_dopeSheetMap.end(), [](const auto& entry) {
        return entry.second.GetDopeSheet() == AS_GlobalCellIteratorObservable.GetDopeSheet();
    });
    if (ownsGlobalScene)
        AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
    if (SP_GlobalSelectionMgrObservable.GetAnimationSet() == this)
        SP_GlobalSelectionMgrObservable.Disconnect();
    if (s_pAS == this)
        s_pAS = nullptr;

    m_dopeSheetOrder.clear();
    m_currentDopeSheet = nullptr;
    m_dopeSheetMap.clear();
    m_mainPaletteList.reset();
    m_penStyles.reset();
    m_columnSettings.reset();
    m_undoRedoManager.reset();
    m_notifProxy.reset();
    m_mediaManager.reset();
    m_soundFileManager.reset();
}

void CAnimationSetObj::InitializeEmptyAnim(const UT_String& sceneName)
{
    PR_Preferences const* preferences = PR_Preferences::GetInstance();
    m_frameRate = preferences->GetAnimFrameRate();
    m_cameraHeight = preferences->GetAnimCameraHeight();
    m_cameraWidth = preferences->GetAnimCameraWidth();

    AS_DopeSheetId const id = GetNextDopeSheetId();
    auto* scene = new CDopeSheetObj();
    m_currentDopeSheet = scene;
    scene->Initialize(id, sceneName.empty() ? UT_LoadString("IDS_AS_BASE_SCENE\0AS_Strings") : sceneName,
                      m_mainPaletteList.get());
    scene->AddDefaultLevelsForNewScene(m_cameraWidth, m_cameraHeight);
    scene->UpdateCameraSettings(static_cast<unsigned>(m_cameraWidth), static_cast<unsigned>(m_cameraHeight));
    AddDopeSheet(scene, -1);
    m_name = UT_LoadString("IDS_AS_UNTITLED_AS\0AS_Strings");
}

void CAnimationSetObj::SetRootDirectory(const PL_FileSpec& folder)
{
    m_rootDirectory = folder;
    for (auto& [id, node] : m_dopeSheetMap)
        node.GetDopeSheet()->SetRootDir(folder);
    m_soundFileManager->SetRootDirectory(folder);
}

CM_Palette* CAnimationSetObj::CreateDefaultPalette()
{
    return m_mainPaletteList->CreateDefaultPalette();
}

void CAnimationSetObj::CreateDefaultPenStyles()
{
    m_penStyles->CreateDefaultPenStyles();
}

CM_PaletteList* CAnimationSetObj::GetCurrentPaletteList()
{
    return m_currentDopeSheet ? m_currentDopeSheet->GetPalList() : nullptr;
}

const CM_PaletteList* CAnimationSetObj::GetCurrentPaletteList() const
{
    return m_currentDopeSheet ? m_currentDopeSheet->GetPalList() : nullptr;
}

TB_NodeInterface* CAnimationSetObj::FindTemplateNode(const UT_Id& id) const
{
    return m_mediaManager ? m_mediaManager->FindTemplateNode(id) : nullptr;
}

UT_String CAnimationSetObj::GetClipboardFormat() const
{
    // Not localised: copies made under one language must paste under another.
    return UT_String(kClipboardFormat);
}

void CAnimationSetObj::AddDopeSheet(CDopeSheetObj* scene, int position)
{
    if (!scene)
        return;
    std::unique_ptr<CDopeSheetObj> owned(scene);
    AS_DopeSheetId const id = scene->GetId();
    bool wasCurrent = false;
    auto const found = m_dopeSheetMap.find(id);
    if (found != m_dopeSheetMap.end()) {
        // The old scene is normally a deleted one an undo brings back; should it still be live, it leaves the order
        // too, so that the order never holds a scene that is gone.
        CDopeSheetObj* old = found->second.GetDopeSheet();
        std::erase(m_dopeSheetOrder, old);
        wasCurrent = old == m_currentDopeSheet;
        if (AS_GlobalCellIteratorObservable.GetDopeSheet() == old)
            AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
        found->second = DopeSheetNode(std::move(owned));
    } else {
        m_dopeSheetMap.emplace(id, DopeSheetNode(std::move(owned)));
    }
    auto const index = static_cast<unsigned>(position);
    if (index <= m_dopeSheetOrder.size())
        m_dopeSheetOrder.insert(m_dopeSheetOrder.begin() + index, scene);
    else
        m_dopeSheetOrder.push_back(scene);
    scene->SetMediaManager(m_mediaManager.get());
    scene->SetProjectSessionId(m_sessionId);
    if (wasCurrent)
        SetCurrentDopeSheet(scene, m_sceneType);
}

void CAnimationSetObj::DeleteDopeSheet(AS_DopeSheetId id, bool deleteFiles)
{
    auto const found = m_dopeSheetMap.find(id);
    if (found == m_dopeSheetMap.end() || found->second.IsDeleted())
        return;
    DopeSheetNode& node = found->second;
    node.m_deleted = true;
    node.m_deleteFiles = deleteFiles;
    CDopeSheetObj* scene = node.GetDopeSheet();
    scene->PurgeForDelete();
    auto const position = std::find(m_dopeSheetOrder.begin(), m_dopeSheetOrder.end(), scene);
    if (position == m_dopeSheetOrder.end())
        return;
    std::size_t const index = static_cast<std::size_t>(position - m_dopeSheetOrder.begin());
    m_dopeSheetOrder.erase(position);
    if (scene != m_currentDopeSheet)
        return;
    if (m_dopeSheetOrder.empty()) {
        // The caller must keep one scene; should it not, nothing stays current rather than a deleted scene.
        m_currentDopeSheet = nullptr;
        AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
        return;
    }
    SetCurrentDopeSheet(m_dopeSheetOrder[std::min(index, m_dopeSheetOrder.size() - 1)], kProjectScene);
}

CDopeSheetObj* CAnimationSetObj::GetDopeSheet(AS_DopeSheetId id) const
{
    auto const found = m_dopeSheetMap.find(id);
    if (found != m_dopeSheetMap.end())
        return found->second.IsDeleted() ? nullptr : found->second.GetDopeSheet();
    return m_mediaManager ? m_mediaManager->GetMediaDopeSheet(id, false) : nullptr;
}

std::size_t CAnimationSetObj::GetDopeSheetPos(AS_DopeSheetId id) const
{
    CDopeSheetObj const* scene = GetDopeSheet(id);
    auto const found = std::find(m_dopeSheetOrder.begin(), m_dopeSheetOrder.end(), scene);
    return scene ? static_cast<std::size_t>(found - m_dopeSheetOrder.begin()) : m_dopeSheetOrder.size();
}

void CAnimationSetObj::ReorderDopeSheet(unsigned from, unsigned to)
{
    std::size_t const size = m_dopeSheetOrder.size();
    if (from >= size || to > size || to == from || to == from + 1)
        return;
    CDopeSheetObj* scene = m_dopeSheetOrder[from];
    m_dopeSheetOrder.insert(m_dopeSheetOrder.begin() + to, scene);
    m_dopeSheetOrder.erase(m_dopeSheetOrder.begin() + (to > from ? from : from + 1));
}

bool CAnimationSetObj::ValidateDopeSheetName(const UT_String& name) const
{
    if (!ValidateQDSName(name))
        return false;
    return std::none_of(m_dopeSheetOrder.begin(), m_dopeSheetOrder.end(),
                        [&name](const CDopeSheetObj* scene) { return scene->GetName() == name; });
}

void CAnimationSetObj::SetCurrentDopeSheet(CDopeSheetObj* scene, SceneType type)
{
    m_sceneType = type;
    m_currentDopeSheet = scene;
    if (!scene)
        return;
    scene->AddDefaultCamera(m_cameraWidth, m_cameraHeight);
    AS_GlobalCellIteratorObservable.Initialize(scene, scene->GetSPCompositionOrder());
    SP_GlobalSelectionMgrObservable.Disconnect();
    SP_GlobalSelectionMgrObservable.Initialize(this);
}

bool CAnimationSetObj::SetCurrentDopeSheet(AS_DopeSheetId id)
{
    auto const found = m_dopeSheetMap.find(id);
    if (found != m_dopeSheetMap.end()) {
        // A deleted scene is out of the order and goes at the next store: making it current would leave the
        // project editing a scene that is about to disappear.
        if (found->second.IsDeleted())
            return false;
        SetCurrentDopeSheet(found->second.GetDopeSheet(), kProjectScene);
        return true;
    }
    if (CDopeSheetObj* scene = m_mediaManager->GetMediaDopeSheet(id, true)) {
        SetCurrentDopeSheet(scene, kTemplateScene);
        return true;
    }
    return false;
}

void CAnimationSetObj::RestoreScene(const AS_DopeSheetId& id)
{
    CAnimationSetObj* project = s_pAS;
    if (!project)
        return;
    CDopeSheetObj const* current = project->GetCurrentDopeSheet();
    if (current && current->GetId() == id)
        return;
    if (project->SetCurrentDopeSheet(id))
        project->GetDopeSheetNotifProxy()->NotifyDopeSheet(nullptr, AS_DopeSheetUpdateData::kCurrentSceneChanged,
                                                           *project->GetCurrentDopeSheet());
}

void CAnimationSetObj::SettingsChanged(int frameRate, int width, int height)
{
    m_frameRate = frameRate;
    m_cameraWidth = width;
    m_cameraHeight = height;
    for (auto& [id, node] : m_dopeSheetMap)
        node.GetDopeSheet()->UpdateCameraSettings(static_cast<unsigned>(width), static_cast<unsigned>(height));
}

bool CAnimationSetObj::IsSomethingModified() const
{
    return m_undoRedoManager->IsModified(false) || m_modified || m_columnSettings->IsModified();
}

void CAnimationSetObj::SaveWasSuccessfull()
{
    m_penStyles->ClearModifiedFlag(false);
    m_undoRedoManager->SetAnimationSetUnmodifiedMarker();
    m_modified = false;
    m_mainPaletteList->ClearModifiedFlag(false);
    m_penStyles->ClearModifiedFlag(false);
    for (auto& [id, node] : m_dopeSheetMap)
        node.GetDopeSheet()->ClearModifiedFlag(true);
    m_mediaManager->AfterStoreCompleted();
    m_soundFileManager->AfterStoreCompleted();
}

bool CAnimationSetObj::CreateDirectories() const
{
    bool created = true;
    for (CDopeSheetObj* scene : m_dopeSheetOrder) {
        PL_FileSpec const folder = scene->GetRootDir();
        bool const made = folder.IsValid() && (folder.IsFolder() || folder.CreateFolder() == 0);
        created = made && scene->CreateDirectories() && created;
    }
    return created;
}

void CAnimationSetObj::Load(CPersistentStore& store)
{
    m_fileVersion = store.GetFileVersion();

    std::int32_t nextId = 1;
    store >> nextId;
    m_mainPaletteList->LoadObject(store);
    m_mediaManager->Load(store);

    std::uint32_t sceneCount = 0;
    store >> sceneCount;
    store.CheckBytesLeft(sceneCount * kMinTypedObjectSize);
    std::map<AS_DopeSheetId, DopeSheetNode> scenes;
    CM_PaletteList* const previousPalettes = store.SetPalettes(m_mainPaletteList.get());
    for (std::uint32_t i = 0; i < sceneCount; ++i) {
        std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
        auto* scene = dynamic_cast<CDopeSheetObj*>(object.get());
        if (!scene)
            continue;
        object.release();
        std::unique_ptr<CDopeSheetObj> owned(scene);
        // An id met twice keeps its first scene.
        if (scenes.emplace(scene->GetId(), DopeSheetNode(std::move(owned))).second) {
            scene->SetMediaManager(m_mediaManager.get());
            scene->SetProjectSessionId(m_sessionId);
        }
    }
    store.SetPalettes(previousPalettes);
    if (scenes.empty())
        throw DB_Exception("Animation Set corrupted (invalid map)");

    std::uint32_t orderCount = 0;
    store >> orderCount;
    store.CheckBytesLeft(orderCount * kStoredSceneIdSize);
    if (orderCount != scenes.size())
        throw DB_Exception("Animation Set Corrupted (invalid sequence)");
    std::vector<CDopeSheetObj*> order;
    for (std::uint32_t i = 0; i < orderCount; ++i) {
        AS_DopeSheetId id;
        store >> id;
        auto const found = scenes.find(id);
        // An order entry must name a scene of the file: a null entry would be taken for a scene later.
        if (found == scenes.end())
            throw DB_Exception("Animation Set Corrupted (invalid sequence)");
        order.push_back(found->second.GetDopeSheet());
    }

    m_penStyles->LoadObject(store);
    m_columnSettings->LoadObject(store);
    std::int32_t frameRate = 0;
    std::int32_t cameraHeight = 0;
    std::int32_t cameraWidth = 0;
    store >> frameRate >> cameraHeight >> cameraWidth;
    // Every timing of the project divides by the frame rate.
    if (frameRate <= 0)
        throw DB_Exception(store.UnexpectedDataMessage());

    m_nextDopeSheetId = nextId;
    m_dopeSheetMap = std::move(scenes);
    m_dopeSheetOrder = std::move(order);
    m_currentDopeSheet = m_dopeSheetOrder.front();
    m_sceneType = kProjectScene;
    for (auto& [id, node] : m_dopeSheetMap)
        node.GetDopeSheet()->SetRootDir(m_rootDirectory);
    // The last part of the record; it renumbers the text of the scenes' drawings, so it is read with them in place.
    if (m_fileVersion >= kFontTableVersion)
        LoadFontTable(store);
    for (CDopeSheetObj* scene : m_dopeSheetOrder)
        scene->AddDefaultCamera(cameraWidth, cameraHeight);
    SettingsChanged(frameRate, cameraWidth, cameraHeight);
    if (m_fileVersion <= 52)
        m_modified = true;
}

void CAnimationSetObj::LoadFontTable(CPersistentStore& store)
{
    AS_ProjectFonts::Table table;
    std::int32_t count = 0;
    store >> count;
    if (count < 0)
        throw DB_Exception(store.UnexpectedDataMessage());
    store.CheckBytesLeft(std::uint64_t(count) * kMinFontEntrySize);
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t number = 0;
        UT_String name;
        store >> number >> name;
        if (number < 0)
            throw DB_Exception(store.UnexpectedDataMessage());
        table[number] = name;
    }
    // Text names its fonts by their number on the machine that saved it: renumbered to this machine's list. Where
    // every number stays, nothing is touched and no drawing is loaded to be written again.
    const std::map<unsigned, unsigned> conversion = AS_ProjectFonts::Conversion(table);
    if (!AS_ProjectFonts::IsIdentity(conversion))
        AS_ProjectFonts::Renumber(m_dopeSheetOrder, conversion);
}

void CAnimationSetObj::Store(CPersistentStore& store) const
{
    bool const toFile = !store.IsStream1File();
    if (m_fileVersion <= 52)
        store.SetRewriteAll(true);
    for (auto const& [id, node] : m_dopeSheetMap)
        node.GetDopeSheet()->SetRootDir(m_rootDirectory);
    if (toFile) {
        // The deleted scenes leave the project with its file store, as the user was told when deleting them.
        const_cast<CAnimationSetObj*>(this)->PurgeDeletedDopeSheets();
        // Without its folders no drawing file can be written: the save fails rather than look complete. (A project
        // without a folder writes no file at all; a drawing that needs one fails on its own.)
        if (m_rootDirectory.IsValid() && !CreateDirectories())
            throw DB_Exception(
                UT_FormatMessage(UT_LoadString("IDS_AS_CANT_MAKE_FOLDERS\0AS_Strings"), Get_AnimationSet_Name()));
    }

    store << m_nextDopeSheetId;
    store.StoreObject(m_mainPaletteList.get());
    m_mediaManager->Store(store);
    // A memory stream keeps the deleted scenes in memory but not in the stream: the stream holds the project as the
    // user sees it, and its scene count matches its order.
    auto const isLive = [](const auto& entry) { return !entry.second.IsDeleted(); };
    store << static_cast<std::uint32_t>(std::count_if(m_dopeSheetMap.begin(), m_dopeSheetMap.end(), isLive));
    for (auto const& entry : m_dopeSheetMap) {
        if (isLive(entry))
            store.StoreObject(entry.second.GetDopeSheet());
    }
    store << static_cast<std::uint32_t>(m_dopeSheetOrder.size());
    for (CDopeSheetObj const* scene : m_dopeSheetOrder)
        store << scene->GetId();
    store.StoreObject(m_penStyles.get());
    store.StoreObject(m_columnSettings.get());
    store << m_frameRate << m_cameraHeight << m_cameraWidth;
    if (toFile)
        m_soundFileManager->SaveAllSoundFiles();
    std::vector<CDopeSheetObj*> live;
    for (auto const& entry : m_dopeSheetMap) {
        if (isLive(entry))
            live.push_back(entry.second.GetDopeSheet());
    }
    AS_ProjectFonts::StoreTable(store, AS_ProjectFonts::UsedFonts(live));
    if (toFile)
        m_fileVersion = CPersistentStore::kCurrentFileVersion;
}

void CAnimationSetObj::PurgeDeletedDopeSheets()
{
    for (auto entry = m_dopeSheetMap.begin(); entry != m_dopeSheetMap.end();) {
        DopeSheetNode& node = entry->second;
        if (!node.IsDeleted()) {
            ++entry;
            continue;
        }
        CDopeSheetObj* scene = node.GetDopeSheet();
        if (node.IsDeleteFiles())
            scene->DeleteAllFiles();
        if (AS_GlobalCellIteratorObservable.GetDopeSheet() == scene)
            AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
        bool const wasCurrent = scene == m_currentDopeSheet;
        entry = m_dopeSheetMap.erase(entry);
        // The current scene never outlives its object.
        if (wasCurrent)
            SetCurrentDopeSheet(m_dopeSheetOrder.empty() ? nullptr : m_dopeSheetOrder.front(), kProjectScene);
    }
}
