#pragma once

#include "app/timeline/toolkit/TL_GenericVisualControl.h"
#include "app/timeline/toolkit/TL_Listener.h"

class TL_Layer;
class TL_LayerList;
class TL_Selection;
class TL_TimelineMapper;

// The area of tracks in the tracks pane: one row per layer, one column per cell. It draws the rows, the cell grid,
// every layer's track and the red current-frame line, and turns mouse gestures into selections (whole layers or
// ranges of cells), stretches of a bar's ends, moves of a duration handle, drags of the selection and drops. It
// changes nothing itself: selections go to the layer list and edits are the list's drag and drop operations.
class TL_TracksControl : public TL_GenericVisualControl, public TL_Listener
{
public:
    // A width below 1 is taken as 1: every position divides by it.
    TL_TracksControl(TL_VisualControl* parent, int cellWidth);

    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height) override;
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnRightButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnLeftDoubleClick(int x, int y, PL_Keyboard::Flags flags) override;
    void OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnContinueMouseOperation(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnPauseMouseOperation(TL_VisualControl* capture) override;
    void FillMenu(TL_Menu& menu, int x, int y) override;
    void ExecuteMenuCommand(int id) override;
    void OnExternalDrop(unsigned long dropKinds) override;
    // A selection change redraws the control.
    void OnNotified(TL_Notifier* notifier) override;

    void SetLayerList(TL_LayerList* list);
    TL_LayerList* GetLayerList() const { return m_layerList; }
    void SetMapper(TL_TimelineMapper* mapper) { m_mapper = mapper; }
    void SetCellWidth(int cellWidth);
    int GetCellWidth() const { return m_cellWidth; }
    void SetCurrentFrame(int frame, bool refresh);
    int GetCurrentFrame() const { return m_currentFrame; }
    void InvalidateTrack(int row, int firstFrame, int lastFrame);
    int GetMinimalWidth() const;
    int GetMinimalHeight() const;

private:
    enum class EdgeOperation
    {
        kNone,
        kStretchFromEnd,
        kStretchFromStart,
        kHandle,
    };

    int FrameOfCell(int cell) const;
    int CellOfFrame(int frame) const;
    bool LayerExists(int row) const;
    // Which edge of the row's bar (or its handle) lies within 2 pixels of x and can move.
    EdgeOperation EdgeNear(const TL_Layer& layer, int x) const;
    bool IsCellMode(const TL_Selection& selection, int row, int frame, PL_Keyboard::Flags flags) const;
    void Deselect();
    void Reselect();
    void SelectLayer(int row);
    void MoveCurrentFrameTo(int frame);
    void SetApplicationFrame(int frame);
    void PrepareBarDrag(int row, int cell, int frame);
    void StartEdgeOperation(EdgeOperation operation, int row, int cell);
    void SelectCellsFromAnchor(int row, int cell);
    void ExtendLayersTo(int row);
    void ToggleLayerOn(int row);
    void ReleaseWithoutDrag(int x, int y, PL_Keyboard::Flags flags);
    void RunEdgeStep(int x, bool drop);
    void StartDragOfSelection();
    // The row and cell a drag over or a drop aims at; the row stays the pressed one for a drag started here.
    void DropTarget(int x, int y, bool startedHere, int& row, int& cell) const;
    void ClampedTarget(int row, int cell, int& targetRow, int& targetFrame) const;
    void InvalidateColumn(int frame);
    void ShowStretchCursorIfNear(int x, int y);
    void ShowToolTipAt(int x, int y);

    int m_currentFrame = 0;
    int m_cellWidth;
    TL_LayerList* m_layerList = nullptr;
    TL_TimelineMapper* m_mapper = nullptr;
    int m_lastCell = 0;
    int m_frameOffset = 0;
    int m_anchorRow = -1;
    int m_anchorCell = -1;
    bool m_selectingCells = false;
    int m_lastRow = 0;
    EdgeOperation m_edgeOperation = EdgeOperation::kNone;
    bool m_dragOver = false;
    bool m_layerToggledOnPress = false;
    PL_Keyboard::Flags m_edgeFlags;
    int m_rowOffset = 0;
    int m_pressedRow = 0;
};
