/*
 * Fills a stroke description from defaults or from an existing stroke. Both stroke constructors
 * end in the one that takes a path, so side colours, line style and cut flags are read in one
 * place.
 */
#include "graphics/drawing/GR_StrokeData.h"

#include "graphics/drawing/GR_StrokeAccess.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <utility>

GR_StrokeData::GR_StrokeData() : m_lineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f) {}

GR_StrokeData::GR_StrokeData(const GR_VectorStroke& stroke) : GR_StrokeData(stroke, stroke.GetPath()) {}

// The path comes by value and is moved in, so a caller's temporary is not copied again.
GR_StrokeData::GR_StrokeData(const GR_VectorStroke& stroke, GR_BezierPath2d path)
    : m_path(std::move(path)), m_color{stroke.GetColor(GR_VectorStroke::Side0),
                                       stroke.GetColor(GR_VectorStroke::Side1)},
      m_lineStyle(stroke.GetLineStyle()), m_startFlag(stroke.GetEndFlag(GR_StrokeAccess::FirstEnd)),
      m_endFlag(stroke.GetEndFlag(GR_StrokeAccess::LastEnd))
{
}
