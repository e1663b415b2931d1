/*
 * Keeps the project's list of shared media objects joined, by template id, to a map of library
 * nodes. Load reads the objects and looks each one up in the map; later InsertTemplateNode and
 * RemoveTemplateNode attach and detach them as nodes come and go. Objects leave the list through
 * CheckDeleteMediaObj, once the list holds the last reference and no edit is open. Additions,
 * removals and lost nodes are announced through Notify, while Load fills the list without
 * announcing anything.
 */
#include "document/scene/AS_MediaManager.h"

#include "document/scene/CAnimationSetObj.h"
#include "document/scene/TB_CatalogRootInterface.h"
#include "document/scene/TB_QuenDalaTemplateInterface.h"
#include "document/scene/TB_TemplateMgrInterface.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_RegisterObjList.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>

namespace {

// Old files name templates by a path inside a library folder: a path that climbs out of it, or starts at the root,
// must not make the library read a file elsewhere.
bool StaysInsideLibrary(const UT_String& path)
{
    if (path.empty() || path.front() == u'/')
        return false;
    std::size_t begin = 0;
    // The bound includes the size so that a last step after a trailing slash is visited too. Steps
    // are compared whole: "a/../b" is refused at its second step, while "a..b" is one ordinary
    // step and passes.
    while (begin <= path.size()) {
        std::size_t end = path.find(u'/', begin);
        if (end == UT_String::npos)
            end = path.size();
        if (path.compare(begin, end - begin, u"..") == 0)
            return false;
        begin = end + 1;
    }
    return true;
}

AS_MediaManager::MediaList::iterator FindEntry(AS_MediaManager::MediaList& list, const AS_MediaObj* media)
{
    return std::find_if(list.begin(), list.end(), [&](auto const& entry) { return entry.Get() == media; });
}

} // namespace

bool AS_NodeMap::Insert(TB_NodeInterface* node)
{
    return node && m_nodes.emplace(node->GetId(), node).second;
}

TB_NodeInterface* AS_NodeMap::Find(const UT_Id& id) const
{
    auto const found = m_nodes.find(id);
    return found == m_nodes.end() ? nullptr : found->second;
}

// Only the entry goes; the node itself is handed back undeleted, or null for an unknown id.
TB_NodeInterface* AS_NodeMap::Remove(const UT_Id& id)
{
    auto const found = m_nodes.find(id);
    if (found == m_nodes.end())
        return nullptr;
    TB_NodeInterface* node = found->second;
    m_nodes.erase(found);
    return node;
}

TB_NodeInterface* AS_NodeMap::CompatibilityFind(UT_String path, bool local) const
{
    if (!StaysInsideLibrary(path))
        return nullptr;
    // With local set, "Props/Lamp" becomes "Local/Props/Lamp", the form in which nodes give their
    // full display name. The map is ordered by id, so a name needs a scan of all entries.
    UT_String const key = UT_String(local ? "Local/" : "Global/") + path;
    for (auto const& [id, node] : m_nodes) {
        if (node->GetFullDisplayName() == key)
            return node;
    }
    // The library is asked only after the nodes already known have failed to match, and the hook
    // may hold no library.
    TB_TemplateMgrInterface* library = TB_TemplateMgrInterface::Hook().Get();
    return library ? library->TryRecover(key, local) : nullptr;
}

AS_MediaManagerObjectFunc::AS_UpdateNodePointer::AS_UpdateNodePointer(TB_TemplateNodeInterface* node) : m_node(node) {}

void AS_MediaManagerObjectFunc::AS_UpdateNodePointer::operator()(const UT_SharedPtr<AS_MediaObj>& media) const
{
    if (m_node && media && media->GetGuid() == m_node->GetId())
        media->SetTemplateNode(m_node);
}

bool AS_FindRootByName::operator()(const std::pair<const UT_Id, TB_NodeInterface*>& entry) const
{
    return dynamic_cast<TB_CatalogRootInterface*>(entry.second) && entry.second->GetName() == m_name;
}

TB_NodeInterface* AS_NodeMap::FindRoot(const UT_String& name) const
{
    // The map is walked in id order, so among roots of the same name the one with the lowest id is
    // returned.
    auto const found = std::find_if(m_nodes.begin(), m_nodes.end(), AS_FindRootByName(name));
    return found == m_nodes.end() ? nullptr : found->second;
}

AS_MediaManager::AS_MediaManager() = default;

AS_MediaManager::~AS_MediaManager() = default;

AS_MediaManager* AS_MediaManager::GetInstance()
{
    return CAnimationSetObj::s_pAS ? CAnimationSetObj::s_pAS->GetMediaManager() : nullptr;
}

