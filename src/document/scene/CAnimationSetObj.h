#pragma once

#include "foundation/commands/AS_DopeSheetId.h"
#include "foundation/database/DB_ProjectRoot.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/ids/UT_Id.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class AS_DopeSheetNotifProxy;
class AS_MediaManager;
class AS_SoundFileManager;
class CDopeSheetObj;
class CM_Palette;
class CM_PaletteList;
class CPenStyleList;
class PR_UserColorSettings;
class TB_NodeInterface;
class UT_UndoRedoManager;

// The project: the root of everything a user edits. It owns the scenes, the main palette list, the pen styles, the
// column settings, the media and sound-file managers, the undo history and the scene notification proxy; it knows
// the current scene, the frame rate and camera size of every scene, and the project folder.
//
// One project is open at a time: the document publishes it in s_pAS, through which the managers' GetInstance find
// it. Building a project installs its palette list's document context and the restore-scene hook of the commands.
//
// Deleted scenes stay in the scene map, marked deleted, until the next store, which drops them from the project
// (a file store also registers their files for deletion when asked).
//
// Stored (the project file's body, without type id in front) as the next scene id, the main palette list, the media
// manager, the scene count and the scenes in ascending id order, the order count and the order's scene ids, the pen
// styles, the column settings, frame rate, camera height and width, and the font table. Every failure to read is a
// DB_Exception.
class CAnimationSetObj : public DB_ProjectRoot
{
public:
    // 1: the current scene is one of the project's; 0: it is the scene of a library template opened for editing.
    enum SceneType
    {
        kTemplateScene = 0,
        kProjectScene = 1,
    };

    // An entry of the scene map: the scene (owned), whether it is deleted and whether its files go with it.
    class DopeSheetNode
    {
    public:
        explicit DopeSheetNode(std::unique_ptr<CDopeSheetObj> scene);
        DopeSheetNode(DopeSheetNode&&) noexcept;
        DopeSheetNode& operator=(DopeSheetNode&&) noexcept;
        ~DopeSheetNode();

        CDopeSheetObj* GetDopeSheet() const { return m_scene.get(); }
        bool IsDeleted() const { return m_deleted; }
        bool IsDeleteFiles() const { return m_deleteFiles; }

    private:
        friend class CAnimationSetObj;

        std::unique_ptr<CDopeSheetObj> m_scene;
        bool m_deleted = false;
        bool m_deleteFiles = false;
    };

    // The format name under which copied cells go on the clipboard; the same on every system and in every language.
    static constexpr char kClipboardFormat[] = "QuenDala Technologies Dope Object (Animation)";

    // The open project; set by the document, not owned.
    static CAnimationSetObj* s_pAS;

    CAnimationSetObj();
    CAnimationSetObj(const CAnimationSetObj&) = delete;
    CAnimationSetObj& operator=(const CAnimationSetObj&) = delete;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    ~CAnimationSetObj() override;

    // Turns an empty project into a new one with one scene, named by the given name or the default scene name.
    void InitializeEmptyAnim(const UT_String& sceneName);
    void Set_AnimationSet_Name(const UT_String& name) { m_name = name; }
    UT_String Get_AnimationSet_Name() const override { return m_name; }
    // The project folder, given to every scene and to the sound-file manager.
    void SetRootDirectory(const PL_FileSpec& folder) override;
    PL_FileSpec GetRootDirectory() const { return m_rootDirectory; }
    CM_Palette* CreateDefaultPalette();
    void CreateDefaultPenStyles();

    CM_PaletteList* GetMainPaletteList() const { return m_mainPaletteList.get(); }
    // The current scene's palette list; null without a current scene.
    CM_PaletteList* GetCurrentPaletteList();
    const CM_PaletteList* GetCurrentPaletteList() const;
    CPenStyleList* GetPenStyles() const { return m_penStyles.get(); }
    UT_UndoRedoManager* GetUndoRedoManager() const { return m_undoRedoManager.get(); }
    AS_DopeSheetNotifProxy* GetDopeSheetNotifProxy() const { return m_notifProxy.get(); }
    PR_UserColorSettings* GetTimelineSettings() const { return m_columnSettings.get(); }
    AS_MediaManager* GetMediaManager() const { return m_mediaManager.get(); }
    AS_SoundFileManager* GetSoundFileManager() const { return m_soundFileManager.get(); }
    int GetFrameRate() const { return m_frameRate; }
    int GetCameraWidth() const { return m_cameraWidth; }
    int GetCameraHeight() const { return m_cameraHeight; }
    int GetFileVersion() const { return m_fileVersion; }
    CDopeSheetObj* GetCurrentDopeSheet() const { return m_currentDopeSheet; }
    bool IsCurrDSaScene() const { return m_sceneType == kProjectScene; }
    bool IsCurrDSaTemplate() const { return m_sceneType == kTemplateScene; }
    TB_NodeInterface* FindTemplateNode(const UT_Id& id) const;
    // Drawn at random when the project object is made and never stored: it tells this open project from any other,
    // in this program or another, whose scenes carry the same small ids. Every scene of the project carries it.
    const UT_Id& GetSessionId() const { return m_sessionId; }
    UT_String GetClipboardFormat() const;

