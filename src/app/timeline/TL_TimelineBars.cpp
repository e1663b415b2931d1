/*
 * Implements two small bars that draw themselves and react to the mouse. The time-scale bar wraps
 * a slider: it shifts mouse positions into the slider's coordinates, passes the slider's
 * notifications on as its own and converts between slider value and cell width. The layers bar
 * keeps no state per icon; drawing and clicking both ask IconAt for the positions, so what is seen
 * and what is hit agree.
 */
#include "app/timeline/TL_TimelineBars.h"

#include "app/timeline/TL_LayerList.h"
#include "app/timeline/TL_PredefinedImages.h"
#include "app/timeline/toolkit/TL_BasicWindow.h"
#include "app/timeline/toolkit/TL_Bitmap.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"

#include <array>

namespace TL_TimelineBars_Images {

// The order is the order on screen and also the case numbers in TL_LayersBar::OnLeftButtonDown, so
// a change here needs the same change there.
constexpr std::array<TL_BitmapImplementation::Predefined, 4> kLayersBarIcons = {
    TL_BitmapImplementation::kAddPegReparent, TL_BitmapImplementation::kAddPeg, TL_BitmapImplementation::kDelete,
    TL_BitmapImplementation::kAdd};

} // namespace TL_TimelineBars_Images

// ---- Time-scale bar ----

TL_TimelineBar::TL_TimelineBar(TL_VisualControl* parent) : TL_GenericVisualControl(parent), m_slider(nullptr)
{
    // Continuous mode still needs two steps, which serve as the ends 0 and 100 of the scale.
    m_slider.SetNumberOfSteps(2);
    m_slider.SetStepValue(0, 0);
    m_slider.SetStepValue(1, 100);
    m_slider.SetContinuousMode(true);
    m_slider.SetParent(this);
    m_slider.AddListener(*this);
    m_slider.SetPosition(kSliderX, 0);
    // The base version is named so that the override below does not run; the slider stays at the
    // top until the first SetSize from outside.
    TL_GenericVisualControl::SetSize(m_slider.GetWidth() + kSliderX, m_slider.GetHeight());
}

void TL_TimelineBar::SetBasicWindow(TL_BasicWindow* window)
{
    m_slider.SetBasicWindow(window);
    TL_GenericVisualControl::SetBasicWindow(window);
}

void TL_TimelineBar::SetSize(int width, int height)
{
    TL_GenericVisualControl::SetSize(width, height);
    // Centres the slider below the highlight line in the top row. Height 20 with a slider 11 high
    // gives (20 − 11 − 1) / 2 + 1 = 5, leaving 4 rows above and 4 below it.
    m_slider.SetPosition(m_slider.GetPositionX(), (height - m_slider.GetHeight() - 1) / 2 + 1);
}

void TL_TimelineBar::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height)
{
    const int left = originX + GetPositionX();
    const int top = originY + GetPositionY();
    const int w = GetWidth();
    const int h = GetHeight();
    toolbox->DrawLine(left, top, left + w - 1, top, toolbox->GetHilightColor(), 0);
    toolbox->DrawSolidRectangle(left, top + 1, w, h - 1, toolbox->GetFaceColor());
    const TL_Bitmap& magnifier = TL_PredefinedImage(GetBasicWindow(), TL_BitmapImplementation::kMagnifier);
    toolbox->DrawBitmap(left + 5, top + (h - magnifier.GetHeight()) / 2, magnifier);
    // The origin passed on already includes the bar's position, while x and y are made relative to
    // the slider.
    m_slider.Draw(toolbox, left, top, x - m_slider.GetPositionX(), y - m_slider.GetPositionY(), width, height);
}

// A press beside the slider, such as on the magnifier, returns null. Release and move are
// forwarded without this bounds test, so a drag goes on when the mouse leaves the slider.
TL_VisualControl* TL_TimelineBar::OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags)
{
    const int sx = x - m_slider.GetPositionX();
    const int sy = y - m_slider.GetPositionY();
    if (sx < 0 || sx >= m_slider.GetWidth() || sy < 0 || sy >= m_slider.GetHeight())
        return nullptr;
    return m_slider.OnLeftButtonDown(sx, sy, flags);
}

void TL_TimelineBar::OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    m_slider.OnLeftButtonUp(x - m_slider.GetPositionX(), y - m_slider.GetPositionY(), flags, capture);
}

void TL_TimelineBar::OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    m_slider.OnMouseMove(x - m_slider.GetPositionX(), y - m_slider.GetPositionY(), flags, capture);
}

