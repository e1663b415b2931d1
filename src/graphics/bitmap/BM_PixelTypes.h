#pragma once

// The sixteen pixel types, for code that works across all of them.
#include "graphics/bitmap/BM_Pixel1.h"
#include "graphics/bitmap/BM_Pixel2.h"
#include "graphics/bitmap/BM_Pixel4.h"
#include "graphics/bitmap/BM_Pixel8.h"
#include "graphics/bitmap/BM_PixelArgb16.h"
#include "graphics/bitmap/BM_PixelArgb32.h"
#include "graphics/bitmap/BM_PixelBgr24.h"
#include "graphics/bitmap/BM_PixelBgra16.h"
#include "graphics/bitmap/BM_PixelBgra32.h"
#include "graphics/bitmap/BM_PixelGbar32.h"
#include "graphics/bitmap/BM_PixelGray8.h"
#include "graphics/bitmap/BM_PixelHsv24.h"
#include "graphics/bitmap/BM_PixelHsva32.h"
#include "graphics/bitmap/BM_PixelRgb24.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/bitmap/BM_PixelRgba64.h"
