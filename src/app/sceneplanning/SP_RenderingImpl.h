#pragma once

#include "document/scene/AS_DopeSheetRenderer.h"

// How the scene renderer draws cameras and pegs in the camera, top and side views, and names them in a picking
// pass: cameras, and elements picked as a whole, as level picking objects; pegs as their paths and path points.
class SP_RenderingImpl : public AS_DopeSheetRenderer::SPRendering
{
public:
    GR_PickingColorTransform::Context CreatePickingObject(CGraphicOps& ops, AS_DopeSheetLevelObj* level) override;
    void DrawPeg(AS_DopeSheetRenderer& renderer, AS_DopeSheetRenderData::LevelInfo const& entry) override;
    void DrawCamera(AS_DopeSheetRenderer& renderer, AS_DopeSheetRenderData::LevelInfo const& entry) override;
};

// Installs the scene-planning rendering in the scene renderer; the program and the tests call it once at start-up.
bool Sg_InitSP();
