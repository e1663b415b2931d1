/*
 * Holds the frames of the marker and the playback range as the lasting values and derives from
 * them the cells its three children show. Setters store a frame, then hand its cell to a child;
 * SetCellWidth repeats this for all four stored frames. In the other direction a child's
 * notification reaches OnNotified, which reads the child's cells back into frames before telling
 * the strip's own listeners. The mapper is kept by the ruler child, and with none set a cell is
 * simply a frame.
 */
#include "app/timeline/TL_TimelineRuler.h"

#include "app/timeline/TL_TimelineMapper.h"

#include <algorithm>

TL_TimelineRuler::TL_TimelineRuler(TL_VisualControl* parent)
    : TL_GenericVisualControl(parent), m_ruler(nullptr), m_marker(nullptr), m_rangeBar(nullptr)
{
    // The children are built with no parent and attached here. Listening to the range bar and the
    // marker is what brings their changes to OnNotified.
    m_rangeBar.SetParent(this);
    m_ruler.SetParent(this);
    m_marker.SetParent(this);
    m_rangeBar.AddListener(*this);
    m_marker.AddListener(*this);
    SetSize(0, TL_Ruler::kHeight);
}

void TL_TimelineRuler::SetMapper(TL_TimelineMapper* mapper)
{
    // The marker and the range bar keep the cells they have; those follow the new mapper when the
    // frame setters or SetCellWidth run again.
    m_ruler.SetCellMapper(mapper);
}

int TL_TimelineRuler::CellOfFrame(int frame) const
{
    const TL_IndexMapper* mapper = m_ruler.GetCellMapper();
    return mapper ? mapper->GetMappedIndex(frame) : frame;
}

int TL_TimelineRuler::FrameOfCell(int cell) const
{
    const TL_IndexMapper* mapper = m_ruler.GetCellMapper();
    return mapper ? mapper->GetReverseMappedIndex(cell) : cell;
}

void TL_TimelineRuler::SetBasicWindow(TL_BasicWindow* window)
{
    TL_GenericVisualControl::SetBasicWindow(window);
    m_rangeBar.SetBasicWindow(window);
    m_ruler.SetBasicWindow(window);
    m_marker.SetBasicWindow(window);
}

void TL_TimelineRuler::SetSize(int width, int height)
{
    TL_GenericVisualControl::SetSize(width, height);
    m_rangeBar.SetSize(width, height);
    m_ruler.SetSize(width, height);
    m_marker.SetSize(width, height);
    // The last whole cell that fits: a strip 1200 wide with cells of 12 gives 1200 / 12 - 1 = 99.
    // At the initial width of 0 it is -1.
    m_marker.SetMaxCellIndex(width / m_ruler.GetCellWidth() - 1);
}

void TL_TimelineRuler::SetCellWidth(int cellWidth)
{
    // A width below 1 would make the divisions by the cell width in SetSize and OnMouseMove fail.
    const int cw = std::max(cellWidth, 1);
    // The widths first: the size gives the marker its last cell, counted in the new width.
    m_rangeBar.SetCellWidth(cw);
    m_ruler.SetCellWidth(cw);
    m_marker.SetCellWidth(cw);
    SetSize(cw * kCellCount, TL_Ruler::kHeight);
    SetCurrentFrame(m_currentFrame, false);
    SetStartFrameRange(m_startFrame);
    SetEndFrameRange(m_endFrame);
    SetLastFrame(m_lastFrame);
}

int TL_TimelineRuler::GetMinimalWidth() const
{
    const int farthest =
        std::max({m_marker.GetCursorPosition(), m_rangeBar.GetMinCellIndex(), m_rangeBar.GetMaxCellIndex()});
    // The farthest cell counts in full, hence the + 1: marker on cell 10, range 0 to 24 and cells
    // of 12 give 25 * 12 = 300.
    return GetCellWidth() * (farthest + 1);
}

