#pragma once

#include "app/timeline/TL_LayerList.h"
#include "app/timeline/toolkit/TL_Menu.h"
#include "app/timeline/toolkit/TL_SimpleMenuItem.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_COVisIdx.h"
#include "document/scene/AS_CellIteratorObserverInterface.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/commands/AS_DopeSheetId.h"
#include "uikit/widgets/CUI_ColorPickerListener.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class AS_CellIterator;
class MMX_SoundData;
class AS_PegLevelObj;
class AS_SPCompositionOrder;
class UT_Command;
class AS_CellIteratorObservable;
class AS_DopeSheetLevelObj;
class CAnimationSetObj;
class CDopeSheetObj;
class DD_DragLevelDescriptorList;
class DD_DragObject;
class DT_ScenePlanningToolManagerInterface;
class SPO_SettingsMgr;
class UT_ComplexCommand;
class PR_UserColorSettings;
class QWidget;
class TL_BasicWindow;

// The timeline's rows over the current scene: one layer per entry of the scene's composition order, kept by level
// id across rebuilds, of which the entries not hidden under a collapsed parent are the rows. The selection is kept
// in internal indices (composition-order entries) and mirrored onto the global cell iterator, so the exposure sheet
// and the timeline select alike.
//
// Row moves, bar gestures, drags and drops, arrangement, element, cell and exposure, property, peg, keyframe and
// drawing commands are carried into the scene as undoable edits.
class TL_WebQuenLayerList : public TL_LayerList,
                            public AS_CellIteratorObserverInterface,
                            public AS_DopeSheetObserverInterface,
                            public CUI_ColorPickerListener
{
public:
    // Builds the entries of the context menus once; filling a menu only lists them.
    TL_WebQuenLayerList();
    TL_WebQuenLayerList(const TL_WebQuenLayerList&) = delete;
    TL_WebQuenLayerList& operator=(const TL_WebQuenLayerList&) = delete;
    // Leaves the project's and the iterator's observers, so that neither calls a list that is gone.
    ~TL_WebQuenLayerList() override;

    // A null project disconnects.
    void ConnectToDataSet(CAnimationSetObj* project, AS_CellIteratorObservable* iterator, SPO_SettingsMgr* settings);
    CAnimationSetObj* GetAnimationSet() const { return m_animationSet; }
    // The application's cell iterator the list follows; null until connected.
    AS_CellIteratorObservable* GetCellIterator() const { return m_cellIterator; }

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
    // The rows and, as whole layers, their descendants; nothing is told.
    void SetSelectionWithChilds(const TL_Selection& rows) override;

    // Steps the selection to the next or previous row (the first or last without one), as the level commands do.
    void NextLevel();
    void PreviousLevel();

    void OnUpdateCellIterator(const AS_CellIteratorObserverData& data) override;
    void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override;

    // --- row moves, bar gestures and their selection (internal forms take composition-order entries) ---
    // Scrolls both panes to the current element's row, or to the nearest ancestor shown when it is hidden.
    void CenterOnSelectedLevel() override;
    bool TestMoveSelectionOnLayer(int row, bool onLayer, bool after) override;
    void MoveSelectionOnLayer(int row, bool onLayer, bool after) override;
    bool TestInternalMoveSelectionOnLayer(int target, bool onLayer, bool after) const;
    // The whole move is one undo step under the label: the order before it is recorded first.
    void MoveInternalSelectionOnLayer(const char* labelKey, int target, bool onLayer, bool after,
                                      const char* table = "TL_Strings");
    bool TestInternalMoveLayerOnLayer(int layer, int target, bool onLayer, bool after) const;
    void MoveInternalLayerOnLayer(int layer, int target, bool onLayer, bool after);
    bool IsMoveableParentSelected(int internal) const;
    // Adds, as whole layers, the descendants of every selected layer.
    void AddChildsToSelection(TL_Selection& selection) const;
    void PushCurrentCompositionOrder(const UT_String& label);

    bool CanDragSelectionBars(PL_Keyboard::Flags) override { return m_selection.GetNumberOfLayers() > 0; }
    void DragSelectionBars(int grabOffset, int mouseFrame, PL_Keyboard::Flags flags) override;
    void DropSelectionBars(int grabOffset, int mouseFrame, PL_Keyboard::Flags flags) override;
    bool CanStretchSelectionFromStart() override;
    bool CanStretchSelectionFromEnd() override;
    void DragStretchSelectionFromEnd(int frame, PL_Keyboard::Flags flags) override;
    void DragStretchSelectionFromStart(int frame, PL_Keyboard::Flags flags) override;
    void DropStretchSelectionFromEnd(int frame, PL_Keyboard::Flags flags) override;
    void DropStretchSelectionFromStart(int frame, PL_Keyboard::Flags flags) override;
    void DragHandle(int frame, PL_Keyboard::Flags flags) override;
    void DropHandle(int frame, PL_Keyboard::Flags flags) override;
    void UpdateBarFirstFrame(int row, int flags) override;
    // Writes a layer's bar start into its level: with a group the edit joins it, else it is its own undo step.
    void UpdateInternalBarFirstFrame(int internal, UT_ComplexCommand* group);
    // Writes a layer's bar length (and a peg's duration, carrying its children along) into its level.
    void UpdateInternalBarDuration(int internal, bool shift, bool fromStart);

    // --- arrangement, visibility and scenes ---
    void BringToFrontSelection();
    void BringForwardSelection();
    void SendBackwardSelection();
    void SendToBackSelection();
    // The next or previous entry at the same depth under the same parent, −1 for none.
    int FindInternalSameLevelNextLayerIndex(int internal) const;
    int FindInternalSameLevelPreviousLayerIndex(int internal) const;
    void DetachSelection() override;
    void CollapseLayer(int row) override;
    void ExpandLayer(int row) override;
    void ShowChildElements(int row, bool show) override;
    void SelectAll();
    void DeselectAll();
    void ShowAll(bool show) override;
    void ShowAllOtherElements(bool show);
    bool TestHidedLayer() override;
    void SetSoloMode(bool solo) override;
    bool IsInSoloMode() const override { return m_soloMode; }
    int GetChildsStartFrame(int row) const override;
    int GetChildsEndFrame(int row) const override;
    void ClearExternalMoveOnLayer() override;

    // --- hierarchy navigation ---
    void SelectParent();
    void SelectChild();
    void SelectNextChild();
    void SelectPreviousChild();
    bool IsSelectChildrenPossible() const;
    void SelectChildren();
    bool IsAttachToNextObjectPossible() const;
    void AttachToNextObject();
    bool IsDetachFromParentPossible() const;

    // --- elements ---
    // Adds count elements of a type code (0 vector, 1 image, 2 sound, 3 peg, 4 camera, 5 media link, 6 colour
    // transform, 7 clip) at the current element's place; the scene never holds more than the level limit.
    void AddElement(unsigned count, const UT_String& name, int type, int length);
    void AddVectorElement();
    void AddImageElement();
    void AddSoundElement();
    void AddPegElement() override;
    void AddCameraElement();
    void AddMediaElement();
    void AddColorFxElement();
    void AddClipFxElement();
    // A new peg above each selected element (or the current one), all in one undo step.
    void AddPegReparent() override;
    // Asks kind, name and count in the add-element dialog, then adds them 20 frames long.
    void AddElement() override;
    bool IsSelectionCanBeDeleted() const override;
    void DeleteSelection() override;
    // flag true empties the cells in place, false takes them out.
    void DeleteSelectionContent(bool flag) override;
    bool CanRenameSelection() const;
    // Asks the first selected element's new name in the rename dialog, captioned with the rename label.
    void RenameSelection() override;
    void RenameInternal(int internal, const UT_String& name);
    bool CanCloneSelection() const;
    bool CanDuplicateSelection() const;
    void CloneSelection();
    void DuplicateSelection();
    // Edits the current element's note in the note dialog.
    void InsertSelectionAnnotation();
    void InsertSelectionAnnotation(const UT_String& note);
    // The label of a rename, by the level's class; empty for a parameter group.
    static UT_String RenameLabel(const AS_DopeSheetLevelObj& level);

    // False while an effect's parameter row is selected without its effect.
    bool IsSelectionComplete() const override;
    // Writes a layer's shown flag into the scene: alone as its own undo step, or gathered into a group.
    void UpdateLayerShowState(int row) override;
    void UpdateInternalLayerShowState(int internal, UT_ComplexCommand* group);
    int GetEffectiveStartFrame() override;
    int GetEffectiveNumberOfFrames(bool withGhost) override;
    int GetNumberOfFrames(bool withGhost) override;
    int GetSelectionStartFrame() override;
    int GetSelectionNumberOfFrames() override;
    // --- drags and drops ---
    // A drag of the selected layers' cells (with their descendants' columns with withChildren), over the first
    // selected layer's cell range or the whole layers; the caller owns it. Null without a selection.
    TL_DragObject* CreateSelectionDragObject(bool withChildren, bool fromFrameZero) override;
    // The hover tests write the requested copy, move or link and the first write mode into the mode, and the tracks
    // test shows where the dragged frames would land.
    bool TestExternalMoveOnLayer(TL_DragObject& drag, DD_DropMode& mode, int row, PL_Keyboard::Flags flags,
                                 bool onLayer, bool after) override;
    bool TestExternalMoveOnTrack(TL_DragObject& drag, DD_DropMode& mode, int row, PL_Keyboard::Flags flags, int frame,
                                 bool fromSelection) override;
    // Drops of levels and files as new levels (row −1: below all rows); one undo step.
    void ExternalMoveOnLayer(TL_DragObject& drag, DD_DropMode& mode, int row, PL_Keyboard::Flags flags, bool onLayer,
                             bool after) override;
    // Drops of cells and files at a row and frame; the timeline's own whole bars are moved by the offset instead.
    // A move of the own cells that lands nothing leaves them where they were.
    void ExternalMoveOnTrack(TL_DragObject& drag, DD_DropMode& mode, int row, PL_Keyboard::Flags flags, int frame,
                             int offset, bool fromSelection) override;
    int GetDragObjectNumberOfLayers(TL_DragObject& drag) const override;
    int GetDragObjectNumberOfFrames(TL_DragObject& drag) const override;
    // The earliest first frame of the dragged levels.
    int GetDragObjectFirstFrame(TL_DragObject& drag) const;
    // The context menus: the layers area's by whether anything is selected, the tracks area's by the kind of the
    // first selected layer. Every entry is an application action.
    void FillMenuForLayerSelection(TL_Menu& menu) override;
    void FillMenuForTrackSelection(TL_Menu& menu) override;
    // The entries run actions, never menu commands of the list.
    bool ExecuteMenuCommand(int, TL_BasicWindow&) override { return false; }
    void FillTracksViewMenu(TL_Menu& menu) override;
    int GetMaxNumberOfFrames() const override { return 16000; }
    int GetMaxNumberOfLayers() const override { return 10000; }
    int GetNumberOfScenes() const override;
    UT_String GetSceneName(int index) const override;
    int GetCurrentScene() const override;
    void SetCurrentScene(int index) override;

    // --- exposure and cells (each edit one undo step; copying none) ---
    bool IsInsertBlankFramePossible() const;
    bool IsRemoveBlankFramePossible() const;
    void InsertBlankFrame();
    void RemoveBlankFrame();
    bool IsAddExposurePossible() const { return true; }
    bool IsRemoveExposurePossible() const { return true; }
    // One frame more or less at the current frame of every selected layer (or the current one).
    void AddExposure();
    void RemoveExposure();
    bool IsEditExposurePossible() const;
    // Every drawing of the selected frames held that many frames; a negative count asks it.
    void SetExposureTo(int frames);
    bool IsInsertCellsPossible() const;
    // Over a range of frames, that many cells at its start; on one frame, asks how many and where.
    void InsertCells();
    void CreateNamedCell(AS_CellIterator& cells, DD_DropMode mode, unsigned count, bool before);
    void AddEmptyCell(AS_CellIterator& cells, DD_DropMode mode, unsigned count, bool before);
    // after 1: the frames go after the current frame, 0: at it; in every element of the scene.
    void AddFrame(AS_CellIterator& cells, int count, int after);
    void AddFrameImpl(AS_CellIterator& cells, unsigned count, int frame, bool after);
    bool IsCellsSelectionEditable() const;
    bool IsCopyCellsPossible() const;
    bool IsCutCellsPossible() const;
    bool IsPasteCellsPossible() const;
    bool IsDeleteCellsPossible() const;
    void CopyCells();
    // special asks the cut options first.
    void CutCells(bool special);
    // special pastes with the paste-special options, asked when ask is set or none were chosen yet.
    void PasteCells(bool special, bool ask);
    void DeleteCells();
    bool IsCreateCyclePossible() const;
    void CreateCycle();
    void CreateAdvancedCycle();

    // The colour picker edits the first selected layer's bar colour (target 0) or its background (target 1); the
    // colours are settings of the project, not undoable edits.
    void OnColorPickerChange(const CM_Color& color) override;
    void OnColorTypeChange(bool) override {}
    void SetColorPickerTarget(int target) { m_colorPickerTarget = target; }
    int GetColorPickerTarget() const { return m_colorPickerTarget; }

    // The scene mode changed: the sound waveforms shown are those of the other mode's sound.
    void OnSceneModeSwitch();
    bool MustDrawSoundWaveforms() const override { return m_drawSoundWaveforms; }

    // The scene-planning tool manager whose chosen tool tells the keyframe commands which functions they edit.
    void SetSPToolManager(DT_ScenePlanningToolManagerInterface* manager) { m_spToolManager = manager; }
    DT_ScenePlanningToolManagerInterface* GetSPToolManager() const { return m_spToolManager; }

    // --- properties of the selected elements ---
    bool IsChangeBarStartFramePossible() const;
    bool IsChangeDurationPossible() const;
    bool IsChangeNumberOfLoopsPossible() const;
    bool IsChangeBackgroundPossible() const { return m_selection.GetNumberOfLayers() == 1; }
    bool IsCollapseExpandPossible() const { return m_selection.GetNumberOfLayers() > 0; }
    bool IsShowEffectParametersPossible() const;
    // The sound level editor is not reachable from here yet: the command stays off.
    bool IsEditSelectionPossible() const;
    bool IsShowHidePossible() const { return m_selection.GetNumberOfLayers() > 0; }
    bool IsInsertNotePossible() const { return m_selection.GetNumberOfLayers() == 1; }
    bool IsOneCellSelected() const;
    bool IsExtendPossible(bool& isPeg, bool& askFrame) const;
    bool IsExtendExposurePossible(bool& askFrame) const;
    bool IsExtendPegPossible() const;
    // Ask a number in the window's integer dialog and write it into the first selected bar.
    void ChangeBarStartFrame(TL_BasicWindow& window);
    void ChangeDuration(TL_BasicWindow& window);
    void ChangeNumberOfLoops(TL_BasicWindow& window);
    // Opens the shared colour picker on the first selected track's background.
    void ChangeBackgroundColor(TL_BasicWindow& window);
    // Opens the shared colour picker on the first selected track's bar colour.
    void ChangeSelectionBarColor(TL_BasicWindow& window);
    // The first selected element drops its own bar and background colours for the defaults of its kind.
    void SetSelectionDefaultColors();
    void CollapseExpand();
    void ShowEffectParameters();
    void ShowAllEffectsParameters();
    void HideAllEffectsParameters();
    bool IsShowingEffectParameters() const { return m_showEffectParameters; }
    void ShowHide();
    // The sound level editor on the one selected sound layer, its accepted edit one undo step.
    void EditSelection();
    void ShowSoundWaveform();
    void RecomputeWaveforms();
    // While waveforms show: computes those of the scene's sounds that have none yet, as a sound just imported.
    void ComputeNewWaveforms();
    // Extends the exposure of every selected element (the pegs' bars) up to the current frame, or to a frame asked
    // once when the current cell is filled; one undo step.
    void ExtendLevel();
    std::unique_ptr<UT_Command> ExtendPeg(AS_COVisIdx entry);
    std::unique_ptr<UT_Command> ExtendExposure(AS_COVisIdx entry, int frame, int& chosenLastFrame);

    // --- pegs, keyframes and locks ---
    bool HasAtLeastOneLevelSelectedOfType(AS_DopeSheetLevelType a, AS_DopeSheetLevelType b,
                                          AS_DopeSheetLevelType c) const;
    bool HasAtLeastOneDrawingSelected() const;
    bool HasAtLeastOnePegSelected() const;
    // With a group the reset joins it unexecuted; without, it is its own undo step.
    void ClearPeg(DopeSheetLevelId id, UT_ComplexCommand* group);
    void ClearPegHierarchy(DopeSheetLevelId id, UT_ComplexCommand* group);
    void ClearSelectedPegs();
    // Keys at the current frame on the functions the chosen scene-planning tool edits (all without a manager).
    void AddKeyframe();
    void RemoveKeyframe();
    void UniformKeyframe(bool left, bool right);
    void SetConstantKeyframe(DopeSheetLevelId id, bool constant, UT_ComplexCommand* group);
    void OnSetConstantKeyframe(bool constant);
    // Follows the first selected peg when its motion path can hold the flag; the argument decides otherwise.
    void OnSetConstantZ(bool constant);
    bool CanAddDefaultKeyframe() const;
    void AddDefaultKeyframe();
    void Lock();
    void Unlock();
    void LockAll();
    void UnlockAll();
    void LockOthers();

    // --- drawings ---
    // The drawing each selected drawing level shows at the current frame is copied for the rest of its exposure
    // from that frame on; one undo step for all of them.
    void DuplicateDrawing();
    // Asks which drawings to bring up to date from their templates, then updates them as one undo step.
    void UpdateDrawingFromTemplate();

private:
    struct Walk;
    void Disconnect();
    TL_Layer* RefreshOrCreateLayer(int entry, AS_DopeSheetLevelObj& level, const Walk& walk, TL_Layer* existing);
    bool IsEntryShown(int entry, AS_DopeSheetLevelObj& level, Walk& walk) const;
    void KeepSelectionByLevelId(const std::vector<DopeSheetLevelId>& ids, DopeSheetLevelId currentId,
                                const TL_Selection& oldSelection);
    void SelectRow(int row);
    AS_SPCompositionOrder* Order() const;
    AS_DopeSheetId SceneId() const;
    // Executes the command as one undo step; false when it was refused.
    bool Execute(UT_Command& command, const char* labelKey, const char* table = "TL_Strings");
    // Tells the other views that the order changed.
    void OrderChanged();
    // After a direct edit of the order: the rows and the selection follow it, then everyone is told.
    void OrderEdited();
    void SelectInternal(int internal);
    int ClampBarDrag(int grabOffset, int mouseFrame);
    void UpdatePegDuration(int internal, AS_PegLevelObj& peg, bool shift, bool fromStart);
    void AddPegChildEdits(UT_ComplexCommand& group, int column, int g, int u, bool growing, bool shift, bool fromStart);
    void Reorder(const char* labelKey, int target, bool after);
    void AddOneElement(const char* baseNameKey, int type, int length);
    // The selected layers without a selected ancestor in the selection, top to bottom.
    std::vector<DopeSheetLevelId> TopSelectedLevelIds() const;
    void SetRowCollapsed(int row, bool collapsed);
    // The main window, over which the list's dialogs open.
    static QWidget* DialogParent();
    // Drawing and media-link levels hold their cells by name; no other level has exposures. Null for others.
    static AS_DopeSheetLevelObj* NamedCellLevel(const AS_CellIterator& cells);
    // The length of the exposure holding the frame; the frame moves to the exposure's first frame.
    static int ExposureAt(AS_DopeSheetLevelObj& level, int& frame);
    // The lengths of the successive exposures from one frame to another.
    static std::vector<int> TimingOf(AS_DopeSheetLevelObj& level, int from, int to);
    // Executes the group as one undo step under the label; when nothing in it changed anything, no step.
    bool ExecuteGroup(UT_ComplexCommand& group, const UT_String& label);
    // A copy of the global iterator; a whole-level selection becomes its current cell.
    AS_CellIterator ReducedIterator() const;
    void CommonAddRemoveExposure(bool add);
    void InsertCellsAt(AS_CellIterator& cells, DD_DropMode mode, unsigned count, bool before, bool named);
    // After an edit of sound cells, while waveforms are shown.
    void RecomputeWaveformsIfSound(bool firstLayerIsSound);
    bool FirstSelectedIsSound() const;
    void SetLock(const AS_COVisIdxCol& entries, bool locked);
    void IncludeAllEffectsParameters(bool include);
    // Gathers the action's peg commands over the selected pegs into one step under the label.
    template <class Action> void PegGroupEdit(const char* labelKey, Action action);
    // Runs one of the keyframe operations on every entry under the label.
    template <class Operation> void KeyframeEdit(bool includeHiddenChildren, const char* label, Operation operation);
    void AddDefaultKeyframe(UT_ComplexCommand& group, AS_PegLevelObj& peg, std::vector<int>& visited);
    void AddDefaultKeyframeToPeg(UT_ComplexCommand& group, AS_PegLevelObj& peg);
    void DuplicateDrawingAt(const AS_COVisIdx& entry, UT_ComplexCommand& group);
    void BuildMenus();
    void AfterDrop();
    DD_DragObject* DropPayload(TL_DragObject& drag) const;
    bool ShowLanding(TL_DragObject& drag, const DD_DragLevelDescriptorList& levels, const AS_COVisIdxCol& columns,
                     int internal, int frame, const DD_DropMode& mode, bool fromSelection);
    void MoveSelectedBars(int offset);
    std::unique_ptr<UT_Command> RemoveSelectedCellsForMove(int frame);
    std::unique_ptr<UT_Command> DropOnTracks(const DD_DragObject& payload, const DD_DropMode& mode,
                                             CDopeSheetObj& scene, AS_SPCompositionOrder& order, int row, int frame,
                                             bool fromSelection);
    // The entry of an action id, made on first use.
    const TL_SimpleMenuItem& Item(const char* action);
    void OpenColorPicker(unsigned long packed, int target);
    // The first selected layer, its level and the project's timeline colours; false when one is missing.
    bool FirstSelectedColours(TL_Layer*& layer, AS_DopeSheetLevelObj*& level, PR_UserColorSettings*& settings) const;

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
    // How the cell commands of the timeline write and remove cells.
    DD_DropMode m_dropMode = DD_DropMode::GetSPDefault();
    bool m_drawSoundWaveforms = false;
    // The sounds whose waveform could not be computed: not tried again at every change of the scene.
    std::set<MMX_SoundData const*> m_waveformsFailed;
    DT_ScenePlanningToolManagerInterface* m_spToolManager = nullptr;
    // The last choices of paste special and cut special.
    DD_DropMode m_pasteSpecialMode = DD_DropMode::GetSPDefault();
    bool m_hasPasteSpecialMode = false;
    DD_DropMode m_cutDropMode = DD_DropMode::GetSPDefault();
    bool m_showEffectParameters = false;

    std::map<std::string, std::unique_ptr<TL_SimpleMenuItem>> m_menuItems;
    // The tracks menu's own cut, copy and paste entries, apart from the layers menu's.
    TL_SimpleMenuItem m_trackCutItem{UT_String("editCut")};
    TL_SimpleMenuItem m_trackCopyItem{UT_String("editCopy")};
    TL_SimpleMenuItem m_trackPasteItem{UT_String("editPaste")};
    TL_SimpleMenuItem m_showSoundWaveformsItem{UT_String("showsoundwaveforms")};
    TL_Menu m_newMenu;
    TL_Menu m_arrangeMenu;
    TL_Menu m_selectMenu;
    TL_Menu m_displayMenu;
    TL_Menu m_colorMenu;
    TL_Menu m_lockMenu;
    TL_Menu m_effectParametersMenu;
    TL_Menu m_importImagesMenu;
    TL_Menu m_importAndVectorizeMenu;
};
