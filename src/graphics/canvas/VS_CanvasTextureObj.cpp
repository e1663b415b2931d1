/*
 * Defines the pure virtual destructor, which derived destructors still call.
 */
#include "graphics/canvas/VS_CanvasTextureObj.h"

VS_CanvasTextureObj::~VS_CanvasTextureObj() = default;
