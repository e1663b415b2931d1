/*
 * Defaults the virtual destructor out of line, in this one translation unit.
 */
#include "graphics/text/GR_TextLayerData.h"

GR_TextLayerData::~GR_TextLayerData() = default;
