#pragma once

#include "foundation/persist/CPersistentObjBase.h"
#include "graphics/drawing/GR_DrawingObjModif.h"
#include "graphics/vector/GR_Box2d.h"

class CGraphicOps;
class GR_BezierPath2d;

// The content of one drawing of a level: a vector drawing or a bitmap drawing. It answers what every view and tool
// asks of a drawing (its box, whether a path touches it, how to draw it) and carries the modification flag that its
// owner reads and clears around saving, with the stamp that caches compare.
class GR_DrawingObj : public CPersistentObjBase
{
public:
    // Not modified; a fresh stamp.
    GR_DrawingObj();
    GR_DrawingObj(const GR_DrawingObj&) = delete;
    GR_DrawingObj& operator=(const GR_DrawingObj&) = delete;
    ~GR_DrawingObj() override;

    bool IsDrawingModified() const { return m_modified; }
    // The owner clears the flag after saving and may set it directly.
    void SetDrawingModified(bool modified) { m_modified = modified; }
    // Marks the drawing modified and gives it a fresh stamp.
    void UpdateModificationFlags();
    const GR_DrawingObjModif& GetModificationStamp() const { return m_stamp; }
    // A fresh stamp without touching the modified flag (a reload that does not count as a change).
    void RenewModificationStamp() { m_stamp.Renew(); }

    virtual GR_Box2d GetWorldBBox() const = 0;
    virtual GR_Box2d GetDeviceBBox(CGraphicOps& context) const = 0;
    virtual bool IsIntersecting(const GR_BezierPath2d& path) const = 0;
    virtual void Draw(CGraphicOps& context) = 0;

private:
    GR_DrawingObjModif m_stamp;
    bool m_modified = false;
};
