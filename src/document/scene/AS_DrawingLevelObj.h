#pragma once

#include "document/scene/AS_BaseLevelElement.h"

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

    void ClearModifiedFlag(bool flag) override;
    // No cells yet: the level spans no frame and draws nothing.
    int Range() const override;
    int FirstFrame() const override;
    int LastFrame() const override;
    void Draw(CGraphicOps& ops, int frame) override;
    GR_Box2d GetBBox(int frame) const override;
    bool IsIntersecting(int frame, const GR_BezierPath2d& path) const override;

protected:
    AS_DrawingLevelObj(AS_DopeSheetLevelType type, DopeSheetLevelId id, AS_CommonLevel* common);

private:
    CM_PaletteList* m_palettes = nullptr;
};
