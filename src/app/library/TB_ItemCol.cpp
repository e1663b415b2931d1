/*
 * Turns the ids held by the browser's elements into live objects and keeps the elements under
 * growing ids. A node element is looked up in the media manager's node map; the others go from the
 * project to a scene, then to a level and a drawing, and a null at one step makes the following
 * ones null. The collection answers an unknown id with a shared empty element, so callers can ask
 * it without testing first.
 */
#include "app/library/TB_ItemCol.h"

#include "document/library/TB_CatalogNode.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

TB_ItemElem::TB_ItemElem() = default;

TB_ItemElem::TB_ItemElem(const TB_Node* node) : m_nodeId(node ? node->GetId() : UT_Id(0)), m_hasNode(node != nullptr) {}

TB_ItemElem::TB_ItemElem(CAnimationSetObj* project, AS_DopeSheetId scene, AS_CommonLevelId level)
    : m_project(project), m_scene(scene), m_level(level)
{
}

TB_ItemElem::TB_ItemElem(CAnimationSetObj* project, AS_DopeSheetId scene, const UT_Id& media)
    : m_project(project), m_scene(scene), m_media(media)
{
}

TB_ItemElem::TB_ItemElem(const TB_ItemElem& level, DopeSheetDrawingId drawing)
    : m_project(level.m_project), m_scene(level.m_scene), m_level(level.m_level), m_drawing(drawing)
{
}

TB_Node* TB_ItemElem::GetNode() const
{
    if (!m_hasNode)
        return nullptr;
    AS_MediaManager* media = AS_MediaManager::GetInstance();
    return media ? dynamic_cast<TB_Node*>(media->FindTemplateNode(m_nodeId)) : nullptr;
}

TB_CatalogNode* TB_ItemElem::GetCatalogNode() const
{
    return dynamic_cast<TB_CatalogNode*>(GetNode());
}

UT_Id TB_ItemElem::GetGuid() const
{
    return m_hasNode ? m_nodeId : UT_Id();
}

// A loaded template also has a scene id and no level, so the media test is what tells it from a
// scene of the project.
bool TB_ItemElem::IsDopeSheet() const
{
    return !m_scene.IsNone() && m_level.IsNone() && !IsMedia();
}

bool TB_ItemElem::Equal(const TB_ItemElem& other) const
{
    return m_hasNode == other.m_hasNode && m_nodeId == other.m_nodeId && m_project == other.m_project &&
           m_scene == other.m_scene && m_level == other.m_level && m_drawing == other.m_drawing;
}

CDopeSheetObj* TB_ItemElem::GetDopeSheet() const
{
    if (!m_project)
        return nullptr;
    // A template's scene is reached through its media object, not through the project's own list
    // of scenes.
    if (IsMedia()) {
        AS_MediaObj* media = GetMediaObj();
        return media ? media->GetDopeSheet() : nullptr;
    }
    return m_project->GetDopeSheet(m_scene);
}

AS_DopeSheetLevelObj* TB_ItemElem::GetLevel() const
{
    CDopeSheetObj* scene = GetDopeSheet();
    return scene && !m_level.IsNone() ? scene->GetLevelPtr(m_level) : nullptr;
}

AS_MediaObj* TB_ItemElem::GetMediaObj() const
{
    AS_MediaManager* manager = m_project ? m_project->GetMediaManager() : nullptr;
    return manager ? manager->Find(m_media) : nullptr;
}

AS_DrawingLevelObj* TB_ItemElem::GetDrawingLevel() const
{
    return dynamic_cast<AS_DrawingLevelObj*>(GetLevel());
}

AS_DopeSheetDrawingObj* TB_ItemElem::GetDrawingObj() const
{
    AS_DrawingLevelObj* level = GetDrawingLevel();
    // The value -1 stands for no drawing, so a plain level element gives null here.
    return level && m_drawing != -1 ? level->GetDrawing(m_drawing) : nullptr;
}

bool TB_ItemElem::IsLocked() const
{
    const TB_Node* node = GetNode();
    return !node || node->IsLocked();
}

TB_ItemId TB_ItemCol::Add(const TB_ItemElem& element)
{
    // The counter starts at 1 and is raised first, so the first elements get 2, 3 and 4, and 0
    // stays free to mean none.
    ++m_lastId;
    m_items.emplace(TB_ItemId(m_lastId), element);
    return m_lastId;
}

void TB_ItemCol::RemoveItem(const TB_ItemId& id)
{
    m_items.erase(id);
}

const TB_ItemElem& TB_ItemCol::At(const TB_ItemId& id) const
{
    const auto found = m_items.find(id);
    // The reference to a held element stays good while others are added, because a map does not
    // move its entries.
    return found == m_items.end() ? Empty() : found->second;
}

TB_ItemElem& TB_ItemCol::At(const TB_ItemId& id)
{
    const auto found = m_items.find(id);
    // Callers never change the empty element they get for an id that is not held.
    return found == m_items.end() ? const_cast<TB_ItemElem&>(Empty()) : found->second;
}

TB_ItemId TB_ItemCol::Find(const UT_Id& guid) const
{
    return FindIf(TB_EqualGUID(guid));
}

const TB_ItemElem& TB_ItemCol::Empty()
{
    static const TB_ItemElem s_empty;
    return s_empty;
}