void AS_MediaManager::Load(CPersistentStore& store)
{
    std::uint32_t count = 0;
    store >> count;
    // Each media object takes at least a back-reference: a flag (i16) and an index (u32).
    store.CheckBytesLeft(static_cast<std::uint64_t>(count) * 6);
    bool const oldFile = store.GetFileVersion() == 30 || store.GetFileVersion() == 31;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* media = store.GetRegisterObjList().LoadRegisteredObjAs<AS_MediaObj>(store);
        if (!media)
            throw DB_Exception(store.UnexpectedDataMessage());
        // A back-reference can yield an object that is already listed. A second entry would hold a
        // second reference, the count would never fall to 1, and CheckDeleteMediaObj could never
        // drop the object.
        if (FindEntry(m_media, media) != m_media.end())
            continue;
        m_media.emplace_back(media);
        FixMediaNodePtr(oldFile, media);
    }
    // Runs after the loop, when every link has had its chance to be resolved.
    ReportKeptLinks();
}

void AS_MediaManager::ReportKeptLinks() const
{
    auto const kept =
        std::count_if(m_media.begin(), m_media.end(), [](auto const& media) { return media->IsCompatibilityLink(); });
    if (kept == 0)
        return;
    // One message for the project: the user can do nothing about each template in turn.
    UT_MessageBox(
        UT_MessageHandler::kWarning, UT_String(),
        UT_FormatMessage(UT_LoadString(UT_String("IDS_AS_MEDIA_LINKS_KEPT"), "AS_Strings"), static_cast<int>(kept)));
}

void AS_MediaManager::Store(CPersistentStore& store)
{
    // Must come before the count is written, since the count has to match the objects that follow
    // it.
    Cleanup();
    store << static_cast<std::uint32_t>(m_media.size());
    for (auto const& media : m_media)
        store.StoreRegisteredObj(media.Get());
}

void AS_MediaManager::GetNextDopeSheetId(AS_DopeSheetId& id)
{
    // The first id handed out is 2147483647, the next 2147483646.
    id = AS_DopeSheetId(m_nextDopeSheetId--);
}

AS_MediaObj* AS_MediaManager::Find(const UT_Id& id) const
{
    auto const found = std::find_if(m_media.begin(), m_media.end(), AS_MediaManagerObjectFunc::IsMediaEqual(id));
    return found == m_media.end() ? nullptr : found->Get();
}

AS_MediaObj* AS_MediaManager::Find(const AS_DopeSheetId& id) const
{
    auto const found =
        std::find_if(m_media.begin(), m_media.end(), [&](auto const& media) { return media->GetDopeSheetId() == id; });
    return found == m_media.end() ? nullptr : found->Get();
}

// Appends without looking for a duplicate; the two FindOrAdd methods search by template id first.
// Observers are told once the object is in the list.
void AS_MediaManager::Add(AS_MediaObj* media)
{
    m_media.emplace_back(media);
    Notify(AS_MediaManagerUpdateData::kAdded, media);
}

AS_MediaObj* AS_MediaManager::FindOrAddTemplate(const TB_TemplateNodeInterface& node)
{
    if (AS_MediaObj* media = Find(node.GetId()))
        return media;
    AS_DopeSheetId sceneId;
    GetNextDopeSheetId(sceneId);
    // The list holds the only reference to the new object. A caller that wants to keep it must
    // take its own, or the next Cleanup may delete it.
    auto* media = new AS_MediaObj(const_cast<TB_TemplateNodeInterface*>(&node), sceneId);
    Add(media);
    return media;
}

AS_MediaObj* AS_MediaManager::FindOrAddMedia(const AS_MediaObj& media)
{
    if (AS_MediaObj* known = Find(media.GetGuid()))
        return known;
    auto* copy = new AS_MediaObj(media);
    // The copy brought along the source's node pointer. It is replaced by the node this manager
    // knows for the id, or by null, before observers hear of the object.
    copy->SetTemplateNode(dynamic_cast<TB_TemplateNodeInterface*>(m_nodes.Find(media.GetGuid())));
    Add(copy);
    return copy;
}

// Gives up no reference on the caller's behalf: while the caller still holds one, the count is
// above 1 and the object stays.
void AS_MediaManager::ReleaseMediaObj(AS_MediaObj* media)
{
    auto const found = FindEntry(m_media, media);
    if (found != m_media.end())
        CheckDeleteMediaObj(found);
}

