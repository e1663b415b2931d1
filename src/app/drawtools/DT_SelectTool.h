#pragma once

#include "app/drawtools/DT_BaseSelectionTool.h"

#include <memory>

class DT_BezierPathRecorder;
class DT_DrawingSelection;
class GR_ManipulableObj;

// The select tool: builds the selection of the current vector drawing (contours, lines and text layers) by click,
// Shift-click, rubber band and lasso, and moves, copies, scales and rotates it through the handles. Each drag or
// nudge that changes the drawing is one undo step. On a locked drawing it still selects, and changes nothing.
class DT_SelectTool : public DT_BaseSelectionTool
{
public:
    // The selection it edits is the painted-zone selection of the tool manager's holder.
    DT_SelectTool(DT_DrawingSelection& selection, DT_ToolContext& context);
    ~DT_SelectTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnLButtonDblClk(PL_Keyboard::Flags flags, UT_Point const& point) override;
    bool OnKeyDown(PL_Keyboard::Key key, bool autoRepeat) override;
    void ActivateTool() override;
    void ResetTool() override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;
    bool LockedDrawingAware() const override { return true; }
    bool IsSupportingFeature(Feature feature) const override;
    bool SelectionExist() const override;
    bool StoreSelection(CPersistentStore& store) override;
    bool RestoreSelection(CPersistentStore& store) override;

    bool IsSelectionEmpty() const override;
    GR_Box2d GetSelectionBoundingBox() const override;
    void DrawSelectionOutline(CGraphicOps& ops) override;
    void ModifySelectionPermenantly(GR_Matrix2x3 const& transform, bool erase) override;

    DT_DrawingSelection& GetSelection() const { return *m_selection; }
    // Whether the pointer went more than 2 device units from the press on either axis.
    static bool TestDelta(UT_Point const& press, UT_Point const& point);

private:
    // Step 4 of a press: what the picked object does to the selection. True when the press goes on as a
    // rubber band or lasso.
    bool SelectPicked(PL_Keyboard::Flags flags, GR_ManipulableObj* picked, bool lasso);
    // The strokes and text layers the closed gesture path catches join the selection.
    void SelectArea(PL_Keyboard::Flags flags, UT_Point const& point);
    void BackupSelection();

    DT_DrawingSelection* m_selection;
    UT_Point m_pressPoint;
    bool m_moved = false;
    bool m_lasso = false;
    std::unique_ptr<DT_BezierPathRecorder> m_recorder;
};
