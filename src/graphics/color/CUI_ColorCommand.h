#pragma once

#include "graphics/color/CUI_BaseCommand.h"

// A palette command about one colour of the palette, named by id.
class CUI_ColorCommand : public CUI_BaseCommand
{
public:
    CUI_ColorCommand() : m_colorId(-1) {}
    CUI_ColorCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId, CM_ColorId_t const& colorId,
                     AS_DopeSheetId const& sceneId)
        : CUI_BaseCommand(palettes, paletteId, sceneId), m_colorId(colorId)
    {
    }

    CM_ColorId_t const& GetColorId() const { return m_colorId; }

protected:
    void SetColorId(CM_ColorId_t const& colorId) { m_colorId = colorId; }

private:
    CM_ColorId_t m_colorId;
};
