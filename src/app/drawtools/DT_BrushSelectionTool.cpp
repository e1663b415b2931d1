#include "app/drawtools/DT_BrushSelectionTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "render/editor/CCanvas.h"

namespace {

VS_RGBA OpaqueFromBgr(uint32_t packed)
{
    return VS_RGBA(static_cast<uint8_t>(packed & 0xFF), static_cast<uint8_t>((packed >> 8) & 0xFF),
                   static_cast<uint8_t>((packed >> 16) & 0xFF), 255);
}

} // namespace

DT_BrushSelectionTool::DT_BrushSelectionTool(BrushType type, DT_ToolContext& context)
    : DT_BrushTool(context), m_type(type)
{
}

DT_BrushSelectionTool::~DT_BrushSelectionTool() = default;

VS_RGBA DT_BrushSelectionTool::BackgroundColor() const
{
    PR_Preferences const* preferences = PR_Preferences::GetInstance();
    if (!preferences || preferences->m_useSceneBGColor)
        return OpaqueFromBgr(preferences ? preferences->GetDrawingViewBGColor() : 0xFFFFFFu);
    CDopeSheetObj const* scene = AS_GlobalCellIteratorObservable.GetDopeSheet();
    return scene ? scene->GetBackgroundColor() : OpaqueFromBgr(preferences->GetDrawingViewBGColor());
}

void DT_BrushSelectionTool::OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure)
{
    if (m_type == EraserBrush)
        SetColor(BackgroundColor());
    DT_BrushTool::OnLButtonDown(flags, point, pressure);
}

void DT_BrushSelectionTool::OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point)
{
    DT_BrushTool::OnLButtonUp(flags, point);
    // The eraser never makes a drawing: an empty cell has nothing to wipe.
    if (m_type == EraserBrush && GetCurrentToolContext().GetDrawingObj())
        Erase();
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->Invalidate();
}

void DT_BrushSelectionTool::Erase()
{
    // The colour the brushed area is rasterised in; the eraser never shows it.
    m_penStyle.SetColorID(CM_ColorId_t(CM_kEraserColorId));
    std::vector<GR_StrokeData*> contours;
    if (!Vectorize(contours, 0.0, true))
        return;
    DT_DrawingToolManager& manager = GetCurrentToolContext().GetToolManager();
    if (!manager.IsSelectionEmpty())
        manager.FlushSelection();
    auto& context = dynamic_cast<DT_VectorToolContext&>(GetCurrentToolContext());
    context.BeginUndo(UT_LoadString("IDS_DT_ERASER_TOOL", "DT_Strings"));
    GetDrawingAccess().Erase(contours);
    context.EndUndo();
}

RM_CursorManager::Cursor DT_BrushSelectionTool::GetCursor(UT_Point const&)
{
    return m_type == EraserBrush ? RM_CursorManager::Eraser : RM_CursorManager::Ink;
}
