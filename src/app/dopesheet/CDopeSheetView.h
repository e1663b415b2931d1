#pragma once

#include "app/views/CLevelNavigator.h"

#include <QMainWindow>

class AS_DrawingKey;
class DS_DopeSheetViewImpl;
class DS_StaticLightTableControl;
class GUT_CmdUI;
class QMenu;

// The exposure-sheet window: the grid in a splitter under its button bar. The controller does the work; the
// window is the named target of the sheet's actions, keeps the two layout preferences, relays the thumbnail
// timer and folds the many selection updates of one user action into one.
class CDopeSheetView : public QMainWindow, public CLevelNavigator
{
    Q_OBJECT

public:
    static constexpr char s_objectName[] = "DopeSheetView";
    static constexpr char s_elementListSection[] = "ShowElementList";
    static constexpr char s_lightTableSection[] = "ShowSLT";

    explicit CDopeSheetView(QWidget* parent);
    ~CDopeSheetView() override;

    DS_DopeSheetViewImpl* GetImpl() const { return m_impl; }
    // The caption names the current scene.
    void UpdateTitle();

    void NextLevel() override;
    void PreviousLevel() override;
    void NextFrame();
    void PrevFrame();
    // Asks for one selection update at the next turn of the event loop; scrolling when any request asked for it.
    void UpdateSelection_deferred(bool scroll);
    void Register();
    void UnRegister();
    // The drawing view's light table, whose pinned drawings the strip shows.
    void SetLightTableCtrl(DS_StaticLightTableControl* control);
    // Pins one drawing in the light table.
    void Add2Slt(const AS_DrawingKey& key);
    bool IsDoDrag() const;
    int GetGrabberControl() const;

    // The scenes of the current project, in their order.
    int GetNumberOfScenes() const;
    QString GetSceneName(int index) const;
    // The scene count when the current scene is none of them.
    int GetCurrentScene() const;
    void SetCurrentScene(int index);
    // The scene menu as it would pop up: one checkable item per scene, its data the scene's position.
    QMenu* BuildSceneMenu(QWidget* parent) const;

public slots:
    void OnTimer();
    void DoUpdateSelection_deferred();
    void OnHideQDTListBox();
    void OnUpdateHideQDTListBox(GUT_CmdUI* cmdUI);
    void OnHideStaticLigthTable();
    void OnUpdateHideStaticLigthTable(GUT_CmdUI* cmdUI);
    void OnSendSelectionToSLT();
    void OnUpdateSendSelectionToSLT(GUT_CmdUI* cmdUI);
    void OnDopeSheetShowBmp();
    void OnUpdateDopeSheetShowBmp(GUT_CmdUI* cmdUI);
    void OnUpdateallthumbnails();
    void OnUpdateUpdateallthumbnails(GUT_CmdUI* cmdUI);
    void OnShowSceneList();
    void OnShowContextMenu();

    // Element commands.
    void OnDopeSheetAddElement();
    void OnUpdateDopeSheetAddElement(GUT_CmdUI* cmdUI);
    void OnDopeSheetRenameElement();
    void OnUpdateDopeSheetRenameElement(GUT_CmdUI* cmdUI);
    void OnDopeSheetDeleteElement();
    void OnUpdateDopeSheetDeleteElement(GUT_CmdUI* cmdUI);
    void OnCloneColumn();
    void OnUpdateCloneColumn(GUT_CmdUI* cmdUI);
    void OnInsertLevelAnnotation();
    void OnUpdateInsertLevelAnnotation(GUT_CmdUI* cmdUI);
    void OnHideThisElement();
    void OnUpdateHideThisElement(GUT_CmdUI* cmdUI);
    void OnHideAllOthers();
    void OnUpdateHideAllOthers(GUT_CmdUI* cmdUI);
    void OnShowAllElements();
    void OnUpdateShowAllElements(GUT_CmdUI* cmdUI);
    void OnElementBringToFront();
    void OnUpdateElementBringToFront(GUT_CmdUI* cmdUI);
    void OnElementSendToBack();
    void OnUpdateElementSendToBack(GUT_CmdUI* cmdUI);
    void OnElementBringForward();
    void OnUpdateElementBringForward(GUT_CmdUI* cmdUI);
    void OnChangeElementColor();
    void OnDefaultElementColor();
    void OnUpdateDefaultElementColor(GUT_CmdUI* cmdUI);
    void OnResetWidth();
    void OnUpdateResetWidth(GUT_CmdUI* cmdUI);
    void OnElementSendBackward();
    void OnUpdateElementSendBackward(GUT_CmdUI* cmdUI);

