/*
 * Keeps one hook for the maker of text layers, which Create looks up afresh at each call.
 */
#include "graphics/context/GR_TextLayerFactory.h"

#include "graphics/context/GR_TextLayerInterface.h"

UT_Hook<GR_TextLayerFactory::Creator>& GR_TextLayerFactory::CreatorHook()
{
    // Constructed on first use, so a registration made during static initialisation still finds a
    // live hook.
    static UT_Hook<Creator> s_hook;
    return s_hook;
}

std::unique_ptr<GR_TextLayerInterface> GR_TextLayerFactory::Create()
{
    const Creator& creator = CreatorHook().Get();
    return creator ? creator() : nullptr;
}
