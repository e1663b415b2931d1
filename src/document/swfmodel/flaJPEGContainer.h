#pragma once

#include "document/swfmodel/flaBitsJpegBase.h"

#include <memory>
#include <vector>

// The movie's JPEG bitmaps, in order of addition; the container owns them.
class flaJPEGContainer
{
public:
    flaBitsJpegBase* Add(std::unique_ptr<flaBitsJpegBase> bitmap);
    // The first bitmap of the id, or null.
    flaBitsJpegBase* Find(std::int32_t id) const;
    std::size_t size() const { return m_bitmaps.size(); }
    flaBitsJpegBase* operator[](std::size_t index) const { return m_bitmaps[index].get(); }

private:
    std::vector<std::unique_ptr<flaBitsJpegBase>> m_bitmaps;
};
