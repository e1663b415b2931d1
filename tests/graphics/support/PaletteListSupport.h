#pragma once

#include "foundation/strings/UT_String.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_GradientData.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"

#include <cstdint>
#include <memory>

namespace DrawingTestSupport {

// Puts a solid colour of this id into the list's palette of this name (made when missing) and answers it. The list
// is the document's own kind, so that drawings find and recover colours through the real colour map.
inline CM_Color* AddSolidColor(CM_PaletteList& palettes, int64_t id, const char* name, std::uint8_t alpha = 255,
                               const char* paletteName = "Test")
{
    CM_Palette* palette = palettes.GetPaletteByName(UT_String(paletteName));
    if (!palette)
        palette = palettes.CreateNewPalette(UT_String(paletteName), UT_String("Day"));
    auto color = std::make_unique<CM_Color>(UT_String(name), CM_Color::kSolid, id, true);
    color->AddColorMarker(CM_GradientData(0.0, CM_Rgba(10, 20, 30, alpha)));
    return static_cast<CM_Color*>(palette->AddColor(std::move(color)));
}

} // namespace DrawingTestSupport
