/*
 * Draws the current cell through a canvas object that asks the tool manager first and falls back
 * on the current level, and passes colour edits on to that object, the tools and the base view.
 * The adapter is made on request and keeps a reference to the environment's drawing tool manager,
 * so the environment must be set first and the manager must outlive the adapter.
 */
#include "app/views/QDT_BaseDrawingView.h"

#include "app/toolbase/DT_DrawingToolManagerInterface.h"
#include "app/views/CCanvasViewEnvironment.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/color/CM_ColorUpdateData.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_ColorTransformAutoSetter.h"
#include "graphics/context/GR_GraphicOpsWashColorTransform.h"

#include <stdexcept>

QDT_BaseDrawingView::GlobalCellIteratorCanvasAdapter::GlobalCellIteratorCanvasAdapter(
    DT_DrawingToolManagerInterface& toolManager)
    : m_canvasObjId(VS_CanvasObjManager::Instance()->GetUniqueId()), m_toolManager(toolManager)
{
}

void QDT_BaseDrawingView::GlobalCellIteratorCanvasAdapter::Draw(CGraphicOps& ops)
{
    // Declared before the setter, which is given its address: locals are destroyed in reverse
    // order, so the setter goes while the transform still exists.
    GR_GraphicOpsWashColorTransform wash(s_washAmount);
    GR_ColorTransformAutoSetter washSetter(ops);
    if (m_toolManager.CurrentDrawingDrawnInWashMode())
        washSetter.Set(&wash);

    // The palettes are attached before either way of drawing below; without a scene this is
    // skipped and the tool may still draw.
    AS_CellIteratorObservable& cells = AS_GlobalCellIteratorObservable;
    if (CDopeSheetObj* scene = cells.GetDopeSheet())
        ops.AttachPalettes(scene->GetPalList());

    // True means the tool has drawn the cell, and letting the level draw as well would paint it
    // twice.
    if (m_toolManager.DrawCurrentDrawing(ops))
        return;
    if (AS_DopeSheetLevelObj* level = cells.GetCurrentLevelPtr())
        level->Draw(ops, cells.GetCurrentFrame());
}

void QDT_BaseDrawingView::GlobalCellIteratorCanvasAdapter::ResetCache()
{
    // The same state as a newly made adapter.
    m_cacheKeys.fill(-1);
}

QDT_BaseDrawingView::QDT_BaseDrawingView(CAnimationSetObj* animationSet, bool flag, char const* name)
    : CCanvasView(animationSet, flag, name)
{
}

QDT_BaseDrawingView::GlobalCellIteratorCanvasAdapter* QDT_BaseDrawingView::CreateCellIteratorCanvasAdapter()
{
    CCanvasViewEnvironment* environment = GetEnvironment();
    if (!environment || !environment->GetDrawingToolManager())
        throw std::logic_error("QDT_BaseDrawingView: the cell iterator adapter needs the environment's drawing tools");
    m_cellIteratorAdapter = new GlobalCellIteratorCanvasAdapter(*environment->GetDrawingToolManager());
    return m_cellIteratorAdapter;
}

void QDT_BaseDrawingView::OnUpdateColorEditor(CM_ColorUpdateData const& data)
{
    // Null until CreateCellIteratorCanvasAdapter has been called.
    if (m_cellIteratorAdapter)
        m_cellIteratorAdapter->ResetCache();
    GetGrOps().SetSceneDrawing(0);
    if (CCanvasViewEnvironment* environment = GetEnvironment()) {
        if (DT_DrawingToolManagerInterface* tools = environment->GetDrawingToolManager())
            tools->OnColorChange(data.m_colorId);
    }
    CCanvasView::OnUpdateColorEditor(data);
}