void TL_TimelineRuler::SetCurrentFrame(int frame, bool redraw)
{
    m_currentFrame = frame;
    m_marker.SetCursorPosition(CellOfFrame(frame), redraw);
}

void TL_TimelineRuler::SetStartFrameRange(int frame)
{
    m_startFrame = frame;
    m_rangeBar.SetMinCellIndex(CellOfFrame(frame));
}

void TL_TimelineRuler::SetEndFrameRange(int frame)
{
    m_endFrame = frame;
    m_rangeBar.SetMaxCellIndex(CellOfFrame(frame));
}

void TL_TimelineRuler::SetLastFrame(int frame)
{
    m_lastFrame = frame;
    m_rangeBar.SetLastCell(CellOfFrame(frame));
}

void TL_TimelineRuler::Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height)
{
    // The children stand at (0, 0) of the strip, which stands at (0, 0) of its owner: they draw with the origin
    // the strip received.
    for (TL_VisualControl* child :
         {static_cast<TL_VisualControl*>(&m_rangeBar), static_cast<TL_VisualControl*>(&m_ruler),
          static_cast<TL_VisualControl*>(&m_marker)}) {
        child->Draw(toolbox, originX, originY, x - child->GetPositionX(), y - child->GetPositionY(), width, height);
    }
}

TL_VisualControl* TL_TimelineRuler::OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags)
{
    const int rx = x - m_rangeBar.GetPositionX();
    const int ry = y - m_rangeBar.GetPositionY();
    const int mx = x - m_marker.GetPositionX();
    const int my = y - m_marker.GetPositionY();
    // Where a range handle and the marker lie under the same point the marker takes the press, so
    // the current frame can be dragged off a handle.
    if (m_rangeBar.TestIfOverSelector(rx, ry) && !m_marker.TestIfOverSelector(mx, my))
        return m_rangeBar.OnLeftButtonDown(rx, ry, flags);
    return m_marker.OnLeftButtonDown(mx, my, flags);
}

void TL_TimelineRuler::OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    if (capture == &m_marker)
        m_marker.OnLeftButtonUp(x - m_marker.GetPositionX(), y - m_marker.GetPositionY(), flags, capture);
    else if (capture == &m_rangeBar)
        m_rangeBar.OnLeftButtonUp(x - m_rangeBar.GetPositionX(), y - m_rangeBar.GetPositionY(), flags, capture);
}

void TL_TimelineRuler::OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    if (capture == &m_marker) {
        m_marker.OnMouseMove(x - m_marker.GetPositionX(), y - m_marker.GetPositionY(), flags, capture);
        return;
    }
    // Hovering over the marker's cell shows no resize cursor, so the marker wins where it covers a handle.
    if (capture != &m_rangeBar && x / GetCellWidth() == m_marker.GetCursorPosition())
        return;
    m_rangeBar.OnMouseMove(x - m_rangeBar.GetPositionX(), y - m_rangeBar.GetPositionY(), flags, capture);
}

void TL_TimelineRuler::OnMouseTimer(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture)
{
    if (capture == &m_marker)
        m_marker.OnMouseTimer(x - m_marker.GetPositionX(), y - m_marker.GetPositionY(), flags, capture);
}

void TL_TimelineRuler::OnNotified(TL_Notifier* notifier, int code)
{
    if (notifier == &m_marker && code == kSelectorMoved) {
        // A cell gives back its first frame: at 5 frames per cell, cell 3 becomes frame 15. Other
        // marker codes, such as the start and end of a drag, leave the frame alone.
        m_currentFrame = FrameOfCell(m_marker.GetCursorPosition());
    } else if (notifier == &m_rangeBar) {
        m_startFrame = FrameOfCell(m_rangeBar.GetMinCellIndex());
        m_endFrame = FrameOfCell(m_rangeBar.GetMaxCellIndex());
    }
    // Sent last, so that a listener asking for the current frame or the range gets the updated
    // values.
    NotifyListeners(code);
}
