/*
 * Anchors the virtual destructor, so that deleting through the interface destroys the real layer.
 */
#include "graphics/context/GR_TextLayerInterface.h"

GR_TextLayerInterface::~GR_TextLayerInterface() = default;
