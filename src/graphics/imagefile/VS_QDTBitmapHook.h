#pragma once

#include "graphics/canvas/VS_CanvasObjId.h"
#include "graphics/imagefile/BM_QDTBitmapHook.h"

// Ties a stored picture to what the canvas-object cache built from it: it owns a cache id, and every entry under
// that id is marked dirty when the picture changes or the hook goes with its picture.
class VS_QDTBitmapHook : public BM_QDTBitmapHook
{
public:
    VS_QDTBitmapHook();
    ~VS_QDTBitmapHook() override;

    void NotifyChange() override;
    VS_CanvasObjId GetCanvasObjId() const { return m_id; }

private:
    VS_CanvasObjId m_id;
};
