#pragma once

class CGraphicOps;
class VS_Canvas;

// Binds a drawing context to another canvas for the length of a scope and gives the context its own canvas back
// afterwards. Owns neither. Bound to one context at a time: a second Attach while bound leaves the first binding.
class GR_GraphicOpsCanvas
{
public:
    GR_GraphicOpsCanvas() = default;
    GR_GraphicOpsCanvas(CGraphicOps& context, VS_Canvas* canvas);
    GR_GraphicOpsCanvas(const GR_GraphicOpsCanvas&) = delete;
    GR_GraphicOpsCanvas& operator=(const GR_GraphicOpsCanvas&) = delete;
    ~GR_GraphicOpsCanvas();

    void Attach(CGraphicOps& context, VS_Canvas* canvas);
    void Detach();
    bool IsAttached() const { return m_context != nullptr; }

private:
    CGraphicOps* m_context = nullptr;
    VS_Canvas* m_canvas = nullptr;
    VS_Canvas* m_previousCanvas = nullptr;
};
