/*
 * Gives the listener's virtual destructor its one out-of-line definition.
 */
#include "graphics/drawing/GR_Listener.h"

GR_DrawingAccess::GR_Listener::~GR_Listener() = default;