    // Scenes.
    AS_DopeSheetId GetNextDopeSheetId() { return m_nextDopeSheetId++; }
    // Takes the scene; a scene with an id the map holds replaces that entry (the old scene is deleted). Inserted in
    // the order at the position, or appended when the position is past the end (-1, for instance).
    void AddDopeSheet(CDopeSheetObj* scene, int position);
    // Marks the scene deleted and takes it out of the order; when it was current, the scene now at its place (or
    // the last one) becomes current. Nothing for an id that names no live scene.
    void DeleteDopeSheet(AS_DopeSheetId id, bool deleteFiles);
    // The live scene with the id; else the scene of the media object with the id; null when there is none.
    CDopeSheetObj* GetDopeSheet(AS_DopeSheetId id) const;
    // The index in the order of the scene GetDopeSheet finds; the order's size when it is not there.
    std::size_t GetDopeSheetPos(AS_DopeSheetId id) const;
    std::size_t GetNumberOfDopeSheets() const { return m_dopeSheetOrder.size(); }
    CDopeSheetObj* GetDopeSheetAt(std::size_t index) const { return m_dopeSheetOrder.at(index); }
    // Moves the scene at index from before the scene at index to (to equal to the size: to the end). Nothing when
    // to is from or from + 1, or an index is out of range.
    void ReorderDopeSheet(unsigned from, unsigned to);
    // False for a name that cannot name a scene or that a scene of the order has already (case-sensitive).
    bool ValidateDopeSheetName(const UT_String& name) const;
    // Makes the scene current: gives it its default camera and puts the global cell iterator and scene-planning
    // selection on it.
    void SetCurrentDopeSheet(CDopeSheetObj* scene, SceneType type);
    // A live scene of the map (type 1), else the scene of a media object (type 0). False, and nothing changes, when
    // neither has the id; a deleted scene cannot be made current.
    bool SetCurrentDopeSheet(AS_DopeSheetId id);

    // Settings and state.
    void SettingsChanged(int frameRate, int width, int height);
    void SetModified(bool modified) { m_modified = modified; }
    bool IsSomethingModified() const;
    // Called after the save transaction committed: the project is unmodified again.
    void SaveWasSuccessfull();
    // The folder of every scene of the order and its subfolders; true when all exist.
    bool CreateDirectories() const;

private:
    class PaletteContext;

    // Makes the scene with the id current unless it is, and tells the observers; the commands' restore hook.
    static void RestoreScene(const AS_DopeSheetId& id);
    // Drops the deleted scenes for good, registering their files for deletion when asked.
    void PurgeDeletedDopeSheets();
    void LoadFontTable(CPersistentStore& store);

    std::int32_t m_nextDopeSheetId = 1;
    std::map<AS_DopeSheetId, DopeSheetNode> m_dopeSheetMap;
    std::vector<CDopeSheetObj*> m_dopeSheetOrder;
    CDopeSheetObj* m_currentDopeSheet = nullptr;
    SceneType m_sceneType = kProjectScene;
    UT_String m_name;
    PL_FileSpec m_rootDirectory;
    std::unique_ptr<CM_PaletteList> m_mainPaletteList;
    std::unique_ptr<CPenStyleList> m_penStyles;
    std::unique_ptr<PR_UserColorSettings> m_columnSettings;
    std::unique_ptr<UT_UndoRedoManager> m_undoRedoManager;
    std::unique_ptr<AS_DopeSheetNotifProxy> m_notifProxy;
    bool m_modified = false;
    std::unique_ptr<AS_MediaManager> m_mediaManager;
    std::unique_ptr<AS_SoundFileManager> m_soundFileManager;
    std::int32_t m_frameRate = 12;
    std::int32_t m_cameraHeight = 375;
    std::int32_t m_cameraWidth = 500;
    // The version of the file the project came from; 53 once stored.
    mutable std::int32_t m_fileVersion = 53;
    std::unique_ptr<PaletteContext> m_paletteContext;
    UT_Id m_sessionId;
};
