/*
 * Keeps the pictures in a static table of 64 slots; a slot that has no implementation yet is tried
 * again at the next call with a window, so an early call with null spoils nothing.
 */
#include "app/timeline/TL_PredefinedImages.h"

#include "app/timeline/toolkit/TL_BasicWindow.h"
#include "app/timeline/toolkit/TL_Bitmap.h"

#include <array>

const TL_Bitmap& TL_PredefinedImage(TL_BasicWindow* window, TL_BitmapImplementation::Predefined picture)
{
    static std::array<TL_Bitmap, 64> s_images;
    TL_Bitmap& bitmap = s_images[static_cast<size_t>(picture) % s_images.size()];
    if (!bitmap.GetImplementation() && window) {
        if (TL_BasicWindowImplementation* implementation = window->GetBasicImplementation())
            bitmap.SetImplementation(implementation->CreateBitmapImplementation(picture));
    }
    return bitmap;
}
