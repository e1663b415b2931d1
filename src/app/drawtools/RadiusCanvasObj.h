#pragma once

#include "app/drawtools/DT_BasePaintTool.h"
#include "graphics/vector/GR_Point2d.h"
#include "render/editor/CCanvasObj.h"

// The feedback of a gradient or texture placement drag: the line from the press to the pointer with a square
// marker at each end, the markers keeping their screen size at every zoom.
class DT_BasePaintTool::RadiusCanvasObj : public CCanvasObj
{
public:
    RadiusCanvasObj(GR_Point2d const& start, GR_Point2d const& end);
    ~RadiusCanvasObj() override;
    void Draw(CGraphicOps& ops) override;

private:
    GR_Point2d m_start;
    GR_Point2d m_end;
};
