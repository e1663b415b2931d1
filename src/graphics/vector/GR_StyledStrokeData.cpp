/*
 * Gives the destructor its one out-of-line definition, with default member-wise destruction.
 */
#include "graphics/vector/GR_StyledStrokeData.h"

GR_StyledStrokeData::~GR_StyledStrokeData() = default;
