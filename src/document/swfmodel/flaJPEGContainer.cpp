/*
 * Appends bitmaps and searches them by id in order; returned pointers survive later additions,
 * because the list holds pointers.
 */
#include "document/swfmodel/flaJPEGContainer.h"

flaBitsJpegBase* flaJPEGContainer::Add(std::unique_ptr<flaBitsJpegBase> bitmap)
{
    m_bitmaps.push_back(std::move(bitmap));
    return m_bitmaps.back().get();
}

flaBitsJpegBase* flaJPEGContainer::Find(std::int32_t id) const
{
    for (auto const& bitmap : m_bitmaps)
        if (bitmap->GetId() == id)
            return bitmap.get();
    return nullptr;
}
