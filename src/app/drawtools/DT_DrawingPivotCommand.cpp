/*
 * Finds the vector drawing named by a key, changes its pivot, and hands back a command holding the
 * pivot it had before. Running that second command takes the same path and yields a command that
 * reinstates the new pivot. The drawing is looked up again at each run, so no pointer to it is
 * kept in between.
 */
#include "app/drawtools/DT_DrawingPivotCommand.h"

#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include <stdexcept>

namespace {

GR_VectorDrawingObj& FindTarget(const AS_DrawingKey& key)
{
    CDopeSheetObj* scene = AS_GlobalCellIteratorObservable.GetDopeSheet();
    auto* level = dynamic_cast<AS_VectorGraphicLevelObj*>(scene ? scene->GetLevelPtr(key.GetCommonLevelId()) : nullptr);
    AS_DopeSheetDrawingObj* cell = level ? level->GetDrawing(key.GetDrawingId()) : nullptr;
    GR_VectorDrawingObj* drawing = nullptr;
    if (cell) {
        drawing = dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawingObj());
        // A cell with no drawing object yet gets one created here. A cell holding another kind of
        // drawing is left alone and ends in the throw.
        if (!drawing && !cell->GetDrawingObj()) {
            cell->CreateDrawing();
            drawing = dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawingObj());
        }
    }
    if (!drawing)
        throw std::runtime_error("DT_DrawingPivotCommand: Invalid drawing target");
    return *drawing;
}

} // namespace

DT_DrawingPivotCommand::DT_DrawingPivotCommand(const AS_DopeSheetId& scene, AS_DrawingKey& drawing, bool hasPivot,
                                               GR_Point2d pivot)
    : m_context(scene), m_drawing(drawing), m_hasPivot(hasPivot), m_pivot(pivot)
{
}

UT_Command* DT_DrawingPivotCommand::Execute()
{
    GR_VectorDrawingObj& drawing = FindTarget(m_drawing);
    // Built before the pivot is touched, since it has to capture the old state.
    auto* inverse =
        new DT_DrawingPivotCommand(m_context.GetSceneId(), m_drawing, drawing.HasPivot(), drawing.GetPivot());
    drawing.SetDrawingModified(true);
    if (m_hasPivot)
        drawing.SetPivot(m_pivot);
    else
        drawing.ClearPivot();
    return inverse;
}

void DT_DrawingPivotCommand::RestoreContext()
{
    m_context.Restore();
}

UT_String DT_DrawingPivotCommand::GetLabel()
{
    return UT_LoadString("IDS_DT_CHANGE_DRAWING_PIVOT", "DT_Strings");
}
