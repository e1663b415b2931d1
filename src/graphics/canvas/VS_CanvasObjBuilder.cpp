#include "graphics/canvas/VS_CanvasObjBuilder.h"

VS_CanvasObjBuilder::~VS_CanvasObjBuilder() = default;
