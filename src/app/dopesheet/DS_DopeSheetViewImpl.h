#pragma once

#include "app/dopesheet/DS_WebQuenGridObserverInterface.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_COVisIdx.h"
#include "document/scene/AS_CellIteratorObserverInterface.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/shared/UT_Hook.h"
#include "graphics/color/CM_ColorEditorObserverInterface.h"
#include "graphics/color/CM_ColorId_t.h"
#include "uikit/widgets/CUI_ColorPickerListener.h"

#include <functional>
#include <memory>
#include <vector>

class AS_CellIterator;
class AS_CommonLevelId;
class AS_DopeSheetCellIterator;
class AS_DopeSheetDrawingObj;
class AS_DopeSheetId;
class AS_DopeSheetLevelObj;
class AS_DopeSheetUpdateData;
class CDopeSheetObj;
class CDopeSheetView;
class CM_Color;
class CM_PaletteList;
class CQDTListBox;
class DS_SLTListBox;
class DS_StaticLightTableControl;
class CThumbnailDrawingMgr;
class DD_DragSource;
class DD_NativeDragSource;
class QObject;
class UT_Command;
class UT_String;
class DS_ButtonBar;
class MMX_MediaSoundPlayer;
class PL_FileSpec;
class DS_DopeSheetGrid;
class PR_UserColorSettings;
class DS_RefreshThumbSys;
class QSplitter;
class QWidget;
class QTimer;

