#pragma once

#include "app/drawtools/DT_BaseSelectionTool.h"
#include "app/selection/DT_DrawingSelection.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/drawing/GR_Layer.h"

#include <map>
#include <memory>
#include <vector>

class DT_BezierPathRecorder;
class GR_DrawingAccess;
class GR_ManipulableObj;
class GR_TextLayer;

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

    // --- Commands on the selection (DT_SelectToolCommands.cpp) -----------------------------------------------------
    // Strokes, contours and text layers go as one undo entry under the label.
    void DeleteSelection(UT_String const& label) override;
    // Every top-level layer node, and every top-level text node; false for a drawing with neither tree.
    bool SelectAll() override;
    void SetEmptySelection() override;
    // Writes the clipboard body of the selection; nothing without a vector drawing.
    void SerializeToStore(CPersistentStore& store) override;
    // Reads a whole clipboard body and pastes it as one undo entry, selecting what it pasted. False, with nothing
    // changed, for a body of another tool or with nothing in it. A damaged body throws DB_Exception before anything
    // changes.
    bool AddFromStore(CPersistentStore& store) override;
    // Refits the selected strokes between their corners, into new layers above the old ones; one undo entry.
    void SmoothSelection() override;
    // A run of pen changes (status 1, 2, ..., 3) is one undo entry.
    void SetPenStyle(CPenStyle const& penStyle, OB_PenStyleUpdateData const& change) const override;
    void SetFontProperties(OB_FontPropUpdateData const& change) override;
    // The pen editor shows the selection's line width.
    void UpdatePenEditor() const;
    // The font panel shows the format of the first selected text layer.
    void UpdateFontTab() const;

    // The stored layers at new top-level indices above everything in the drawing, moved by the offset; inside the
    // caller's bracket. Every new layer joins the selection.
    using LayerTypeMap = std::map<UT_NodePosition, GR_Layer::LayerType>;
    void ReinsertSelectionFromStore(DT_DrawingSelection::StrokeDataMap& layers, LayerTypeMap const& types,
                                    GR_Vector2d const& offset, GR_DrawingAccess& access,
                                    DT_DrawingSelection& selection);
    void ReinsertTextFromStore(std::vector<std::unique_ptr<GR_TextLayer>> const& textLayers,
                               DT_DrawingSelection& selection, GR_Vector2d const& offset, bool existed);
    static void ReinsertInSelection(DT_DrawingSelection& selection, std::vector<GR_Layer*> const& layers);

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
