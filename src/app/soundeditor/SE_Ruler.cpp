/*
 * Draws a scale of ticks and labels along the top of its parent view and lets the user drag the
 * two ends of a range on it. SetRulerData supplies the scale, from which GetValuePosition and
 * CalcValue convert between values and pixels and CalcRulerDivision picks the spacing of ticks and
 * labels. A press on a diamond starts a pulse; each pulse reads the cursor, moves that end through
 * DragRangeTo and may scroll the parent view, until the button is released. The range itself is
 * kept in the model.
 */
#include "app/soundeditor/SE_Ruler.h"

#include "app/soundeditor/SE_SoundLevelDlgData.h"
#include "foundation/strings/UT_String.h"
#include "graphics/platform/PL_DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace SE_RulerDetail {

constexpr std::uint32_t kFace = 0xC8D0D4;
constexpr std::uint32_t kDark = 0x404040;
constexpr std::uint32_t kShadow = 0x808080;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRangeBar = 0xE6EEF2;
constexpr int kDiamondReach = 12;
// Wider than any label the ruler writes ("10000.000" and its margin).
constexpr int kLabelReach = 80;

struct Division
{
    int upTo;
    long majorStep;
    float factor;
};

// Ticks per label and value per tick by the number of units 40 pixels span; a step of 0 means "the count itself".
constexpr Division kDivisions[] = {
    {2, 0, 1}, {3, 4, 1}, {5, 0, 1}, {10, 10, 1}, {20, 4, 5}, {50, 5, 10}, {100, 4, 25}, {500, 10, 50}, {1000, 4, 250},
};

} // namespace SE_RulerDetail

SE_Ruler::SE_Ruler(SE_SoundLevelDlgData* model) : m_model(model)
{
    SetViewId(s_viewId);
}

void SE_Ruler::OnCreateInit()
{
    if (!GetSuperView())
        return;
    MoveViewTo(0, 0);
    ResizeViewTo(GetSuperView()->GetImageSize().width, s_height);
}

void SE_Ruler::SetRulerData(float origin, float end, float pixelsPerUnit, float valuePerUnit, int decimals)
{
    m_origin = origin;
    m_end = end;
    m_pixelsPerUnit = pixelsPerUnit;
    m_valuePerUnit = valuePerUnit;
    m_decimals = decimals;
}

int SE_Ruler::GetValuePosition(float value) const
{
    if (m_valuePerUnit == 0)
        return 0;
    // With origin 1, 10 pixels per unit and 1 value per unit, value 5 lands on pixel 40, and
    // CalcValue turns 40 back into 5. Pixels are truncated, so the way back can give slightly less
    // than the value that went in.
    return static_cast<int>((value - m_origin) * m_pixelsPerUnit / m_valuePerUnit);
}

float SE_Ruler::CalcValue(int x) const
{
    if (m_pixelsPerUnit == 0)
        return m_origin;
    return x / m_pixelsPerUnit * m_valuePerUnit + m_origin;
}

void SE_Ruler::EnableRange(bool on)
{
    m_rangeShown = on;
    Refresh();
}

// Picks the first table row whose upTo is not below n, the units in 40 pixels, which keeps labels
// at least 40 pixels apart up to n = 10000. At 1 pixel per unit n is 40, so the row for 50 gives a
// tick every 10 pixels and a label every fifth tick. At 12 pixels n is 4, and the count itself
// gives a label every 4 ticks, 48 pixels.
void SE_Ruler::CalcRulerDivision(float& tickSpacing, float& tickValue, long& majorStep) const
{
    // Without a positive scale n is 0, and the first row then yields a major step of 0, which the
    // drawing methods test before they divide by it.
    int const n = m_pixelsPerUnit > 0 ? static_cast<int>(std::ceil(40 / m_pixelsPerUnit)) : 0;
    tickSpacing = m_pixelsPerUnit;
    tickValue = m_valuePerUnit;
    majorStep = n;
    long step = 4;
    float factor = 2500;
    for (SE_RulerDetail::Division const& division : SE_RulerDetail::kDivisions)
        if (n <= division.upTo) {
            step = division.majorStep == 0 ? n : division.majorStep;
            factor = division.factor;
            break;
        }
    majorStep = step;
    tickSpacing *= factor;
    tickValue *= factor;
}

