// Feeds arbitrary bytes to the image-file readers under each extension, and to
// the tile-list walk: damaged pictures must load as null or as a picture of
// the size the file declares, never read outside a buffer.
#include "FuzzEntry.h"

#include "graphics/bitmap/BM_Bitmap.h"
#include "graphics/bitmap/BM_Quadtree.h"
#include "graphics/imagefile/BM_StoredBitmap.h"
#include "graphics/imagefile/BM_System.h"

#include <QImageReader>

#include <cstdlib>
#include <cstring>

namespace fuzz_image_file {

// The first byte picks the extension, so every reader and every check is reached.
constexpr const char* kExtensions[] = {"png", "jpg", "bmp", "gif", "tif", "tga", "ppm", "webp", "ico", ""};

void WalkTileList(const unsigned char* data, std::size_t size)
{
    BM_Quadtree::TileInfo info;
    info.InitWithBuffer(data, static_cast<int>(size));
    uint64_t area = 0;
    for (auto it = info.TileBegin(); it != info.TileEnd(); ++it)
        area += (*it).m_side;
    (void)area;
}

extern "C" int QD_FUZZ_INITIALIZE(fuzz_image_file)(int*, char***)
{
    // Pictures larger than this are refused by the reader before it allocates.
    QImageReader::setAllocationLimit(64);
    return 0;
}

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_image_file)(const unsigned char* data, std::size_t size)
{
    if (size == 0)
        return 0;
    WalkTileList(data + 1, size - 1);
    const char* extension = kExtensions[data[0] % std::size(kExtensions)];
    BM_StoredBitmap stored(extension);
    stored.Allocate(static_cast<unsigned>(size - 1));
    stored.CopyBuffer(reinterpret_cast<const char*>(data + 1), static_cast<unsigned>(size - 1));
    const auto loaded = BM_System::Load(stored, data[0] & 0x80 ? 24 : 0);
    if (loaded && loaded->GetPixelBuffer() == nullptr && loaded->GetWidth() != 0 && loaded->GetHeight() != 0)
        std::abort();
    return 0;
}

} // namespace fuzz_image_file
