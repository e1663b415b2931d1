#pragma once

#include "document/scene/AS_MediaObj.h"
#include "foundation/commands/AS_DopeSheetId.h"
#include "foundation/ids/UT_Id.h"
#include "foundation/shared/OB_Observable.h"
#include "foundation/shared/UT_SharedPtr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class CDopeSheetObj;
class CPersistentStore;
class TB_NodeInterface;
class TB_TemplateNodeInterface;

// What the observers of the media manager are told: the media object concerned and what happened to it.
struct AS_MediaManagerUpdateData
{
    enum Operation : std::int32_t
    {
        kAdded = 0,
        // Removed from the manager and about to be deleted.
        kRemoved = 1,
        // Its template node left the library; the object stays, detached and unloaded.
        kNodeRemoved = 2,
    };
    Operation m_operation = kAdded;
    AS_MediaObj* m_media = nullptr;
};

class AS_MediaManagerObserverInterface
{
public:
    virtual ~AS_MediaManagerObserverInterface() = default;
    virtual void OnUpdateMediaManager(AS_MediaManagerUpdateData const& data) = 0;
};

namespace AS_MediaManagerObjectFunc {

// Accepts the media objects of one template id.
class IsMediaEqual
{
public:
    explicit IsMediaEqual(const UT_Id& id) : m_id(id) {}
    bool operator()(const UT_SharedPtr<AS_MediaObj>& media) const { return media && media->GetGuid() == m_id; }

private:
    UT_Id m_id;
};

// Attaches the template node to the media objects of its id and leaves the others alone.
class AS_UpdateNodePointer
{
public:
    explicit AS_UpdateNodePointer(TB_TemplateNodeInterface* node);
    void operator()(const UT_SharedPtr<AS_MediaObj>& media) const;

private:
    TB_TemplateNodeInterface* m_node;
};

} // namespace AS_MediaManagerObjectFunc

// Accepts the node-map entries whose node is a catalog root named exactly so.
class AS_FindRootByName
{
public:
    explicit AS_FindRootByName(const UT_String& name) : m_name(name) {}
    bool operator()(const std::pair<const UT_Id, TB_NodeInterface*>& entry) const;

private:
    UT_String m_name;
};

// Every node of every open template catalog, by id. The nodes belong to the library.
class AS_NodeMap
{
public:
    // An id already present keeps its first node; false then.
    bool Insert(TB_NodeInterface* node);
    TB_NodeInterface* Find(const UT_Id& id) const;
    TB_NodeInterface* Remove(const UT_Id& id);
    // The node an old file's template path names under "Local/" or "Global/", or the one the library recovers from
    // its template folder. Paths that leave the library (absolute, or with a ".." step) name nothing.
    TB_NodeInterface* CompatibilityFind(UT_String path, bool local) const;
    // The first catalog root named exactly so.
    TB_NodeInterface* FindRoot(const UT_String& name) const;

private:
    std::map<UT_Id, TB_NodeInterface*> m_nodes;
};

// The project's media: the library templates its media-link levels show, by template id, and the library's nodes.
// It hands out the ids of media scenes, counting down from the top of the id range so that they never meet the
// project's own scene ids, and keeps media objects attached to their nodes as catalogs open and close.
//
// Stored as the media count (u32) and each media object as a registered object; the scenes, written after it,
// refer to them by back-reference.
class AS_MediaManager : public OB_Observable<AS_MediaManagerObserverInterface, AS_MediaManagerUpdateData const,
                                             &AS_MediaManagerObserverInterface::OnUpdateMediaManager>
{
public:
    using MediaList = std::vector<UT_SharedPtr<AS_MediaObj>>;

    AS_MediaManager();
    AS_MediaManager(const AS_MediaManager&) = delete;
    AS_MediaManager& operator=(const AS_MediaManager&) = delete;
    ~AS_MediaManager() override;

    // The manager of the current project; null when no project is open.
    static AS_MediaManager* GetInstance();

    // Reads the media and attaches them to their templates; the user is told once when templates named by path in
    // an old file are not found (their links are kept).
    void Load(CPersistentStore& store);
    // Drops the media nothing uses first.
    void Store(CPersistentStore& store);

    void GetNextDopeSheetId(AS_DopeSheetId& id);
    AS_MediaObj* Find(const UT_Id& id) const;
    AS_MediaObj* Find(const AS_DopeSheetId& id) const;
    void Add(AS_MediaObj* media);
    AS_MediaObj* FindOrAddTemplate(const TB_TemplateNodeInterface& node);
    AS_MediaObj* FindOrAddMedia(const AS_MediaObj& media);
    void ReleaseMediaObj(AS_MediaObj* media);
    // Drops every media object that only the manager holds and that is not being edited.
    void Cleanup();
    void FixMediaNodePtr(bool oldFile, AS_MediaObj* media);
    void RecoverLostMedia(bool oldFile, AS_MediaObj* media);
    bool AttachTemplateNodeToMediaObj(AS_MediaObj& media);

    TB_NodeInterface* FindTemplateNode(const UT_Id& id) const;
    // Enters a catalog node; a template node is attached to the media of its id and to a link kept from an old file
    // that names it by path.
    void InsertTemplateNode(TB_NodeInterface* node);
    void RemoveTemplateNode(const UT_Id& id);
    AS_NodeMap& GetNodeMap() { return m_nodes; }

    MediaList::const_iterator Begin() const { return m_media.begin(); }
    MediaList::const_iterator End() const { return m_media.end(); }

    // The scene of the media object with the scene id, loaded when asked; null when none has the id.
    CDopeSheetObj* GetMediaDopeSheet(AS_DopeSheetId id, bool load);
    // Told by the project after a successful save.
    void AfterStoreCompleted() {}

private:
    void Notify(AS_MediaManagerUpdateData::Operation operation, AS_MediaObj* media);
    // Tells the user once when links kept from old files are still not found.
    void ReportKeptLinks() const;
    bool CheckDeleteMediaObj(MediaList::iterator at);

    MediaList m_media;
    std::int32_t m_nextDopeSheetId = 2147483647;
    AS_NodeMap m_nodes;
};