void SE_Ruler::OnDraw(PL_DeviceContext& ctx)
{
    UT_Rect clip;
    if (!GetPaintClipRect(ctx, clip))
        return;
    UT_Size size = GetViewSize();
    size.width = std::max(size.width, clip.Right() - clip.Left() + 1);
    DrawBackground(ctx, size);
    // Later steps paint over earlier ones: the bar lies under the ticks, the diamonds over them
    // and the labels on top.
    if (m_rangeShown && m_model)
        DrawRangeBar(ctx, size);
    DrawTicks(ctx, clip, size);
    if (m_rangeShown && m_model)
        DrawRangeDiamonds(ctx, size);
    DrawLabels(ctx, clip, size);
}

void SE_Ruler::DrawTicks(PL_DeviceContext& ctx, UT_Rect const& clip, UT_Size const& size)
{
    ctx.ChangePen(SE_RulerDetail::kDark, 1);
    float spacing = 0, value = 0;
    long major = 0;
    CalcRulerDivision(spacing, value, major);
    int const first = spacing != 0 ? static_cast<int>(clip.Left() / spacing) : 0;
    int const last = spacing != 0 ? static_cast<int>(clip.Right() / spacing) : 0;
    for (int i = first; i <= last; ++i) {
        int const x = static_cast<int>(i * spacing);
        bool const isMajor = major == 0 || i % major == 0;
        ctx.MoveTo(UT_Point(x, isMajor ? 0 : 3 * size.height / 4 - 1));
        ctx.LineTo(UT_Point(x, size.height - 1));
    }
}

void SE_Ruler::DrawLabels(PL_DeviceContext& ctx, UT_Rect const& clip, UT_Size const& size)
{
    ctx.ChangeFont(PL_DeviceContext::Font());
    float spacing = 0, value = 0;
    long major = 0;
    CalcRulerDivision(spacing, value, major);
    // A label that starts left of the area to repaint runs on into it: it is written again whole, or the repainted
    // background would cut it off where the area begins.
    int const first =
        spacing != 0 ? std::max(0, static_cast<int>((clip.Left() - SE_RulerDetail::kLabelReach) / spacing)) : 0;
    int const last = spacing != 0 ? static_cast<int>(clip.Right() / spacing) : 0;
    for (int i = first; i <= last; ++i) {
        float const x = i * spacing;
        if ((major != 0 && i % major != 0) || !(x + 5 < size.width))
            continue;
        // Labels count from the origin and are not moved to round values: with origin 1, 10 per
        // tick and five ticks to a label they read 1, 51, 101.
        UT_String const label(QString::number(m_origin + i * value, 'f', m_decimals));
        ctx.DrawText(label, UT_Point(static_cast<int>(x + 2), size.height - 8), 0);
    }
}

void SE_Ruler::DrawBackground(PL_DeviceContext& ctx, UT_Size const& size)
{
    ctx.ChangeBrush(SE_RulerDetail::kFace);
    ctx.ChangePen(SE_RulerDetail::kFace, 1);
    ctx.FillRect(UT_Rect(0, 0, size.width + 1, size.height));
    auto line = [&](std::uint32_t colour, UT_Point from, UT_Point to) {
        ctx.ChangePen(colour, 1);
        ctx.MoveTo(from);
        ctx.LineTo(to);
    };
    line(SE_RulerDetail::kWhite, UT_Point(0, 0), UT_Point(0, size.height));
    line(SE_RulerDetail::kDark, UT_Point(0, size.height - 1), UT_Point(size.width, size.height - 1));
    line(SE_RulerDetail::kShadow, UT_Point(0, size.height - 2), UT_Point(size.width, size.height - 2));
}

