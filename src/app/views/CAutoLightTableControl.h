#pragma once

class CCanvas;
class CGraphicOps;
class CLightTableHost;
class GUT_CmdUI;

// Draws the other levels of the scene at the current frame under the current drawing, washed out, while the
// application's automatic light table is on. During interactive playback it draws the selected levels in their own
// colours instead, whether the light table is on or not. The level at the current position is never drawn: the
// drawing view draws it itself. The control keeps only the canvas of its view, which it does not draw by.
//
// The application's light-table command is the static pair below.
class CAutoLightTableControl
{
public:
    CAutoLightTableControl() = default;
    CAutoLightTableControl(const CAutoLightTableControl&) = delete;
    CAutoLightTableControl& operator=(const CAutoLightTableControl&) = delete;
    virtual ~CAutoLightTableControl();

    // The view hands its canvas over on its first update and takes it back (null) when it disconnects.
    void SetCanvas(CCanvas* canvas) { m_canvas = canvas; }
    CCanvas* GetCanvas() const { return m_canvas; }

    void Draw(CGraphicOps& ops);

    // Turns the light table on or off; with a project, redraws the drawing editor.
    static void OnAutoLightTable(CLightTableHost& host);
    // Disabled without a project; otherwise on while the light table is (buttons only), with the text offering to
    // turn it off or on.
    static void OnUpdateAutoLightTable(const CLightTableHost& host, GUT_CmdUI* pCmdUI);

private:
    CCanvas* m_canvas = nullptr;
};