// The controller of the exposure-sheet window: builds its widgets, follows the current scene, the global cell
// iterator and the colour editor, and keeps the grid in step with them (one column per level the sheet shows, one
// row per frame). It changes the scene only through commands; the grid follows the notifications they send.
class DS_DopeSheetViewImpl : public CM_ColorEditorObserverInterface,
                             public AS_DopeSheetObserverInterface,
                             public AS_CellIteratorObserverInterface,
                             public DS_WebQuenGridObserverInterface,
                             public CUI_ColorPickerListener
{
public:
    // Why the thumbnails are queued again.
    enum refreshThumbType
    {
        kRefreshSwitch = 0,
        kRefreshRebuilt = 1,
        kRefreshScrolled = 2,
        kRefreshColor = 4,
    };
    // Rows are added this many at a time.
    static constexpr int kRowStep = 100;
    static constexpr int kRefreshInterval = 1000;
    static constexpr int kElementListWidth = 110;
    // The light table strip is this much taller than its scroll bar.
    static constexpr int kLightTableHeight = 114;

    DS_DopeSheetViewImpl();
    ~DS_DopeSheetViewImpl() override;
    DS_DopeSheetViewImpl(const DS_DopeSheetViewImpl&) = delete;
    DS_DopeSheetViewImpl& operator=(const DS_DopeSheetViewImpl&) = delete;

    // Set by the window before the widgets are built.
    void SetView(CDopeSheetView* view) { m_view = view; }
    // Also shows or hides the element list once it is built.
    void SetShowElementList(bool show);
    // Also shows or hides the light table strip once it is built.
    void SetShowLightTable(bool show);
    bool GetShowElementList() const { return m_showElementList; }
    bool GetShowLightTable() const { return m_showLightTable; }

    void CreateDopeSheetView();
    void Register();
    void UnRegister();
    bool IsRegistered() const { return m_registered; }

    void OnUpdateColorEditor(const CM_ColorUpdateData& data) override;
    void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override;
    void OnUpdateCellIterator(const AS_CellIteratorObserverData& data) override;
    void OnUpdateWebQuenGrid(const DS_WebQuenGridUpdateData& data) override;

    // Refreshes.
    void InternalUpdate();
    void UpdateGrid();
    void AddMissingFrames();
    void UpdateAllElement(const AS_DopeSheetCellIterator& cells);
    void UpdateOneElement(AS_DopeSheetLevelObj* level);
    void SelectionChange();
    void UpdateSelection(bool scroll);
    // Rebuilds the element list from the current scene's composition order.
    void ReloadListBox();
    void ResetListBox() { ReloadListBox(); }
    void SetFocus();
    CDopeSheetObj* GetCurrentDopeSheet() const;

    // Display switches, kept in the project's timeline settings.
    void DopeSheetExposureWithText();
    void DopeSheetShowLevelName();
    void ToggleDisplayAnnotation();
    void DopeSheetShowBmp();
    void DopeSheetShowBmp(bool on);
    bool GetShowThumbnails() const { return m_showThumbnails; }
    bool GetShowTimingAsBar() const { return m_showTimingAsBar; }
    bool GetShowLevelName() const { return m_showLevelName; }
    bool GetShowNotes() const { return m_showNotes; }

    // Thumbnail refresh.
    void UpdateRefreshList(refreshThumbType kind, const CM_ColorId_t& color);
    void UpdateRandomThumbnail();
    void UpdateCurrentThumbnail(int column, int row, bool forceRender);
    void ResetThumbnails(int column);
    void ResetSoundThumbnails(int) {}
    void ResetMediaThumbnails(int) {}
    void UpdateAllunSynchronizedThumbnails();
    void SetEnableRefreshThumb(bool on);
    void PushRefreshTimer() { SetEnableRefreshThumb(false); }
    void PopRefreshTimer() { SetEnableRefreshThumb(true); }

    // Questions of the window's update slots, about the global cell iterator as it stands.
    bool IsSelection() const { return true; }
    bool SelectionWithCells() const;
    bool OnlyOneCellSelected() const;
    bool IsCellLevelColumn() const;
    bool IsMediaColumn() const;
    bool IsSoundColumn() const;
    bool IsBitmapColumn() const;
    bool IsVectorColumn() const;
    bool IsClonable() const;
    bool HasDrawing() const;
    bool IsEditable() const;
    bool IsEmpty() const;
    bool IsLastElement() const;
    unsigned GetVisibleNumber() const;
    unsigned GetNumberOfElements() const;
    bool IsDoDrag() const { return m_doDrag; }
    int GetGrabberControl() const { return 0; }

    // --- cell and exposure commands: each files one undo entry under its label, copy none ---
    void DopeSheetDeleteCell(bool globalCells, const DD_DropMode& mode);
    void DopeSheetClearCell();
    void DopeSheetClearDrawing();
    void Cut();
    void Copy();
    bool Paste(bool newObject);
    void CreateCycle(int count);
    void LockDrawing();
    void DopeSheetCreateNamedCell(const DD_DropMode& mode, unsigned count, bool before);
    void DopeSheetAddEmptyCell(const DD_DropMode& mode, unsigned count, bool before);
    void DopeSheetAddFrame(unsigned count, int frame, bool after);
    void RenameCell(const UT_String& name, bool wholeExposure);
    void DopeSheetRenameCell();
    void DopeSheetAddExposure(int frames);
    void SetExposureTo();
    void AddExposure();
    void RemoveExposure();
    void DragExposureCallBack(int column, long frame, int endColumn, long endFrame);
    void InsertCellAnnotation();
    void MediaExtend();
    void UpdateDrawingsFromTemplate();
    // The cells dragged by the grid, which the delete command takes when not working on the global cells.
    void SetDragCells(const AS_CellIterator& cells);

    // Queries of the window's update slots.
    int GetCurrentExposure();
    int GetCurrentExposure(int unused, int frame, int& start) const;
    void UpdateSetExposureTo(bool& available, bool& oneCell) const;
    bool CheckLockSelection(bool& locked) const;
    bool CanExtendMedia() const;
    UT_String GetCellAnnotation(int column, int row) const;

    // --- element commands ---
    void DopeSheetAddLevel(unsigned count, const UT_String& name, int type, int duration);
    void DopeSheetAddFxLevel(unsigned count, const UT_String& name, int effectType, int unused);
    void DopeSheetDeleteElement();
    void CloneColumn();
    void HideShowColumn(const std::vector<DopeSheetLevelId>& levels, bool show, const UT_String& label);
    void HideCurrent();
    void HideAllOthers();
    void ShowAll();
    void DopeSheetGridReorder(const char* labelKey, int from, int to);
    void DopeSheetListReorder(int from, int to);
    // The names are those of the window's commands that call them, which say the opposite of what they do.
    void ElementBringToFront();
    void ElementSendToBack();
    void ElementBringForward();
    void ElementSendBackward();
    void ElementSendTo(const char* labelKey, int fromColumn, int toColumn);
    void DopeSheetRenameLevel();
    void InsertLevelAnnotation();
    UT_String GetLevelAnnotation() const;
    // Column colour and width live in the project's settings, outside the undo list: the picker opened by
    // ChangeColorUI stores each pick on the current element at once.
    void ChangeColorUI();
    void OnColorPickerChange(const CM_Color& color) override;
    void OnColorTypeChange(bool gradient) override;
    void DefaultElementColor();
    void ResetWidth();
    void BuildNextLevelName(UT_String& name) const;
    bool CheckLevelName(const UT_String& name) const;

    // --- grid events: the drag of selected cells, drops on the grid, the small events that only touch the grid ---
    // Makes the native side of the drag of selected cells; the default runs it through Qt.
    using NativeDragSourceFactory = std::function<DD_NativeDragSource*(DD_DragSource& owner, QObject* source)>;
    static UT_Hook<NativeDragSourceFactory>& NativeDragSourceHook();
    // The label of the undo entry a drop files when no drag's group gathers it.
    static constexpr char s_dropLabel[] = "Internal drop to dopesheet command";
    // True when nothing is selected or every selected level may be edited over the selected frames.
    bool SelectionIsEditable() const;
    void ChangeColWidth(int column, int width);
    void ScrollToLevel(int entry);
    bool IsOwnDragRunning() const { return m_ownDragRunning; }
    // --- sound and lip-sync (DS_DopeSheetViewImplSound.cpp) ---
    bool CellContainsSound() const;
    UT_String GetSelectedSoundName() const;
    void SelectCurrentSound(bool fromStart, bool toEnd);
    void ImportSound(const PL_FileSpec& file);
    void ImportSound(const UT_String& name);
    void RemoveSound();
    void EditSound();
    void ActiveLipSync();
    void RecomputeLipSync();
    void SetUserLipSync(int mouth);
    bool IsLipSyncActive() const;
    bool IsLipSyncValid() const;
    void ApplyLipSyncMapping();
    void OnPlaySound(bool all);
    void StopSound(bool all);
    bool IsSoundPlaying() const;
    void PlayMediaSoundPlayer();
    void StopMediaSoundPlayer();
    MMX_MediaSoundPlayer* GetMediaSoundPlayer() const { return m_mediaSoundPlayer.get(); }

    // --- image, drawing file and scanner imports (DS_DopeSheetViewImplImport.cpp) ---
    void DopeSheetImportImages();
    void DopeSheetImportVectorize();
    void DopeSheetImportFromPlugin();
    void DopeSheetTWAINSelectSource();
    void DopeSheetTWAINAcquire();
    void DopeSheetTWAINAcquireVectorize();
    // The images go into the current column from the global position down, as one undo step; the settings of
    // the import dialog are applied with the first image imported. Answers how many were imported.
    int ImportImageFiles(const std::vector<PL_FileSpec>& files);

    DS_DopeSheetGrid* GetGrid() const { return m_grid; }
    CQDTListBox* GetElementList() const { return m_elementList; }
    DS_SLTListBox* GetLightTableList() const { return m_lightTableList; }
    // The strip shows the pinned drawings of the control from now on; nothing before the strip is built.
    void SetLightTableCtrl(DS_StaticLightTableControl* control);
    // Pins the drawings of the selection in the light table.
    void SendSelectionToSLT();
    DS_ButtonBar* GetButtonBar() const { return m_buttonBar; }
    QSplitter* GetVerticalSplitter() const { return m_verticalSplitter; }
    QSplitter* GetHorizontalSplitter() const { return m_horizontalSplitter; }
    QTimer* GetRefreshTimer() const { return m_refreshTimer.get(); }
    DS_RefreshThumbSys& GetRefreshThumbSys() const { return *m_refreshThumbSys; }
    CThumbnailDrawingMgr& GetThumbnailMgr() const { return *m_thumbnailMgr; }

private:
    // Executes the command under the text of the key; the command is deleted after.
    bool Run(UT_Command* command, const char* labelKey);
    bool RunLabelled(UT_Command* command, const UT_String& label);
    void InsertCells(const DD_DropMode& mode, unsigned count, bool before, bool named);
    void ChangeExposureOfOne(int length, const char* labelKey);
    QWidget* DialogParent() const;
    // The project's column settings with the current level; none when either is missing.
    PR_UserColorSettings* CurrentColumnSettings(AS_DopeSheetLevelObj*& level) const;

    void UpdateForDopeSheet(const AS_DopeSheetUpdateData& data);
    void UpdateForLevel(const AS_DopeSheetUpdateData& data);
    void UpdateForDrawingLevel(const AS_DopeSheetUpdateData& data);
    void UpdateForTiming(const AS_DopeSheetUpdateData& data);
    void DropRemovedColumns(const AS_DopeSheetUpdateData& data);
    void RepaintContents();
    void EnableMediaLink();
    void ApplySwitchesToGrid();
    void StoreSwitches();

    void AddToRefreshListTail(int column, int row, AS_DopeSheetCellIterator& cells, refreshThumbType kind,
                              const CM_ColorId_t& color);
    void MarkStaleOutsideRange(const CM_ColorId_t& color, int top, int left, int bottom, int right);
    void UpdateThumbnail(AS_DopeSheetDrawingObj* drawing, const AS_CommonLevelId& level, const AS_DopeSheetId& scene,
                         const CM_PaletteList* palettes);
    // The level's grid column; -1 when it has none.
    int ColumnOfLevel(const DopeSheetLevelId& id) const;
    void RepaintExposure(int column, int row, const AS_DopeSheetDrawingObj* drawing, const AS_DopeSheetLevelObj& level);

    std::unique_ptr<CThumbnailDrawingMgr> m_thumbnailMgr;
    std::unique_ptr<DS_RefreshThumbSys> m_refreshThumbSys;
    CDopeSheetView* m_view = nullptr;
    bool m_showThumbnails = false;
    bool m_showElementList = false;
    bool m_showLightTable = false;
    bool m_showTimingAsBar = true;
    bool m_showLevelName = true;
    bool m_showNotes = true;
    DS_ButtonBar* m_buttonBar = nullptr;
    QSplitter* m_verticalSplitter = nullptr;
    QSplitter* m_horizontalSplitter = nullptr;
    DS_DopeSheetGrid* m_grid = nullptr;
    std::unique_ptr<QTimer> m_refreshTimer;
    bool m_registered = false;
    bool m_doDrag = false;
    // Set once this controller has taken the colour picker, which it must let go of when it goes.
    bool m_pickerOpened = false;
    std::unique_ptr<AS_CellIterator> m_dragCells;

    // The drag of selected cells and the drops on the grid; the state crosses the drop nested in the drag's loop.
    void RunOwnDrag();
    void DropOnGrid(const DS_WebQuenGridUpdateData& data);
    // Where a moved block lands once its own cells have gone from the columns (closing the gap).
    int FrameAfterRemoval(const DS_WebQuenGridUpdateData& data, int frame) const;
    // The global selection and the grid's become the block, its top-left cell current; the others are told.
    void SelectBlock(int top, int left, int bottom, int right);
    CQDTListBox* m_elementList = nullptr;
    DS_SLTListBox* m_lightTableList = nullptr;
    bool m_ownDragRunning = false;
    bool m_droppedHere = false;
    // Set by a drop on this grid that wrote something.
    bool m_dropWritten = false;
    bool m_sourceRemoved = false;
    DD_DropMode m_dropMode;
    AS_COVisIdx m_dropColumn{AS_COVisIdx::kExposureGroup, 0};
    int m_dropFrame = 0;
    // The player of a media cell's sound; none while none plays.
    std::unique_ptr<MMX_MediaSoundPlayer> m_mediaSoundPlayer;
    void ComputeWaveFormAtCurrentFrame();
};
