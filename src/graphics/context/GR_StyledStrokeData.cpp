/*
 * Destroying a pick result leaves the stroke and the layer alone, as both are plain pointers.
 */
#include "graphics/context/GR_StyledStrokeData.h"

GR_StyledStrokeData::~GR_StyledStrokeData() = default;
