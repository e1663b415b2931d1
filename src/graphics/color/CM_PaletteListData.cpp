/*
 * Builds palette notices; fields not given keep the struct's defaults, such as index 0.
 */
#include "graphics/color/CM_PaletteListData.h"

CM_PaletteListData::CM_PaletteListData() = default;

CM_PaletteListData::CM_PaletteListData(PaletteListNotif_t kind, CM_ColorId_t const& paletteId)
    : m_kind(kind), m_paletteId(paletteId)
{
}
