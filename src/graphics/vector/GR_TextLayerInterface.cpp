/*
 * Defines the defaulted destructor out of line, in this translation unit.
 */
#include "graphics/vector/GR_TextLayerInterface.h"

GR_TextLayerInterface::~GR_TextLayerInterface() = default;
