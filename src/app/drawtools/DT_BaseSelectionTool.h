#pragma once

#include "app/drawtools/CDrawTool.h"
#include "app/drawtools/DT_SelectableObjectManipulator.h"
#include "graphics/vector/GR_Box2d.h"
#include "render/editor/CCanvasObj.h"

class GR_Matrix2x3;

// What the tools that transform a selection through the handles share: the outline shown moved, scaled or turned
// while a drag is under way, the replay of a drag when a modifier key changes, the arrow-key nudge, the handle
// cursors, and drawing the outline and the handles. The derived tool says what its selection is and how a transform
// is applied to it for good.
class DT_BaseSelectionTool : public CDrawTool
{
public:
    // Draws the handles of a manipulator around a box; the extra object of a picking pass, so handles lie on top.
    class DrawManipulator : public CCanvasObj
    {
    public:
        DrawManipulator(const DT_SelectableObjectManipulator& manipulator, const GR_Box2d& box)
            : m_manipulator(manipulator), m_box(box)
        {
        }
        void Draw(CGraphicOps& ops) override { m_manipulator.Draw(ops, m_box); }

    private:
        const DT_SelectableObjectManipulator& m_manipulator;
        GR_Box2d m_box;
    };

    // A nudge is a tenth of this without Shift, all of it with Shift, in device units.
    static constexpr double s_nudgeStep = 5.0;

    explicit DT_BaseSelectionTool(DT_ToolContext& context);
    ~DT_BaseSelectionTool() override;

    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void ResetTool() override;
    bool OnKeyUp(PL_Keyboard::Key key) override;
    bool OnKeyDown(PL_Keyboard::Key key, bool autoRepeat) override;
    // The outline of the selection, and the handles while idle; during a drag, the drag feedback.
    void Draw(CGraphicOps& ops) override;
    // The handle cursor; NoCursor when no handle is under the pointer, so the derived tool chooses.
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;

    // What the overlay shows during a drag: the pivot while it is dragged, and the outline.
    void DrawOnMouseMove(CGraphicOps& ops);

    virtual bool IsSelectionEmpty() const = 0;
    // Model units; empty when nothing is selected.
    virtual GR_Box2d GetSelectionBoundingBox() const = 0;
    virtual void DrawSelectionOutline(CGraphicOps& ops) = 0;
    // Applies a model transform undoably; erase keeps only the result (a move), otherwise copies are added.
    virtual void ModifySelectionPermenantly(GR_Matrix2x3 const& transform, bool erase) = 0;

    DT_SelectableObjectManipulator& GetManipulator() { return m_manipulator; }
    DT_SelectableObjectManipulator const& GetManipulator() const { return m_manipulator; }
    UT_Point const& GetLastPoint() const { return m_lastPoint; }

protected:
    void SetLastPoint(UT_Point const& point) { m_lastPoint = point; }
    RM_CursorManager::Cursor GetRememberedCursor() const { return m_rememberedCursor; }
    void SetRememberedCursor(RM_CursorManager::Cursor cursor) { m_rememberedCursor = cursor; }
    // Whether the key that turns a move into a copy is held now (it differs while the tool runs as an override).
    bool IsDragCopyKeyHeld(PL_Keyboard::Flags flags) const;
    void InvalidateCanvas() const;

private:
    // A move, copy, scaling, rotation or pivot drag is under way (not a rubber band).
    bool IsDragging() const;
    // A modifier key changed during a drag: the drag is replayed at the last point with the keys held now.
    bool ReplayDrag(PL_Keyboard::Key key);
    bool Nudge(PL_Keyboard::Key key);

    UT_Point m_lastPoint;
    RM_CursorManager::Cursor m_rememberedCursor = RM_CursorManager::NoCursor;
    DT_SelectableObjectManipulator m_manipulator;
    // Set while the overlay draws a drag frame, whose feedback is its own extra object.
    bool m_overlayFrame = false;
};
