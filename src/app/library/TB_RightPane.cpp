/*
 * Anchors the pane interface's virtual destructor, and with it the vtable, here.
 */
#include "app/library/TB_RightPane.h"

TB_RightPane::~TB_RightPane() = default;
