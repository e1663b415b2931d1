#pragma once

#include "document/scene/AS_CommonLevelId.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/commands/AS_DopeSheetId.h"
#include "foundation/ids/UT_Id.h"

#include <cstdint>
#include <map>
#include <utility>

class AS_DopeSheetDrawingObj;
class AS_DopeSheetLevelObj;
class AS_DrawingLevelObj;
class AS_MediaObj;
class CAnimationSetObj;
class CDopeSheetObj;
class TB_CatalogNode;
class TB_LeftTreeCtrlItem;
class TB_Node;

// The key of one element of the browser's item collection; 0 means none.
class TB_ItemId
{
public:
    constexpr TB_ItemId() noexcept = default;
    constexpr TB_ItemId(std::uint32_t id) noexcept : m_id(id) {}
    constexpr std::uint32_t Get() const noexcept { return m_id; }
    friend constexpr bool operator==(TB_ItemId, TB_ItemId) noexcept = default;
    friend constexpr bool operator<(TB_ItemId a, TB_ItemId b) noexcept { return a.m_id < b.m_id; }

private:
    std::uint32_t m_id = 0;
};

// One thing the template browser shows: a library node, or a scene, level or drawing of the project, or a template
// loaded into it. It holds ids only and looks the objects up at each use, so that an element whose object has gone
// (undone, closed, reloaded) simply yields nothing.
class TB_ItemElem
{
public:
    TB_ItemElem();
    explicit TB_ItemElem(const TB_Node* node);
    TB_ItemElem(CAnimationSetObj* project, AS_DopeSheetId scene, AS_CommonLevelId level);
    TB_ItemElem(CAnimationSetObj* project, AS_DopeSheetId scene, const UT_Id& media);
    TB_ItemElem(const TB_ItemElem& level, DopeSheetDrawingId drawing);

    // The library node, found in the current project's node map; null without one or once it has gone.
    TB_Node* GetNode() const;
    bool HasNodeId() const { return m_hasNode; }
    const UT_Id& GetNodeId() const { return m_nodeId; }
    TB_CatalogNode* GetCatalogNode() const;
    // The node's id; an element without a node answers a fresh id, which equals no other.
    UT_Id GetGuid() const;
    bool IsMedia() const { return m_media != UT_Id(0); }
    // A scene of the project itself.
    bool IsDopeSheet() const;
    // Node, project, scene, level and drawing are equal.
    bool Equal(const TB_ItemElem& other) const;

    CAnimationSetObj* GetProject() const { return m_project; }
    AS_DopeSheetId GetSceneId() const { return m_scene; }
    const UT_Id& GetMediaId() const { return m_media; }
    AS_CommonLevelId GetLevelId() const { return m_level; }
    DopeSheetDrawingId GetDrawingId() const { return m_drawing; }

    CDopeSheetObj* GetDopeSheet() const;
    AS_DopeSheetLevelObj* GetLevel() const;
    AS_MediaObj* GetMediaObj() const;
    AS_DrawingLevelObj* GetDrawingLevel() const;
    AS_DopeSheetDrawingObj* GetDrawingObj() const;
    // True without a node: only library nodes of unlocked libraries can be edited.
    bool IsLocked() const;

    TB_LeftTreeCtrlItem* GetTreeItem() const { return m_treeItem; }
    void SetTreeItem(TB_LeftTreeCtrlItem* item) { m_treeItem = item; }
    void SetImageListIndex(int index) { m_imageListIndex = index; }
    int GetImageListIndex() const { return m_imageListIndex; }

private:
    UT_Id m_nodeId = 0;
    bool m_hasNode = false;
    CAnimationSetObj* m_project = nullptr;
    AS_DopeSheetId m_scene;
    UT_Id m_media = 0;
    AS_CommonLevelId m_level;
    DopeSheetDrawingId m_drawing = -1;
    TB_LeftTreeCtrlItem* m_treeItem = nullptr;
    int m_imageListIndex = -1;
};

// The elements the browser's views show, under ids that grow and are never reused while the collection lives.
class TB_ItemCol
{
public:
    using Map = std::map<TB_ItemId, TB_ItemElem>;
    using iterator = Map::iterator;
    using const_iterator = Map::const_iterator;

    TB_ItemCol() = default;
    TB_ItemCol(const TB_ItemCol&) = delete;
    TB_ItemCol& operator=(const TB_ItemCol&) = delete;

    TB_ItemId Add(const TB_ItemElem& element);
    void RemoveItem(const TB_ItemId& id);
    // The element with the id, or the shared empty element.
    const TB_ItemElem& At(const TB_ItemId& id) const;
    TB_ItemElem& At(const TB_ItemId& id);
    void Update(iterator at, const TB_ItemElem& element) { at->second = element; }
    iterator Begin() { return m_items.begin(); }
    iterator End() { return m_items.end(); }
    const_iterator Begin() const { return m_items.begin(); }
    const_iterator End() const { return m_items.end(); }
    std::size_t Size() const { return m_items.size(); }
    // The first element, in id order, of that node id; 0 for none.
    TB_ItemId Find(const UT_Id& guid) const;
    // The first element, in id order, that the predicate accepts; 0 for none.
    template <class Predicate> TB_ItemId FindIf(const Predicate& accepts) const
    {
        for (const auto& entry : m_items) {
            if (accepts(entry))
                return entry.first;
        }
        return 0;
    }

    static const TB_ItemElem& Empty();

private:
    Map m_items;
    std::uint32_t m_lastId = 1;
};

using TB_ItemEntry = std::pair<const TB_ItemId, TB_ItemElem>;

class TB_EqualAllId
{
public:
    explicit TB_EqualAllId(const TB_ItemElem& element) : m_element(element) {}
    bool operator()(const TB_ItemEntry& entry) const { return entry.second.Equal(m_element); }

private:
    TB_ItemElem m_element;
};

// A scene element, a media element of that scene, or for -1 a node element.
class TB_EqualSceneId
{
public:
    explicit TB_EqualSceneId(AS_DopeSheetId scene) : m_scene(scene) {}
    bool operator()(const TB_ItemEntry& entry) const
    {
        return entry.second.GetSceneId() == m_scene && entry.second.GetLevelId().IsNone();
    }

private:
    AS_DopeSheetId m_scene;
};

class TB_EqualLevelId
{
public:
    TB_EqualLevelId(AS_DopeSheetId scene, AS_CommonLevelId level) : m_scene(scene), m_level(level) {}
    bool operator()(const TB_ItemEntry& entry) const
    {
        return entry.second.GetSceneId() == m_scene && entry.second.GetLevelId() == m_level;
    }

private:
    AS_DopeSheetId m_scene;
    AS_CommonLevelId m_level;
};

// Node elements of that node id; node-less elements never match.
class TB_EqualGUID
{
public:
    explicit TB_EqualGUID(const UT_Id& guid) : m_guid(guid) {}
    bool operator()(const TB_ItemEntry& entry) const
    {
        return entry.second.HasNodeId() && entry.second.GetNodeId() == m_guid;
    }

private:
    UT_Id m_guid;
};
