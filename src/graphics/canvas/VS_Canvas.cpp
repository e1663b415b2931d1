#include "graphics/canvas/VS_Canvas.h"

VS_Canvas::~VS_Canvas() = default;
