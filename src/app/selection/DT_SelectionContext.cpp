/*
 * Defines the context's destructor out of line; it releases nothing itself.
 */
#include "app/selection/DT_SelectionContext.h"

DT_SelectionContext::~DT_SelectionContext() = default;
