#pragma once

#include "document/scene/AS_CommonLevelId.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/commands/AS_DopeSheetId.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/ids/UT_Id.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/strings/UT_String.h"
#include "graphics/canvas/VS_RGBA.h"

#include <map>
#include <memory>
#include <vector>

class AS_CameraLevelObj;
class AS_DopeSheetLevelObj;
class AS_DrawingLevelObj;
class AS_MediaManager;
class AS_SPCompositionOrder;
class CM_PaletteList;

// One scene of the project: its levels, their composition order, its cameras, its background and its folder inside
// the project folder. It hands out level ids (from 2001 on, never reused) and keeps level names unique on request.
//
// Deleted levels stay in the level list, marked deleted, until the project is stored to its file or a level with
// the same id takes their place; stores into memory streams keep and write them.
//
// Stored (version 53) as the level count (i32) and the levels as typed objects, the scene id, the name, the
// background bytes red, blue, green and alpha, the visible flag, the composition order as a typed object, the last
// level id and the current camera's level id. Every failure to read is a DB_Exception.
class CDopeSheetObj : public CPersistentObjBase
{
public:
    // One entry of the level list: the level (owned), whether it is deleted and whether its files go with it.
    class LevelListElem
    {
    public:
        explicit LevelListElem(std::unique_ptr<AS_DopeSheetLevelObj> level);
        LevelListElem(LevelListElem&&) noexcept;
        LevelListElem& operator=(LevelListElem&&) noexcept;
        ~LevelListElem();

        AS_DopeSheetLevelObj* GetLevel() const { return m_level.get(); }
        bool IsDeleted() const { return m_deleted; }
        bool IsDeleteFiles() const { return m_deleteFiles; }

    private:
        friend class CDopeSheetObj;

        std::unique_ptr<AS_DopeSheetLevelObj> m_level;
        bool m_deleted = false;
        bool m_deleteFiles = false;
    };

    CDopeSheetObj();
    CDopeSheetObj(const CDopeSheetObj&) = delete;
    CDopeSheetObj& operator=(const CDopeSheetObj&) = delete;

    void Load(CPersistentStore& store) override;
    // A file store first purges the deleted levels (registering their files for deletion when asked); a memory
    // stream writes every entry, deleted ones included.
    void Store(CPersistentStore& store) const override;
    ~CDopeSheetObj() override;

    // Sets id, name and palette list and gives the scene a new, empty composition order.
    void Initialize(AS_DopeSheetId id, const UT_String& name, CM_PaletteList* palettes);

