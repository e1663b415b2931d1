#pragma once

// Whether the software renderer anti-aliases textures, and so holds its texture cache to the texture memory budget
// of the preferences. A setting of this run only, on at start; the software render options dialog changes it.
bool MMX_SoftRenderOptions_TextureUseAA();
void MMX_SoftRenderOptions_SetTextureUseAA(bool on);