    // Cell and exposure commands.
    void OnInsertCells();
    void OnUpdateInsertCells(GUT_CmdUI* cmdUI);
    void OnDopeSheetRenameCell();
    void OnUpdateDopeSheetRenameCell(GUT_CmdUI* cmdUI);
    void OnInsertCellAnnotation();
    void OnUpdateInsertCellAnnotation(GUT_CmdUI* cmdUI);
    void OnLockDrawing();
    void OnUpdateLockDrawing(GUT_CmdUI* cmdUI);
    void OnSetExposureTo1();
    void OnSetExposureTo2();
    void OnSetExposureTo3();
    void OnSetExposure();
    void OnUpdateSetExposure(GUT_CmdUI* cmdUI);
    void OnExtendExposure();
    void OnUpdateExtendExposure(GUT_CmdUI* cmdUI);
    void OnAddExposure();
    void OnUpdateAddExposure(GUT_CmdUI* cmdUI);
    void OnRemoveExposure();
    void OnUpdateRemoveExposure(GUT_CmdUI* cmdUI);
    void OnCreateCycle();
    void OnUpdateCreateCycle(GUT_CmdUI* cmdUI);
    void OnCreateAdvancedCycle();
    void OnUpdateCreateAdvancedCycle(GUT_CmdUI* cmdUI);
    void OnMediaExtend();
    void OnUpdateMediaExtend(GUT_CmdUI* cmdUI);
    void OnUpdateDrawingsFromTemplate();
    void OnUpdateUpdateDrawingsFromTemplate(GUT_CmdUI* cmdUI);

    // Adding elements of each kind, the remaining cell, clipboard and display commands, sound and lip-sync,
    // imports and scans (CDopeSheetViewMoreCommands.cpp).
    void OnAddVectorElement();
    void OnAddImageElement();
    void OnAddSoundElement();
    void OnAddPegElement();
    void OnAddCameraElement();
    void OnAddMediaElement();
    void OnAddColorFxElement();
    void OnAddClipFxElement();
    // The commands that are always available.
    void OnUpdateAddPegElement(GUT_CmdUI* cmdUI);
    void OnUpdateAddCameraElement(GUT_CmdUI* cmdUI);
    void OnUpdateAddColorFxElement(GUT_CmdUI* cmdUI);
    void OnUpdateAddClipFxElement(GUT_CmdUI* cmdUI);
    void OnUpdateChangeElementColor(GUT_CmdUI* cmdUI);
    void OnUpdateStopAllSound(GUT_CmdUI* cmdUI);
    void OnUpdatePlayMediaSound(GUT_CmdUI* cmdUI);
    void OnUpdateStopMediaSound(GUT_CmdUI* cmdUI);
    void OnDopeSheetAddUnNamedCell();
    void OnUpdateDopeSheetAddUnNamedCell(GUT_CmdUI* cmdUI);
    void OnInsertBlankFrame();
    void OnUpdateInsertBlankFrame(GUT_CmdUI* cmdUI);
    void OnRemoveBlankFrame();
    void OnUpdateRemoveBlankFrame(GUT_CmdUI* cmdUI);
    void OnClear();
    void OnUpdateClear(GUT_CmdUI* cmdUI);
    void OnDopeSheetEmptyCell();
    void OnUpdateDopeSheetEmptyCell(GUT_CmdUI* cmdUI);
    void OnEditCell();
    void OnUpdateEditCell(GUT_CmdUI* cmdUI);
    void copy();
    void updateCopy(GUT_CmdUI* cmdUI);
    void cut();
    void updateCut(GUT_CmdUI* cmdUI);
    void paste();
    void updatePaste(GUT_CmdUI* cmdUI);
    void OnEditPasteNewObject();
    void OnUpdateEditPasteNewObject(GUT_CmdUI* cmdUI);
    void OnUpdateSetExposureTo1(GUT_CmdUI* cmdUI);
    void OnUpdateSetExposureTo2(GUT_CmdUI* cmdUI);
    void OnUpdateSetExposureTo3(GUT_CmdUI* cmdUI);
    void OnDopeSheetShowLevelName();
    void OnUpdateDopeSheetShowLevelName(GUT_CmdUI* cmdUI);
    void OnDopeSheetExposureWithText();
    void OnUpdateDopeSheetExposureWithText(GUT_CmdUI* cmdUI);
    void OnToggleAnnotation();
    void OnUpdateToggleAnnotation(GUT_CmdUI* cmdUI);

