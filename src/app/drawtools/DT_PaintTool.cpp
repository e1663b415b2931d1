/*
 * Runs the shared paint tool in its kPaint mode, adding nothing else.
 */
#include "app/drawtools/DT_PaintTool.h"

DT_PaintTool::DT_PaintTool(DT_ToolContext& context) : DT_BasePaintTool(kPaint, context) {}

DT_PaintTool::~DT_PaintTool() = default;
