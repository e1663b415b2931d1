#pragma once

#include "foundation/commands/AS_DopeSheetId.h"
#include "foundation/ids/UT_Id.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/shared/UT_Hook.h"
#include "foundation/shared/UT_ShareBase.h"
#include "foundation/strings/UT_String.h"

#include <functional>
#include <memory>
#include <vector>

class AS_CellIterator;
class AS_DopeSheetRenderData;
class CDopeSheetObj;
class CGraphicOps;
class CM_PaletteList;
class DD_DragObject;
class GR_BezierPath2d;
class MMX_SoundBuffer;
class SP_Cube;
class TB_TemplateNodeInterface;

// One library template used in the project as a nested scene. The scene is built from the template on first use and
// kept until the media is unloaded; a template that fails to load is not tried again until then.
//
// Stored as the id (u64) and the name; memory streams add the scene id (i32). Files of versions 30 and 31 hold the
// local flag, a template path as the name and a drag file descriptor (read and dropped) instead; version 40 puts the
// local flag before the id.
//
// The template of an old file is named by its path only. Until a library finds it, the media keeps that link: it is
// stored with the name the template would have in the library, "Local/" or "Global/" and the path, and a media read
// with such a name is looked up by it again.
class AS_MediaObj : public CPersistentObjBase, public UT_ShareBase
{
public:
    AS_MediaObj();
    explicit AS_MediaObj(TB_TemplateNodeInterface* node);
    AS_MediaObj(TB_TemplateNodeInterface* node, AS_DopeSheetId sceneId);
    // Node, id, scene id and name; nothing loaded.
    AS_MediaObj(const AS_MediaObj& other);
    AS_MediaObj& operator=(const AS_MediaObj&) = delete;
    ~AS_MediaObj() override;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    UT_Id GetGuid() const { return m_id; }
    void SetGuid(const UT_Id& id) { m_id = id; }
    AS_DopeSheetId GetDopeSheetId() const { return m_sceneId; }
    void SetDopeSheetId(AS_DopeSheetId id) { m_sceneId = id; }
    TB_TemplateNodeInterface* GetTemplateNode() const { return m_node; }
    // A node found for a compatibility link resolves it: from then on the media is stored by the node's id and name.
    void SetTemplateNode(TB_TemplateNodeInterface* node);

    // The template node's name when a node is attached, else the stored one.
    UT_String GetName() const;
    // The node's full display name, or the stored name without a node.
    void GetFullPath(UT_String& path) const;
    // The stored name and local flag, which name the template in files of versions 30 and 31.
    void GetCompatibilityURL(UT_String& path, bool& local) const;
    // Whether the media names its template by path (GetCompatibilityURL) and no library has found it yet.
    bool IsCompatibilityLink() const { return m_compatibilityLink && !m_node; }
    // The full name the template of a compatibility link has in the library: "Local/" or "Global/", then the path.
    UT_String GetCompatibilityKey() const;

    // Builds the scene on first use; true when it is there.
    bool Load() const;
    bool IsLoaded() const { return m_scene != nullptr; }
    CM_PaletteList* GetPaletteList() const;
    // The nested scene, built on first use; null when it cannot be loaded.
    CDopeSheetObj* GetDopeSheet() const;
    bool GetCellIterator(AS_CellIterator& iterator) const;
    // The number of frames the nested scene shows; 0 for a media that cannot be loaded or shows nothing.
    int GetLength() const;

    // Draws the nested scene at the media frame, in the plane of the level that shows it.
    void Draw(CGraphicOps& ops, unsigned int mediaFrame) const;
    // Extends the cube by the boxes of the drawing levels the nested scene shows at the media frame, as seen from
    // the camera; nothing for a media that cannot be loaded.
    void GetBoundingCube(unsigned int mediaFrame, SP_Cube& cube) const;
    // Whether the path, in the plane of the level that shows the media, touches a drawing of the nested scene.
    bool IsIntersecting(int mediaFrame, const GR_BezierPath2d& path) const;
    // Appends the buffers of the nested scene's visible sound levels (only the streamed ones when asked).
    void GetSoundBuffers(std::vector<MMX_SoundBuffer*>& buffers, bool streamedOnly) const;

    // The cell payload of an iterator over a whole scene, with every drawing of each level: the drag-and-drop layer
    // builds it and installs the maker at start-up. A new payload, the caller's; null when it cannot be made.
    using DragObjectMaker = std::function<DD_DragObject*(const AS_CellIterator& wholeScene)>;
    static UT_Hook<DragObjectMaker>& DragObjectHook();
    // The nested scene as a cell payload (a level descriptor list over a level list), loading it first; the caller
    // owns it. Null when the media cannot be loaded or no maker is installed.
    DD_DragObject* GetDragObject() const;

    void Edit();
    bool IsEdited() const { return m_edited; }
    // Drops the scene and palettes and forgets the length, a failed load and the edited state.
    void Unload();
    void NotifyNodeDeleted();
    void NotifyNodeRenamed();

private:
    void ClearDopeSheet() const;
    void LoadFirstTime() const;
    int ComputeLength() const;
    // The nested scene composed at the media frame; false when the media cannot be loaded.
    bool Compose(AS_DopeSheetRenderData& data, int mediaFrame) const;

    UT_Id m_id;
    AS_DopeSheetId m_sceneId;
    UT_String m_name;
    TB_TemplateNodeInterface* m_node = nullptr;
    bool m_local = false;
    bool m_compatibilityLink = false;
    // The scene is a cache of the template's content: built by const queries.
    mutable std::unique_ptr<CDopeSheetObj> m_scene;
    mutable std::unique_ptr<CM_PaletteList> m_palettes;
    mutable int m_length = -1;
    mutable bool m_loadFailed = false;
    bool m_edited = false;
};
