#pragma once

#include "app/drawtools/CDrawTool.h"

#include <memory>

class DT_LassoRecorder;
class GR_StrokeData;

// Turns a free gesture into a line that draws nothing. The stroke kind adds it to the drawing in a layer of its own
// on top, where it bounds zones for painting (only the show-strokes overlay shows it). The cutter kind cuts the
// drawing along it: every layer whose box the gesture's box meets is split there, and the line stays only where the
// clean-up keeps a cutting line. Each gesture is one undo entry.
class DT_StrokeTool : public CDrawTool
{
public:
    enum StrokeToolType : int32_t
    {
        Stroke = 0,
        Cutter = 1,
    };

    DT_StrokeTool(StrokeToolType type, DT_ToolContext& context);
    ~DT_StrokeTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void ResetTool() override;
    void Draw(CGraphicOps& ops) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;

    StrokeToolType GetType() const { return m_type; }

private:
    void Commit();
    void AddStroke(GR_StrokeData* data);
    void CutAlong(GR_StrokeData* data);

    std::unique_ptr<DT_LassoRecorder> m_recorder;
    StrokeToolType m_type;
};
