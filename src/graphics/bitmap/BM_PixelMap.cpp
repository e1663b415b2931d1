#include "graphics/bitmap/BM_PixelMap.h"

#include "graphics/bitmap/BM_PixelTypes.h"

// Every member of the family is compiled here once, so a fault in any of them
// shows in the library build rather than in the first caller that uses it.
template class BM_PixelMap<BM_PixelBgra32>;
template class BM_PixelMap<BM_PixelRgba32>;
template class BM_PixelMap<BM_PixelArgb32>;
template class BM_PixelMap<BM_PixelGbar32>;
template class BM_PixelMap<BM_PixelHsva32>;
template class BM_PixelMap<BM_PixelRgba64>;
template class BM_PixelMap<BM_PixelRgb24>;
template class BM_PixelMap<BM_PixelBgr24>;
template class BM_PixelMap<BM_PixelHsv24>;
template class BM_PixelMap<BM_PixelBgra16>;
template class BM_PixelMap<BM_PixelArgb16>;
template class BM_PixelMap<BM_Pixel8>;
template class BM_PixelMap<BM_PixelGray8>;
template class BM_PixelMap<BM_Pixel4>;
template class BM_PixelMap<BM_Pixel2>;
template class BM_PixelMap<BM_Pixel1>;
