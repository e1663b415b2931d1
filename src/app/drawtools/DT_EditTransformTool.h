#pragma once

#include "app/drawtools/CDrawTool.h"
#include "app/drawtools/DT_TransformManipulator.h"

#include <memory>

class DT_SelectionManipulator;
class GR_Color;
class GR_Contour;
class GR_ManipulableObj;
class GR_VectorDrawingObj;

// Edits where the gradient or texture of a painted zone lies. A click on a zone painted with a gradient or a texture
// shows its frame's handles; a drag of a handle previews the new frame and, at the release, gives the zone and its
// holes a new colour reference (same colour, new matrix) as one undo entry. The palette colour never changes.
class DT_EditTransformTool : public CDrawTool
{
public:
    explicit DT_EditTransformTool(DT_ToolContext& context);
    ~DT_EditTransformTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void ResetTool() override;
    bool OnKeyDown(PL_Keyboard::Key key, bool autoRepeat) override;
    void Draw(CGraphicOps& ops) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;

    GR_ManipulableObj* GetFrontMostObject(UT_Point const& point);
    // Takes the zone for editing, or ends the edit when its colour has no frame to edit.
    void SelectContour(GR_Contour* contour);
    void ModifySelectionPermenantly();

    const GR_Contour* GetContour() const { return m_contour; }
    const DT_TransformManipulator* GetManipulator() const { return m_manipulator.get(); }

private:
    void DropEdit();
    GR_Matrix2x3 DragMatrix(UT_Point const& point) const;
    GR_VectorDrawingObj* CurrentVectorDrawing() const;
    // The zone still belongs to the drawing shown: a change made elsewhere may have freed it.
    bool ContourIsLive() const;
    // After the tool's own commit: the zone that now carries the colour reference, or null.
    GR_Contour* FindContourWithColor(const GR_Color* color) const;

    std::unique_ptr<DT_SelectionManipulator> m_picking;
    GR_Contour* m_contour = nullptr;
    std::unique_ptr<DT_TransformManipulator> m_dragManipulator;
    std::unique_ptr<DT_TransformManipulator> m_manipulator;
    DT_TransformManipulator::Pickable m_pickable;
    int m_dragging = 0;
};
