#pragma once

#include "app/soundeditor/SE_View.h"

class SE_SoundLevelDlgData;

// The 22-pixel ruler at the top of both strips: frames on the level strip, milliseconds labelled as seconds on the
// clip strip. On the level strip it also shows the playback range as a bar between two diamonds the user drags.
class SE_Ruler : public SE_View
{
public:
    static constexpr int s_viewId = 0x52756c72;
    static constexpr int s_height = 22;

    // The model is null on the clip strip, which shows no range.
    explicit SE_Ruler(SE_SoundLevelDlgData* model);

    void SetRulerData(float origin, float end, float pixelsPerUnit, float valuePerUnit, int decimals);
    int GetValuePosition(float value) const;
    float CalcValue(int x) const;
    void EnableRange(bool on);
    bool RangeShown() const { return m_rangeShown; }
    int RangeDrag() const { return m_rangeDrag; }
    // Pixels between ticks, value between ticks, and every how many ticks a labelled one falls.
    void CalcRulerDivision(float& tickSpacing, float& tickValue, long& majorStep) const;

protected:
    void OnCreateInit() override;
    void OnDraw(PL_DeviceContext& ctx) override;
    void OnMouseDown(int x, int y) override;
    void OnMouseUp(int x, int y) override;
    void OnPulse() override;

private:
    void DrawBackground(PL_DeviceContext& ctx, UT_Size const& size);
    void DrawRangeBar(PL_DeviceContext& ctx, UT_Size const& size);
    void DrawRangeDiamonds(PL_DeviceContext& ctx, UT_Size const& size);
    void DrawTicks(PL_DeviceContext& ctx, UT_Rect const& clip, UT_Size const& size);
    void DrawLabels(PL_DeviceContext& ctx, UT_Rect const& clip, UT_Size const& size);
    // The new range end of the drag for the mouse's frame; false when the range stays.
    bool DragRangeTo(int frame);

    SE_SoundLevelDlgData* m_model;
    float m_origin = 0;
    float m_end = 0;
    float m_pixelsPerUnit = 0;
    float m_valuePerUnit = 0;
    int m_decimals = 0;
    bool m_rangeShown = false;
    int m_rangeDrag = 0;
    int m_lastRangeValue = 0;
};
