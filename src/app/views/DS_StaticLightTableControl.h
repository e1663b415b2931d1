#pragma once

class CCanvas;
class CGraphicOps;

// The static light table of the drawing view: drawings the user pins from the exposure sheet, drawn washed out under
// or over the current drawing. The drawing view owns one, hands it its canvas when it is first shown and takes the
// canvas back when it disconnects, and draws both halves through canvas objects of its list. Until drawings can be
// pinned, the table is empty and both halves draw nothing.
class DS_StaticLightTableControl
{
public:
    DS_StaticLightTableControl() = default;
    DS_StaticLightTableControl(const DS_StaticLightTableControl&) = delete;
    DS_StaticLightTableControl& operator=(const DS_StaticLightTableControl&) = delete;
    virtual ~DS_StaticLightTableControl();

    void SetCanvas(CCanvas* canvas) { m_canvas = canvas; }
    CCanvas* GetCanvas() const { return m_canvas; }

    // The pinned drawings under the current drawing, and those over it.
    void DrawUnderlay(CGraphicOps& ops);
    void DrawOverlay(CGraphicOps& ops);

private:
    CCanvas* m_canvas = nullptr;
};
