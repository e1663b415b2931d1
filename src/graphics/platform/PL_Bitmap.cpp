/*
 * Implements the shared pixmap handle, whose queries also work without a pixmap: an empty handle
 * reports depth 1, not valid and a null pointer.
 */
#include "graphics/platform/PL_Bitmap.h"

#include <QBitmap>
#include <QPixmap>

#include <climits>

PL_Bitmap::Shared::Shared(QPixmap* pixmap, bool ownsPixmap)
    : m_owned(ownsPixmap ? pixmap : nullptr), m_pixmap(pixmap), m_depth(pixmap ? pixmap->depth() : 1)
{
}

// Defined here because the header only forward-declares QPixmap, and the unique_ptr needs the
// complete type to delete it.
PL_Bitmap::Shared::~Shared() = default;

PL_Bitmap::PL_Bitmap(QPixmap* pixmap, bool ownsPixmap) : m_shared(new Shared(pixmap, ownsPixmap)) {}

PL_Bitmap PL_Bitmap::CreateDisplayBitmap(unsigned int width, unsigned int height, Depth depth)
{
    if (width == 0 || height == 0)
        return PL_Bitmap();
    // Qt measures pixmaps in int.
    int const w = width > INT_MAX ? INT_MAX : static_cast<int>(width);
    // Larger sizes are cut to INT_MAX, as a plain cast could turn them negative.
    int const h = height > INT_MAX ? INT_MAX : static_cast<int>(height);
    auto pixmap = depth == Depth1 ? std::make_unique<QBitmap>(w, h) : std::make_unique<QPixmap>(w, h);
    return PL_Bitmap(pixmap.release(), true);
}

int PL_Bitmap::GetDepth() const
{
    return m_shared ? m_shared->GetDepth() : 1;
}

bool PL_Bitmap::IsValid() const
{
    return m_shared && m_shared->GetPixmap() != nullptr;
}

QPixmap* PL_Bitmap::GetQPixmap() const
{
    return m_shared ? m_shared->GetPixmap() : nullptr;
}
