#include "graphics/context/GR_TextLayerFactory.h"

#include "graphics/context/GR_TextLayerInterface.h"

#include <utility>

GR_TextLayerFactory::Creator& GR_TextLayerFactory::TheCreator()
{
    static Creator s_creator;
    return s_creator;
}

void GR_TextLayerFactory::SetCreator(Creator creator)
{
    TheCreator() = std::move(creator);
}

bool GR_TextLayerFactory::HasCreator()
{
    return static_cast<bool>(TheCreator());
}

std::unique_ptr<GR_TextLayerInterface> GR_TextLayerFactory::Create()
{
    const Creator& creator = TheCreator();
    return creator ? creator() : nullptr;
}
