#include "app/drawtools/RegisterDrawingTools.h"

#include "app/drawtools/CEllipseTool.h"
#include "app/drawtools/CFreehandTool.h"
#include "app/drawtools/CLineTool.h"
#include "app/drawtools/DT_BrushSelectionTool.h"
#include "app/drawtools/DT_CanvasTool.h"
#include "app/drawtools/DT_CloseGapTool.h"
#include "app/drawtools/DT_ContourEditingTool.h"
#include "app/drawtools/DT_CutterTool.h"
#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_EditTransformTool.h"
#include "app/drawtools/DT_LatticeTool.h"
#include "app/drawtools/DT_PaintTool.h"
#include "app/drawtools/DT_PaintUnpaintedTool.h"
#include "app/drawtools/DT_PenTool.h"
#include "app/drawtools/DT_PickTool.h"
#include "app/drawtools/DT_PolylineTool.h"
#include "app/drawtools/DT_RectTool.h"
#include "app/drawtools/DT_RepositionAllDrawingTool.h"
#include "app/drawtools/DT_SelectTool.h"
#include "app/drawtools/DT_StrokeTool.h"
#include "app/drawtools/DT_TextTool.h"
#include "app/drawtools/DT_UnpaintTool.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/selection/DT_Selection.h"

namespace {

// The pencil and the shape tools of vector drawings.
void RegisterPencilAndShapeTools()
{
    using Manager = DT_DrawingToolManager;
    Manager::RegisterTool(Manager::ToolTypeEnum::VectorToolType, Manager::ToolEnum::Pencil,
                          [](DT_ToolContext& context) { return new DT_PenTool(context); });
    Manager::RegisterTool(Manager::ToolTypeEnum::VectorToolType, Manager::ToolEnum::Rectangle,
                          [](DT_ToolContext& context) { return new DT_RectTool(context); });
    Manager::RegisterTool(Manager::ToolTypeEnum::VectorToolType, Manager::ToolEnum::Ellipse,
                          [](DT_ToolContext& context) { return new CEllipseTool(context); });
    Manager::RegisterTool(Manager::ToolTypeEnum::VectorToolType, Manager::ToolEnum::Line,
                          [](DT_ToolContext& context) { return new CLineTool(context); });
}

} // namespace

void RegisterDrawingTools()
{
    // Each tool class adds its line here as it is built: the vector context's tools under their numbers, and the
    // view-navigation tools (zoom, grabber, canvas rotate) in all four contexts.
    DT_CanvasTool::RegisterTools();

    // Paint, unpaint and the dropper.
    DT_DrawingToolManager::RegisterTool(DT_ToolTypeEnum::VectorToolType, DT_ToolEnum::Paint,
                                        [](DT_ToolContext& context) { return new DT_PaintTool(context); });
    DT_DrawingToolManager::RegisterTool(DT_ToolTypeEnum::VectorToolType, DT_ToolEnum::Unpaint,
                                        [](DT_ToolContext& context) { return new DT_UnpaintTool(context); });
    DT_DrawingToolManager::RegisterTool(DT_ToolTypeEnum::VectorToolType, DT_ToolEnum::Dropper,
                                        [](DT_ToolContext& context) { return new DT_PickTool(context); });

    // The brushes.
    using ToolEnum = DT_DrawingToolManager::ToolEnum;
    using ToolTypeEnum = DT_DrawingToolManager::ToolTypeEnum;
    DT_DrawingToolManager::RegisterTool(ToolTypeEnum::VectorToolType, ToolEnum::Brush,
                                        [](DT_ToolContext& context) { return new CFreehandTool(context); });
    DT_DrawingToolManager::RegisterTool(ToolTypeEnum::VectorToolType, ToolEnum::Eraser, [](DT_ToolContext& context) {
        return new DT_BrushSelectionTool(DT_BrushSelectionTool::EraserBrush, context);
    });
    DT_DrawingToolManager::RegisterTool(
        ToolTypeEnum::VectorToolType, ToolEnum::BrushSelection, [](DT_ToolContext& context) {
            return new DT_BrushSelectionTool(DT_BrushSelectionTool::BrushSelection, context);
        });

    RegisterPencilAndShapeTools();

    // The polyline.
    DT_DrawingToolManager::RegisterTool(DT_ToolTypeEnum::VectorToolType, DT_ToolEnum::Polyline,
                                        [](DT_ToolContext& context) { return new DT_PolylineTool(context); });

    // Gap closing and painting every unpainted zone a gesture selects.
    DT_DrawingToolManager::RegisterTool(DT_ToolTypeEnum::VectorToolType, DT_ToolEnum::CloseGap,
                                        [](DT_ToolContext& context) { return new DT_CloseGapTool(context); });
    DT_DrawingToolManager::RegisterTool(DT_ToolTypeEnum::VectorToolType, DT_ToolEnum::PaintUnpainted,
                                        [](DT_ToolContext& context) { return new DT_PaintUnpaintedTool(context); });

    // Invisible lines: added in a layer of their own, or cutting the drawing.
    DT_DrawingToolManager::RegisterTool(
        DT_ToolTypeEnum::VectorToolType, DT_ToolEnum::Stroke,
        [](DT_ToolContext& context) { return new DT_StrokeTool(DT_StrokeTool::Stroke, context); });
    DT_DrawingToolManager::RegisterTool(
        DT_ToolTypeEnum::VectorToolType, DT_ToolEnum::Cutter,
        [](DT_ToolContext& context) { return new DT_StrokeTool(DT_StrokeTool::Cutter, context); });
    // The scissor: cut out a piece, then drag, delete, copy or paste it.
    DT_DrawingToolManager::RegisterTool(DT_ToolTypeEnum::VectorToolType, DT_ToolEnum::Scissor,
                                        [](DT_ToolContext& context) { return new DT_CutterTool(context); });

    // Text.
    DT_DrawingToolManager::RegisterTool(DT_ToolTypeEnum::VectorToolType, DT_ToolEnum::Text,
                                        [](DT_ToolContext& context) { return new DT_TextTool(context); });
    // The select tool edits the painted-zone selection of the holder every vector tool shares.
    DT_DrawingToolManager::RegisterTool(
        DT_ToolTypeEnum::VectorToolType, DT_ToolEnum::Select, [](DT_ToolContext& context) {
            auto& vector = dynamic_cast<DT_VectorToolContext&>(context);
            return new DT_SelectTool(vector.GetSelection().GetPaintedZoneSelection(), context);
        });

    // The contour editor.
    DT_DrawingToolManager::RegisterTool(DT_ToolTypeEnum::VectorToolType, DT_ToolEnum::ContourEditor,
                                        [](DT_ToolContext& context) { return new DT_ContourEditingTool(context); });

    // The lattice.
    DT_DrawingToolManager::RegisterTool(DT_ToolTypeEnum::VectorToolType, DT_ToolEnum::Perspective,
                                        [](DT_ToolContext& context) { return new DT_LatticeTool(context); });
    // Repositioning every drawing of the current level.
    DT_DrawingToolManager::RegisterTool(
        DT_ToolTypeEnum::VectorToolType, DT_ToolEnum::RepositionAll,
        [](DT_ToolContext& context) { return new DT_RepositionAllDrawingTool(context); });
    // Placing the gradient or texture of a painted zone.
    DT_DrawingToolManager::RegisterTool(DT_ToolTypeEnum::VectorToolType, DT_ToolEnum::EditTexture,
                                        [](DT_ToolContext& context) { return new DT_EditTransformTool(context); });
}