void AS_MediaManager::Cleanup()
{
    for (auto it = m_media.begin(); it != m_media.end();) {
        if (!CheckDeleteMediaObj(it))
            ++it;
        else
            it = m_media.begin();
    }
}

bool AS_MediaManager::CheckDeleteMediaObj(MediaList::iterator at)
{
    AS_MediaObj* media = at->Get();
    // A count of 1 is the list's own reference. An object being edited stays even when nothing
    // else uses it.
    if (media->GetRefCount() != 1 || media->IsEdited())
        return false;
    // Sent before the erase, while the pointer in the message still refers to a live object.
    Notify(AS_MediaManagerUpdateData::kRemoved, media);
    // Observers may have changed the list; find the object again.
    auto const found = FindEntry(m_media, media);
    if (found != m_media.end())
        m_media.erase(found);
    // True tells Cleanup that its iterator is stale, even if an observer had already taken the
    // entry out.
    return true;
}

void AS_MediaManager::FixMediaNodePtr(bool oldFile, AS_MediaObj* media)
{
    if (media->GetDopeSheetId().IsNone()) {
        AS_DopeSheetId id;
        GetNextDopeSheetId(id);
        media->SetDopeSheetId(id);
    }
    // Old files name templates by path; so does a link kept from one until a library finds it.
    if (oldFile || media->IsCompatibilityLink()) {
        UT_String path;
        bool local = false;
        media->GetCompatibilityURL(path, local);
        // Only the id is settled here. The lookup by id below attaches the node, and attaching
        // ends the link state.
        if (TB_NodeInterface* node = m_nodes.CompatibilityFind(path, local))
            media->SetGuid(node->GetId());
    }
    if (TB_NodeInterface* node = m_nodes.Find(media->GetGuid()))
        media->SetTemplateNode(dynamic_cast<TB_TemplateNodeInterface*>(node));
}

void AS_MediaManager::RecoverLostMedia(bool oldFile, AS_MediaObj* media)
{
    // The scene id and node are settled before Add, so observers see them in place.
    FixMediaNodePtr(oldFile, media);
    Add(media);
}

bool AS_MediaManager::AttachTemplateNodeToMediaObj(AS_MediaObj& media)
{
    auto* node = dynamic_cast<TB_TemplateNodeInterface*>(m_nodes.Find(media.GetGuid()));
    if (!node)
        return false;
    media.SetTemplateNode(node);
    return true;
}

TB_NodeInterface* AS_MediaManager::FindTemplateNode(const UT_Id& id) const
{
    return m_nodes.Find(id);
}

void AS_MediaManager::InsertTemplateNode(TB_NodeInterface* node)
{
    if (!node)
        return;
    m_nodes.Insert(node);
    auto* templateNode = dynamic_cast<TB_TemplateNodeInterface*>(node);
    if (!templateNode)
        return;
    // A link kept from an old file is found once its template's catalog opens.
    UT_String const fullName = templateNode->GetFullDisplayName();
    // Runs before the attaching pass, which matches by id. The search for the id keeps two objects
    // from sharing it: of two links to "Global/Props/Lamp", the first takes the id and the second
    // stays a link.
    for (auto const& media : m_media) {
        if (media->IsCompatibilityLink() && media->GetCompatibilityKey() == fullName && !Find(templateNode->GetId()))
            media->SetGuid(templateNode->GetId());
    }
    std::for_each(m_media.begin(), m_media.end(), AS_MediaManagerObjectFunc::AS_UpdateNodePointer(templateNode));
}

void AS_MediaManager::RemoveTemplateNode(const UT_Id& id)
{
    if (AS_MediaObj* media = Find(id)) {
        // The object drops its node and scene before observers are told; the map entry goes last,
        // so the node can still be looked up by id during the notification.
        media->NotifyNodeDeleted();
        Notify(AS_MediaManagerUpdateData::kNodeRemoved, media);
    }
    m_nodes.Remove(id);
}

CDopeSheetObj* AS_MediaManager::GetMediaDopeSheet(AS_DopeSheetId id, bool load)
{
    AS_MediaObj* media = Find(id);
    // GetDopeSheet loads on demand, so a caller that did not ask for loading is turned away here
    // unless the scene is already there.
    if (!media || (!load && !media->IsLoaded()))
        return nullptr;
    return media->GetDopeSheet();
}

void AS_MediaManager::Notify(AS_MediaManagerUpdateData::Operation operation, AS_MediaObj* media)
{
    // The message lives on the stack for the length of the call, so observers must not keep its
    // address.
    AS_MediaManagerUpdateData const data{operation, media};
    UpdateAllObserver(nullptr, data);
}
