#pragma once

#include "app/timeline/TL_LayerList.h"
#include "document/scene/AS_COVisIdx.h"
#include "document/scene/AS_CellIteratorObserverInterface.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"
#include "document/scene/AS_LevelIds.h"
#include "uikit/widgets/CUI_ColorPickerListener.h"

#include <map>
#include <set>
#include <vector>

class AS_CellIterator;
class AS_CellIteratorObservable;
class AS_DopeSheetLevelObj;
class CAnimationSetObj;
class DT_ScenePlanningToolManagerInterface;
class SPO_SettingsMgr;
class UT_ComplexCommand;

// The timeline's rows over the current scene: one layer per entry of the scene's composition order, kept by level
// id across rebuilds, of which the entries not hidden under a collapsed parent are the rows. The selection is kept
// in internal indices (composition-order entries) and mirrored onto the global cell iterator, so the exposure sheet
// and the timeline select alike.
//
// Row edits (moves, bar drags, drops, menu commands) are not carried into the scene yet: they change nothing.
class TL_WebQuenLayerList : public TL_LayerList,
                            public AS_CellIteratorObserverInterface,
                            public AS_DopeSheetObserverInterface,
                            public CUI_ColorPickerListener
{
public:
    TL_WebQuenLayerList() = default;
    TL_WebQuenLayerList(const TL_WebQuenLayerList&) = delete;
    TL_WebQuenLayerList& operator=(const TL_WebQuenLayerList&) = delete;
    // Leaves the project's and the iterator's observers, so that neither calls a list that is gone.
    ~TL_WebQuenLayerList() override;

    // A null project disconnects.
    void ConnectToDataSet(CAnimationSetObj* project, AS_CellIteratorObservable* iterator, SPO_SettingsMgr* settings);
    CAnimationSetObj* GetAnimationSet() const { return m_animationSet; }

    void MarkForUpdate(bool keepSelection) override;
    // −1 stands for every level.
    void MarkLevelForUpdate(DopeSheetLevelId id);
    void Update(bool keepSelection) override;
    bool IsUpdatePending() const { return m_fullUpdatePending || m_partialUpdatePending; }
    void ClearInternalLayers();
    // Marks the layers a change of the scene touched; the rebuild waits for Update.
    void OnUpdateDopeSheet(const AS_DopeSheetUpdateData& data);

    int GetNumberOfLayers() const override { return static_cast<int>(m_visibleIndices.size()); }
    TL_Layer* GetLayer(int row) const override;
    int GetNumberOfInternalLayers() const { return static_cast<int>(m_internalLayers.size()); }
    TL_Layer* GetInternalLayer(int internal) const;
    int FindInternalLayerIndexFromLevelId(DopeSheetLevelId id) const;
    DopeSheetLevelId GetInternalLevelId(int internal) const;
    // The internal index of a row, −1 outside the rows.
    int GetInternalIndex(int row) const;
    // The row of an internal index, −1 when the entry is hidden.
    int GetRowOfInternal(int internal) const;

    // Selection: rows in, internal indices kept.
    TL_Selection GetSelection() const override;
    void SetSelection(const TL_Selection& rows) override;
    void SetInternalSelection(const TL_Selection& selection);
    TL_Selection GetInternalSelection() const { return m_selection; }
    void SetSelectionOnIterator(const TL_Selection& selection, AS_CellIterator& iterator, bool useLayerRanges,
                                bool explicitColumns, bool fromFrameZero) const;
    void NotifySelectionListeners() override;
    void ReflectCellIteratorSelection();
    bool IsNotifyingCellIterator() const { return m_notifyingCellIterator; }
    bool ChildIsSelected(int row) const override;
    bool GetSelectedLayerRange(AS_COVisIdxCol& entries, bool includeHiddenChildren, bool useCurrentLevel,
                               bool topLevelOnly) const;
    bool GetSelectedIterator(AS_CellIterator& iterator) const;
    void SetSelectionWithChilds(const TL_Selection& rows) override { SetSelection(rows); }

    // Steps the selection to the next or previous row (the first or last without one), as the level commands do.
    void NextLevel();
    void PreviousLevel();

    void OnUpdateCellIterator(const AS_CellIteratorObserverData& data) override;
    void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override;

    // Row edits: not carried into the scene.
    void CenterOnSelectedLevel() override {}
    void MoveSelectionOnLayer(int, bool, bool) override {}
    bool TestMoveSelectionOnLayer(int, bool, bool) override { return false; }
    void DragSelectionBars(int, int, PL_Keyboard::Flags) override {}
    void DropSelectionBars(int, int, PL_Keyboard::Flags) override {}
    bool CanDragSelectionBars(PL_Keyboard::Flags) override { return false; }
    void DragStretchSelectionFromEnd(int, PL_Keyboard::Flags) override {}
    void DragStretchSelectionFromStart(int, PL_Keyboard::Flags) override {}
    void DropStretchSelectionFromEnd(int, PL_Keyboard::Flags) override {}
    void DropStretchSelectionFromStart(int, PL_Keyboard::Flags) override {}
    void DragHandle(int, PL_Keyboard::Flags) override {}
    void DropHandle(int, PL_Keyboard::Flags) override {}
    bool CanStretchSelectionFromStart() override { return false; }
    bool CanStretchSelectionFromEnd() override { return false; }
    void DetachSelection() override {}
    void DeleteSelection() override {}
    bool IsSelectionCanBeDeleted() const override { return false; }
    void CollapseLayer(int) override {}
    void ExpandLayer(int) override {}
    void ShowChildElements(int, bool) override {}
    void RenameSelection() override {}
    void DeleteSelectionContent(bool) override {}
    void ShowAll(bool) override {}
    bool TestHidedLayer() override { return false; }
    bool IsSelectionComplete() const override { return true; }
    int GetEffectiveStartFrame() override;
    int GetEffectiveNumberOfFrames(bool withGhost) override;
    int GetNumberOfFrames(bool withGhost) override;
    int GetSelectionStartFrame() override;
    int GetSelectionNumberOfFrames() override;
    // Writes a layer's shown flag into the scene: alone as its own undo step, or gathered into a group.
    void UpdateLayerShowState(int row) override;
    void UpdateInternalLayerShowState(int internal, UT_ComplexCommand* group);
    TL_DragObject* CreateSelectionDragObject(bool, bool) override { return nullptr; }
    bool TestExternalMoveOnLayer(TL_DragObject&, DD_DropMode&, int, PL_Keyboard::Flags, bool, bool) override
    {
        return false;
    }
    bool TestExternalMoveOnTrack(TL_DragObject&, DD_DropMode&, int, PL_Keyboard::Flags, int, bool) override
    {
        return false;
    }
    void ExternalMoveOnLayer(TL_DragObject&, DD_DropMode&, int, PL_Keyboard::Flags, bool, bool) override {}
    void ExternalMoveOnTrack(TL_DragObject&, DD_DropMode&, int, PL_Keyboard::Flags, int, int, bool) override {}
    void ClearExternalMoveOnLayer() override {}
    int GetDragObjectNumberOfLayers(TL_DragObject&) const override { return 0; }
    int GetDragObjectNumberOfFrames(TL_DragObject&) const override { return 0; }
    void FillMenuForLayerSelection(TL_Menu&) override {}
    void FillMenuForTrackSelection(TL_Menu&) override {}
    bool ExecuteMenuCommand(int, TL_BasicWindow&) override { return false; }
    void FillTracksViewMenu(TL_Menu&) override {}
    int GetMaxNumberOfFrames() const override { return 16000; }
    int GetMaxNumberOfLayers() const override { return 10000; }
    void SetSoloMode(bool solo) override { m_soloMode = solo; }
    bool IsInSoloMode() const override { return m_soloMode; }
    void AddPegElement() override {}
    void AddPegReparent() override {}
    void AddElement() override {}
    int GetNumberOfScenes() const override;
    UT_String GetSceneName(int index) const override;
    int GetCurrentScene() const override;
    void SetCurrentScene(int) override {}

    // The colour picker edits the first selected layer's bar colour (target 0) or its background (target 1); the
    // colours are settings of the project, not undoable edits.
    void OnColorPickerChange(const CM_Color& color) override;
    void OnColorTypeChange(bool) override {}
    void SetColorPickerTarget(int target) { m_colorPickerTarget = target; }
    int GetColorPickerTarget() const { return m_colorPickerTarget; }

    // The scene mode changed: the sound waveforms shown are those of the other mode's sound.
    void OnSceneModeSwitch();
    bool MustDrawSoundWaveforms() const { return m_drawSoundWaveforms; }

    // The scene-planning tool manager whose chosen tool tells the keyframe commands which functions they edit.
    void SetSPToolManager(DT_ScenePlanningToolManagerInterface* manager) { m_spToolManager = manager; }
    DT_ScenePlanningToolManagerInterface* GetSPToolManager() const { return m_spToolManager; }

private:
    struct Walk;
    void Disconnect();
    TL_Layer* RefreshOrCreateLayer(int entry, AS_DopeSheetLevelObj& level, const Walk& walk, TL_Layer* existing);
    bool IsEntryShown(int entry, AS_DopeSheetLevelObj& level, Walk& walk) const;
    void KeepSelectionByLevelId(const std::vector<DopeSheetLevelId>& ids, DopeSheetLevelId currentId,
                                const TL_Selection& oldSelection);
    void SelectRow(int row);

    AS_CellIteratorObservable* m_cellIterator = nullptr;
    CAnimationSetObj* m_animationSet = nullptr;
    std::vector<DopeSheetLevelId> m_internalLevelIds;
    std::vector<TL_Layer*> m_internalLayers;
    std::vector<int> m_visibleIndices;
    TL_Selection m_selection;
    bool m_soloMode = false;
    bool m_notifyingCellIterator = false;
    bool m_fullUpdatePending = false;
    bool m_partialUpdatePending = false;
    std::set<DopeSheetLevelId> m_levelsToUpdate;
    SPO_SettingsMgr* m_settingsMgr = nullptr;
    std::map<DopeSheetLevelId, DopeSheetLevelId> m_rememberedChildren;
    bool m_observing = false;
    int m_colorPickerTarget = 0;
    bool m_drawSoundWaveforms = false;
    DT_ScenePlanningToolManagerInterface* m_spToolManager = nullptr;
};
