#pragma once

#include "document/scene/AS_BaseLevelElement.h"

#include <vector>

class AS_DopeSheetDrawingObj;
class CM_PaletteList;

// A level of drawings exposed in cells (vector or bitmap). So far only what the scene needs of it: the palette
// list its drawings resolve colours against. Cells and drawings, and the element properties in the stored form, come
// with the drawing levels proper, which replace this class.
class AS_DrawingLevelObj : public AS_BaseLevelElement
{
public:
    ~AS_DrawingLevelObj() override;

    // The project's palette list; not owned.
    void SetPalList(CM_PaletteList* palettes) { m_palettes = palettes; }
    CM_PaletteList* GetPalList() const { return m_palettes; }

    // Cells, as far as the cell iterator walks them: the drawing id each frame shows, -1 for an empty cell or a
    // frame beyond the cells. Drawings themselves are not kept yet, so GetDrawing finds none.
    DopeSheetDrawingId GetCellDrawingId(unsigned frame) const;
    // Appends empty cells up to frame + count when needed.
    void SetCellDrawingId(DopeSheetDrawingId id, unsigned frame, unsigned count);
    // A new drawing id; not exposed.
    DopeSheetDrawingId CreateDrawing() { return ++m_lastDrawingId; }
    AS_DopeSheetDrawingObj* GetDrawing(unsigned frame) const;
    // The level name, "-" and the drawing of the cell; empty for an empty cell.
    UT_String GetCellName(unsigned frame) const;

    void ClearModifiedFlag(bool flag) override;
    // The cells span frames 0 to their count - 1.
    int Range() const override;
    int FirstFrame() const override;
    int LastFrame() const override;
    int LastDrawableFrame() const override;
    // No cell from first to last shows a drawing.
    bool IsEmpty(int firstFrame, int lastFrame) override;
    void Draw(CGraphicOps& ops, int frame) override;
    GR_Box2d GetBBox(int frame) const override;
    bool IsIntersecting(int frame, const GR_BezierPath2d& path) const override;

protected:
    AS_DrawingLevelObj(AS_DopeSheetLevelType type, DopeSheetLevelId id, AS_CommonLevel* common);

private:
    CM_PaletteList* m_palettes = nullptr;
    std::vector<DopeSheetDrawingId> m_cells;
    DopeSheetDrawingId m_lastDrawingId = 0;
};