void TL_TimelineBar::OnNotified(TL_Notifier*)
{
    NotifyListeners(kChanged);
}

int TL_TimelineBar::GetCellWidth() const
{
    const int value = m_slider.GetSteppedCurrentValue();
    // Integer division rounds down: value 50 gives 12 + 5 = 17, and 100 gives 30. A negative value
    // falls back to the narrowest cell.
    return value < 0 ? 5 : value * 25 / 100 + 5;
}

void TL_TimelineBar::SetCellWidth(int cellWidth)
{
    // The inverse of GetCellWidth, with 4 slider units per pixel: 17 gives (1700 − 500) / 25 = 48,
    // which reads back as 17. Widths outside 5 to 30 give values outside 0 to 100 and are not
    // limited here.
    m_slider.SetCurrentValue((cellWidth * 100 - 500) / 25);
}

void TL_TimelineBar::SetNumberOfSteps(int steps)
{
    // Refusing 1 also keeps the division by count − 1 away from zero. Four steps get the values 0,
    // 33, 66 and 100. The refresh below happens for refused values too.
    if (steps == 0 || (steps >= 2 && steps <= 5)) {
        const int count = steps == 0 ? 2 : steps;
        m_slider.SetContinuousMode(steps == 0);
        m_slider.SetNumberOfSteps(count);
        for (int i = 0; i < count; ++i)
            m_slider.SetStepValue(i, i == count - 1 ? 100 : i * 100 / (count - 1));
    }
    m_slider.Refresh();
}

int TL_TimelineBar::GetNumberOfSteps() const
{
    return m_slider.IsContinuous() ? 0 : m_slider.GetNumberOfSteps();
}

// ---- Layers bar ----

TL_LayersBar::TL_LayersBar(TL_VisualControl* parent) : TL_GenericVisualControl(parent)
{
    SetSize(70, 16);
}

// Adds up the widths of the icons before this one, with a margin of 5 and gaps of 10: if they are
// 16 wide, index 2 starts at 5 + 26 + 26 = 57. The index must be one of kLayersBarIcons, since the
// loop ends only on a match.
TL_LayersBar::Icon TL_LayersBar::IconAt(int index) const
{
    int left = 5;
    for (int i = 0;; ++i) {
        const int width = TL_PredefinedImage(GetBasicWindow(), TL_TimelineBars_Images::kLayersBarIcons[i]).GetWidth();
        if (i == index)
            return {left, width};
        left += width + 10;
    }
}

void TL_LayersBar::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int, int, int, int)
{
    const int left = originX + GetPositionX();
    const int top = originY + GetPositionY();
    toolbox->DrawLine(left, top, left + GetWidth() - 1, top, toolbox->GetHilightColor(), 0);
    toolbox->DrawSolidRectangle(left, top + 1, GetWidth(), GetHeight() - 1, toolbox->GetFaceColor());
    for (int i = 0; i < static_cast<int>(TL_TimelineBars_Images::kLayersBarIcons.size()); ++i) {
        const TL_Bitmap& icon = TL_PredefinedImage(GetBasicWindow(), TL_TimelineBars_Images::kLayersBarIcons[i]);
        toolbox->DrawBitmap(left + IconAt(i).left, top + (GetHeight() - icon.GetHeight()) / 2 + 1, icon);
    }
}

TL_VisualControl* TL_LayersBar::OnLeftButtonDown(int x, int, PL_Keyboard::Flags)
{
    if (!m_layerList)
        return nullptr;
    // Only x is tested, so a press at any height of the bar counts. An icon at 5 that is 16 wide
    // takes x from 5 to 20; the gaps between icons do nothing.
    for (int i = 0; i < static_cast<int>(TL_TimelineBars_Images::kLayersBarIcons.size()); ++i) {
        const Icon icon = IconAt(i);
        if (x < icon.left || x > icon.left + icon.width - 1)
            continue;
        switch (i) {
        case 0:
            m_layerList->AddPegReparent();
            break;
        case 1:
            m_layerList->AddPegElement();
            break;
        case 2:
            // The list is asked first, so the delete icon has no effect on a selection it does not
            // let go.
            if (m_layerList->IsSelectionCanBeDeleted())
                m_layerList->DeleteSelection();
            break;
        default:
            m_layerList->AddElement();
            break;
        }
        // The breaks above leave only the switch; this one ends the search after the icon that was
        // hit.
        break;
    }
    return nullptr;
}
