#include "document/media/MMX_SoftRenderOptions.h"

#include <atomic>

namespace {

// Read by renderers that may run off the user interface thread (thumbnails); a plain flag is enough for its meaning.
std::atomic<bool> s_textureUseAA{true};

} // namespace

bool MMX_SoftRenderOptions_TextureUseAA()
{
    return s_textureUseAA.load(std::memory_order_relaxed);
}

void MMX_SoftRenderOptions_SetTextureUseAA(bool on)
{
    s_textureUseAA.store(on, std::memory_order_relaxed);
}
