// Colour, texture and stored-picture bodies as they come from data files. The first byte picks the kind of body
// and whether it is read as current or as old (version 31) data; the rest is the body. Reading must either refuse
// the bytes with DB_Exception or give an object that every reader can use: colour look-ups in every style, and the
// picture converted to colour.
#include "FuzzEntry.h"

#include "FuzzStoreBodies.h"
#include "foundation/persist/CPersistentStore.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_Util.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/imagefile/BM_QDTBitmap.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace fuzz_color_bodies {

void UsePicture(BM_Bitmap const* picture)
{
    if (!picture)
        return;
    BM_PixelMap<BM_PixelBgra32> colours;
    try {
        BM_Util::Convert(colours, *picture);
    } catch (std::length_error const&) {
        // A picture of few bits per pixel may be too large to have a 32-bit copy; the converter refuses it.
    }
}

void ReadBody(CPersistentStore& store, std::uint8_t kind)
{
    switch (kind % 3) {
    case 0: {
        CM_Color color;
        color.Load(store);
        for (std::uint32_t style = 0; style < color.Size(); ++style) {
            color.ChangeCurrentVersion(style);
            for (double t : {-1.0, 0.0, 0.3, 0.5, 1.0, 2.0})
                (void)color.GetColor(t);
            color.AddColorMarker(CM_GradientData(0.5, CM_Rgba()));
            color.Sort();
        }
        break;
    }
    case 1: {
        CM_Texture texture;
        texture.Load(store);
        for (std::uint32_t style = 0; style < texture.Size(); ++style) {
            texture.SetCurrent(style);
            UsePicture(texture.GetBitmap());
        }
        break;
    }
    default: {
        BM_QDTBitmap holder;
        holder.Load(store);
        UsePicture(holder.GetBitmap());
        break;
    }
    }
}

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_color_bodies)(std::uint8_t const* data, std::size_t size)
{
    return FuzzStoreBody(data, size, 31, ReadBody);
}

} // namespace fuzz_color_bodies
