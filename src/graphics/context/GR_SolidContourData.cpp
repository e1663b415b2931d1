/*
 * Destroying a pick result frees neither the contour nor the layer, since it holds both as plain
 * pointers.
 */
#include "graphics/context/GR_SolidContourData.h"

GR_SolidContourData::~GR_SolidContourData() = default;