    AS_DopeSheetId GetId() const { return m_id; }
    const UT_String& GetName() const { return m_name; }
    void Rename(const UT_String& name) { m_name = name; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    CM_PaletteList* GetPalList() const { return m_palettes; }
    void SetPalList(CM_PaletteList* palettes) { m_palettes = palettes; }
    void SetBackgroundColor(VS_RGBA color) { m_backgroundColor = color; }
    VS_RGBA GetBackgroundColor() const { return m_backgroundColor; }
    AS_SPCompositionOrder* GetSPCompositionOrder() { return m_compositionOrder.get(); }
    const AS_SPCompositionOrder* GetSPCompositionOrder() const { return m_compositionOrder.get(); }
    // The project's media manager; not owned.
    // Also the media manager of every media-link level of the scene.
    void SetMediaManager(AS_MediaManager* manager);
    AS_MediaManager* GetMediaManager() const { return m_mediaManager; }
    // The session id of the open project the scene belongs to (CAnimationSetObj::GetSessionId); 0 for a scene of no
    // project, such as a template's. Not stored.
    void SetProjectSessionId(const UT_Id& id) { m_projectSessionId = id; }
    const UT_Id& GetProjectSessionId() const { return m_projectSessionId; }

    // Levels.
    DopeSheetLevelId GetNextLevelId() { return ++m_lastLevelId; }
    DopeSheetLevelId GetLastLevelId() const { return m_lastLevelId; }
    // Takes the level. A level with the id of an entry replaces that entry's level in place (the old object is
    // deleted) and the entry is live again; a new id appends an entry. Null is ignored. Returns true.
    bool AddLevel(AS_DopeSheetLevelObj* level);
    // Marks the level deleted; it stays in the list and the map. The composition order's result.
    bool DeleteLevel(DopeSheetLevelId id, bool deleteFiles);
    // A drawing level's name names its files: a name another level of the scene has (ignoring case, clones aside),
    // or one that cannot be a file name, is refused (false) and the level keeps its name.
    bool RenameLevel(DopeSheetLevelId id, const UT_String& name);
    // A new level sharing the source's data, under the new id (-1: the next one, spent even when cloning fails).
    // The new id, or -1 when the source is missing or cannot be cloned.
    DopeSheetLevelId CloneLevel(DopeSheetLevelId sourceId, DopeSheetLevelId newId, bool copyData);
    // The same with data of its own, under a unique form of the source's name.
    DopeSheetLevelId DuplicateLevel(DopeSheetLevelId sourceId, DopeSheetLevelId newId, bool copyData);
    // Takes levels an unfinished edit has just added out of the scene for good, as if they had never been there: their
    // entries leave the level list and the composition order, and the last level id goes back to the given value.
    // Only for levels nothing else refers to yet (their clones among them).
    void TakeBackNewLevels(const std::vector<DopeSheetLevelId>& ids, DopeSheetLevelId lastLevelId);
    // Deleted levels included; null for an unknown id.
    AS_DopeSheetLevelObj* GetLevelPtr(DopeSheetLevelId id) const;
    // The first live level of the list with that shared data, or null.
    AS_DopeSheetLevelObj* GetLevelPtr(AS_CommonLevelId id) const;
    bool IsLevelIdExist(DopeSheetLevelId id) const { return m_levelMap.count(id) != 0; }
    // Entries of the level list, deleted ones included: the bound of GetLevelListElem.
    std::size_t GetNumberOfLevel() const { return m_levelList.size(); }
    // The levels of the scene: the entries not deleted. What the scene holds for the user and its limits count.
    std::size_t GetNumberOfLiveLevels() const;
    const LevelListElem& GetLevelListElem(std::size_t index) const { return m_levelList.at(index); }
    // Whether a live level has the name, ignoring case.
    bool CheckLevelName(const UT_String& name) const;
    AS_DopeSheetLevelObj* FindLevelWithName(const UT_String& name) const;
    // Whether the name can name the level's files: usable as a file name and held by no other live level (its
    // clones aside).
    bool IsFreeFileName(const AS_DopeSheetLevelObj* level, const UT_String& name) const;
    // The name when no live level has it; else the name numbered on ("Peg 2" gives "Peg 3", "Peg" gives "Peg 2").
    UT_String UniqLevelName(const UT_String& name) const;
    // False when deleting the levels would leave the scene without a vector, bitmap, sound or media-link level.
    bool CanDeleteLevelList(const std::vector<DopeSheetLevelId>& ids) const;
    // The first live level other than the given one that shares its data and is not in the ids; null when there is
    // none or the level is not clonable.
    AS_DopeSheetLevelObj* FindCloneBrotherLevel(DopeSheetLevelId id, const std::vector<DopeSheetLevelId>& ids) const;
    int GetNumberOfVisibleFrames() const;
    // The last frame of the composition order's frame range.
    int GetDSMaxRange() const;
    void InvalidateFrameRange();

    // Cameras. The default camera exists in every scene made current or loaded, outside the level list, and is
    // never stored.
    AS_CameraLevelObj* GetCurrentCamera() const { return m_currentCamera; }
    void SetCurrentCamera(AS_CameraLevelObj* camera) { m_currentCamera = camera; }
    AS_CameraLevelObj* GetDefaultCamera() const { return m_defaultCamera.get(); }
    AS_CameraLevelObj* FindCamera(DopeSheetLevelId id) const;
    // Builds the default camera once; it becomes current when the scene has no current camera.
    void AddDefaultCamera(int width, int height);
    void UpdateCameraSettings(unsigned width, unsigned height);
    // The default camera, and a vector drawing level when the order has no drawing level.
    void AddDefaultLevels(int width, int height);
    // The default camera, a camera level (made current), a peg, then AddDefaultLevels.
    void AddDefaultLevelsForNewScene(int width, int height);

    // Files: the scene folder is the project folder and "Scene-%03d" of the scene id.
    PL_FileSpec GetRootDir() const;
    // The project folder; every level (deleted ones too) gets the scene folder.
    void SetRootDir(const PL_FileSpec& projectFolder);
    // The subfolders "Bitmap" and "Drawing" of the scene folder; true when both exist.
    bool CreateDirectories();
    void DeleteAllFiles();
    void PurgeForDelete();
    void ClearModifiedFlag(bool flag);

private:
    // Removes the deleted entries for good before a file store; their files go when asked and no clone is left.
    void PurgeDeletedLevels();
    void RebuildLevelMap();
    // Throws DB_Exception when two live drawing levels (clones aside) have one name.
    void CheckLevelFileNames() const;
    // Renames a drawing level whose name is taken or cannot be a file name to a free one.
    void GiveOwnFileName(AS_DrawingLevelObj* level);
    LevelListElem* FindEntry(DopeSheetLevelId id);

    std::vector<LevelListElem> m_levelList;
    std::map<DopeSheetLevelId, AS_DopeSheetLevelObj*> m_levelMap;
    DopeSheetLevelId m_lastLevelId = 2000;
    AS_DopeSheetId m_id;
    UT_String m_name;
    bool m_visible = true;
    std::unique_ptr<AS_SPCompositionOrder> m_compositionOrder;
    PL_FileSpec m_projectFolder;
    AS_CameraLevelObj* m_currentCamera = nullptr;
    std::unique_ptr<AS_CameraLevelObj> m_defaultCamera;
    CM_PaletteList* m_palettes = nullptr;
    AS_MediaManager* m_mediaManager = nullptr;
    UT_Id m_projectSessionId{0};
    VS_RGBA m_backgroundColor{255, 255, 255, 255};
};
