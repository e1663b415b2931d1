/*
 * Empty drawing defaults for cursors that put no shape on the overlay.
 */
#include "app/toolbase/DT_Cursor.h"

DT_Cursor::~DT_Cursor() = default;

void DT_Cursor::EraseCursor(DT_OverlayWindow& /*overlay*/, UT_Point const& /*point*/) {}

void DT_Cursor::DrawCursor(DT_OverlayWindow& /*overlay*/, UT_Point const& /*point*/) {}
