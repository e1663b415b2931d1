#pragma once

#include "app/drawtools/CDrawTool.h"
#include "app/drawtools/DT_SelectableLatticeManipulator.h"
#include "app/selection/DT_DrawingSelection.h"

#include <memory>

class DT_BezierPathRecorder;
class GR_ManipulableObj;
class UT_Command;

// Deforms the selected strokes and painted contours of one vector drawing with a four-corner lattice. Each drag ends
// in one undo entry that replaces the selected parts by deformed copies on new layers. Every commit deforms the
// untransformed copies taken at the first commit of the selection through the whole deformation, after taking the
// previous commit back, so that repeated drags never compound their rounding.
class DT_LatticeTool : public CDrawTool
{
public:
    explicit DT_LatticeTool(DT_ToolContext& context);
    ~DT_LatticeTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void ResetTool() override;
    bool OnKeyDown(PL_Keyboard::Key key, bool autoRepeat) override;
    void Draw(CGraphicOps& ops) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;
    bool SelectionExist() const override;
    void SetEmptySelection() override;
    bool SelectAll() override;
    bool IsSupportingFeature(Feature feature) const override;
    bool StoreSelection(CPersistentStore& store) override;
    bool RestoreSelection(CPersistentStore& store) override;

    void ModifySelectionPermenantly();

    int GetDragState() const { return m_dragState; }
    const DT_SelectableLatticeManipulator& GetManipulator() const { return m_manipulator; }
    const DT_DrawingSelection& GetSelection() const { return m_selection; }

private:
    // True when something under the pointer changed the selection.
    bool SelectPicked(PL_Keyboard::Flags flags, GR_ManipulableObj* picked, bool& startArea);
    void SelectArea(UT_Point const& point);
    void ResetCommitChain();
    // The selection points at the drawing's layers: when the drawing is not the one it was made in, or one of its
    // layers left the drawing (an edit or an undo that was not this tool's commit), the tool starts over.
    bool DropStaleSelection();
    void NoteSelectedDrawing();

    DT_DrawingSelection m_selection;
    DT_SelectionManipulator::StrokeCopyMap m_sourceStrokes;
    std::unique_ptr<UT_Command> m_lastCommand;
    DT_SelectableLatticeManipulator m_manipulator;
    std::unique_ptr<DT_BezierPathRecorder> m_recorder;
    int m_dragState = 0;
    const GR_VectorDrawingObj* m_selectedDrawing = nullptr;
};
