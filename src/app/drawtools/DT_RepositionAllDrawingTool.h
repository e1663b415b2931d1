#pragma once

#include "app/drawtools/DT_BaseSelectionTool.h"
#include "app/selection/DT_RecordedOutline.h"

#include <cstdint>
#include <vector>

class GR_VectorDrawingObj;

// Moves, scales or rotates every drawing of the current level at once: the handles sit on the current drawing's box,
// and at the release the same model transform goes to each unlocked vector drawing the level exposes, gradients,
// textures and text layers along, as one undo entry. The drawings of a character keep their places relative to one
// another while the whole is repositioned.
class DT_RepositionAllDrawingTool : public DT_BaseSelectionTool
{
public:
    explicit DT_RepositionAllDrawingTool(DT_ToolContext& context);
    ~DT_RepositionAllDrawingTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;

    bool IsSelectionEmpty() const override;
    GR_Box2d GetSelectionBoundingBox() const override;
    void DrawSelectionOutline(CGraphicOps& ops) override;
    void ModifySelectionPermenantly(GR_Matrix2x3 const& transform, bool erase) override;

    // Every unlocked vector drawing the current level exposes at any frame, each once.
    std::vector<GR_VectorDrawingObj*> GetLevelDrawings() const;

private:
    GR_VectorDrawingObj* CurrentVectorDrawing() const;
    void TransformLayers(GR_VectorDrawingObj& drawing, GR_Matrix2x3 const& transform, bool erase);
    void TransformTextLayers(GR_VectorDrawingObj& drawing, GR_Matrix2x3 const& transform);

    DT_RecordedOutline m_outline;
    // The box of the drawing as it stood at the stamp: every pass of every frame asks for it (the handles, the
    // cursor), and a drawing of thousands of layers is not walked for it each time.
    struct KeptBox
    {
        const GR_VectorDrawingObj* m_drawing = nullptr;
        std::uint64_t m_stamp = 0;
        GR_Box2d m_box;
    };
    mutable KeptBox m_box;
};
