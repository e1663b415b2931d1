/*
 * Supplies the body that the pure virtual destructor still needs, since derived destructors call
 * it, and an empty notification.
 */
#include "graphics/imagefile/BM_QDTBitmapHook.h"

BM_QDTBitmapHook::~BM_QDTBitmapHook() = default;

void BM_QDTBitmapHook::NotifyChange() {}
