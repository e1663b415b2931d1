#pragma once

#include "graphics/drawing/GR_DrawingObj.h"

#include <memory>

class BM_QDTBitmap;

// The drawing of a bitmap level: one picture instead of layers of strokes. Views, tools and levels ask it the same
// questions as a vector drawing (its box, whether a path touches it, how to draw it); the editing interface does not
// edit it.
//
// The picture is placed in model space 5000 units wide and centred on the origin, keeping its aspect ratio: a
// picture of w x h pixels spans x from -2500 to 2500 and y from -2500 h/w to 2500 h/w (w taken as 1 when it is 0).
//
// Record: in files before version 32 an old signed 32-bit field that is read and ignored; then whether there is a
// picture (bool) and, when there is, the picture's record.
class GR_BitmapDrawingObj : public GR_DrawingObj
{
public:
    // Half the width of the placed picture in model units.
    static constexpr double s_halfWidth = 2500.0;

    // No picture.
    GR_BitmapDrawingObj();
    // Takes ownership of the picture (which may be null).
    explicit GR_BitmapDrawingObj(BM_QDTBitmap* bitmap);
    ~GR_BitmapDrawingObj() override;

    BM_QDTBitmap* GetBitmap() const { return m_bitmap.get(); }
    // Takes ownership of the picture (which may be null) in place of the held one.
    void SetBitmap(BM_QDTBitmap* bitmap);

    // Replaces the picture by the one read. The stamp is renewed without marking the drawing modified, so that
    // caches rebuild after a reload while the drawing does not count as changed. A damaged record throws
    // DB_Exception and leaves the drawing as it was, stamp included.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    // The placed picture's box. The answers of the three geometric queries are meaningful only with a picture.
    GR_Box2d GetWorldBBox() const override;
    GR_Box2d GetDeviceBBox(CGraphicOps& context) const override;
    // True when the path starts on the picture, surrounds it, or crosses or touches one of its edges.
    bool IsIntersecting(const GR_BezierPath2d& path) const override;
    // Hands the picture to the context's renderer; nothing without a picture.
    void Draw(CGraphicOps& context) override;

private:
    std::unique_ptr<BM_QDTBitmap> m_bitmap;
};
