#pragma once

class QImage;

// Per-pixel tone changes of 32-bit images, in place. Colours are 0x00RRGGBB (the pixel layout; the top byte is
// ignored). The alpha byte of a pixel never changes. An image without pixels, or not of 32 bits per pixel, is left
// as it is. The grey level of a pixel is the smallest of its red, green and blue.

// Fades the image so that the colour of its pixel (0, 0) moves toward the given colour: tones above the reference
// are spread up to white, tones below it down to black. A reference channel at 255, or a colour whose average is
// 0 or 255, gives no factor to scale by: those channels keep their values.
void GUT_FadeImage(QImage& image, unsigned int const& colour);
// Maps the grey levels 0, 64, 191 and 255 onto black, low, high and white along three straight bands.
void GUT_FadeImage(QImage& image, unsigned int const& low, unsigned int const& high);
// Maps the grey levels 0 to 255 onto low to high.
void GUT_DecontrastImage(QImage& image, unsigned int const& low, unsigned int const& high);
// Lightens or darkens each pixel by the 8-bit mask at the same place: below 127.5 darker, above lighter. A mask of
// another size, or not of 8 bits per pixel, changes nothing.
void GUT_BlendImage(QImage& image, QImage const& mask);
