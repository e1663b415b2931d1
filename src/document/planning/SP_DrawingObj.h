#pragma once

#include "document/planning/SP_PickableObjects.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/context/GR_PickingColorTransform.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CGraphicOps;
class VS_CanvasObjBuilder;

// The base of the short-lived objects that draw cameras, elements and pegs in the camera, top and side views. The
// scene-planning rendering builds one on the stack around one level, sets its picking flag when the drawing context
// picks scene objects, calls one drawing operation and lets it go.
//
// Colours are 0x00BBGGRR values (red in the low byte) and pass through the drawing context's colour transform, so
// that while picking every primitive takes the colour of the picking object around it.
class SP_DrawingObj
{
public:
    SP_DrawingObj() = default;
    SP_DrawingObj(const SP_DrawingObj&) = delete;
    SP_DrawingObj& operator=(const SP_DrawingObj&) = delete;
    virtual ~SP_DrawingObj();

    void SetPicking(bool picking) { m_picking = picking ? 1 : 0; }
    bool IsPicking() const { return m_picking != 0; }

    // Black when drawing; while the context picks, the colour of the picking object being drawn (nothing without a
    // picking transform).
    void SetDefaultColor(VS_CanvasObjBuilder* builder, CGraphicOps& ops);
    void SetColor(VS_CanvasObjBuilder* builder, VS_RGBA color);
    // A 0x00BBGGRR value through the context's colour transform.
    static void ApplyColor(VS_CanvasObjBuilder* builder, CGraphicOps& ops, std::uint32_t color);

    // While picking: begins the object on the context's picking transform (which owns it from then on), takes its
    // colour and returns the context's canvas; otherwise drops the object and returns null. Every call is matched
    // by one EndBuilder; calls nest.
    VS_CanvasObjBuilder* MakeBuilder(CGraphicOps& ops, std::unique_ptr<SP_PickableObject> object);
    // Ends the object of the matching MakeBuilder, going back to the colour that was current before it.
    void EndBuilder(CGraphicOps& ops, VS_CanvasObjBuilder* builder);

private:
    std::int32_t m_picking = 0;
    // One entry per open MakeBuilder while picking: the context to end it with, none when nothing was begun.
    std::vector<std::optional<GR_PickingColorTransform::Context>> m_openObjects;
};
