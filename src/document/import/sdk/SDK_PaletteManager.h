#pragma once

#include "SDK_Types.h"

// Finds or adds palettes and colours in the project being imported into; implemented by the application, one per
// process. Names are UTF-8. Handles stay valid at least until the current file's import has returned.
class SDK_INTERFACE SDK_PaletteManager
{
public:
    virtual ~SDK_PaletteManager() {}
    // The project's palette of exactly that name, else a new one.
    virtual SDK_Palette* FindOrAddPalette(const char* name) = 0;
    // A new palette, its name made unique within the project.
    virtual SDK_Palette* AddPalette(const char* name) = 0;
    virtual const SDK_ColorID* FindOrAddColor(SDK_Palette* palette, const SDK_RGBA& color) = 0;
    virtual const SDK_ColorID* AddColor(SDK_Palette* palette, const SDK_RGBA& color) = 0;
    // Finds only gradients added earlier in the same file's import.
    virtual const SDK_GradientID* FindOrAddGradient(SDK_Palette* palette, const SDK_Gradient& gradient) = 0;
    virtual const SDK_GradientID* AddGradient(SDK_Palette* palette, const SDK_Gradient& gradient) = 0;
    // width × height pixels, row 0 first, each row left to right.
    virtual const SDK_TextureID* AddTexture(SDK_Palette* palette, int width, int height, const SDK_RGBA* pixels,
                                            bool tile) = 0;
};
