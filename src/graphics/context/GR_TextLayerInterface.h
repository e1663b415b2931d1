#pragma once

#include <memory>

class CGraphicOps;
class CPersistentStore;
class GR_Matrix2x3;
class GR_Point2d;
class GR_TextNode;
class GR_VectorDrawingObj;

// What the vector drawing model asks of a text layer: a text node of a drawing owns one, copies it, stores it and
// draws it. The text subsystem supplies the implementation and registers its factory (GR_TextLayerFactory).
class GR_TextLayerInterface
{
public:
    GR_TextLayerInterface() = default;
    GR_TextLayerInterface(const GR_TextLayerInterface&) = delete;
    GR_TextLayerInterface& operator=(const GR_TextLayerInterface&) = delete;
    virtual ~GR_TextLayerInterface();

    // A copy of the whole content and settings, as a paste needs it. The copy has no text node yet.
    virtual std::unique_ptr<GR_TextLayerInterface> Clone() const = 0;

    virtual void Load(CPersistentStore& store) = 0;
    virtual void Store(CPersistentStore& store) const = 0;
    // Drops empty, trailing and useless format records; called before storing. True when the records changed.
    virtual bool cleanUp() = 0;

    // The back-link to the text node that owns the layer.
    virtual void SetTextNode(GR_TextNode* node) = 0;
    virtual GR_TextNode* GetTextNode() const = 0;

    // The matrix that places the text in the drawing.
    virtual const GR_Matrix2x3& getTransform() const = 0;
    // Fills corners[0..3] with the corners of the transformed text box.
    virtual void getTransfoBox(GR_Point2d* corners) const = 0;
    // The drawing of the glyph outlines, built once and kept by the layer; a null context is accepted.
    virtual GR_VectorDrawingObj* getDrawing(CGraphicOps* context) = 0;
    // Draws the text on the context's canvas, through a recording kept per scale.
    virtual void Draw(CGraphicOps& context) const = 0;
    // Draws the glyph drawing itself through the context's renderer, for renderers that keep no recordings.
    virtual void DrawImage(CGraphicOps& context) const = 0;
};
