#pragma once

#include "foundation/strings/UT_String.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>

// The icons of tool-bar items, their menus and the floating tool bars' buttons: a bundle image faded toward white in
// the application's button colour, scaled to 32 and 16 pixels. Each name is made once per look (plain or toggled,
// the toggled one with the on shadow) and kept for the whole run, so asking again answers the same icon. A missing
// image gives an empty picture, cached like any other. User interface thread only.
QIcon UI_LoadToolBarIcon(UT_String const& name, bool toggled);

// The data blocks of one icon size from a 32-bit image (0xAARRGGBB pixels), rows top to bottom without gaps. The
// image's own width and height decide the size; `size` only says what it was scaled to. A null array when the
// image is null. Other formats are converted first.
//
// 32-bit data: four bytes a pixel, alpha, red, green, blue.
QByteArray Get32BitDataFromImage(QImage const& image, int size);
// 8-bit mask: each pixel's alpha.
QByteArray Get8BitMaskFromImage(QImage const& image, int size);
// 1-bit image then 1-bit mask, one bit a pixel, the leftmost pixel in the most significant bit; a pixel's image bit
// is set when it is at least half opaque, its mask bit when it is not fully transparent. Rows must hold whole runs
// of eight pixels (the 32 and 16 pixel sizes do).
QByteArray Get1BitMaskFromImage(QImage const& image, int size);