void SE_Ruler::DrawRangeBar(PL_DeviceContext& ctx, UT_Size const&)
{
    float start = 0, stop = 0;
    m_model->GetRange(start, stop);
    ctx.ChangeBrush(SE_RulerDetail::kRangeBar);
    ctx.ChangePen(SE_RulerDetail::kRangeBar, 1);
    ctx.FillRect(UT_Rect(GetValuePosition(start) + 1, 4, GetValuePosition(stop) - 2, 14));
}

void SE_Ruler::DrawRangeDiamonds(PL_DeviceContext& ctx, UT_Size const&)
{
    float start = 0, stop = 0;
    m_model->GetRange(start, stop);
    ctx.ChangeBrush(0);
    ctx.ChangePen(0, 1);
    for (int const p : {GetValuePosition(start), GetValuePosition(stop)})
        ctx.FillPolygon({UT_Point(p, 12), UT_Point(p + 4, 8), UT_Point(p, 4), UT_Point(p - 4, 8)});
}

void SE_Ruler::OnMouseDown(int x, int y)
{
    if (!m_rangeShown || !m_model || sClickCount != 1)
        return;
    float start = 0, stop = 0;
    m_model->GetRange(start, stop);
    int const v = static_cast<int>(CalcValue(x));
    // These are the rows the range bar spans. The start is tested first, so it is the end picked
    // when both diamonds are within reach.
    if (4 <= y && y <= 14) {
        if (std::abs(x - GetValuePosition(start)) < SE_RulerDetail::kDiamondReach)
            m_rangeDrag = 1;
        else if (std::abs(x - GetValuePosition(stop)) < SE_RulerDetail::kDiamondReach)
            m_rangeDrag = 2;
    }
    if (m_rangeDrag == 0)
        return;
    // OnPulse adds the same 1 to the value under the cursor, so a press without movement compares
    // equal and leaves the range alone.
    m_lastRangeValue = v + 1;
    StartPulse();
}

void SE_Ruler::OnMouseUp(int, int)
{
    m_rangeDrag = 0;
    StopPulse();
}

// Needs a model and a drag in progress; a drag other than 1 moves the stop. The moved end is held
// short of the other end and of the ruler's limit: with origin 1, start 3, stop 10 and end 24, a
// start of 12 becomes 9 and a stop of 30 becomes 23.
bool SE_Ruler::DragRangeTo(int f)
{
    float start = 0, stop = 0;
    m_model->GetRange(start, stop);
    if (m_rangeDrag == 1) {
        if (f >= stop)
            f = static_cast<int>(stop - 1);
        if (f <= m_origin)
            f = static_cast<int>(m_origin + 1);
        // While the cursor is beyond a limit its value keeps differing from m_lastRangeValue, so
        // this test stops the model from being set again on each pulse.
        if (f == start)
            return false;
        m_model->SetRange(static_cast<float>(f), stop);
    } else {
        if (f <= start)
            f = static_cast<int>(start + 1);
        if (f >= m_end)
            f = static_cast<int>(m_end - 1);
        if (f == stop)
            return false;
        m_model->SetRange(start, static_cast<float>(f));
    }
    m_lastRangeValue = f;
    return true;
}

void SE_Ruler::OnPulse()
{
    // The cursor is polled here instead of waiting for mouse moves, so one held still can keep the
    // view scrolling.
    UT_Point mouse;
    if (m_rangeDrag == 0 || !m_model)
        return StopPulse();
    if (!GetCursorPosition(mouse))
        return;
    CWnd2ViewPoint(mouse);
    int const f = static_cast<int>(CalcValue(mouse.x)) + 1;
    bool const changed = f != m_lastRangeValue && DragRangeTo(f);
    bool scrolled = false;
    if (SE_View* super = GetSuperView()) {
        UT_Point const inSuper(mouse.x + GetViewPosition().x - super->GetImagePosition().x,
                               mouse.y + GetViewPosition().y - super->GetImagePosition().y);
        scrolled = super->AutoScrollImage(inSuper);
    }
    if (changed || scrolled)
        Refresh();
}
