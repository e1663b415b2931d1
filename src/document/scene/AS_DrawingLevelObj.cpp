#include "document/scene/AS_DrawingLevelObj.h"

#include "foundation/strings/UT_FormatMessage.h"

#include <algorithm>

AS_DrawingLevelObj::AS_DrawingLevelObj(AS_DopeSheetLevelType type, DopeSheetLevelId id, AS_CommonLevel* common)
    : AS_BaseLevelElement(type, id, common)
{
}

AS_DrawingLevelObj::~AS_DrawingLevelObj() = default;

void AS_DrawingLevelObj::ClearModifiedFlag(bool flag)
{
    if (AS_CommonLevel* common = GetCommon())
        common->ClearModifiedFlag(flag);
}

int AS_DrawingLevelObj::Range() const
{
    return static_cast<int>(m_cells.size());
}

int AS_DrawingLevelObj::FirstFrame() const
{
    return 0;
}

int AS_DrawingLevelObj::LastFrame() const
{
    return static_cast<int>(m_cells.size()) - 1;
}

int AS_DrawingLevelObj::LastDrawableFrame() const
{
    for (std::size_t i = m_cells.size(); i > 0; --i) {
        if (m_cells[i - 1] != -1)
            return static_cast<int>(i - 1);
    }
    return -1;
}

bool AS_DrawingLevelObj::IsEmpty(int firstFrame, int lastFrame)
{
    int const last = std::min(lastFrame, LastFrame());
    for (int frame = std::max(firstFrame, 0); frame <= last; ++frame) {
        if (GetCellDrawingId(static_cast<unsigned>(frame)) != -1)
            return false;
    }
    return true;
}

DopeSheetDrawingId AS_DrawingLevelObj::GetCellDrawingId(unsigned frame) const
{
    return frame < m_cells.size() ? m_cells[frame] : -1;
}

void AS_DrawingLevelObj::SetCellDrawingId(DopeSheetDrawingId id, unsigned frame, unsigned count)
{
    std::size_t const end = std::size_t(frame) + count;
    if (m_cells.size() < end)
        m_cells.resize(end, -1);
    std::fill(m_cells.begin() + frame, m_cells.begin() + static_cast<std::ptrdiff_t>(end), id);
}

AS_DopeSheetDrawingObj* AS_DrawingLevelObj::GetDrawing(unsigned) const
{
    return nullptr;
}

UT_String AS_DrawingLevelObj::GetCellName(unsigned frame) const
{
    DopeSheetDrawingId const id = GetCellDrawingId(frame);
    if (id == -1)
        return UT_String();
    UT_String name = GetLevelName();
    name += UT_FormatMessage("-%d", id);
    return name;
}

void AS_DrawingLevelObj::Draw(CGraphicOps&, int) {}

GR_Box2d AS_DrawingLevelObj::GetBBox(int) const
{
    return GR_Box2d();
}

bool AS_DrawingLevelObj::IsIntersecting(int, const GR_BezierPath2d&) const
{
    return false;
}
