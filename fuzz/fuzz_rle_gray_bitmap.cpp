// Compressed grey rows as they come back from a stored bitmap: the first eight
// bytes give width and height, the rest is the buffer. Building the bitmap
// must either refuse the buffer with an exception or index it so that every
// row decodes within its line and its buffer.
#include "FuzzEntry.h"

#include "graphics/bitmap/BM_RLECompressedGray8Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_rle_gray_bitmap)(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    uint32_t width, height;
    std::memcpy(&width, data, 4);
    std::memcpy(&height, data + 4, 4);
    width %= 4096;
    height %= 4096;
    std::vector<unsigned char> buffer(data + 8, data + size);
    try {
        const BM_RLECompressedGray8Bitmap bitmap(buffer.data(), static_cast<unsigned>(buffer.size()), width, height,
                                                 false);
        BM_PixelMap<BM_PixelGray8> map;
        BM_RLECompressedGray8Bitmap::Convert(map, bitmap);
        const auto copy = bitmap.Duplicate();
    } catch (const std::runtime_error&) {
    } catch (const std::length_error&) {
    }
    return 0;
}
