#include "graphics/drawing/GR_StrokeData.h"

GR_StrokeData::GR_StrokeData() : m_lineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f) {}
