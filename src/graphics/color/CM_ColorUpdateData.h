#pragma once

#include "graphics/color/CM_ColorId_t.h"

// The colour that the colour editor is editing, as told to the views that show colours.
struct CM_ColorUpdateData
{
    CM_ColorId_t m_colorId = CM_kNoColorId;

    CM_ColorUpdateData() = default;
    explicit CM_ColorUpdateData(CM_ColorId_t const& colorId) : m_colorId(colorId) {}
};
