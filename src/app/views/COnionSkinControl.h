#pragma once

class AS_CellIterator;
class CCanvas;
class CGraphicOps;
class CLightTableHost;
class GUT_CmdUI;

// Draws up to three drawings before and up to three after the current drawing of the current level, under it, each
// the paler the farther it is, tinted with the "before" and "after" colours of the preferences (or plainly washed).
// How many drawings to show comes from the application (CLightTableHost); the control keeps only the canvas of its
// view, which it does not draw by.
//
// The onion skin commands of the application are the static members below: they set the application's counts
// through the host and redraw the editors that show an onion skin.
class COnionSkinControl
{
public:
    COnionSkinControl() = default;
    COnionSkinControl(const COnionSkinControl&) = delete;
    COnionSkinControl& operator=(const COnionSkinControl&) = delete;
    virtual ~COnionSkinControl();

    // The view hands its canvas over on its first update and takes it back (null) when it disconnects.
    void SetCanvas(CCanvas* canvas) { m_canvas = canvas; }
    CCanvas* GetCanvas() const { return m_canvas; }

    // Nothing during interactive playback or when no drawing before or after is asked for.
    void Draw(CGraphicOps& ops);

    // Shows count (0 to 3) drawings before, or after, the current one. Nothing without a project or while a tool is
    // busy; a count out of range changes nothing either.
    static void OnPreviousDrawings(CLightTableHost& host, int count);
    static void OnNextDrawings(CLightTableHost& host, int count);
    // Disabled without a project; otherwise checked, with the menu's mark, when the count is the command's.
    static void OnUpdatePreviousDrawings(const CLightTableHost& host, int count, GUT_CmdUI* pCmdUI);
    static void OnUpdateNextDrawings(const CLightTableHost& host, int count, GUT_CmdUI* pCmdUI);
    // One more drawing before, or after, and from three back to none.
    static void OnPreviousDrawingCycle(CLightTableHost& host);
    static void OnNextDrawingCycle(CLightTableHost& host);
    // Both cycle commands: enabled only with a project and no busy tool.
    static void OnUpdateDrawingCycle(const CLightTableHost& host, GUT_CmdUI* pCmdUI);

private:
    static bool CanChangeCounts(const CLightTableHost& host);
    static void UpdateCount(const CLightTableHost& host, int current, int count, GUT_CmdUI* pCmdUI);

    CCanvas* m_canvas = nullptr;
};