    void OnImportSound();
    void OnUpdateImportSound(GUT_CmdUI* cmdUI);
    void OnSelectSound();
    void OnUpdateSelectSound(GUT_CmdUI* cmdUI);
    void OnSelectSoundFromBegin();
    void OnUpdateSelectSoundFromBegin(GUT_CmdUI* cmdUI);
    void OnSelectSoundToEnd();
    void OnUpdateSelectSoundToEnd(GUT_CmdUI* cmdUI);
    void OnUpdateSelectSoundRange(GUT_CmdUI* cmdUI);
    void OnRemoveSound();
    void OnUpdateRemoveSound(GUT_CmdUI* cmdUI);
    void OnEditSound();
    void OnUpdateEditSound(GUT_CmdUI* cmdUI);
    void OnPlaySound();
    void OnUpdatePlaySound(GUT_CmdUI* cmdUI);
    void OnPlayOneSound();
    void OnUpdatePlayOneSound(GUT_CmdUI* cmdUI);
    void OnStopSound();
    void OnUpdateStopSound(GUT_CmdUI* cmdUI);
    void OnStopAllSound();
    void OnMuteSound();
    void OnUpdateMuteSound(GUT_CmdUI* cmdUI);
    void OnPlayMediaSound();
    void OnStopMediaSound();
    void OnActiveLipSync();
    void OnUpdateActiveLipSync(GUT_CmdUI* cmdUI);
    void OnRecomputeLipSync();
    void OnUpdateRecomputeLipSync(GUT_CmdUI* cmdUI);
    void OnApplyLipsync();
    void OnUpdateApplyLipsync(GUT_CmdUI* cmdUI);
    void OnLipSyncMouthA();
    void OnLipSyncMouthB();
    void OnLipSyncMouthC();
    void OnLipSyncMouthD();
    void OnLipSyncMouthE();
    void OnLipSyncMouthF();
    void OnLipSyncMouthG();
    void OnLipSyncMouthX();
    void OnUpdateLipSyncMouth(GUT_CmdUI* cmdUI);
    void OnUpdateLipSyncMouthA(GUT_CmdUI* cmdUI);
    void OnUpdateLipSyncMouthB(GUT_CmdUI* cmdUI);
    void OnUpdateLipSyncMouthC(GUT_CmdUI* cmdUI);
    void OnUpdateLipSyncMouthD(GUT_CmdUI* cmdUI);
    void OnUpdateLipSyncMouthE(GUT_CmdUI* cmdUI);
    void OnUpdateLipSyncMouthF(GUT_CmdUI* cmdUI);
    void OnUpdateLipSyncMouthG(GUT_CmdUI* cmdUI);
    void OnUpdateLipSyncMouthX(GUT_CmdUI* cmdUI);

    void OnDopeSheetImportImages();
    void OnUpdateDopeSheetImportImages(GUT_CmdUI* cmdUI);
    void OnImportFromPlugin();
    void OnUpdateImportFromPlugin(GUT_CmdUI* cmdUI);
    void OnImportAndVectorize();
    void OnUpdateImportAndVectorize(GUT_CmdUI* cmdUI);
    void OnTWAINAcquire();
    void OnUpdateTWAINAcquire(GUT_CmdUI* cmdUI);
    void DoTWAINAcquire();
    void OnTWAINAcquireAndVectorize();
    void OnUpdateTWAINAcquireAndVectorize(GUT_CmdUI* cmdUI);
    void DoTWAINAcquireAndVectorize();
    void OnTWAINSelectSource();
    void OnUpdateTWAINSelectSource(GUT_CmdUI* cmdUI);

    // Capture devices: this platform offers none, so the slots do nothing and no menu names them.
    void OnGrabberSelectDevice() {}
    void OnUpdateGrabberSelectDevice(GUT_CmdUI*) {}
    void OnGrabberWithoutUI() {}
    void OnUpdateGrabberWithoutUI(GUT_CmdUI*) {}
    void OnGrabberWithUI() {}
    void OnUpdateGrabberWithUI(GUT_CmdUI*) {}
    void OnTwainMode() {}
    void OnUpdateTwainMode(GUT_CmdUI*) {}
    void OnVfwMode() {}
    void OnUpdateVfwMode(GUT_CmdUI*) {}

protected:
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

public:
    // Inserts frames in every element at the grid's current row, after it when asked.
    void OnDopeSheetAddFrame(int count, int after);

private:
    void StepLevel(bool next);
    int CurrentColumn() const;
    bool CellCommandsEnabled() const;
    void SendKeyToGrid(int key);
    void QueueVisibleThumbnails();
    // Runs a command's work; what it throws is shown to the user instead of leaving the slot.
    template <class Work> void Guarded(Work&& work);
    void AddElementOfKind(const char* baseNameKey, int kind, int duration);
    void SetMouth(int mouth);

    DS_DopeSheetViewImpl* m_impl = nullptr;
    bool m_selectionUpdatePending = false;
    bool m_selectionUpdateScroll = false;
};
