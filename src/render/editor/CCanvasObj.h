#pragma once

class CGraphicOps;

// One drawable of an editor's canvas (grid, onion skin, a drawing's layers, a tool's feedback). It draws through the
// drawing context, whose visual canvas is the canvas to draw on.
class CCanvasObj
{
public:
    virtual ~CCanvasObj() = default;
    virtual void Draw(CGraphicOps& context) = 0;
};
