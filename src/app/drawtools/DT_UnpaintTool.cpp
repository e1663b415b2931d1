/*
 * Runs the base paint tool in kUnpaint mode, adding nothing else.
 */
#include "app/drawtools/DT_UnpaintTool.h"

DT_UnpaintTool::DT_UnpaintTool(DT_ToolContext& context) : DT_BasePaintTool(kUnpaint, context) {}

DT_UnpaintTool::~DT_UnpaintTool() = default;
